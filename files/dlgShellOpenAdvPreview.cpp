// The open dialog's preview of the selected file, its page and layout choice, and the
// questions about missing references of CAD drawings.

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/PostedMessage.h"
#include "display/TarnCursors.h"
#include "display/cad/TarnsgImage.h"
#include "display/pdf/TarnPDFLibrary.h"
#include "display/pdf/TarnVectorImage.h"
#include "files/JamShellList.h"
#include "files/OpenDialogFiles.h"
#include "files/dlgResolve.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/cad/TsgCADImage.h"
#include "platform/core/ScopeExit.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/TarnAdvSpinEdit.h"

#include <QFileInfo>
#include <QLabel>
#include <algorithm>

namespace tarn {

namespace {

// Private window messages start at this value on Windows, so the preview request gets 1024 + 64 =
// 1088.
constexpr int kWmUser = 0x0400;
// Posted to the dialog itself: preview the selected list item.
constexpr int kPreviewMessage = kWmUser + 64;
constexpr int kResolveHelpContext = 7120;
constexpr const char* kReminderLineBreak = "\r\n";

} // namespace

// Ties the page controls and the loaders' callbacks to this dialog. The CAD resolvers are called
// in the middle of a load and answer through their reference parameters, while the buffer's
// callback asks ResolveXRef directly and returns the answer.
void TdlgShellOpenAdv::ConnectPreview()
{
    timPageChange.OnTimer = [this](TObject*) { Guarded([this] { timPageChangeTimer(); }); };
    connect(sePage, &QSpinBox::valueChanged, this, [this] { Guarded([this] { sePageChange(); }); });
    connect(cmbLayouts, qOverload<int>(&QComboBox::activated), this,
            [this] { Guarded([this] { cmbLayoutsClick(); }); });
    CADPaintBox->CADXRefResolver = [this](TsgDXFBlock& xref, std::string& fileName,
                                          bool& isResolved) {
        ResolveCADXRef(xref, fileName, isResolved);
    };
    CADPaintBox->CADSHXResolver = [this](const std::string& style, const std::string& bigFont,
                                         const std::vector<std::string>& fonts,
                                         std::string& shxFont, bool& isResolved) {
        ResolveCADSHX(style, bigFont, fonts, shxFont, isResolved);
    };
    buffer_->OnResolveXRef = [this](std::string& fileName) { return ResolveXRef(fileName); };
}

// At most one request is waiting at a time. Running quickly through the list therefore gives one
// preview, of whatever is selected when the message arrives.
void TdlgShellOpenAdv::PostPreviewRequest()
{
    if (previewPosted_)
        return;
    previewPosted_ = true;
    PostMessage(this, kPreviewMessage, 0, 0);
}

bool TdlgShellOpenAdv::event(QEvent* event)
{
    if (event->type() != TPostedMessage::EventType(kPreviewMessage))
        return TdlgAdvBasePanelNP::event(event);
    // Cleared before the preview runs, because a message box shown during it can let the selection
    // change, and that change must be able to post a new request.
    previewPosted_ = false;
    RunPreview();
    return true;
}

// Exceptions are caught here, so that a failed preview does not escape into Qt's event handling
// and the check for a missed request still follows.
void TdlgShellOpenAdv::RunPreview()
{
    try {
        UpdatePreview();
    } catch (...) {
        CaptureException(std::current_exception());
    }
    // A request that arrived during a running preview only left previewMissed_ behind. The nested
    // call still finds fBusy set and leaves the mark alone; the outer call gets here with fBusy
    // cleared and posts the request again.
    if (previewMissed_ && !fBusy) {
        previewMissed_ = false;
        PostPreviewRequest();
    }
}

void TdlgShellOpenAdv::ListSelectionChange()
{
    fNameTyped = false;
    const std::string path = FromQString(JamShellList1->SelectedPath());
    // For these selections no new preview will be loaded that could enable the buttons again, so
    // they are not disabled.
    if (path == fSelItemPath || !QFileInfo(JamShellList1->SelectedPath()).isFile() ||
        IsNeverPreviewed(path) || !IsDrawingFile(path)) {
        PostPreviewRequest();
        return;
    }
    // Until the new file has been previewed, the buttons still reflect the previous one. Disabling
    // them keeps the new file from being opened on the old result.
    for (QWidget* button : {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(OpenPagesBtn),
                            static_cast<QWidget*>(OpenFilesBtn)})
        button->setEnabled(false);
    PostPreviewRequest();
}

// Runs the preview at once instead of waiting for the message. A message still on its way then
// finds the path equal to fSelItemPath and loads nothing a second time.
void TdlgShellOpenAdv::CatchUpPreview()
{
    if (FromQString(JamShellList1->SelectedPath()) != fSelItemPath)
        RunPreview();
}

// ---- Preview ----------------------------------------------------------------------------------

void TdlgShellOpenAdv::UpdatePreview()
{
    // Reached from inside a running preview, for example through a dialog it shows. Loading a
    // second file now would disturb the first, so the request is only noted for RunPreview.
    if (fBusy) {
        previewMissed_ = true;
        return;
    }
    btnOK->setEnabled(!fIsLookup);
    if (JamShellList1->IsComputer() || !JamShellList1->HasSelection())
        return;
    const QFileInfo info(JamShellList1->SelectedPath());
    const std::string path = FromQString(JamShellList1->SelectedPath());
    if (info.isDir() || IsNeverPreviewed(path) || path == fSelItemPath || !IsDrawingFile(path))
        return;

    // The busy flag is cleared and the default cursor comes back however the preview ends.
    fBusy = true;
    const TScopeExit run([this] {
        fBusy = false;
        SetScreenCursor(crDefault);
    });
    lblAlreadyOpened->hide();
    // The document of the last vector preview is released once the image lets go of it. The
    // buffer's file name is cleared with it, so a later comparison cannot match a document that is
    // gone. -1 means that none is held.
    if (fLoadedDocVector > 0 && LEADImage1->CanRemove(fLoadedDocVector)) {
        buffer_->QuickPDF()->RemoveDocument(fLoadedDocVector);
        fLoadedDocVector = -1;
        buffer_->SetLoadedFileVector("");
    }
    // Stored before loading, so a file that fails is not loaded again by each further request for
    // the same selection.
    fSelItemPath = path;
    fFileType = DrawingFileType(path);
    LEADImage1->hide();
    CADPaintBox->hide();
    lblLoadError->hide();
    // The old preview is already hidden, so a file that has disappeared leaves the panel blank.
    if (!info.isFile())
        return;

    const std::string displayName = FromQString(info.fileName());
    const bool invalid = RefusesName(path);
    // In lookup mode only a file with the wanted name can be taken, in whatever folder it lies and
    // in whatever case it is written. When looking for plan.dwg, /old/PLAN.DWG matches.
    const bool lookupMatch = !fIsLookup || SameText(displayName, fLookupFile);
    btnOK->setEnabled(!invalid && lookupMatch);
    OpenFilesBtn->setEnabled(false);
    if (invalid) {
        DoMessage("Invalid Filename",
                  "The selected filename (" + displayName + ") contains an equal sign (=). " +
                      AppName() + " can not process filenames containing an " +
                      "equal sign. Please change the file name.",
                  mtError, TMsgDlgButtons{mbOK}, 0, mbOK);
        return;
    }

    // This must come before the load: ResolveXRef takes the drawing's folder from this edit. As
    // fBusy is set, FilenameEdChange does not act on the new text.
    FilenameEd->setText(ToQString(path));
    SetScreenCursor(crHourGlass);
    pnlPage->hide();
    const TDrawingBuffer& b = *buffer_;
    switch (fFileType) {
    case bsft_LEAD:
        // If the buffer already holds this file, the preview opens at the page loaded there;
        // another file starts at page 1. The CAD2 and PDF cases follow the same rule.
        PreviewRaster(path, path == b.LoadedFileLEAD() ? b.LoadedPageLEAD() : 1);
        break;
    case bsft_CAD:
        PreviewCAD(path, 1);
        break;
    case bsft_CAD2:
        PreviewCAD(path, path == b.LoadedFileCAD() ? b.LoadedPageCAD() : 1);
        break;
    case bsft_PDF:
        if (fEnableAcrobat) {
            if (path == b.LoadedFilePDF()) {
                // True from the reminder means the user chose vector capabilities, so the Acrobat
                // preview is skipped. fEnableVector is tested only afterwards and so sees a change
                // made by the OnChangeToVector handler.
                PreviewAcrobat(path, b.LoadedPagePDF());
            } else if (!ShowAcrobatReminder()) {
                buffer_->SetAcrobatMultiplier(-1);
                PreviewAcrobat(path, 1);
            }
        }
        if (fEnableVector)
            PreviewVector(path, path == b.LoadedFileVector() ? b.LoadedPageVector() : 1);
        break;
    default:
        return;
    }

    // Hidden controls take no space: the shown one is aligned now.
    AlignControls(pnlPreview);
    // The page is read after the preview, which may have replaced the requested one.
    const bool already = TestAlreadyOpened(path, sePage->value());
    // The error label doubles as the result of the load. isHidden() is used because it reports an
    // explicit hide(), even while the dialog itself is not on screen.
    const bool ok = lblLoadError->isHidden() && !already && lookupMatch;
    btnOK->setEnabled(ok);
    // The page panel shows only with more than one page or layout, so this button stays off for a
    // single one.
    OpenPagesBtn->setEnabled(ok && !pnlPage->isHidden());
    OpenFilesBtn->setEnabled(ok && !SameText(ExtractFileExt(path), ".dwg"));
}

bool TdlgShellOpenAdv::TestAlreadyOpened(const std::string& AFileName, int APage)
{
    bool already = false;
    // Without a handler, no file counts as already open.
    if (OnTestAlreadyOpened)
        OnTestAlreadyOpened(this, AFileName, APage, already);
    if (already) {
        // The label takes its final size first, since its width decides where it is centred: 120
        // wide in a box of 300 goes to x = 90.
        lblAlreadyOpened->adjustSize();
        lblAlreadyOpened->move((agbAlreadyOpen->width() - lblAlreadyOpened->width()) / 2,
                               lblAlreadyOpened->y());
    }
    lblAlreadyOpened->setVisible(already);
    return already;
}

// Showing the label also tells UpdatePreview that the load failed, which keeps OK disabled.
void TdlgShellOpenAdv::ShowUnableToLoad()
{
    LEADImage1->hide();
    CADPaintBox->hide();
    lblLoadError->show();
}

void TdlgShellOpenAdv::ShowPageSpin(int APageCount, int APage)
{
    // Changing the maximum or the value emits valueChanged, which would start the page timer and
    // load the page again.
    fIgnorePageChange = true;
    sePage->setMaximum(std::max(APageCount, 1));
    // A page outside the file falls back to 1: of 5 pages, page 3 is kept, while 0 and 9 become 1.
    // A page count of 0 still leaves a maximum of 1.
    sePage->setValue(APage < 1 || APage > APageCount ? 1 : APage);
    fIgnorePageChange = false;
    pnlPage->setVisible(APageCount > 1);
    sePage->show();
    cmbLayouts->hide();
}

bool TdlgShellOpenAdv::PreviewRaster(const std::string& AFileName, int APage)
{
    LEADImage1->UsingPDFLibrary = false;
    // The page is loaded only if the file could be opened, and a page below 1 is raised to 1.
    if (!buffer_->OpenRasterFile(AFileName) || !buffer_->LoadRasterPage(std::max(APage, 1))) {
        ShowUnableToLoad();
        return false;
    }
    ShowPageSpin(LEADImage1->InfoTotalPages(), APage);
    buffer_->SetLastOpen(fo_LEAD);
    return true;
}

// Adobe Acrobat does not exist here: LoadPDF refuses, and the preview says so.
bool TdlgShellOpenAdv::PreviewAcrobat(const std::string& AFileName, int APage)
{
    LEADImage1->UsingPDFLibrary = false;
    if (!buffer_->LoadPDF(AFileName, APage)) {
        ShowUnableToLoad();
        return false;
    }
    LEADImage1->show();
    ShowPageSpin(LEADImage1->InfoTotalPages(), APage);
    buffer_->SetLastOpen(fo_Acrobat);
    return true;
}

bool TdlgShellOpenAdv::PreviewVector(const std::string& AFileName, int APage)
{
    buffer_->SetDefaultPDFOpen(fo_Vector);
    // Forgets the previous name before the new file is opened. The caller worked out APage from
    // that name before the call, so the page is not lost.
    buffer_->SetLoadedFileVector("");
    if (!buffer_->OpenVectorFile(AFileName, -1) ||
        !buffer_->LoadVectorPage(std::max(APage, 1), -1)) {
        ShowUnableToLoad();
        return false;
    }
    // Kept so that the next UpdatePreview can remove this document.
    fLoadedDocVector = LEADImage1->PDFDocument();
    LEADImage1->show();
    ShowPageSpin(LEADImage1->InfoTotalPages(), APage);
    return true;
}

bool TdlgShellOpenAdv::PreviewCAD(const std::string& AFileName, int APage)
{
    SetScreenCursor(crHourGlass);
    pnlPage->hide();
    // A lookup ignores missing references without asking. Otherwise this resets the choice, so an
    // "ignore all" given for the previous drawing does not carry over to this one.
    buffer_->SetXRefIgnoreAll(fIsLookup);
    buffer_->SetSHXIgnoreAll(fIsLookup);
    buffer_->SetXRefSearchPath("");
    if (!buffer_->OpenCADFile(AFileName) || CADPaintBox->Image() == nullptr) {
        ShowUnableToLoad();
        SetScreenCursor(crDefault);
        return false;
    }
    TsgCADImage& image = *CADPaintBox->Image();
    image.IsShowLineWeight = true;
    image.UseWinEllipse = true;
    image.DrawMode = dmNormal;
    image.BackgroundColor = clWhite;
    image.DefaultColor = clBlack;
    CADPaintBox->show();
    // The box takes its place in the panel before the drawing is fitted to it.
    AlignControls(pnlPreview);
    if (fFileType == bsft_CAD2) {
        cmbLayouts->clear();
        // Empty layouts are left out, so a position in the combo may differ from the layout's
        // index; the index is kept as item data. If layout 1 of 0, 1 and 2 is empty, position 1
        // carries index 2.
        for (int i = 0; i < image.LayoutsCount(); ++i)
            if (!image.Layouts(i).Empty())
                cmbLayouts->addItem(ToQString(image.Layouts(i).Name), i);
        // A page below 1 or beyond the list shows the first layout.
        cmbLayouts->setCurrentIndex(APage >= 1 && APage <= cmbLayouts->count() ? APage - 1 : 0);
        // setCurrentIndex does not emit activated, so cmbLayoutsClick does not run and the layout
        // has to be selected here.
        if (cmbLayouts->count() > 0)
            buffer_->SelectCADLayout(cmbLayouts->currentData().toInt());
        cmbLayouts->show();
        sePage->hide();
        pnlPage->setVisible(cmbLayouts->count() > 1);
    } else {
        // One drawing (its default layout): the hidden spin must not report the page count
        // of the file previewed before.
        fIgnorePageChange = true;
        // Lowering the maximum can change the value and emit valueChanged, hence the flag around
        // it.
        sePage->setMaximum(1);
        fIgnorePageChange = false;
        TsgDXFLayout& layout = image.Layouts(buffer_->DefaultLayout());
        if (&image.CurrentLayout() != &layout)
            image.SetCurrentLayout(layout);
        CADPaintBox->OpenDrawing();
        image.CustomDraw = false;
    }
    buffer_->SetLastOpen(fo_CAD);
    SetScreenCursor(crDefault);
    return true;
}

// ---- Page choice ------------------------------------------------------------------------------

void TdlgShellOpenAdv::sePageChange()
{
    // The page is loaded by the timer, not here. Changes made by code are filtered out by the
    // flag.
    if (!fIgnorePageChange)
        timPageChange.Start();
}

void TdlgShellOpenAdv::cmbLayoutsClick()
{
    if (ShowContextHelp(pnlPage->property("helpContext").toInt()))
        return;
    if (cmbLayouts->currentIndex() >= 0)
        buffer_->SelectCADLayout(cmbLayouts->currentData().toInt());
}

void TdlgShellOpenAdv::timPageChangeTimer()
{
    // Stopped first, so one change of page leads to one load.
    timPageChange.Stop();
    const int page = std::min(sePage->value(), sePage->maximum());
    if (page <= 0)
        return;
    // Writing the page back must not start the timer again.
    fIgnorePageChange = true;
    sePage->setValue(page);
    fIgnorePageChange = false;
    // A page whose load or already-opened test failed cannot be taken.
    for (QWidget* button : {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(OpenPagesBtn),
                            static_cast<QWidget*>(OpenFilesBtn)})
        button->setEnabled(false);
    const TScopedScreenCursor hourglass(crHourGlass);
    buffer_->SetAcrobatMultiplier(-1);
    TDrawingBuffer& b = *buffer_;
    bool loaded = false;
    std::string file;
    // Each branch reloads from the file its loader already holds. CAD drawings have none, since
    // their previews do not offer the page spin.
    if (fFileType == bsft_PDF && fEnableAcrobat) {
        file = b.LoadedFilePDF();
        loaded = b.LoadPDF(file, page);
    } else if (fFileType == bsft_PDF && b.DefaultPDFOpen() == fo_Vector) {
        file = b.LoadedFileVector();
        loaded = b.LoadVectorPage(page, -1);
    } else if (fFileType == bsft_LEAD || fFileType == bsft_PDF) {
        file = b.LoadedFileLEAD();
        loaded = b.LoadRasterPage(page);
    }
    // A page that could not be loaded must not be taken with OK.
    if (!loaded)
        ShowUnableToLoad();
    // The test is made per page, so turning the page can enable or disable OK for the same file.
    const bool already = TestAlreadyOpened(file, page);
    const bool ok =
        loaded && !already && (!fIsLookup || SameText(ExtractFileName(file), fLookupFile));
    btnOK->setEnabled(ok);
    OpenPagesBtn->setEnabled(!pnlPage->isHidden() && ok);
    OpenFilesBtn->setEnabled(ok);
}

// Returns true only when the user picks vector capabilities. Without a handler to make that
// change, or once the question has been asked, it does nothing.
bool TdlgShellOpenAdv::ShowAcrobatReminder()
{
    if (FAcrobatNagShown || !OnChangeToVector)
        return false;
    // Counts down the calls and asks on the one that reaches 0. Starting from 3, the first two
    // calls return false and the third asks.
    if (--FAcrobatNagCount > 0)
        return false;
    const int answer = TarnMessageDlg->TarnMessageDlg(
        "Open Drawing",
        std::string("You have selected a PDF to be opened with Adobe Acrobat. Opening drawings "
                    "with Acrobat does not provide vector capablities. Quorvan recommends "
                    "opening all PDF's with vector capabilities.") +
            kReminderLineBreak + "Press Yes to open PDF's with vector capabilities." +
            kReminderLineBreak + "Press No to continue to use Acrobat to open PDF's.",
        mtConfirmation, mbYesNo, 0, mbYes);
    if (answer == mrYes)
        OnChangeToVector(this);
    // Sets the next countdown: with Random(6) giving 0 to 5, that is 5 to 10 calls.
    FAcrobatNagCount = Random(6) + 5;
    FAcrobatNagShown = true;
    return answer == mrYes;
}

// ---- Missing references -----------------------------------------------------------------------

bool TdlgShellOpenAdv::ResolveXRef(std::string& AFileName)
{
    // The question interrupts a load, so the cursor in force is put back afterwards for the rest
    // of it.
    const TCursor saved = ScreenCursor();
    bool resolved = false;
    {
        // The inner block destroys the dialog before this window is raised and the cursor
        // restored.
        TdlgResolve resolve(this);
        resolve.SetINIFile(PosSaver->IniName());
        resolve.SetUseINI(true);
        resolve.SetAppColor(AppColor());
        resolve.SetTheme(Theme());
        resolve.BasePath = ExtractFilePath(FromQString(FilenameEd->text()));
        resolve.FileName = AFileName;
        resolve.XRef = true;
        resolve.HelpFile = HelpFile;
        resolve.HelpContext = kResolveHelpContext;
        resolve.NameMissingFile();
        // The file name is changed only on OK. After a cancel, the "ignore all" choice goes to the
        // buffer, where ResolveCADXRef reads it before asking about the next reference.
        if (ExecModal(resolve) == mrOk) {
            AFileName = resolve.FileName;
            resolved = true;
        } else {
            buffer_->SetXRefIgnoreAll(resolve.IgnoreAll);
        }
    }
    raise();
    SetScreenCursor(saved);
    return resolved;
}

void TdlgShellOpenAdv::ResolveCADXRef(TsgDXFBlock&, std::string& AFileName, bool& AIsResolve)
{
    // AIsResolve keeps the value the caller passed in.
    if (buffer_->XRefIgnoreAll())
        return;
    // Asking for another location would not help with an unsupported format, so the user is told
    // and the reference stays unresolved.
    if (SameText(ExtractFileExt(AFileName), ".dgn")) {
        DoMessage("Unsupported Reference Type", "Sirvella XL does not support DGN files.",
                  mtInformation, TMsgDlgButtons{mbOK}, 0, mbOK);
        AIsResolve = false;
        return;
    }
    AIsResolve = ResolveXRef(AFileName);
    // The folder of the file just found joins the converter's search paths, for the references
    // still to come.
    if (AIsResolve && CADPaintBox->Image() != nullptr)
        CADPaintBox->Image()->Converter().XRefSearchPaths.push_back(ExtractFilePath(AFileName));
}

// A missing font is reported as unresolved without asking, and the font name is left unchanged.
void TdlgShellOpenAdv::ResolveCADSHX(const std::string&, const std::string&,
                                     const std::vector<std::string>&, std::string&,
                                     bool& AIsResolve)
{
    AIsResolve = false;
}

} // namespace tarn
