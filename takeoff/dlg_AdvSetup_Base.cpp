/*
 * Builds a tabbed setup dialog and gives the caller its settings as properties, which in the main
 * read and write the controls directly. The constructor makes the pages, then a single button
 * panel that moves to whichever page is active. StyleRule decides from the style check boxes which
 * style controls and tabs are visible, and it runs again whenever those boxes change. A style file
 * chosen with Browse goes to the OnChangeStyleFile handler, and the resulting list goes to the
 * style frame; fInternalStyleFile remembers the last file applied. Set the units before the length
 * rounding, because setting units refills the rounding list. OK closes the dialog only if styles
 * are off or the named style file exists.
 */
#include "takeoff/dlg_AdvSetup_Base.h"

#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/TarnAdvColorLookup.h"
#include "ui/frmAdvStyleSet.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/FormStyler.h"
#include "widgets/HelpGlyph.h"
#include "widgets/PanelStyler.h"
#include "widgets/ScreenInfo.h"
#include "widgets/StyleStringList.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/dlgAdvMessage.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

namespace tarn {

namespace {

constexpr const char* kStyleFileName = "StyleSets.ini";

// One row of the theme list: Name is the text shown, Number the value stored with the item and
// kept in fSetupTheme. The row position and the number are unrelated, so "Office 2013 Gray" is row
// 0 but number 13.
struct TThemeItem {
    const char* Name;
    int Number;
};

// The theme list in its order; "Windows 10" is the fallback item.
constexpr TThemeItem kThemes[] = {
    {"Office 2013 Gray", 13},  {"Office 2013 Light Gray", 14}, {"Office 2013 White", 15},
    {"Office 2016 Black", 17}, {"Office 2016 Gray", 18},       {"Office 2016 White", 19},
    {"Office 2019 Black", 21}, {"Office 2019 Gray", 22},       {"Office 2019 White", 23},
    {"Windows 10", 20},
};
// Zero-based row of "Windows 10" in kThemes. It must be changed together with the table whenever
// rows are added before that entry or reordered.
constexpr int kWindows10Item = 9;

// Unit codes of the "Default Units" items in their order.
constexpr int kUnitCodes[] = {1, 3, 2};

// False for an empty name and for a folder. The error_code overload makes an unreachable path
// count as missing instead of throwing.
bool FileExists(const std::string& fileName)
{
    std::error_code ec;
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, ec);
}

// The folder of a path whose separators may be "\" or "/".
std::string FolderOf(const std::string& path)
{
    // "C:\Data\StyleSets.ini" gives "C:\Data", without the trailing separator; a bare
    // "StyleSets.ini" has no separator and gives an empty string.
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Runs the double click of the button panel.
class TDoubleClickFilter : public QObject {
public:
    // The parent owns the filter, so it lives as long as the widget it is given and needs no
    // explicit delete.
    TDoubleClickFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            action_();
        // The base result is returned even after the action has run, so the double click is not
        // swallowed and still reaches the panel.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// The box has no parent when it is made; it gets one from the page or group that the column's
// layout belongs to.
TTarnAdvOfficeCheckBox* AddCheck(QVBoxLayout* column, const char* caption)
{
    auto* box = new TTarnAdvOfficeCheckBox(caption);
    column->addWidget(box);
    return box;
}

// A group box whose children stack from the top.
TTarnAdvGroupBox* AddGroup(QVBoxLayout* column, const char* caption, QVBoxLayout*& inner)
{
    auto* group = new TTarnAdvGroupBox;
    group->SetCaption(caption);
    // This layout belongs to the group, and the caller receives it through inner to add the
    // group's children to it.
    inner = new QVBoxLayout(group);
    inner->setContentsMargins(8, 18, 8, 6);
    inner->setSpacing(4);
    column->addWidget(group);
    return group;
}

TTarnAdvOfficeRadioGroup* AddRadioGroup(QVBoxLayout* column, const char* caption,
                                        const QStringList& items, int columns = 1)
{
    auto* group = new TTarnAdvOfficeRadioGroup;
    group->SetCaption(caption);
    group->SetColumns(columns);
    group->SetItems(items);
    // Rounds up to whole rows: three items in one column give 3 rows and a minimum height of 26 +
    // 66 = 92, while two items in two columns give (2 + 2 - 1) / 2 = 1 row and a height of 48. The
    // division needs columns to be at least 1.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    group->setMinimumHeight(26 + rows * 22);
    column->addWidget(group);
    return group;
}

} // namespace

TdlgAdvSetup_Base::TdlgAdvSetup_Base(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    setWindowTitle("Setup");
    resize(642, 419);
    PosSaver->DefaultWidth = 642;
    PosSaver->DefaultHeight = 419;
    SetINISection("Setup Dialog");
    SetRegKey("software\\quorvan\\SirvellaXL\\setup");
    SetUseINI(true);

    pcSetup = new QTabWidget(pnlDlgMain);
    SetAlign(pcSetup, alClient);
    // The order in which the pages are added is their tab index. pgOptions and pgStyles are used
    // as such indexes, so moving a page here means changing those constants too.
    BuildOptionsPage();
    BuildProjectPage();
    BuildTakeoffPage();
    BuildReportsPage();
    tsStyles = new QWidget;
    auto* stylesLayout = new QHBoxLayout(tsStyles);
    stylesLayout->setContentsMargins(4, 4, 4, 4);
    StyleFrame = new TfrmAdvStyleSet;
    stylesLayout->addWidget(StyleFrame, 1);
    stylesLayout->addStretch(0);
    pcSetup->addTab(tsStyles, "Styles");
    // Lets the frame's messages take the same route as the dialog's own, through ShowMessage, and
    // hands the answer back in result. The two unnamed arguments in the middle are not passed on.
    StyleFrame->OnMessage = [this](const std::string& caption, const std::string& text,
                                   TMsgDlgType type, TMsgDlgButtons buttons, int, TMsgDlgBtn,
                                   int& result, TObject*) {
        result = ShowMessage(caption, text, type, buttons);
    };
    BuildThemesPage();
    // PageChanged works on this panel, so it has to exist before the tab signal is connected
    // below. Connecting only after the tabs are added also keeps the first addTab, which makes its
    // page current, from calling PageChanged during construction.
    BuildButtonPanel();

    // Entering a page may read the style file.
    connect(pcSetup, &QTabWidget::currentChanged, this, [this](int page) {
        // The old page is saved before it is overwritten, because PageChanged has to know when the
        // Styles page is being left.
        const int previous = fCurrentPage;
        fCurrentPage = page;
        Guarded([&] { PageChanged(page, previous); });
    });
    ReloadRounding();
    AlignControls(this);
    PlaceButtonPanel();
    // Comes after all pages are built, since the rule shows and hides controls on both the Options
    // and the Takeoff Window page. The form is not visible yet, so no missing-file warning can
    // appear here.
    StyleRule();
}

TdlgAdvSetup_Base::~TdlgAdvSetup_Base()
{
    // The handler captures this, while the frame is a child widget that Qt deletes only later, in
    // the QWidget destructor. Clearing it keeps the frame from calling into a form that is already
    // partly destroyed.
    StyleFrame->OnMessage = nullptr;
}

// Makes a page with two equally wide columns and returns them through left and right. The page's
// own layout must stay a QHBoxLayout, because PlaceButtonPanel looks for that type and appends the
// button panel as its last item.
QWidget* TdlgAdvSetup_Base::AddPage(const char* caption, QVBoxLayout*& left, QVBoxLayout*& right)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(8, 8, 4, 4);
    left = new QVBoxLayout;
    right = new QVBoxLayout;
    left->setSpacing(4);
    right->setSpacing(4);
    row->addLayout(left, 1);
    row->addSpacing(8);
    row->addLayout(right, 1);
    pcSetup->addTab(page, caption);
    return page;
}

void TdlgAdvSetup_Base::BuildOptionsPage()
{
    tsOptions = AddPage("Options", OptionsLeft, OptionsRight);
    cbAutoConvert = AddCheck(OptionsLeft, "Automatic V5 Conversion");
    cbFastMode = AddCheck(OptionsLeft, "Fast Comment Scanning");
    cbFastMode->setToolTip(
        "Enable faster comment scanning. Turn off if getting run-time error 1004.");
    cbAutoUpdate = AddCheck(OptionsLeft, "Automatic Update Check");
    btnEditShortcuts = new TTarnAdvGlowButton("Edit Shortcuts");
    btnEditShortcuts->setToolTip("dit Keyboard Shortcuts");
    btnEditShortcuts->setFixedSize(110, 27);
    OptionsLeft->addWidget(btnEditShortcuts);
    OptionsLeft->addStretch(1);

    cbUseStyles = AddCheck(OptionsRight, "Use Styles");
    cbShareStyles = AddCheck(OptionsRight, "Share Styles");
    cbAllowWriting = AddCheck(OptionsRight, "Allow Writing");
    QVBoxLayout* fileLayout = nullptr;
    gbStyleFile = AddGroup(OptionsRight, "Style File", fileLayout);
    edtStyleFile = new TTarnAdvEdit;
    fileLayout->addWidget(edtStyleFile);
    auto* fileButtons = new QHBoxLayout;
    btnBrowseStyleFile = new TTarnAdvGlowButton("Browse");
    btnBrowseStyleFile->setFixedSize(72, 25);
    fileButtons->addWidget(btnBrowseStyleFile);
    fileButtons->addStretch(1);
    fileLayout->addLayout(fileButtons);
    OptionsRight->addStretch(1);

    // These boxes use clicked, which Qt emits for the user's clicks but not for setChecked. That
    // is why SetUseStyles and SetShareStyles call StyleRule themselves.
    connect(cbUseStyles, &QCheckBox::clicked, this, [this] { Guarded([this] { StyleRule(); }); });
    connect(cbAllowWriting, &QCheckBox::clicked, this,
            [this] { Guarded([this] { StyleRule(); }); });
    connect(cbShareStyles, &QCheckBox::clicked, this, [this](bool checked) {
        Guarded([&] {
            // Turning sharing on starts in read-only mode. The box is cleared before StyleRule
            // runs, so the Styles tab disappears at once and returns only when the user ticks
            // Allow Writing.
            if (checked)
                cbAllowWriting->setChecked(false);
            StyleRule();
        });
    });
    connect(cbFastMode, &QCheckBox::clicked, this,
            [this](bool c) { Guarded([&] { FastModeClicked(c); }); });
    connect(btnBrowseStyleFile, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnBrowseStyleFileClick(); }); });
    connect(btnEditShortcuts, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (OnEditMenuShortcuts)
                OnEditMenuShortcuts(this);
        });
    });
}

void TdlgAdvSetup_Base::BuildProjectPage()
{
    tsProject = AddPage("Project", ProjectLeft, ProjectRight);
    rgDefaultUnits = AddRadioGroup(ProjectLeft, "Default Units",
                                   {"English Architectural", "English Engineering", "Metric"});
    rgDefaultUnits->SetItemIndex(0);
    cbUseDualScale = AddCheck(ProjectLeft, "Use Dual Scales");
    rgDualScales = AddRadioGroup(ProjectLeft, "Dual Scales", {"On", "Off"}, 2);
    rgDualScales->SetItemIndex(1);
    // Matches the check box, which starts clear; the toggled connection below keeps the two in
    // step from then on.
    rgDualScales->setEnabled(false);
    QVBoxLayout* roundingLayout = nullptr;
    gbRounding = AddGroup(ProjectLeft, "Rounding", roundingLayout);
    auto* roundingRow = new QHBoxLayout;
    roundingRow->addWidget(new QLabel("Length Rounding:"));
    cmbRounding = new TTarnAdvRoundingCombo;
    roundingRow->addWidget(cmbRounding, 1);
    roundingLayout->addLayout(roundingRow);
    cbRoundUp = new TTarnAdvOfficeCheckBox("Round Up");
    roundingLayout->addWidget(cbRoundUp);
    ProjectLeft->addStretch(1);

    lblProjectNote = new QLabel(
        "These values define the initial settings when a project is created. To change the "
        "settings of the current project, without affecting these settings, use the "
        "project/drawing manager.");
    lblProjectNote->setWordWrap(true);
    ProjectRight->addStretch(1);
    ProjectRight->addWidget(lblProjectNote);

    // Uses toggled rather than clicked, so the group also follows changes made from code.
    connect(cbUseDualScale, &QCheckBox::toggled, rgDualScales, &QWidget::setEnabled);
    // Choosing other units refills the rounding list and puts it back on its first entry, so a
    // rounding picked earlier is dropped.
    rgDefaultUnits->OnClick = [this](TObject*) { Guarded([this] { ReloadRounding(); }); };
}

void TdlgAdvSetup_Base::BuildTakeoffPage()
{
    tsTakeoffWindow = AddPage("Takeoff Window", TakeoffLeft, TakeoffRight);
    cbShowStylePanel = AddCheck(TakeoffLeft, "Show Style Palette");
    cbAutoHideStylePanel = AddCheck(TakeoffLeft, "Auto Hide Style Palette");
    QVBoxLayout* toolbars = nullptr;
    gbToolbars = AddGroup(TakeoffLeft, "Toolbars", toolbars);
    cbShowRoundingToolbar = AddCheck(toolbars, "Show Rounding Toolbar");
    cbShowSnapToolbar = AddCheck(toolbars, "Show Snap Toolbar");
    rgTakeoff = AddRadioGroup(TakeoffLeft, "Takeoff", {"Show Current Cell", "Show All Cells"});
    rgTakeoff->SetItemIndex(0);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel("Selection Color"));
    clSelectionColor = new TTarnAdvColorLookup;
    clSelectionColor->SetSelectedColor(FSelectionColor);
    colorRow->addWidget(clSelectionColor, 1);
    TakeoffLeft->addLayout(colorRow);
    TakeoffLeft->addStretch(1);
    TakeoffRight->addStretch(1);
    // Connected after the first colour is set, so filling the control does not run it. From here
    // on a change of text in the control updates FSelectionColor.
    connect(clSelectionColor, &QLineEdit::textChanged, this,
            [this] { FSelectionColor = clSelectionColor->SelectedColor(); });
}

void TdlgAdvSetup_Base::BuildReportsPage()
{
    tsReports = AddPage("Reports", ReportsLeft, ReportsRight);
    QVBoxLayout* titles = nullptr;
    AddGroup(ReportsLeft, "Report Title Block", titles);
    auto* grid = new QGridLayout;
    const char* captions[] = {"Line 1 Caption:", "Line 2 Caption:", "Line 3 Caption:"};
    const char* defaults[] = {"Project:", "Location:", "Measurement:"};
    // Addresses of the member pointers, so that the loop can both create the three edits and store
    // them in their members.
    TTarnAdvEdit** edits[] = {&edtTitle1, &edtTitle2, &edtTitle3};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(captions[i]), i, 0);
        *edits[i] = new TTarnAdvEdit;
        (*edits[i])->setText(defaults[i]);
        grid->addWidget(*edits[i], i, 1);
    }
    titles->addLayout(grid);
    cbOnlyShowTitleNew = AddCheck(ReportsLeft, "Only Show Title Dialog for New Projects");
    cbPrintStyle2nd = AddCheck(ReportsLeft, "Print Style Legend on 2nd Page");
    cbCompressPDF = AddCheck(ReportsLeft, "Compress PDF Files");
    cbPrintMetaFiles = AddCheck(ReportsLeft, "Print Using Metafiles");
    // The box is never offered to the user, but it exists so that SetPrintMetaFiles has somewhere
    // to keep its value.
    cbPrintMetaFiles->setVisible(false);
    ReportsLeft->addStretch(1);
    ReportsRight->addStretch(1);
}

void TdlgAdvSetup_Base::BuildThemesPage()
{
    tsThemes = new QWidget;
    auto* row = new QHBoxLayout(tsThemes);
    row->setContentsMargins(8, 8, 4, 4);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel("Themes"));
    lbThemes = new QListWidget;
    lbThemes->setObjectName("lbThemes");
    for (const TThemeItem& item : kThemes) {
        auto* entry = new QListWidgetItem(item.Name, lbThemes);
        // The number travels with the item, so the click handler and SetSetupTheme can find a
        // theme without relying on its row.
        entry->setData(Qt::UserRole, item.Number);
    }
    column->addWidget(lbThemes, 1);
    row->addLayout(column, 1);
    row->addStretch(1);
    pcSetup->addTab(tsThemes, "Themes");
    connect(lbThemes, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { fSetupTheme = item->data(Qt::UserRole).toInt(); });
    // Selects the row for the initial theme; it has to follow the loop, because it searches the
    // items already in the list.
    SetSetupTheme(fSetupTheme);
}

// Fills the one panel that all pages share. OK and Cancel already exist and are moved into it,
// while the other buttons are created here.
void TdlgAdvSetup_Base::BuildButtonPanel()
{
    pnlButtons = new TTarnAdvGroupBox;
    pnlButtons->SetBorder(false);
    pnlButtons->setFixedWidth(88);
    auto* column = new QVBoxLayout(pnlButtons);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    btnOK->setParent(pnlButtons);
    btnCancel->setParent(pnlButtons);
    btnDefault = new TTarnAdvGlowButton("Default", pnlButtons);
    btnDefault->setToolTip("Change to default settings");
    btnBackup = new TTarnAdvGlowButton("Backup", pnlButtons);
    btnRestore = new TTarnAdvGlowButton("Restore", pnlButtons);
    btnHelp = new TTarnAdvGlowButton("Help", pnlButtons);
    btnHelp->setIcon(HelpGlyph());
    btnHelp->setIconSize(btnOK->iconSize());
    for (TTarnAdvGlowButton* button : {btnOK, btnCancel, btnDefault, btnBackup, btnRestore}) {
        button->setFixedSize(72, 33);
        column->addWidget(button);
    }
    // The stretch separates Help from the rest, so Help stays at the bottom of the panel while the
    // others stack from the top.
    column->addStretch(1);
    btnHelp->setFixedSize(72, 33);
    column->addWidget(btnHelp);
    setTabOrder(btnOK, btnCancel);
    // Backup and Restore apply to the style list alone, so PageChanged shows them on the Styles
    // page and hides them elsewhere.
    btnBackup->setVisible(false);
    btnRestore->setVisible(false);

    // OK validates the style file before it closes.
    btnOK->SetModalResult(mrNone);
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    connect(btnDefault, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The Alt key is read at the moment of the click and passed to the virtual
            // btnDefaultClick. The base version ignores it; a derived form can use it to choose
            // how much to reset.
            btnDefaultClick(QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
        });
    });
    connect(btnBackup, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnBackupClick(); }); });
    connect(btnRestore, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnRestoreClick(); }); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { Guarded([this] { btnHelpClick(); }); });
    // A double click on the panel shrinks the dialog to its small size.
    pnlButtons->installEventFilter(new TDoubleClickFilter(pnlButtons, [this] { ResizeToSmall(); }));
}

// The panel sits at the right edge of the active page.
void TdlgAdvSetup_Base::PlaceButtonPanel()
{
    QWidget* page = pcSetup->currentWidget();
    if (page == nullptr)
        return;
    // A page whose layout is of another type leaves the panel where it was, so such a page would
    // show no buttons.
    auto* row = qobject_cast<QHBoxLayout*>(page->layout());
    if (row == nullptr)
        return;
    // The panel is already here, for example when FormShow runs while the page is unchanged;
    // without this test it would be added to the same layout again.
    if (pnlButtons->parentWidget() == page)
        return;
    // Adding the panel to this row also makes the page its new parent and takes it out of the
    // previous page's layout. As the last item it ends up to the right of both columns.
    row->addWidget(pnlButtons);
    // Qt hides a widget when its parent changes, so the panel has to be shown again after each
    // move.
    pnlButtons->show();
}

void TdlgAdvSetup_Base::PageChanged(int page, int previous)
{
    PlaceButtonPanel();
    const bool styles = page == pgStyles;
    btnBackup->setVisible(styles);
    btnRestore->setVisible(styles);
    // Runs only when the Styles page is being left. btnOKClick makes the same call for the case
    // where OK is pressed while that page is still active and no page change happens.
    if (previous == pgStyles && page != pgStyles && StyleFrame->SetList != nullptr)
        StyleFrame->ReloadList();
    if (styles && StyleFrame->SetList != nullptr) {
        StyleFrame->Initialize();
        // Editing is blocked only when styles are shared without write permission. With sharing
        // off the Allow Writing box has no effect, so AllowEdit is true whatever it holds.
        StyleFrame->AllowEdit = !(ShareStyles() && !AllowWriting());
        StyleFrame->PanelStyle = apsDialog->Style();
    }
}

// --- Options ------------------------------------------------------------------------

bool TdlgAdvSetup_Base::AutomaticV5Conversion() const
{
    return cbAutoConvert->isChecked();
}
void TdlgAdvSetup_Base::SetAutomaticV5Conversion(bool value)
{
    cbAutoConvert->setChecked(value);
}
bool TdlgAdvSetup_Base::AutoUpdate() const
{
    return cbAutoUpdate->isChecked();
}
void TdlgAdvSetup_Base::SetAutoUpdate(bool value)
{
    cbAutoUpdate->setChecked(value);
}
bool TdlgAdvSetup_Base::FastMode() const
{
    return cbFastMode->isChecked();
}
void TdlgAdvSetup_Base::SetFastMode(bool value)
{
    cbFastMode->setChecked(value);
}
bool TdlgAdvSetup_Base::UseStyles() const
{
    return cbUseStyles->isChecked();
}
void TdlgAdvSetup_Base::SetUseStyles(bool value)
{
    cbUseStyles->setChecked(value);
    StyleRule();
}
bool TdlgAdvSetup_Base::ShareStyles() const
{
    return cbShareStyles->isChecked();
}
void TdlgAdvSetup_Base::SetShareStyles(bool value)
{
    cbShareStyles->setChecked(value);
    StyleRule();
}
bool TdlgAdvSetup_Base::AllowWriting() const
{
    return cbAllowWriting->isChecked();
}
// Does not run StyleRule, so the Styles tab keeps its state until the next call. Set this before
// SetShareStyles or SetUseStyles, whose setters do run it.
void TdlgAdvSetup_Base::SetAllowWriting(bool value)
{
    cbAllowWriting->setChecked(value);
}
std::string TdlgAdvSetup_Base::StyleFile() const
{
    return FromQString(edtStyleFile->text());
}
void TdlgAdvSetup_Base::SetStyleFile(const std::string& value)
{
    edtStyleFile->setText(ToQString(value));
}

// Brings the style controls in line with Use Styles, Share Styles and Allow Writing, and warns
// once the form is visible if the applied style file is missing.
void TdlgAdvSetup_Base::StyleRule()
{
    const bool use = UseStyles();
    const bool share = ShareStyles();
    // With styles on, the tab is hidden in one case only: sharing on and writing off. Sharing on
    // with writing on shows it, and so does sharing off. With styles off it is always hidden.
    pcSetup->setTabVisible(pgStyles, use && !(share && !AllowWriting()));
    gbStyleFile->setVisible(use);
    cbShowStylePanel->setVisible(use);
    cbAutoHideStylePanel->setVisible(use);
    cbAllowWriting->setVisible(share && use);
    // The test uses the last applied file, not the text in the edit. Requiring a visible form
    // keeps settings loaded before it is shown from raising a message, and fWarning stops a second
    // warning while the first is still open.
    if (isVisible() && use && !FileExists(fInternalStyleFile) && !fWarning) {
        fWarning = true;
        // Remembered so that FormActivate can tell a file already reported from a new missing one.
        fWarnedStyleFile = fInternalStyleFile;
        ShowMessage("Style File",
                    "Style file location is invalid. Please find the correct location for style "
                    "file.",
                    mtWarning, {mbOK});
        fWarning = false;
    }
}

void TdlgAdvSetup_Base::FormActivate()
{
    TdlgAdvBaseNP::FormActivate();
    // While the warning is open or closing, activation can come back here; fWarning makes that
    // call do nothing.
    if (!isVisible() || fWarning)
        return;
    // Returning from a sub-dialog lands on the first page. The missing-file warning is not
    // repeated for a file already reported, or returning from it would ask again.
    if (!(UseStyles() && !FileExists(fInternalStyleFile) && fWarnedStyleFile == fInternalStyleFile))
        StyleRule();
    // If another page was active, this fires the tab signal, so PageChanged also runs and moves
    // the button panel back to the first page.
    pcSetup->setCurrentIndex(pgOptions);
}

void TdlgAdvSetup_Base::FastModeClicked(bool checked)
{
    // The explanation appears only when the user switches the option off; switching it on needs no
    // message.
    if (checked || !isVisible())
        return;
    ShowMessage("Fast Comment Scanning",
                "When checked, " + fAppName + " uses a faster " +
                    "comment selection method. This enhances performance with large worksheets. " +
                    "\n\n" + "However, using this method may cause Run-time Error 1004 in Excel." +
                    "\n\n" + "Quorvan recommends this option be enabled (checked).",
                mtInformation, {mbOK});
}

void TdlgAdvSetup_Base::btnBrowseStyleFileClick()
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle("Style File");
    // Opens in the folder of the path now in the edit, even if that path was typed and has not
    // been applied.
    dialog.setDirectory(ToQString(FolderOf(StyleFile())));
    dialog.setDefaultSuffix("ini");
    dialog.setNameFilter("INI files (*.ini *.INI)");
    dialog.selectFile(kStyleFileName);
    // Accepts a name that does not exist yet, so the check and its message are left to the code
    // below.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Only a file named StyleSets.ini is taken, in the folder that was chosen.
    const std::filesystem::path chosen(FromQString(dialog.selectedFiles().front()));
    // Only the folder of the choice counts: picking "D:\Shared\Other.ini" gives
    // "D:\Shared\StyleSets.ini".
    std::string file = (chosen.parent_path() / kStyleFileName).string();
    if (!FileExists(file)) {
        ShowMessage("Invalid Style File",
                    "The selected style file (" + file +
                        ") does not exist. Reverting to previous file.",
                    mtWarning, {mbOK});
        // Going back to the applied file makes the comparison below equal, so nothing is reloaded.
        // The edit still gets this path, which replaces any text typed there but not applied.
        file = fInternalStyleFile;
    }
    SetStyleFile(file);
    if (file != fInternalStyleFile)
        ApplyStyleFile();
}

// Makes the path in the edit the applied one and lets the handler load it. Without a handler the
// path is still recorded, but the frame keeps its current list.
void TdlgAdvSetup_Base::ApplyStyleFile()
{
    fInternalStyleFile = StyleFile();
    if (!OnChangeStyleFile)
        return;
    // The handler receives the frame's present list in this variable, and whatever the variable
    // holds afterwards becomes the frame's list.
    TStyleStringList* list = StyleFrame->SetList;
    OnChangeStyleFile(fInternalStyleFile, list, this);
    ReinitStyleFrame(list);
}

void TdlgAdvSetup_Base::ReinitStyleFrame(TStyleStringList* list)
{
    StyleFrame->SetList = list;
    // A null list is stored but not initialised; the other methods that use the list test for null
    // in the same way.
    if (list != nullptr)
        StyleFrame->Initialize();
}

void TdlgAdvSetup_Base::btnOKClick()
{
    // Checks the text in the edit, so a path typed by hand is tested here too. With styles off a
    // missing file does not stop the user from leaving.
    if (UseStyles() && !FileExists(StyleFile())) {
        ShowMessage("Style File Error",
                    "Style file does not exist. Please correct before leaving Setup.", mtError,
                    {mbOK});
        return;
    }
    if (pcSetup->currentIndex() == pgStyles && StyleFrame->SetList != nullptr)
        StyleFrame->ReloadList();
    // The OK button has no modal result of its own, so this line is what closes the dialog, and it
    // is reached only when the check above passes.
    SetModalResult(mrOk);
}

// --- Project ------------------------------------------------------------------------

int TdlgAdvSetup_Base::DefaultUnits() const
{
    const int index = rgDefaultUnits->ItemIndex();
    // Turns the item position into its unit code: "English Engineering" is item 1 and gives 3,
    // "Metric" is item 2 and gives 2. With nothing selected the result is 1.
    return index >= 0 && index < 3 ? kUnitCodes[index] : 1;
}
void TdlgAdvSetup_Base::SetDefaultUnits(int value)
{
    // The reverse of DefaultUnits: 3 selects item 1, 2 selects item 2, and an unknown code stays
    // on item 0, "English Architectural".
    int index = 0;
    for (int i = 0; i < 3; ++i)
        if (kUnitCodes[i] == value)
            index = i;
    rgDefaultUnits->SetItemIndex(index);
    // The rounding choices depend on the units, so the list is refilled and its selection reset. A
    // caller restoring settings must therefore call SetDefaultLengthRounding after this method.
    ReloadRounding();
}
void TdlgAdvSetup_Base::ReloadRounding()
{
    cmbRounding->LoadList(DefaultUnits());
    cmbRounding->setCurrentIndex(0);
}
bool TdlgAdvSetup_Base::UseDualScaleDefault() const
{
    return cbUseDualScale->isChecked();
}
void TdlgAdvSetup_Base::SetUseDualScaleDefault(bool value)
{
    cbUseDualScale->setChecked(value);
    // Set directly as well, because toggled is not emitted when the box already has the requested
    // value.
    rgDualScales->setEnabled(value);
}
bool TdlgAdvSetup_Base::DualScaleDefault() const
{
    return rgDualScales->ItemIndex() == 0;
}
void TdlgAdvSetup_Base::SetDualScaleDefault(bool value)
{
    rgDualScales->SetItemIndex(value ? 0 : 1);
}
int TdlgAdvSetup_Base::DefaultLengthRounding() const
{
    return cmbRounding->Rounding();
}
void TdlgAdvSetup_Base::SetDefaultLengthRounding(int value)
{
    cmbRounding->SetRounding(value);
}
bool TdlgAdvSetup_Base::DefaultRoundUp() const
{
    return cbRoundUp->isChecked();
}
void TdlgAdvSetup_Base::SetDefaultRoundUp(bool value)
{
    cbRoundUp->setChecked(value);
}

// --- Takeoff window -------------------------------------------------------------------

bool TdlgAdvSetup_Base::ShowStylePanel() const
{
    return cbShowStylePanel->isChecked();
}
void TdlgAdvSetup_Base::SetShowStylePanel(bool value)
{
    cbShowStylePanel->setChecked(value);
}
bool TdlgAdvSetup_Base::AutoHideStylePanel() const
{
    return cbAutoHideStylePanel->isChecked();
}
void TdlgAdvSetup_Base::SetAutoHideStylePanel(bool value)
{
    cbAutoHideStylePanel->setChecked(value);
}
bool TdlgAdvSetup_Base::ShowRoundingToolbar() const
{
    return cbShowRoundingToolbar->isChecked();
}
void TdlgAdvSetup_Base::SetShowRoundingToolbar(bool value)
{
    cbShowRoundingToolbar->setChecked(value);
}
bool TdlgAdvSetup_Base::ShowSnapToolbar() const
{
    return cbShowSnapToolbar->isChecked();
}
void TdlgAdvSetup_Base::SetShowSnapToolbar(bool value)
{
    cbShowSnapToolbar->setChecked(value);
}
bool TdlgAdvSetup_Base::TakeoffCurrent() const
{
    return rgTakeoff->ItemIndex() == 0;
}
// Shares one radio group with SetShowAll, so each setter overrides the other: passing true here
// has the same effect as SetShowAll(false). The last call wins.
void TdlgAdvSetup_Base::SetTakeoffCurrent(bool value)
{
    rgTakeoff->SetItemIndex(value ? 0 : 1);
}
bool TdlgAdvSetup_Base::ShowAll() const
{
    return rgTakeoff->ItemIndex() == 1;
}
void TdlgAdvSetup_Base::SetShowAll(bool value)
{
    rgTakeoff->SetItemIndex(value ? 1 : 0);
}
void TdlgAdvSetup_Base::SetSelectionColor(TColor value)
{
    FSelectionColor = value;
    // If this changes the control's text, the textChanged handler reads the colour back from the
    // control into FSelectionColor.
    clSelectionColor->SetSelectedColor(value);
}

// --- Reports ------------------------------------------------------------------------

std::string TdlgAdvSetup_Base::ReportTitle1() const
{
    return FromQString(edtTitle1->text());
}
void TdlgAdvSetup_Base::SetReportTitle1(const std::string& value)
{
    edtTitle1->setText(ToQString(value));
}
std::string TdlgAdvSetup_Base::ReportTitle2() const
{
    return FromQString(edtTitle2->text());
}
void TdlgAdvSetup_Base::SetReportTitle2(const std::string& value)
{
    edtTitle2->setText(ToQString(value));
}
std::string TdlgAdvSetup_Base::ReportTitle3() const
{
    return FromQString(edtTitle3->text());
}
void TdlgAdvSetup_Base::SetReportTitle3(const std::string& value)
{
    edtTitle3->setText(ToQString(value));
}
bool TdlgAdvSetup_Base::OnlyShowTitleNew() const
{
    return cbOnlyShowTitleNew->isChecked();
}
void TdlgAdvSetup_Base::SetOnlyShowTitleNew(bool value)
{
    cbOnlyShowTitleNew->setChecked(value);
}
bool TdlgAdvSetup_Base::PrintStyle_2nd() const
{
    return cbPrintStyle2nd->isChecked();
}
void TdlgAdvSetup_Base::SetPrintStyle_2nd(bool value)
{
    cbPrintStyle2nd->setChecked(value);
}
bool TdlgAdvSetup_Base::CompressPDF() const
{
    return cbCompressPDF->isChecked();
}
void TdlgAdvSetup_Base::SetCompressPDF(bool value)
{
    cbCompressPDF->setChecked(value);
}
void TdlgAdvSetup_Base::SetPrintMetaFiles(bool value)
{
    cbPrintMetaFiles->setChecked(value);
}

// --- Styles -------------------------------------------------------------------------

TStyleStringList* TdlgAdvSetup_Base::SetList() const
{
    return StyleFrame->SetList;
}
void TdlgAdvSetup_Base::SetSetList(TStyleStringList* list)
{
    // Only stores the pointer. The frame is initialised with it later, in FormShow or on entering
    // the Styles page.
    StyleFrame->SetList = list;
}
void TdlgAdvSetup_Base::SetImages(TImageList* images)
{
    StyleFrame->SetTreeImages(images);
}
void TdlgAdvSetup_Base::SetStyleImages(TImageList* images)
{
    StyleFrame->SetImageList(images);
}
bool TdlgAdvSetup_Base::StylesChanged() const
{
    return StyleFrame->Changed();
}
void TdlgAdvSetup_Base::SetSelectColorDialog(TSelectColorDlg* dialog)
{
    fSelectColorDialog = dialog;
    // The frame and the selection colour control get the same dialog, so both must be updated
    // whenever it is replaced.
    StyleFrame->SetSelectColorDialog(dialog);
    clSelectionColor->SetSelectColorDialog(dialog);
}

void TdlgAdvSetup_Base::btnBackupClick()
{
    const std::string file = TTarnAdvStyleSet::BackupFileName();
    try {
        // Without a list there is nothing to save, and the method ends without a message.
        if (StyleFrame->SetList == nullptr)
            return;
        std::error_code ec;
        // Creates the backup folder if needed. An error here is not reported on its own; the save
        // that follows runs anyway, and an exception from it is shown by the handler below.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        StyleFrame->SetList->SaveToFile(file);
    } catch (const std::exception& e) {
        ShowMessage("Backup Styles", e.what(), mtError, {mbOK});
        return;
    }
    // Stands after the try block, so it is reached only when the save has returned without an
    // exception.
    ShowMessage("Backup Styles", "Styles are backed up in " + file + ".", mtInformation, {mbOK});
}

void TdlgAdvSetup_Base::btnRestoreClick()
{
    const std::string file = TTarnAdvStyleSet::BackupFileName();
    try {
        if (!FileExists(file)) {
            ShowMessage("Restore Styles", "Backup file " + file + " does not exist.", mtInformation,
                        {mbOK});
            return;
        }
        if (StyleFrame->SetList == nullptr)
            return;
        // The restore is given the applied style file as well as the backup, not the text in the
        // edit, which may hold a path that was never applied.
        StyleFrame->SetList->RestoreFromFile(fInternalStyleFile, file);
        // The list has just changed underneath the frame, so the frame must be initialised again
        // to match it.
        StyleFrame->Initialize();
    } catch (const std::exception& e) {
        ShowMessage("Restore Styles", e.what(), mtError, {mbOK});
        return;
    }
    ShowMessage("Restore Styles", "Styles have been restored from " + file + ".", mtInformation,
                {mbOK});
}

// --- Themes -------------------------------------------------------------------------

void TdlgAdvSetup_Base::SetSetupTheme(int value)
{
    // The number is kept even if no item has it, while the list falls back to "Windows 10". For
    // example 16 is not in the table: row 9 is highlighted, but fSetupTheme stays 16 until the
    // user clicks an item.
    fSetupTheme = value;
    int row = kWindows10Item;
    for (int i = 0; i < lbThemes->count(); ++i)
        if (lbThemes->item(i)->data(Qt::UserRole).toInt() == value)
            row = i;
    lbThemes->setCurrentRow(row);
}

void TdlgAdvSetup_Base::afsDialogChange(TObject* sender)
{
    TdlgAdvBaseNP::afsDialogChange(sender);
    const TTMSStyle style = Theme();
    // For these four styles the list takes both its text and its background from the system
    // palette; for the others it takes both from the style's own palette. The two colours must
    // come from the same source to stay readable together.
    const bool dark = style == tsOffice2016Gray || style == tsOffice2016Black ||
                      style == tsOffice2019Gray || style == tsOffice2019Black;
    // The list in the system's text colour is drawn on the system's list colour, which that
    // text is made for.
    QPalette palette = lbThemes->palette();
    const QPalette system = QGuiApplication::palette();
    palette.setColor(QPalette::Text, dark ? system.color(QPalette::WindowText)
                                          : StylePalette(style).color(QPalette::Text));
    palette.setColor(QPalette::Base, dark ? system.color(QPalette::Base)
                                          : StylePalette(style).color(QPalette::Base));
    lbThemes->setPalette(palette);
    // Passes a style change on to the frame even when the Styles page is already open; PageChanged
    // otherwise does this on entry.
    StyleFrame->PanelStyle = apsDialog->Style();
}

// --- Buttons ------------------------------------------------------------------------

// The base form resets everything at once.
void TdlgAdvSetup_Base::btnDefaultClick(bool)
{
    // Goes through the setters so that their side effects happen too, such as refreshing the style
    // controls and the rounding list. The style file path, the selection colour and the PDF
    // compression box are left as they are.
    SetAutomaticV5Conversion(true);
    SetFastMode(true);
    SetAutoUpdate(true);
    SetUseStyles(true);
    SetAllowWriting(true);
    // Set after Allow Writing, because this setter runs StyleRule and SetAllowWriting does not;
    // the rule then sees the final state of all three boxes.
    SetShareStyles(false);
    const int screenWidth = ScreenMetrics().Width;
    // The toolbars are switched on only where the screen is wide enough: a width of 1200 shows the
    // rounding toolbar but not the snap toolbar, and 1280 shows both.
    SetShowRoundingToolbar(screenWidth > 1155);
    SetShowSnapToolbar(screenWidth > 1272);
    SetShowStylePanel(false);
    SetAutoHideStylePanel(true);
    SetShowAll(true);
    SetReportTitle1("Project:");
    SetReportTitle2("Location:");
    SetReportTitle3("Estimator:");
    SetPrintMetaFiles(false);
    SetOnlyShowTitleNew(false);
    SetPrintStyle_2nd(false);
    SetDefaultUnits(1);
    SetUseDualScaleDefault(false);
    SetDualScaleDefault(false);
    cmbRounding->setCurrentIndex(0);
    SetDefaultRoundUp(false);
    SetSetupTheme(fDefaultTheme);
}

void TdlgAdvSetup_Base::btnHelpClick()
{
    QWidget* page = pcSetup->currentWidget();
    // A page without a helpContext property yields 0, and the form's own HelpContext is used
    // instead.
    const int context = page != nullptr ? page->property("helpContext").toInt() : 0;
    FormHelp(context != 0 ? context : HelpContext);
}

void TdlgAdvSetup_Base::ResizeToSmall()
{
    resize(600, 392);
}

void TdlgAdvSetup_Base::FormShow()
{
    TdlgAdvBaseNP::FormShow();
    // The frame takes these values from the form each time it is shown, because they may have been
    // set after construction. They are in place before Initialize is called.
    StyleFrame->INIFile = INIFile();
    StyleFrame->FormStyle = Theme();
    StyleFrame->AppColor = AppColor();
    if (StyleFrame->SetList != nullptr)
        StyleFrame->Initialize();
    PlaceButtonPanel();
}

int TdlgAdvSetup_Base::ShowMessage(const std::string& caption, const std::string& text,
                                   TMsgDlgType type, TMsgDlgButtons buttons)
{
    // An installed message handler takes the place of the built-in box, with mbClose passed as the
    // default button; its answer is returned to the caller in the same way.
    if (OnMessageEvent)
        return DoMessage(caption, text, type, buttons, 0, mbClose);
    TTarnAdvMessageDlg box(this);
    // Gives the message box the dialog's own styler, so that it follows the current theme.
    box.FormStyler = afsDialog;
    box.HelpFile = HelpFile;
    return box.TarnMessageDlg(caption, text, type, buttons, 0);
}

} // namespace tarn
