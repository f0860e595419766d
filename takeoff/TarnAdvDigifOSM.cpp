/*
 * Drives the multi-drawing takeoff window, which this controller creates, owns and also registers
 * with its base classes. Many members just pass a request to that window, its engine or its
 * drawing list. The larger ones are runs with a fixed order: measuring a scale without changing
 * the drawing's own, showing the setup dialog and storing its choices, and printing the cells the
 * window supplies. Setup and printing each do this level's share around a call to the base class,
 * which expects the form or the preview to be there already.
 */
#include "takeoff/TarnAdvDigifOSM.h"

#include "model/AdvDrawListOS.h"
#include "model/DrawingListOS.h"
#include "platform/core/ScopeExit.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "ui/ShortCutKeys.h"
#include "ui/fAdvPrintPrvwOSM.h"
#include "widgets/HandlerGuard.h"

#include <QAction>
#include <QDebug>
#include <cmath>
#include <utility>

namespace tarn {

namespace {

// Takes the shortcuts of two actions away and gives them back when it goes, also when an
// exception passes.
class TShortcutsOff {
public:
    // Either pointer may be null and is then skipped here and in the destructor. The two must not
    // be the same action: the second pass would save the 0 just set by the first, and the
    // destructor would end by putting that 0 back.
    TShortcutsOff(QAction* first, QAction* second) : actions_{first, second}
    {
        for (size_t i = 0; i < actions_.size(); ++i)
            if (actions_[i] != nullptr) {
                saved_[i] = ActionShortCut(*actions_[i]);
                SetActionShortCut(*actions_[i], 0);
            }
    }
    ~TShortcutsOff()
    {
        for (size_t i = 0; i < actions_.size(); ++i)
            if (actions_[i] != nullptr)
                SetActionShortCut(*actions_[i], saved_[i]);
    }
    // A copy would put the saved shortcuts back a second time, at whatever moment it went away.
    TShortcutsOff(const TShortcutsOff&) = delete;
    TShortcutsOff& operator=(const TShortcutsOff&) = delete;

private:
    std::array<QAction*, 2> actions_;
    std::array<TShortCut, 2> saved_{};
};

} // namespace

TTarnAdvDigitizer_InterfaceOSM::TTarnAdvDigitizer_InterfaceOSM()
    : fWindow(std::make_unique<TfrmAdvOSTakeoffMulti>())
{
    // The base classes get a plain pointer; ownership stays with fWindow. The window exists from
    // here until the destructor, which is why many members use fWindow without a test.
    SetFrmDigCtrl(fWindow.get());
    // The handler captures this, which holds because the window belongs to this object and is
    // destroyed in its destructor.
    fWindow->OnPrintFromTakeoff = [this](TObject*) { PrintFromTakeoff(); };
}

TTarnAdvDigitizer_InterfaceOSM::~TTarnAdvDigitizer_InterfaceOSM()
{
    // The order matters. Left to the language, fWindow would go before the inherited preview,
    // which PrintSetup has given the style control of the window's engine. So the preview goes
    // first, then the base's pointer is cleared, and then the window is destroyed, leaving the
    // base destructors no stale pointer.
    frmPreview.reset();
    SetFrmDigCtrl(nullptr);
    fWindow.reset();
}

TdlgShellOpenAdv* TTarnAdvDigitizer_InterfaceOSM::OpenDialog() const
{
    return fWindow->OpenDialog();
}

void TTarnAdvDigitizer_InterfaceOSM::SetOpenDialog(TdlgShellOpenAdv* dialog)
{
    fWindow->SetOpenDialog(dialog);
}

int TTarnAdvDigitizer_InterfaceOSM::PathCount() const
{
    return DrawingList() != nullptr ? DrawingList()->PathCount() : 0;
}

int TTarnAdvDigitizer_InterfaceOSM::CreationVersion() const
{
    return Engine()->CreationVersion;
}

void TTarnAdvDigitizer_InterfaceOSM::SetCreationVersion(int value)
{
    Engine()->CreationVersion = value;
}

bool TTarnAdvDigitizer_InterfaceOSM::UseAcrobat() const
{
    // Settings are restored on each call before the answer is read, although the method is const.
    // UseVector below reads the window's current value without this step.
    fWindow->RestoreSettings();
    return fWindow->GetUseAcrobat();
}

bool TTarnAdvDigitizer_InterfaceOSM::UseVector() const
{
    return fWindow->GetUseVector();
}

bool TTarnAdvDigitizer_InterfaceOSM::HideEmptyLayers() const
{
    return fWindow->HideEmptyLayers();
}

void TTarnAdvDigitizer_InterfaceOSM::SetHideEmptyLayers(bool value)
{
    fWindow->SetHideEmptyLayers(value);
}

bool TTarnAdvDigitizer_InterfaceOSM::EnableScrollbars() const
{
    return fWindow->EnableScrollBars();
}

TbsFileType TTarnAdvDigitizer_InterfaceOSM::FileType() const
{
    return fWindow->File_Type();
}

int TTarnAdvDigitizer_InterfaceOSM::DPI() const
{
    // Window() tests the pointer registered with the base, not fWindow, so the base class answers
    // once that registration is cleared.
    return Window() != nullptr ? fWindow->GetDPI() : TTarnAdvDigitizer_InterfaceOSM_Base::DPI();
}

bool TTarnAdvDigitizer_InterfaceOSM::UseAutoScale() const
{
    return fWindow->UseAutoScale();
}

TSelectColorDlg* TTarnAdvDigitizer_InterfaceOSM::SelectColorDlg() const
{
    return &fWindow->SelectColorDlg();
}

void TTarnAdvDigitizer_InterfaceOSM::Digitize_DrawingInfo()
{
    fWindow->ShowDrawingInformation();
}

void TTarnAdvDigitizer_InterfaceOSM::LoadPathInfo(const std::string& DrawingInfo)
{
    // Without a drawing list the information is dropped; the matching getters answer an empty
    // string in that case.
    if (DrawingList() != nullptr)
        DrawingList()->LoadPathInfo(DrawingInfo);
}

std::string TTarnAdvDigitizer_InterfaceOSM::getDrawingInfo(int DrawingNo)
{
    return DrawingList() != nullptr ? DrawingList()->getDrawingInfo(DrawingNo) : std::string();
}

void TTarnAdvDigitizer_InterfaceOSM::setDrawingInfo(int DrawingNo, const std::string& Value)
{
    if (DrawingList() != nullptr)
        DrawingList()->setDrawingInfo(DrawingNo, Value);
}

void TTarnAdvDigitizer_InterfaceOSM::AddSelectedCell(const std::string& sRowCol)
{
    if (Engine() != nullptr)
        Engine()->AddSelectedCell(sRowCol);
}

int TTarnAdvDigitizer_InterfaceOSM::digitize_SelectDrawing(int Drawing)
{
    return Drawing;
}

int TTarnAdvDigitizer_InterfaceOSM::BrowseDrawingFile(std::string& sFileName, int& iPage,
                                                      bool SingleDrawing, bool DrawingManager)
{
    return fWindow->BrowseDrawingFile(sFileName, iPage, SingleDrawing, DrawingManager);
}

bool TTarnAdvDigitizer_InterfaceOSM::ReplaceDrawing()
{
    return fWindow->DoReplaceDrawing();
}

bool TTarnAdvDigitizer_InterfaceOSM::IsSameDrawingType(int& OldType)
{
    return fWindow->IsSameDrawingType(OldType);
}

void TTarnAdvDigitizer_InterfaceOSM::InitDrawingData()
{
    fWindow->InitDrawingData();
}

void TTarnAdvDigitizer_InterfaceOSM::PurgeCache()
{
    fWindow->PurgeCache();
}

int TTarnAdvDigitizer_InterfaceOSM::VisibleToAbsolute(int iDrawing) const
{
    return DrawingList()->VisibleToAbsolute(iDrawing);
}

int TTarnAdvDigitizer_InterfaceOSM::AbsoluteToVisible(int iDrawing) const
{
    return DrawingList()->AbsoluteToVisible(iDrawing);
}

std::string TTarnAdvDigitizer_InterfaceOSM::getDrawingDescription(int iDwg) const
{
    return DrawingList() != nullptr ? DrawingList()->getDescription(iDwg) : std::string();
}

std::string TTarnAdvDigitizer_InterfaceOSM::getXRefSearchPaths(int ADrawingNo) const
{
    return DrawingList() != nullptr ? DrawingList()->getXRefSearchPaths(ADrawingNo) : std::string();
}

void TTarnAdvDigitizer_InterfaceOSM::setXRefSearchPaths(int ADrawingNo, const std::string& Value)
{
    if (DrawingList() != nullptr)
        DrawingList()->setXRefSearchPaths(ADrawingNo, Value);
}

void TTarnAdvDigitizer_InterfaceOSM::RestoreFullSize()
{
    // Fills the empty hook of the level below, which Digitize_OpenDrawingFile calls after a
    // successful load and before the user is asked to accept.
    fWindow->doRestoretoFullSize();
}

int TTarnAdvDigitizer_InterfaceOSM::DwgFileUpdateType() const
{
    // Replaces the base answer of -1, and with it getDrawingListItemChange can become true.
    return fWindow->DwgFileUpdateType();
}

// Looks the action up by its exact object name, case included, and stops at the first match. Each
// action compared on the way is written to the debug log.
TShortCut TTarnAdvDigitizer_InterfaceOSM::GetShortCut(const std::string& AName) const
{
    qDebug().noquote() << QString::fromStdString("  GetShortcut: " + AName);
    const std::vector<QAction*>& actions = fWindow->Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        const std::string name = actions[i]->objectName().toStdString();
        qDebug().noquote() << QString::fromStdString("  Action: " + std::to_string(i) +
                                                     "  Name: " + name);
        if (name == AName)
            return ActionShortCut(*actions[i]);
    }
    // 0 is also the value TShortcutsOff uses to take a shortcut away, so callers can read it as no
    // shortcut.
    return 0;
}

// Result 1 means a scale was measured, and only then are the four reference parameters written;
// iUnits is also an input, the unit the run starts with. Without an on-screen window the answer is
// 3.
int TTarnAdvDigitizer_InterfaceOSM::Digitize_Scale_N(int& iUnits, std::string& sScale,
                                                     double& nFactor, double& nSkew)
{
    if (Window() == nullptr)
        return 3;
    TfrmAdvOSTakeoffMulti& window = *fWindow;
    // Read before SetSRC, since the reference may bring up another drawing. SetFileNamePaged below
    // uses both values to return to this one.
    const std::string fileName = window.GetFileName();
    const int page = window.GetPageNo();
    SetSRC("**");
    TTarnAdvDrawListOS& engine = *Engine();
    TTarnDrawingListOS& list = engine.DrawingListOS();
    // The display settings kept in the drawing list are handed to the engine before the run, so
    // that it draws with them.
    engine.SetZoom(list.Zoom());
    engine.SetShowColors(list.ShowColors());
    engine.SetShowThickLines(list.ShowThickLines());
    engine.SetWhiteBackground(list.WhiteBackground());
    engine.SetUnits(iUnits);
    SetFileNamePaged(fileName, page);
    // The "**" of another drawing may have answered the reference above; the run belongs to
    // this drawing's own, or it would work on the points of the cell this drawing had last.
    engine.SelectDrawingNoCellEntry();
    // The owner hands its hint setting to the controller.
    window.SetShowHint(fShowHint);

    // The measured scale is handed to the scale dialog that asked for it; the drawing takes it
    // only with that dialog's OK, so the run leaves the drawing's own scale as it found it.
    const int drawing = list.DrawingNo();
    // Taken as a copy, together with the drawing number, before the run can change the scale. A
    // reference into the list would follow the change and restore nothing.
    const TTarnDrawingListOS::TDrawingScale kept = list.getDrawingScaleOf(drawing);
    int result = 3;
    {
        // The inner block limits this to the run itself: both shortcuts are back before the result
        // is looked at, also when StartFunction throws.
        TShortcutsOff shortcuts(window.actDeleteLast, window.actCloseArea_EndLine);
        result = window.StartFunction(Caption + "(Scale)", taScale);
    }
    if (result == 1) {
        // The measured values are read before the old scale goes back below. The name is looked up
        // last, because it depends on the unit and factor just stored.
        nFactor = Factor();
        nSkew = window.Skew();
        iUnits = window.Units();
        sScale = LookupScaleName(iUnits, nFactor).Name;
    }
    // Done for a cancelled run as well, since the user may have changed the scale before giving
    // up.
    list.putDrawingScale(drawing, kept);
    return result;
}

int TTarnAdvDigitizer_InterfaceOSM::RunDigitizeFunction(const std::string& ASuffix,
                                                        TTabletAction AAction)
{
    // Handed over at each run, so a help file changed in between takes effect with the next one.
    if (Window() != nullptr)
        fWindow->HelpFile = fHelpFile;
    return TTarnAdvDigitizer_InterfaceOSM_Base::RunDigitizeFunction(ASuffix, AAction);
}

// Works in layers: this level creates the form and fills in its own fields, the base call adds the
// shared ones, shows the dialog and takes the shared ones back, and after OK this level takes back
// its own. The result is 3 when a step fails with an exception.
int TTarnAdvDigitizer_InterfaceOSM::Digitize_Setup()
{
    TfrmAdvOSTakeoffMulti& window = *fWindow;
    int result = 3;
    try {
        window.RestoreSettings();
        // Must come before the base call, which answers 3 when it finds no form.
        fSetupDialog = std::make_unique<TTarnAdvOSSetupDlg>();
        TdlgAdvOSSetup_V4& form = *fSetupDialog->CreateForm();
        form.SetShowLayerPanel(window.ShowLayerPanel());
        form.SetShowViewToolbar(window.ShowViewToolbar);
        form.SetUseAcrobat(window.GetUseAcrobat());
        form.SetUseVector(window.GetUseVector());
        form.SetEnableAcrobat(window.GetEnableAcrobat());
        form.SetSuppressAutoscale(SuppressAutoscale);
        form.SetSelectColorDialog(&window.SelectColorDlg());
        form.SetEnableAutoScroll(window.EnableAutoScroll());
        form.SetSoundAction(window.SoundAction);
        form.SetSoundFile(window.SoundFile);
        form.SetRubberbandWidth(window.RubberbandWidth());
        result = TTarnAdvDigitizer_InterfaceOSM_Base::Digitize_Setup();
        if (result == mrOk) {
            // The choices hold although they cannot be stored; that is said once.
            bool saveReported = false;
            const auto saveSettings = [&] {
                RunHandler([&] { window.SaveSettings(); },
                           [&](const std::string& message) {
                               // exchange returns the old flag and sets it: the first failure sees
                               // false and shows the message, a second sees true and stays silent.
                               if (!std::exchange(saveReported, true))
                                   Message("", message, mtError, TMsgDlgButtons{mbOK}, mbOK);
                           });
            };
            THourglassCursor hourglass;
            window.SetUseAcrobat(form.UseAcrobat());
            window.SetUseVector(form.UseVector());
            SuppressAutoscale = form.SuppressAutoscale();
            // The window's layer-list setting is the checked state of its Layer List action.
            window.actViewLayerList->setChecked(form.ShowLayerPanel());
            window.ShowViewToolbar = form.ShowViewToolbar();
            window.SetEnableAutoScroll(form.EnableAutoScroll());
            window.SoundAction = form.SoundAction();
            window.SoundFile = form.SoundFile();
            // Saved once before the rubberband width is applied, so the earlier choices are
            // already stored if that step throws. The second save then covers the width.
            saveSettings();
            window.SetRubberbandWidth(form.RubberbandWidth());
            saveSettings();
        }
    } catch (...) {
        // This replaces an OK as well: if a choice fails to apply after the dialog closed, the
        // caller gets 3, while choices already applied stay in the window. The bare throw below
        // needs the exception still being handled, so it has to stay inside this catch block.
        result = 3;
        // Why the setup failed is shown once, by the window, worded as for any handler.
        RunHandler([] { throw; },
                   [&window](const std::string& message) {
                       window.ShowMessage("", message, mtError, TMsgDlgButtons{mbOK}, mbOK);
                   });
    }
    // Reached after success and failure alike, so no form outlives the call.
    fSetupDialog.reset();
    return result;
}

std::unique_ptr<TfrmAdvPrintPrvw> TTarnAdvDigitizer_InterfaceOSM::CreatePreview()
{
    // The on-screen PrintSetup passes units, drawings and styles only to a preview that casts to
    // TfrmAdvPrintPrvwOS; an override has to return one that does.
    return std::make_unique<TfrmAdvPrintPrvwOSM>();
}

void TTarnAdvDigitizer_InterfaceOSM::PrintInitiate()
{
    // Settings are restored here only if that has not happened yet, so choices made since then are
    // not overwritten by printing.
    if (!fWindow->HaveRestored())
        fWindow->RestoreSettings();
    // An existing preview is used again. A new one is made before the base call, which prepares
    // it.
    if (frmPreview == nullptr)
        frmPreview = CreatePreview();
    TTarnAdvDigitizer_InterfaceOSM_Base::PrintInitiate();
}

bool TTarnAdvDigitizer_InterfaceOSM::PrintTitleDialog()
{
    if (!OnExecuteTitleDialog)
        return false;
    // Starts at 0, so a handler that leaves the result alone counts as a refusal, as does having
    // no handler.
    int result = 0;
    OnExecuteTitleDialog(result, this);
    return result == 1;
}

bool TTarnAdvDigitizer_InterfaceOSM::NextPrintCell(std::string& cell, std::string& src)
{
    // Cleared first, so an empty cell after the call means the window had nothing more to give.
    // Only the cell decides this; src may be empty for a valid one.
    cell.clear();
    src.clear();
    // Each print starts with the window's first cell to print.
    if (fPrintPosition++ == 0)
        fWindow->RestartPrintCells();
    // With two cells to print, the first call finds position 0, restarts the list and gives cell
    // one, the second gives cell two, and the third gets an empty cell and answers false.
    fWindow->GetNextPrintCell(cell, src);
    return !cell.empty();
}

void TTarnAdvDigitizer_InterfaceOSM::PrintFromTakeoff()
{
    // The order is fixed: PrintInitiate makes sure there is a preview, and PrintSetup then fills
    // it from the engine.
    PrintInitiate();
    PrintSetup();
    // The titles come back however the print ends; moved back, so the restore cannot fail.
    const TScopeExit titles([this, t1 = ReportTitle1, t2 = ReportTitle2,
                             t3 = ReportTitle3]() mutable {
        ReportTitle1 = std::move(t1);
        ReportTitle2 = std::move(t2);
        ReportTitle3 = std::move(t3);
    });
    // Back to 0 so that the first NextPrintCell restarts the window's list; otherwise a second
    // print would go on from the end of the last one.
    fPrintPosition = 0;
    std::string cell;
    std::string src;
    while (NextPrintCell(cell, src))
        PrintAppend(cell, src);
    // The cells are appended before the title dialog is shown, so refusing it skips only the
    // printing itself.
    if (PrintTitleDialog())
        Digitize_Print(nullptr);
}

} // namespace tarn
