// The current cell of TSirvella_IF_Adv: selecting it, moving it to another drawing, its
// defaults from the current drawing and its factor text.

#include "Components/oem/TarnNumbers.h"
#include "control/SirvellaIF_Adv.h"
#include "control/TakeoffTexts.h"
#include "model/AdvDrawListOS.h"
#include "model/TarnScreenConst.h"
#include "takeoff/TarnAdvDigifOSM.h"

#include <limits>

namespace tarn {

namespace {

// A drawing inch of a CAD drawing in the units of its factor: 1200 for feet, 3936.9996 for
// metres.
constexpr double kCadFactorFeet = 1200.0;
// FactorText divides by this value when the cell's Units is 2; any other unit takes the feet
// value.
constexpr double kCadFactorMetric = 3936.9996;

} // namespace

// The list belongs to the takeoff engine, so the pointer is null as long as there is no engine.
// The cell methods below test it before use and fall back to what the cell itself holds.
TTarnDrawingListOS* TSirvella_IF_Adv::DrawingList() const
{
    TTarnAdvDrawListOS* engine = IF_Takeoff->Engine();
    return engine != nullptr ? &engine->DrawingListOS() : nullptr;
}

// Selects a cell in two steps: settle which drawing it belongs to, then either read its stored
// line or give it that drawing's defaults. The order matters, because both the cell lookup and the
// defaults work on the drawing that is current in the list.
void TSirvella_IF_Adv::SetSRC(const std::string& Value)
{
    Guarded([&] {
        TTarnCellInfoOS& cell = *fCurrentCell_Info;
        const std::string cellRef = TTarnCustomDrawList::CellPartOf(Value);
        // This return leaves only the lambda. Selecting the same cell again keeps its data and
        // does not use up a pending fOpenedDrawing.
        if (cellRef == cell.CellRef)
            return;
        TTarnDrawingListOS* list = DrawingList();
        const int found = list != nullptr ? list->FindDrawingNo(cellRef) : -1;
        // The opened drawing counts for one newly selected cell. It is cleared here even when the
        // cell turns out to be stored on another drawing.
        const int opened = fOpenedDrawing;
        fOpenedDrawing = -1;
        const bool openedValid = list != nullptr && opened >= 0 && opened < list->Count();
        // The drawing that stores the cell wins, then the one just opened, then the previous
        // cell's. With nothing found and opened at 4, a list of 5 drawings gives 4; a list of 4
        // makes that index invalid and the previous cell's drawing stays. It is worked out before
        // Initialize resets the cell it reads.
        const int drawing = found != -1 ? found : openedValid ? opened : cell.DrawingIndex;
        cell.Initialize(cell.Units);
        cell.DrawingIndex = drawing;
        cell.CellRef = cellRef;
        // A cell is read where it lies: its drawing becomes current, so that a cell stored
        // with another drawing keeps its kind and scale for every request that follows.
        if (found != -1)
            list->SetDrawingIndex(found);
        if (ReadCellFromItsLine(cell))
            return;
        // For a cell found nowhere the list may still stand on another drawing, whose style and
        // scale would otherwise become this cell's defaults.
        if (list != nullptr)
            list->SetDrawingIndex(cell.DrawingIndex);
        CellDefaultsFromDrawing(cell);
        cell.CellRef = cellRef;
        cell.TabletAction = taNone;
    });
}

// Looks only in the cell list the drawing list currently offers, so callers select the cell's
// drawing first. When it returns false the cell is left unchanged.
bool TSirvella_IF_Adv::ReadCellFromItsLine(TTarnCellInfoOS& Cell)
{
    TTarnDrawingListOS* list = DrawingList();
    TTarnCustomCellList* cells = list != nullptr ? list->celllist() : nullptr;
    const int line = cells != nullptr ? cells->FindCellInfo(Cell.CellRef) : -1;
    if (line < 0)
        return false;
    Cell.ExtractFromString(4, cells->Get(line));
    return true;
}

int TSirvella_IF_Adv::GetVisibleDrawingIndex()
{
    TTarnDrawingListOS* list = DrawingList();
    const int index = fCurrentCell_Info->DrawingIndex;
    return list != nullptr ? list->AbsoluteToVisible(index) : index;
}

void TSirvella_IF_Adv::SetVisibleDrawingIndex(int Value)
{
    TTarnDrawingListOS* list = DrawingList();
    const int drawing = list != nullptr ? list->VisibleToAbsolute(Value) : Value;
    // An explicit choice cancels the pending opened drawing, even when the choice is the drawing
    // the cell is already on.
    fOpenedDrawing = -1;
    // Choosing the same drawing again must not reset the cell, since MoveCurrentCellTo drops
    // everything but the reference and units.
    if (drawing != fCurrentCell_Info->DrawingIndex)
        MoveCurrentCellTo(drawing);
}

void TSirvella_IF_Adv::MoveCurrentCellTo(int Drawing)
{
    TTarnCellInfoOS& cell = *fCurrentCell_Info;
    // A copy, because Initialize resets the record the reference is stored in.
    const std::string cellRef = cell.CellRef;
    cell.Initialize(cell.Units);
    if (TTarnDrawingListOS* list = DrawingList())
        list->SetDrawingIndex(Drawing);
    CellDefaultsFromDrawing(cell);
    cell.CellRef = cellRef;
    // Set after the defaults, which overwrite DrawingIndex with the list's own current number.
    cell.DrawingIndex = Drawing;
    cell.TabletAction = taNone;
    fOpenedDrawing = -1;
}

void TSirvella_IF_Adv::CellDefaultsFromDrawing(TTarnCellInfoOS& Cell)
{
    // An empty extent has its minimum above its maximum, so the first point compared with it, say
    // x = 5, becomes both. The lower limit is the negated max() because min() of a double is the
    // smallest positive value, not the most negative one.
    Cell.MinX = std::numeric_limits<double>::max();
    Cell.MaxX = -std::numeric_limits<double>::max();
    Cell.MinY = std::numeric_limits<double>::max();
    Cell.MaxY = -std::numeric_limits<double>::max();
    if (const TTarnDrawingListOS* list = DrawingList()) {
        Cell.LineColor = list->LineColor();
        Cell.FillStyle = list->FillStyle();
        Cell.LineStyle = list->LineStyle();
        Cell.LineWidth = list->LineWidth();
        Cell.PointStyle = list->PointStyle();
        Cell.Style = list->Style();
        // A new cell takes its drawing's own scale (the scale the drawing was last given, or
        // last measured by in an accepted run), whichever path shows the drawing. The line its
        // cell list stands on may be any cell's. Only a drawing stored without a scale of its
        // own leaves the scale to that line.
        if (!list->Scale_Dwg().empty() && list->Factor_Dwg() != 0) {
            Cell.Units = list->Units_Dwg();
            Cell.Scale = list->Scale_Dwg();
            Cell.Factor = list->Factor_Dwg();
            Cell.ScaleY = list->ScaleY_Dwg();
            Cell.FactorY = list->FactorY_Dwg();
            Cell.ScaleSkew = list->ScaleSkew_Dwg();
            Cell.DualScale = list->DualScale_Dwg();
        } else {
            Cell.Units = list->GetUnits();
            Cell.Scale = list->Scale();
            Cell.Factor = list->Factor();
            Cell.ScaleY = list->ScaleY();
            Cell.FactorY = list->FactorY();
            Cell.ScaleSkew = list->ScaleSkew();
            Cell.DualScale = list->DualScale();
        }
        Cell.Rounding = list->Rounding();
        Cell.RoundUp = list->RoundUp();
        Cell.Zoom = list->Zoom();
        Cell.ZoomOrigin = list->ZoomOrigin();
        Cell.LayersVisible = list->LayersVisible();
        Cell.DrawingIndex = list->DrawingNo();
    }
    Cell.TabletAction = taNone;
    Cell.PDFConverted = true;
    Cell.ShowColors = true;
    Cell.ShowThickLines = true;
    Cell.WhiteBackground = true;
    Cell.SetLocaleSettings(FormatSettings());
}

std::string TSirvella_IF_Adv::FactorText(const TTarnCellInfoOS& cell) const
{
    // Local copies, so that scaling for display leaves the cell's stored factors as they are.
    double f = cell.Factor;
    double g = cell.FactorY;
    // The kind of the drawing the controller shows decides, not the cell's own drawing.
    const TTarnDrawingListOS* list = DrawingList();
    if (cell.DrawingIndex >= 0 && list != nullptr) {
        const TbsFileType kind = DrawingFileType(list->FileName());
        if (kind == bsft_CAD || kind == bsft_CAD2) {
            // For example, a factor of 2400 with Units 1 shows as 2, and 3936.9996 with Units 2
            // shows as 1. Other drawing kinds show the factor undivided.
            const double divisor = cell.Units == 2 ? kCadFactorMetric : kCadFactorFeet;
            f /= divisor;
            g /= divisor;
        }
    }
    return DualText(FormatFixed(f, 4, 10, fLocaleSettings), cell.DualScale,
                    FormatFixed(g, 4, 10, fLocaleSettings));
}

std::string TSirvella_IF_Adv::GetFactorString()
{
    return FactorText(*fCurrentCell_Info);
}

std::string TSirvella_IF_Adv::GetLastTakeoffInfo()
{
    return {};
}

void TSirvella_IF_Adv::SetLastTakeoffInfo(const std::string&) {}

// Clears only the action; reference, drawing and scale stay. PlaceNextNewCellOn then treats the
// cell as unmeasured and may move it to another drawing.
void TSirvella_IF_Adv::ResetTabletAction()
{
    fCurrentCell_Info->TabletAction = taNone;
}

void TSirvella_IF_Adv::AddSelectedCell(const std::string& SRC)
{
    IF_Takeoff->AddSelectedCell(TTarnCustomDrawList::CellPartOf(SRC));
}

bool TSirvella_IF_Adv::CheckDrawingLoaded()
{
    if (fCurrentCell_Info->DrawingIndex >= 0)
        return true;
    // Starts at 0, so a message that is closed without setting an answer counts as a refusal.
    // After OK the result is still false unless a drawing really opens.
    int answer = 0;
    TitleDlgMessageEvent("Load Drawing", "Please load a drawing before digitizing.", mtConfirmation,
                         TMsgDlgButtons{mbOK, mbCancel}, 0, mbClose, answer, nullptr);
    return answer == mrOk && OpenDrawingForRequest();
}

bool TSirvella_IF_Adv::CheckScaleSet()
{
    const TTarnCellInfoOS& cell = *fCurrentCell_Info;
    // All three parts are needed: a scale text, Units from 1 to 3 and a nonzero factor. A factor
    // of 1200 with Units 0 still brings up the question.
    if (!cell.Scale.empty() && cell.Units >= 1 && cell.Units <= 3 && cell.Factor != 0)
        return true;
    int answer = 0;
    TitleDlgMessageEvent("Set Scale", "Please set scale before digitizing.", mtConfirmation,
                         TMsgDlgButtons{mbOK, mbCancel}, 0, mbClose, answer, nullptr);
    return answer == mrOk && SetScaleForRequest(cell.DualScale);
}

bool TSirvella_IF_Adv::CheckStoredTakeoffRead()
{
    const std::string& cellRef = fCurrentCell_Info->CellRef;
    if (!fUnreadCells.contains(cellRef))
        return true;
    ShowMessage("Invalid Cell",
                "The takeoff stored in cell " + cellRef +
                    " could not be read. It is kept as it is and cannot be measured again until "
                    "the cell's takeoff text is corrected or cleared and loaded again.",
                mtError);
    return false;
}

void TSirvella_IF_Adv::digitize_ChangeStyle(int& Style)
{
    // The scale is asked for only once a drawing is there. If either check fails the cell keeps
    // its old style, and the lines below hand that old style to the takeoff window and the list.
    if (CheckDrawingLoaded() && CheckScaleSet())
        fCurrentCell_Info->Style = Style;
    PointTakeoffAtCurrentCell();
    if (TTarnDrawingListOS* list = DrawingList())
        list->SetStyle(fCurrentCell_Info->Style);
}

} // namespace tarn
