// Drawing files of the multi-drawing window: choosing a drawing in the open dialog, adding
// every file of a folder or every page of a file to the project (in multi-preview mode each
// one shown for acceptance inside the busy dialog), re-pointing the current drawing at
// another file, and the file-kind test the host uses.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/OpenDialogFiles.h"
#include "files/dlgAdvUpdateDrawing.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/core/ScopeExit.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TarnAdvDigif.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"
#include "widgets/ScreenInfo.h"

#include <QDir>
#include <QScopedValueRollback>

namespace tarn {

// --- Choosing a drawing ---------------------------------------------------------------------

int TfrmAdvOSTakeoffMulti::BrowseDrawingFile(std::string& sFileName, int& iPage, bool SingleDrawing,
                                             bool DrawingManager)
{
    // The result is 0 for nothing chosen, 1 for a single drawing returned in sFileName and iPage,
    // 2 after a whole folder was handed on and 3 after the pages of a file were. Without an open
    // dialog the answer is 0.
    if (!fOpenDialog)
        return 0;
    if (!HaveRestored())
        RestoreSettings();
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    // The shown drawing goes into the cache under its own entry, so that coming back to it
    // does not read its file again.
    if (fSelectedViewer->DrawingLoaded() && engine.DrawingIndex() != -1 &&
        fSelectedViewer->DrawingIndex() >= 0) {
        // The engine reports the viewer type of its current entry, which need not be the drawing
        // on screen. The index is therefore moved to the shown drawing for the question and put
        // back afterwards. CAD drawings are not cached here.
        const int current = engine.DrawingIndex();
        engine.SetDrawingIndex(fSelectedViewer->DrawingIndex());
        const TTarnViewerType type = engine.ViewerType();
        if (type != tv_CAD)
            DrawingCache.CacheDrawing(fSelectedViewer->FullFileName(), type,
                                      fSelectedViewer->DrawingIndex(), fSelectedViewer->PageNo());
        engine.SetDrawingIndex(current);
    }

    TdlgShellOpenAdv& dialog = *fOpenDialog;
    dialog.HelpFile = HelpFile;
    dialog.Buffer().SetDoNotParse(true);
    dialog.SetSingleFileMode(SingleDrawing);
    // The starting folder is that of the given file; without a file name it is the folder last
    // used, and failing that the default one.
    dialog.SetInitialPath(!sFileName.empty()         ? ExtractFilePath(sFileName)
                          : !DrawingFilePath.empty() ? DrawingFilePath
                                                     : DefaultDrawingFilePath);
    dialog.SetEnableAcrobat(GetEnableAcrobat() && fUseAcrobat);
    dialog.SetEnableVector(fUseVector);
    dialog.SetPreviewEnabled(true);
    dialog.SetCustomButtonPath(DefaultDrawingFilePath);
    dialog.SetTheme(Theme());
    // Resets the caption on each way out from here on, exceptions included, so a title set for one
    // call does not linger into the next.
    const TScopeExit caption([&dialog] { dialog.SetDialogCaption("Open Drawing File"); });

    const int answer = dialog.ShowModal();
    // An error raised inside the dialog is collected here once it has closed, turned into a
    // message and reported to the caller as nothing chosen.
    if (dialog.TakePendingException()) {
        ShowMessage("Load Drawing",
                    "A file open error occurred in the BrowseDrawingFile method of Sirvella XL:"
                    "\n\nFile: " +
                        sFileName,
                    mtError, {mbOK});
        unsetCursor();
        return 0;
    }
    // Read back before the answer is looked at, so a switch made in the dialog holds even after
    // Cancel. Vector and Acrobat display exclude each other, hence the negation.
    fUseVector = dialog.EnableVector();
    fUseAcrobat = !fUseVector;
    if (answer != mrOk)
        return 0;
    const std::string chosen = dialog.FileName();
    DrawingFilePath = ExtractFilePath(chosen);
    DefaultDrawingFilePath = dialog.CustomButtonPath();
    // Both multiple choices add their drawings right here and leave sFileName and iPage untouched.
    if (dialog.LoadAllFiles()) {
        OpenFiles(DrawingFilePath, ExtractFileExt(chosen), DrawingManager);
        return 2;
    }
    if (dialog.LoadAllPages()) {
        OpenPages(chosen, dialog.PageCount(), DrawingManager);
        return 3;
    }
    sFileName = chosen;
    iPage = dialog.Page();
    return 1;
}

bool TfrmAdvOSTakeoffMulti::BrowseDrawingFile(const std::string& name, int page,
                                              std::string& chosen, int& chosenPage)
{
    // The outputs start as the given drawing, so they still hold it when the result is false. The
    // dialog runs in single-file mode, and an answer other than 1 counts as no choice.
    chosen = name;
    chosenPage = page;
    return BrowseDrawingFile(chosen, chosenPage, true, false) == 1;
}

bool TfrmAdvOSTakeoffMulti::DoReplaceDrawing()
{
    if (!fOpenDialog)
        return false;
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    fOpenDialog->SetDialogCaption("Open Drawing File");
    // Name and page are noted before browsing because the engine needs the old pair to find what
    // it should replace.
    const std::string oldName = engine.FullDrawingFileName();
    const int oldPage = engine.Page();
    std::string name = oldName;
    int page = oldPage;
    if (BrowseDrawingFile(name, page, true, false) != 1)
        return false;
    // Folders are left out of the comparison. Going from C:\a\Plan.pdf to D:\b\plan.pdf on the
    // same page counts as the same drawing in a new place and leads to the update dialog below;
    // another page or file name is a replacement.
    if (LowerCase(ExtractFileName(name)) != LowerCase(ExtractFileName(oldName)) ||
        page != oldPage) {
        fDwgFileUpdateType = 0;
        engine.ReplaceDrawingFileInfo(oldName, name, oldPage, page, engine.ViewerType());
        return true;
    }
    TdlgAdvUpdateDrawing update(this);
    update.SetINIFile(fSaver->IniName());
    update.HelpFile = HelpFile;
    // With a single folder in the project the dialog starts out set to update all drawings.
    update.SetAllDrawings(engine.PathCount() == 1);
    if (WhileBusy([&] { return ExecModal(update); }) != mrOk)
        return true;
    fDwgFileUpdateType = update.updateType();
    engine.UpdateDrawingPaths(name, page, fDwgFileUpdateType);
    engine.UsingBlank_or_NameChanged = true;
    return true;
}

bool TfrmAdvOSTakeoffMulti::IsSameDrawingType(int& OldType)
{
    const TbsFileType kind = DrawingFileType(TarnDrawListOS1.FullDrawingFileName());
    // The caller starts with -1. The first call stores the kind of the current drawing and returns
    // true, and later calls compare against it, so one variable carried through a loop tells
    // whether the drawings are of one kind.
    if (OldType == -1) {
        OldType = static_cast<int>(kind);
        return true;
    }
    return OldType == static_cast<int>(kind);
}

// --- Drawing entries -----------------------------------------------------------------------

bool TfrmAdvOSTakeoffMulti::HasDrawingEntry(const std::string& fileName, int page) const
{
    const TTarnDrawingListOS& list = TarnDrawListOS1.DrawingListOS();
    // An entry is identified by folder, file name and page together. A folder the list does not
    // know answers the question at once; nothing is added by asking.
    const int path = list.FindPath(ExtractFilePath(fileName), -1);
    return path >= 0 && list.IndexOf(ExtractFileName(fileName), page, path) >= 0;
}

TTarnViewerType TfrmAdvOSTakeoffMulti::LoadedDrawingViewerType() const
{
    // Without the dialog there is neither a loaded drawing nor an Acrobat switch to judge by, so
    // the default type is returned.
    if (!fOpenDialog)
        return tv_Default;
    // PDF pages: Acrobat's when it is there and switched on in the dialog, else vector.
    const bool acrobat = fOpenDialog->AcrobatEnabled() && fOpenDialog->EnableAcrobat();
    return DefaultViewerType(DrawingFileType(fOpenDialog->Buffer().LoadedDrawing()), !acrobat,
                             acrobat);
}

void TfrmAdvOSTakeoffMulti::AddNewDrawingEntry(const std::string& fileName, int page,
                                               bool unknownResolution)
{
    TTarnDrawingListOS& list = TarnDrawListOS1.DrawingListOS();
    // Must come first: the setters below take no index and work on the list's current entry, which
    // is the one just added. For the same reason callers that add several entries save the
    // engine's drawing index and restore it.
    list.AddDrawing(fileName, page, 4, 4);
    list.SetZoom(-1);
    list.SetViewerType(LoadedDrawingViewerType());
    // Marks the entry as not yet opened. CopyLoadedImageValues clears the mark once the values of
    // a loaded image are known.
    list.SetFirstOpen(true);
    if (unknownResolution) {
        list.SetDpiX(-1);
        list.SetDpiY(-1);
    }
}

// Fills the current entry from the image in the dialog's buffer. It has to run after
// AddNewDrawingEntry, whose placeholders it overwrites, and before the buffer is released.
void TfrmAdvOSTakeoffMulti::CopyLoadedImageValues()
{
    TTarnDrawingListOS& list = TarnDrawListOS1.DrawingListOS();
    const TDrawingBuffer& buffer = fOpenDialog->Buffer();
    const TTarnVectorImage& image = buffer.LeadImage();
    list.SetAcrobat_Multiplier(buffer.AcrobatMultiplier());
    list.SetDpiX(image.BitmapXRes());
    list.SetDpiY(image.BitmapYRes());
    list.SetSizeX(image.BitmapWidth());
    list.SetSizeY(image.BitmapHeight());
    // A rotation is taken over only in preview mode outside the drawing manager, where the drawing
    // was on screen; otherwise it is 0.
    list.SetRotation(MultiPreview && !fMultiLoadFromManager ? fSelectedViewer->Rotation() : 0);
    list.SetZoom(-1);
    list.SetViewerType(LoadedDrawingViewerType());
    list.SetFirstOpen(false);
}

// Offers the loaded drawing in the window and waits for the outcome; a result of 1 from
// StartFunction counts as accepted, and anything else as declined.
bool TfrmAdvOSTakeoffMulti::AcceptLoadedDrawing()
{
    ProcessMessages();
    doRestoretoFullSize();
    return StartFunction("(Open Drawing)", taNone) == 1;
}

// --- Several files or pages at once --------------------------------------------------------

// Two progress steps per drawing; the busy dialog's tag says whether the drawing manager asked.
void TfrmAdvOSTakeoffMulti::RunMultiLoad(const std::string& caption, int count, bool fromManager,
                                         const std::function<void()>& work)
{
    BusyDialog1.Caption = caption;
    BusyDialog1.SetProgressMax(2 * count);
    BusyDialog1.SetCancelVisible(true);
    BusyDialog1.SetProgressVisible(true);
    BusyDialog1.SetProgress(0);
    BusyDialog1.SetFormStyle(fsNormal);
    BusyDialog1.SetUseTimer(true);
    BusyDialog1.Tag = fromManager ? 1 : 0;
    // The busy dialog closes however its work ends. Closing runs pending messages, which may
    // raise, so it is called on both paths and never from a destructor.
    BusyDialog1.OnExecute = [this, work](TObject*) {
        try {
            work();
        } catch (...) {
            BusyDialog1.CloseDialog();
            throw;
        }
        BusyDialog1.CloseDialog();
    };
    BusyDialog1.Execute();
}

void TfrmAdvOSTakeoffMulti::OpenFiles(const std::string& StartDir, const std::string& FileExt,
                                      bool DrawingManager)
{
    // The request is stored in members because LoadFilesWork is started by the busy dialog and
    // takes no parameters of its own.
    fMultiLoadStartDir = IncludeTrailingPathDelimiter(StartDir);
    fMultiLoadFileExt = FileExt;
    fMultiLoadFromManager = DrawingManager;
    // "*" and the extension, without regard to case, as the Windows file search matches.
    const QDir folder(QString::fromStdString(fMultiLoadStartDir));
    // Hidden and system files are included. Sorting by name without regard to case fixes the order
    // in which the drawings are shown and added.
    const QStringList names =
        folder.entryList({"*" + QString::fromStdString(FileExt)},
                         QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    fMultiLoadFiles.clear();
    // A name the project text cannot hold is no drawing of it; the dialog refused it already.
    for (const QString& name : names)
        if (!IsRefusedDrawingName(name.toStdString()))
            fMultiLoadFiles.push_back(fMultiLoadStartDir + name.toStdString());
    // One file can stand for the rest because they share an extension. An empty folder leaves the
    // former type in place.
    if (!fMultiLoadFiles.empty())
        fFileType = DrawingFileType(fMultiLoadFiles.front());

    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const int current = engine.DrawingIndex();
    // Without a preview the files are not opened: each one not yet listed gets an entry for its
    // page 1, and the current drawing is then selected again.
    if (DrawingManager || !MultiPreview) {
        for (const std::string& file : fMultiLoadFiles)
            if (!HasDrawingEntry(file, 1))
                AddNewDrawingEntry(file, 1, false);
        engine.SetDrawingIndex(current);
        return;
    }
    RunMultiLoad("Loading Multiple " + FileExt + "Files.", static_cast<int>(fMultiLoadFiles.size()),
                 DrawingManager, [this] { LoadFilesWork(); });
}

void TfrmAdvOSTakeoffMulti::LoadFilesWork()
{
    const THourglassCursor hourglass;
    // The flag goes back to its former value on each way out, the returns after Cancel and
    // exceptions included.
    const QScopedValueRollback multiOpen(fMultiOpen, true);
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    const int count = static_cast<int>(fMultiLoadFiles.size());
    for (int n = 1; n <= count; ++n) {
        const std::string& file = fMultiLoadFiles[static_cast<size_t>(n - 1)];
        BusyDialog1.FocusOnDialog();
        ProcessMessages();
        BusyDialog1.SetStatusMessage("Loading " + ExtractFileName(file) + ".\nFile " +
                                     std::to_string(n) + " of " + std::to_string(count) + ".");
        ProcessMessages();
        bool accepted = false;
        // A file that is already in the project is not loaded again; its two progress steps are
        // made up at the end of the pass.
        if (!HasDrawingEntry(file, 1)) {
            // Clears the multiplier left by the file before, which CopyLoadedImageValues would
            // otherwise store with this one.
            buffer.SetAcrobatMultiplier(-1);
            if (LoadDrawingFile(file, 1, true))
                accepted = AcceptLoadedDrawing();
            ProcessMessages();
            // The first of the file's two steps. For the third file the bar goes from 4 to 5 here
            // and to 6 at the end of the pass.
            BusyDialog1.SetProgress(BusyDialog1.Progress() + 1);
            // Cancelling at this point also drops the file just accepted, since its entry is made
            // further down.
            if (BusyDialog1.Cancelled())
                return;
        }
        if (accepted) {
            const std::string loaded = buffer.LoadedDrawing();
            // Asked again because accepting ran StartFunction and pending messages, which may have
            // made the entry in the meantime; a second one must not follow.
            if (!HasDrawingEntry(loaded, 1)) {
                AddNewDrawingEntry(loaded, 1, false);
                CopyLoadedImageValues();
            }
            // Comes after the image values have been copied, since those are read from this
            // buffer. Releasing it per file keeps one drawing from piling up on the next.
            buffer.ReleaseBuffers(fFileType);
        }
        ProcessMessages();
        // Set as an absolute value, so skipped and loaded files end at the same mark: 2 after the
        // first, 4 after the second.
        BusyDialog1.SetProgress(2 * n);
        if (BusyDialog1.Cancelled())
            return;
        ProcessMessages();
    }
}

void TfrmAdvOSTakeoffMulti::OpenPages(const std::string& FileName, int PageCount,
                                      bool DrawingManager)
{
    fMultiLoadFileName = FileName;
    fMultiLoadPageCount = PageCount;
    fMultiLoadFromManager = DrawingManager;
    fFileType = DrawingFileType(FileName);
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const int current = engine.DrawingIndex();
    // Here the pages are listed without being loaded, so their resolution is passed as unknown and
    // both dpi values become -1.
    if (DrawingManager || !MultiPreview) {
        for (int page = 1; page <= PageCount; ++page)
            if (!HasDrawingEntry(FileName, page))
                AddNewDrawingEntry(FileName, page, true);
        engine.SetDrawingIndex(current);
        return;
    }
    RunMultiLoad("Loading Multiple Pages from " + ExtractFileName(FileName), PageCount,
                 DrawingManager, [this] { LoadPagesWork(); });
}

void TfrmAdvOSTakeoffMulti::LoadPagesWork()
{
    const THourglassCursor hourglass;
    const QScopedValueRollback multiOpen(fMultiOpen, true);
    // The pages are offered with no takeoff active; the action in use before comes back when the
    // method ends, however it ends.
    const QScopedValueRollback actionBack(fTabletAction, taNone);
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    TTarnDrawingListOS& list = TarnDrawListOS1.DrawingListOS();
    const std::string& file = fMultiLoadFileName;
    const int count = fMultiLoadPageCount;
    // The folder is entered once before the loop, as the pages share it and HasDrawingEntry looks
    // a drawing up by its folder first.
    list.AddPath(ExtractFilePath(file));
    for (int page = 1; page <= count; ++page) {
        BusyDialog1.FocusOnDialog();
        BusyDialog1.SetStatusMessage("Loading page " + std::to_string(page) + " of " +
                                     std::to_string(count) + ".");
        ProcessMessages();
        if (BusyDialog1.Cancelled())
            return;
        if (!HasDrawingEntry(file, page)) {
            buffer.SetAcrobatMultiplier(-1);
            const bool loaded = LoadDrawingFile(file, page, true);
            // Counted before the page is accepted. If the number is unchanged afterwards,
            // accepting added no entry and one is made below; if it has grown, the page is already
            // listed.
            const int entries = list.Count();
            ProcessMessages();
            // Checked between loading and accepting, so that a cancelled run does not offer one
            // more page.
            if (BusyDialog1.Cancelled())
                return;
            const bool accepted = loaded && AcceptLoadedDrawing();
            BusyDialog1.FocusOnDialog();
            // Page 3 stands at 5 here and at 6 when the pass is complete; a page that was skipped
            // goes straight to its even mark.
            BusyDialog1.SetProgress(2 * page - 1);
            if (BusyDialog1.Cancelled())
                return;
            if (accepted && list.Count() == entries) {
                AddNewDrawingEntry(file, page, false);
                CopyLoadedImageValues();
            }
            if (BusyDialog1.Cancelled())
                return;
        }
        BusyDialog1.SetProgress(2 * page);
        if (BusyDialog1.Cancelled())
            return;
    }
    // The pages come from one file, so the buffer is released once after the last page and not
    // between pages as LoadFilesWork does between files.
    buffer.ReleaseBuffers(fFileType);
}

} // namespace tarn
