/*
 * Exercises a drawing buffer against real files written to a temp folder, reading the outcome back
 * from the buffer's per-kind records, the image's bitmap and the messages shown. The cases run
 * from loading, where a repeated request is answered from what is held, through the page and file
 * records and their conversion to raster, to resizing and CAD layouts. Two records recur: the kind
 * loaded last, which decides where a page number is read or written, and the last resize factor,
 * which decides whether a resize does anything. Failure cases check both the message and what the
 * buffer still remembers afterwards, since the next load depends on it.
 */
#include "files/DrawingBuffer.h"

#include "display/cad/TarnsgImage.h"
#include "display/pdf/TarnPDFLibrary.h"
#include "display/pdf/TarnVectorImage.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterFile.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/TarnAdvGlowButton.h"

#include "tests/platform/cad/DxfTestFile.h"
#include "tests/platform/cad/ProxyGraphicsWriter.h"
#include "tests/platform/pdf/PdfTestFile.h"
#include "tests/platform/raster/RasterTestImages.h"
#include "tests/platform/settings/TempFolder.h"

#include <QBuffer>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace tarn {
namespace {

using testing_support::TempFolder;
using testing_support::WriteAll;

// The defaulted comparison covers all three fields, so a test can compare the whole list of
// messages at once and thereby also check that nothing else was shown.
struct TShownMessage {
    std::string Caption;
    std::string Text;
    TMsgDlgType Type;
    friend bool operator==(const TShownMessage&, const TShownMessage&) = default;
};

// The buffer over an image and a CAD box on a hidden host, as the dialog holds them; every
// message of the image is recorded and answered OK.
class DrawingBufferTest : public ::testing::Test {
protected:
    DrawingBufferTest()
    {
        // The answer goes back through the result reference; the handler itself returns nothing.
        // It is installed here, in the constructor body, when every member, messages included, is
        // already constructed.
        image->OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                       TMsgDlgType type, TMsgDlgButtons, int, TMsgDlgBtn,
                                       int& result, TObject*) {
            messages.push_back({caption, text, type});
            result = mrOk;
        };
        // Points the busy window's settings at the temp folder, so a test that opens the window
        // works with a file of its own.
        buffer.BusyDialog1.SetINIFile(dir.File("SirvellaXL.ini"));
        buffer.BusyDialog1.SetINISection("Open Dialog - Busy Dialog");
    }

    // A bilevel TIFF of `pages` pages; page p has a diagonal of ink offset by p.
    std::string Tiff(const std::string& name, int w, int h, int xres, int yres, int pages = 1)
    {
        // Pages must be written in ascending order: page 1 is saved with flag 0 and each later
        // page is appended to the same path.
        const std::string path = dir.File(name);
        for (int p = 1; p <= pages; ++p) {
            // Ink lies where x equals y + p, so page 1 starts at (1, 0) and page 2 at (2, 0),
            // which makes the pages differ in content.
            TRasterBitmap b = test::MonoBitmap(w, h, [p](int x, int y) { return x == y + p; });
            b.XResolution = xres;
            b.YResolution = yres;
            // EXPECT rather than ASSERT, because a fatal assertion needs a function returning
            // void. After a failed save the path is still returned, and the test goes on.
            EXPECT_EQ(RASTER_SUCCESS,
                      RasterSaveFile(path, b, rffTiffG4, 0, 0, p > 1 ? RASTER_SAVE_APPEND : 0));
        }
        return path;
    }
    std::string Pdf(const std::string& name, int pages)
    {
        // One copy of the same line-drawing content for each page; the tests tell these pages
        // apart by number, not by picture.
        std::vector<std::string> contents(pages, "0 0 m 100 100 l S");
        const std::string path = dir.File(name);
        WriteAll(path, test::MakeTestPdf(test::Pages(contents)));
        return path;
    }
    // Puts a blank bilevel page of the given size into the image as if it had been loaded.
    void HoldBitmap(int w, int h, int resolution)
    {
        // QImage leaves its pixels uninitialised, so the fill below is required. Index 0 is white
        // and index 1 black, hence filling with 0 gives an empty page.
        QImage page(w, h, QImage::Format_Mono);
        page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        page.fill(0);
        TRasterBitmap b;
        b.Pixels = page;
        b.BitsPerPixel = 1;
        b.XResolution = b.YResolution = resolution;
        // Assigned straight to the image, past the buffer's load methods, so no file or page is
        // recorded for this bitmap.
        image->BitmapHdl() = b;
    }

    // The order of these members matters. The buffer takes references to the image and the CAD
    // box, so it comes after them and is destroyed before them. Those two are raw pointers because
    // the host, as their Qt parent, deletes them; the folder comes first and so outlives
    // everything that uses its files.
    TempFolder dir;
    QWidget host;
    TTarnVectorImage* image = new TTarnVectorImage(&host);
    TTarnsgImage* cadBox = new TTarnsgImage(&host);
    TDrawingBuffer buffer{*image, *cadBox, &host};
    std::vector<TShownMessage> messages;
};

TEST_F(DrawingBufferTest, ARepeatedLoadLeadTakesTheShortCutWithoutReadingTheFile)
{
    const std::string tif = Tiff("plan.tif", 64, 48, 200, 200, 2);
    ASSERT_TRUE(buffer.LoadLead(tif, 1));
    EXPECT_TRUE(buffer.Reloaded());
    EXPECT_EQ(fo_LEAD, buffer.LastOpen());
    EXPECT_EQ(fo_LEAD, buffer.LEADBufferContents());
    EXPECT_EQ(1, buffer.LoadedPageLEAD());
    EXPECT_EQ(200, buffer.DPI());
    EXPECT_TRUE(buffer.MultiplePage());
    // The file is gone: only the short cut can answer now.
    std::filesystem::remove(tif);
    EXPECT_TRUE(buffer.LoadLead(tif, 1));
    EXPECT_FALSE(buffer.Reloaded());
    // The width comes from the bitmap still held, which shows that the short cut kept the picture
    // as well as the records.
    EXPECT_EQ(64, image->BitmapWidth());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DrawingBufferTest, AnotherPageOfTheHeldFileIsLoadedWithoutOpeningTheFileAgain)
{
    const std::string tif = Tiff("plan.tif", 64, 48, 200, 200, 2);
    ASSERT_TRUE(buffer.LoadLead(tif, 1));
    ASSERT_TRUE(buffer.LoadLead(tif, 2));
    EXPECT_TRUE(buffer.Reloaded());
    // The buffer's record and the image's own page number are separate values and must agree after
    // a page change.
    EXPECT_EQ(2, buffer.LoadedPage());
    EXPECT_EQ(2, image->Page());
    EXPECT_EQ(1.0, buffer.ResizeMult());
}

// A failed page load used to keep the old page on record while the bitmap was already freed,
// so asking for that page again "succeeded" with no picture. A page the scan does not have is
// told naming the file and the page, as for a PDF.
TEST_F(DrawingBufferTest, AFailedPageLoadForgetsThePageSoTheNextRequestReadsItAgain)
{
    const std::string tif = Tiff("plan.tif", 64, 48, 200, 200, 2);
    ASSERT_TRUE(buffer.LoadLead(tif, 1));
    EXPECT_FALSE(buffer.LoadLead(tif, 7));
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Error Opening Drawing", messages[0].Caption);
    EXPECT_EQ("The drawing file\r\n" + tif + "\r\nhas no page 7: it has 2 pages.",
              messages[0].Text);
    // -1 stands for no page. File and page are forgotten separately: the name stays while the page
    // goes, so the request for page 1 below cannot be taken for a repeat.
    EXPECT_EQ(-1, buffer.LoadedPageLEAD());
    EXPECT_EQ(tif, buffer.LoadedFileLEAD()) << "the file stays open";
    ASSERT_TRUE(buffer.LoadLead(tif, 1));
    EXPECT_TRUE(buffer.Reloaded());
    EXPECT_TRUE(image->BitmapHdl().Allocated());
    EXPECT_EQ(64, image->BitmapWidth());
}

TEST_F(DrawingBufferTest, ARasterDrawingWithUnequalResolutionsIsRefused)
{
    const std::string tif = Tiff("skewed.tif", 40, 30, 200, 300);
    EXPECT_FALSE(buffer.LoadLead(tif, 1));
    // Comparing the full list requires exactly one message, and the text must match character for
    // character, including the two spaces in "does  not".
    const std::vector<TShownMessage> expected{
        {"Error Opening Drawing",
         "This drawing has a horizontal resolution of 200 dpi and a vertical resolution of 300 "
         "dpi. Sirvella XL does  not support drawings with different horizontal and vertical "
         "resolutions.",
         mtError}};
    EXPECT_EQ(expected, messages);
    // Unlike a missing page, this refusal leaves no file on record either.
    EXPECT_EQ(fo_None, buffer.LastOpen());
    EXPECT_TRUE(buffer.LoadedFileLEAD().empty());
}

TEST_F(DrawingBufferTest, LoadErrorsNameTheCodeTheFileAndTheReason)
{
    // The path is only composed, never written, so the load fails on the missing file. The text
    // carries both the numeric code and the wording that RasterErrorText gives for it.
    const std::string missing = dir.File("gone.tif");
    EXPECT_FALSE(buffer.LoadLead(missing, 1));
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Error Opening Drawing", messages[0].Caption);
    EXPECT_EQ("Error 4 occurred opening the drawing file \r\n" + missing + "\r\n\r\n" +
                  RasterErrorText(RASTER_ERR_FILE_NOT_FOUND),
              messages[0].Text);
    EXPECT_EQ(mtError, messages[0].Type);
}

// Formats without a reader here are refused loudly, each message naming the format.
TEST_F(DrawingBufferTest, FormatsWithoutAReaderAreRefusedWithAMessageNamingThem)
{
    // The cad flag picks the entry point, LoadCAD or LoadLead. The format is the word expected in
    // the message, which need not be the extension: an .eps file is reported as PostScript.
    const struct {
        const char* name;
        bool cad;
        const char* format;
    } cases[] = {
        {"plan.dwg", true, "DWG"},          {"plan.dwf", true, "DWF"}, {"scan.cmp", false, "CMP"},
        {"plan.dwfx", true, "DWFX"},        {"plan.cgm", true, "CGM"}, {"logo.wmf", false, "WMF"},
        {"cover.eps", false, "PostScript"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all cases, so it is emptied to let each one demand exactly one
        // message.
        messages.clear();
        const std::string path = dir.File(c.name);
        // The file has to exist, otherwise the case could be refused for a missing file instead of
        // for its format.
        WriteAll(path, "not a drawing of a known kind");
        const bool loaded = c.cad ? buffer.LoadCAD(path, 0, false) : buffer.LoadLead(path, 1);
        EXPECT_FALSE(loaded);
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ("Error Opening Drawing", messages[0].Caption);
        // The search is case-sensitive, so the lower-case file name quoted in a message cannot
        // satisfy it.
        EXPECT_NE(std::string::npos, messages[0].Text.find(c.format)) << messages[0].Text;
        EXPECT_EQ(fo_None, buffer.LastOpen());
    }
}

TEST_F(DrawingBufferTest, LoadVectorWithPageMinusOneOpensTheDocumentButShowsNoPage)
{
    const std::string pdf = Pdf("sheets.pdf", 3);
    // -1 is also what a failed load returns. What marks this call as a success is the recorded
    // file, the selected document and the absence of messages.
    EXPECT_EQ(-1, buffer.LoadVector(pdf, -1, -1));
    EXPECT_EQ(pdf, buffer.LoadedFileVector());
    EXPECT_EQ(-1, buffer.LoadedPageVector());
    EXPECT_GT(image->PDFDocument(), 0) << "the document stays open and selected";
    EXPECT_TRUE(messages.empty());

    ASSERT_EQ(1, buffer.LoadVector(pdf, 2, -1));
    EXPECT_EQ(fo_Vector, buffer.LastOpen());
    EXPECT_EQ(fo_Vector, buffer.LEADBufferContents());
    EXPECT_EQ(2, buffer.LoadedPageVector());
    EXPECT_EQ(2, image->Page());
    EXPECT_TRUE(buffer.MultiplePage());
    // A count of 1 after two calls shows that the second found the document by its path; a second
    // opening would have made it 2.
    EXPECT_EQ(1, buffer.QuickPDF()->DocumentCount()) << "the open document was used again";
}

TEST_F(DrawingBufferTest, LoadVectorStreamWithPageMinusOneAnswersTrue)
{
    // QBuffer works on this array by pointer, without a copy, so the array must outlive the
    // stream.
    QByteArray bytes = QByteArray::fromStdString(test::MakeTestPdf(test::Pages({"0 0 m 9 9 l S"})));
    QBuffer stream(&bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // The stream variant answers with a bool, so opening without a page is true here, whereas
    // LoadVector answers -1 for the same request.
    EXPECT_TRUE(buffer.LoadVectorStream(stream, -1, -1));
    // A stream has no path, so this fixed word is recorded in place of a file name.
    EXPECT_EQ("Stream", buffer.LoadedFileVector());
    EXPECT_EQ(-1, buffer.LoadedPageVector());

    QByteArray again = bytes;
    // A fresh buffer starts at position 0, whereas the first one has already been read.
    QBuffer second(&again);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_TRUE(buffer.LoadVectorStream(second, 1, -1));
    EXPECT_EQ(1, buffer.LoadedPageVector());
    EXPECT_EQ(fo_Vector, buffer.LastOpen());
}

// As with raster pages, a page that failed to load is not on record afterwards. A page the file
// does not have is told in one message that names the file and the page.
TEST_F(DrawingBufferTest, AFailedVectorPageLeavesNoPageOnRecord)
{
    const std::string pdf = Pdf("one.pdf", 1);
    ASSERT_EQ(1, buffer.LoadVector(pdf, 1, -1));
    // Emptied so that the count below covers the failed request alone.
    messages.clear();
    EXPECT_EQ(-1, buffer.LoadVector(pdf, 9, -1));
    EXPECT_EQ(-1, buffer.LoadedPageVector());
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Error Opening Drawing", messages[0].Caption);
    // The page count is worded in the singular here, while the two-page scan above gives "2
    // pages".
    EXPECT_EQ("The drawing file\r\n" + pdf + "\r\nhas no page 9: it has 1 page.", messages[0].Text);
    EXPECT_EQ(1, buffer.LoadVector(pdf, 1, -1));
    EXPECT_TRUE(buffer.Reloaded());
}

TEST_F(DrawingBufferTest, AFileThatIsNoPdfIsRefusedWithAMessage)
{
    const std::string path = dir.File("broken.pdf");
    WriteAll(path, "%PDF-1.7 this is not a document");
    EXPECT_EQ(-1, buffer.LoadVector(path, 1, -1));
    ASSERT_EQ(1u, messages.size());
    // Either caption is accepted, so the test does not fix which step of opening reports the
    // failure; it does fix that only one message appears.
    EXPECT_TRUE(messages[0].Caption == "PDF Error" ||
                messages[0].Caption == "Error Opening Drawing")
        << messages[0].Caption;
    EXPECT_TRUE(buffer.LoadedFileVector().empty());
}

TEST_F(DrawingBufferTest, LoadedPageIsRoutedByTheKindLoadedLast)
{
    // With nothing loaded the getter answers 0, while the slots themselves hold -1.
    EXPECT_EQ(0, buffer.LoadedPage());
    buffer.SetLoadedPage(5);
    EXPECT_EQ(-1, buffer.LoadedPageLEAD()) << "nothing loaded: nothing stored";

    const std::string pdf = Pdf("sheets.pdf", 2);
    ASSERT_EQ(1, buffer.LoadVector(pdf, 2, -1));
    // Writing and reading are routed differently for the vector kind: 7 goes to the raster slot,
    // yet LoadedPage still reads the vector slot and answers 2.
    buffer.SetLoadedPage(7);
    EXPECT_EQ(7, buffer.LoadedPageLEAD()) << "a vector page is written to the raster slot";
    EXPECT_EQ(2, buffer.LoadedPageVector());
    EXPECT_EQ(2, buffer.LoadedPage());
    EXPECT_EQ(pdf, buffer.LoadedDrawing());

    // Setting the kind is enough to switch the routing; no Acrobat or CAD file needs to be loaded.
    buffer.SetLastOpen(fo_Acrobat);
    buffer.SetLoadedPage(3);
    EXPECT_EQ(3, buffer.LoadedPagePDF());
    buffer.SetLastOpen(fo_CAD);
    buffer.SetLoadedPage(4);
    EXPECT_EQ(4, buffer.LoadedPageCAD());
    EXPECT_EQ(4, buffer.LoadedPage());
}

TEST_F(DrawingBufferTest, ConvertToRasterForgetsTheSlotOfTheKindLoadedLast)
{
    const std::string pdf = Pdf("sheets.pdf", 2);
    ASSERT_EQ(1, buffer.LoadVector(pdf, 1, -1));
    // Only the records change: nothing was ever written to this path, and the call neither needs
    // the file nor loads it.
    buffer.ConvertToRaster("/jobs/sheet-1.png", 1);
    EXPECT_TRUE(buffer.LoadedFileVector().empty());
    EXPECT_EQ("/jobs/sheet-1.png", buffer.LoadedFileLEAD());
    EXPECT_EQ(1, buffer.LoadedPageLEAD());
    EXPECT_EQ(fo_LEAD, buffer.LastOpen());
    EXPECT_EQ(fo_LEAD, buffer.LEADBufferContents());
    EXPECT_EQ(1.0, buffer.AcrobatMultiplier());

    buffer.SetLoadedFileCAD("/jobs/site.dxf");
    // The kind must be set back to CAD, since the conversion above left it at raster and the kind
    // decides which slot is emptied.
    buffer.SetLastOpen(fo_CAD);
    buffer.ConvertToRaster("/jobs/site.png", 1);
    EXPECT_TRUE(buffer.LoadedFileCAD().empty());
    EXPECT_EQ("/jobs/site.png", buffer.LoadedDrawing());
}

TEST_F(DrawingBufferTest, AcrobatIsAbsentAndLoadPdfLeavesTheBufferAlone)
{
    const std::string tif = Tiff("plan.tif", 30, 20, 100, 100);
    ASSERT_TRUE(buffer.LoadLead(tif, 1));
    EXPECT_FALSE(buffer.AcrobatEnabled());
    // The PDF handed over is valid, so the refusal comes from Acrobat being absent and not from
    // the file.
    EXPECT_FALSE(buffer.LoadPDF(Pdf("sheets.pdf", 1), 1));
    EXPECT_EQ(fo_LEAD, buffer.LastOpen());
    EXPECT_EQ(tif, buffer.LoadedFileLEAD());
    EXPECT_TRUE(buffer.LoadedFilePDF().empty());
}

TEST_F(DrawingBufferTest, InitializeEmptiesEverySlotAndMakesANewLibrary)
{
    ASSERT_TRUE(buffer.LoadLead(Tiff("plan.tif", 30, 20, 100, 100), 1));
    // Kept for its address only. It must not be dereferenced after Initialize, which replaces the
    // library.
    const TTarnPDFLibrary* before = buffer.QuickPDF();
    buffer.Initialize();
    EXPECT_EQ(fo_None, buffer.LastOpen());
    EXPECT_EQ(fo_None, buffer.LEADBufferContents());
    EXPECT_TRUE(buffer.LoadedFileLEAD().empty());
    EXPECT_EQ(-1, buffer.LoadedPageLEAD());
    ASSERT_NE(nullptr, buffer.QuickPDF());
    EXPECT_NE(before, buffer.QuickPDF());
    // The image holds its own pointer to the library, so it has to be moved to the new one
    // together with the buffer.
    EXPECT_EQ(buffer.QuickPDF(), image->QuickPDF);
}

// ---- Resizing -------------------------------------------------------------------------------

TEST(ComputeResizeSizeTest, FactorsAndTargets)
{
    // A factor of -1 asks for an automatic choice in steps of a tenth. For 12000, 0.9 still gives
    // 10800, so 0.8 with 9600 is taken; for 33000, 0.4 gives 13200 and 0.3 gives 9900. With 40000
    // the halving goes 20000, then 10000, and stops there. A given factor is used as it is: 4001 x
    // 0.5 is 2000.5 and becomes 2000.
    const struct {
        int w, h;
        double factor;
        TResizeTarget expected;
    } cases[] = {
        {10000, 5000, -1, {0.9, 9000, 4500}},
        {12000, 3000, -1, {0.8, 9600, 2400}},
        {33000, 1000, -1, {0.3, 9900, 300}},
        // 0.3 still gives 12000: the factor halves from 1 instead.
        {40000, 40000, -1, {0.25, 10000, 10000}},
        {4001, 2001, 0.5, {0.5, 2000, 1000}},
    };
    for (const auto& c : cases) {
        const TResizeTarget t = ComputeResizeSize(c.w, c.h, c.factor);
        // The factor is compared with a small tolerance because tenths have no exact binary form;
        // the sizes must match exactly.
        EXPECT_DOUBLE_EQ(c.expected.Factor, t.Factor) << c.w << " x " << c.h;
        EXPECT_EQ(c.expected.Width, t.Width) << c.w << " x " << c.h;
        EXPECT_EQ(c.expected.Height, t.Height) << c.w << " x " << c.h;
    }
}

TEST_F(DrawingBufferTest, AutomaticResizeLeavesPagesBelowTenThousandPixelsAlone)
{
    HoldBitmap(9999, 9999, 400);
    // The multiplier goes in and out: -1 requests the automatic choice, and the factor really
    // applied comes back, 1.0 meaning no resize.
    double m = -1;
    buffer.ResizeTIF(m, false);
    EXPECT_EQ(1.0, m);
    EXPECT_EQ(9999, image->BitmapWidth());
    EXPECT_EQ(400, image->BitmapXRes());
}

TEST_F(DrawingBufferTest, AutomaticResizeShrinksAWidePageByNineTenths)
{
    // One side reaching 10000 is enough. The resolution shrinks with the pixels, 300 x 0.9 = 270,
    // so the drawing keeps its real size: 10000 / 300 and 9000 / 270 are both 33.3 inches.
    HoldBitmap(10000, 5000, 300);
    double m = -1;
    buffer.ResizeTIF(m, false);
    EXPECT_DOUBLE_EQ(0.9, m);
    EXPECT_EQ(9000, image->BitmapWidth());
    EXPECT_EQ(4500, image->BitmapHeight());
    EXPECT_EQ(270, image->BitmapXRes());
    EXPECT_EQ(270, image->BitmapYRes());
    EXPECT_DOUBLE_EQ(0.9, buffer.ResizeMult());
}

TEST_F(DrawingBufferTest, AGivenMultiplierResizesOnceAndRoundsResolutionsHalfToEven)
{
    HoldBitmap(4000, 2000, 250);
    double m = 1;
    buffer.ResizeTIF(m, false);
    EXPECT_EQ(4000, image->BitmapWidth()) << "multiplier 1 does nothing";
    m = 0.5;
    buffer.ResizeTIF(m, false);
    EXPECT_DOUBLE_EQ(0.5, m);
    EXPECT_EQ(2000, image->BitmapWidth());
    EXPECT_EQ(125, image->BitmapXRes());
    // The request is compared with the factor applied last, so repeating 0.5 does not halve the
    // page again to 1000.
    m = 0.5;
    buffer.ResizeTIF(m, false);
    EXPECT_EQ(2000, image->BitmapWidth()) << "the same multiplier again does nothing";
    m = 0.25; // 125 x 0.25 = 31.25
    buffer.ResizeTIF(m, false);
    // A new multiplier applies to the bitmap as it now stands: 2000 x 0.25 = 500, not 4000 x 0.25
    // = 1000.
    EXPECT_EQ(500, image->BitmapWidth());
    EXPECT_EQ(31, image->BitmapXRes());
}

TEST_F(DrawingBufferTest, ResizingRunsInTheBusyWindowWhenAsked)
{
    HoldBitmap(4000, 2000, 300);
    double m = 0.5;
    buffer.ResizeTIF(m, true);
    EXPECT_DOUBLE_EQ(0.5, m);
    EXPECT_EQ(2000, image->BitmapWidth());
    EXPECT_EQ(150, image->BitmapXRes());
    EXPECT_FALSE(buffer.ResizeCancelled());
    EXPECT_EQ(1, buffer.BusyDialog1.ModalResult()) << "the work closed the window";
    EXPECT_EQ(nullptr, buffer.BusyDialog1.Window());
}

// A cancelled resize used to multiply the resolutions anyway and report the factor, so the
// drawing's resolution no longer matched its pixels.
TEST_F(DrawingBufferTest, ACancelledResizeKeepsBitmapResolutionsAndFactor)
{
    HoldBitmap(4000, 2000, 300);
    buffer.SetShowResizeCancel(true);
    // The scripted answer must be queued before ResizeTIF opens the window and must stay in scope
    // until that call returns.
    ScopedScriptedAnswers script;
    script->Push({"Resizing Image", [](QDialog& d) {
                      // A reference cast throws if another dialog turns up under this title, so
                      // the script cannot click in the wrong window.
                      auto& w = dynamic_cast<TdlgAdvBusy&>(d);
                      w.btnCancel->click();
                      // qWaitFor keeps processing events while it waits, which lets the cancelled
                      // work finish and close the window; it gives up after 20 seconds.
                      EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, 20000));
                      return 2;
                  }});
    double m = 0.5;
    buffer.ResizeTIF(m, true);
    EXPECT_EQ(1.0, m);
    EXPECT_TRUE(buffer.ResizeCancelled());
    EXPECT_EQ(4000, image->BitmapWidth());
    EXPECT_EQ(2000, image->BitmapHeight());
    EXPECT_EQ(300, image->BitmapXRes());
    EXPECT_EQ(300, image->BitmapYRes());
    // This factor has to stay at 1.0: had 0.5 been recorded, the repeated request below would
    // count as already done and change nothing.
    EXPECT_EQ(1.0, buffer.ResizeMult());
    // Nothing was resized, so the same multiplier asked again really resizes.
    m = 0.5;
    buffer.ResizeTIF(m, false);
    EXPECT_EQ(2000, image->BitmapWidth());
}

// ---- CAD ------------------------------------------------------------------------------------

using PolylinePoints = std::vector<std::pair<double, double>>;

// A zigzag whose y alternates between y and y + 1. The given number of points makes one line
// fewer: 6 points from x 0 run to x 5 and give five lines.
PolylinePoints Chain(double x0, double y, int points)
{
    PolylinePoints p;
    for (int i = 0; i < points; ++i)
        p.push_back({x0 + i, y + (i % 2)});
    return p;
}

// The byte count is written ahead of the data, so the graphics must be complete before they are
// passed in.
void AddProxy(test::TDxfTestFile& f, const std::string& layer, const test::TProxyGraphicsWriter& w)
{
    f.G(0, "ACAD_PROXY_ENTITY").G(8, layer).G(90, 499).G(92, static_cast<int>(w.Size()));
    w.WriteChunks(f);
}

// Gives whichever layout is current, so a drawing must be loaded, and the result changes with the
// selected layout.
const TsgDXFLayout& Model(const TDrawingBuffer& buffer)
{
    return buffer.CADPaintBox().Image()->CurrentLayout();
}

// The cast is unchecked: T must be the class that belongs to the kind. The pointers are borrowed
// from the block, and they keep its order, which the index-based checks rely on.
template <typename T>
std::vector<const T*> EntitiesOf(const TDrawingBuffer& buffer, TsgEntityKind kind)
{
    std::vector<const T*> out;
    for (const auto& e : Model(buffer).Block->Entities)
        if (e->Kind() == kind)
            out.push_back(static_cast<const T*>(e.get()));
    return out;
}

TEST_F(DrawingBufferTest, ProxiesOfMoreThanTenLinesAndTextsBecomePolylinesAndTexts)
{
    test::TDxfTestFile f;
    f.Begin("ENTITIES");
    // Ten lines: kept as they are.
    AddProxy(f, "Keep", test::TProxyGraphicsWriter().Polyline(Chain(0, 0, 11)));
    // Five lines, a text, five lines: eleven items.
    AddProxy(f, "Walls",
             test::TProxyGraphicsWriter()
                 .Polyline(Chain(0, 10, 6))
                 .UnicodeText2(0, 20, 2.5, u"Room 101")
                 .Polyline(Chain(0, 30, 6)));
    // Two separate runs of five lines, a circle, two lines: the first run, ended by the start
    // of the second, becomes a polyline; the circle ends the walk and the proxy stays.
    AddProxy(f, "Doors",
             test::TProxyGraphicsWriter()
                 .Polyline(Chain(0, 40, 6))
                 .Polyline(Chain(0, 45, 6))
                 .Circle(5, 50, 1)
                 .Polyline(Chain(0, 60, 3)));
    f.End().Eof();
    const std::string dxf = dir.File("proxies.dxf");
    WriteAll(dxf, f.Ascii());
    ASSERT_TRUE(buffer.LoadCAD(dxf, 0, false));
    EXPECT_EQ(fo_CAD, buffer.LastOpen());
    EXPECT_EQ(dxf, buffer.LoadedFileCAD());
    EXPECT_EQ(0, buffer.LoadedPageCAD());

    const auto proxies = EntitiesOf<TsgDXFProxy>(buffer, ekProxy);
    // The Walls proxy is gone, fully replaced. Keep has exactly ten lines, one short of what
    // triggers the conversion.
    ASSERT_EQ(2u, proxies.size());
    EXPECT_EQ("Keep", proxies[0]->Layer->Name);
    EXPECT_EQ(10u, proxies[0]->Items.size());
    EXPECT_EQ("Doors", proxies[1]->Layer->Name);
    // 5 + 5 lines, the circle and 2 lines: the polyline made from the first run is an addition,
    // and the proxy's own items are not reduced.
    EXPECT_EQ(13u, proxies[1]->Items.size());

    const auto polylines = EntitiesOf<TsgDXFPolyline>(buffer, ekPolyline);
    // Two runs from Walls and one from Doors. The second Doors run gives none, because the circle
    // stops the walk before that run is turned into a polyline.
    ASSERT_EQ(3u, polylines.size());
    // Five joined lines share their inner points, which leaves six vertices.
    const size_t vertexCounts[] = {6, 6, 6};
    const char* layers[] = {"Walls", "Walls", "Doors"};
    for (size_t i = 0; i < polylines.size(); ++i) {
        EXPECT_EQ(vertexCounts[i], polylines[i]->Vertices.size()) << i;
        EXPECT_EQ(TsgDXFPolyline::Flag3D, polylines[i]->Flags & TsgDXFPolyline::Flag3D) << i;
        EXPECT_EQ(layers[i], polylines[i]->Layer->Name) << i;
    }
    EXPECT_EQ(0, polylines[0]->Vertices.front().Point.X);
    EXPECT_EQ(5, polylines[0]->Vertices.back().Point.X);
    EXPECT_EQ(40, polylines[2]->Vertices.front().Point.Y) << "the run before the second";
    const auto texts = EntitiesOf<TsgDXFText>(buffer, ekText);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Room 101", texts[0]->Text);

    // The same layout again changes nothing.
    EXPECT_TRUE(buffer.SelectCADLayout(0));
    // The Doors proxy is still in the block, so converting again would add its first run a second
    // time and make four.
    EXPECT_EQ(3u, EntitiesOf<TsgDXFPolyline>(buffer, ekPolyline).size());
}

TEST_F(DrawingBufferTest, ARepeatedLoadCadTakesTheShortCut)
{
    test::TDxfTestFile f;
    f.Begin("ENTITIES").Line("0", 0, 0, 10, 10).End().Eof();
    const std::string dxf = dir.File("line.dxf");
    WriteAll(dxf, f.Ascii());
    std::vector<std::string> shown;
    // Captures a local by reference, so the callback is valid only while this test body runs.
    buffer.OnShowFileName = [&](const std::string& name) { shown.push_back(name); };
    ASSERT_TRUE(buffer.LoadCAD(dxf, 0, false));
    EXPECT_TRUE(buffer.Reloaded());
    std::filesystem::remove(dxf);
    ASSERT_TRUE(buffer.LoadCAD(dxf, 0, true));
    EXPECT_FALSE(buffer.Reloaded());
    // The flag passed with the second call is stored even though the drawing is not read again.
    EXPECT_TRUE(buffer.XRefIgnoreAll());
    // One entry after two loads: the name is announced for the real load and not for the short
    // cut.
    EXPECT_EQ(std::vector<std::string>{dxf}, shown);
    EXPECT_NE(nullptr, buffer.CADGraphic());
}

TEST_F(DrawingBufferTest, DefaultLayoutIsTheLastLayoutNamedModel)
{
    EXPECT_EQ(0, buffer.DefaultLayout()) << "no drawing";
    test::TDxfTestFile f;
    f.Begin("ENTITIES").Line("0", 0, 0, 10, 10).End().Eof();
    const std::string dxf = dir.File("layouts.dxf");
    WriteAll(dxf, f.Ascii());
    ASSERT_TRUE(buffer.LoadCAD(dxf, 0, false));
    TsgDXFConverter& db = buffer.CADPaintBox().Image()->Converter();
    TsgDXFBlock& paper = db.BlockByName("*Paper_Space");
    db.AddLayout("Layout1", paper, 1);
    // Matching ignores case and surrounding blanks, so this name counts as "model" and its index,
    // 2, is the answer.
    db.AddLayout("  MoDeL ", paper, 2);
    db.AddLayout("Sheet", paper, 3);
    EXPECT_EQ(2, buffer.DefaultLayout());
    // "Model 2" must not match, as the whole name counts and not its beginning. Layout 0 is
    // renamed as well, leaving no match, and the index set below decides.
    db.Layouts(2).Name = "Model 2";
    db.Layouts(0).Name = "Plan";
    db.SetDefaultLayoutIndex(3);
    EXPECT_EQ(3, buffer.DefaultLayout()) << "no layout named model: the drawing's default";
}

} // namespace
} // namespace tarn
