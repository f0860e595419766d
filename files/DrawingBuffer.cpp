/*
 * Loads raster, PDF and CAD drawings for the viewer and remembers, for each kind, which file and
 * page are held, so that asking for them again takes a short cut. A load opens the file, then
 * chooses the page or layout, and then notes the kind in fLastOpen, which the general queries go
 * by. Raster and PDF pages share the one image, so fLEADBufferContents tells which of them fills
 * it; CAD drawings live in their own box. ResizeTIF scales the loaded bitmap, on request behind a
 * busy window, and corrects its resolution.
 */
#include "files/DrawingBuffer.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/TarnCursors.h"
#include "display/cad/TarnsgImage.h"
#include "display/pdf/PDFErrorText.h"
#include "display/pdf/TarnPDFLibrary.h"
#include "display/pdf/TarnVectorImage.h"
#include "files/ReferencePaths.h"
#include "platform/cad/CadExceptions.h"
#include "platform/cad/CadTables.h"
#include "platform/raster/RasterCodes.h"
#include "widgets/ScreenInfo.h"

#include <QIODevice>
#include <array>
#include <exception>
#include <filesystem>

namespace tarn {

namespace {

// The longest side in pixels that the automatic choice of a factor aims for; a factor given by the
// caller is not held to it.
constexpr int kMaxRasterSide = 10000;
constexpr int kDisplayModeLoaded = 1096;
constexpr int kResampleBicubic = 2;
constexpr int kLibraryErrorFirst = 101;
constexpr int kLibraryErrorLast = 998;
// The image's code for a PDF document that is neither used through the library nor vector.
constexpr int kNotVectorDocument = -pdfNotVectorDocument;
constexpr int kLoadFailedBase = -pdfLoadFailedBase;
constexpr const char* kLineBreak = "\r\n";

int RoundToInt(double value)
{
    return static_cast<int>(Round(value));
}

bool IsExistingFile(const std::string& path)
{
    // The overload with an error code answers false for a path that cannot be examined, where the
    // other one would throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool SamePoint(const TFPoint& a, const TFPoint& b)
{
    // Compared exactly, without tolerance: lines whose ends differ by the smallest amount are not
    // joined.
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

} // namespace

// A factor of -1 asks for the largest of the tried factors that brings both rounded sides within
// the limit; any other is used as given. For 15000 by 12000, 0.7 still leaves 10500, so 0.6 is
// taken and gives 9000 by 7200. A bitmap that fits already would get 0.9 as well, which is why
// ResizeTIF turns bitmaps below the limit away first.
TResizeTarget ComputeResizeSize(int width, int height, double factor)
{
    if (factor == -1) {
        static constexpr std::array<double, 7> tried{0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3};
        bool found = false;
        for (double f : tried)
            if (RoundToInt(height * f) <= kMaxRasterSide &&
                RoundToInt(width * f) <= kMaxRasterSide) {
                factor = f;
                found = true;
                break;
            }
        // Even 0.3 was not enough, so both sides are halved until they fit. For 40000 by 20000,
        // 0.3 leaves 12000; two halvings give 10000 by 5000 and a factor of 0.25.
        if (!found) {
            factor = 1;
            int w = width, h = height;
            while (w > kMaxRasterSide || h > kMaxRasterSide) {
                w /= 2;
                h /= 2;
                factor /= 2;
            }
        }
    }
    return {factor, RoundToInt(width * factor), RoundToInt(height * factor)};
}

TDrawingBuffer::TDrawingBuffer(TTarnVectorImage& image, TTarnsgImage& cadBox, QWidget* busyOwner)
    : BusyDialog1(busyOwner), fImage(image), fCADBox(cadBox)
{
    BusyDialog1.SetFormStyle(fsStayOnTop);
    BusyDialog1.SetScreenCenter(true);
    BusyDialog1.OnExecute = [this](TObject*) {
        // The window closes also when the work raises; the exception then reaches Execute.
        // Closing runs pending messages, which may raise, so it never runs in a destructor.
        try {
            // The answer travels to ResizeTIF through this field. It is cleared there before the
            // window runs, so work that did not finish counts as not resized.
            busyResult_ = ResizeWork(true);
        } catch (...) {
            BusyDialog1.CloseDialog();
            throw;
        }
        BusyDialog1.CloseDialog();
    };
    SetDefaultPDFOpen(fo_Vector);
    Initialize();
}

TDrawingBuffer::~TDrawingBuffer()
{
    // The image is only referenced, so it must still be alive here. Its pointer to the library
    // about to be destroyed is taken back, while a library that someone else has put in since is
    // left alone.
    if (fImage.QuickPDF == fQuickPDF.get())
        fImage.QuickPDF = nullptr;
}

// An empty name and page -1 stand for nothing held. Only the records are reset: the bitmap and the
// CAD picture themselves stay until a later load replaces them.
void TDrawingBuffer::EmptySlots()
{
    fLoadedFileLEAD.clear();
    fLoadedPageLEAD = -1;
    fLoadedFileAcrobat.clear();
    fLoadedPageAcrobat = -1;
    fLoadedFileCAD.clear();
    fLoadedPageCAD = -1;
    fLoadedFileVector.clear();
    fLoadedPageVector = -1;
    fLastOpen = fo_None;
    fLEADBufferContents = fo_None;
}

// Makes the next load read its file again and forgets the resize factor, but keeps the PDF library
// and the search path, which Initialize replaces.
void TDrawingBuffer::Forget()
{
    EmptySlots();
    fAcrobatMultiplier = -1;
    fResizeMult = 1;
    FReloaded = false;
}

void TDrawingBuffer::Initialize()
{
    EmptySlots();
    fXRefSearchPath.clear();
    // The image must not keep a library that is about to go.
    fImage.QuickPDF = nullptr;
    fQuickPDF = std::make_unique<TTarnPDFLibrary>();
    fImage.QuickPDF = fQuickPDF.get();
}

// ---- Raster ---------------------------------------------------------------------------------

bool TDrawingBuffer::LoadLead(const std::string& NewFileName, int NewPage)
{
    // Starts false and is set by each step that really reads something, so it stays false when
    // both the file and the page take their short cuts.
    FReloaded = false;
    if (!OpenRasterFile(NewFileName) || !LoadRasterPage(NewPage))
        return false;
    fImage.QueryNewPalette();
    fLastOpen = fo_LEAD;
    fLEADBufferContents = fo_LEAD;
    WarnIfIncomplete(fEndLEAD, NewFileName);
    return true;
}

bool TDrawingBuffer::OpenRasterFile(const std::string& AFileName)
{
    // A raster page is never read through the PDF library: its page number and page count
    // are the raster file's.
    fImage.UsingPDFLibrary = false;
    // The name alone is not enough: a PDF opened since then has taken over the image, and the
    // raster file must then be read again.
    if (AFileName == fLoadedFileLEAD && fLEADBufferContents == fo_LEAD) {
        fLEADBufferContents = fo_LEAD;
        fLastOpen = fo_LEAD;
        return true;
    }
    FReloaded = true;
    // Cleared before the attempt, so that a failure leaves no file on record and the next request
    // tries again.
    fLoadedFileLEAD.clear();
    // The file's data is read before its bitmap, so that unequal resolutions are refused without
    // loading the whole page.
    if (!fImage.GetFileInfo(AFileName, 1)) {
        ShowLoadError(AFileName);
        return false;
    }
    const int xres = fImage.InfoXRes(), yres = fImage.InfoYRes();
    if (xres != yres) {
        fImage.DoMessage("Error Opening Drawing",
                         "This drawing has a horizontal resolution of " + std::to_string(xres) +
                             " dpi and a vertical resolution of " + std::to_string(yres) +
                             " dpi. " + AppName +
                             " does  not support drawings with different horizontal and " +
                             "vertical resolutions.",
                         mtError, TMsgDlgButtons{mbOK}, 0, mbOK);
        return fImage.ReportLoad(false);
    }
    if (!fImage.Load(AFileName, fImage.InfoBits(), 1, fImage.InfoTotalPages())) {
        ShowLoadError(AFileName);
        return false;
    }
    fLoadedFileLEAD = AFileName;
    // Page 1 has just been loaded but is not recorded. With -1 here LoadRasterPage runs in full
    // and sets up palette, display mode and resolution for the page asked for, even if that is
    // page 1.
    fLoadedPageLEAD = -1;
    fEndLEAD.Read(AFileName, fImage.InfoIncomplete());
    fAcrobatMultiplier = -1;
    fLEADBufferContents = fo_LEAD;
    fLastOpen = fo_LEAD;
    return true;
}

bool TDrawingBuffer::LoadRasterPage(int APage)
{
    if (APage == fLoadedPageLEAD && fLEADBufferContents == fo_LEAD) {
        fImage.show();
        fImage.ForceRepaint();
        return true;
    }
    FReloaded = true;
    fResizeMult = 1;
    // Freed before the load, so the old and the new page do not take up memory together.
    fImage.FreeBitmap();
    const int bits = fImage.InfoBits();
    const int pages = fImage.InfoTotalPages();
    if (!fImage.Load(fLoadedFileLEAD, bits, APage, pages)) {
        // The bitmap is gone: no page of the file is held any more, so the next request for
        // the page held before must read it again instead of taking the short cut.
        fLoadedPageLEAD = -1;
        // The image answers its error codes as positive numbers.
        if (fImage.LastError() == -RASTER_ERR_PAGE_NOT_FOUND)
            ShowMissingPage(fLoadedFileLEAD, APage, pages);
        else
            ShowLoadError(fLoadedFileLEAD);
        return false;
    }
    fLoadedPageLEAD = APage;
    // Once a file was found to be incomplete it stays so; a page that reads to its end does not
    // take the mark away.
    fEndLEAD.Incomplete = fEndLEAD.Incomplete || fImage.InfoIncomplete();
    fImage.QueryNewPalette();
    fImage.SetDisplayMode(kDisplayModeLoaded);
    fImage.ChangeTo8Bit();
    const int xres = fImage.BitmapXRes(), yres = fImage.BitmapYRes();
    fImage.UpdateDrawingBitmap();
    fImage.UpdateDPI(xres, yres);
    fImage.show();
    fImage.UpdateFileInfo(fLoadedFileLEAD, APage, pages);
    fImage.ForceRepaint();
    fLEADBufferContents = fo_LEAD;
    return true;
}

void TDrawingBuffer::ShowLoadError(const std::string& AFileName)
{
    const std::string text = "Error " + std::to_string(fImage.LastError()) + " occurred " +
                             "opening the drawing file " + kLineBreak + AFileName + kLineBreak +
                             kLineBreak + fImage.ErrorMsg();
    // A load may have put up the hourglass; the normal pointer is shown while the message waits
    // for an answer.
    TScopedScreenCursor cursor(crDefault);
    Message("Error Opening Drawing", text);
}

void TDrawingBuffer::ShowMissingPage(const std::string& AFileName, int APage, int APageCount)
{
    const std::string text = "The drawing file" + std::string(kLineBreak) + AFileName + kLineBreak +
                             "has no page " + std::to_string(APage) + ": it has " +
                             std::to_string(APageCount) + (APageCount == 1 ? " page." : " pages.");
    TScopedScreenCursor cursor(crDefault);
    Message("Error Opening Drawing", text);
}

void TDrawingBuffer::SetLoadedFileLEAD(const std::string& Value)
{
    if (Value == fLoadedFileLEAD)
        return;
    // An empty name just drops the record and leaves the bitmap. Any other name opens the file at
    // once; a failure is shown to the user but not returned, so the caller must look at the
    // record.
    if (Value.empty())
        fLoadedFileLEAD.clear();
    else
        OpenRasterFile(Value);
}

// ---- Acrobat (absent) -----------------------------------------------------------------------

bool TDrawingBuffer::LoadPDF(const std::string&, int)
{
    return false;
}

void TDrawingBuffer::ReleaseBuffers(TbsFileType FileType)
{
    if (FileType != bsft_PDF || fLoadedFileAcrobat.empty())
        return;
    fLoadedFileAcrobat.clear();
    fLoadedPageAcrobat = -1;
}

void TDrawingBuffer::SetLoadedFilePDF(const std::string& Value)
{
    if (Value.empty())
        ReleaseBuffers(bsft_PDF);
}

// ---- PDF library ----------------------------------------------------------------------------

void TDrawingBuffer::SetDefaultPDFOpen(TTarnOpenType Value)
{
    fDefaultPDFOpen = Value;
    fImage.UsingPDFLibrary = Value == fo_Vector;
}

// Notes the document as open with no page chosen, both in the image and here. Without the -1, a
// page number left from the former document could satisfy LoadVectorPage's short cut. The image
// belongs to the PDF from now on, so the raster short cut no longer applies.
void TDrawingBuffer::RecordVector(const std::string& AFileName)
{
    fEndVector.Read(AFileName, fImage.QuickPDF != nullptr && fImage.QuickPDF->DocumentEndsEarly());
    fImage.SetPage(-1);
    fLoadedFileVector = AFileName;
    fLoadedPageVector = -1;
    fAcrobatMultiplier = -1;
    fLEADBufferContents = fo_Vector;
    fLastOpen = fo_Vector;
}

bool TDrawingBuffer::OpenVectorFile(const std::string& AFileName, int DPI)
{
    // A positive number means that the library has the file open already; that document is
    // selected and its number handed to the load below.
    const int document = fImage.IsPDFLoaded(AFileName);
    if (document > 0)
        fImage.SelectDocument(document);
    // The resolution counts too: the same file at another DPI is loaded again.
    if (AFileName == fLoadedFileVector && fLEADBufferContents == fo_Vector &&
        fImage.BitmapXRes() == DPI)
        return true;
    fImage.SetDisplayMode(kDisplayModeLoaded);
    const bool loaded = fImage.LoadPDFFile(AFileName, 1, document);
    const int error = fImage.LastError();
    if (fDefaultPDFOpen == fo_Vector) {
        // While PDFs are shown through the library, a document that is not vector still counts as
        // opened. Outside that mode the same code sends the file to the raster reader further
        // down.
        if (loaded || error == kNotVectorDocument) {
            RecordVector(AFileName);
            return true;
        }
        // The library's own codes lie on top of a base. What is left after taking it off is a
        // library code if it runs from 101 to 998; other errors get the image's text through
        // ShowLoadError.
        const int libraryCode = error - kLoadFailedBase;
        if (libraryCode >= kLibraryErrorFirst && libraryCode <= kLibraryErrorLast) {
            // The library's text alone names neither the file nor why it could not be read.
            const std::string paragraph = std::string(kLineBreak) + kLineBreak;
            const std::string reason = fImage.QuickPDF ? fImage.QuickPDF->LastErrorReason() : "";
            Message("PDF Error", PDFLibraryErrorText(libraryCode) + paragraph + AFileName +
                                     (reason.empty() ? "" : paragraph + reason));
        } else {
            ShowLoadError(AFileName);
        }
        return false;
    }
    if (loaded) {
        RecordVector(AFileName);
        return true;
    }
    if (error == kNotVectorDocument) {
        // The engine is switched on before the file is tried as a raster. When that works,
        // OpenRasterFile records it as a raster drawing, so later queries answer with the raster
        // file and page.
        fImage.SetUsePDFEngine(true);
        return OpenRasterFile(AFileName);
    }
    ShowLoadError(AFileName);
    return false;
}

bool TDrawingBuffer::OpenVectorStream(QIODevice& AStream, int DPI)
{
    // A stream has no file name, so this one goes on record and into the error text. Because all
    // streams share it, no short cut is tried and the stream is read each time.
    static const std::string kStreamName = "Stream";
    fImage.SetDisplayMode(kDisplayModeLoaded);
    fImage.UpdateDPI(DPI, DPI);
    if (!fImage.LoadPDFStream(AStream, 1) && fImage.LastError() != kNotVectorDocument) {
        ShowLoadError(kStreamName);
        return false;
    }
    RecordVector(kStreamName);
    return true;
}

bool TDrawingBuffer::LoadVectorPage(int APage, int DPI)
{
    // Comparing the page is enough, because RecordVector resets it to -1 whenever a document is
    // opened: an equal number belongs to the present one.
    if (APage == fLoadedPageVector && fLEADBufferContents == fo_Vector)
        return true;
    // Pages count from 1. A number outside the document is refused before the image is changed,
    // with the page on record dropped.
    if (const int pages = fImage.InfoTotalPages(); APage < 1 || APage > pages) {
        fLoadedPageVector = -1;
        ShowMissingPage(fLoadedFileVector, APage, pages);
        return false;
    }
    fImage.UpdateDPI(DPI, DPI);
    FReloaded = true;
    fImage.SetPage(APage);
    if (fImage.QuickPDFError) {
        // No page of the document is held now; the next request reads it again.
        fLoadedPageVector = -1;
        Message("PDF Library", fImage.ErrorMsg());
        return false;
    }
    fImage.update();
    fLoadedPageVector = APage;
    fLEADBufferContents = fo_Vector;
    fImage.UpdateFileInfo(fLoadedFileVector, APage, fImage.InfoTotalPages());
    fImage.ForceRepaint();
    return true;
}

// Answers 1 when a page was made ready and -1 otherwise. A NewPage of -1 opens the document
// without choosing a page and also answers -1, so a caller who asks for that cannot read the
// result as a failure.
int TDrawingBuffer::LoadVector(const std::string& NewFileName, int NewPage, int DPI)
{
    fImage.UsingPDFLibrary = true;
    fDefaultPDFOpen = fo_Vector;
    FReloaded = false;
    if (!OpenVectorFile(NewFileName, DPI))
        return -1;
    if (NewPage == -1) {
        fLoadedPageVector = -1;
        return -1;
    }
    if (!LoadVectorPage(NewPage, DPI))
        return -1;
    fLastOpen = fo_Vector;
    WarnIfIncomplete(fEndVector, NewFileName);
    return 1;
}

bool TDrawingBuffer::LoadVectorStream(QIODevice& AStream, int NewPage, int DPI)
{
    fImage.UsingPDFLibrary = true;
    fDefaultPDFOpen = fo_Vector;
    if (!OpenVectorStream(AStream, DPI))
        return false;
    // Opening without a page counts as success here, unlike in LoadVector.
    if (NewPage == -1) {
        fLoadedPageVector = -1;
        return true;
    }
    if (!LoadVectorPage(NewPage, DPI))
        return false;
    fLastOpen = fo_Vector;
    return true;
}

void TDrawingBuffer::SetLoadedFileVector(const std::string& Value)
{
    if (Value == fLoadedFileVector)
        return;
    if (Value.empty())
        fLoadedFileVector.clear();
    else
        OpenVectorFile(Value, -1);
}

// ---- CAD ------------------------------------------------------------------------------------

bool TDrawingBuffer::LoadCAD(const std::string& NewFileName, int NewPage, bool AReload)
{
    // With this set, ResolveImageDefinitions does not ask about images it cannot find, so a reload
    // does not repeat the questions.
    fXRefIgnoreAll = AReload;
    fSHXIgnoreAll = AReload;
    FReloaded = false;
    if (!OpenCADFile(NewFileName) || !SelectCADLayout(NewPage))
        return false;
    fLastOpen = fo_CAD;
    WarnIfIncomplete(fEndCAD, NewFileName);
    return true;
}

bool TDrawingBuffer::OpenCADFile(const std::string& AFileName)
{
    // The name alone decides here, since raster and PDF loads do not touch the CAD box.
    if (AFileName == fLoadedFileCAD)
        return true;
    TScopedScreenCursor cursor(crHourGlass);
    FReloaded = true;
    fLoadedFileCAD.clear();
    if (OnShowFileName)
        OnShowFileName(AFileName);
    // The old picture goes before the new one is read. As the name was cleared above, a failed
    // read leaves an empty box that cannot be taken for the former drawing.
    fCADBox.SetPicture(nullptr);
    fCADBox.Navigator()->Clear();
    const bool dwg = SameText(ExtractFileExt(AFileName), ".dwg");
    // The box gets the address of the list, not a copy, so it sees later changes made by
    // SetXRefSearchPath. The list must not go away while the box may use it.
    fCADBox.XRefSearchPath = dwg ? &fXRefSearchPath : nullptr;
    try {
        fCADBox.LoadFromFile(AFileName, !dwg);
    } catch (const eCADReadException& e) {
        // The reader names the file and, for formats read nowhere here, the format.
        TScopedScreenCursor shown(crDefault);
        Message("Error Opening Drawing", e.what());
        return false;
    }
    if (!fCADBox.Picture())
        return false;
    // DWG drawings, which ask about their images here, cannot be read on this platform; a
    // DXF drawing's images are asked about the same way.
    ResolveImageDefinitions();
    fLastOpen = fo_CAD;
    fLoadedFileCAD = AFileName;
    // No layout is on record yet, so SelectCADLayout does its work for whichever index comes
    // first.
    fLoadedPageCAD = -1;
    fEndCAD.Read(AFileName, fCADBox.Image() != nullptr && fCADBox.Image()->Converter().Incomplete);
    return true;
}

bool TDrawingBuffer::SelectCADLayout(int AIndex)
{
    if (AIndex == fLoadedPageCAD)
        return true;
    TScopedScreenCursor cursor(crHourGlass);
    // The index is recorded after the work has succeeded. An exception leaves the former one in
    // place and is reported by the result alone, without a message.
    try {
        if (DrawingFileType(fLoadedFileCAD) == bsft_CAD) {
            ExplodeProxies();
        } else if (TsgCADImage* image = fCADBox.Image()) {
            image->SetCurrentLayout(image->Layouts(AIndex));
        }
        fLoadedPageCAD = AIndex;
        FReloaded = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TDrawingBuffer::ResolveImageDefinitions()
{
    TsgCADImage* image = fCADBox.Image();
    if (image == nullptr)
        return;
    TsgDXFConverter& db = image->Converter();
    const std::string base = ExtractFilePath(db.FileName);
    for (int i = 0; i < db.ImageDefsCount(); ++i) {
        TsgDXFImageDef& def = db.ImageDefs(i);
        if (def.Loaded())
            continue;
        // The folder stored in the drawing is dropped and the bare name is tried in each search
        // folder in turn, the first existing file winning. An image stored as old/site.png is thus
        // found as site.png in the folder img. An empty search folder stands for the name alone,
        // resolved from the drawing's own folder.
        const std::string name = ExtractFileName(def.FileName);
        bool found = false;
        for (const std::string& folder : db.XRefSearchPaths) {
            const std::string candidate = ResolveReferencePath(
                base, folder.empty() ? name : IncludeTrailingPathDelimiter(folder) + name);
            if (IsExistingFile(candidate)) {
                def.FileName = candidate;
                def.Loads(base);
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (fXRefIgnoreAll)
            return;
        std::string chosen = def.FileName;
        // The handler gets the stored name and may change it. Without a handler, or when it
        // declines, this image stays missing and the next one is looked at.
        if (!OnResolveXRef || !OnResolveXRef(chosen))
            continue;
        def.FileName = ResolveReferencePath(base, chosen);
        def.Loads(base);
        // The chosen folder joins the search, so that further images lying there are found without
        // another question. This must stay outside the loop over the folders, because adding to a
        // vector can invalidate a loop running over it.
        db.XRefSearchPaths.push_back(ExtractFilePath(def.FileName));
    }
}

void TDrawingBuffer::ExplodeProxies()
{
    TsgCADImage* image = fCADBox.Image();
    if (image == nullptr)
        return;
    TScopedScreenCursor cursor(crHourGlass);
    TsgDXFConverter& db = image->Converter();
    FProxyArray.clear();
    db.AutoInsert = false;
    const TsgDXFLayout& layout = image->CurrentLayout();
    // The proxies are gathered first and exploded afterwards: exploding adds entities to the
    // layout and deletes the proxy, which must not happen while the layout is being walked
    // through.
    db.Iterate(layout, TsgCADIterate{}, [this](TsgDXFEntity& entity, const TsgCADIterate&) {
        if (entity.Kind() == ekProxy) {
            auto& proxy = static_cast<TsgDXFProxy&>(entity);
            // A proxy of 10 items or fewer stays as it is; one of 11 is taken.
            if (proxy.Items.size() > 10)
                FProxyArray.push_back(&proxy);
        }
    });
    const bool changed = !FProxyArray.empty();
    for (TsgDXFProxy* proxy : FProxyArray) {
        const auto& entities = layout.Block->Entities;
        // The walk may also deliver proxies that the layout's block does not hold itself. Those
        // are left alone, since ExplodeProxy adds its pieces to the layout and deletes the proxy
        // from it.
        const bool inLayout = std::any_of(entities.begin(), entities.end(),
                                          [proxy](const auto& e) { return e.get() == proxy; });
        if (inLayout)
            ExplodeProxy(*proxy);
    }
    FProxyArray.clear();
    // Pieces have taken the place of proxies, so the drawing's extents are worked out again once,
    // after all of them.
    if (changed)
        image->GetExtents();
}

// Lines that meet end to start become one 3D polyline on the proxy's layer; texts become
// texts of the layout. Any other item keeps the proxy (with the pieces made so far added).
void TDrawingBuffer::ExplodeProxy(TsgDXFProxy& proxy)
{
    TsgCADImage& image = *fCADBox.Image();
    TsgDXFConverter& db = image.Converter();
    const TsgDXFLayout& layout = image.CurrentLayout();
    // Holds the start points of the lines joined so far, while end is where the last of them
    // stops. Lines from (0,0) to (1,0) and from (1,0) to (1,1) leave two points in run, and flush
    // adds (1,1) as the third, so n joined lines give n + 1 vertices.
    std::vector<TFPoint> run;
    TFPoint end;
    auto flush = [&] {
        run.push_back(end);
        // With no lines gathered, the end point stands alone and no polyline is made. That is why
        // flush may be called before a text or at the close without checking first.
        if (run.size() > 1) {
            auto polyline = std::make_unique<TsgDXFPolyline>();
            polyline->Flags |= TsgDXFPolyline::Flag3D;
            polyline->Layer = proxy.Layer;
            for (const TFPoint& p : run)
                polyline->Vertices.push_back({p, 0});
            db.AddEntity(layout, std::move(polyline));
        }
        run.clear();
    };
    for (const auto& item : proxy.Items) {
        if (item->Kind() == ekLine) {
            const auto& line = static_cast<const TsgDXFLine&>(*item);
            // A line that starts elsewhere ends the present polyline and begins another.
            if (!run.empty() && !SamePoint(line.Point, end))
                flush();
            run.push_back(line.Point);
            end = line.Point1;
        } else if (item->Kind() == ekText) {
            flush();
            // The proxy keeps its items until it is emptied below, so the layout gets a copy. A
            // text without characters is dropped.
            std::unique_ptr<TsgDXFEntity> text = item->Clone();
            if (!static_cast<const TsgDXFText&>(*text).Text.empty())
                db.AddEntity(layout, std::move(text));
        } else {
            return;
        }
    }
    flush();
    // Reached when the items were all lines and texts. The proxy goes last, after the loop over
    // its items, and must not be used once it has been deleted.
    proxy.Items.clear();
    db.DeleteEntity(layout, &proxy);
}

int TDrawingBuffer::DefaultLayout() const
{
    const TsgCADImage* image = fCADBox.Image();
    if (image == nullptr || DrawingFileType(fLoadedFileCAD) == bsft_CAD2)
        return 0;
    // The converter's choice holds unless a layout is called model, whatever its case and the
    // blanks around it. If several are, the last one wins.
    int result = image->Converter().DefaultLayoutIndex();
    for (int i = 0; i < image->LayoutsCount(); ++i)
        if (LowerCase(Trim(image->Layouts(i).Name)) == "model")
            result = i;
    return result;
}

std::shared_ptr<TGraphic> TDrawingBuffer::CADGraphic() const
{
    return fCADBox.Picture();
}

// Answers the open drawing's own list, which ResolveImageDefinitions extends, and not the one that
// SetXRefSearchPath fills. Null means that there is no drawing; the pointer belongs to the present
// image and should not be kept across a load.
const std::vector<std::string>* TDrawingBuffer::XRefSearchPath() const
{
    const TsgCADImage* image = fCADBox.Image();
    return image != nullptr ? &image->Converter().XRefSearchPaths : nullptr;
}

void TDrawingBuffer::SetXRefSearchPath(const std::string& Value)
{
    // Replaces the whole list with the lines of the text, taking either kind of line end: a
    // carriage return before the line feed is cut off, so "a\r\nb" gives a and b.
    fXRefSearchPath.clear();
    std::string rest = Value;
    while (!rest.empty()) {
        std::string line = NextToken(rest, '\n');
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        fXRefSearchPath.push_back(line);
    }
}

// ---- Buffer state ---------------------------------------------------------------------------

void TDrawingBuffer::ConvertToRaster(const std::string& AFileName, int APage)
{
    // The image now holds a raster made from the drawing that was open. The name of the source is
    // dropped, so that asking for it again reads it anew instead of taking the short cut, and the
    // raster file and page go on record as if they had been loaded.
    switch (fLastOpen) {
    case fo_Acrobat:
        fLoadedFileAcrobat.clear();
        break;
    case fo_CAD:
        fLoadedFileCAD.clear();
        break;
    case fo_Vector:
        fLoadedFileVector.clear();
        break;
    default:
        break;
    }
    fLoadedFileLEAD = AFileName;
    fLoadedPageLEAD = APage;
    fLastOpen = fo_LEAD;
    fLEADBufferContents = fo_LEAD;
    fAcrobatMultiplier = 1;
}

std::string TDrawingBuffer::LoadedDrawing() const
{
    switch (fLastOpen) {
    case fo_LEAD:
        return fLoadedFileLEAD;
    case fo_Acrobat:
        return fLoadedFileAcrobat;
    case fo_CAD:
        return fLoadedFileCAD;
    case fo_Vector:
        return fLoadedFileVector;
    default:
        return {};
    }
}

int TDrawingBuffer::LoadedPage() const
{
    switch (fLastOpen) {
    case fo_LEAD:
        return fLoadedPageLEAD;
    case fo_Acrobat:
        return fLoadedPageAcrobat;
    case fo_CAD:
        return fLoadedPageCAD;
    case fo_Vector:
        return fLoadedPageVector;
    default:
        return 0;
    }
}

void TDrawingBuffer::SetLoadedPage(int Value)
{
    switch (fLastOpen) {
    case fo_LEAD:
    case fo_Vector:
        fLoadedPageLEAD = Value;
        break;
    case fo_Acrobat:
        fLoadedPageAcrobat = Value;
        break;
    case fo_CAD:
        fLoadedPageCAD = Value;
        break;
    default:
        break;
    }
}

bool TDrawingBuffer::MultiplePage() const
{
    switch (fLastOpen) {
    case fo_LEAD:
    case fo_Vector:
        return fImage.InfoTotalPages() > 1;
    case fo_CAD:
        // The layouts are counted by the owner; without a handler the drawing is taken to have a
        // single one.
        return OnLayoutListCount && OnLayoutListCount() > 1;
    default:
        return false;
    }
}

int TDrawingBuffer::DPI() const
{
    // The horizontal resolution speaks for both directions; OpenRasterFile refuses files in which
    // they differ.
    return fImage.BitmapXRes();
}

bool TDrawingBuffer::DoNotParse() const
{
    return fImage.DoNotParse();
}

void TDrawingBuffer::SetDoNotParse(bool Value)
{
    fImage.SetDoNotParse(Value);
}

bool TDrawingBuffer::UsePDFEngine() const
{
    return fImage.UsePDFEngine();
}

void TDrawingBuffer::SetUsePDFEngine(bool Value)
{
    fImage.SetUsePDFEngine(Value);
}

void TDrawingBuffer::Message(const std::string& caption, const std::string& text)
{
    fImage.DoMessage(caption, text, mtError, TMsgDlgButtons{mbOK}, 0, mbOK);
}

void TDrawingBuffer::TFileEnd::Read(const std::string& AFileName, bool AIncomplete)
{
    // Reading the same file again keeps the mark, so the user is warned about it once; another
    // file starts afresh.
    if (AFileName != File)
        Warned = false;
    File = AFileName;
    Incomplete = AIncomplete;
}

void TDrawingBuffer::WarnIfIncomplete(TFileEnd& end, const std::string& AFileName)
{
    if (!end.Incomplete || end.Warned || !WarnIncomplete)
        return;
    // Marked before the message appears, so a load of the same file that starts while it is open
    // does not warn a second time.
    end.Warned = true;
    TScopedScreenCursor cursor(crDefault);
    fImage.DoMessage("Open Drawing",
                     "The drawing file ends before its end marker; it may be incomplete: " +
                         AFileName,
                     mtWarning, TMsgDlgButtons{mbOK}, 0, mbOK);
}

// ---- Resizing -------------------------------------------------------------------------------

void TDrawingBuffer::ResizeTIF(double& Multiplier, bool ShowBusy)
{
    // Multiplier carries the request in and the factor really used out, with 1 for an unchanged
    // bitmap. A factor equal to the one on record has been applied already, and applying it again
    // would shrink the bitmap twice.
    if (Multiplier == 1 || Multiplier == fResizeMult)
        return;
    // Turns away the automatic request alone: an explicit factor is applied to small bitmaps too.
    if (fImage.BitmapWidth() < kMaxRasterSide && fImage.BitmapHeight() < kMaxRasterSide &&
        Multiplier == -1) {
        Multiplier = 1;
        return;
    }
    // ResizeWork takes the wanted factor from fResizeMult and replaces it with the one it used, so
    // the old value is set aside for a failed or cancelled resize.
    const double before = fResizeMult;
    fResizeMult = Multiplier;
    FResizeCancelled = false;
    bool resized;
    if (ShowBusy) {
        BusyDialog1.Caption = "Resizing Image";
        BusyDialog1.SetProgressMax(100);
        BusyDialog1.SetCancelVisible(FShowResizeCancel);
        BusyDialog1.SetProgressVisible(true);
        BusyDialog1.SetProgress(0);
        BusyDialog1.SetStatusMessage("");
        busyResult_ = false;
        BusyDialog1.Execute();
        resized = busyResult_;
    } else {
        resized = ResizeWork(false);
    }
    if (!resized) {
        // The bitmap kept its size, so its resolutions and the factor on record stay too.
        fResizeMult = before;
        Multiplier = 1;
        return;
    }
    Multiplier = fResizeMult;
}

bool TDrawingBuffer::ResizeWork(bool busy)
{
    const TResizeTarget target =
        ComputeResizeSize(fImage.BitmapWidth(), fImage.BitmapHeight(), fResizeMult);
    // From here on the field holds a real factor: a request of -1 has been replaced by the one
    // chosen.
    fResizeMult = target.Factor;
    if (busy) {
        BusyDialog1.SetStatusMessage("Resizing image from " + std::to_string(fImage.InfoWidth()) +
                                     " X " + std::to_string(fImage.InfoHeight()) + kLineBreak +
                                     " to " + std::to_string(target.Width) + " X " +
                                     std::to_string(target.Height) + ".");
        // Lets the window paint its text before the long work begins.
        ProcessMessages();
    }
    // A factor so near 1 that both sides round to their present length leaves nothing to do. The
    // resolutions stay as well.
    if (fImage.BitmapWidth() == target.Width && fImage.BitmapHeight() == target.Height)
        return true;
    // The image's own progress settings are borrowed for the resize and put back before the result
    // is looked at, so a cancelled resize restores them too.
    const bool progressBefore = fImage.EnableProgressEvent;
    TTarnLEADProgressEvent onProgressBefore = fImage.OnProgress;
    fImage.EnableProgressEvent = busy;
    fImage.OnProgress = [this](int Percent, bool& Cancel, TObject*) {
        BusyDialog1.SetProgress(Percent);
        // Handling messages here is what lets a click on Cancel arrive while the resize is
        // running; the question after it then sees the click.
        ProcessMessages();
        if (FShowResizeCancel && BusyDialog1.Cancelled()) {
            Cancel = true;
            FResizeCancelled = true;
        }
    };
    const bool sized = fImage.Size(target.Width, target.Height, kResampleBicubic);
    fImage.EnableProgressEvent = progressBefore;
    fImage.OnProgress = std::move(onProgressBefore);
    if (!sized)
        return false;
    // The resolution shrinks with the pixels, so the drawing keeps its real size. At a factor of
    // 0.5, 3000 pixels at 300 dpi become 1500 at 150 dpi, still 10 inches. This waits for success,
    // since a bitmap that kept its pixels must keep its resolution.
    fImage.SetBitmapXRes(RoundToInt(fImage.BitmapXRes() * target.Factor));
    fImage.SetBitmapYRes(RoundToInt(fImage.BitmapYRes() * target.Factor));
    return true;
}

} // namespace tarn
