/*
 * Builds and runs an open dialog for drawings, with a folder tree, a file list, a preview and a
 * page choice. The constructor creates the controls, connects them and resets the state of a run;
 * FormShow restores the settings and goes to the starting folder, and done stores the settings
 * after an OK. The check state of PreviewBtn together with treeWidth_ and previewWidth_ decides
 * the layout, which ApplyPreviewLayout applies to the splitter and to both rows. User actions
 * reach their handlers through Guarded, so an exception does not escape into Qt's event loop.
 */
#include "files/dlgShellOpenAdv.h"

#include "Components/oem/TarnNumbers.h"
#include "display/TarnCursors.h"
#include "display/cad/TarnsgImage.h"
#include "display/pdf/TarnVectorImage.h"
#include "files/AeroWizardButton.h"
#include "files/JamShellList.h"
#include "files/OpenDialogFiles.h"
#include "files/TarnJamShellCombo.h"
#include "model/TarnBaseConst.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/AdvPanel.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/FormStyler.h"
#include "widgets/MRUFileList.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/TarnAdvSpinEdit.h"
#include "widgets/dlgAdvMessage.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <random>

namespace tarn {

namespace {

constexpr int kDesignWidth = 1116;
constexpr int kDesignHeight = 620;
constexpr int kTopRowHeight = 33;
constexpr int kButtonRowHeight = 63;
// Wide enough for a shortcut button of 60 with 2 pixels on either side.
constexpr int kShortcutColumnWidth = 64;
constexpr TColor kShortcutColumnColor = 16445929;
constexpr int kShortcutWidth = 60;
constexpr int kShortcutHeight = 53;
constexpr int kToolSide = 25;
constexpr int kComboWidth = 400;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kRow1Top = 5;
constexpr int kRow2Top = 33;
constexpr int kEditLeft = 88;
// Width kept for the page panel at the right edge while the preview is off; with the preview on,
// the panel takes the preview's width instead.
constexpr int kPagePanelHidden = 276;
constexpr int kDefaultTreeWidth = 200;
constexpr int kDefaultPreviewWidth = 225;
// Serves both as the panel's minimum width and as the floor for a width read from the settings.
constexpr int kMinPreviewWidth = 223;

void SetHelpContext(QWidget* control, int context)
{
    control->setProperty("helpContext", context);
}

// Makes a square icon button for the top row. It is not an auto-default button, so Enter in the
// dialog does not press it, and it takes focus by Tab alone, so a click leaves the focus in the
// file list or the edit.
TTarnAdvGlowButton* ToolButton(QWidget* parent, QStyle::StandardPixmap icon, const char* hint)
{
    auto* b = new TTarnAdvGlowButton(QString(), parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(QString::fromLatin1(hint));
    b->resize(kToolSide, kToolSide);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// The order matters: the controls come first, then the buffer that refers to two of them, then the
// handlers, and last the settings and the layout, which touch nearly everything made before.
TdlgShellOpenAdv::TdlgShellOpenAdv(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setObjectName("dlgShellOpenAdv");
    // Its callers report its errors as a file open error of theirs.
    ErrorsToCaller = true;
    setWindowTitle("Open Drawing File");
    BorderStyle = bsSizeable;
    // This replaces the whole flag set, so the title bar gets just the buttons named here:
    // maximise and close, but no minimise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(560, 486);
    // FormShow and done call Restore and Save themselves, at the points where this dialog needs
    // them.
    PosSaver->SetHookShowClose(false);
    PosSaver->DefaultWidth = 880;
    PosSaver->DefaultHeight = 560;
    setAutoFillBackground(true);
    QPalette windowColour = palette();
    windowColour.setColor(QPalette::Window, ToQColor(clWindow));
    setPalette(windowColour);
    AlignButtonPanelBottom(kButtonRowHeight);

    CreateControls();
    // The buffer takes references to the image and the CAD box, so CreateControls must have run.
    buffer_ = std::make_unique<TDrawingBuffer>(*LEADImage1, *CADPaintBox, this);
    buffer_->OnShowFileName = [this](const std::string& name) {
        FilenameEd->setText(ToQString(name));
    };
    buffer_->OnLayoutListCount = [this] { return cmbLayouts->count(); };
    ConnectHandlers();
    ConnectPreview();

    // Creation, in the order the form sets itself up.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    Random = [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
    LEADImage1->SetDoNotParse(true);
    SetIsLookup(false);
    pnlPreview->resize(fPreviewWidth, 170);
    // Showing Pages also means that the dialog starts outside single-file mode, since
    // SingleFileMode reads that button's hidden flag.
    OpenPagesBtn->show();
    OpenFilesBtn->show();
    buffer_->SetAcrobatMultiplier(-1);
    buffer_->SetShowResizeCancel(false);
    SetShowPreviewButton(true);
    buffer_->SetPDFReload(false);
    Initialize();
    AlignControls(this);
    ApplyPreviewLayout();
}

TdlgShellOpenAdv::~TdlgShellOpenAdv()
{
    mruFolder->RemoveAllItems();
    // The buffer refers to the image and the CAD box, which the form's children outlive.
    buffer_.reset();
}

// An error raised during the run is kept for the caller, who collects it with TakePendingException
// after this returns.
int TdlgShellOpenAdv::ShowModal()
{
    // An error kept from outside a run is not this run's.
    TakePendingException();
    return ExecModal(*this);
}

// Puts the state of a run back to its start. It also forgets the initial path, so a caller that
// reuses the dialog sets the path after this call.
void TdlgShellOpenAdv::Initialize()
{
    buffer_->Initialize();
    timPageChange.Stop();
    fIgnorePageChange = false;
    fSelItemPath.clear();
    fInitialPath.clear();
    fLoadAllPages = false;
    fLoadAllFiles = false;
}

// ---- Controls ---------------------------------------------------------------------------------

void TdlgShellOpenAdv::CreateControls()
{
    CreateTopRow();
    CreateShortcutButtons();
    CreateBrowsers();
    CreatePreview();
    CreateBottomRow();
    mruFolder = new TMRUFileList(this);
    // The folder history is stored by PosSaverSaving together with the other settings, not by the
    // list itself.
    mruFolder->AutoSave = false;
    // A session remembers up to 100 folders, of which PosSaverSaving stores the first 10.
    mruFolder->SetMaximum(100);
    popFolder = new QMenu(this);
    AeroWizardButton1->SetDropDownMenu(popFolder);
    messageDlg_ = std::make_unique<TTarnAdvMessageDlg>(this);
    TarnMessageDlg = messageDlg_.get();
    // Each call links one pair, so the chain runs list, file name, type, OK, Cancel.
    setTabOrder(JamShellList1, FilenameEd);
    setTabOrder(FilenameEd, TypeCb);
    setTabOrder(TypeCb, btnOK);
    setTabOrder(btnOK, btnCancel);
}

void TdlgShellOpenAdv::CreateTopRow()
{
    Panel1 = new TTarnAdvGroupBox(pnlDlgMain);
    Panel1->SetBorder(false);
    Panel1->resize(Panel1->width(), kTopRowHeight);
    SetAlign(Panel1, alTop);
    SetHelpContext(Panel1, 5280);
    AeroWizardButton1 = new TAeroWizardButton(Panel1);
    SetHelpContext(AeroWizardButton1, 5850);
    JamShellCombo1 = new TTarnJamShellCombo(Panel1);
    JamShellCombo1->resize(kComboWidth, 23);
    MoveUpBtn = ToolButton(Panel1, QStyle::SP_FileDialogToParent, "Move Up");
    SetHelpContext(MoveUpBtn, 5210);
    NewFolderBtn = ToolButton(Panel1, QStyle::SP_FileDialogNewFolder, "New Folder");
    NewFolderBtn->hide();
    ListBtn = ToolButton(Panel1, QStyle::SP_FileDialogListView, "List View");
    DetailsBtn = ToolButton(Panel1, QStyle::SP_FileDialogDetailedView, "Detail View");
    ListBtn->setCheckable(true);
    DetailsBtn->setCheckable(true);
    // The exclusive group makes List and Details act as a pair of which one is down; Preview stays
    // outside it and toggles by itself.
    auto* group = new QButtonGroup(this);
    group->addButton(ListBtn);
    group->addButton(DetailsBtn);
    group->setExclusive(true);
    PreviewBtn = ToolButton(Panel1, QStyle::SP_FileDialogContentsView, "Show Preview");
    PreviewBtn->setCheckable(true);
    SetHelpContext(PreviewBtn, 5230);
    HelpBtn = ToolButton(Panel1, QStyle::SP_MessageBoxQuestion, "Help");
}

void TdlgShellOpenAdv::CreateShortcutButtons()
{
    Panel7 = new TTarnAdvGroupBox(pnlDlgMain);
    Panel7->SetBorder(false);
    Panel7->resize(kShortcutColumnWidth, Panel7->height());
    Panel7->setAutoFillBackground(true);
    QPalette colour = Panel7->palette();
    colour.setColor(QPalette::Window, ToQColor(kShortcutColumnColor));
    Panel7->setPalette(colour);
    SetAlign(Panel7, alLeft);
    // Scales the 24-pixel icon with the screen: 24 at 96 pixels per inch, 36 at 144.
    const int glyph = MulDiv(24, ScreenMetrics().PixelsPerInch, 96);
    auto make = [&](const char* caption, QStyle::StandardPixmap icon, int index) {
        auto* b = new QToolButton(Panel7);
        b->setText(QString::fromLatin1(caption));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(glyph, glyph));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        // The buttons stand 53 + 4 = 57 pixels apart: index 0 is at 6, index 1 at 63 and index 4
        // at 234.
        b->setGeometry(2, 6 + index * (kShortcutHeight + 4), kShortcutWidth, kShortcutHeight);
        return b;
    };
    sbMyDocs = make("Documents", QStyle::SP_DirHomeIcon, 0);
    sbDesktop = make("Desktop", QStyle::SP_DesktopIcon, 1);
    sbMyComp = make("Computer", QStyle::SP_ComputerIcon, 2);
    sbCustom = make("Drawings", QStyle::SP_DirLinkIcon, 3);
    sbTemp = make("Temp", QStyle::SP_DirIcon, 4);
    SetHelpContext(sbTemp, 5240);
}

void TdlgShellOpenAdv::CreateBrowsers()
{
    Splitter1 = new QSplitter(Qt::Horizontal, pnlDlgMain);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(5);
    SetAlign(Splitter1, alClient);

    treeModel_ = new QFileSystemModel(this);
    // The tree offers folders and drives; files appear in the list beside it.
    treeModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    treeModel_->setReadOnly(true);
    treeModel_->setRootPath(QString());
    JamShellTree1 = new QTreeView(Splitter1);
    JamShellTree1->setModel(treeModel_);
    // Column 0 holds the name; the other columns of the file model are hidden.
    for (int column = 1; column < treeModel_->columnCount(); ++column)
        JamShellTree1->hideColumn(column);
    JamShellTree1->setHeaderHidden(true);
    JamShellTree1->setSortingEnabled(true);
    JamShellTree1->sortByColumn(0, Qt::AscendingOrder);
    JamShellTree1->setMinimumWidth(60);
    SetHelpContext(JamShellTree1, 5860);

    pnlList = new TAdvPanel(Splitter1);
    JamShellList1 = new TJamShellList(pnlList);
    SetAlign(JamShellList1, alClient);
    SetHelpContext(JamShellList1, 5250);
    JamShellList1->setMinimumWidth(120);

    pnlPreview = new TTarnAdvGroupBox(Splitter1);
    pnlPreview->setMinimumWidth(kMinPreviewWidth);
    pnlPreview->hide();
    // Only the file list in the middle grows with the dialog; the tree and the preview keep their
    // widths.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setStretchFactor(2, 0);
}

void TdlgShellOpenAdv::CreatePreview()
{
    agbAlreadyOpen = new TTarnAdvGroupBox(pnlPreview);
    agbAlreadyOpen->SetBorder(false);
    SetAlign(agbAlreadyOpen, alBottom);
    lblAlreadyOpened = new QLabel("Drawing Already Opened", agbAlreadyOpen);
    QFont bold = font();
    // Qt reports a pixel size of -1 for a font set in points, so the 2 is added to whichever unit
    // the font uses.
    if (bold.pixelSize() > 0)
        bold.setPixelSize(bold.pixelSize() + 2);
    else
        bold.setPointSizeF(bold.pointSizeF() + 2);
    bold.setBold(true);
    lblAlreadyOpened->setFont(bold);
    QPalette red = lblAlreadyOpened->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblAlreadyOpened->setPalette(red);
    // The label takes its size from the bold font here; the height of the strip below is worked
    // out from it.
    lblAlreadyOpened->adjustSize();
    lblAlreadyOpened->move(4, 4);
    lblAlreadyOpened->hide();
    agbAlreadyOpen->resize(agbAlreadyOpen->width(), lblAlreadyOpened->height() + 8);

    // The image, the CAD box and the error label fill the same area of the panel, so they start
    // hidden and must not be shown together.
    LEADImage1 = new TTarnVectorImage(pnlPreview);
    SetAlign(LEADImage1, alClient);
    LEADImage1->hide();
    CADPaintBox = new TTarnsgImage(pnlPreview);
    SetAlign(CADPaintBox, alClient);
    CADPaintBox->SetAutoFocus(true);
    CADPaintBox->SetRectZooming(false);
    CADPaintBox->SetCenterAlignment(false);
    CADPaintBox->SetMouseDragging(false);
    CADPaintBox->setCursor(Qt::ArrowCursor);
    CADPaintBox->SetShowScrollBars(false);
    CADPaintBox->OnMouseExit = [](TObject*) {};
    // Lets eventFilter see the box being resized, after which the drawing has to be opened again.
    CADPaintBox->installEventFilter(this);
    CADPaintBox->hide();

    lblLoadError = new QLabel("Unable to Load Drawing", pnlPreview);
    lblLoadError->setAlignment(Qt::AlignCenter);
    SetAlign(lblLoadError, alClient);
    lblLoadError->hide();
    imgNotFound = new QLabel(pnlPreview);
    imgNotFound->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48));
    imgNotFound->hide();
    Image1 = new QLabel(pnlPreview);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(48));
    Image1->hide();
}

void TdlgShellOpenAdv::CreateBottomRow()
{
    Label2 = new QLabel("File &name:", pnlButtons);
    Label2->setGeometry(8, kRow1Top + 4, kEditLeft - 12, 17);
    SetHelpContext(Label2, 5300);
    FilenameEd = new TTarnAdvEdit(pnlButtons);
    FilenameEd->setGeometry(kEditLeft, kRow1Top, 300, kButtonHeight);
    // The buddy makes the underlined letter of the label, Alt+N, move the focus to the edit; the
    // type label below does the same with Alt+T.
    Label2->setBuddy(FilenameEd);
    Label3 = new QLabel("Files of &type:", pnlButtons);
    Label3->setGeometry(8, kRow2Top + 4, kEditLeft - 12, 17);
    SetHelpContext(Label3, 5260);
    TypeCb = new TTarnAdvComboBox(pnlButtons);
    TypeCb->setGeometry(kEditLeft, kRow2Top, 300, kButtonHeight);
    TypeCb->SetLabel(Label3);
    Label3->setBuddy(TypeCb);
    SetHelpContext(TypeCb, 5260);

    OpenPagesBtn = new TTarnAdvGlowButton("Pages", pnlButtons);
    // OK, Pages and Files share one click handler, which gets the button that was pressed; the Tag
    // is 1 for Pages and 2 for Files.
    OpenPagesBtn->setProperty("Tag", 1);
    OpenPagesBtn->setToolTip("Open all pages of the selected file.");
    SetHelpContext(OpenPagesBtn, 1190);
    OpenFilesBtn = new TTarnAdvGlowButton("Files", pnlButtons);
    OpenFilesBtn->setProperty("Tag", 2);
    OpenFilesBtn->setToolTip("Open all files in the folder of the same type as the selected file.");
    SetHelpContext(OpenFilesBtn, 1180);
    for (TTarnAdvGlowButton* b : {OpenPagesBtn, OpenFilesBtn, btnOK, btnCancel}) {
        b->resize(kButtonWidth, kButtonHeight);
        b->setAutoDefault(false);
    }
    OpenPagesBtn->hide();
    OpenFilesBtn->hide();
    // OK must not close the dialog by itself: the click goes to btnOKClick, which has to deal with
    // the chosen file first.
    btnOK->SetModalResult(mrNone);
    SetHelpContext(btnOK, 1170);
    SetHelpContext(btnCancel, 5290);

    pnlPage = new TTarnAdvGroupBox(pnlButtons);
    pnlPage->SetBorder(false);
    SetHelpContext(pnlPage, 5270);
    Label4 = new QLabel("Page:", pnlPage);
    Label4->setGeometry(8, kRow1Top + 4, 36, 17);
    sePage = new TTarnAdvSpinEdit(pnlPage);
    sePage->setRange(1, 99);
    sePage->setValue(1);
    sePage->setGeometry(48, kRow1Top, 64, kButtonHeight);
    // Lies in the same row as the page label and the spin, so one has to be hidden when the other
    // is shown. Page reads the combo for bsft_CAD2 files.
    cmbLayouts = new TTarnAdvComboBox(pnlPage);
    cmbLayouts->setGeometry(8, kRow1Top, 200, kButtonHeight);
    cmbLayouts->hide();
    pnlPage->hide();
}

void TdlgShellOpenAdv::ConnectHandlers()
{
    AeroWizardButton1->OnBackClick = [this](TObject*) { Guarded([this] { BackClick(); }); };
    AeroWizardButton1->OnForwardClick = [this](TObject*) { Guarded([this] { ForwardClick(); }); };
    AeroWizardButton1->OnDropDown = [this](TObject*) { Guarded([this] { RebuildFolderMenu(); }); };
    JamShellCombo1->OnFolderChosen = [this](const QString& path) {
        Guarded([&] {
            // An empty path stands for the Computer view, which is not a folder that GoToFolder
            // could open. ListFolderChanged then has to be called by hand, as in FormShow.
            if (path.isEmpty()) {
                JamShellList1->ShowComputer();
                ListFolderChanged();
            } else {
                GoToFolder(FromQString(path));
            }
        });
    };
    connect(MoveUpBtn, &QPushButton::clicked, this, [this] { Guarded([this] { MoveUpClick(); }); });
    connect(ListBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { ListViewClick(TJamShellList::vsList); }); });
    connect(DetailsBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { ListViewClick(TJamShellList::vsReport); }); });
    connect(PreviewBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { PreviewBtnClick(); }); });
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { FormHelp(HelpContext); }); });
    for (QToolButton* b : {sbMyDocs, sbDesktop, sbMyComp, sbCustom, sbTemp})
        connect(b, &QToolButton::clicked, this,
                [this, b] { Guarded([this, b] { ShortcutClick(b); }); });
    for (TTarnAdvGlowButton* b : {btnOK, OpenPagesBtn, OpenFilesBtn})
        connect(b, &QPushButton::clicked, this,
                [this, b] { Guarded([this, b] { btnOKClick(b); }); });
    // This signal also fires when code changes the index, which is why SetFilter and
    // SetFilterIndex block it.
    connect(TypeCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { Guarded([this] { TypeCbChange(); }); });
    // textEdited reports typing but not setText, so a name that the buffer or FormShow puts into
    // the edit does not count as user input.
    connect(FilenameEd, &QLineEdit::textEdited, this,
            [this] { Guarded([this] { FilenameEdChange(); }); });
    connect(JamShellTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                Guarded([&] {
                    // While fSyncingTree is set, a change of the tree's current folder is not
                    // followed; otherwise moving the tree from code would start another
                    // navigation.
                    if (!fSyncingTree && current.isValid())
                        GoToFolder(FromQString(treeModel_->filePath(current)));
                });
            });
    // The splitter tells the widths only while it is shown; they are kept as the user drags.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
        Guarded([this] {
            const QList<int> sizes = Splitter1->sizes();
            treeWidth_ = sizes.value(0, treeWidth_);
            // With the preview off its section is 0 wide, and storing that would lose the width to
            // use when it is shown again.
            if (PreviewBtn->isChecked())
                previewWidth_ = sizes.value(2, previewWidth_);
            LayoutButtonsToList();
        });
    });
    JamShellList1->OnDefaultCommand = [this] { Guarded([this] { JamShellList1DblClick(); }); };
    JamShellList1->OnMouseUp = [this] { Guarded([this] { PostPreviewRequest(); }); };
    JamShellList1->OnSelectionChange = [this] { Guarded([this] { ListSelectionChange(); }); };
    JamShellList1->OnResize = [this](TObject*) { Guarded([this] { ListPanelResize(); }); };
    Panel1->OnResize = [this](TObject*) { Guarded([this] { Panel1Resize(); }); };
    LEADImage1->OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                        TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                                        TMsgDlgBtn defaultButton, int& result, TObject*) {
        // The image asks its questions through the dialog's own message box and gets the answer
        // back in result.
        result = TarnMessageDlg->TarnMessageDlg(caption, text, type, buttons, helpContext,
                                                defaultButton);
    };
}

// ---- Properties -------------------------------------------------------------------------------

std::string TdlgShellOpenAdv::Filter() const
{
    std::vector<std::string> items;
    for (int i = 0; i < TypeCb->count(); ++i)
        items.push_back(FromQString(TypeCb->itemText(i)));
    return TypeItemsToFilter(items);
}

// Replaces the type list without running TypeCbChange. Qt selects the first item as it is added to
// the empty combo, but the file list follows only when SetFilterIndex or FormShow applies it.
void TdlgShellOpenAdv::SetFilter(const std::string& value)
{
    const QSignalBlocker block(TypeCb);
    TypeCb->clear();
    for (const std::string& item : FilterToTypeItems(value))
        TypeCb->addItem(ToQString(item));
}

int TdlgShellOpenAdv::FilterIndex() const
{
    return TypeCb->currentIndex();
}

// An index outside the list is ignored. The signal is blocked and the handler called directly, so
// it runs exactly once, even if the index is already current: after SetFilter item 0 is selected,
// and SetFilterIndex(0) would otherwise send no signal at all.
void TdlgShellOpenAdv::SetFilterIndex(int value)
{
    if (value < 0 || value >= TypeCb->count())
        return;
    const QSignalBlocker block(TypeCb);
    TypeCb->setCurrentIndex(value);
    TypeCbChange();
}

std::string TdlgShellOpenAdv::CustomButtonCaption() const
{
    return FromQString(sbCustom->text());
}

void TdlgShellOpenAdv::SetCustomButtonCaption(const std::string& value)
{
    sbCustom->setText(ToQString(value));
}

void TdlgShellOpenAdv::SetLocateName(const std::string& value)
{
    if (!value.empty())
        SetDialogCaption("Locate Drawing File: " + value);
    else if (value != fLocateName)
        SetDialogCaption("Open Drawing File");
    fLocateName = value;
}

bool TdlgShellOpenAdv::SingleFileMode() const
{
    // isHidden gives the button's own flag; isVisible would also be false while the dialog itself
    // is not shown yet.
    return OpenPagesBtn->isHidden();
}

void TdlgShellOpenAdv::SetSingleFileMode(bool value)
{
    OpenPagesBtn->setHidden(value);
    OpenFilesBtn->setHidden(value);
    LayoutButtonsToPanel();
}

bool TdlgShellOpenAdv::PreviewEnabled() const
{
    return PreviewBtn->isChecked();
}

void TdlgShellOpenAdv::SetPreviewEnabled(bool value)
{
    PreviewBtn->setChecked(value);
    ApplyPreviewLayout();
}

void TdlgShellOpenAdv::SetShowPreviewButton(bool value)
{
    fShowPreviewButton = value;
    PreviewBtn->setVisible(value);
    // Without its button the user could not close the preview, so taking the button away closes
    // the preview as well. Giving the button back does not open it again.
    if (!value) {
        PreviewBtn->setChecked(false);
        ApplyPreviewLayout();
    }
    Panel1Resize();
}

bool TdlgShellOpenAdv::ShowListHint() const
{
    return JamShellList1->ShowHints();
}

void TdlgShellOpenAdv::SetShowListHint(bool value)
{
    JamShellList1->SetShowHints(value);
}

void TdlgShellOpenAdv::SetIsLookup(bool value)
{
    fIsLookup = value;
    // A lookup starts with OK disabled, because no file of the wanted name has been found yet.
    btnOK->setEnabled(!value);
}

std::string TdlgShellOpenAdv::FileName() const
{
    // The answer is the file selected in the list, not the text typed into the edit.
    return FromQString(JamShellList1->SelectedPath());
}

// Pages count from 1. A bsft_CAD file answers with its default layout and a bsft_CAD2 file with
// the combo's index plus one, which is 0 when no layout is selected; other types use the spin.
int TdlgShellOpenAdv::Page() const
{
    if (fFileType == bsft_CAD)
        return DefaultLayout();
    if (fFileType == bsft_CAD2)
        return cmbLayouts->currentIndex() + 1;
    return sePage->value();
}

void TdlgShellOpenAdv::SetPage(int value)
{
    // The reverse of Page for layouts: page 3 becomes index 2. While the combo is hidden the
    // number goes to the spin instead.
    if (fFileType == bsft_CAD2 && !cmbLayouts->isHidden())
        cmbLayouts->setCurrentIndex(value - 1);
    else
        sePage->setValue(value);
}

int TdlgShellOpenAdv::PageCount() const
{
    if (fFileType == bsft_CAD2 && !cmbLayouts->isHidden())
        return cmbLayouts->count();
    return sePage->maximum();
}

// Switches to another settings file and reads two values from it at once, so the section must be
// set first. An empty name or the current one changes nothing. The initial path is overwritten, so
// a caller gives its own path afterwards.
void TdlgShellOpenAdv::SetINIFile(const std::string& fileName)
{
    if (fileName == PosSaver->IniName() || fileName.empty())
        return;
    TdlgAdvBasePanelNP::SetINIFile(fileName);
    buffer_->BusyDialog1.SetINIFile(fileName);
    PosSaver->OpenFiles();
    const bool preview = PosSaver->restoreBool("Show Preview Panel", true);
    fInitialPath = PosSaver->restoreString("Last Drawing Path", "");
    PosSaver->closeFiles(true);
    PreviewBtn->setChecked(preview);
    if (!preview) {
        pnlPreview->hide();
        // The minimum width is set first, because Qt holds a resize to the minimum in force. The
        // dialog then gets narrower by the width of the preview it no longer shows.
        setMinimumWidth(fFormBaseWidth);
        resize(width() - fPreviewWidth, height());
    }
}

void TdlgShellOpenAdv::SetINISection(const std::string& section)
{
    TdlgAdvBasePanelNP::SetINISection(section);
    buffer_->BusyDialog1.SetINISection(section + " - Busy Dialog");
}

// ---- Showing, closing and settings ------------------------------------------------------------

void TdlgShellOpenAdv::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    try {
        // Restoring comes before the navigation below, since PosSaverRestoring fills an empty
        // initial path from the settings. If it fails, the error is kept and the dialog still
        // opens.
        PosSaver->Restore();
    } catch (...) {
        CaptureException(std::current_exception());
    }
    FAcrobatNagShown = false;
    // Navigates only if the list is not in the starting folder already. The attempts go from the
    // initial path to the documents folder and end at the Computer view, so the list has something
    // to show in the end.
    if (ListFolder() != MappedPath(fInitialPath) || JamShellList1->IsComputer())
        if (!GoToFolder(fInitialPath) && !GoToFolder(FromQString(DocumentsFolder()))) {
            JamShellList1->ShowComputer();
            ListFolderChanged();
        }
    JamShellList1->ClearSelection();
    // Applies the selected file type to the folder just opened; the lines after it clear what an
    // earlier run left selected or on display.
    TypeCbChange();
    fLoadedDocVector = -1;
    fSelItemPath.clear();
    FilenameEd->clear();
    LEADImage1->hide();
    Image1->hide();
    CADPaintBox->hide();
    pnlPage->hide();
    fIgnorePageChange = false;
    ApplyPreviewLayout();
    FitShortcutButtonFont();
}

void TdlgShellOpenAdv::FormActivate()
{
    TdlgAdvBasePanelNP::FormActivate();
    // The focus moves to the list only if the dialog is still up after the base handler.
    if (isVisible())
        JamShellList1->CurrentView()->setFocus();
}

bool TdlgShellOpenAdv::RefusesName(const std::string& path) const
{
    return fLookForInvalid && IsRefusedDrawingName(path);
}

// Settings are stored only when the result is still OK and the dialog has really closed. After a
// cancelled run the new widths, the view style and the folder history are therefore not written.
void TdlgShellOpenAdv::done(int result)
{
    // A file whose name was refused is never handed out, whatever ends the dialog with OK (OK
    // itself stays disabled for it): it ends as cancelled, so nothing of it reaches a project.
    if (result == mrOk && RefusesName(FileName()))
        result = mrCancel;
    TdlgAdvBasePanelNP::done(result);
    // Settings that cannot be stored are this dialog's own error, not one about the chosen
    // file: it says so itself, and the run still ends with OK so that the file opens.
    if (!isVisible() && result == mrOk)
        Guarded([this] { PosSaver->Save(); });
}

void TdlgShellOpenAdv::PosSaverRestoring(TObject* sender)
{
    TdlgAdvBasePanelNP::PosSaverRestoring(sender);
    // Goes from 10 down to 1 so that item 1 is added last and counts as the most recent folder.
    // Empty entries are skipped, so a short history needs no count of its own.
    for (int i = 10; i >= 1; --i) {
        const std::string folder =
            PosSaver->restoreString("Folder List Item " + std::to_string(i), "");
        if (!folder.empty())
            mruFolder->AddItem(folder);
    }
    fFolderListIndex = 0;
    UpdateBackForward();
    treeWidth_ = PosSaver->restoreInteger("Tree Width", kDefaultTreeWidth);
    // A stored preview is not opened when the dialog has no button to close it.
    PreviewBtn->setChecked(fShowPreviewButton && PosSaver->restoreBool("Show Preview Panel", true));
    const int previewWidth = PosSaver->restoreInteger("Preview Width", kDefaultPreviewWidth);
    if (PreviewBtn->isChecked())
        previewWidth_ = std::max(kMinPreviewWidth, previewWidth);
    ApplyPreviewLayout();
    const std::string last = PosSaver->restoreString("Last Drawing Path", "C:\\");
    // A path given by the caller wins over the last one used.
    if (fInitialPath.empty())
        fInitialPath = last;
    const int viewStyle = PosSaver->restoreInteger("View Style", TJamShellList::vsReport);
    JamShellList1->SetViewStyle(viewStyle);
    // The buttons follow the style that the list reports, not the stored number, so they match
    // what is shown.
    ListBtn->setChecked(JamShellList1->ViewStyle() == TJamShellList::vsList);
    DetailsBtn->setChecked(JamShellList1->ViewStyle() == TJamShellList::vsReport);
    // Without a stored count it starts at a random number from 5 to 10, as Random(6) gives 0 to 5.
    FAcrobatNagCount = PosSaver->restoreInteger("Acrobat Nag Count", Random(6) + 5);
}

void TdlgShellOpenAdv::PosSaverSaving(TObject* sender)
{
    TdlgAdvBasePanelNP::PosSaverSaving(sender);
    const std::vector<std::string>& folders = mruFolder->Items();
    // Entry 0 is stored as item 1, the numbering that PosSaverRestoring reads back.
    for (size_t i = 0; i < folders.size() && i < 10; ++i)
        PosSaver->saveString("Folder List Item " + std::to_string(i + 1), folders[i]);
    PosSaver->saveInteger("Tree Width", TreeWidth());
    PosSaver->saveBool("Show Preview Panel", PreviewBtn->isChecked());
    // With the preview off the stored width is left as it was, ready for the next time it is
    // shown.
    if (PreviewBtn->isChecked())
        PosSaver->saveInteger("Preview Width", PreviewWidth());
    PosSaver->saveString("Last Drawing Path", fInitialPath);
    PosSaver->saveInteger("View Style", JamShellList1->ViewStyle());
    PosSaver->saveBool("Height Adjusted", false);
    PosSaver->saveInteger("Acrobat Nag Count", FAcrobatNagCount);
}

// Hands a changed theme on to the controls that do not pick it up from the base class: the image's
// background, the folder combo's border and the repainting of both combos.
void TdlgShellOpenAdv::afsDialogChange(TObject* sender)
{
    TdlgAdvBasePanelNP::afsDialogChange(sender);
    LEADImage1->SetColor(pnlDialog->Color());
    JamShellCombo1->BorderColor = StyleBorderColor(static_cast<TAdvTarnStyle>(Theme()));
    TypeCb->update();
    JamShellCombo1->update();
}

// ---- Layout -----------------------------------------------------------------------------------

int TdlgShellOpenAdv::TreeWidth() const
{
    return treeWidth_;
}

int TdlgShellOpenAdv::PreviewWidth() const
{
    return previewWidth_;
}

void TdlgShellOpenAdv::PreviewBtnClick()
{
    ApplyPreviewLayout();
}

// Shows or hides the preview panel (its splitter handle goes with it) and lays both rows out
// again.
void TdlgShellOpenAdv::ApplyPreviewLayout()
{
    const bool preview = PreviewBtn->isChecked();
    pnlPreview->setVisible(preview);
    // Before the first layout the splitter can still be narrow, so the sum leaves at least 200 for
    // the list.
    const int total = std::max(Splitter1->width(), treeWidth_ + previewWidth_ + 200);
    // The list gets what the others leave: of 1052 with a tree of 200 and a preview of 225 that is
    // 627, or 852 with the preview off.
    const int list = total - treeWidth_ - (preview ? previewWidth_ : 0);
    Splitter1->setSizes({treeWidth_, std::max(120, list), preview ? previewWidth_ : 0});
    // The order matters: this call places the page panel and the layout combo, and the next one
    // moves the buttons and the edits to the list's right edge, which has the last word.
    LayoutButtonsToPanel();
    LayoutButtonsToList();
    Panel1Resize();
}

// Lays out the top row in one of two ways: with enough room the combo is 400 wide and the buttons
// follow it, otherwise the buttons keep to the right edge and the combo shrinks.
void TdlgShellOpenAdv::Panel1Resize()
{
    const int top = (kTopRowHeight - kToolSide) / 2;
    AeroWizardButton1->move(8, top);
    const int comboLeft = AeroWizardButton1->x() + AeroWizardButton1->width() + 8;
    const int comboTop = (kTopRowHeight - JamShellCombo1->height()) / 2;
    QList<QWidget*> buttons{MoveUpBtn, ListBtn, DetailsBtn};
    // The hidden flag is asked because it is right even before the dialog is shown. A hidden
    // button takes no place in the row.
    if (!PreviewBtn->isHidden())
        buttons << PreviewBtn;
    buttons << HelpBtn;
    // Gaps before each button, from the combo on: Move Up 8, List 8, Details 1, Preview 8,
    // Help 24.
    auto gapBefore = [this](QWidget* b) {
        if (b == MoveUpBtn || b == ListBtn || b == PreviewBtn)
            return 8;
        if (b == DetailsBtn)
            return 1;
        return 24;
    };
    if (Panel1->width() - (comboLeft + 5 * DetailsBtn->width()) - 33 > kComboWidth) {
        JamShellCombo1->setGeometry(comboLeft, comboTop, kComboWidth, JamShellCombo1->height());
        // From a combo at 80 the buttons of 25 land at 488, 521, 547, 580 and 629.
        int x = comboLeft + kComboWidth;
        for (QWidget* b : buttons) {
            x += gapBefore(b);
            b->move(x, top);
            x += b->width();
        }
    } else {
        // Works from the right edge to the left, subtracting each button and then the gap before
        // it. In a panel of 500 Help is at 467 and Move Up at 326, which leaves x at 318; a combo
        // at 80 is then 238 wide.
        int x = Panel1->width() - 8;
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            x -= (*it)->width();
            (*it)->move(x, top);
            x -= gapBefore(*it);
        }
        JamShellCombo1->setGeometry(comboLeft, comboTop, std::max(40, x - comboLeft),
                                    JamShellCombo1->height());
    }
}

// The page panel lies at the right edge, as wide as the preview; "Pages" and OK to its left,
// "Files" and Cancel under them; the edit and the type combo fill the rest.
void TdlgShellOpenAdv::LayoutButtonsToPanel()
{
    const int pageWidth = PreviewBtn->isChecked() ? PreviewWidth() : kPagePanelHidden;
    pnlPage->setGeometry(pnlButtons->width() - pageWidth, 0, pageWidth, kButtonRowHeight);
    // Keeps the combo between 100 and 200: starting at 8 in a panel of 180 it gets 180 - 8 - 16 =
    // 156.
    cmbLayouts->resize(std::clamp(pnlPage->contentsRect().width() - cmbLayouts->x() - 16, 100, 200),
                       cmbLayouts->height());
    // With the page panel at 875 and buttons of 75, Pages goes to 792, OK to 713 and the edits
    // become 713 - 8 - 88 = 617 wide. In single-file mode OK takes the place at 792.
    int okLeft = pnlPage->x() - 8 - OpenPagesBtn->width();
    OpenPagesBtn->move(okLeft, kRow1Top);
    OpenFilesBtn->move(okLeft, kRow2Top);
    if (!OpenPagesBtn->isHidden())
        okLeft -= btnOK->width() + 4;
    btnOK->move(okLeft, kRow1Top);
    btnCancel->move(okLeft, kRow2Top);
    const int editWidth = std::max(40, okLeft - 8 - kEditLeft);
    FilenameEd->resize(editWidth, FilenameEd->height());
    TypeCb->resize(editWidth, TypeCb->height());
}

// The buttons end at the file list's right edge.
void TdlgShellOpenAdv::LayoutButtonsToList()
{
    // The list and the button panel have different parents, so both positions are taken in the
    // dialog's coordinates before they are subtracted.
    const int listRight = JamShellList1->mapTo(this, QPoint(JamShellList1->width(), 0)).x() -
                          pnlButtons->mapTo(this, QPoint(0, 0)).x();
    const int pagesLeft = listRight - OpenPagesBtn->width();
    OpenPagesBtn->move(pagesLeft, kRow1Top);
    OpenFilesBtn->move(pagesLeft, kRow2Top);
    // With the list ending at 800, Pages is at 725 and OK at 725 - 79 = 646; without Pages, OK
    // itself moves to 725.
    const int okLeft = OpenPagesBtn->isHidden() ? listRight - btnOK->width()
                                                : pagesLeft - (OpenPagesBtn->width() + 4);
    btnOK->move(okLeft, kRow1Top);
    btnCancel->move(okLeft, kRow2Top);
    const int editWidth = std::max(40, btnCancel->x() - 8 - kEditLeft);
    FilenameEd->resize(editWidth, FilenameEd->height());
    TypeCb->resize(editWidth, TypeCb->height());
}

void TdlgShellOpenAdv::pnlButtonsResize(TObject*)
{
    // The constructor aligns the button panel before CreateBottomRow runs, so a resize can come
    // while the buttons do not exist.
    if (OpenPagesBtn == nullptr)
        return;
    LayoutButtonsToPanel();
}

void TdlgShellOpenAdv::ListPanelResize()
{
    if (OpenPagesBtn == nullptr)
        return;
    LayoutButtonsToList();
    if (PreviewBtn->isChecked())
        JamShellList1->SetColumnWidth(std::clamp(pnlList->width() / 2, 50, 750));
}

bool TdlgShellOpenAdv::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the resize before the box lays out its navigator: the drawing is
    // opened again once that is done.
    if (watched == CADPaintBox && event->type() == QEvent::Resize && CADPaintBox->isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                Guarded([this] {
                    // Asked again because the box may have been hidden between the resize and this
                    // queued call.
                    if (!CADPaintBox->isVisible())
                        return;
                    const TScopedScreenCursor hourglass(crHourGlass);
                    CADPaintBox->OpenDrawing();
                });
            },
            Qt::QueuedConnection);
    // The event is passed on in every case, so the box still handles its own resize.
    return TdlgAdvBasePanelNP::eventFilter(watched, event);
}

// Narrows the shortcut buttons' font until "Documents" fits its button.
void TdlgShellOpenAdv::FitShortcutButtonFont()
{
    // The floor makes sure the loop below ends even if the caption never fits.
    constexpr int kSmallestPixelSize = 6;
    QFont f = sbMyDocs->font();
    // A font set in points has no pixel size, so its line height serves as the starting size to
    // shrink from.
    if (f.pixelSize() <= 0)
        f.setPixelSize(QFontMetrics(f).height());
    while (QFontMetrics(f).horizontalAdvance(sbMyDocs->text()) > sbMyDocs->width() - 2 &&
           f.pixelSize() > kSmallestPixelSize)
        f.setPixelSize(f.pixelSize() - 1);
    // The five buttons share the size found for the first, so that the column looks even.
    for (QToolButton* b : {sbMyDocs, sbDesktop, sbMyComp, sbCustom, sbTemp})
        b->setFont(f);
}

} // namespace tarn
