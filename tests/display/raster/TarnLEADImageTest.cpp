/*
 * Exercises a page image through its whole life: loading, colour reduction, rotation, painting,
 * saving, clipboard, backup and messages. Many cases write a small generated bitmap to a temporary
 * folder and read it back, so the file codecs take part as well. The image keeps a raster bitmap,
 * a drawing bitmap made from it by UpdateDrawingBitmap, and the file information of the last load,
 * and the cases check which of these answers each query. Display mode and the PDF option also
 * reach state of the imaging layer that outlives a single image.
 */
#include "display/raster/TarnLEADImage.h"

#include "../../platform/raster/RasterTestImages.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarn;
using namespace tarn::test;

namespace {

// Gives each test a fresh folder and image. Members are destroyed in reverse order, so the image
// goes before the folder and its files are removed.
class LEADImageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TTarnLEADImage image;

    // Takes the bitmap by value, so setting the perspective and the 300 dpi leaves the caller's
    // copy as it was. A failed save is recorded but the path is still returned, and the load that
    // follows then fails too.
    std::string Save(const char* name, TRasterBitmap b, int format, int vp = vpTopLeft,
                     int flags = 0)
    {
        b.ViewPerspective = vp;
        b.XResolution = 300;
        b.YResolution = 300;
        const std::string path = dir.filePath(name).toStdString();
        EXPECT_EQ(RasterSaveFile(path, b, format, 0, 0, flags), RASTER_SUCCESS);
        return path;
    }
};

TEST_F(LEADImageTest, EveryLoadedPageHasEightBitsPerPixel)
{
    // The colour page has only 10 * 10 = 100 different colours, which fit a palette of 256, so the
    // reduction to 8 bits can keep them exactly.
    const struct {
        const char* name;
        TRasterBitmap bitmap;
        int format;
        bool grey;
    } cases[] = {
        {"rgb.tif",
         RgbBitmap(30, 20, [](int x, int y) { return qRgb(x % 10 * 8, y % 10 * 12, 77); }),
         rffTiffLzw, false},
        {"grey16.tif", Grey16Bitmap(30, 20, [](int x, int) { return x * 2000; }), rffTiff, true},
        {"grey.png", GreyBitmap(30, 20, [](int x, int y) { return x + y; }), rffPng, true},
        {"scan.tif", MonoBitmap(30, 20, [](int x, int y) { return x == y; }), rffTiffG4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Save(c.name, c.bitmap, c.format);
        ASSERT_TRUE(image.LoadFile(path, 1)) << image.ErrorMsg();
        EXPECT_EQ(image.BitmapBits(), 8);
        EXPECT_EQ(image.BitmapWidth(), 30);
        EXPECT_EQ(image.BitmapHeight(), 20);
        EXPECT_EQ(image.BitmapXRes(), 300);
        // The file information keeps the depth stored in the file, while BitmapBits gives the
        // depth after loading.
        EXPECT_EQ(image.InfoBits(), c.bitmap.BitsPerPixel);
        EXPECT_EQ(image.IsGrayScaleBitmap() != RASTER_GRAY_NO, c.grey);
        // LastError holds the layer's code with its sign turned, so success reads as -1 and
        // failures are positive.
        EXPECT_EQ(image.LastError(), -1);
        // A black and white page reports 8 bits although its pixels stay packed at one bit each,
        // so code that walks the pixels must go by the QImage format and not by BitmapBits.
        if (c.bitmap.BitsPerPixel == 1) {
            EXPECT_EQ(image.BitmapHdl().Pixels.format(), QImage::Format_Mono);
        }
        if (c.bitmap.BitsPerPixel == 16) {
            // Row comes before column here. Column 29 holds 29 * 2000 = 58000 of 65535, which is
            // 226 in 8 bits.
            EXPECT_EQ(RasterGetPixelColor(image.BitmapHdl(), 0, 29), RGB(226, 226, 226));
        }
        if (c.bitmap.BitsPerPixel == 24) {
            EXPECT_EQ(image.BitmapHdl().Pixels.format(), QImage::Format_Indexed8);
            // Row 5, column 7 was written as 7 * 8 = 56 red and 5 * 12 = 60 green.
            EXPECT_EQ(RasterGetPixelColor(image.BitmapHdl(), 5, 7), RGB(56, 60, 77));
        }
    }
}

TEST_F(LEADImageTest, ChangeTo8BitLeavesEightBitPagesAlone)
{
    ASSERT_TRUE(
        image.LoadFile(Save("g.png", GreyBitmap(8, 8, [](int x, int) { return x; }), rffPng), 1));
    // An equal address afterwards proves that no new pixel buffer was made, which equal pixel
    // values would not show. constBits is used because bits() could itself detach a shared QImage.
    const uchar* before = image.BitmapHdl().Pixels.constBits();
    EXPECT_TRUE(image.ChangeTo8Bit());
    EXPECT_EQ(image.BitmapHdl().Pixels.constBits(), before);
    EXPECT_TRUE(image.ColorResBitmap(8));
    EXPECT_TRUE(image.ColorResBitmap(24));
    EXPECT_EQ(image.BitmapBits(), 24);
    image.FreeBitmap();
    EXPECT_FALSE(image.ColorResBitmap(8));
}

TEST_F(LEADImageTest, BottomUpFileIsTurnedToTopLeft)
{
    // Stored bottom-up: the first stored row is the bottom of the picture.
    const TRasterBitmap stored = MonoBitmap(10, 6, [](int, int y) { return y == 0; });
    ASSERT_TRUE(image.LoadFile(Save("up.tif", stored, rffTiffG4, vpBottomLeft), 1));
    EXPECT_EQ(image.ViewPerspective(), vpTopLeft);
    // Only the bitmap is turned. The file information still tells how the page was stored.
    EXPECT_EQ(image.FileInfo().ViewPerspective, vpBottomLeft);
    EXPECT_EQ(RasterGetPixelColor(image.BitmapHdl(), 5, 3), clBlack);
    EXPECT_EQ(RasterGetPixelColor(image.BitmapHdl(), 0, 3), clWhite);
}

TEST_F(LEADImageTest, PagesOfAMultiPageFile)
{
    const std::string path = dir.filePath("set.tif").toStdString();
    // Page p is 10 + p pixels wide, so a width identifies the page. The first save creates the
    // file and the others append to it.
    for (int p = 0; p < 3; ++p)
        Save("set.tif", MonoBitmap(10 + p, 5, [](int, int) { return false; }), rffTiffG4, vpTopLeft,
             p ? RASTER_SAVE_APPEND : 0);
    ASSERT_TRUE(image.GetFileInfo(path, 2));
    EXPECT_EQ(image.InfoTotalPages(), 3);
    // The width is that of the first page, 10, and not the 11 of the second.
    EXPECT_EQ(image.InfoWidth(), 10);
    EXPECT_EQ(image.InfoXRes(), 300);
    EXPECT_EQ(image.InfoFormat(), rffTiffG4);
    ASSERT_TRUE(image.LoadFile(path, 3));
    // Pages count from 1, so page 3 is the one written with p = 2, 12 pixels wide.
    EXPECT_EQ(image.BitmapWidth(), 12);
    EXPECT_EQ(image.Page(), 3);
    EXPECT_EQ(image.InfoTotalPages(), 3);
    EXPECT_FALSE(image.LoadFile(path, 4));
    EXPECT_EQ(image.LastError(), -RASTER_ERR_PAGE_NOT_FOUND);
}

TEST_F(LEADImageTest, FailedLoadsReportTheCodeAndItsText)
{
    EXPECT_FALSE(image.LoadFile(dir.filePath("absent.tif").toStdString(), 1));
    EXPECT_EQ(image.LastError(), 4);
    EXPECT_EQ(image.ErrorMsg(), "File not found");
    EXPECT_FALSE(image.BitmapHdl().Allocated());
    QFile f(dir.filePath("plan.cmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A hundred equal bytes carry no usable header, so the name has to be enough to bring up the
    // CMP message. Closing the file first makes sure the bytes are on disk before the load.
    f.write(QByteArray(100, 'c'));
    f.close();
    EXPECT_FALSE(image.LoadFile(dir.filePath("plan.cmp").toStdString(), 1));
    EXPECT_EQ(image.ErrorMsg(), "LEAD CMP files cannot be read on this system");
}

TEST_F(LEADImageTest, CancelledRotationAnswersFalseWithTheAbortCode)
{
    ASSERT_TRUE(image.LoadFile(
        Save("r.tif", MonoBitmap(200, 100, [](int x, int) { return x % 9 == 0; }), rffTiffG4), 1));
    // The copy keeps the old pixel buffer alive, so its address cannot be reused and the
    // comparison after the cancelled rotation is meaningful.
    const TRasterBitmap before = image.BitmapHdl();
    std::vector<int> reports;
    image.OnProgress = [&](int percent, bool& cancel, TObject* sender) {
        EXPECT_EQ(sender, static_cast<TObject*>(&image));
        reports.push_back(percent);
        cancel = percent >= 30;
    };
    image.EnableProgressEvent = true;
    // Angles are in hundredths of a degree, so 150 is 1.5 degrees. The handler asks to stop at the
    // first report of 30 percent or more, and the page must then keep its old pixels.
    EXPECT_FALSE(image.RotateBitmap(150, clWhite));
    EXPECT_EQ(image.LastError(), 100);
    EXPECT_EQ(image.BitmapHdl().Pixels.constBits(), before.Pixels.constBits());
    ASSERT_FALSE(reports.empty());
    EXPECT_GE(reports.back(), 30);
    // Without EnableProgressEvent the handler is not called and the rotation completes.
    reports.clear();
    image.EnableProgressEvent = false;
    EXPECT_TRUE(image.RotateBitmap(150, clWhite));
    EXPECT_TRUE(reports.empty());
    // The result is enlarged to hold the tilted page: 200 * cos 1.5 + 100 * sin 1.5 is about 202.5
    // pixels.
    EXPECT_GT(image.BitmapWidth(), 200);
    // The callback is removed after the operation.
    EXPECT_EQ(RasterReportStatus(50), RASTER_SUCCESS);
}

TEST_F(LEADImageTest, SizesAndResolutionWithoutRasterBitmap)
{
    TRasterBitmap drawing;
    ASSERT_EQ(RasterCreateBitmap(drawing, 120, 80, 8, 1, nullptr, vpTopLeft), RASTER_SUCCESS);
    // With no raster bitmap, the sizes and depth come from the drawing bitmap, but resolution and
    // colour count do not and stay 0.
    image.DrawingBitmap() = drawing;
    EXPECT_EQ(image.BitmapWidth(), 120);
    EXPECT_EQ(image.BitmapHeight(), 80);
    EXPECT_EQ(image.BitmapBits(), 8);
    EXPECT_EQ(image.BitmapXRes(), 0);
    image.SetBitmapXRes(200);
    EXPECT_EQ(image.BitmapXRes(), 0);
    // Unlike SetBitmapXRes, UpdateDPI writes to the raster bitmap's header even while it has no
    // pixels.
    image.UpdateDPI(150, 75);
    EXPECT_EQ(image.BitmapHdl().XResolution, 150);
    EXPECT_EQ(image.BitmapHdl().YResolution, 75);
    EXPECT_EQ(image.ColorCount(), 0);
    EXPECT_FALSE(image.Bitmap().has_value());
    EXPECT_EQ(image.LastError(), 2);
    QImage target(4, 4, QImage::Format_RGB32);
    QPainter p(&target);
    EXPECT_FALSE(image.PaintDC(p, {0, 0, 4, 4}, {0, 0, 4, 4}, {0, 0, 4, 4}));
}

TEST_F(LEADImageTest, PaintCanvasFillsTheShareLeftOfTheBitmapWithTheControlColour)
{
    image.DrawingBitmap() = GreyBitmap(100, 100, [](int, int) { return 0; });
    image.SetColor(clLime);
    QImage canvas(200, 100, QImage::Format_RGB32);
    canvas.fill(qRgb(1, 2, 3));
    QPainter p(&canvas);
    // The source is 100 columns wide and drawn at twice its size. Its first 50 columns lie left of
    // the bitmap, so canvas columns 0 to 99 get the control colour and the picture starts at 100.
    image.PaintCanvas(p, {-50, 0, 50, 100}, {0, 0, 200, 100}, {0, 0, 200, 100});
    p.end();
    EXPECT_EQ(canvas.pixel(0, 50), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(99, 99), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(100, 50), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(199, 0), qRgb(0, 0, 0));
}

TEST_F(LEADImageTest, PaintCanvasBandsAroundTheDestination)
{
    image.DrawingBitmap() = GreyBitmap(10, 10, [](int, int) { return 0; });
    image.SetColor(clBlue);
    QImage canvas(40, 40, QImage::Format_RGB32);
    // A colour used by neither the bands nor the picture shows which pixels were left untouched.
    const QRgb old = qRgb(9, 9, 9);
    canvas.fill(old);
    QPainter p(&canvas);
    image.PaintCanvas(p, {0, 0, 10, 10}, {10, 10, 30, 30}, {0, 0, 40, 40});
    p.end();
    const QRgb blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);
    EXPECT_EQ(canvas.pixel(8, 20), blue); // left band ends one column short of the picture
    EXPECT_EQ(canvas.pixel(9, 20), old);
    EXPECT_EQ(canvas.pixel(10, 20), black);
    EXPECT_EQ(canvas.pixel(29, 29), black);
    EXPECT_EQ(canvas.pixel(30, 20), old); // right band starts one column after Right
    EXPECT_EQ(canvas.pixel(31, 20), blue);
    EXPECT_EQ(canvas.pixel(20, 8), blue);
    EXPECT_EQ(canvas.pixel(20, 31), blue);
}

TEST_F(LEADImageTest, OwnPaintKeepsTheAspectAndSurvivesAnEmptyImage)
{
    image.resize(60, 30);
    image.SetColor(clWhite);
    const QImage empty = image.grab().toImage();
    EXPECT_EQ(empty.pixel(30, 15), qRgb(255, 255, 255));
    image.DrawingBitmap() = GreyBitmap(20, 20, [](int, int) { return 0; });
    // The 20 x 20 picture grows to 30 x 30, the height of the control, and sits at the left, so
    // column 10 is picture and column 45 is background.
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(10, 15), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(45, 15), qRgb(255, 255, 255)); // square picture: right part stays free
}

TEST_F(LEADImageTest, DrawingBitmapSharesTheRasterPixels)
{
    ASSERT_TRUE(image.LoadFile(
        Save("s.tif", MonoBitmap(64, 64, [](int x, int) { return x < 3; }), rffTiffG4), 1));
    image.UpdateDrawingBitmap();
    // No pixels are copied while the raster page already counts as 8 bits. At 24 bits, below, the
    // drawing bitmap has to be a separate 8 bit version.
    EXPECT_EQ(image.DrawingBitmap().Pixels.constBits(), image.BitmapHdl().Pixels.constBits());
    EXPECT_EQ(image.DrawingBitmap().BitsPerPixel, 8);
    ASSERT_TRUE(image.ColorResBitmap(24));
    image.UpdateDrawingBitmap();
    EXPECT_EQ(image.DrawingBitmap().BitsPerPixel, 8);
    EXPECT_EQ(RasterGetPixelColor(image.DrawingBitmap(), 0, 1), clBlack);
    const auto copy = image.Bitmap();
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->Width(), 64);
    EXPECT_FALSE(image.QueryNewPalette());
}

TEST_F(LEADImageTest, FileNamesSaveAndClipboard)
{
    const std::string longName(600, 'a');
    image.SetFileName(longName);
    // Longer names are cut to 511 characters without an error.
    EXPECT_EQ(image.FileName().size(), 511u);
    ASSERT_TRUE(image.LoadFile(
        Save("c.png", RgbBitmap(5, 4, [](int x, int) { return qRgb(x * 50, 0, 0); }), rffPng), 1));
    // Replaces the path, page and page count only. The width of 5 still comes from the file that
    // was loaded.
    image.UpdateFileInfo("/plans/level 2/c.png", 2, 7);
    EXPECT_EQ(image.FileName(), "c.png");
    EXPECT_EQ(image.FullFileName(), "/plans/level 2/c.png");
    EXPECT_EQ(image.Page(), 2);
    EXPECT_EQ(image.InfoTotalPages(), 7);
    EXPECT_EQ(image.InfoWidth(), 5);
    const std::string out = dir.filePath("out.png").toStdString();
    // The page has five colours, so saving at 8 bits as PNG, which is lossless, gives back the
    // same picture.
    ASSERT_TRUE(image.Save(out, rffPng, 8, 0, 0));
    TTarnLEADImage other;
    ASSERT_TRUE(other.LoadFile(out, 1));
    EXPECT_TRUE(SamePicture(other.BitmapHdl(), image.BitmapHdl()));
    ASSERT_TRUE(image.Copy(0));
    EXPECT_TRUE(image.ClipboardReady());
    ASSERT_TRUE(other.CopyFromClipboard(nullptr));
    EXPECT_TRUE(SamePicture(other.BitmapHdl(), image.BitmapHdl()));
    EXPECT_TRUE(image.Size(10, 8, 2));
    EXPECT_EQ(image.BitmapWidth(), 10);
    EXPECT_TRUE(image.Sharpen(100));
    EXPECT_TRUE(image.Grayscale(8));
    EXPECT_GT(image.ColorCount(), 1);
}

TEST_F(LEADImageTest, BackupAndAssign)
{
    ASSERT_TRUE(image.LoadFile(
        Save("b.tif", MonoBitmap(20, 10, [](int x, int) { return x == 2; }), rffTiffG4), 1));
    EXPECT_TRUE(image.CreateBackupBitmap());
    // 9000 is a quarter turn, so the 20 x 10 page becomes 10 wide and a restored width of 20 can
    // only come from the backup.
    ASSERT_TRUE(image.RotateBitmap(9000, clWhite));
    EXPECT_EQ(image.BitmapWidth(), 10);
    EXPECT_TRUE(image.RestoreFromBackupBitmap());
    EXPECT_EQ(image.BitmapWidth(), 20);
    image.ReleaseBackupBitmap();
    EXPECT_FALSE(image.RestoreFromBackupBitmap());
    image.SetFullFileName("/x/b.tif");
    image.PaintScaling = 3;
    image.EnableProgressEvent = true;
    TTarnLEADImage copy;
    copy.Assign(image);
    EXPECT_TRUE(SamePicture(copy.BitmapHdl(), image.BitmapHdl()));
    EXPECT_EQ(copy.FullFileName(), "/x/b.tif");
    EXPECT_EQ(copy.PaintScaling, 3);
    EXPECT_TRUE(copy.EnableProgressEvent);
    EXPECT_EQ(copy.InfoTotalPages(), image.InfoTotalPages());
}

TEST_F(LEADImageTest, DisplayModeDitherAndPdfOption)
{
    // 5192 is 1096 + 4096. Once UseGDIPlus is off, further down, a mode of 1096 is reported
    // without the 4096.
    EXPECT_EQ(image.DisplayMode(), 5192);
    EXPECT_EQ(RasterDisplayMode(), 5192);
    // 1096 carries the dithering flag 8; PaintDither replaces just that flag.
    image.SetPaintDither(0);
    EXPECT_EQ(image.DisplayMode(), 5184);
    EXPECT_EQ(RasterDisplayMode(), 5184);
    // Only the 8 counts for the display mode, which returns to 5192, yet PaintDither gives back
    // the full 10.
    image.SetPaintDither(8 | 2);
    EXPECT_EQ(image.DisplayMode(), 5192);
    EXPECT_EQ(image.PaintDither(), 10);
    image.SetUseGDIPlus(false);
    image.SetDisplayMode(1096);
    EXPECT_EQ(image.DisplayMode(), 1096);
    EXPECT_EQ(RasterDisplayMode(), 1096);
    image.SetUsePDFEngine(true);
    TRasterPdfOptions options;
    RasterGetPdfOptions(options);
    EXPECT_TRUE(image.UsePDFEngine());
    EXPECT_EQ(options.TextAlpha, 2);
    EXPECT_EQ(options.GraphicsAlpha, 2);
    TTarnLEADImage other; // the option is the imaging layer's, shared by every image
    EXPECT_TRUE(other.UsePDFEngine());
    // The option is shared, so it is switched off again here, or later tests in the same process
    // would start with it on.
    image.SetUsePDFEngine(false);
    RasterGetPdfOptions(options);
    EXPECT_FALSE(other.UsePDFEngine());
    EXPECT_EQ(options.TextAlpha, 1);
}

TEST_F(LEADImageTest, MessagesGoToTheOwner)
{
    // With no handler set there is nobody to answer, and the result is 0 rather than the default
    // button.
    EXPECT_EQ(image.DoMessage("PDF Library", "Error selecting page.", mtError, {mbOK}, 0, mbRetry),
              0);
    std::string seen;
    image.OnMessageEvent = [&](const std::string& caption, const std::string& text,
                               TMsgDlgType type, TMsgDlgButtons buttons, int help, TMsgDlgBtn def,
                               int& result, TObject*) {
        seen = caption + "|" + text;
        EXPECT_EQ(type, mtError);
        EXPECT_TRUE(buttons.Contains(mbOK));
        EXPECT_EQ(help, 0);
        EXPECT_EQ(def, mbRetry);
        // The handler answers through the reference, and DoMessage returns that value to its
        // caller.
        result = mrOk;
    };
    EXPECT_EQ(image.DoMessage("PDF Library", "Error selecting page.", mtError, {mbOK}, 0, mbRetry),
              mrOk);
    EXPECT_EQ(seen, "PDF Library|Error selecting page.");
}

} // namespace
