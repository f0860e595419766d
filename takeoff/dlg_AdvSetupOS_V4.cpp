/*
 * Extends the base setup form with the drawing, CAD, takeoff window, sound and report settings,
 * placing its controls in the columns the base has built. The controls hold the settings: nearly
 * every property reads or writes one directly, and only the wave file's path has a field of its
 * own beside its edit. The decimal settings travel through PosSaver when the form is restored and,
 * after OK, when it is saved. The Default button puts a page, or with Alt every page, back to
 * fixed values. The component at the end creates the form and hands it out with its own type.
 */
#include "takeoff/dlg_AdvSetupOS_V4.h"

#include "platform/folders/SpecialFolders.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "platform/shell/SoundPlayer.h"
#include "ui/frmAdvStyleSet.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioButton.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvSpinEdit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

namespace tarn {

namespace {

// Positions in the list of cmbSound; they have to move along when an item is inserted or removed
// there.
constexpr int kWavFileItem = 8;
constexpr int kDefaultSoundItem = 7;

// The Reports page's note; the Project page keeps the base form's, which names the
// project/drawing manager in lower case.
const char* const kProjectNote =
    "These values define the initial settings when a project is created. To change the "
    "settings of the current project, without affecting these settings, use the Project/Drawing "
    "Manager.";
const char* const kProgramNote =
    "These settings are defined at the program level. They can not be modified on a project "
    "basis.";

// With at = -1 the box goes to the end of the column. It is created without a parent and gets one
// from the widget that carries the layout.
TTarnAdvOfficeCheckBox* NewCheck(QVBoxLayout* column, const char* caption, int at = -1)
{
    auto* box = new TTarnAdvOfficeCheckBox(caption);
    column->insertWidget(at, box);
    return box;
}

TTarnAdvGroupBox* NewGroup(const char* caption, QLayout* inner)
{
    auto* group = new TTarnAdvGroupBox;
    group->SetCaption(caption);
    // The group takes over the layout and, with it, the widgets already placed inside, so the
    // caller frees neither.
    group->setLayout(inner);
    inner->setContentsMargins(8, 18, 8, 6);
    inner->setSpacing(4);
    return group;
}

TTarnAdvOfficeRadioGroup* NewRadioGroup(const char* caption, const QStringList& items)
{
    auto* group = new TTarnAdvOfficeRadioGroup;
    group->SetCaption(caption);
    group->SetItems(items);
    // 22 pixels for each item plus 26 for the frame and caption: three items give 92.
    group->setMinimumHeight(26 + static_cast<int>(items.size()) * 22);
    return group;
}

QLabel* NewNote(const char* text)
{
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    return note;
}

} // namespace

TdlgAdvOSSetup_V4::TdlgAdvOSSetup_V4(QWidget* parent) : TdlgAdvSetup_Base(parent)
{
    setWindowTitle("Sirvella XL Setup");
    fAppName = "Sirvella XL";
    resize(642, 498);
    // Has to agree with the height passed to resize above.
    PosSaver->DefaultHeight = 498;

    // Options: drawings first, the save choice above the styles.
    auto* drawings = new QVBoxLayout;
    rbUseVector = new TTarnAdvOfficeRadioButton("Use Vector");
    rbUseAcrobat = new TTarnAdvOfficeRadioButton("Use Acrobat");
    rbUseVector->setChecked(true);
    drawings->addWidget(rbUseVector);
    drawings->addWidget(rbUseAcrobat);
    OptionsLeft->insertWidget(0, NewGroup("PDF Drawings", drawings));
    // The positions 1 to 5 count from the PDF group just inserted at 0, so these insertions depend
    // on their order.
    cbSuppressAcrobat = NewCheck(OptionsLeft, "Suppress Acrobat Messages", 1);
    cbScalePrompt = NewCheck(OptionsLeft, "Prompt for Scale on Open Drawing", 2);
    cbSuppressAutoscale = NewCheck(OptionsLeft, "Suppress Autoscale Messages", 3);
    cbAcceptSingle = NewCheck(OptionsLeft, "Accept Single Drawings", 4);
    cbAcceptMultiple = NewCheck(OptionsLeft, "Accept Multiple Drawings", 5);
    rgChangedDrawings =
        NewRadioGroup("Changed Drawings", {"Always Save", "Prompt to Save", "Never Save"});
    // "Prompt to Save": ShowSave then reads true and AlwaysSave false.
    rgChangedDrawings->SetItemIndex(1);
    OptionsRight->insertWidget(0, rgChangedDrawings);
    btnStyleFileDefault = new TTarnAdvGlowButton("Default");
    btnStyleFileDefault->setFixedSize(72, 25);
    // The button joins the row that is the second item of the base's style file group, behind that
    // row's first widget. The casts skip the insertion when the layouts are of another kind.
    if (auto* fileLayout = qobject_cast<QVBoxLayout*>(gbStyleFile->layout()))
        if (auto* buttons = qobject_cast<QHBoxLayout*>(fileLayout->itemAt(1)->layout()))
            buttons->insertWidget(1, btnStyleFileDefault);
    connect(btnStyleFileDefault, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnStyleFileDefaultClick(); }); });

    // Project: the CAD defaults under the rounding.
    auto* cad = new QVBoxLayout;
    cbCADColor = NewCheck(cad, "Color");
    cbCADThickLines = NewCheck(cad, "Thick Lines");
    cbCADBonW = NewCheck(cad, "Black on White");
    ProjectRight->insertWidget(0, NewGroup("CAD", cad));

    // Takeoff window.
    if (auto* toolbars = qobject_cast<QVBoxLayout*>(gbToolbars->layout()))
        cbShowViewToolbar = NewCheck(toolbars, "Show View Toolbar");
    // The base's group gets its items replaced, so its height is set again by the formula of
    // NewRadioGroup: 26 + 3 × 22 = 92.
    rgTakeoff->SetItems({"Show Current Cell", "Show All Cells", "Show Selected Cells"});
    rgTakeoff->setMinimumHeight(26 + 3 * 22);
    rgTakeoff->SetItemIndex(0);
    rgCursorStyle = NewRadioGroup("Cursor Style", {"Box Cross", "Shadow Cross", "Thin Cross"});
    rgCursorStyle->SetItemIndex(2);
    // Goes in front of the column's last item, which stays at the bottom.
    TakeoffLeft->insertWidget(TakeoffLeft->count() - 1, rgCursorStyle);
    cbShowLayerPanel = NewCheck(TakeoffRight, "Show Layer List", 0);
    auto* snap = new QGridLayout;
    snap->addWidget(new QLabel("Angle:"), 0, 0);
    cmbSnapAngle = new TTarnAdvComboBox;
    // The position, not the angle, is the value of SnapAngle: 2 means 45 deg. The grid list below
    // works the same way, with 2 for 1/4".
    cmbSnapAngle->addItems({"None", "30 deg", "45 deg", "90 deg"});
    snap->addWidget(cmbSnapAngle, 0, 1);
    snap->addWidget(new QLabel("Grid:"), 1, 0);
    cmbSnapGrid = new TTarnAdvComboBox;
    cmbSnapGrid->addItems({"None", "1/8\"", "1/4\"", "1/2\"", "1\""});
    snap->addWidget(cmbSnapGrid, 1, 1);
    TakeoffRight->insertWidget(1, NewGroup("Snap", snap));
    cbEnableAutoScroll = NewCheck(TakeoffRight, "Enable Auto Scroll", 2);
    auto* sound = new QGridLayout;
    cmbSound = new TTarnAdvComboBox;
    // The captions of items 1 to 6 are also part of the system sound names built in
    // btnSoundTestClick, so rewording or translating one changes the sound that is played.
    cmbSound->addItems({"No Sound", "Asterisk", "Question", "Hand", "Exit", "Start", "Exclamation",
                        "Default", "Wav File"});
    sound->addWidget(cmbSound, 0, 0);
    btnSoundTest = new TTarnAdvGlowButton("Test");
    btnSoundTest->setFixedSize(50, 23);
    sound->addWidget(btnSoundTest, 0, 1);
    edtSoundFile = new TTarnAdvEdit;
    sound->addWidget(edtSoundFile, 1, 0);
    btnSoundFile = new TTarnAdvGlowButton("...");
    btnSoundFile->setFixedSize(50, 23);
    sound->addWidget(btnSoundFile, 1, 1);
    TakeoffRight->insertWidget(3, NewGroup("Sound", sound));
    auto* rubberband = new QHBoxLayout;
    rubberband->addWidget(new QLabel("Line Width:"));
    seRubberband = new TTarnAdvSpinEdit;
    seRubberband->setRange(1, 3);
    seRubberband->setValue(1);
    rubberband->addWidget(seRubberband);
    rubberband->addStretch(1);
    TakeoffRight->insertWidget(4, NewGroup("Rubberband", rubberband));
    // Connected after the list is filled, so adding the items does not call SoundChanged.
    connect(cmbSound, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { SoundChanged(); }); });
    connect(btnSoundFile, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnSoundFileClick(); }); });
    connect(btnSoundTest, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnSoundTestClick(); }); });
    // Brings the file edit and its button in line with the initial "No Sound". It needs both of
    // them to exist, hence its place after the group is built.
    SoundChanged();

    // Reports: the scale warnings, the decimal settings and the notes.
    cbSuppressPrintScale =
        NewCheck(ReportsLeft, "Suppress Scale Warnings", ReportsLeft->count() - 1);
    auto* decimals = new QGridLayout;
    decimals->addWidget(new QLabel("Decimal Places:"), 0, 0);
    seDecimalPlaces = new TTarnAdvSpinEdit;
    seDecimalPlaces->setRange(0, 4);
    seDecimalPlaces->setValue(2);
    decimals->addWidget(seDecimalPlaces, 0, 1);
    decimals->addWidget(new QLabel("Decimal Separator:"), 1, 0);
    cmbDecimalSeparator = new TTarnAdvComboBox;
    // The positions are the stored values: 0 for "Default", 1 for the point and 2 for the comma.
    cmbDecimalSeparator->addItems({"Default", ".", ","});
    cmbDecimalSeparator->setCurrentIndex(0);
    decimals->addWidget(cmbDecimalSeparator, 1, 1);
    ReportsRight->insertLayout(0, decimals);
    ReportsRight->insertWidget(1, NewNote(kProjectNote));
    ReportsRight->addWidget(NewNote(kProgramNote));
}

// --- Options ------------------------------------------------------------------------

bool TdlgAdvOSSetup_V4::SuppressAcrobat() const
{
    return cbSuppressAcrobat->isChecked();
}
void TdlgAdvOSSetup_V4::SetSuppressAcrobat(bool value)
{
    cbSuppressAcrobat->setChecked(value);
}
bool TdlgAdvOSSetup_V4::ScalePrompt() const
{
    return cbScalePrompt->isChecked();
}
void TdlgAdvOSSetup_V4::SetScalePrompt(bool value)
{
    cbScalePrompt->setChecked(value);
}
bool TdlgAdvOSSetup_V4::SuppressAutoscale() const
{
    return cbSuppressAutoscale->isChecked();
}
void TdlgAdvOSSetup_V4::SetSuppressAutoscale(bool value)
{
    cbSuppressAutoscale->setChecked(value);
}
bool TdlgAdvOSSetup_V4::MultiPreview() const
{
    return cbAcceptMultiple->isChecked();
}
void TdlgAdvOSSetup_V4::SetMultiPreview(bool value)
{
    cbAcceptMultiple->setChecked(value);
}
bool TdlgAdvOSSetup_V4::SuppressAcceptDrawing() const
{
    // The property is the opposite of the box: the box accepts single drawings, the property
    // suppresses doing so.
    return !cbAcceptSingle->isChecked();
}
void TdlgAdvOSSetup_V4::SetSuppressAcceptDrawing(bool value)
{
    cbAcceptSingle->setChecked(!value);
}
bool TdlgAdvOSSetup_V4::AlwaysSave() const
{
    return rgChangedDrawings->ItemIndex() == 0;
}
// AlwaysSave and ShowSave are two views of one radio group, and "Never Save" is both being false.
// Turning this one off moves the choice only if it was "Always Save", so a chosen prompt survives.
// From "Prompt to Save", SetAlwaysSave(false) changes nothing and a following SetShowSave(false)
// leads to "Never Save".
void TdlgAdvOSSetup_V4::SetAlwaysSave(bool value)
{
    if (value)
        rgChangedDrawings->SetItemIndex(0);
    else if (rgChangedDrawings->ItemIndex() == 0)
        rgChangedDrawings->SetItemIndex(2);
}
bool TdlgAdvOSSetup_V4::ShowSave() const
{
    return rgChangedDrawings->ItemIndex() == 1;
}
void TdlgAdvOSSetup_V4::SetShowSave(bool value)
{
    // True overrides an earlier "Always Save"; of two setters called with true, the later one
    // wins.
    if (value)
        rgChangedDrawings->SetItemIndex(1);
    else if (rgChangedDrawings->ItemIndex() == 1)
        rgChangedDrawings->SetItemIndex(2);
}
bool TdlgAdvOSSetup_V4::UseVector() const
{
    return rbUseVector->isChecked();
}
void TdlgAdvOSSetup_V4::SetUseVector(bool value)
{
    rbUseVector->setChecked(value);
    // Qt does not let the checked button of an exclusive group be unchecked, so turning one choice
    // off means checking the other.
    if (!value)
        rbUseAcrobat->setChecked(true);
}
bool TdlgAdvOSSetup_V4::UseAcrobat() const
{
    return rbUseAcrobat->isChecked();
}
void TdlgAdvOSSetup_V4::SetUseAcrobat(bool value)
{
    rbUseAcrobat->setChecked(value);
    // The same rule the other way round: giving up this choice selects the vector one.
    if (!value)
        rbUseVector->setChecked(true);
}
bool TdlgAdvOSSetup_V4::EnableAcrobat() const
{
    return rbUseAcrobat->isEnabled();
}
void TdlgAdvOSSetup_V4::SetEnableAcrobat(bool value)
{
    // Changes only whether the button can be clicked; UseAcrobat keeps its value, even true, while
    // it is disabled.
    rbUseAcrobat->setEnabled(value);
}

void TdlgAdvOSSetup_V4::btnStyleFileDefaultClick()
{
    // ApplyStyleFile takes no path, so the form's style file has to be set first.
    SetStyleFile(CommonStyleFile());
    ApplyStyleFile();
}

// Only builds the path in the documents folder shared by the machine's users; it neither creates
// the folder nor checks that the file exists. The style file's Default button and
// RestoreInstalledStyles both use it, so they name the same file.
std::string TdlgAdvOSSetup_V4::CommonStyleFile()
{
    return (std::filesystem::path(SpecialFolderPath(sfCommonDocuments)) / "Quorvan" /
            "Sirvella XL" / "StyleSets.ini")
        .string();
}

// --- Project ------------------------------------------------------------------------

bool TdlgAdvOSSetup_V4::DefaultCADColor() const
{
    return cbCADColor->isChecked();
}
void TdlgAdvOSSetup_V4::SetDefaultCADColor(bool value)
{
    cbCADColor->setChecked(value);
}
bool TdlgAdvOSSetup_V4::DefaultCADThickLines() const
{
    return cbCADThickLines->isChecked();
}
void TdlgAdvOSSetup_V4::SetDefaultCADThickLines(bool value)
{
    cbCADThickLines->setChecked(value);
}
bool TdlgAdvOSSetup_V4::DefaultCADBonW() const
{
    return cbCADBonW->isChecked();
}
void TdlgAdvOSSetup_V4::SetDefaultCADBonW(bool value)
{
    cbCADBonW->setChecked(value);
}

// --- Takeoff window -------------------------------------------------------------------

bool TdlgAdvOSSetup_V4::ShowViewToolbar() const
{
    return cbShowViewToolbar->isChecked();
}
void TdlgAdvOSSetup_V4::SetShowViewToolbar(bool value)
{
    cbShowViewToolbar->setChecked(value);
}
int TdlgAdvOSSetup_V4::CursorStyle() const
{
    return rgCursorStyle->ItemIndex();
}
void TdlgAdvOSSetup_V4::SetCursorStyle(int value)
{
    rgCursorStyle->SetItemIndex(value);
}
bool TdlgAdvOSSetup_V4::ShowLayerPanel() const
{
    return cbShowLayerPanel->isChecked();
}
void TdlgAdvOSSetup_V4::SetShowLayerPanel(bool value)
{
    cbShowLayerPanel->setChecked(value);
}
int TdlgAdvOSSetup_V4::SnapAngle() const
{
    return cmbSnapAngle->currentIndex();
}
void TdlgAdvOSSetup_V4::SetSnapAngle(int value)
{
    cmbSnapAngle->setCurrentIndex(value);
}
int TdlgAdvOSSetup_V4::SnapGrid() const
{
    return cmbSnapGrid->currentIndex();
}
void TdlgAdvOSSetup_V4::SetSnapGrid(int value)
{
    cmbSnapGrid->setCurrentIndex(value);
}
bool TdlgAdvOSSetup_V4::EnableAutoScroll() const
{
    return cbEnableAutoScroll->isChecked();
}
void TdlgAdvOSSetup_V4::SetEnableAutoScroll(bool value)
{
    cbEnableAutoScroll->setChecked(value);
}
int TdlgAdvOSSetup_V4::SoundAction() const
{
    return cmbSound->currentIndex();
}
void TdlgAdvOSSetup_V4::SetSoundAction(int value)
{
    cmbSound->setCurrentIndex(value);
}
std::string TdlgAdvOSSetup_V4::SoundFile() const
{
    // The path counts only while "Wav File" is selected; with another sound the result is empty.
    // It comes from the edit, so a path typed by the user is included.
    return SoundAction() == kWavFileItem ? FromQString(edtSoundFile->text()) : std::string();
}
void TdlgAdvOSSetup_V4::SetSoundFile(const std::string& value)
{
    // Kept in the field as well, so the action and the file can be set in either order: if item 8
    // is selected later, SoundChanged copies the path into the edit.
    FSoundFile = value;
    if (SoundAction() == kWavFileItem)
        edtSoundFile->setText(ToQString(value));
}
int TdlgAdvOSSetup_V4::RubberbandWidth() const
{
    return seRubberband->value();
}
void TdlgAdvOSSetup_V4::SetRubberbandWidth(int value)
{
    // A width outside 1 to 3 is ignored: 5 leaves the present width as it is.
    if (value >= 1 && value <= 3)
        seRubberband->setValue(value);
}

void TdlgAdvOSSetup_V4::SoundChanged()
{
    const bool wav = SoundAction() == kWavFileItem;
    edtSoundFile->setEnabled(wav);
    btnSoundFile->setEnabled(wav);
    // Another sound empties the edit, and returning to "Wav File" fills it with the path last
    // given to SetSoundFile.
    edtSoundFile->setText(wav ? ToQString(FSoundFile) : QString());
}

void TdlgAdvOSSetup_V4::btnSoundFileClick()
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle("Sound File");
    // Both spellings are listed for file systems that tell upper from lower case.
    dialog.setNameFilter("Wave Files(*.WAV *.wav)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling leaves the edit's present path.
    if (ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtSoundFile->setText(dialog.selectedFiles().front());
}

void TdlgAdvOSSetup_V4::btnSoundTestClick()
{
    const int item = SoundAction();
    // Items 1 to 6 play the alias made of "System" and their caption, so "Asterisk" plays
    // SystemAsterisk. "No Sound", an empty selection and "Wav File" without a path play nothing.
    if (item >= 1 && item < kDefaultSoundItem)
        SoundPlayer().PlayAlias("System" + FromQString(cmbSound->currentText()));
    else if (item == kDefaultSoundItem)
        SoundPlayer().PlayAlias(".Default");
    else if (item == kWavFileItem && !edtSoundFile->text().isEmpty())
        SoundPlayer().PlayFile(FromQString(edtSoundFile->text()));
}

// --- Reports ------------------------------------------------------------------------

bool TdlgAdvOSSetup_V4::SuppressPrintScale() const
{
    return cbSuppressPrintScale->isChecked();
}
void TdlgAdvOSSetup_V4::SetSuppressPrintScale(bool value)
{
    cbSuppressPrintScale->setChecked(value);
}
int TdlgAdvOSSetup_V4::DecimalPlaces() const
{
    return seDecimalPlaces->value();
}
void TdlgAdvOSSetup_V4::SetDecimalPlaces(int value)
{
    seDecimalPlaces->setValue(value);
}
int TdlgAdvOSSetup_V4::DecimalSeparator() const
{
    return cmbDecimalSeparator->currentIndex();
}
void TdlgAdvOSSetup_V4::SetDecimalSeparator(int value)
{
    // A value without an item falls back to "Default": 3 gives 0.
    cmbDecimalSeparator->setCurrentIndex(value >= 0 && value <= 2 ? value : 0);
}

// The decimal settings belong to the print preview's section:
//   [Print Preview]
//   Decimal Places=2
//   Thousands Seperator=0
void TdlgAdvOSSetup_V4::PosSaverRestoring(TObject* sender)
{
    TdlgAdvSetup_Base::PosSaverRestoring(sender);
    // The saver works on one section at a time. The form's own is remembered and put back, or
    // later reads would go to the print preview's section.
    const std::string section = PosSaver->IniSection();
    PosSaver->SetIniSection("Print Preview");
    SetDecimalPlaces(PosSaver->restoreInteger("Decimal Places", 2));
    // The key holds the decimal separator's position, despite its name. Its spelling is part of
    // the stored format and must match the one in PosSaverSaving, or saved values are no longer
    // found.
    SetDecimalSeparator(PosSaver->restoreInteger("Thousands Seperator", 0));
    PosSaver->SetIniSection(section);
}

void TdlgAdvOSSetup_V4::PosSaverSaving(TObject* sender)
{
    TdlgAdvSetup_Base::PosSaverSaving(sender);
    // The base's part runs for every result, but the decimal settings are written only after OK,
    // so Cancel leaves the stored ones alone.
    if (ModalResult() != mrOk)
        return;
    const std::string section = PosSaver->IniSection();
    PosSaver->SetIniSection("Print Preview");
    PosSaver->saveInteger("Decimal Places", DecimalPlaces());
    PosSaver->saveInteger("Thousands Seperator", DecimalSeparator());
    PosSaver->SetIniSection(section);
}

// --- Default ------------------------------------------------------------------------

void TdlgAdvOSSetup_V4::btnDefaultClick(bool altDown)
{
    if (!altDown) {
        // The tab's position serves as the page number, so the pg constants have to follow the
        // order of the tabs.
        ResetPage(pcSetup->currentIndex());
        return;
    }
    // Counts from the first constant to the last, which relies on them being consecutive.
    for (int page = pgOptions; page <= pgThemes; ++page)
        ResetPage(page);
}

// Gives the controls of one page their default values; a page number without a case changes
// nothing. The styles page differs: it asks first and then copies a file at once, so closing the
// dialog with Cancel does not bring the former styles back.
void TdlgAdvOSSetup_V4::ResetPage(int page)
{
    switch (page) {
    case pgOptions:
        SetUseVector(true);
        SetSuppressAcrobat(false);
        SetScalePrompt(true);
        SetSuppressAutoscale(false);
        SetSuppressAcceptDrawing(false);
        SetMultiPreview(false);
        SetAutomaticV5Conversion(true);
        SetFastMode(true);
        SetAutoUpdate(true);
        // Set on the group itself, because the property pair would need two calls to say "Prompt
        // to Save".
        rgChangedDrawings->SetItemIndex(1);
        cbUseStyles->setChecked(true);
        cbShareStyles->setChecked(false);
        cbAllowWriting->setChecked(true);
        // Called once the three style boxes above have their new values.
        StyleRule();
        break;
    case pgProject:
        SetDefaultUnits(1);
        SetUseDualScaleDefault(false);
        SetDualScaleDefault(false);
        SetDefaultRoundUp(false);
        SetDefaultCADColor(true);
        SetDefaultCADBonW(true);
        SetDefaultCADThickLines(true);
        break;
    case pgTakeoffWindow:
        SetShowLayerPanel(true);
        SetEnableAutoScroll(false);
        SetShowStylePanel(false);
        SetAutoHideStylePanel(true);
        SetShowRoundingToolbar(false);
        SetShowSnapToolbar(false);
        SetShowViewToolbar(true);
        // Item 2, "Thin Cross", as in the constructor.
        SetCursorStyle(2);
        SetShowAll(true);
        SetSnapAngle(0);
        SetSnapGrid(0);
        SetSoundAction(0);
        seRubberband->setValue(1);
        break;
    case pgReports:
        SetReportTitle1("Project:");
        SetReportTitle2("Location:");
        SetReportTitle3("Estimator:");
        SetOnlyShowTitleNew(false);
        SetPrintStyle_2nd(false);
        SetPrintMetaFiles(false);
        SetSuppressPrintScale(false);
        SetCompressPDF(false);
        break;
    case pgStyles:
        RestoreInstalledStyles();
        break;
    case pgThemes:
        SetSetupTheme(DefaultTheme());
        break;
    default:
        break;
    }
}

// The installed style file replaces the common one (an existing file is overwritten).
void TdlgAdvOSSetup_V4::RestoreInstalledStyles()
{
    // Any answer but Yes ends here, before a file is touched.
    if (ShowMessage(fAppName,
                    "Are you sure you want to restore the styles to the installed values?",
                    mtWarning, mbYesNo) != mrYes)
        return;
    const std::filesystem::path source = std::filesystem::path(InstallPath()) / "StyleSets.ini";
    const std::string target = CommonStyleFile();
    std::error_code ec;
    // Without overwrite_existing the copy would fail whenever the common file is already there.
    // The error code form reports a failure through ec instead of throwing.
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                               ec);
    // After a failure the form goes on using the style file it had, since the paths are set only
    // below.
    if (ec) {
        ShowMessage(fAppName, "Restoring the styles failed.", mtError, {mbOK});
        return;
    }
    SetStyleFile(target);
    SetInternalStyleFile(target);
    if (OnChangeStyleFile) {
        // The host's handler loads the file into the form's own list, and the style frame is
        // rebuilt from that list afterwards. The order matters, as a frame rebuilt earlier would
        // show the former styles. Without a handler neither step takes place.
        TStyleStringList* list = SetList();
        OnChangeStyleFile(StyleFile(), list, this);
        ReinitStyleFrame(list);
    }
}

// --- Component ----------------------------------------------------------------------

TTarnAdvOSSetupDlg::TTarnAdvOSSetupDlg(QWidget* owner) : TTarnAdvBaseDlgNP(owner)
{
    Caption = "Sirvella XL Setup";
    SetINISection("Setup Dialog");
    SetRegKey("software\\quorvan\\SirvellaXL\\setup");
}

TdlgAdvOSSetup_V4* TTarnAdvOSSetupDlg::CreateForm()
{
    // A form left from an earlier run is released before fForm is pointed at the new one.
    FreeForm();
    auto* form = new TdlgAdvOSSetup_V4(Owner());
    fForm = form;
    return form;
}

TdlgAdvOSSetup_V4* TTarnAdvOSSetupDlg::SetupForm() const
{
    // The cast is not checked at run time; it relies on fForm holding a form made by CreateForm. A
    // null pointer stays null.
    return static_cast<TdlgAdvOSSetup_V4*>(fForm.data());
}

} // namespace tarn
