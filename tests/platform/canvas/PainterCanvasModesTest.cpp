// Pen modes of the QPainter canvas on image back buffers: every mode's pixel result, and
// inverting drawing that a second pass removes.
#include "PixelProbe.h"
#include "platform/canvas/PainterCanvas.h"

#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <functional>

using namespace tarn;
using namespace tarn::test;

namespace {

// Draws through TPainterCanvas onto small in-memory images and compares the resulting pixels with
// values worked out from the pen mode. The canvas lives in an inner block, so it is gone before
// the image is read, and a second canvas on the same image shares no pen or brush settings with
// the first. Pen.Mode governs lines and brush fills alike, while a surface call such as DrawLine
// brings its own pen. A QPicture is tested by replaying it onto an image.
TEST(TPainterCanvasModes, EveryPenModeGivesItsTruthTableOnTheImage)
{
    // Pen bits 1100 over pixel bits 1010: the low nibble is the mode's truth table.
    const std::pair<TPenMode, int> cases[] = {
        {pmBlack, 0x00},       {pmWhite, 0xFF},      {pmNop, 0x0A},         {pmNot, 0xF5},
        {pmCopy, 0x0C},        {pmNotCopy, 0xF3},    {pmMergePenNot, 0xFD}, {pmMaskPenNot, 0x04},
        {pmMergeNotPen, 0xFB}, {pmMaskNotPen, 0x02}, {pmMerge, 0x0E},       {pmNotMerge, 0xF1},
        {pmMask, 0x08},        {pmNotMask, 0xF7},    {pmXor, 0x06},         {pmNotXor, 0xF9}};
    // Equal channels make the expected value independent of channel order. The high nibble is pen
    // 0 over pixel 0, so it repeats the lowest bit of the table: pmNotCopy gives 0xF3, pmXor gives
    // 0x06.
    const TColor background = RGB(0x0A, 0x0A, 0x0A);
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        for (auto [mode, expected] : cases) {
            QImage img = MakeImage(20, 5, background, format);
            {
                TPainterCanvas c(img);
                c.Pen.Color = RGB(0x0C, 0x0C, 0x0C);
                c.Pen.Mode = mode;
                c.MoveTo(2, 2);
                c.LineTo(15, 2);
            }
            EXPECT_EQ(At(img, 8, 2), RGB(expected, expected, expected))
                << "mode " << int(mode) << " format " << int(format);
            EXPECT_EQ(At(img, 8, 3), background) << "mode " << int(mode);
            EXPECT_EQ(qAlpha(img.pixel(8, 2)), 255) << "mode " << int(mode);
        }
    }
}

TEST(TPainterCanvasModes, InvertingFiguresDrawnTwiceLeaveTheImageUnchanged)
{
    const std::pair<const char*, std::function<void(TCanvas&)>> figures[] = {
        {"cross-hair",
         [](TCanvas& c) {
             // The two lines meet at (50, 50), which may be inverted twice within one pass; the
             // second pass must restore it all the same.
             c.MoveTo(50, 35);
             c.LineTo(50, 66);
             c.MoveTo(35, 50);
             c.LineTo(66, 50);
         }},
        {"wide dashed polyline",
         [](TCanvas& c) {
             c.Pen.Width = 3;
             c.Pen.Style = psDash;
             const TPoint p[] = {{5, 5}, {90, 20}, {10, 90}, {80, 80}};
             c.Polyline(p);
         }},
        {"rectangle with solid brush",
         [](TCanvas& c) {
             c.Brush.Color = clYellow;
             c.Rectangle(20, 20, 70, 60);
         }},
        {"ellipse with hatch brush",
         [](TCanvas& c) {
             c.Brush.Color = clRed;
             c.Brush.Style = bsDiagCross;
             c.Ellipse(10, 15, 85, 90);
         }},
        {"self-crossing polygon",
         [](TCanvas& c) {
             c.Brush.Style = bsCross;
             const TPoint p[] = {{10, 10}, {90, 90}, {90, 10}, {10, 90}};
             c.Polygon(p);
         }},
        {"curve and arc",
         [](TCanvas& c) {
             c.Pen.Width = 2;
             const TPoint p[] = {{5, 95}, {5, 5}, {95, 5}, {95, 95}};
             c.PolyBezier(p);
             c.Arc(10, 10, 90, 90, 90, 50, 10, 50);
         }},
    };
    // In these modes a second application undoes the first: d ^ p ^ p is d, and so is a double
    // NOT. With pen byte 0x80, a noise byte 0x35 becomes 0xB5 under pmXor and then 0x35 again.
    for (TPenMode mode : {pmXor, pmNotXor, pmNot}) {
        for (const auto& [name, draw] : figures) {
            QImage img = NoiseImage(100, 100);
            const QImage original = img.copy();
            {
                TPainterCanvas c(img);
                c.Pen.Color = RGB(0x80, 0xFF, 0x40);
                c.Pen.Mode = mode;
                draw(c);
            }
            // Without this check a canvas that draws nothing would pass the comparison after the
            // second pass.
            EXPECT_NE(img, original) << name << " mode " << int(mode);
            {
                TPainterCanvas c(img);
                c.Pen.Color = RGB(0x80, 0xFF, 0x40);
                c.Pen.Mode = mode;
                draw(c);
            }
            EXPECT_EQ(img, original) << name << " mode " << int(mode);
        }
    }
}

TEST(TPainterCanvasModes, AnInvertingHatchChangesOnlyThePixelsOfItsLines)
{
    QImage img = MakeImage(40, 40, RGB(100, 100, 100));
    {
        TPainterCanvas c(img);
        // With no outline, whatever changes comes from the brush, which still follows Pen.Mode.
        c.Pen.Style = psClear;
        c.Pen.Mode = pmXor;
        c.Brush.Color = clWhite;
        c.Brush.Style = bsHorizontal;
        c.Rectangle(0, 0, 33, 33);
    }
    // 100 ^ 255 is 155 on row 8, where a hatch line falls; row 9 lies between two lines and keeps
    // its grey.
    EXPECT_EQ(At(img, 10, 8), RGB(155, 155, 155));
    EXPECT_EQ(At(img, 10, 9), RGB(100, 100, 100));
    EXPECT_EQ(At(img, 10, 36), RGB(100, 100, 100)); // outside the figure
}

TEST(TPainterCanvasModes, NopDrawsNothingAndSurfaceCallsIgnoreThePenMode)
{
    QImage img = MakeImage(40, 20, clBlue);
    {
        TPainterCanvas c(img);
        c.Pen.Mode = pmNop;
        c.MoveTo(0, 5);
        c.LineTo(40, 5);
        c.Rectangle(0, 0, 40, 20);
        c.Pen.Mode = pmXor;
        c.DrawLine(TStrokePen{MakeArgb(255, 255, 0, 0), 1, {}}, {0, 10}, {40, 10});
    }
    EXPECT_EQ(At(img, 20, 5), clBlue);
    // Red combined by xor with blue would give magenta, so plain red shows that DrawLine took no
    // notice of pmXor.
    EXPECT_EQ(At(img, 20, 10), clRed);
}

TEST(TPainterCanvasModes, VectorDevicesDrawInvertingFiguresInCopyMode)
{
    QPicture picture;
    {
        TPainterCanvas c(picture);
        c.Pen.Color = RGB(0x80, 0xFF, 0x40);
        c.Pen.Mode = pmXor;
        c.MoveTo(0, 5);
        c.LineTo(30, 5);
    }
    QImage img = MakeImage(40, 10);
    {
        QPainter p(&img);
        picture.play(&p);
    }
    // An xor with the white image would leave RGB(0x7F, 0x00, 0xBF) here; the pen's own colour
    // means it was simply copied.
    EXPECT_EQ(At(img, 10, 5), RGB(0x80, 0xFF, 0x40));
}

} // namespace
