#pragma once
// TdlgShellOpenAdv: the drawing open dialog, made once per control and shown modally any
// number of times (ShowModal). The estimator browses the folders in a tree and a file list
// filtered by file type, jumps through shortcut buttons and recently visited folders, and
// picks a drawing; the chosen file, page and folder are read from the dialog after OK.
//
// The dialog owns the current-drawing buffer (TDrawingBuffer) with its raster/PDF image,
// PDF library and CAD box, which keep the drawing previewed last for the windows that open it
// next; the buffer's operations are reached through Buffer().
//
// Its settings live in the caller's section of the settings file and are written only when
// the dialog closes with OK:
//
//   [Open Dialog]
//   Folder List Item 1=/home/estimator/Plans
//   Tree Width=200
//   Show Preview Panel=1
//   Preview Width=225
//   Last Drawing Path=/home/estimator/Plans
//   View Style=3
//   Height Adjusted=0
//   Acrobat Nag Count=7

#include "display/ViewerTimer.h"
#include "files/DrawingBuffer.h"
#include "widgets/TarnDriveMapper.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeView;
class QFileSystemModel;

namespace tarn {

class TAeroWizardButton;
class TAdvPanel;
class TJamShellList;
class TMRUFileList;
class TTarnAdvComboBox;
class TTarnAdvEdit;
class TTarnAdvMessageDlg;
class TTarnAdvSpinEdit;
class TTarnJamShellCombo;
class TsgDXFBlock;

// Asks the host whether that file and page are already a drawing of the project.
using TTestAlreadyOpenEvent = std::function<void(TObject* Sender, const std::string& AFileName,
                                                 int APage, bool& AlreadyOpen)>;

class TdlgShellOpenAdv : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgShellOpenAdv(QWidget* parent = nullptr);
    ~TdlgShellOpenAdv() override;

    // Runs the dialog modally (answered by the script when one is active). 1 OK, 2 Cancel.
    // What the showing or a preview raised is neither shown nor raised: it ends the run (with
    // Cancel while the dialog is shown) and waits in TakePendingException for the caller,
    // which reports it as its own file open error. Settings that OK cannot store are reported
    // by the dialog itself ("Unable to write to ..."), and the run still ends with OK.
    int ShowModal();

    // ---- Controls -------------------------------------------------------------------------
    TTarnAdvGroupBox* Panel1 = nullptr;
    TAeroWizardButton* AeroWizardButton1 = nullptr;
    TTarnJamShellCombo* JamShellCombo1 = nullptr;
    TTarnAdvGlowButton* MoveUpBtn = nullptr;
    TTarnAdvGlowButton* NewFolderBtn = nullptr;
    TTarnAdvGlowButton* ListBtn = nullptr;
    TTarnAdvGlowButton* DetailsBtn = nullptr;
    TTarnAdvGlowButton* PreviewBtn = nullptr;
    TTarnAdvGlowButton* HelpBtn = nullptr;
    TTarnAdvGroupBox* Panel7 = nullptr;
    QToolButton* sbMyDocs = nullptr;
    QToolButton* sbDesktop = nullptr;
    QToolButton* sbMyComp = nullptr;
    QToolButton* sbCustom = nullptr;
    QToolButton* sbTemp = nullptr;
    // Holds the tree, the list panel and the preview panel; its handles are the splitters
    // between them.
    QSplitter* Splitter1 = nullptr;
    QTreeView* JamShellTree1 = nullptr;
    TAdvPanel* pnlList = nullptr;
    TJamShellList* JamShellList1 = nullptr;
    TTarnAdvGroupBox* pnlPreview = nullptr;
    TTarnVectorImage* LEADImage1 = nullptr;
    TTarnsgImage* CADPaintBox = nullptr;
    QLabel* lblLoadError = nullptr;
    QLabel* imgNotFound = nullptr;
    QLabel* Image1 = nullptr;
    TTarnAdvGroupBox* agbAlreadyOpen = nullptr;
    QLabel* lblAlreadyOpened = nullptr;
    QLabel* Label2 = nullptr;
    TTarnAdvEdit* FilenameEd = nullptr;
    QLabel* Label3 = nullptr;
    TTarnAdvComboBox* TypeCb = nullptr;
    TTarnAdvGlowButton* OpenPagesBtn = nullptr;
    TTarnAdvGlowButton* OpenFilesBtn = nullptr;
    TTarnAdvGroupBox* pnlPage = nullptr;
    QLabel* Label4 = nullptr;
    TTarnAdvSpinEdit* sePage = nullptr;
    TTarnAdvComboBox* cmbLayouts = nullptr;
    TMRUFileList* mruFolder = nullptr;
    QMenu* popFolder = nullptr;
    TTarnAdvMessageDlg* TarnMessageDlg = nullptr;

    TDrawingBuffer& Buffer() const { return *buffer_; }

    // ---- Properties -----------------------------------------------------------------------
    // Name and pattern pairs, each field followed by "|"; reads back the type items joined
    // by "|".
    std::string Filter() const;
    void SetFilter(const std::string& value);
    int FilterIndex() const;
    // An index outside the items is ignored.
    void SetFilterIndex(int value);
    const std::string& InitialPath() const { return fInitialPath; }
    void SetInitialPath(const std::string& value) { fInitialPath = value; }
    std::string CustomButtonCaption() const;
    void SetCustomButtonCaption(const std::string& value);
    const std::string& CustomButtonPath() const { return fCustomButtonPath; }
    void SetCustomButtonPath(const std::string& value) { fCustomButtonPath = value; }
    const std::string& AppName() const { return buffer_->AppName; }
    void SetAppName(const std::string& value) { buffer_->AppName = value; }
    void SetLocateName(const std::string& value);
    bool SingleFileMode() const;
    void SetSingleFileMode(bool value);
    bool PreviewEnabled() const;
    void SetPreviewEnabled(bool value);
    bool ShowPreviewButton() const { return fShowPreviewButton; }
    void SetShowPreviewButton(bool value);
    bool ShowListHint() const;
    void SetShowListHint(bool value);
    TTMSStyle Style() const { return Theme(); }
    void SetStyle(TTMSStyle value) { SetTheme(value); }
    bool IsLookup() const { return fIsLookup; }
    void SetIsLookup(bool value);
    const std::string& LookupFile() const { return fLookupFile; }
    void SetLookupFile(const std::string& value) { fLookupFile = value; }
    bool LookForInvalid() const { return fLookForInvalid; }
    void SetLookForInvalid(bool value) { fLookForInvalid = value; }
    // Names are looked at (LookForInvalid) and this file's name cannot be a drawing's.
    bool RefusesName(const std::string& path) const;
    bool EnableAcrobat() const { return fEnableAcrobat; }
    void SetEnableAcrobat(bool value) { fEnableAcrobat = value; }
    bool EnableVector() const { return fEnableVector; }
    void SetEnableVector(bool value) { fEnableVector = value; }
    // Adobe Acrobat is never found on this platform.
    bool AcrobatEnabled() const { return false; }
    // The full path of the selected list item.
    std::string FileName() const;
    // The chosen page: the CAD drawing's default layout, else the page spin's value.
    int Page() const;
    void SetPage(int value);
    int PageCount() const;
    int DefaultLayout() const { return buffer_->DefaultLayout(); }
    bool LoadAllPages() const { return fLoadAllPages; }
    bool LoadAllFiles() const { return fLoadAllFiles; }
    int AcrobatNagCount() const { return FAcrobatNagCount; }
    TTestAlreadyOpenEvent OnTestAlreadyOpened;
    TNotifyEvent OnChangeToVector;
    // Random(n): 0 to n - 1. Replaceable so that tests know the stored count.
    std::function<int(int n)> Random;

    void SetINIFile(const std::string& fileName) override;
    void SetINISection(const std::string& section) override;

    // Resets the buffer and the dialog's results.
    void Initialize();

    // ---- Browsing ---------------------------------------------------------------------------
    // The folder the list shows ("" for the "Computer" view).
    std::string ListFolder() const;
    // Shows a folder; network paths go through the drive mapper. False when it does not
    // exist.
    bool GoToFolder(const std::string& path);
    // When the help cursor is shown, shows that topic, resets the cursor and answers true.
    virtual bool ShowContextHelp(int helpContext);
    // The handlers of the controls, also for the tests.
    void btnOKClick(QObject* sender);
    void JamShellList1DblClick();
    void TypeCbChange();
    void ShortcutClick(QToolButton* button);
    void BackClick();
    void ForwardClick();
    void RebuildFolderMenu();
    void FilenameEdChange();
    void PreviewBtnClick();
    void ListViewClick(int viewStyle);
    void MoveUpClick();
    // Lays out the bottom row at the button panel's edge, or at the file list's right edge.
    void LayoutButtonsToPanel();
    void LayoutButtonsToList();
    void Panel1Resize();

    // ---- Preview and page choice ------------------------------------------------------------
    // The page timer: 100 ms after the last change of the page spin the page is loaded.
    TViewerTimer timPageChange{100};
    // Previews the selected file (the handler of the posted preview request): loads it into
    // the buffer, shows it with its page spin or layout list, asks OnTestAlreadyOpened and
    // decides which of OK, "Pages" and "Files" may be pressed.
    void UpdatePreview();
    // Queues UpdatePreview behind what the event loop is doing (the list's mouse handling);
    // requests made before it runs are one request.
    void PostPreviewRequest();
    // Runs UpdatePreview now, keeping its exceptions inside the dialog.
    void RunPreview();
    // A new selection disables OK, "Pages" and "Files" until its own preview has decided them.
    void ListSelectionChange();
    // Previews the selected file now when its posted request has not run yet, so that what
    // OK returns (page, kind, the buffer) is always the selected file's.
    void CatchUpPreview();
    // The preview steps; false (with "Unable to Load Drawing" shown) when a load step failed.
    bool PreviewRaster(const std::string& AFileName, int APage);
    bool PreviewAcrobat(const std::string& AFileName, int APage);
    bool PreviewVector(const std::string& AFileName, int APage);
    bool PreviewCAD(const std::string& AFileName, int APage);
    // The reminder to open PDF files with vector capabilities, shown every 5 to 10 Acrobat
    // PDF selections; true exactly when it was shown and answered Yes.
    bool ShowAcrobatReminder();
    void sePageChange();
    void timPageChangeTimer();
    void cmbLayoutsClick();
    const std::string& SelItemPath() const { return fSelItemPath; }

    // ---- Missing references of CAD drawings -------------------------------------------------
    // Asks where one missing file is; true with AFileName the path to use (relative to the
    // folder of the drawing being loaded when that is shorter). Ignore All sets XRefIgnoreAll.
    bool ResolveXRef(std::string& AFileName);
    // The CAD box's resolvers. A located reference's folder joins the drawing's search paths;
    // DGN references are refused; fonts are never asked for (texts use outline fonts).
    void ResolveCADXRef(TsgDXFBlock& AXRef, std::string& AFileName, bool& AIsResolve);
    void ResolveCADSHX(const std::string& AStyle, const std::string& ABigFont,
                       const std::vector<std::string>& AFonts, std::string& ASHXFont,
                       bool& AIsResolve);

protected:
    void FormShow() override;
    void FormActivate() override;
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;
    void afsDialogChange(TObject* sender) override;
    void pnlButtonsResize(TObject* sender) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void CreateTopRow();
    void CreateShortcutButtons();
    void CreateBrowsers();
    void CreatePreview();
    void CreateBottomRow();
    void ConnectHandlers();
    // Binds the page spin, the layout list, the page timer and the reference resolvers.
    void ConnectPreview();
    void ListFolderChanged();
    void UpdateBackForward();
    void FollowShortcut(const QString& path);
    void EnterFolder(const QString& path);
    void ApplyPreviewLayout();
    void FitShortcutButtonFont();
    void ListPanelResize();
    void SaveSettings();
    std::string MappedPath(const std::string& path);
    QString DocumentsFolder() const;
    int TreeWidth() const;
    int PreviewWidth() const;
    // Asks OnTestAlreadyOpened and shows "Drawing Already Opened" for its answer.
    bool TestAlreadyOpened(const std::string& AFileName, int APage);
    // Shows "Unable to Load Drawing" in place of the preview.
    void ShowUnableToLoad();
    // Takes the image's page count into the spin and clamps APage; shows the spin.
    void ShowPageSpin(int APageCount, int APage);

    std::unique_ptr<TDrawingBuffer> buffer_;
    std::unique_ptr<TTarnAdvMessageDlg> messageDlg_;
    QFileSystemModel* treeModel_ = nullptr;
    TTarnDriveMapper mapper_;
    std::string fInitialPath;
    std::string fCustomButtonPath;
    std::string fLocateName;
    std::string fLookupFile;
    std::string fSelItemPath;
    TbsFileType fFileType = bsft_Unknown;
    bool fBusy = false;
    bool previewPosted_ = false;
    // The file-name edit was typed in since the list's selection last changed.
    bool fNameTyped = false;
    // A preview request came while another preview ran: it is asked again afterwards.
    bool previewMissed_ = false;
    bool fIgnorePageChange = false;
    int fFolderListIndex = 0;
    bool fLoadAllPages = false;
    bool fLoadAllFiles = false;
    int fLoadedDocVector = -1;
    int FAcrobatNagCount = 0;
    bool FAcrobatNagShown = false;
    int fPreviewWidth = 224;
    int fFormBaseWidth = 550;
    bool fIsLookup = false;
    bool fLookForInvalid = false;
    bool fShowPreviewButton = true;
    bool fEnableAcrobat = false;
    bool fEnableVector = false;
    bool fSyncingTree = false;
    // The tree's and the preview panel's widths while the splitter cannot tell them.
    int treeWidth_ = 200;
    int previewWidth_ = 225;
};

} // namespace tarn
