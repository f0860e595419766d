/*
 * Drives the page image that shows PDF pages through the library: loading, choosing a resolution,
 * parsing, rendering, painting and copying. Selecting a page fixes its size and parses its
 * entities, while the whole-page bitmap is rendered later, when something asks for it; painting a
 * view does without it. The image and the library share the open documents, so layer visibility or
 * parse flags changed in the library show up in the image. Most tests open a generated two-layer
 * PDF from a temporary file, and the pixel positions they check follow from its two black
 * rectangles.
 */
#include "display/pdf/TarnVectorImage.h"
#include "platform/qt/QtConvert.h"
#include "tests/display/pdf/PdfParseTestDoc.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarn {
namespace {

using test::TOcTestDoc;

std::string TempPdf(const std::string& name, const std::string& bytes)
{
    std::string path =
        (std::filesystem::temp_directory_path() / ("tarn_vector_" + name + ".pdf")).string();
    test::WriteTestFile(path, bytes);
    return path;
}

// Two pages; layer "Walls" (group 1) holds a black rectangle at (10, 20) - (60, 70), layer
// "Doors" (group 2) one at (100, 20) - (150, 70).
TOcTestDoc TwoLayerDoc(const std::string& pageEntries = "/MediaBox [0 0 612 792]")
{
    TOcTestDoc doc;
    doc.Groups = {"Walls", "Doors"};
    doc.Order = "[1 0 R 2 0 R]";
    doc.PageEntries = pageEntries;
    doc.Contents = {"/OC /oc1 BDC 10 20 50 50 re f EMC /OC /oc2 BDC 100 20 50 50 re f EMC",
                    "/OC /oc1 BDC 0 0 m 1 1 l S EMC"};
    return doc;
}

// Holds one message event as the handler received it, so that tests can check its wording, type
// and default button afterwards.
struct TMessage {
    std::string Caption, Text;
    TMsgDlgType Type = mtCustom;
    TMsgDlgBtn Default = mbOK;
};

class TarnVectorImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        image.QuickPDF = &lib;
        image.ScreenPPI = 96;
        image.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                      TMsgDlgType type, TMsgDlgButtons, int, TMsgDlgBtn def,
                                      int& result, TObject*) {
            messages.push_back({caption, text, type, def});
            // The handler answers at once with mrOk, so a failing call returns to the test without
            // waiting for a user, even where the default button is mbRetry.
            result = mrOk;
        };
    }
    // Opens the document as the owner does: load, use the library, resolution, page.
    void Open(const TOcTestDoc& doc, int resolution = -1, int page = 1)
    {
        // The file is named after the running test, so tests run side by side do not overwrite
        // each other's PDF, and a second Open in the same test reuses the same path.
        path = TempPdf(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                       test::MakeOcTestPdf(doc));
        // On a fresh image the load comes before UsingPDFLibrary is set, so it also checks that
        // the PDF is accepted for its layers: with the flag already set, a PDF without layers
        // would load too.
        ASSERT_TRUE(image.LoadPDFFile(path, page, -1));
        image.UsingPDFLibrary = true;
        // A resolution of -1 leaves the choice to the image, and a positive one presets it. It has
        // to be set before SetPage, which works out the bitmap size from it.
        image.UpdateDPI(resolution, resolution);
        image.SetPage(page);
        ASSERT_FALSE(image.QuickPDFError);
    }
    void TearDown() override
    {
        if (!path.empty())
            std::filesystem::remove(path);
    }
    // The library is declared before the image and therefore destroyed after it, so the image's
    // QuickPDF pointer stays valid for the image's whole life.
    TTarnPDFLibrary lib;
    TTarnVectorImage image;
    std::vector<TMessage> messages;
    std::string path;
};

TEST_F(TarnVectorImageTest, LetterPageRendersAtTheComputedResolution)
{
    Open(TwoLayerDoc());
    // 864 is 12 x 72, so a point becomes 12 pixels: 612 points give 7344 pixels and 792 points
    // give 9504.
    EXPECT_EQ(image.RenderResolution(), 864);
    EXPECT_DOUBLE_EQ(image.MaxZoom(), 946.97);
    EXPECT_EQ(image.BitmapWidth(), 7344);
    EXPECT_EQ(image.BitmapHeight(), 9504);
    EXPECT_EQ(image.BitmapXRes(), 864);
    // ImageRect includes its last column and row, so the right edge is the width less one.
    EXPECT_EQ(image.ImageRect(), (TRect{0, 0, 7343, 9503}));
    EXPECT_TRUE(image.PageParsed());
    EXPECT_TRUE(image.IsVector());
    EXPECT_EQ(image.Page(), 1);
    EXPECT_EQ(image.InfoTotalPages(), 2);
    EXPECT_DOUBLE_EQ(image.PageWidth(), 8); // 8.5 inches, halves to even
    // Entities lie on the bitmap: 12 pixels per point.
    TTarnPDFEntity e;
    ASSERT_TRUE(lib.GetEntity(1, 0, e));
    EXPECT_DOUBLE_EQ(e.fPath[0].Point.X, 120);
    // PDF measures y upwards from the bottom and the bitmap downwards from the top: y = 20 points
    // is 240 pixels above the bottom edge, at row 9264.
    EXPECT_DOUBLE_EQ(e.fPath[0].Point.Y, 9504 - 240);

    // A second render of the page finds its bitmap held.
    ASSERT_TRUE(image.QuickPDFToBitmap(true));
    EXPECT_DOUBLE_EQ(image.MaxZoom(), 400);
}

TEST_F(TarnVectorImageTest, TurnedPageExchangesTheBitmapSides)
{
    Open(TwoLayerDoc("/MediaBox [0 0 612 792] /Rotate 90"));
    EXPECT_EQ(image.RenderResolution(), 864);
    // The 792-point side now runs across: 792 x 12 = 9504 pixels wide.
    EXPECT_EQ(image.BitmapWidth(), 9504);
    EXPECT_EQ(image.BitmapHeight(), 7344);
    EXPECT_EQ(image.PageRotation(), 90);
}

TEST_F(TarnVectorImageTest, OddRotationIsNormalisedForBitmapAndEntities)
{
    // At 72 dots per inch one point is one pixel, so page coordinates can be compared with bitmap
    // pixels directly.
    Open(TwoLayerDoc("/MediaBox [0 0 612 792] /Rotate -90"), 72);
    EXPECT_EQ(image.PageRotation(), 270);
    EXPECT_EQ(image.BitmapWidth(), 792);
    EXPECT_EQ(image.BitmapHeight(), 612);
    // Every entity point lies on the bitmap.
    TTarnPDFEntity e;
    ASSERT_TRUE(lib.GetEntity(2, 1, e));
    for (const auto& p : e.fPath) {
        // The limits include 792 and 612 themselves, since a path point may lie on the outer edge
        // of the last pixel.
        EXPECT_GE(p.Point.X, 0);
        EXPECT_LE(p.Point.X, 792);
        EXPECT_GE(p.Point.Y, 0);
        EXPECT_LE(p.Point.Y, 612);
    }
    // A quarter turn counter-clockwise: user-space (10, 20) is 20 pixels from the right edge
    // and 10 from the bottom edge.
    ASSERT_TRUE(lib.GetEntity(1, 0, e));
    EXPECT_DOUBLE_EQ(e.fPath[0].Point.X, 792 - 20);
    EXPECT_DOUBLE_EQ(e.fPath[0].Point.Y, 612 - 10);
}

TEST_F(TarnVectorImageTest, PresetResolutionKeepsTheParsedFlag)
{
    Open(TwoLayerDoc(), 300);
    EXPECT_EQ(image.RenderResolution(), 300);
    EXPECT_EQ(image.BitmapWidth(), 2550);
    // Keeps hold of the parsed page to compare it after the round trip through page 2. If
    // returning to page 1 at an unchanged resolution parsed it again, the slot would hold another
    // object.
    TParsedPagePtr parsed = lib.Store()[lib.FindDocument(image.PDFDocument())].ParseResults[1];
    image.SetPage(2);
    image.SetPage(1);
    EXPECT_EQ(image.RenderResolution(), 300);
    EXPECT_EQ(lib.Store()[lib.FindDocument(image.PDFDocument())].ParseResults[1], parsed);
}

TEST_F(TarnVectorImageTest, ResolutionNeverSetIsComputed)
{
    TOcTestDoc doc = TwoLayerDoc();
    path = TempPdf("unset", test::MakeOcTestPdf(doc));
    ASSERT_TRUE(image.LoadPDFFile(path, 1, -1));
    image.UsingPDFLibrary = true;
    // Without UpdateDPI the result has to match that of an explicit -1, which gives 864 for this
    // page size.
    image.SetPage(1); // no UpdateDPI
    EXPECT_FALSE(image.QuickPDFError);
    EXPECT_EQ(image.RenderResolution(), 864);
}

TEST_F(TarnVectorImageTest, SelectingTheSamePageAgainParsesOnlyWhenNeeded)
{
    Open(TwoLayerDoc(), 72);
    // SetPage does not render, so the bitmap is requested here; the checks below need one that
    // already exists.
    ASSERT_TRUE(image.EnsurePageBitmap());
    ASSERT_TRUE(image.BitmapHdl().Allocated());
    const int doc = lib.FindDocument(image.PDFDocument());
    TParsedPagePtr parsed = lib.Store()[doc].ParseResults[1];
    image.SetPage(1);
    EXPECT_EQ(lib.Store()[doc].ParseResults[1], parsed);
    EXPECT_TRUE(image.BitmapHdl().Allocated()); // not rendered again
    // Parsing and rendering are tracked apart: with the flag cleared, selecting the same page
    // rebuilds its entities but keeps the bitmap.
    lib.SetPageParsed(1, false);
    image.SetPage(1);
    EXPECT_NE(lib.Store()[doc].ParseResults[1], parsed); // parsed again
    EXPECT_TRUE(image.BitmapHdl().Allocated());          // still not rendered
}

TEST_F(TarnVectorImageTest, PageBitmapHoldsThePageAt8Bits)
{
    Open(TwoLayerDoc(), 144);
    TRasterBitmap& bitmap = image.BitmapHdl();
    ASSERT_TRUE(bitmap.Allocated());
    EXPECT_EQ(bitmap.BitsPerPixel, 8);
    EXPECT_EQ(bitmap.Width(), 1224);
    EXPECT_EQ(bitmap.Height(), 1584);
    EXPECT_EQ(image.BitmapXRes(), 144);
    // The Walls rectangle covers pixels (20, 1444) - (120, 1544).
    EXPECT_LT(qGray(bitmap.PixelRgb(70, 1494)), 32);
    EXPECT_GT(qGray(bitmap.PixelRgb(170, 1494)), 224);
    EXPECT_LT(qGray(bitmap.PixelRgb(250, 1494)), 32);
}

TEST_F(TarnVectorImageTest, HiddenLayersLeaveTheRenderedPage)
{
    Open(TwoLayerDoc(), 72);
    EXPECT_EQ(image.LayerCount(), 2);
    EXPECT_EQ(image.getLayerName(2), "Doors");
    EXPECT_EQ(image.getLayerName(3), "");
    // Visibility goes by the group's item id, not by the layer number. Both are 2 in this
    // document, so mixing them up would not show here.
    const int doors = image.GetPDFOCGItemID(2);
    EXPECT_EQ(doors, 2);
    EXPECT_EQ(image.GetPDFLayer(doors), 2);
    EXPECT_EQ(image.GetPDFLayer(7), -1);
    EXPECT_TRUE(image.getLayerVisible(doors));
    ASSERT_TRUE(image.EnsurePageBitmap());
    // Doors covers columns 100 to 150 and rows 722 to 772 at this resolution, and (125, 747) is
    // its centre; (35, 747) below is the centre of Walls.
    EXPECT_LT(qGray(image.BitmapHdl().PixelRgb(125, 747)), 32);

    image.setLayerVisible(doors, false);
    EXPECT_FALSE(image.getLayerVisible(doors));
    // The bitmap rendered before the change is out of date, so BitmapHdl has to hand out a new
    // render without a call to EnsurePageBitmap.
    EXPECT_GT(qGray(image.BitmapHdl().PixelRgb(125, 747)), 224);
    EXPECT_LT(qGray(image.BitmapHdl().PixelRgb(35, 747)), 32);
    // Shown again through the library itself: the page follows.
    lib.SetOptionalContentGroupVisible(doors, true);
    EXPECT_LT(qGray(image.BitmapHdl().PixelRgb(125, 747)), 32);
    // Hidden groups still hold their entities.
    EXPECT_EQ(image.GetPageLayerCount(0), 2);
    EXPECT_EQ(image.GetPageEntityCount(0), 2);
}

TEST_F(TarnVectorImageTest, PaintCanvasAndRectsRenderWhatIsShown)
{
    Open(TwoLayerDoc(), 72);
    // Twice the page's size: the Doors rectangle's corner (100, 722) lands at (200, 1444).
    QImage view = image.RenderPageRect(TRect{90, 712, 190, 782}, QSize(200, 140));
    ASSERT_EQ(view.size(), QSize(200, 140));
    EXPECT_GT(qGray(view.pixel(15, 15)), 224); // page (97.5, 719.5): outside
    EXPECT_LT(qGray(view.pixel(25, 25)), 32);  // page (102.5, 724.5): inside

    QImage device(200, 140, QImage::Format_RGB32);
    // Red occurs neither on the page nor in its layers, so a pixel left unpainted cannot pass for
    // page content. The painting tests below rely on the same fill.
    device.fill(Qt::red);
    QPainter painter(&device);
    image.PaintCanvas(painter, TRect{90, 712, 190, 782}, TRect{0, 0, 200, 140},
                      TRect{0, 0, 200, 140});
    painter.end();
    EXPECT_EQ(device.pixel(25, 25), view.pixel(25, 25));
    EXPECT_EQ(device.pixel(15, 15), view.pixel(15, 15));
    // The whole-page bitmap was not needed for that.
    EXPECT_FALSE(image.PageBitmapRendered());
    // Readers of the whole page through the raster source render it first.
    TTarnLEADImage& source = image;
    EXPECT_TRUE(source.BitmapHdl().Allocated());
    EXPECT_TRUE(image.PageBitmapRendered());
}

TEST_F(TarnVectorImageTest, PanningRendersOnlyWhatComesIntoViewAndShowsTheSamePage)
{
    Open(TwoLayerDoc(), 144); // 1224 x 1584 page pixels
    QImage device(400, 300, QImage::Format_RGB32);
    const TRect screen{0, 0, 400, 300};
    auto paint = [&](const TRect& view) {
        device.fill(Qt::red);
        QPainter painter(&device);
        image.PaintCanvas(painter, view, screen, screen);
    };
    // The second view lies 60 pixels further right and 20 further up, so a strip along its right
    // and top edges is new and the rest was painted before.
    const TRect first{100, 1200, 500, 1500}, panned{160, 1180, 560, 1480};
    paint(first);
    // StoreCount shows whether a paint had to render: it goes from 1 to 2 for the new strips and
    // stays at 2 when the view returns to an area already held.
    EXPECT_EQ(image.Tiles().StoreCount(), 1);
    paint(panned);
    EXPECT_EQ(image.Tiles().StoreCount(), 2);
    // Every pixel of the panned view is the page's, as a render of just that view shows it.
    const QImage expected = image.RenderPageRect(panned, QSize(400, 300));
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            differing += std::abs(qGray(device.pixel(x, y)) - qGray(expected.pixel(x, y))) > 2 ||
                         qRed(device.pixel(x, y)) != qGreen(device.pixel(x, y));
    EXPECT_EQ(differing, 0);
    paint(first);
    EXPECT_EQ(image.Tiles().StoreCount(), 2);
    EXPECT_LT(qGray(device.pixel(150, 270)), 32); // page (250, 1470): inside Doors
    // Hiding a layer shows the page anew.
    lib.SetOptionalContentGroupVisible(2, false);
    paint(first);
    // The count is back at 1 because the pieces rendered with Doors visible were dropped, and this
    // paint stored the first new one.
    EXPECT_EQ(image.Tiles().StoreCount(), 1);
    EXPECT_GT(qGray(device.pixel(150, 270)), 224);
}

TEST_F(TarnVectorImageTest, PaintCanvasFillsAroundThePageAndKeepsToThePaintersClip)
{
    Open(TwoLayerDoc(), 72);
    // At twice the size, from 25 page pixels left of and 20 above the page: the page's top
    // left corner lands at (50, 40); the painter may touch only the rows above 150.
    const TRect view{-25, -20, 125, 80}, screen{0, 0, 300, 200};
    QImage device(300, 200, QImage::Format_RGB32);
    // The block ends the painter before the pixels are read, as Qt expects of a paint device.
    device.fill(Qt::red);
    {
        QPainter painter(&device);
        painter.setClipRect(QRect(0, 0, 300, 150));
        image.PaintCanvas(painter, view, screen, screen);
    }
    const QImage page = image.RenderPageRect(view, QSize(300, 200));
    const QRgb background = ToQColor(image.Color()).rgb();
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            // Three areas are expected: rows from 150 down keep the red fill, because the
            // painter's clip excludes them; from (50, 40) on comes the page; the band to its left
            // and above takes the control's colour.
            const QRgb expected = y >= 150             ? qRgb(255, 0, 0)
                                  : x >= 50 && y >= 40 ? page.pixel(x, y)
                                                       : background;
            wrong += device.pixel(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TarnVectorImageTest, PreviewPaintsThePageScaledIntoTheControl)
{
    Open(TwoLayerDoc(), 72);
    image.resize(306, 396); // half the page
    // The widget's paint code runs without a window being shown. The size check below holds for a
    // device pixel ratio of 1.
    QImage shot = image.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(306, 396));
    // The limits are wider than in the full-size tests, as scaling down to half may blend
    // neighbouring pixels.
    EXPECT_LT(qGray(shot.pixel(17, 373)), 64);  // inside Walls: page (34, 746)
    EXPECT_GT(qGray(shot.pixel(40, 373)), 192); // between the rectangles: page (80, 746)
    EXPECT_FALSE(image.PageBitmapRendered());
}

TEST_F(TarnVectorImageTest, DocumentWithoutLayersIsRefusedUnlessInUse)
{
    TOcTestDoc doc = TwoLayerDoc();
    doc.OptionalContent = false;
    path = TempPdf("raster", test::MakeOcTestPdf(doc));
    EXPECT_FALSE(image.LoadPDFFile(path, 1, -1));
    EXPECT_EQ(image.LastError(), 100002);
    EXPECT_EQ(image.ErrorMsg(), "Error converting TBitmap to Dib");
    // A refused document must be closed again, or the library would go on holding it.
    EXPECT_EQ(lib.DocumentCount(), 0);

    image.UsingPDFLibrary = true;
    EXPECT_TRUE(image.LoadPDFFile(path, 1, -1));
    EXPECT_EQ(lib.DocumentCount(), 1);
    image.UpdateDPI(72, 72);
    image.SetPage(1);
    EXPECT_FALSE(image.QuickPDFError);
    // Being loaded is not enough to count as vector: a PDF without layers is shown, but IsVector
    // stays false.
    EXPECT_FALSE(image.IsVector());
}

TEST_F(TarnVectorImageTest, LoadErrorsAreRecordedWithTheLibraryCode)
{
    EXPECT_FALSE(image.LoadPDFFile("/nonexistent/plan.pdf", 1, -1));
    EXPECT_EQ(image.LastError(), 100414);
    EXPECT_EQ(image.ErrorMsg(), "PDF Error 411");
    TTarnVectorImage orphan;
    // A missing library is reported by an exception, not through LastError. The catch block is
    // there to check the message as well as the type.
    try {
        orphan.LoadPDFFile("x.pdf", 1, -1);
        ADD_FAILURE() << "no exception without a library";
    } catch (const ePDFException& e) {
        EXPECT_EQ(e.Message(), "QuickPDF not assigned");
    }
}

TEST_F(TarnVectorImageTest, StreamsLoadLikeFiles)
{
    QByteArray bytes = QByteArray::fromStdString(test::MakeOcTestPdf(TwoLayerDoc()));
    // QBuffer reads from the byte array it points to without copying it, so the array has to
    // outlive the buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(image.LoadPDFStream(buffer, 2));
    EXPECT_EQ(image.PDFDocument(), lib.SelectedDocument());
    EXPECT_EQ(lib.SelectedPage(), 2);
    QByteArray junk("not a pdf");
    QBuffer bad(&junk);
    bad.open(QIODevice::ReadOnly);
    EXPECT_FALSE(image.LoadPDFStream(bad, 1));
    EXPECT_EQ(image.ErrorMsg(), "PDF Error 409");
    // A failed load also lets go of the document loaded before, so the image does not go on
    // showing it as its own.
    EXPECT_EQ(image.PDFDocument(), -1);
}

TEST_F(TarnVectorImageTest, SelectionFailuresRaiseTheMessageEvent)
{
    Open(TwoLayerDoc(), 72);
    // Selecting an unknown id reports nothing yet; the error comes up when the page is rendered.
    image.SelectDocument(42);
    EXPECT_FALSE(image.QuickPDFToBitmap(true));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "PDF Library");
    EXPECT_EQ(messages[0].Text, "Error selecting document.");
    EXPECT_EQ(messages[0].Type, mtError);
    EXPECT_EQ(messages[0].Default, mbRetry);

    // Returns to a valid document first, so the second message can come from the page number
    // alone: page 5 of 2.
    image.SelectDocument(lib.GetDocumentID(1));
    image.SetPage(5);
    EXPECT_TRUE(image.QuickPDFError);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].Text, "Error selecting page.");
}

TEST_F(TarnVectorImageTest, PaintInhibitDefersRendering)
{
    Open(TwoLayerDoc(), 72);
    image.SetPDFPaintInhibit(true);
    image.SetPage(2);
    EXPECT_FALSE(image.PageParsed());
    // Lifting the inhibit does the work SetPage put off, with no second SetPage needed.
    image.SetPDFPaintInhibit(false);
    EXPECT_TRUE(image.PageParsed());
}

TEST_F(TarnVectorImageTest, OpenDocumentsAreFoundByFileName)
{
    Open(TwoLayerDoc(), 72);
    const int id = image.PDFDocument();
    // The second document comes from memory without a file name and becomes the selected one. The
    // search by name has to find the first and leave this selection as it was.
    ASSERT_EQ(lib.LoadFromString(test::MakeOcTestPdf(TwoLayerDoc()), ""), 1);
    const int other = lib.SelectedDocument();
    std::string upper = path;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(image.IsPDFLoaded(upper), id);
    EXPECT_EQ(lib.SelectedDocument(), other);
    EXPECT_EQ(image.IsPDFLoaded("/elsewhere/plan.pdf"), -1);
}

TEST_F(TarnVectorImageTest, DocumentsWithParsedPagesAreKept)
{
    Open(TwoLayerDoc(), 72);
    const int id = image.PDFDocument();
    EXPECT_FALSE(image.CanRemove(id)); // page 1 is parsed
    EXPECT_TRUE(image.CanDelete(id, 1));
    EXPECT_FALSE(image.CanRemove(-1)); // the store's reserved entry
    EXPECT_TRUE(image.CanRemove(77));  // not in the store
    image.SetFullFileName(path);
    // A path other than the one just set leaves the document alone. The matching path removes it,
    // even though CanRemove refused it for its parsed page.
    image.DeleteDrawing("/other.pdf", 1);
    EXPECT_EQ(lib.DocumentCount(), 1);
    image.DeleteDrawing(path, 1);
    EXPECT_EQ(lib.DocumentCount(), 0);
}

TEST_F(TarnVectorImageTest, EntitiesAreIteratedByLayer)
{
    Open(TwoLayerDoc(), 72);
    std::vector<int> numbers;
    image.OnEnumerateEntity = [&](const TTarnPDFEntity& e, TObject*) {
        numbers.push_back(e.FEntityNumber);
    };
    image.IterateEntities(2);
    // The Doors rectangle is number 1 because Walls took number 0: numbering runs across the
    // layers of the page.
    EXPECT_EQ(numbers, (std::vector<int>{1}));
    EXPECT_EQ(image.EntityCount(), 2);
    EXPECT_EQ(image.DocumentIndex(), 1);
}

TEST_F(TarnVectorImageTest, AssignTakesTheDocumentAndThePage)
{
    Open(TwoLayerDoc(), 72);
    TTarnVectorImage copy;
    copy.Assign(image);
    // The copy shares the library and its open document, but renders a bitmap of its own below.
    EXPECT_EQ(copy.QuickPDF, &lib);
    EXPECT_EQ(copy.PDFDocument(), image.PDFDocument());
    EXPECT_TRUE(copy.UsingPDFLibrary);
    EXPECT_EQ(copy.BitmapWidth(), 612);
    EXPECT_EQ(copy.RenderResolution(), 72);
    ASSERT_TRUE(copy.EnsurePageBitmap());
    EXPECT_EQ(copy.BitmapHdl().Height(), 792);
}

// A page not rendered yet, copied back over the image while it holds another page at another
// resolution (as the drawing cache restores a page), keeps its own resolution and size, also
// once its document and page are selected again and it is rendered.
TEST_F(TarnVectorImageTest, APageCopiedOverAnotherKeepsItsOwnResolution)
{
    Open(TwoLayerDoc(), 72);
    TTarnVectorImage kept;
    // The copy is taken before any render, so it has no pixels from which its size could be read:
    // resolution and size have to be carried over by themselves.
    kept.Assign(image);
    image.UpdateDPI(144, 144);
    image.SetPage(2);
    ASSERT_EQ(image.BitmapXRes(), 144);
    ASSERT_FALSE(image.PageBitmapRendered());

    image.Assign(kept);
    EXPECT_EQ(image.BitmapXRes(), 72);
    EXPECT_EQ(image.BitmapWidth(), 612);
    image.SetPDFDocument(kept.PDFDocument());
    // Selecting the page must use the 72 that came with the copy, not the 144 set on this image
    // before; otherwise the width would be 1224.
    image.SetPage(1);
    EXPECT_EQ(image.BitmapXRes(), 72);
    EXPECT_EQ(image.BitmapYRes(), 72);
    EXPECT_EQ(image.BitmapWidth(), 612);
    ASSERT_TRUE(image.EnsurePageBitmap());
    EXPECT_EQ(image.BitmapHdl().Height(), 792);
}

// The raster page has no layers or entities of its own, though the library keeps the PDF
// open and selected.
TEST_F(TarnVectorImageTest, ARasterPageAfterAPdfPageIsThatRasterPage)
{
    Open(TwoLayerDoc(), 72);
    ASSERT_EQ(image.BitmapWidth(), 612);
    ASSERT_FALSE(image.PageBitmapRendered());
    ASSERT_TRUE(image.IsVector());
    QImage scan(40, 30, QImage::Format_Grayscale8);
    scan.fill(90);
    const std::string png =
        (std::filesystem::temp_directory_path() / "tarn_vector_scan.png").string();
    ASSERT_TRUE(scan.save(QString::fromStdString(png)));
    // The same checks run for all three routes, and the trace names the route that failed.
    const auto expectScan = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(image.BitmapWidth(), 40);
        EXPECT_EQ(image.BitmapHeight(), 30);
        EXPECT_EQ(QColor(image.BitmapHdl().PixelRgb(5, 5)).red(), 90);
        EXPECT_EQ(image.PDFDocument(), -1);
        EXPECT_FALSE(image.IsVector());
        EXPECT_EQ(0, image.LayerCount()) << "no layers to snap to or list";
        EXPECT_GT(lib.SelectedDocument(), 0) << "the library keeps the PDF";
    };

    // Through the raster loading, a copy of a raster image and a copy of a page source that
    // holds a raster page (as the drawing cache keeps one) alike.
    image.UsingPDFLibrary = false;
    ASSERT_TRUE(image.LoadFile(png, 1));
    expectScan("loaded");
    TTarnLEADImage raster;
    ASSERT_TRUE(raster.LoadFile(png, 1));
    // Opens the PDF again so that the next route also starts from a vector page. Starting from the
    // scan already shown, the checks would pass even if Assign did nothing.
    Open(TwoLayerDoc(), 72);
    image.Assign(raster);
    expectScan("copied from a raster image");
    TTarnVectorImage cached;
    cached.QuickPDF = &lib;
    ASSERT_TRUE(cached.LoadFile(png, 1));
    Open(TwoLayerDoc(), 72);
    image.Assign(cached);
    expectScan("copied from a page source");
    std::filesystem::remove(png);
}

TEST_F(TarnVectorImageTest, AStreamLoadDropsThePageHeldBefore)
{
    Open(TwoLayerDoc(), 72);
    ASSERT_EQ(image.BitmapWidth(), 612);
    QByteArray bytes = QByteArray::fromStdString(test::MakeOcTestPdf(TwoLayerDoc()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(image.LoadPDFStream(buffer, 1));
    // The stream load selects no page in the image, so a width of 612 here would be the old page's
    // size left behind.
    EXPECT_EQ(image.BitmapWidth(), 0); // until the owner selects the page
}

TEST_F(TarnVectorImageTest, WithoutLibraryEverythingAnswersEmpty)
{
    TTarnVectorImage bare;
    EXPECT_FALSE(bare.IsVector());
    EXPECT_FALSE(bare.PageParsed());
    EXPECT_EQ(bare.LayerCount(), 0);
    EXPECT_EQ(bare.getLayerName(1), "");
    EXPECT_FALSE(bare.getLayerVisible(1));
    EXPECT_EQ(bare.GetPDFOCGItemID(1), 0);
    EXPECT_EQ(bare.GetPDFLayer(1), -1);
    EXPECT_EQ(bare.EntityCount(), 0);
    EXPECT_EQ(bare.DocumentIndex(), 0);
    EXPECT_EQ(bare.PageRotation(), 0);
    // Without a library even removal is refused, whereas with one an id missing from the store may
    // be removed.
    EXPECT_FALSE(bare.CanRemove(1));
    // With the flag set but no library there is no page to measure, so PageWidth falls back to 11.
    bare.UsingPDFLibrary = true;
    EXPECT_DOUBLE_EQ(bare.PageWidth(), 11);
}

} // namespace
} // namespace tarn
