/*
 * Runs the manager's base window: the project page, the named actions with their shortcuts, two
 * toolbars shared by both pages, and the stored settings. The constructor builds the widgets,
 * FormShow restores settings and picks the page, and done saves them again. While the window is
 * shown, an event filter on the application sends key presses to the action list and, under the
 * help cursor, turns presses on controls into help. Click handlers that still run in that mode ask
 * ShowContextHelp first and undo the control's change when it answers true.
 */
#include "files/dlgAdvDwgMgr_Base.h"

#include "Components/oem/TarnNumbers.h"
#include "display/TarnCursors.h"
#include "files/DwgMgrRules.h"
#include "model/ModelExceptions.h"
#include "model/TarnBaseConst.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/ActionList.h"
#include "ui/AdvShortcutEditorDlg.h"
#include "widgets/FormPosSaver.h"
#include "widgets/FormStyler.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvToolbar.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace tarn {

namespace {

// Holds a widget's or action's help topic; the event filter and OnTrigger read it.
constexpr const char* kDwgMgrHelpProperty = "helpContext";
// The caption an action was made with: its shortcut's settings key, which stays when the
// caption changes at run time ("Move Point/Object" reads "Move Object" for a comment).
constexpr const char* kDwgMgrDesignCaption = "designCaption";

// Used twice: as the first labels of the fields and as the first text of the edits that rename
// those labels.
const char* const kDwgMgrFieldLabels[] = {"Project:", "Location:", "Estimator:"};

} // namespace

TdlgAdvDwgMgr_Base::TdlgAdvDwgMgr_Base(QWidget* parent) : QDialog(parent)
{
    setObjectName("dlgAdvDwgMgr_Base");
    setWindowTitle("Project/Drawing Manager");
    setSizeGripEnabled(true);
    FCurrentDPI = ScreenMetrics().PixelsPerInch;
    FLastDPI = FCurrentDPI;
    fSaver = new TFormPosSaver(this);
    // FormShow and done call the saver themselves, because restoring takes two passes.
    fSaver->SetHookShowClose(false);
    fSaver->Restoring = [this](TObject*) { RestoreFormSettings(); };
    fSaver->Saving = [this](TObject*) { SaveFormSettings(); };
    fActions = new TActionList(this);
    afsManager = new TAdvFormStyler(this);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName("pcMain");
    tsProject = new QWidget;
    tsProject->setProperty(kDwgMgrHelpProperty, 5900);
    tsProject->setObjectName("tsProject");
    tsDrawings = new QWidget;
    tsDrawings->setProperty(kDwgMgrHelpProperty, 5910);
    tsDrawings->setObjectName("tsDrawings");
    pcMain->addTab(tsProject, "PROJECT");
    pcMain->addTab(tsDrawings, "DRAWINGS");
    // The tab row starts after the File button's room, scaled with the screen.
    const int margin = static_cast<int>(Round(FCurrentDPI * 100.0 / 96));
    // 100 pixels at 96 dpi become 125 at 120 dpi. The File button gets the same width, so it fills
    // the gap exactly.
    pcMain->setStyleSheet(QString("QTabWidget::tab-bar { left: %1px; }").arg(margin));
    btnHelpCursor = new QToolButton(pcMain);
    btnHelpCursor->setObjectName("btnHelpCursor");
    btnHelpCursor->setText("?");
    btnHelpCursor->setAutoRaise(true);
    pcMain->setCornerWidget(btnHelpCursor, Qt::TopRightCorner);
    // A second click leaves help mode again.
    connect(btnHelpCursor, &QToolButton::clicked, this,
            [] { SetScreenCursor(ScreenCursor() == crHelp ? crDefault : crHelp); });
    btnFile = new QToolButton(pcMain);
    btnFile->setObjectName("btnFile");
    btnFile->setText("FILE");
    btnFile->setProperty(kDwgMgrHelpProperty, 900);
    btnFile->setFixedWidth(margin);
    connect(btnFile, &QToolButton::clicked, this,
            [this] { Guarded([&] { ShowContextHelp(900); }); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcMain);

    // The order matters: the toolbars look their actions up by name, and Action throws for a
    // missing one; they also need the panel that the project page creates.
    CreateBaseActions();
    CreateProjectPage();
    CreateSetupToolbars();
    // Connected after the tabs and toolbars exist, since adding the first tab already emits
    // currentChanged and PageChanged would then place toolbars not yet made.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { Guarded([&] { PageChanged(); }); });
    resize(735, 649);
}

TdlgAdvDwgMgr_Base::~TdlgAdvDwgMgr_Base()
{
    // Covers a window destroyed without passing through done. The help cursor belongs to the whole
    // screen and would otherwise outlive the window.
    qApp->removeEventFilter(this);
    if (ScreenCursor() == crHelp)
        SetScreenCursor(crDefault);
}

int TdlgAdvDwgMgr_Base::ShowModal()
{
    return ExecModal(*this);
}

// ---- Creation ---------------------------------------------------------------------------------

QAction* TdlgAdvDwgMgr_Base::AddAction(const std::string& name, const std::string& caption,
                                       const std::string& hint, TShortCut shortCut, int tag,
                                       int help, bool checkable)
{
    auto* action = new QAction(QString::fromStdString(caption), this);
    action->setObjectName(QString::fromStdString(name));
    action->setToolTip(QString::fromStdString(hint));
    action->setStatusTip(QString::fromStdString(hint));
    action->setCheckable(checkable);
    // The manager dispatches its keys itself (DispatchShortcut), so Qt never sees a key held
    // by two actions as ambiguous.
    action->setShortcutContext(Qt::WidgetShortcut);
    SetActionShortCut(*action, shortCut);
    SetActionTag(*action, tag);
    action->setProperty(kDwgMgrHelpProperty, help);
    action->setProperty(kDwgMgrDesignCaption, QString::fromStdString(caption));
    addAction(action);
    fActions->Add(action);
    // Appended together with the action, so that for actions made here both lists run in the same
    // order.
    fDesignShortcuts.push_back(shortCut);
    return action;
}

// Wraps a handler so that under the help cursor the action shows its topic and does nothing else.
// Failures are caught by Guarded.
void TdlgAdvDwgMgr_Base::OnTrigger(QAction* action, std::function<void()> handler)
{
    connect(action, &QAction::triggered, this, [this, action, handler = std::move(handler)] {
        Guarded([&] {
            if (ShowContextHelp(action->property(kDwgMgrHelpProperty).toInt())) {
                if (action->isCheckable()) {
                    // A checkable action has already toggled when triggered arrives, so it is
                    // turned back; the blocker hides this second toggle from listeners.
                    const QSignalBlocker block(action);
                    action->setChecked(!action->isChecked());
                }
                return;
            }
            handler();
        });
    });
}

void TdlgAdvDwgMgr_Base::CreateBaseActions()
{
    QAction* a =
        AddAction("actDeleteAll", "Hide All", "Hide all drawings w/o takeoffs", 0, 0, 6090);
    a->setEnabled(false);
    a = AddAction("actUndeleteAll", "Show All", "Show all drawings", 0, 0, 6080);
    a->setEnabled(false);
    // OK ends with 1 and Cancel with 2. QDialog's own rejection is 0, so a caller that looks for a
    // cancel must not test for that value alone.
    OnTrigger(AddAction("actOK", "E&xit (OK)", "", 0, 0, 6790), [this] { done(1); });
    OnTrigger(AddAction("actCancel", "Close (Cancel)", "", scAlt | 0x73, 0, 6800),
              [this] { done(2); });
    a = AddAction("actScaleDrawing", "Scale...", "Scale Selected Drawing", scAlt | 'S', 0, 6140);
    a->setEnabled(false);
    OnTrigger(AddAction("actHelp", "Help", "", 0, 0, 1520), [this] {
        // The topic follows the page shown when help is asked for, and nothing is opened without a
        // help file.
        const int topic =
            pcMain->currentWidget() == tsDrawings ? HelpContextDrawing : HelpContextProject;
        if (!HelpFile.empty())
            HelpViewer().ShowTopic(HelpFile, topic);
    });
    OnTrigger(AddAction("actDefault", "Default", "", 0, 0, 6540), [this] { actDefaultExecute(); });
}

void TdlgAdvDwgMgr_Base::CreateProjectPage()
{
    auto* page = new QVBoxLayout(tsProject);
    page->setContentsMargins(4, 4, 4, 4);
    pnlProjectToolbars = new QWidget(tsProject);
    pnlProjectToolbars->setObjectName("pnlProjectToolbars");
    pnlProjectToolbars->setMinimumHeight(52);
    page->addWidget(pnlProjectToolbars);

    gbReports = new TTarnAdvGroupBox(tsProject);
    gbReports->setObjectName("gbReports");
    gbReports->SetCaption("Reports");
    gbReports->setProperty(kDwgMgrHelpProperty, 5900);
    auto* grid = new QGridLayout(gbReports);
    // Rows 0 to 2 hold Edit1 to Edit3, the project values; the next loop puts Edit4 to Edit6,
    // which rename their labels, into rows 3 to 5.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(kDwgMgrFieldLabels[i], gbReports);
        auto* edit = new QLineEdit(gbReports);
        edit->setObjectName(QString("Edit%1").arg(i + 1));
        edit->setProperty(kDwgMgrHelpProperty, 6010);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        lblFields.push_back(label);
        edFields.push_back(edit);
    }
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString("Report Line %1 Caption:").arg(i + 1), gbReports);
        auto* edit = new QLineEdit(kDwgMgrFieldLabels[i], gbReports);
        edit->setObjectName(QString("Edit%1").arg(i + 4));
        edit->setProperty(kDwgMgrHelpProperty, 6000);
        // textEdited reports typing but not setText, which is why SetPrintCaption updates the
        // label itself.
        connect(edit, &QLineEdit::textEdited, this,
                [this, i] { Guarded([&] { ApplyCaptionLabel(i + 1); }); });
        grid->addWidget(label, 3 + i, 0);
        grid->addWidget(edit, 3 + i, 1);
        lblCaptions.push_back(label);
        edCaptions.push_back(edit);
    }
    cbShowReportTitle = new TTarnAdvOfficeCheckBox("Show Report Title Dialog", gbReports);
    cbShowReportTitle->setProperty(kDwgMgrHelpProperty, 6020);
    cbShowReportTitle->setChecked(true);
    // clicked comes from the user and not from setChecked, so the setters never run into the help
    // check.
    connect(cbShowReportTitle, &QCheckBox::clicked, this,
            [this] { Guarded([&] { cbShowReportTitleClick(); }); });
    grid->addWidget(cbShowReportTitle, 6, 1);
    page->addWidget(gbReports);

    gbInitialSettings = new TTarnAdvGroupBox(tsProject);
    gbInitialSettings->setProperty(kDwgMgrHelpProperty, 5900);
    gbInitialSettings->setObjectName("gbInitialSettings");
    gbInitialSettings->SetCaption("Initial Drawing Settings");
    auto* initial = new QVBoxLayout(gbInitialSettings);
    rgProjectUnits = new TTarnAdvOfficeRadioGroup(gbInitialSettings);
    rgProjectUnits->setProperty(kDwgMgrHelpProperty, 6500);
    rgProjectUnits->setObjectName("rgProjectUnits");
    rgProjectUnits->SetCaption("Scale Units");
    rgProjectUnits->SetColumns(3);
    rgProjectUnits->SetItems({"English Architectural", "English Engineering", "Metric"});
    rgProjectUnits->SetItemIndex(0);
    rgProjectUnits->setMinimumHeight(48);
    rgProjectUnits->OnClick = [this](TObject*) { Guarded([&] { rgProjectUnitsClick(); }); };
    initial->addWidget(rgProjectUnits);
    cbUseDualScales = new TTarnAdvOfficeCheckBox("Use Dual Scales", gbInitialSettings);
    cbUseDualScales->setProperty(kDwgMgrHelpProperty, 6030);
    cbUseDualScales->setChecked(true);
    connect(cbUseDualScales, &QCheckBox::clicked, this,
            [this] { Guarded([&] { cbUseDualScalesClick(); }); });
    initial->addWidget(cbUseDualScales);
    rgDualScales = new TTarnAdvOfficeRadioGroup(gbInitialSettings);
    rgDualScales->setProperty(kDwgMgrHelpProperty, 6520);
    rgDualScales->setObjectName("rgDualScales");
    rgDualScales->SetCaption("Dual Scales");
    rgDualScales->SetColumns(2);
    rgDualScales->SetItems({"On", "Off"});
    rgDualScales->SetItemIndex(0);
    rgDualScales->setMinimumHeight(48);
    rgDualScales->OnClick = [this](TObject*) { Guarded([&] { rgDualScalesClick(); }); };
    initial->addWidget(rgDualScales);
    gbProjectRounding = new TTarnAdvGroupBox(gbInitialSettings);
    gbProjectRounding->setProperty(kDwgMgrHelpProperty, 6510);
    gbProjectRounding->SetCaption("Rounding");
    auto* rounding = new QHBoxLayout(gbProjectRounding);
    rounding->addWidget(new QLabel("Length Rounding:", gbProjectRounding));
    cmbProjectRounding = new TTarnAdvRoundingCombo(gbProjectRounding);
    cmbProjectRounding->setObjectName("cmbProjectRounding");
    cmbProjectRounding->LoadList(1);
    rounding->addWidget(cmbProjectRounding, 1);
    cbProjectRoundUp = new TTarnAdvOfficeCheckBox("Round Up", gbProjectRounding);
    connect(cbProjectRoundUp, &QCheckBox::clicked, this,
            [this] { Guarded([&] { cbProjectRoundUpClick(); }); });
    rounding->addWidget(cbProjectRoundUp);
    initial->addWidget(gbProjectRounding);
    page->addWidget(gbInitialSettings);
    page->addStretch(1);
}

void TdlgAdvDwgMgr_Base::CreateSetupToolbars()
{
    // Both toolbars start on the project panel; PlaceToolbar moves them to the panel of the page
    // being shown.
    atbSetup = new TTarnAdvToolbar("Setup", pnlProjectToolbars);
    atbSetup->setObjectName("atbSetup");
    atbSetup->setProperty(kDwgMgrHelpProperty, 6540);
    auto* setupButton = new QToolButton(atbSetup);
    setupButton->setObjectName("btnSetup");
    setupButton->setText("Setup");
    setupButton->setProperty(kDwgMgrHelpProperty, 4000);
    setupButton->setPopupMode(QToolButton::InstantPopup);
    mnuSetup = new QMenu("Setup", this);
    mniResetDefaults = mnuSetup->addAction("Reset to Default Values");
    // Goes through the action rather than its handler, so the menu item also obeys the help
    // cursor.
    connect(mniResetDefaults, &QAction::triggered, Action("actDefault"), &QAction::trigger);
    QMenu* keys = mnuSetup->addMenu("Keyboard Shortcuts");
    mniSetToTakeoff = keys->addAction("Set to Takeoff Window");
    connect(mniSetToTakeoff, &QAction::triggered, this,
            [this] { Guarded([this] { SetShortcutsToTakeoffWindow(); }); });
    mniEditShortcuts = keys->addAction("Edit...");
    connect(mniEditShortcuts, &QAction::triggered, this,
            [this] { Guarded([this] { EditShortcuts(); }); });
    QMenu* tabs = mnuSetup->addMenu("Tab Display");
    // An action group is exclusive by default, so checking one item clears the other two.
    auto* group = new QActionGroup(this);
    const char* const names[] = {"Default", "Project", "Drawings"};
    for (int i = 0; i < 3; ++i) {
        QAction* item = tabs->addAction(names[i]);
        item->setCheckable(true);
        item->setChecked(i == 0);
        group->addAction(item);
        // The index i is the value stored as the default tab: 0 for the last page used, 1 for the
        // project page, 2 for the drawings. triggered is not emitted by setChecked, so
        // SetDefaultTab does not lead back here.
        connect(item, &QAction::triggered, this,
                [this, i] { Guarded([&] { TabDisplayClick(i); }); });
        TabDisplayItems.push_back(item);
    }
    setupButton->setMenu(mnuSetup);
    atbSetup->addWidget(setupButton);
    atbSetup->addAction(Action("actDefault"));
    atbSetup->adjustSize();

    atbFinish = new TTarnAdvToolbar("Finish", pnlProjectToolbars);
    atbFinish->setObjectName("atbFinish");
    atbFinish->setProperty(kDwgMgrHelpProperty, 6850);
    atbFinish->addAction(Action("actOK"));
    atbFinish->addAction(Action("actCancel"));
    atbFinish->addAction(Action("actHelp"));
    atbFinish->adjustSize();
}

// ---- Project fields ---------------------------------------------------------------------------

std::string TdlgAdvDwgMgr_Base::Job() const
{
    return FromQString(edFields[0]->text());
}
void TdlgAdvDwgMgr_Base::SetJob(const std::string& v)
{
    edFields[0]->setText(ToQString(v));
}
std::string TdlgAdvDwgMgr_Base::Location() const
{
    return FromQString(edFields[1]->text());
}
void TdlgAdvDwgMgr_Base::SetLocation(const std::string& v)
{
    edFields[1]->setText(ToQString(v));
}
std::string TdlgAdvDwgMgr_Base::Measurement() const
{
    // Reads the third field, whose label starts as "Estimator:".
    return FromQString(edFields[2]->text());
}
void TdlgAdvDwgMgr_Base::SetMeasurement(const std::string& v)
{
    edFields[2]->setText(ToQString(v));
}

std::string TdlgAdvDwgMgr_Base::PrintCaption(int n) const
{
    // Captions count from 1 to 3. For any other number at() throws std::out_of_range; 0 wraps to a
    // huge index and throws too.
    return FromQString(edCaptions.at(static_cast<size_t>(n - 1))->text());
}

void TdlgAdvDwgMgr_Base::SetPrintCaption(int n, const std::string& value)
{
    edCaptions.at(static_cast<size_t>(n - 1))->setText(ToQString(value));
    ApplyCaptionLabel(n);
}

void TdlgAdvDwgMgr_Base::ApplyCaptionLabel(int n)
{
    // Not range-checked here: n must be 1 to 3, which SetPrintCaption ensures through at() and the
    // edit handlers by their loop.
    const auto i = static_cast<size_t>(n - 1);
    lblFields[i]->setText(edCaptions[i]->text());
}

bool TdlgAdvDwgMgr_Base::ShowReportTitleDialog() const
{
    return cbShowReportTitle->isChecked();
}
void TdlgAdvDwgMgr_Base::SetShowReportTitleDialog(bool v)
{
    cbShowReportTitle->setChecked(v);
}

int TdlgAdvDwgMgr_Base::DefaultUnits() const
{
    return UnitsFromIndex(rgProjectUnits->ItemIndex());
}

void TdlgAdvDwgMgr_Base::SetDefaultUnits(int value)
{
    // Remembered so that a click spent on help can be undone to this item.
    fUnitsItem = UnitsToIndex(value);
    rgProjectUnits->SetItemIndex(fUnitsItem);
    // The units are taken back from the item index, so the rounding list fits the item shown.
    cmbProjectRounding->LoadList(UnitsFromIndex(fUnitsItem));
}

int TdlgAdvDwgMgr_Base::DefaultLengthRounding() const
{
    return cmbProjectRounding->Rounding();
}
void TdlgAdvDwgMgr_Base::SetDefaultLengthRounding(int v)
{
    cmbProjectRounding->SetRounding(v);
}
bool TdlgAdvDwgMgr_Base::DefaultRoundUp() const
{
    return cbProjectRoundUp->isChecked();
}
void TdlgAdvDwgMgr_Base::SetDefaultRoundUp(bool v)
{
    cbProjectRoundUp->setChecked(v);
}
bool TdlgAdvDwgMgr_Base::UseDualScaleDefault() const
{
    return cbUseDualScales->isChecked();
}

void TdlgAdvDwgMgr_Base::SetUseDualScaleDefault(bool value)
{
    cbUseDualScales->setChecked(value);
    // The On/Off choice can be changed only while dual scales are in use.
    rgDualScales->setEnabled(value);
}

bool TdlgAdvDwgMgr_Base::DualScale() const
{
    return cbUseDualScales->isChecked();
}
void TdlgAdvDwgMgr_Base::SetDualScale(bool value)
{
    cbUseDualScales->setChecked(value);
}
bool TdlgAdvDwgMgr_Base::DualScaleDefault() const
{
    // Item 0 is "On" and item 1 "Off".
    return rgDualScales->ItemIndex() == 0;
}

void TdlgAdvDwgMgr_Base::SetDualScaleDefault(bool value)
{
    fDualScalesItem = value ? 0 : 1;
    rgDualScales->SetItemIndex(fDualScalesItem);
}

bool TdlgAdvDwgMgr_Base::DrawingDualScale() const
{
    // Without a drawing list the answer is false.
    return fDrawingList && fDrawingList->getDrawingDualScale(fDrawingIndex);
}

int TdlgAdvDwgMgr_Base::GetCellCount(int DrawingNo) const
{
    if (DrawingNo < 0 || DrawingNo >= CellCountSize())
        throw EArgumentOutOfRangeException();
    return fCellCounts[static_cast<size_t>(DrawingNo)];
}

void TdlgAdvDwgMgr_Base::SetCellCount(int DrawingNo, int Value)
{
    // A number at or past the end appends a single entry whatever its distance, so counts must be
    // filled in order from 0: with 3 entries, number 7 is stored at index 3. Only negative numbers
    // throw.
    if (DrawingNo >= CellCountSize())
        fCellCounts.push_back(Value);
    else if (DrawingNo >= 0)
        fCellCounts[static_cast<size_t>(DrawingNo)] = Value;
    else
        throw EArgumentOutOfRangeException();
}

void TdlgAdvDwgMgr_Base::SetStyle(TTMSStyle value)
{
    if (value == fStyle)
        return;
    fStyle = value;
    afsManager->SetStyle(value);
    // Until FormShow has restored the settings the style is just remembered; FormShow then applies
    // it once.
    if (!fLoading)
        ApplyStyle();
}

void TdlgAdvDwgMgr_Base::ApplyStyle()
{
    const bool upper = DwgMgrUpperCaseCaptions(fStyle);
    // Tabs 0 and 1 are the project and drawings pages in the order the constructor adds them.
    pcMain->setTabText(0, upper ? "PROJECT" : "Project");
    pcMain->setTabText(1, upper ? "DRAWINGS" : "Drawings");
    btnFile->setText(upper ? "FILE" : "File");
    // One flat colour for every state of the button (normal, hot, down, disabled).
    btnFile->setStyleSheet(QString("QToolButton { border: none; color: white; background: %1; }")
                               .arg(ToQColor(DwgMgrFileButtonColor(fStyle)).name()));
    StyleMenu(mnuSetup);
    const TColor bar = DwgMgrToolbarColor(fStyle);
    atbSetup->SetBarColor(bar);
    atbFinish->SetBarColor(bar);
}

void TdlgAdvDwgMgr_Base::StyleMenu(QMenu* menu) const
{
    // The empty sheet is needed as well: it removes the rule left by an earlier style.
    menu->setStyleSheet(
        DwgMgrMenuSelectionInWindowText(fStyle)
            ? QString("QMenu::item:selected { color: %1; }").arg(ToQColor(clWindowText).name())
            : QString());
}

int TdlgAdvDwgMgr_Base::VisibleTab() const
{
    return pcMain->currentWidget() == tsDrawings ? 1 : 0;
}

void TdlgAdvDwgMgr_Base::SetDefaultTab(int value)
{
    // Any value is kept, but only 0 to 2 check a menu item. FormShow treats a value other than 1
    // or 2 as "Default".
    fDefaultTab = value;
    if (value >= 0 && value < static_cast<int>(TabDisplayItems.size()))
        TabDisplayItems[static_cast<size_t>(value)]->setChecked(true);
}

// ---- Settings location ------------------------------------------------------------------------

std::string TdlgAdvDwgMgr_Base::GetINIFile() const
{
    return fSaver->IniName();
}
std::string TdlgAdvDwgMgr_Base::GetINISection() const
{
    return fSaver->IniSection();
}
std::string TdlgAdvDwgMgr_Base::GetRegKey() const
{
    return fSaver->RegKey();
}
bool TdlgAdvDwgMgr_Base::GetUseINI() const
{
    // INI and registry share one flag, so choosing one gives up the other.
    return !fSaver->UseRegistry();
}
void TdlgAdvDwgMgr_Base::SetINIFile(const std::string& v)
{
    fSaver->SetIniName(v);
}
void TdlgAdvDwgMgr_Base::SetINISection(const std::string& v)
{
    fSaver->SetIniSection(v);
}
void TdlgAdvDwgMgr_Base::SetRegKey(const std::string& v)
{
    fSaver->SetRegKey(v);
}
void TdlgAdvDwgMgr_Base::SetUseINI(bool v)
{
    fSaver->SetUseRegistry(!v);
}

// ---- Help -------------------------------------------------------------------------------------

bool TdlgAdvDwgMgr_Base::ShowContextHelp(int Topic)
{
    // True means that the click was spent on help: the caller must skip its own work and undo what
    // the control has already changed.
    if (ScreenCursor() != crHelp)
        return false;
    if (!HelpFile.empty())
        HelpViewer().ShowTopic(HelpFile, Topic);
    // Help mode lasts for one click, and it ends even when there is no help file to show.
    SetScreenCursor(crDefault);
    return true;
}

bool TdlgAdvDwgMgr_Base::HelpInstead(int topic, QCheckBox* clicked)
{
    if (!ShowContextHelp(topic))
        return false;
    // The box has toggled before its click handler runs, so it is flipped back without telling its
    // listeners.
    const QSignalBlocker block(clicked);
    clicked->setChecked(!clicked->isChecked());
    return true;
}

bool TdlgAdvDwgMgr_Base::HelpInstead(int topic, TTarnAdvOfficeRadioGroup* clicked, int remembered)
{
    if (!ShowContextHelp(topic))
        return false;
    const QSignalBlocker block(clicked);
    // A radio group cannot tell which item was chosen before the click, so the caller passes the
    // index it remembered.
    clicked->SetItemIndex(remembered);
    return true;
}

int TdlgAdvDwgMgr_Base::ShowMessage(const std::string& caption, const std::string& text,
                                    TMsgDlgType type, TMsgDlgButtons buttons, int help)
{
    // Set for each message, so that a help file or font changed since the last one is used.
    MessageDlg.HelpFile = HelpFile;
    MessageDlg.Font = &font();
    return MessageDlg.TarnMessageDlg(caption, text, type, buttons, help);
}

void TdlgAdvDwgMgr_Base::ShowHandlerError(const std::string& message)
{
    ShowMessage("Error", message, mtError, TMsgDlgButtons{mbOK});
}

// ---- Project page handlers --------------------------------------------------------------------

void TdlgAdvDwgMgr_Base::rgProjectUnitsClick()
{
    if (HelpInstead(6500, rgProjectUnits, fUnitsItem))
        return;
    // Updated only after the help check, which still needs the previous index to undo the click.
    fUnitsItem = rgProjectUnits->ItemIndex();
    cmbProjectRounding->LoadList(UnitsFromIndex(fUnitsItem));
}

void TdlgAdvDwgMgr_Base::cbUseDualScalesClick()
{
    if (HelpInstead(6030, cbUseDualScales))
        return;
    rgDualScales->setEnabled(cbUseDualScales->isChecked());
    UpdateDualScaleBox();
}

void TdlgAdvDwgMgr_Base::rgDualScalesClick()
{
    if (HelpInstead(6520, rgDualScales, fDualScalesItem))
        return;
    fDualScalesItem = rgDualScales->ItemIndex();
}

void TdlgAdvDwgMgr_Base::cbShowReportTitleClick()
{
    // The state is read from the box when asked for, so a click has nothing to do beyond the help
    // check.
    HelpInstead(6020, cbShowReportTitle);
}

void TdlgAdvDwgMgr_Base::cbProjectRoundUpClick()
{
    HelpInstead(6510, cbProjectRoundUp);
}

void TdlgAdvDwgMgr_Base::actDefaultExecute()
{
    if (OnGetDefaults)
        OnGetDefaults(this);
}

void TdlgAdvDwgMgr_Base::TabDisplayClick(int value)
{
    if (ShowContextHelp(4000)) {
        // The clicked menu item has already checked itself; this moves the mark back to the stored
        // choice.
        SetDefaultTab(fDefaultTab);
        return;
    }
    SetDefaultTab(value);
}

void TdlgAdvDwgMgr_Base::EnableDrawingControls(bool) {}

// ---- Pages and toolbars -----------------------------------------------------------------------

void TdlgAdvDwgMgr_Base::PlaceToolbar(QWidget* bar, QWidget* panel, QPoint& pos)
{
    // Changing the parent hides a widget, so it is done only when the panel differs, and show
    // follows below.
    if (bar->parentWidget() != panel)
        bar->setParent(panel);
    bar->adjustSize();
    const int rowHeight = bar->height() + 1;
    // With a panel 300 wide and bars of 180 and 150, both 30 high, the first goes to (1, 1) and x
    // becomes 182. As 182 + 150 exceeds 300, the second goes to (1, 32). The test for x above 1
    // keeps a bar wider than the panel from leaving an empty row before it.
    if (pos.x() > 1 && pos.x() + bar->width() > panel->width())
        pos = QPoint(1, pos.y() + rowHeight);
    bar->move(pos);
    bar->show();
    pos.setX(pos.x() + bar->width() + 1);
    // The bar placed last sets the height, so the panel reaches down to the lowest row: 32 + 31 =
    // 63 in that example.
    panel->setMinimumHeight(pos.y() + rowHeight);
    // A toolbar alone on its row still fits: the window narrows no further than that row.
    panel->setMinimumWidth(std::max(panel->minimumWidth(), bar->width() + 2));
}

void TdlgAdvDwgMgr_Base::ArrangeProjectToolbars()
{
    QPoint pos(1, 1);
    PlaceToolbar(atbSetup, pnlProjectToolbars, pos);
    PlaceToolbar(atbFinish, pnlProjectToolbars, pos);
}

void TdlgAdvDwgMgr_Base::ArrangeDrawingsToolbars()
{
    // The drawings panel may not exist; the toolbars then stay where they are.
    if (!pnlDrawingsToolbars)
        return;
    QPoint pos(1, 1);
    PlaceToolbar(atbSetup, pnlDrawingsToolbars, pos);
    PlaceToolbar(atbFinish, pnlDrawingsToolbars, pos);
}

void TdlgAdvDwgMgr_Base::PageChanged()
{
    if (pcMain->currentWidget() == tsProject) {
        // The single pair of toolbars follows the page shown.
        ArrangeProjectToolbars();
        edCaptions[0]->setFocus();
    } else {
        ArrangeDrawingsToolbars();
    }
    UpdateDualScaleBox();
}

void TdlgAdvDwgMgr_Base::LayoutProjectPage()
{
    // Qt's layouts keep the groups at the page's width; only the toolbars are placed by hand.
    if (pcMain->currentWidget() == tsProject)
        ArrangeProjectToolbars();
    else
        ArrangeDrawingsToolbars();
}

// ---- Showing and closing ----------------------------------------------------------------------

void TdlgAdvDwgMgr_Base::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as returning from the minimised state, must not
    // restore settings and placement again.
    if (event->spontaneous())
        return;
    // Installed on the application, because presses and keys go to child widgets and would not
    // pass a filter on the dialog alone. done removes it.
    qApp->installEventFilter(this);
    QWindow* window = windowHandle();
    // The native window is available only once the dialog is shown. The flag keeps a dialog shown
    // several times from connecting again.
    if (window && !fScreenHooked) {
        fScreenHooked = true;
        connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) {
            Guarded([&] {
                if (screen)
                    HandleDpiChanged(static_cast<int>(Round(screen->logicalDotsPerInch())),
                                     geometry());
            });
        });
    }
    Guarded([this] { FormShow(); });
}

void TdlgAdvDwgMgr_Base::FormShow()
{
    FCurrentDPI = ScreenMetrics().PixelsPerInch;
    // The bounds are stored in the pixels of the screen they were saved on: read that
    // resolution first, so that the placement is scaled by now over then as it is applied.
    const TNotifyEvent restoring = fSaver->Restoring;
    // For the first pass the handler is swapped for one that reads just the saved resolution. The
    // qualified call below runs the base class restore and not the form saver's own.
    fSaver->Restoring = [this](TObject*) {
        FLastDPI = fSaver->restoreInteger("Last Screen Pixels per Inch", FCurrentDPI);
    };
    try {
        if (!fSaver->IniName().empty() || fSaver->UseRegistry())
            fSaver->TTarnSaver::Restore();
    } catch (...) {
        // The normal handler must return on failure too, or later restores would read nothing but
        // the resolution.
        fSaver->Restoring = restoring;
        throw;
    }
    fSaver->Restoring = restoring;
    // A stored resolution of zero or less is replaced by the current one.
    fSaver->PixelsPerInch = FLastDPI > 0 ? FLastDPI : FCurrentDPI;
    if (!fSaver->IniName().empty() || fSaver->UseRegistry()) {
        fSaver->Restore();
        // On a first restore the window keeps the size it was built with.
        if (!fSaver->FirstRestore())
            SetWindowPlacement(this, fSaver->WindowPlacement);
    }
    // From here on SetStyle takes effect at once; the style set so far is applied by the next
    // call.
    fLoading = false;
    ApplyStyle();
    // Default tab 1 opens page 0 and 2 opens page 1; with any other value the last tab decides, 1
    // for the drawings and otherwise the project page.
    const int tab = fDefaultTab == 1 ? 0 : fDefaultTab == 2 ? 1 : fLastTab == 1 ? 1 : 0;
    // Setting the index emits currentChanged only if it differs. With the signal blocked,
    // PageChanged runs exactly once in both cases.
    const QSignalBlocker block(pcMain);
    pcMain->setCurrentIndex(tab);
    PageChanged();
}

void TdlgAdvDwgMgr_Base::FormClose(int)
{
    // A drawing still waiting is dropped; -1 stands for none.
    fPendingDrawing = -1;
}

void TdlgAdvDwgMgr_Base::done(int result)
{
    // Guarded separately from the saving below, so that a failure in either still lets the dialog
    // close.
    Guarded([this, result] { FormClose(result); });
    qApp->removeEventFilter(this);
    if (ScreenCursor() == crHelp)
        SetScreenCursor(crDefault);
    Guarded([this] {
        // The bounds and the resolution they are measured in must be saved together:
        // SaveFormSettings writes this value and the next FormShow scales by it.
        FCurrentDPI = ScreenMetrics().PixelsPerInch;
        fSaver->PixelsPerInch = FCurrentDPI;
        if (!fSaver->IniName().empty() || fSaver->UseRegistry())
            fSaver->Save();
    });
    QDialog::done(result);
}

void TdlgAdvDwgMgr_Base::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A new width can change how the toolbars wrap, so they are placed again.
    LayoutProjectPage();
    if (const QTabBar* tabs = pcMain->findChild<QTabBar*>())
        btnFile->setFixedHeight(tabs->sizeHint().height());
}

void TdlgAdvDwgMgr_Base::HandleDpiChanged(int newDpi, const QRect& suggested)
{
    // Also keeps the division below from meeting zero.
    if (newDpi <= 0 || FCurrentDPI <= 0)
        return;
    const double r = static_cast<double>(newDpi) / FCurrentDPI;
    auto scaled = [r](int v) {
        // QWIDGETSIZE_MAX stands for no constraint and stays.
        return v >= QWIDGETSIZE_MAX ? v : static_cast<int>(Round(v * r));
    };
    // Going from 96 to 144 dpi gives r = 1.5, so a minimum of 400 becomes 600. The limits change
    // before the bounds, which the old maximum could otherwise cut.
    setMinimumSize(scaled(minimumWidth()), scaled(minimumHeight()));
    setMaximumSize(scaled(maximumWidth()), scaled(maximumHeight()));
    setGeometry(suggested);
    // Comes last, as r is the ratio to the previous resolution.
    FCurrentDPI = newDpi;
}

// ---- Settings ---------------------------------------------------------------------------------

void TdlgAdvDwgMgr_Base::RestoreFormSettings()
{
    SetDefaultTab(fSaver->restoreInteger("Default Tab", 0));
    RestoreShortcuts();
}

void TdlgAdvDwgMgr_Base::SaveFormSettings()
{
    fSaver->saveInteger("Last Screen Pixels per Inch", FCurrentDPI);
    fSaver->saveInteger("Default Tab", fDefaultTab);
    SaveShortcuts();
}

namespace {

// Hidden actions and those with tags outside 0 to 999 are neither saved nor restored, nor given a
// key by SetShortcutsToTakeoffWindow.
bool DwgMgrShortcutStored(const QAction& action)
{
    const int tag = ActionTag(action);
    return action.isVisible() && tag >= 0 && tag <= 999;
}

// For an action made as "Hide All" the key is "Hide All Shortcut".
std::string DwgMgrShortcutKey(const QAction& action)
{
    return FromQString(action.property(kDwgMgrDesignCaption).toString()) + " Shortcut";
}

} // namespace

void TdlgAdvDwgMgr_Base::RestoreShortcuts()
{
    for (QAction* action : fActions->Actions()) {
        if (!DwgMgrShortcutStored(*action))
            continue;
        // -1 means that nothing is stored and the present key stays. A stored 0 is a real value:
        // the action has no shortcut.
        const int value = fSaver->restoreInteger(DwgMgrShortcutKey(*action), -1);
        if (value != -1)
            SetActionShortCut(*action, static_cast<TShortCut>(value));
    }
}

void TdlgAdvDwgMgr_Base::SaveShortcuts()
{
    for (QAction* action : fActions->Actions())
        if (DwgMgrShortcutStored(*action))
            fSaver->saveInteger(DwgMgrShortcutKey(*action), ActionShortCut(*action));
}

// ---- Shortcuts --------------------------------------------------------------------------------

QAction* TdlgAdvDwgMgr_Base::Action(const std::string& name) const
{
    const QString wanted = QString::fromStdString(name);
    for (QAction* action : fActions->Actions())
        if (action->objectName() == wanted)
            return action;
    // A wrong name throws instead of giving null, so callers use the result unchecked.
    throw std::out_of_range("The drawing manager has no action \"" + name + "\"");
}

QAction* TdlgAdvDwgMgr_Base::ActionByCaption(const std::string& caption) const
{
    // Compares the caption as it reads now, which can change at run time, and gives null when none
    // matches; the object name is the stable way to find an action.
    const QString wanted = QString::fromStdString(caption);
    for (QAction* action : fActions->Actions())
        if (action->text() == wanted)
            return action;
    return nullptr;
}

bool TdlgAdvDwgMgr_Base::DispatchShortcut(TShortCut key)
{
    // Zero marks an action without a shortcut; let through, it would trigger the first such
    // action.
    if (key == 0)
        return false;
    for (QAction* action : fActions->Actions()) {
        if (ActionShortCut(*action) != key)
            continue;
        // The first action holding the key decides. If it is disabled the search stops, and false
        // lets the key go on to the focused control.
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    return false;
}

void TdlgAdvDwgMgr_Base::SetShortcutsToTakeoffWindow()
{
    if (!OnGetShortcut)
        return;
    for (QAction* action : fActions->Actions()) {
        if (!DwgMgrShortcutStored(*action))
            continue;
        int value = 0;
        OnGetShortcut(FromQString(action->objectName()), value, this);
        // No key was supplied for this action, so it keeps its own.
        if (value == 0)
            continue;
        // The key is first taken from whichever actions hold it, hidden ones included, so that it
        // ends up on this action alone.
        for (QAction* other : fActions->Actions())
            if (ActionShortCut(*other) == value)
                SetActionShortCut(*other, 0);
        SetActionShortCut(*action, static_cast<TShortCut>(value));
    }
}

void TdlgAdvDwgMgr_Base::EditShortcuts()
{
    TAdvShortcutEditorDlg editor(this);
    editor.ActionList = fActions;
    editor.UseReservedShortCuts();
    editor.HelpFile = HelpFile;
    editor.SetFont(&font());
    editor.SetINIFile(GetINIFile());
    // The editor shares the manager's settings store but keeps its own values in a separate
    // section.
    editor.SetINISection("Manager Shortcut Editor");
    editor.SetUseINI(GetUseINI());
    editor.SetRegKey(GetRegKey());
    editor.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                   TMsgDlgType type, TMsgDlgButtons buttons, int help, TMsgDlgBtn,
                                   int& result, TObject*) {
        result = ShowMessage(caption, text, type, buttons, help);
    };
    editor.Execute();
}

bool TdlgAdvDwgMgr_Base::eventFilter(QObject* watched, QEvent* event)
{
    // Under the help cursor a press on a control shows the topic of the control or of its
    // nearest container that has one, and the control does nothing. Action buttons and the
    // help-cursor button keep their own handling (an action shows its own topic).
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        ScreenCursor() == crHelp) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto* button = qobject_cast<QToolButton*>(widget);
        if (widget->window() == this && widget != btnHelpCursor &&
            !(button && button->defaultAction())) {
            bool helped = false;
            const bool ran = Guarded([&] {
                // Climbs from the pressed control to the nearest parent with a topic, stopping
                // below the dialog itself. ShowContextHelp ends help mode, so at most one topic is
                // shown.
                for (QWidget* w = widget; w && w != this && !helped; w = w->parentWidget()) {
                    const QVariant topic = w->property(kDwgMgrHelpProperty);
                    helped = topic.isValid() && ShowContextHelp(topic.toInt());
                }
            });
            // A press whose help could not be shown does nothing either.
            if (helped || !ran)
                return true;
        }
    }
    // The filter sees the whole application; keys for other windows, such as an open message, are
    // left alone.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<uint8_t> vk = VirtualKeyOfQtKey(key->key(), key->modifiers());
        if (vk) {
            // Builds the same form the actions store: the key code combined with the modifier
            // flags, so Ctrl+Shift+S is the code of S with scCtrl and scShift.
            TShortCut value = *vk;
            if (key->modifiers() & Qt::ShiftModifier)
                value |= scShift;
            if (key->modifiers() & Qt::ControlModifier)
                value |= scCtrl;
            if (key->modifiers() & Qt::AltModifier)
                value |= scAlt;
            // Consumed once an action has run, so the key does not also reach the focused control
            // as input.
            if (DispatchShortcut(value))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TdlgAdvDwgMgr_Base::keyPressEvent(QKeyEvent* event)
{
    // Arrives here only if DispatchShortcut found no action to run for F1 and the focused control
    // did not use the key.
    if (event->key() == Qt::Key_F1) {
        Action("actHelp")->trigger();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarn
