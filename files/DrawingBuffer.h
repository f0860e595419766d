#pragma once
// TDrawingBuffer: the current-drawing buffer of the drawing open dialog. The dialog's raster
// image (which also renders PDF pages through the PDF library), the PDF library and the CAD
// box hold the drawing loaded last; the preview, the takeoff window, the controller and the
// drawing manager all load through the operations here, so a file that one of them has just
// loaded is not read again.
//
// Four slots record what is held: a raster file and page, an Acrobat file and page (always
// empty here: Adobe Acrobat does not exist on this platform), a CAD file and its layout index,
// and a PDF file open in the library with its page. A page of -1 means the file is open but no
// page is loaded. LEADBufferContents says which kind the single raster image really holds;
// the short cuts require it, so a file still named in a slot is read again once the image
// holds another kind.
//
// Every load step reports its own failure through the image's message event and answers
// false. The image and the CAD box are the dialog's controls and are not owned; the PDF
// library is, and is made again by Initialize. User-interface thread only.

#include "model/TarnScreenConst.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "widgets/AdvBusyDialog.h"
// The busy window must be complete wherever the busy dialog is.
#include "widgets/dlgAdvBusy.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QIODevice;
class QWidget;

namespace tarn {

class TGraphic;
class TTarnPDFLibrary;
class TTarnVectorImage;
class TTarnsgImage;
class TsgDXFProxy;

enum TTarnOpenType : uint8_t { fo_None, fo_LEAD, fo_Acrobat, fo_CAD, fo_Vector };

// The target size of ResizeTIF for a bitmap of width × height pixels. `factor` -1 chooses
// the factor (and is replaced by it): the first of 0.9 to 0.3 that brings both sides to at
// most 10000 pixels, else halving from 1 until both fit. Sizes round halves to even.
struct TResizeTarget {
    double Factor;
    int Width;
    int Height;
};
TResizeTarget ComputeResizeSize(int width, int height, double factor);

class TDrawingBuffer : public TObject {
public:
    // `busyOwner` is the parent of the resize busy window.
    TDrawingBuffer(TTarnVectorImage& image, TTarnsgImage& cadBox, QWidget* busyOwner);
    ~TDrawingBuffer() override;
    TDrawingBuffer(const TDrawingBuffer&) = delete;
    TDrawingBuffer& operator=(const TDrawingBuffer&) = delete;

    // Empties every slot and makes a new PDF library for the image.
    void Initialize();
    // Empties every slot, as a buffer that never loaded a file: the next load of any file
    // reads it again. A project replaced takes nothing of the last one's drawings (the same
    // file may be another drawing of it, shown at another resolution or turn).
    void Forget();

    // ---- Public load operations ---------------------------------------------------------
    bool LoadLead(const std::string& NewFileName, int NewPage);
    // PDF pages through Adobe Acrobat: Acrobat is absent here, so the answer is false and
    // the buffer is left as it was.
    bool LoadPDF(const std::string& NewFileName, int NewPage);
    // NewPage is the layout index; AReload skips the questions for missing references.
    bool LoadCAD(const std::string& NewFileName, int NewPage, bool AReload);
    // 1: the page is shown from the PDF library; -1: failure, or page -1 (the document is
    // then open and selected, but no page is shown).
    int LoadVector(const std::string& NewFileName, int NewPage, int DPI);
    // The same for a PDF read from a stream; page -1 answers true.
    bool LoadVectorStream(QIODevice& AStream, int NewPage, int DPI);
    // Shrinks a raster page whose sides reach 10000 pixels. Multiplier -1 chooses the factor;
    // on return it holds the factor really used (1 when nothing was resized, also after a
    // cancelled or failed resize, which leaves the bitmap and its resolutions as they were).
    void ResizeTIF(double& Multiplier, bool ShowBusy);
    // The buffer now describes the raster file AFileName, page APage (a drawing converted
    // to raster): the slot of the kind loaded last is forgotten.
    void ConvertToRaster(const std::string& AFileName, int APage);
    // Only bsft_PDF with an Acrobat file open does anything: the Acrobat slot is emptied.
    void ReleaseBuffers(TbsFileType FileType);
    // The search folders for external references, one per line.
    void SetXRefSearchPath(const std::string& Value);

    // ---- Load steps ---------------------------------------------------------------------
    bool OpenRasterFile(const std::string& AFileName);
    bool LoadRasterPage(int APage);
    bool OpenVectorFile(const std::string& AFileName, int DPI);
    bool OpenVectorStream(QIODevice& AStream, int DPI);
    bool LoadVectorPage(int APage, int DPI);
    bool OpenCADFile(const std::string& AFileName);
    bool SelectCADLayout(int AIndex);
    // Looks for every image of the loaded CAD drawing that was not found: in the drawing's
    // search folders (names starting with "." against the drawing's folder), then by asking
    // OnResolveXRef, unless XRefIgnoreAll is set. A located image's folder joins the search
    // folders.
    void ResolveImageDefinitions();
    // Replaces every proxy entity of more than 10 items in the current layout by 3D
    // polylines and texts, as long as its items are lines and texts only.
    void ExplodeProxies();
    // "Error <code> occurred opening the drawing file" with the image's error text.
    void ShowLoadError(const std::string& AFileName);
    // "The drawing file <name> has no page <n>: it has <m> pages." A file replaced by one of
    // fewer pages loses the page a drawing of the project was on.
    void ShowMissingPage(const std::string& AFileName, int APage, int APageCount);

    // ---- Slots --------------------------------------------------------------------------
    const std::string& LoadedFileLEAD() const { return fLoadedFileLEAD; }
    // An empty name forgets the file; another name opens it at once.
    void SetLoadedFileLEAD(const std::string& Value);
    int LoadedPageLEAD() const { return fLoadedPageLEAD; }
    void SetLoadedPageLEAD(int Value) { fLoadedPageLEAD = Value; }
    const std::string& LoadedFilePDF() const { return fLoadedFileAcrobat; }
    // Only forgetting is possible: without Acrobat no file can be opened in this slot.
    void SetLoadedFilePDF(const std::string& Value);
    int LoadedPagePDF() const { return fLoadedPageAcrobat; }
    void SetLoadedPagePDF(int Value) { fLoadedPageAcrobat = Value; }
    const std::string& LoadedFileCAD() const { return fLoadedFileCAD; }
    void SetLoadedFileCAD(const std::string& Value) { fLoadedFileCAD = Value; }
    int LoadedPageCAD() const { return fLoadedPageCAD; }
    void SetLoadedPageCAD(int Value) { fLoadedPageCAD = Value; }
    const std::string& LoadedFileVector() const { return fLoadedFileVector; }
    // An empty name forgets the file; another name opens it at once (resolution -1).
    void SetLoadedFileVector(const std::string& Value);
    int LoadedPageVector() const { return fLoadedPageVector; }
    void SetLoadedPageVector(int Value) { fLoadedPageVector = Value; }

    TTarnOpenType LastOpen() const { return fLastOpen; }
    void SetLastOpen(TTarnOpenType Value) { fLastOpen = Value; }
    TTarnOpenType LEADBufferContents() const { return fLEADBufferContents; }
    void SetLEADBufferContents(TTarnOpenType Value) { fLEADBufferContents = Value; }
    // The file and page of the kind loaded last (empty and 0 for fo_None). Writing the page
    // stores it for that kind; fo_LEAD and fo_Vector both write the raster slot's page.
    std::string LoadedDrawing() const;
    int LoadedPage() const;
    void SetLoadedPage(int Value);
    // The drawing loaded last has more than one page (CAD: more than one layout listed).
    bool MultiplePage() const;
    // The layout to show of the loaded CAD drawing: the last layout named "model" (trimmed,
    // any case), else the drawing's default layout; 0 without a drawing or for DWF.
    int DefaultLayout() const;

    double AcrobatMultiplier() const { return fAcrobatMultiplier; }
    void SetAcrobatMultiplier(double Value) { fAcrobatMultiplier = Value; }
    double ResizeMult() const { return fResizeMult; }
    bool Reloaded() const { return FReloaded; }
    bool PDFReload() const { return FPDFReload; }
    void SetPDFReload(bool Value) { FPDFReload = Value; }
    void SetPDFSize(TPoint Value) { fPDFSize = Value; }
    bool ShowResizeCancel() const { return FShowResizeCancel; }
    void SetShowResizeCancel(bool Value) { FShowResizeCancel = Value; }
    bool ResizeCancelled() const { return FResizeCancelled; }
    TTarnOpenType DefaultPDFOpen() const { return fDefaultPDFOpen; }
    // Also makes the image use the PDF library exactly for fo_Vector.
    void SetDefaultPDFOpen(TTarnOpenType Value);
    bool XRefIgnoreAll() const { return fXRefIgnoreAll; }
    void SetXRefIgnoreAll(bool Value) { fXRefIgnoreAll = Value; }
    bool SHXIgnoreAll() const { return fSHXIgnoreAll; }
    void SetSHXIgnoreAll(bool Value) { fSHXIgnoreAll = Value; }
    // Adobe Acrobat is never present here.
    bool AcrobatEnabled() const { return false; }

    TTarnPDFLibrary* QuickPDF() const { return fQuickPDF.get(); }
    TTarnVectorImage& LeadImage() const { return fImage; }
    TTarnsgImage& CADPaintBox() const { return fCADBox; }
    // The CAD box's graphic; none before a CAD file is loaded.
    std::shared_ptr<TGraphic> CADGraphic() const;
    // The image's horizontal resolution.
    int DPI() const;
    // The dialog's own search folders (SetXRefSearchPath).
    const std::vector<std::string>& DialogXRefSearchPath() const { return fXRefSearchPath; }
    // The search folders of the loaded CAD drawing's database; none without a drawing.
    const std::vector<std::string>* XRefSearchPath() const;
    bool DoNotParse() const;
    void SetDoNotParse(bool Value);
    bool UsePDFEngine() const;
    void SetUsePDFEngine(bool Value);

    // The product name in messages.
    std::string AppName = "Sirvella XL";
    TAdvBusyDialog BusyDialog1;
    // The dialog shows the CAD file being opened in its file-name edit.
    std::function<void(const std::string& FileName)> OnShowFileName;
    // Asks where a missing file of a CAD drawing is; true with the path to use in AFileName.
    std::function<bool(std::string& AFileName)> OnResolveXRef;
    // How many layouts the dialog's layout list holds.
    std::function<int()> OnLayoutListCount;

    // A drawing whose file ended early (a DXF without its end marker, a JPEG or TIFF cut
    // short, a PDF that does not end with a complete revision) is read as far as it goes;
    // the public load operations then warn once through the image's message event. Previews
    // that only show the drawing fitted switch the warning off while they load.
    bool WarnIncomplete = true;

private:
    // What the last read of one kind of file found, and whether that was told.
    // A file read again keeps its Warned: one warning for each file opened.
    struct TFileEnd {
        std::string File;
        bool Incomplete = false;
        bool Warned = false;
        void Read(const std::string& AFileName, bool AIncomplete);
    };
    void WarnIfIncomplete(TFileEnd& end, const std::string& AFileName);
    // The resize itself; false when it was cancelled or failed.
    bool ResizeWork(bool busy);
    void ExplodeProxy(TsgDXFProxy& proxy);
    // Every slot empty and the raster image holding no kind.
    void EmptySlots();
    // The image's message event with an OK button.
    void Message(const std::string& caption, const std::string& text);
    void RecordVector(const std::string& AFileName);

    TTarnVectorImage& fImage;
    TTarnsgImage& fCADBox;
    std::unique_ptr<TTarnPDFLibrary> fQuickPDF;

    std::string fLoadedFileLEAD;
    int fLoadedPageLEAD = -1;
    std::string fLoadedFileAcrobat;
    int fLoadedPageAcrobat = -1;
    std::string fLoadedFileCAD;
    int fLoadedPageCAD = -1;
    std::string fLoadedFileVector;
    int fLoadedPageVector = -1;
    TTarnOpenType fLastOpen = fo_None;
    TTarnOpenType fLEADBufferContents = fo_None;
    double fAcrobatMultiplier = -1;
    double fResizeMult = 1;
    bool FReloaded = false;
    bool FPDFReload = false;
    TPoint fPDFSize{0, 0};
    bool FShowResizeCancel = false;
    bool FResizeCancelled = false;
    TTarnOpenType fDefaultPDFOpen = fo_Vector;
    std::vector<std::string> fXRefSearchPath;
    bool fXRefIgnoreAll = false;
    bool fSHXIgnoreAll = false;
    // What the busy window's run of the resize answered.
    bool busyResult_ = false;
    // Working list of ExplodeProxies.
    std::vector<TsgDXFProxy*> FProxyArray;
    TFileEnd fEndLEAD;
    TFileEnd fEndCAD;
    TFileEnd fEndVector;
};

} // namespace tarn
