// The host's takeoff, scale and print requests on TSirvella_IF_Adv: the gates' answers, the
// current cell handed to the controller and read back, the scale dialogs' road with the
// remembered last scale, and the print sequence with its title dialog.
//
// Result codes of the requests: 1 done and accepted, 2 nothing done, 3 error or no takeoff
// window; the scale dialogs accept with 1 or 4.

#include "Components/oem/TarnStrings.h"
#include "control/SirvellaIF_Adv.h"
#include "control/TakeoffTexts.h"
#include "model/AdvDrawListOS.h"
#include "model/CellListOS.h"
#include "model/CellSnapshot.h"
#include "model/DrawingListOS.h"
#include "model/PointList.h"
#include "model/TarnBaseConst.h"
#include "model/TarnScreenConst.h"
#include "platform/core/ScopeExit.h"
#include "takeoff/TakeoffRunRules.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/TarnAdvScaleDlg_CAD.h"
#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "takeoff/dlgAdvScale_base.h"
#include "takeoff/dlgAdvScale_cad.h"
#include "ui/AdvTitleDlg.h"
#include "widgets/FormStyler.h"

#include <exception>
#include <optional>

namespace tarn {

namespace {

// Help topic of the takeoff requests' error message.
constexpr int kTakeoffErrorHelpContext = 376;
// Help topic of both scale dialogs when the requests run them.
constexpr int kScaleRequestHelpContext = 121;
// Drawing units per inch the CAD scale dialog is told.
constexpr int kCadScaleDialogDPI = 100;

const char* const kAutoScaleText =
    "This drawing format does not provide enough information to guarantee that the scales "
    "shown on the drawing are correct.\n\nPlease use autoscaling to set the scale from a known "
    "dimension.";
// The scale change's own refusals carry the caption of the scale gate it also passes.
const char* const kScaleRefusalCaption = "Set Scale";
const char* const kUnitsCodeMessage =
    "Units must be 1 (architectural), 2 (metric) or 3 (engineering).";
const char* const kMultipleScalesText =
    "This drawing is specified as using separate horizontal and vertical scales. Do you want to "
    "set both scales?\nIf you only set one, it will be used for both the horizontal and the "
    "vertical scales.\n\nPress Yes to set both scales, Press No to set a single scale.";

bool ScaleAccepted(int result)
{
    return result == mrOk || result == mrRetry;
}

// The form's message box with the buttons given and no default button; the answer.
int AskUser(TBrenn_IF_Adv& form, const std::string& caption, const std::string& text,
            TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0)
{
    int answer = 0;
    form.TitleDlgMessageEvent(caption, text, type, buttons, helpContext, mbClose, answer, nullptr);
    return answer;
}

// The controller's scale as it was, and its drawing's own, which the controller's setters write
// too. The units go back first: the scale setter looks its name up in the units' table and the
// factor setter divides by the units' drawing inch.
struct TControllerScale {
    explicit TControllerScale(const TTarnAdvDigitizer_InterfaceOSM& controller)
        : scale(controller.Scale()), factor(controller.Factor()), units(controller.Units())
    {
        if (const TTarnAdvDrawListOS* engine = controller.Engine()) {
            drawing = engine->DrawingListOS().DrawingNo();
            drawingScale = engine->DrawingListOS().getDrawingScaleOf(drawing);
        }
    }
    void PutBack(TTarnAdvDigitizer_InterfaceOSM& controller) const
    {
        controller.SetUnits(units);
        controller.SetScale(scale);
        controller.SetFactor(factor);
        if (TTarnAdvDrawListOS* engine = controller.Engine())
            engine->DrawingListOS().putDrawingScale(drawing, drawingScale);
    }
    std::string scale;
    double factor;
    int units;
    int drawing = -1;
    TTarnDrawingListOS::TDrawingScale drawingScale;
};

// The current cell becomes the cell list's current line. What belongs to the points stays
// with a line already stored for the cell, since the points live only in the list: the form's
// copy of the cell loses it whenever it takes a drawing's defaults or is assigned. Written
// over, a cell accepted as it stood would come back with no extents (-1), and a takeoff naming
// no kind would let a run of another kind add its points to them unasked.
void HandOverCellKeepingItsPoints(const TTarnCellInfoOS& cell, TTarnCustomCellList& cells)
{
    const bool stored = cells.CursorOn(cell.CellRef);
    const double minX = cells.MinX(), maxX = cells.MaxX();
    const double minY = cells.MinY(), maxY = cells.MaxY();
    const TTabletAction kind = cells.TabletAction();
    const bool measured = stored && cells.pointlist() != nullptr && cells.pointlist()->Count() > 0;
    cells.SetCellString(cell.MakeCellInfoString(4));
    // The text holds the view's zoom to four figures; the line keeps the cell's own, which a
    // new cell took from its drawing, so that showing the cell does not round the drawing's view.
    if (auto* os = dynamic_cast<TTarnCellListOS*>(&cells))
        os->SetZoom(cell.Zoom);
    if (!stored)
        return;
    cells.SetMinX(minX);
    cells.SetMaxX(maxX);
    cells.SetMinY(minY);
    cells.SetMaxY(maxY);
    if (measured && cell.TabletAction == taNone)
        cells.SetTabletAction(kind);
}

// A cell without a second scale measures both ways by its one scale, as every window shows
// and stores it: the vertical name and factor follow it. The controller's vertical factor
// setter does nothing without a second scale, so the engine is told directly; else the cell
// and its drawing kept the old vertical factor (0 on a drawing scaled once), which a second
// scale switched on later measured with.
void VerticalScaleFollows(TTarnAdvDigitizer_InterfaceOSM& controller)
{
    if (TTarnAdvDrawListOS* engine = controller.Engine(); engine && !engine->DualScale()) {
        engine->SetYScale(engine->Scale());
        engine->SetFactorY(engine->Factor());
    }
}

} // namespace

void TSirvella_IF_Adv::ConnectRequestEvents()
{
    for (TTarnAdvScaleDlg_base* dialog :
         {static_cast<TTarnAdvScaleDlg_base*>(ScaleDlg.get()),
          static_cast<TTarnAdvScaleDlg_base*>(ScaleDlg_CAD.get())}) {
        dialog->OnChangeUnits = [this](TObject* Sender, int) { ScaleDlgChangeUnits(Sender); };
        dialog->OnDigitizeScale = [this](TObject* Sender) { return ScaleDlgDigitizeScale(Sender); };
    }
    fController->OnExecuteTitleDialog = [this](int& Result, TObject*) {
        ExecuteTitleDialog(Result);
    };
}

// --- Handing the cell over and back ---------------------------------------------------------

std::unique_ptr<TTarnCellSnapshot> TSirvella_IF_Adv::SendCellToTakeoff(bool OwnLine)
{
    const TTarnCellInfoOS& cell = *fCurrentCell_Info;
    // The controller finds a cell on the first drawing that holds it: a moved cell's old line
    // would take the run back to its old points, measured with the new drawing's settings.
    std::unique_ptr<TTarnCellSnapshot> moved;
    if (TTarnDrawingListOS* list = DrawingList();
        list != nullptr && cell.DrawingIndex >= 0 && cell.DrawingIndex < list->Count() &&
        cell.CellRef != "**") {
        const int holder = list->FindDrawingNo(cell.CellRef);
        if (holder >= 0 && holder != cell.DrawingIndex) {
            moved = std::make_unique<TTarnCellSnapshot>(*list, cell.CellRef);
            for (int drawing = 0; drawing < list->Count(); ++drawing)
                if (TTarnCustomCellList* cells = list->getCells(drawing);
                    cells != nullptr && drawing != cell.DrawingIndex)
                    for (int line = cells->IndexOfName(cell.CellRef); line >= 0;
                         line = cells->IndexOfName(cell.CellRef))
                        cells->Delete(line);
        }
    }
    IF_Takeoff->SetDrawingIndex(cell.DrawingIndex);
    IF_Takeoff->SetSRC(cell.CellRef);
    IF_Takeoff->SetShowHint(fShowHints);
    if (TTarnDrawingListOS* list = DrawingList())
        if (TTarnCustomCellList* cells = list->celllist()) {
            // The controller skips a reference it was given last: a cell whose line a run that
            // did not end with OK took away again would else be written over the line now at
            // the cursor, another cell's, or a takeoff would run with no line of its own and
            // lose what the cell was given before it (its style).
            if ((OwnLine || cells->CellIndex() >= 0) && !cells->CursorOn(cell.CellRef) &&
                cells->FindCellInfo(cell.CellRef) < 0)
                cells->newCellInfo(cell.CellRef);
            HandOverCellKeepingItsPoints(cell, *cells);
        }
    // Without a drawing there is nothing to apply, and the window would go looking for a
    // drawing file of no name.
    if (TTarnAdvDrawListOS* engine = IF_Takeoff->Engine();
        engine != nullptr && cell.DrawingIndex >= 0) {
        // The cell is measured by its own scale, which applying it writes into its drawing
        // too; the drawing keeps the scale it was last given or measured by until a request
        // on the cell is accepted (ReadTakeoffResult, the scale requests).
        TTarnDrawingListOS& list = engine->DrawingListOS();
        const int drawing = list.DrawingNo();
        const TTarnDrawingListOS::TDrawingScale kept = list.getDrawingScaleOf(drawing);
        engine->ApplySettings();
        list.putDrawingScale(drawing, kept);
    }
    return moved;
}

bool TSirvella_IF_Adv::HandCellRefToController()
{
    if (IF_Takeoff->DrawingCount() == 0)
        return false;
    IF_Takeoff->SetSRC(fCurrentCell_Info->CellRef);
    return true;
}

void TSirvella_IF_Adv::PointTakeoffAtCurrentCell()
{
    if (!HandCellRefToController())
        return;
    const std::string& cellRef = fCurrentCell_Info->CellRef;
    // The controller skips the reference it was given last, though its list may stand on
    // another cell's line since: the cell's own line purged as a phantom after a scale run left
    // the list on the line before it.
    TTarnDrawingListOS* list = DrawingList();
    TTarnCustomCellList* cells = list != nullptr ? list->celllist() : nullptr;
    if (cells != nullptr && !cells->CursorOn(cellRef))
        cells->FindCellInfo(cellRef);
}

void TSirvella_IF_Adv::PutMovedCellBack(const TTarnCellSnapshot* Moved)
{
    if (TTarnDrawingListOS* list = DrawingList(); Moved != nullptr && list != nullptr)
        Moved->Restore(*list);
}

void TSirvella_IF_Adv::ReadTakeoffResult(int Result, TTabletAction Kind)
{
    if (Result != mrOk)
        return;
    TTarnDrawingListOS* list = DrawingList();
    TTarnCustomCellList* cells = list != nullptr ? list->celllist() : nullptr;
    if (cells == nullptr)
        return;
    TTarnCellInfoOS& cell = *fCurrentCell_Info;
    cell.ExtractFromString(4, cells->CellString());
    cell.TabletAction = Kind;
    list->SetLastTakeoffCell(cell.CellRef);
    // The drawing was measured by the cell's scale: a new cell on it takes that scale.
    const bool dual = cell.DualScale;
    list->putDrawingScale(list->DrawingNo(),
                          {cell.Units, cell.Scale, cell.Factor, dual ? cell.ScaleY : cell.Scale,
                           dual ? cell.FactorY : cell.Factor, dual ? cell.ScaleSkew : 0, dual});
}

// --- Takeoffs -------------------------------------------------------------------------------

int TSirvella_IF_Adv::TakeoffRequest(TTabletAction Kind, TControllerTakeoff Takeoff,
                                     double& Quantity)
{
    int result = 2;
    // Only OK keeps what the request writes into the stored cell and what its run takes,
    // moves, copies or deletes; any other end leaves the cell as the request found it.
    std::optional<TTarnCellSnapshot> before;
    // A page turned in the run stays turned whatever the end, and its takeoff moves with it:
    // the cell kept for putting back moves too.
    TTarnDrawingListOS* followed = nullptr;
    const auto stopFollowing = [&followed]() noexcept {
        if (followed != nullptr)
            followed->OnDrawingPointsMapped = nullptr;
        followed = nullptr;
    };
    const TScopeExit following(stopFollowing);
    const auto putBack = [&] {
        stopFollowing();
        if (result != mrOk && before)
            before->Restore(*DrawingList());
        before.reset();
    };
    try {
        if (CheckStoredTakeoffRead() && CheckDrawingLoaded() && CheckScaleSet()) {
            if (TTarnDrawingListOS* list = DrawingList()) {
                before.emplace(*list, fCurrentCell_Info->CellRef);
                followed = list;
                list->OnDrawingPointsMapped = [&before](int drawing, const TDrawingTurn& turn) {
                    if (before)
                        before->FollowTurn(drawing, turn);
                };
            }
            // A moved cell's old line is put back by `before` unless the run is accepted.
            SendCellToTakeoff(true);
            result = (fController.get()->*Takeoff)(Quantity);
        }
        putBack();
        ReadTakeoffResult(result, Kind);
        // A takeoff the cell cannot hold is reported even when nothing was measured now.
        CheckTakeoffTextLength(GetDrawingData());
    } catch (const std::exception& e) {
        putBack();
        AskUser(*this, "", e.what(), mtError, TMsgDlgButtons{mbOK}, kTakeoffErrorHelpContext);
        result = 3;
    }
    return result;
}

int TSirvella_IF_Adv::digitize_Area(double& Area)
{
    return TakeoffRequest(taArea, &TTarnAdvDigitizer_InterfaceOSM::Digitize_Area, Area);
}

int TSirvella_IF_Adv::digitize_ContLen(double& Length)
{
    return TakeoffRequest(taContLine, &TTarnAdvDigitizer_InterfaceOSM::Digitize_ContLength, Length);
}

int TSirvella_IF_Adv::digitize_Count(double& Count)
{
    return TakeoffRequest(taCount, &TTarnAdvDigitizer_InterfaceOSM::Digitize_Count, Count);
}

int TSirvella_IF_Adv::digitize_SecLen(double& Length)
{
    return TakeoffRequest(taSecLine, &TTarnAdvDigitizer_InterfaceOSM::Digitize_SecLength, Length);
}

bool TSirvella_IF_Adv::digitize_Test()
{
    return IF_Takeoff->Digitize_Test();
}

// --- Scale ----------------------------------------------------------------------------------

bool TSirvella_IF_Adv::SetScaleForRequest(bool ADualScale)
{
    return ScaleAccepted(ShowScaleDialog(false, ADualScale, false));
}

int TSirvella_IF_Adv::digitize_Scale()
{
    std::unique_ptr<TTarnCellSnapshot> moved;
    try {
        // A scale set on a cell whose stored takeoff could not be read would rewrite that
        // text: it is refused like a takeoff on it.
        if (!CheckStoredTakeoffRead() || !CheckDrawingLoaded())
            return 3;
        TTarnCellInfoOS& cell = *fCurrentCell_Info;
        TTarnAdvDrawListOS& engine = *IF_Takeoff->Engine();
        // The engine's action is the cell's own only while its current cell is this one; a
        // cell it does not hold (nothing measured yet) would take the last measured cell's
        // kind and be taken for a takeoff of that kind.
        if (const TTarnCustomCellList* cells = engine.DrawingListOS().celllist();
            cells != nullptr && cells->CursorOn(cell.CellRef))
            cell.TabletAction = engine.TabletAction();
        TTarnDrawingListOS& list = engine.DrawingListOS();
        // The dialog's units reach the cell and its drawing as they are chosen; without the
        // dialog's OK both are put back as they were.
        const TTarnCellSnapshot before(list, cell.CellRef);
        const TTarnDrawingListOS::TDrawingScale drawingScale =
            list.getDrawingScaleOf(cell.DrawingIndex);
        moved = SendCellToTakeoff();
        engine.SetTabletAction(cell.TabletAction);
        const int result =
            ShowScaleDialog(false, list.getDrawingDualScale(cell.DrawingIndex), false);
        if (!ScaleAccepted(result)) {
            before.Restore(list);
            list.putDrawingScale(cell.DrawingIndex, drawingScale);
        }
        PutMovedCellBack(moved.get());
        list.PurgePhantoms();
        return result;
    } catch (const std::exception& e) {
        Guarded([&] { PutMovedCellBack(moved.get()); });
        ShowMessage("", e.what(), mtError);
        return 3;
    }
}

double TSirvella_IF_Adv::digitize_ChangeScale(int iUnits, const std::string& sScale,
                                              const std::string& sScaleY, double fFactor,
                                              double fFactorY)
{
    double result = 3.0;
    std::unique_ptr<TTarnCellSnapshot> moved;
    Guarded([&] {
        TTarnCellInfoOS& cell = *fCurrentCell_Info;
        if (!CheckStoredTakeoffRead()) {
            result = 2.0;
            return;
        }
        // A factor the scale run would refuse leaves the cell as it is; the vertical one counts
        // only where the cell has one.
        if (!IsScaleFactor(fFactor) || (cell.DualScale && !IsScaleFactor(fFactorY))) {
            ShowMessage(kScaleRefusalCaption, kScaleNumberMessage, mtWarning);
            result = 2.0;
            return;
        }
        // Nor do units no scale table knows: every request after this one would refuse the
        // cell, and every new cell on its drawing, as having no scale.
        if (iUnits < 1 || iUnits > 3) {
            ShowMessage(kScaleRefusalCaption, kUnitsCodeMessage, mtWarning);
            result = 2.0;
            return;
        }
        if (!CheckDrawingLoaded() || !CheckScaleSet()) {
            result = 2.0;
            return;
        }
        const TTabletAction kind = cell.TabletAction;
        moved = SendCellToTakeoff();
        IF_Takeoff->Engine()->SetTabletAction(kind);
        IF_Takeoff->SetUnits(iUnits);
        // A factor given without its scale's name is named as the drawing's own scale dialog
        // names a typed factor (a CAD drawing's unit dialog by its unit): a cell stored with no
        // name would be refused by every request after this one.
        const TTarnDrawingListOS* drawings = DrawingList();
        const TbsFileType drawingKind =
            drawings != nullptr
                ? DrawingFileType(drawings->getDrawingFilePathName(cell.DrawingIndex))
                : bsft_Unknown;
        const bool cad = drawingKind == bsft_CAD || drawingKind == bsft_CAD2;
        const auto named = [iUnits, cad](double factor) {
            return cad ? TdlgAdvScale_cad::FactorName(iUnits, factor)
                       : LookupScaleName(iUnits, factor).Name;
        };
        IF_Takeoff->SetScale(sScale.empty() ? named(fFactor) : sScale);
        IF_Takeoff->SetScaleY(sScaleY.empty() && cell.DualScale ? named(fFactorY) : sScaleY);
        IF_Takeoff->SetFactor(fFactor);
        IF_Takeoff->SetFactorY(fFactorY);
        VerticalScaleFollows(*IF_Takeoff);
        result = IF_Takeoff->Digitize_ChangeScale();
        // The cell takes the scale it now holds in its drawing, else the next request would
        // hand the old one back.
        TTarnDrawingListOS* list = DrawingList();
        TTarnCustomCellList* cells = list != nullptr ? list->celllist() : nullptr;
        if (cells != nullptr && cells->CellRef() == cell.CellRef) {
            cell.ExtractFromString(4, cells->CellString());
            cell.TabletAction = kind;
        }
    });
    Guarded([&] { PutMovedCellBack(moved.get()); });
    return result;
}

int TSirvella_IF_Adv::ShowScaleDialog(bool AKeepSRC, bool ADualScale, bool AManager)
{
    TTarnCellInfoOS& cell = *fCurrentCell_Info;
    const int managerDrawing = AManager ? ApplyManagerDrawings() : -1;
    if (!AKeepSRC) {
        if (AManager)
            IF_Takeoff->SetSRC("**");
        else
            PointTakeoffAtCurrentCell();
    }

    if (IF_Takeoff->UseAutoScale() && !IF_Takeoff->SuppressAutoscale) {
        const int answer = AskUser(*this, "AutoScale", kAutoScaleText, mtInformation, mbOKCancel);
        if (answer != mrOk)
            return answer;
    }
    bool dual = ADualScale;
    if (dual && !AManager) {
        const int answer =
            AskUser(*this, "Multiple Scales", kMultipleScalesText, mtConfirmation, mbYesNoCancel);
        if (answer == mrCancel)
            return 2;
        dual = answer == mrYes;
    }
    if (AManager)
        IF_Takeoff->SetDrawingIndex(managerDrawing);

    const bool cad = DrawingFileType(IF_Takeoff->FileName()) == bsft_CAD;
    TTarnAdvScaleDlg_base& dialog = cad ? static_cast<TTarnAdvScaleDlg_base&>(*ScaleDlg_CAD)
                                        : static_cast<TTarnAdvScaleDlg_base&>(*ScaleDlg);
    const TTarnLastScaleType kind = cad ? ls_CAD : ls_NotCAD;

    // The last accepted scale is offered again while the project keeps its units.
    TScaleRun x;
    x.Units = fProjectUnits;
    x.Scale = fLastUnits == fProjectUnits ? fLastScale : IF_Takeoff->Scale();
    x.Factor = fLastUnits == fProjectUnits ? fLastFactor : IF_Takeoff->Factor();
    x.Skew = !x.Scale.empty() ? IF_Takeoff->ScaleSkew() : 0;
    // A scale measured on the drawing is measured on its "**" line, where the controller is
    // left: it goes back to the cell after each dialog, so that the vertical dialog starts from
    // the cell's scales and a typed scale and a measured one are the cell's alike.
    const auto backToCell = [&] {
        if (!AKeepSRC && !AManager)
            PointTakeoffAtCurrentCell();
    };
    int result = RunScaleDialog(dialog, kind, dual, true, x);
    backToCell();
    TScaleRun y = x;
    if (ScaleAccepted(result)) {
        fLastUnits = x.Units;
        fLastScale = x.Scale;
        fLastFactor = x.Factor;
    }
    if (dual && ScaleAccepted(result)) {
        y.Units = IF_Takeoff->Units();
        y.Scale = !x.Scale.empty() ? IF_Takeoff->ScaleY() : IF_Takeoff->Scale();
        y.Factor = !x.Scale.empty() ? IF_Takeoff->FactorY() : IF_Takeoff->Factor();
        result = RunScaleDialog(dialog, kind, dual, false, y);
        backToCell();
    }
    if (!ScaleAccepted(result))
        return result;

    // With dual scales the vertical run may have changed the units and the skew.
    const int units = dual ? y.Units : x.Units;
    const double skew = dual ? y.Skew : x.Skew;
    IF_Takeoff->SetUnits(units);
    IF_Takeoff->SetScale(x.Scale);
    IF_Takeoff->SetFactor(x.Factor);
    IF_Takeoff->SetScaleSkew(skew);
    IF_Takeoff->SetDualScale(dual);
    IF_Takeoff->SetScaleY(y.Scale);
    IF_Takeoff->SetFactorY(y.Factor);
    VerticalScaleFollows(*IF_Takeoff);
    if (!AManager) {
        cell.Units = units;
        cell.Scale = x.Scale;
        cell.Factor = x.Factor;
        cell.ScaleSkew = skew;
        cell.DualScale = dual;
        cell.ScaleY = y.Scale;
        cell.FactorY = y.Factor;
    }
    if (TTarnDrawingListOS* list = DrawingList())
        list->SetLastTakeoffCell("**");
    return result;
}

int TSirvella_IF_Adv::RunScaleDialog(TTarnAdvScaleDlg_base& Dialog, TTarnLastScaleType Kind,
                                     bool Dual, bool Horizontal, TScaleRun& Values)
{
    // A scale of the other dialog's kind means nothing here.
    if (fLastScaleType != Kind) {
        Values.Scale.clear();
        Values.Factor = 0;
        fLastScaleType = Kind;
    }
    if (Kind == ls_CAD)
        ScaleDlg_CAD->DPI = kCadScaleDialogDPI;
    Dialog.HelpContext = kScaleRequestHelpContext;
    Dialog.ShowHints = fShowHints;
    // The units first: the preset dialog's units setter also sets its default scale.
    Dialog.SetUnits(Values.Units);
    Dialog.SetScale(Values.Scale);
    Dialog.SetFactor(Values.Factor);
    Dialog.SetScaleSkew(Values.Skew);
    Dialog.DualScales = Dual;
    Dialog.XScale = Horizontal;
    // The dialog belongs to the takeoff window's drawing and takes that window's look.
    Dialog.FormStyler = IF_Takeoff->FormStyler();
    const int result = Dialog.Execute_Int();
    if (ScaleAccepted(result)) {
        Values.Units = Dialog.GetUnits();
        Values.Scale = Dialog.GetScale();
        Values.Factor = Dialog.GetFactor();
        Values.Skew = Dialog.ScaleSkew();
    }
    return result;
}

void TSirvella_IF_Adv::ScaleDlgChangeUnits(TObject* Sender)
{
    if (const auto* form = dynamic_cast<const TdlgAdvScale_base*>(Sender))
        IF_Takeoff->SetUnits(form->Units());
}

int TSirvella_IF_Adv::ScaleDlgDigitizeScale(TObject* Sender)
{
    auto* form = dynamic_cast<TdlgAdvScale_base*>(Sender);
    if (form == nullptr)
        return 3;
    try {
        int units = form->Units();
        IF_Takeoff->SetUnits(units);
        std::string scale;
        double factor = 0;
        double skew = 0;
        const int result = fController->Digitize_Scale_N(units, scale, factor, skew);
        if (result == mrOk) {
            form->SetUnits(units);
            form->SetScale(scale);
            form->SetAutoScaleFactor(factor);
            // Only the horizontal scale of dual scales carries the drawing's skew.
            if (form->DualScales() && form->XScale())
                form->SetScaleSkew(skew);
        }
        return result;
    } catch (const std::exception& e) {
        ShowMessage("", e.what(), mtError);
        return 3;
    }
}

// --- Printing -------------------------------------------------------------------------------

void TSirvella_IF_Adv::ExecuteTitleDialog(int& Result)
{
    Result = mrOk;
    if (!fShowPrintTitleDialog)
        return;
    const TTarnAdvDigitizer_InterfaceOSM& controller = *fController;
    if (controller.OnlyShowTitleNew() &&
        (!controller.Job().empty() || !controller.Location().empty() ||
         !controller.Measurement().empty()))
        return;
    TAdvTitleDlg& dialog = *TitleDlg;
    dialog.ProjectCaption = controller.ReportTitle1;
    dialog.LocationCaption = controller.ReportTitle2;
    dialog.MeasurementCaption = controller.ReportTitle3;
    dialog.Project = controller.Job();
    dialog.Location = controller.Location();
    dialog.Measurement = controller.Measurement();
    dialog.OnlyShowNew = controller.OnlyShowTitleNew();
    dialog.FormStyler = afsMain;
    Result = mrCancel;
    if (dialog.Execute_Int() != mrOk)
        return;
    Result = mrOk;
    fController->SetJob(dialog.Project);
    fController->SetLocation(dialog.Location);
    fController->SetMeasurement(dialog.Measurement);
    fController->SetOnlyShowTitleNew(dialog.OnlyShowNew);
}

int TSirvella_IF_Adv::digitize_Print()
{
    TTarnAdvDigitizer_InterfaceOSM& controller = *fController;
    const TTarnCellInfoOS& cell = *fCurrentCell_Info;
    int result = 2;
    // A project without drawings has nothing to print, and its cell is not handed over.
    if (IF_Takeoff->DrawingCount() == 0)
        return 2;
    // A print of cells on several drawings is refused before a drawing is shown for it: showing
    // one writes the view it is shown at into its entry, and a refused print changes nothing.
    if (controller.MultiDrawingPrint()) {
        ShowMessage("Print Error", "Sirvella XL is unable to print takeoffs from multiple drawings.",
                    mtError);
        controller.PrintTerminate();
        return 2;
    }
    std::unique_ptr<TTarnCellSnapshot> moved;
    try {
        moved = SendCellToTakeoff();
        // The print shows the takeoffs the workbook holds: a moved cell's is still the one
        // measured on its old drawing.
        PutMovedCellBack(moved.get());
        controller.SetSRC(cell.CellRef);
        if (!controller.DrawingLoaded())
            return 2;
    } catch (const std::exception& e) {
        Guarded([&] { PutMovedCellBack(moved.get()); });
        ShowMessage("", e.what(), mtError);
        return 3;
    }
    {
        // The controller's titles are replaced while the print runs and moved back when it
        // ends, so their restore cannot fail.
        const TScopeExit titles([&controller, t1 = controller.ReportTitle1,
                                 t2 = controller.ReportTitle2,
                                 t3 = controller.ReportTitle3]() mutable {
            controller.ReportTitle1 = std::move(t1);
            controller.ReportTitle2 = std::move(t2);
            controller.ReportTitle3 = std::move(t3);
        });
        controller.ReportTitle1 = fPrintCaption1;
        controller.ReportTitle2 = fPrintCaption2;
        controller.ReportTitle3 = fPrintCaption3;
        try {
            int answer = 0;
            ExecuteTitleDialog(answer);
            if (answer == mrOk) {
                // The setters write the current drawing's entry: however the print ends,
                // the drawing keeps its own scale. Putting it back can fail as well; after
                // a failed print that failure is shown on its own, and the print's error
                // is the one this request reports.
                const TControllerScale scale(controller);
                std::exception_ptr printError;
                try {
                    controller.SetSRC(cell.CellRef);
                    result = controller.Digitize_Print(nullptr);
                } catch (...) {
                    printError = std::current_exception();
                }
                if (printError) {
                    Guarded([&] { scale.PutBack(controller); });
                    std::rethrow_exception(printError);
                }
                scale.PutBack(controller);
            }
        } catch (const std::exception& e) {
            ShowMessage("", e.what(), mtError);
            result = 3;
        }
    }
    controller.PrintTerminate();
    return result;
}

void TSirvella_IF_Adv::Print_Initiate()
{
    IF_Takeoff->SetShowHint(fShowHints);
    HandCellRefToController();
    fController->PrintInitiate();
}

void TSirvella_IF_Adv::Print_Setup()
{
    HandCellRefToController();
    IF_Takeoff->PrintSetup();
}

void TSirvella_IF_Adv::Print_Append(const std::string& DwgData)
{
    Guarded([&] {
        if (IsSirvellaCellInt(DwgData))
            IF_Takeoff->PrintAppend(DrawingDataBody(DwgData), fCurrentCell_Info->CellRef);
    });
}

} // namespace tarn
