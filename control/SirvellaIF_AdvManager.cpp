// The drawing manager exchange of TSirvella_IF_Adv: one modal run of the project and drawing
// manager over a private copy of the drawing list. The form fills the manager with the project
// fields and every drawing's entry, answers its events on the controller's drawing list, and
// reads everything back only after OK. The manager lives for that one run: dlgDwgMgr names it
// while it runs and is nullptr on every way out.

#include "Components/oem/TarnPaths.h"
#include "control/SirvellaIF_Adv.h"
#include "files/dlgAdvDwgMgr_OS.h"
#include "files/dlgShellOpenAdv.h"
#include "model/DrawingListOS.h"
#include "platform/core/ScopeExit.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/dlgAdvSaveDrawing.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "widgets/FormStyler.h"

#include <QScopedValueRollback>
#include <memory>
#include <stdexcept>

namespace tarn {

namespace {

// "Save Drawing Changes" for a page the manager rotated or resized, with the manager's
// settings file, help file, font and theme; answers 6 (Yes) or 7 (No) and hands back the two
// choices.
int AskSaveDrawingChanges(TdlgAdvDwgMgr_OS& manager, bool& AlwaysSave, bool& ShowAgain)
{
    Tdlg_AdvSaveDrawing dialog(&manager);
    dialog.SetINIFile(manager.GetINIFile());
    dialog.SetUseINI(true);
    dialog.HelpFile = manager.HelpFile;
    dialog.setFont(manager.font());
    dialog.SetTheme(manager.Style());
    dialog.SetAlwaysSave(AlwaysSave);
    dialog.SetShowAgain(ShowAgain);
    const int answer = ExecModal(dialog);
    // Read back whatever the answer was, so choices ticked before pressing No are kept too.
    AlwaysSave = dialog.AlwaysSave();
    ShowAgain = dialog.ShowAgain();
    // Closing the dialog in any way other than OK counts as No.
    return answer == mrOk ? mrYes : mrNo;
}

} // namespace

// Gives the event handlers and the manager properties below their form. It is valid only during
// digitize_ManageDrawings; at other times the call raises an error instead of using a null
// pointer.
TdlgAdvDwgMgr_OS& TSirvella_IF_Adv::RunningManager() const
{
    if (dlgDwgMgr == nullptr)
        throw std::logic_error("The drawing manager is not open.");
    return *dlgDwgMgr;
}

bool TSirvella_IF_Adv::digitize_ManageDrawings(bool NewCell)
{
    auto manager = std::make_unique<TdlgAdvDwgMgr_OS>(this);
    // Declared after the manager, so it runs before the form is destroyed: locals go in reverse
    // order, also when an exception leaves the function. dlgDwgMgr therefore never names a
    // destroyed form.
    const TScopeExit forget([this] { dlgDwgMgr = nullptr; });
    // Must be set before FillManager and the modal run, since both reach the form through
    // RunningManager.
    dlgDwgMgr = manager.get();

    manager->SetINIFile(fSettingsFile);
    manager->SetINISection("Drawing Manager");
    manager->SetUseINI(true);
    manager->setFont(fFont);
    manager->HelpFile = fHelpFile;
    manager->HelpContextProject = 5900;
    manager->HelpContextDrawing = 5910;
    manager->SetSelectColorDlg(&IF_Takeoff->MultiWindow().SelectColorDlg());
    BindManagerEvents(*manager);

    manager->SetVisibleTab(FDwgMgrVisibleTab);
    IF_Takeoff->PurgeCache();
    FillManager(NewCell);
    manager->setWindowTitle("Sirvella XL Project/Drawing Manager");

    // Cancel skips only the final read back. Entries that the scale, open and rotate events have
    // already written to the controller's list stay there.
    const bool accepted = manager->ShowModal() == mrOk;
    if (accepted)
        ReadManagerResults(NewCell);
    return accepted;
}

// The handlers capture this and the form by reference, which holds because the form lives inside
// digitize_ManageDrawings, a member call on this same object.
void TSirvella_IF_Adv::BindManagerEvents(TdlgAdvDwgMgr_OS& manager)
{
    manager.OnGetDefaults = [this](TObject*) { GetManagerDefaults(); };
    manager.OnScaleDrawing = [this](int Units, TObject*) { ManagerScaleDrawing(Units); };
    // Index is converted in place on the manager's private list. Drawings hidden or shown in the
    // form are not known to the controller's list until they are applied, so its numbering could
    // differ.
    manager.OnAbsoluteToVisible = [&manager](int& Index, TObject*) {
        Index = manager.PrivateList().AbsoluteToVisible(Index);
    };
    manager.OnVisibleToAbsolute = [&manager](int& Index, TObject*) {
        Index = manager.PrivateList().VisibleToAbsolute(Index);
    };
    manager.OnBrowseDrawingFile = [this](std::string& FileName, int& Page, int& Result,
                                         bool SingleDrawing, bool DrawingManager, TObject*) {
        // Built before the browse run, which may replace FileName and Page. A file plan.pdf at
        // page 2 gives "Locate Drawing: plan.pdf, Page 2".
        fOpenDialog->SetDialogCaption("Locate Drawing: " + ExtractFileName(FileName) + ", Page " +
                                      std::to_string(Page));
        Result = IF_Takeoff->BrowseDrawingFile(FileName, Page, SingleDrawing, DrawingManager);
    };
    manager.OnOpenDrawing = [this](TObject*) { ManagerOpenDrawing(); };
    manager.OnResizeTif = [this](double& Multiplier, TObject*) {
        fOpenDialog->Buffer().ResizeTIF(Multiplier, false);
    };
    manager.OnRotateDrawing = [this](TObject*) { ManagerRotateDrawing(); };
    manager.OnGetShortcut = [this](const std::string& AName, int& AShortcut, TObject*) {
        AShortcut = IF_Takeoff->GetShortCut(AName);
    };
    manager.OnSaveDrawingPrompt = [&manager](bool& AlwaysSave, bool& ShowAgain, TObject*) {
        return AskSaveDrawingChanges(manager, AlwaysSave, ShowAgain);
    };
}

// Copies the project fields and drawings into the form. ReadManagerResults is its counterpart, so
// a setting that should be editable needs a line in both.
void TSirvella_IF_Adv::FillManager(bool EmptyCell)
{
    TdlgAdvDwgMgr_OS& manager = RunningManager();
    manager.SetJob(IF_Takeoff->Job());
    manager.SetLocation(IF_Takeoff->Location());
    manager.SetMeasurement(IF_Takeoff->Measurement());
    manager.SetPrintCaption(1, fPrintCaption1);
    manager.SetPrintCaption(2, fPrintCaption2);
    manager.SetPrintCaption(3, fPrintCaption3);
    manager.SetShowReportTitleDialog(fShowPrintTitleDialog);
    manager.SetDefaultUnits(fProjectUnits);
    manager.SetDualScale(fDualScale);
    manager.SetDefaultLengthRounding(fProjectLengthRounding);
    manager.SetDefaultRoundUp(fProjectRoundUp);
    manager.SetUseDualScaleDefault(fUseDualScaleProject);
    manager.SetDualScaleDefault(fDualScaleProject);
    manager.SetUseINI(true);
    manager.SetStyle(afsMain->Style());
    manager.EmptyCell = EmptyCell;

    // Remembered as an absolute index: a hidden drawing before it must not shift the drawing
    // the controller comes back to.
    fOldDrawingIndex = IF_Takeoff->DrawingIndex();

    manager.SetOpenDialog(fOpenDialog);
    manager.UseAcrobat = IF_Takeoff->UseAcrobat();
    manager.UseVector = IF_Takeoff->UseVector();
    manager.SetShowScrollBars(IF_Takeoff->EnableScrollbars());
    manager.SetHideEmptyLayers(IF_Takeoff->HideEmptyLayers());
    manager.AlwaysSaveChanges = IF_Takeoff->AlwaysSaveChanges();
    manager.ShowClosePrompt = IF_Takeoff->ShowClosePrompt();
    manager.SetDefaultCADColor(fProjectCADColor);
    manager.SetDefaultCADBonW(fProjectCADBonW);
    manager.SetDefaultCADThickLines(fProjectCADThickLines);
    manager.SetSelectionColor(IF_Takeoff->SelectionColor());

    // Counted after the purge, so the manager gets no empty entries for purged phantoms.
    DrawingList()->PurgePhantoms();
    const int n = IF_Takeoff->DrawingCount();
    manager.ClearDrawingList();
    // Clearing the list also empties its path table.
    manager.SetPathData(IF_Takeoff->PathData());
    for (int i = 0; i < n; ++i) {
        // Comes first in each round: the list was just cleared, and the search paths and the cell
        // count belong to entry i.
        manager.setDrawingInfo(i, IF_Takeoff->getDrawingInfo(i));
        manager.setXRefSearchPaths(i, IF_Takeoff->getXRefSearchPaths(i));
        manager.SetCellCount(i, IF_Takeoff->getCellCount(i));
    }
    // Selected last, once the entries exist. It is the current cell's drawing, which can differ
    // from the controller's drawing kept in fOldDrawingIndex.
    manager.SetDrawingIndex(fCurrentCell_Info->DrawingIndex);
}

// Runs only after OK and while the form still exists. The project fields are stored first, then
// the entries, and the current cell comes after both because its defaults are read from the
// updated entries.
void TSirvella_IF_Adv::ReadManagerResults(bool NewCell)
{
    TdlgAdvDwgMgr_OS& manager = RunningManager();
    fDualScale = manager.DualScale();
    fDwgMgrTab = manager.VisibleTab();
    IF_Takeoff->SetJob(manager.Job());
    IF_Takeoff->SetLocation(manager.Location());
    IF_Takeoff->SetMeasurement(manager.Measurement());
    fPrintCaption1 = manager.PrintCaption(1);
    fPrintCaption2 = manager.PrintCaption(2);
    fPrintCaption3 = manager.PrintCaption(3);
    fShowPrintTitleDialog = manager.ShowReportTitleDialog();
    fProjectUnits = manager.DefaultUnits();
    fProjectLengthRounding = manager.DefaultLengthRounding();
    fProjectRoundUp = manager.DefaultRoundUp();
    fUseDualScaleProject = manager.UseDualScaleDefault();
    fDualScaleProject = manager.DualScaleDefault();

    IF_Takeoff->SetAlwaysSaveChanges(manager.AlwaysSaveChanges);
    IF_Takeoff->SetShowClosePrompt(manager.ShowClosePrompt);
    IF_Takeoff->SetPathData(manager.PathData());
    // The controller's own count is enough, because drawings added during the run went into its
    // list through ManagerOpenDrawing.
    const int n = IF_Takeoff->DrawingCount();
    for (int i = 0; i < n; ++i) {
        IF_Takeoff->setDrawingInfo(i, manager.getDrawingInfo(i));
        IF_Takeoff->setXRefSearchPaths(i, manager.getXRefSearchPaths(i));
    }

    // For a new cell the drawing selected in the form counts; otherwise the controller returns to
    // the one it stood on before the form was filled.
    const int drawing = NewCell ? manager.DrawingIndex() : fOldDrawingIndex;
    IF_Takeoff->SetDrawingIndex(drawing);
    // The drawing chosen and its settings are for a cell that holds no takeoff. A cell that
    // holds one stays on its drawing (hidden now, say) with its own kind, scale and style:
    // the next request on it (a changed scale, say) works on its takeoff, not on an empty
    // cell of some drawing.
    if (!KeepMeasuredCurrentCell()) {
        SetVisibleDrawingIndex(IF_Takeoff->AbsoluteToVisible(drawing));
        // Needed even after the line above: that one does nothing to a cell already on this
        // drawing, which would then miss a scale or style changed in the form.
        CellDefaultsFromDrawing(*fCurrentCell_Info);
    }

    fProjectCADColor = manager.DefaultCADColor();
    fProjectCADBonW = manager.DefaultCADBonW();
    fProjectCADThickLines = manager.DefaultCADThickLines();
    // The next run of the manager opens on this tab.
    FDwgMgrVisibleTab = manager.VisibleTab();
}

// Returns true when the current cell has a stored takeoff, and reloads it from its line so that it
// reflects the entries just written back. It also makes the cell's drawing current, replacing the
// one ReadManagerResults selected.
bool TSirvella_IF_Adv::KeepMeasuredCurrentCell()
{
    TTarnCellInfoOS& cell = *fCurrentCell_Info;
    TTarnDrawingListOS* list = DrawingList();
    // An empty reference and "**" name no cell that could hold a takeoff.
    if (list == nullptr || cell.CellRef.empty() || cell.CellRef == "**")
        return false;
    const int found = list->FindDrawingNo(cell.CellRef);
    if (found < 0)
        return false;
    list->SetDrawingIndex(found);
    fOpenedDrawing = -1;
    return ReadCellFromItsLine(cell);
}

// Fills only the form with the takeoff window's defaults. The project fields take them over in
// ReadManagerResults, so Cancel leaves those fields alone.
void TSirvella_IF_Adv::GetManagerDefaults()
{
    TdlgAdvDwgMgr_OS& manager = RunningManager();
    manager.SetPrintCaption(1, IF_Takeoff->ReportTitle1);
    manager.SetPrintCaption(2, IF_Takeoff->ReportTitle2);
    manager.SetPrintCaption(3, IF_Takeoff->ReportTitle3);
    // The two settings are opposites: OnlyShowTitleNew being true turns the form's title dialog
    // option off.
    manager.SetShowReportTitleDialog(!IF_Takeoff->OnlyShowTitleNew());
    manager.SetDefaultUnits(IF_Takeoff->DefaultUnits);
    manager.SetDefaultLengthRounding(IF_Takeoff->DefaultLengthRounding);
    manager.SetDefaultRoundUp(IF_Takeoff->DefaultRoundUp);
    manager.SetUseDualScaleDefault(IF_Takeoff->UseDualScaleDefault);
    manager.SetDualScaleDefault(IF_Takeoff->DualScaleDefault);
    manager.SetDefaultCADColor(IF_Takeoff->DefaultCADColor);
    manager.SetDefaultCADBonW(IF_Takeoff->DefaultCADBonW);
    manager.SetDefaultCADThickLines(IF_Takeoff->DefaultCADThickLines);
}

// Brings the controller's list up to the form's present state, so that a scale, open or rotate run
// works with edits not yet confirmed by OK. Returns the index of the form's selected drawing,
// which callers keep for refreshing that entry.
int TSirvella_IF_Adv::ApplyManagerDrawings()
{
    TdlgAdvDwgMgr_OS& manager = RunningManager();
    const int r = manager.DrawingIndex();
    IF_Takeoff->SetPathData(manager.PathData());
    const int n = IF_Takeoff->DrawingCount();
    for (int i = 0; i < n; ++i) {
        IF_Takeoff->setDrawingInfo(i, manager.getDrawingInfo(i));
        IF_Takeoff->setXRefSearchPaths(i, manager.getXRefSearchPaths(i));
    }
    // Done after the entries are written, so the drawing becomes current with its new data.
    IF_Takeoff->SetDrawingIndex(r);
    return r;
}

// The opposite direction of ApplyManagerDrawings, for one entry. It carries neither the path table
// nor the cell count; callers that open files send the path table first.
void TSirvella_IF_Adv::RefreshManagerEntry(int DrawingNo)
{
    TdlgAdvDwgMgr_OS& manager = RunningManager();
    manager.setDrawingInfo(DrawingNo, IF_Takeoff->getDrawingInfo(DrawingNo));
    manager.setXRefSearchPaths(DrawingNo, IF_Takeoff->getXRefSearchPaths(DrawingNo));
}

void TSirvella_IF_Adv::ManagerScaleDrawing(int Units)
{
    TdlgAdvDwgMgr_OS& manager = RunningManager();
    // Happens before the test below, so the form's edits reach the controller even when the
    // selected entry has no file or page to scale.
    const int a = ApplyManagerDrawings();
    if (manager.DrawingFileName().empty() || manager.DrawingPage() == -1)
        return;
    int result = 0;
    {
        // The scale run works in the drawing's units; the project's come back on every exit,
        // so a failed run cannot leave them in the project header.
        const QScopedValueRollback units(fProjectUnits, Units);
        result = ShowScaleDialog(false, manager.DrawingDualScale(), true);
    }
    // With any other result the form keeps the entry it had.
    if (result == 1 || result == 4) {
        DrawingList()->PurgePhantoms();
        RefreshManagerEntry(a);
    }
}

void TSirvella_IF_Adv::ManagerOpenDrawing()
{
    TdlgAdvDwgMgr_OS& manager = RunningManager();
    // Applied first because the refresh at the end overwrites every entry in the form, and edits
    // not yet passed on would be lost.
    ApplyManagerDrawings();
    // The open dialog is shared with digitize_OpenDwgFile, which sets its own help context, so
    // each caller sets it before opening.
    fOpenDialog->HelpContext = 6120;
    // The new file gets an entry and the project defaults but is not loaded into the takeoff
    // window, and no scale is asked for.
    if (!OpenDrawingFile(false, true))
        return;
    manager.SetPathData(IF_Takeoff->PathData());
    // Counted after opening, so new drawings are included: with 3 before and one added, entries 0
    // to 3 are refreshed and entry 3 is new in the form.
    const int n = IF_Takeoff->DrawingCount();
    for (int i = 0; i < n; ++i)
        RefreshManagerEntry(i);
}

void TSirvella_IF_Adv::ManagerRotateDrawing()
{
    TdlgAdvDwgMgr_OS& manager = RunningManager();
    const std::string fileName = manager.DrawingFileName();
    const int page = manager.DrawingPage();
    if (fileName.empty() || page == -1)
        return;
    const int a = ApplyManagerDrawings();
    // Puts the controller on no cell before the page is opened for rotating.
    IF_Takeoff->SetSRC("**");
    // On failure the form is not refreshed and keeps its entry.
    if (!IF_Takeoff->Digitize_OpenDrawingFile(fileName, page, true))
        return;
    DrawingList()->PurgePhantoms();
    manager.SetPathData(IF_Takeoff->PathData());
    RefreshManagerEntry(a);
}

// This and the similar members below work on the form's private list. What they write reaches the
// controller only through ApplyManagerDrawings or after OK.
std::string TSirvella_IF_Adv::getManagerDrawingInfo(int DrawingNo)
{
    return RunningManager().getDrawingInfo(DrawingNo);
}

void TSirvella_IF_Adv::setManagerDrawingInfo(int DrawingNo, const std::string& Value)
{
    RunningManager().setDrawingInfo(DrawingNo, Value);
}

// Unlike its neighbours this asks the controller's list, so it also answers while no manager is
// open.
int TSirvella_IF_Adv::GetManagerDrawingCount()
{
    return IF_Takeoff->DrawingCount();
}

std::string TSirvella_IF_Adv::GetmanagerPathData()
{
    return RunningManager().PathData();
}

void TSirvella_IF_Adv::SetmanagerPathData(const std::string& Value)
{
    RunningManager().SetPathData(Value);
}

std::string TSirvella_IF_Adv::getManagerXRefSearchPaths(int DrawingNo)
{
    return RunningManager().getXRefSearchPaths(DrawingNo);
}

// Raises an error when no manager is running, as do the other members here that go through
// RunningManager.
void TSirvella_IF_Adv::setManagerXRefSearchPaths(int DrawingNo, const std::string& Value)
{
    RunningManager().setXRefSearchPaths(DrawingNo, Value);
}

} // namespace tarn
