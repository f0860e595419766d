#pragma once
// The PDF library of the system: open documents, numbered by ID from 1 in load order and
// never reused, with one selected document and one selected page in it. It reads the page
// tree, boxes and rotation, decoded page content, resources and optional content (qpdf),
// and renders a page or a rectangle of it at a resolution (MuPDF). Results follow the
// library convention the callers rely on: 1 success, 0 failure, with LastErrorCode or
// LastRenderError telling why.
//
// The renderer opens a document once and records each page's drawing once, as a page list;
// any rectangle at any zoom is drawn from that list, on any thread and on several at once.
//
// Optional-content groups have IDs 1..OptionalContentGroupCount, their positions in the
// catalog's /OCProperties /OCGs array. Visibility set here is handed to the renderer's own
// layer states; the page lists are recorded again afterwards.

#include "platform/pdf/PdfObject.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarn {

// Stops the drawings it is handed to, from another thread, as soon as they notice.
class TPdfRenderStop {
public:
    TPdfRenderStop();
    ~TPdfRenderStop();
    TPdfRenderStop(const TPdfRenderStop&) = delete;
    TPdfRenderStop& operator=(const TPdfRenderStop&) = delete;
    void Stop();
    bool Stopped() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// One page's drawing recorded with the layer visibility of the moment it was recorded. It
// does not need its document any more and may be drawn from any thread, by several at once.
class TPdfPageList {
public:
    struct Impl;
    explicit TPdfPageList(std::unique_ptr<Impl> impl);
    ~TPdfPageList();
    TPdfPageList(const TPdfPageList&) = delete;
    TPdfPageList& operator=(const TPdfPageList&) = delete;

    // Draws the pixels of clip of the page scaled to pageSize pixels (its rotated shown
    // area) on white paper into 32-bit pixels laid out as QImage::Format_RGB32: clip.width()
    // pixels a row, rows bytesPerLine apart from bits. False when it fails (error tells why)
    // or when stop was stopped; the pixels are then unspecified. paperIsWhite: the memory
    // holds white pixels already, and the paper is not laid again.
    bool Draw(QSize pageSize, QRect clip, uchar* bits, qsizetype bytesPerLine, std::string& error,
              TPdfRenderStop* stop = nullptr, bool paperIsWhite = false) const;

    // Receives the rows [firstRow, firstRow + rows) of a clip (counted from its top), laid out
    // as Draw lays them out; false stops the drawing.
    using TStripTaker =
        std::function<bool(int firstRow, int rows, const uchar* bits, qsizetype bytesPerLine)>;
    // Draws clip as Draw does, the same pixels, without an image of the whole clip: each
    // drawing thread draws a few rows at a time into memory of its own that it reuses, and
    // hands them to take as they are finished. take runs on several threads at once (for
    // different rows, each thread's rows top to bottom). For whoever keeps the pixels in
    // another form or passes them on; the page-sized image and its first touch are saved.
    bool DrawStrips(QSize pageSize, QRect clip, const TStripTaker& take, std::string& error,
                    TPdfRenderStop* stop = nullptr) const;
    // Draws clip as Draw does into 24-bit pixels laid out as QImage::Format_RGB888 (red, green,
    // blue bytes), packed strip by strip as they are drawn.
    bool DrawRgb888(QSize pageSize, QRect clip, uchar* bits, qsizetype bytesPerLine,
                    std::string& error, TPdfRenderStop* stop = nullptr) const;

private:
    std::unique_ptr<Impl> impl_;
};
using TPdfPageListPtr = std::shared_ptr<const TPdfPageList>;

// One row of width pixels as Draw lays them out (32 bits, 0xffRRGGBB) to red, green and blue
// bytes, as QImage::Format_RGB888 and PPM files lay them out.
void PackRgb888(const uchar* rgb32, uchar* rgb888, int width);

// A page of an open document as a render thread asks for its list: the list the document
// keeps, or recorded on the asking thread, so that the thread that hands the page over never
// waits for a recording. It keeps the renderer's copy of the document alive (not the
// library's document), and may be used from any thread.
class TPdfPageDrawing {
public:
    struct Impl;
    explicit TPdfPageDrawing(std::unique_ptr<Impl> impl);
    ~TPdfPageDrawing();
    TPdfPageDrawing(const TPdfPageDrawing&) = delete;
    TPdfPageDrawing& operator=(const TPdfPageDrawing&) = delete;

    // The page's list with the layer visibility of now, recorded now when the document keeps
    // none (recorded says whether it was); null when it cannot be (error tells why).
    TPdfPageListPtr List(std::string& error, bool* recorded = nullptr) const;

private:
    std::unique_ptr<Impl> impl_;
};
using TPdfPageDrawingPtr = std::shared_ptr<const TPdfPageDrawing>;

// One item of a configuration's "Order" array, nested arrays flattened in order.
struct TPdfOCGConfigOrderItem {
    int ItemType = 0;      // 1 optional-content group, 2 label string, 0 anything else
    TPdfObject ItemOCG;    // the group (type 1)
    std::string ItemLabel; // the group's /Name or the label text, UTF-8
    int ItemLevel = 0;     // nesting level, the top array being the starting level
};
using TPdfOCGConfigOrderItems = std::vector<TPdfOCGConfigOrderItem>;

// One group of the default view, in /OCGs order.
struct TPdfOCGState {
    std::string OCGIndRef; // "12 0 R"
    bool Show = true;
};
using TPdfOCGStateList = std::vector<TPdfOCGState>;

// Error codes of loading (LastErrorCode).
enum : int {
    pdfErrCannotOpen = 401,   // the file exists but cannot be read
    pdfErrBadPassword = 404,  // encrypted and the password does not open it
    pdfErrDamaged = 409,      // not a PDF file, or damaged beyond repair
    pdfErrFileNotFound = 411, // no such file
};

class TPdfLibrary {
public:
    TPdfLibrary();
    virtual ~TPdfLibrary();
    TPdfLibrary(const TPdfLibrary&) = delete;
    TPdfLibrary& operator=(const TPdfLibrary&) = delete;

    // Documents. A successful load selects the new document and its first page.
    int LoadFromFile(const std::string& fileName, const std::string& password);
    // The bytes of a PDF file (a stream's content).
    int LoadFromString(const std::string& data, const std::string& password);
    int LastErrorCode() const { return lastErrorCode_; }
    // Why the last load failed, in words: the system's reason a file could not be read
    // ("Permission denied") or the reader's account of a damaged file; empty when none is known.
    const std::string& LastErrorReason() const { return lastErrorReason_; }
    virtual int SelectDocument(int documentID);
    // Removes a document; when it was selected, the most recently loaded remaining document
    // becomes selected (none when it was the last).
    virtual int RemoveDocument(int documentID);
    int SelectedDocument() const; // 0 when none
    int DocumentCount() const;
    // ID of the document at position index (1-based, load order); 0 outside.
    int GetDocumentID(int index) const;
    // The file name the selected document was loaded from; "" for one loaded from data.
    std::string DocumentFileName() const;
    // The selected document's file does not end with a complete revision: it has no "%%EOF",
    // or object or cross-reference data follows its last one (an update cut short, which is
    // left out). Padding after the last "%%EOF" (white space, NUL bytes) does not count, nor
    // do the warnings and repairs qpdf opens a file with (a duplicated key, a wrong offset).
    bool DocumentEndsEarly() const;

    // Pages of the selected document, numbered from 1.
    virtual int SelectPage(int pageNumber);
    int SelectedPage() const; // 0 when no document is selected
    int PageCount() const;
    // Size of the shown area (crop box intersected with the media box), unrotated, points.
    double PageWidth() const;
    double PageHeight() const;
    // 0, 90, 180 or 270.
    int PageRotation() const;
    TPdfObject PageDictionary() const;
    // The selected page's content streams, decoded and joined by a line feed.
    std::string GetPageContentToString() const;
    TPdfObject Catalog() const;

    // Optional content of the selected document.
    int OptionalContentGroupCount() const;
    // The group at /OCGs position index (1-based) has ID index; 0 outside.
    int GetOptionalContentGroupID(int index) const;
    // ID of a group object; 0 when /OCGs does not list it.
    int GetOptionalContentGroupIDFor(const TPdfObject& group) const;
    // Object number of group ID; -1 when there is no such group.
    int GetOptionalContentGroupObjectNumber(int groupID) const;
    std::string GetOptionalContentGroupName(int groupID) const;
    // 1 shown, 0 hidden or no such group.
    int GetOptionalContentGroupVisible(int groupID) const;
    // 1 done, 0 no such group.
    int SetOptionalContentGroupVisible(int groupID, bool visible);
    // Counts the visibility changes of every document; a rendering made at another count
    // may show other layers.
    int VisibilityChanges() const { return visibilityChanges_; }
    // Configuration 1 is the default (/D), 2.. the alternates of /Configs.
    TPdfObject GetOCGConfigDictionary(int configIndex) const;
    // Number of flattened "Order" items of the configuration; 0 without optional content.
    int GetOCGConfigOrderCount(int configIndex) const;
    // Flattens an "Order" array; nested arrays take level + 1.
    TPdfOCGConfigOrderItems BuildOCGConfigOrderItems(const TPdfObject& order, int level) const;
    // The groups of /OCGs with their default-view state.
    TPdfOCGStateList GetOCGStateList() const;

    // Rendering of the selected document, white background. The page is scaled to
    // pageSize pixels (its rotated shown area); the result holds the pixels of clip within
    // that page image (the whole page when clip is empty), in format: Format_RGB32 (Draw) or
    // Format_RGB888 (DrawRgb888). 1 done, 0 failed (see LastRenderError).
    int RenderPage(int pageNumber, QSize pageSize, QRect clip, QImage& result,
                   QImage::Format format = QImage::Format_RGB32);
    // The recorded drawing of a page of the selected document with today's layer
    // visibility, recorded now when there is none; null when it cannot be (see
    // LastRenderError). The library keeps the lists of the pages used last.
    TPdfPageListPtr PageList(int pageNumber);
    // The same page for a render thread to record when it draws it; null when the renderer
    // cannot read the document or has no such page (see LastRenderError).
    TPdfPageDrawingPtr PageDrawing(int pageNumber);
    // Whether the renderer reads the selected document and has the page, without drawing
    // it: 1 yes, 0 no (see LastRenderError).
    int RenderCheck(int pageNumber);
    std::string LastRenderError() const { return lastRenderError_; }

    struct Impl;

protected:
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    int Load(std::string data, const std::string& fileName, const std::string& password);
    bool CheckRenderPage(int pageNumber);

    std::unique_ptr<Impl> impl_;
    int lastErrorCode_ = 0;
    std::string lastErrorReason_;
    std::string lastRenderError_;
    int visibilityChanges_ = 0;
};

} // namespace tarn
