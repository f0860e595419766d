// The action list of the takeoff window, its keyboard shortcuts and the window's settings.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "platform/shell/HelpViewer.h"
#include "ui/AdvStyleLegendDlg.h"
#include "ui/SelectColorDlg.h"
#include "ui/ShortCutKeys.h"
#include "ui/dlgAdvStyleLegend.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/ScreenInfo.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <stdexcept>

namespace tarn {

namespace {

// Virtual-key codes of the default shortcuts.
constexpr int vkBack = 0x08;
// These are bare key codes; CreateActions ORs modifiers such as scCtrl or scAlt onto them to form
// a full shortcut value.
constexpr int vkReturn = 0x0D;
constexpr int vkEnd = 0x23;
constexpr int vkAdd = 0x6B;
constexpr int vkSubtract = 0x6D;
constexpr int vkF4 = 0x73;

} // namespace

// Registers the new action in every place that later looks for it: the window itself, alMain
// (walked when shortcuts are saved or restored), fActionList and the name map used by Action().
// The window is the parent and therefore the owner. Names must be unique, because a second action
// with the same name would replace the first in the map while both stayed in alMain.
QAction* TfrmAdvDigCtrl_VB::AddAction(const std::string& name, const std::string& caption,
                                      int shortCut, int tag, bool checkable)
{
    auto* action = new QAction(QString::fromStdString(caption), this);
    action->setObjectName(QString::fromStdString(name));
    SetActionTag(*action, tag);
    action->setCheckable(checkable);
    action->setShortcutContext(Qt::WindowShortcut);
    SetActionShortCut(*action, static_cast<TShortCut>(shortCut));
    // Qt honours a shortcut only for an action attached to a widget, so without this call the key
    // would do nothing unless a menu or toolbar held the action.
    addAction(action);
    alMain.push_back(action);
    fActionList->Add(action);
    fActionsByName[name] = action;
    return action;
}

QActionGroup* TfrmAdvDigCtrl_VB::Group(int groupIndex)
{
    // The reference points into fGroups, so assigning to it below also stores the new group under
    // its index. Later calls with the same index get that same group.
    QActionGroup*& group = fGroups[groupIndex];
    if (group == nullptr) {
        group = new QActionGroup(this);
        // At most one action of the group is checked, but the checked one can be switched off
        // again. Plain exclusive mode would forbid that, and a group with a single member, such as
        // 41, could never be unchecked.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return group;
}

// An unknown name throws instead of returning null, so callers can use the result without a check.
QAction* TfrmAdvDigCtrl_VB::Action(const std::string& name) const
{
    const auto it = fActionsByName.find(name);
    if (it == fActionsByName.end())
        throw std::out_of_range("The takeoff window has no action \"" + name + "\"");
    return it->second;
}

int TfrmAdvDigCtrl_VB::ActionTag(const QAction& action)
{
    // The namespace qualifier is essential: an unqualified ActionTag would find this member and
    // recurse forever.
    return ::tarn::ActionTag(action);
}

// Handlers are reached through RunAction and not connected directly, so that help mode can
// intercept the click. Passing the window as context ends the connection when the window is
// destroyed.
void TfrmAdvDigCtrl_VB::Connect(QAction* action, void (TfrmAdvDigCtrl_VB::*handler)())
{
    connect(action, &QAction::triggered, this, [this, action, handler] {
        RunAction(action, [this, handler] { (this->*handler)(); });
    });
}

int TfrmAdvDigCtrl_VB::WhileBusy(const std::function<int()>& dialog)
{
    // The rollback restores the previous value, not simply false, and does so on an exception too.
    // A nested call therefore leaves the flag set until the outermost dialog has returned.
    const QScopedValueRollback busy(fbtnBusy, true);
    return dialog();
}

// Counterpart of Connect for work that is not a plain member function. The callable is moved into
// the connection and lives as long as it does, so whatever it captures must stay valid that long.
void TfrmAdvDigCtrl_VB::OnTriggered(QAction* action, std::function<void()> work)
{
    connect(action, &QAction::triggered, this,
            [this, action, work = std::move(work)] { RunAction(action, work); });
}

// Normally runs the work under Guarded. While the help cursor is on, the work is skipped and the
// click shows the action's help topic instead.
void TfrmAdvDigCtrl_VB::RunAction(QAction* action, const std::function<void()>& work)
{
    if (!fHelpCursor) {
        Guarded(work);
        return;
    }
    // Qt flips a checkable action before it emits triggered, so the flip is undone here because
    // the work will not run. Signals are blocked so that toggled listeners do not react to the
    // reversal.
    if (action->isCheckable()) {
        const QSignalBlocker block(action);
        action->setChecked(!action->isChecked());
    }
    Guarded([&] {
        SetHelpCursor(false);
        // An action without a helpContext property yields an invalid variant and falls back to the
        // window's own HelpContext. A property explicitly set to 0 is valid and is used as it is.
        const QVariant topic = action->property("helpContext");
        HelpViewer().ShowTopic(HelpFile, topic.isValid() ? topic.toInt() : HelpContext);
    });
}

// Must run before RestoreShortcuts, which walks the list filled here and overrides the default
// keys given here. The actions are all created first and the handlers attached at the end; actions
// without a Connect line, such as actAnnotate and actTOHelp, get no handler in this function.
void TfrmAdvDigCtrl_VB::CreateActions()
{
    actCloseArea_EndLine = AddAction("actCloseArea_EndLine", "&Close Area/End Line", vkReturn, 0);
    actDeleteLast = AddAction("actDeleteLast", "&Delete Last Point", vkBack, 0);
    actDeleteAll = AddAction("actDeleteAll", "Delete &All Points", 0, 0);
    actResumeDrawing = AddAction("actResumeDrawing", "&ResumeDrawing", 0, 0);
    // While hidden, this action also fails the visibility test in ShortcutStored, so its shortcut
    // is neither saved nor restored.
    actResumeDrawing->setVisible(false);
    actArc = AddAction("actArc", "Arc", scAlt | 'A', 0, true);
    // Arc, circle and rectangle share group 42, so choosing one unchecks the others, and all three
    // can be off.
    Group(42)->addAction(actArc);
    actNegative = AddAction("actNegative", "Negative area or line", vkSubtract, 0);
    actCircle = AddAction("actCircle", "Circle", scAlt | 'C', 0, true);
    Group(42)->addAction(actCircle);
    actRectangle = AddAction("actRectangle", "Rectangle", scAlt | 'R', 0, true);
    Group(42)->addAction(actRectangle);
    actClose = AddAction("actClose", "&Close (OK)", scCtrl | vkF4, 1);
    actCancel = AddAction("actCancel", "E&xit (Cancel)", scAlt | vkF4, 1);
    actAnnotate = AddAction("actAnnotate", "Comment", scCtrl | scAlt | 'N', 0, true);
    Group(43)->addAction(actAnnotate);
    actHighlight = AddAction("actHighlight", "Highlight", 0, 0, true);
    Group(43)->addAction(actHighlight);
    actPositive = AddAction("actPositive", "Positive area or line", vkAdd, 0);
    actChangeStyles = AddAction("actChangeStyles", "Edit Styles", 0, TagNotStored);
    actStyleShowPalette = AddAction("actStyleShowPalette", "Show Style Palette", 0, TagNotStored);
    actStyleAutohidePalette =
        AddAction("actStyleAutohidePalette", "Autohide Style Palette", 0, TagNotStored);
    actStopTakeoff = AddAction("actStopTakeoff", "Stop Takeoff", vkEnd, 0);
    actSelectObject = AddAction("actSelectObject", "Select Object", 0, 0, true);
    Group(41)->addAction(actSelectObject);
    actStyleHidePalette = AddAction("actStyleHidePalette", "Hide Style Palette", 0, TagNotStored);
    actTOHelp = AddAction("actTOHelp", "Help on Takeoff Window...", 0, TagNotStored);
    actViewTakeoffAll = AddAction("actViewTakeoffAll", "All", 0, TagNotStored, true);
    actViewTakeoffCurrent = AddAction("actViewTakeoffCurrent", "Current", 0, TagNotStored, true);
    Group(33)->addAction(actViewTakeoffAll);
    Group(33)->addAction(actViewTakeoffCurrent);
    // setChecked emits toggled but not triggered, so setting this initial state does not run the
    // action's handler.
    actViewTakeoffAll->setChecked(true);
    actTOEdit = AddAction("actTOEdit", "Edit Selected Object", 0, 0);
    actToDelSelObj = AddAction("actToDelSelObj", "Delete Selected Object", 0, 0);

    Connect(actClose, &TfrmAdvDigCtrl_VB::actCloseExecute);
    Connect(actCancel, &TfrmAdvDigCtrl_VB::actCancelExecute);
    Connect(actCloseArea_EndLine, &TfrmAdvDigCtrl_VB::actCloseArea_EndLineExecute);
    Connect(actDeleteLast, &TfrmAdvDigCtrl_VB::actDeleteLastExecute);
    Connect(actDeleteAll, &TfrmAdvDigCtrl_VB::actDeleteAllExecute);
    Connect(actArc, &TfrmAdvDigCtrl_VB::actArcExecute);
    Connect(actCircle, &TfrmAdvDigCtrl_VB::actCircleExecute);
    Connect(actRectangle, &TfrmAdvDigCtrl_VB::actRectangleExecute);
    Connect(actNegative, &TfrmAdvDigCtrl_VB::actNegativeExecute);
    Connect(actPositive, &TfrmAdvDigCtrl_VB::actPositiveExecute);
    Connect(actStopTakeoff, &TfrmAdvDigCtrl_VB::actStopTakeoffExecute);
    Connect(actHighlight, &TfrmAdvDigCtrl_VB::actHighlightExecute);
    Connect(actSelectObject, &TfrmAdvDigCtrl_VB::actSelectObjectExecute);
    Connect(actViewTakeoffAll, &TfrmAdvDigCtrl_VB::actViewTakeoffAllExecute);
    Connect(actViewTakeoffCurrent, &TfrmAdvDigCtrl_VB::actViewTakeoffCurrentExecute);
    Connect(actTOEdit, &TfrmAdvDigCtrl_VB::actTOEditExecute);
    Connect(actToDelSelObj, &TfrmAdvDigCtrl_VB::actToDelSelObjExecute);
}

// --- Keyboard shortcuts ---------------------------------------------------------------
// The section holds one integer per visible action whose tag is 0 to 999, under its caption
// with the ampersand:
//
//   [Keyboard Shortcuts]
//   &Close Area/End Line Shortcut=13

namespace {

// Both limits are included: tags 0 and 999 are stored, -1 and 1000 are not. Visibility is tested
// at the moment of the call, so an action's eligibility can differ between restoring and saving.
bool ShortcutStored(const QAction& action)
{
    const int tag = TfrmAdvDigCtrl_VB::ActionTag(action);
    return tag >= 0 && tag <= 999 && action.isVisible();
}

// The caption doubles as the storage key, so rewording it or moving its ampersand cuts the action
// off from the shortcut already stored. Two stored actions must not share a caption, or they would
// share one entry.
std::string ShortcutKey(const QAction& action)
{
    return action.text().toStdString() + " Shortcut";
}

} // namespace

void TfrmAdvDigCtrl_VB::RestoreShortcuts(TTarnSaver& saver)
{
    for (QAction* action : alMain) {
        if (!ShortcutStored(*action))
            continue;
        // -1 stands for "no entry" and leaves the default from CreateActions in place. A stored 0
        // is a real value and is applied.
        const int value = saver.restoreInteger(ShortcutKey(*action), -1);
        if (value != -1)
            SetActionShortCut(*action, static_cast<TShortCut>(value));
    }
}

void TfrmAdvDigCtrl_VB::SaveShortcuts(TTarnSaver& saver)
{
    // Unchanged defaults are written too, so a default later altered in CreateActions does not
    // reach a user whose settings already hold the old value.
    for (QAction* action : alMain)
        if (ShortcutStored(*action))
            saver.saveInteger(ShortcutKey(*action), ActionShortCut(*action));
}

// --- Window settings --------------------------------------------------------------------

void TfrmAdvDigCtrl_VB::RestoreFormSettings(TTarnSaver& saver)
{
    FLastDPI = saver.restoreInteger("Last Screen Pixels per Inch", ScreenMetrics().PixelsPerInch);
    CompressPDF = saver.restoreBool("Compress PDF Files", false);
    PrintStyle_2nd = saver.restoreBool("Print Styles 2nd Page", false);
    ShareStyles = saver.restoreBool("Share Styles", false);
    // The default depends on the value read just above, so the order matters: with no entry
    // stored, writing is allowed exactly when styles are not shared.
    AllowWriting = saver.restoreBool("Allow Writing", !ShareStyles);
    ShowStylePalette = saver.restoreBool("Show Style Panel", false);
    AutoHideStylePalette = saver.restoreBool("Auto Hide Style Palette", true);
    ShowStyleLegend = saver.restoreBool("Show Style Legend", false);
    FatbRoundingVisible = saver.restoreBool("Show Rounding Toolbar", false);
    if (saver.restoreBool("Show All Takeoffs", true))
        SetAllCells(true);
    else
        SetTakeoffCurrent(true);
    SetSelectionColor(saver.restoreInteger("Selection Color", 0xFFFF00));
}

void TfrmAdvDigCtrl_VB::SaveFormSettings(TTarnSaver& saver)
{
    // The current resolution is written under the "last" key, because the next restore will read
    // it as the resolution of the previous session.
    saver.saveInteger("Last Screen Pixels per Inch", FCurrentDPI);
    saver.saveBool("Compress PDF Files", CompressPDF);
    saver.saveBool("Print Styles 2nd Page", PrintStyle_2nd);
    saver.saveBool("Print Meta Files", PrintMetaFiles);
    saver.saveBool("Share Styles", ShareStyles);
    saver.saveBool("Allow Writing", AllowWriting);
    saver.saveBool("Show Style Panel", ShowStylePalette);
    saver.saveBool("Auto Hide Style Palette", AutoHideStylePalette);
    saver.saveBool("Show Style Legend", ShowStyleLegend);
    saver.saveBool("Show Rounding Toolbar", FatbRoundingVisible);
    saver.saveBool("Show All Takeoffs", AllCells());
    saver.saveInteger("Selection Color", static_cast<int>(fSelectionColor));
}

void TfrmAdvDigCtrl_VB::RestoreSettings()
{
    if (fHaveRestored)
        return;
    // Set before anything is read, so a nested call returns at once and a restore that throws is
    // not repeated. It also unlocks SaveSettings.
    fHaveRestored = true;
    FCurrentDPI = ScreenMetrics().PixelsPerInch;
    // The bounds are stored in the pixels of the screen they were saved on: read that
    // resolution first, so that the placement is scaled by now over then as it is applied.
    const TNotifyEvent restoring = fSaver->Restoring;
    // The first pass swaps in a handler that reads the resolution alone; the original handler is
    // put back for the full restore below.
    fSaver->Restoring = [this](TObject*) {
        FLastDPI = fSaver->restoreInteger("Last Screen Pixels per Inch", FCurrentDPI);
    };
    try {
        // The qualified name calls the base class version directly, bypassing any override in the
        // saver's own class.
        fSaver->TTarnSaver::Restore();
    } catch (...) {
        // Without this, a failure would leave the temporary handler installed, and later restores
        // would read nothing but the resolution.
        fSaver->Restoring = restoring;
        throw;
    }
    fSaver->Restoring = restoring;
    // Must precede the full Restore. With 96 stored and 144 now, the scale is 144 / 96 = 1.5, so a
    // saved width of 800 becomes 1200. A stored zero or negative value is replaced by the current
    // resolution, which gives a scale of 1.
    fSaver->PixelsPerInch = FLastDPI > 0 ? FLastDPI : FCurrentDPI;
    fSaver->Restore();
    SetWindowPlacement(this, fSaver->WindowPlacement);
    fShortcutSaver->Restore();
}

void TfrmAdvDigCtrl_VB::SaveSettings()
{
    // Until the settings have been restored, the members do not reflect what is stored, and saving
    // them would overwrite the user's values.
    if (!fHaveRestored)
        return;
    FCurrentDPI = ScreenMetrics().PixelsPerInch;
    // Bounds saved now are in the pixels of the current screen, so the saver gets this resolution
    // before Save runs.
    fSaver->PixelsPerInch = FCurrentDPI;
    fSaver->Save();
    fShortcutSaver->Save();
}

// Writes just the two print options by swapping the Saving handler for the length of one base
// class Save. The usual handler is put back on success and on failure alike, since otherwise later
// full saves would write these two values only.
void TfrmAdvDigCtrl_VB::SavePrintSettings()
{
    TNotifyEvent saving = fSaver->Saving;
    fSaver->Saving = [this](TObject*) {
        fSaver->saveBool("Print Meta Files", PrintMetaFiles);
        fSaver->saveBool("Print Styles 2nd Page", PrintStyle_2nd);
    };
    try {
        fSaver->TTarnSaver::Save();
    } catch (...) {
        fSaver->Saving = saving;
        throw;
    }
    fSaver->Saving = saving;
}

// Points the window, its shortcuts, the styles and the dialogs at the same file. Call it before
// RestoreSettings, which reads only once and would not pick up a later change.
void TfrmAdvDigCtrl_VB::SetINIFile(const std::string& fileName)
{
    fSaver->SetIniName(fileName);
    fShortcutSaver->SetIniName(fileName);
    AnnotateDlg.SetINIFile(fileName);
    fStyleSet->SetINIFile(fileName);
    fStyleLegend->SetINIFile(fileName);
    fSelectColorDlg->SetINIFile(fileName);
}

// The comment dialog keeps its settings beside the window's, in a section named after it.
void TfrmAdvDigCtrl_VB::SetINISection(const std::string& section)
{
    fSaver->SetIniSection(section);
    // For example, section "Takeoff" gives the dialog "Takeoff Annotation Dialog". The shortcut
    // saver is not passed the section and keeps its own.
    AnnotateDlg.SetINISection(section + " Annotation Dialog");
}

void TfrmAdvDigCtrl_VB::SetUseRegistry(bool value)
{
    fSaver->SetUseRegistry(value);
    fShortcutSaver->SetUseRegistry(value);
    AnnotateDlg.SetUseRegistry(value);
    fStyleSet->SetUseRegistry(value);
    fStyleLegend->SetUseRegistry(value);
    fSelectColorDlg->SetUseRegistry(value);
}

void TfrmAdvDigCtrl_VB::SetRegKey(const std::string& key)
{
    // Styles go into a subkey, so key "A\B" puts them under "A\B\styles", while the window
    // settings and shortcuts use "A\B" itself.
    fStyleSet->SetRegKey(key + "\\styles");
    fSaver->SetRegKey(key);
    fShortcutSaver->SetRegKey(key);
}

} // namespace tarn
