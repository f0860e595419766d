/*
 * Checks how PDF colour values become screen colours, first through the plain conversion functions
 * and then through colour spaces read from a document. The fixture writes one small PDF whose
 * catalog holds a colour space under each key, and the tests load them by key. Separation and
 * DeviceN values pass through a tint function into an alternate space before they are converted.
 */
#include "platform/pdf/PdfColorSpace.h"
#include "platform/pdf/PdfLibrary.h"
#include "tests/platform/pdf/PdfTestFile.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::TPdfTestFile;

// Colour spaces written as catalog entries /CS0 ... of one document.
class PdfColorSpaceTest : public ::testing::Test {
protected:
    // The streams are added first because the catalog text quotes their object numbers. Icc3 has
    // no alternate, so its kind must follow from /N 3. Bad and SepBad are malformed on purpose: an
    // unknown name, and a number where the tint function belongs.
    void SetUp() override
    {
        TPdfTestFile f;
        int icc3 = f.AddStream("/N 3", "");
        int iccAlt = f.AddStream("/N 4 /Alternate /DeviceCMYK", "");
        int calc = f.AddStream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 0 }");
        int pages = f.Add("<< /Type /Pages /Kids [] /Count 0 >>");
        std::string entries =
            "/Gray /DeviceGray /Icc3 [/ICCBased " + std::to_string(icc3) +
            " 0 R] /IccAlt [/ICCBased " + std::to_string(iccAlt) +
            " 0 R] /Sep [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
            "/C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>] /DevN [/DeviceN [/A /B] /DeviceRGB " +
            std::to_string(calc) +
            " 0 R] /Idx [/Indexed /DeviceRGB 1 <FF000000FF00>] /Lab [/Lab << /WhitePoint "
            "[0.9505 1 1.089] >>] /Pat [/Pattern /DeviceRGB] /Bad /Foo "
            "/SepBad [/Separation /Spot /DeviceCMYK 5]";
        int catalog =
            f.Add("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R " + entries + " >>");
        ASSERT_EQ(lib.LoadFromString(f.Bytes(catalog), ""), 1);
    }
    // Leaves the outcome in loaded, which the next call overwrites, so a test must check it before
    // loading another space.
    TPdfColorSpace Load(const char* key)
    {
        TPdfColorSpace cs;
        loaded = cs.Load(lib.Catalog().Key(key));
        return cs;
    }
    TPdfLibrary lib;
    bool loaded = false;
};

TEST(PdfColorManagerTest, ChannelsRoundHalvesToEvenAndClip)
{
    EXPECT_EQ(PdfGrayToColor(0.5), RGB(128, 128, 128)); // 127.5 rounds to the even 128
    EXPECT_EQ(PdfRGBToColor(1, 0, 0), RGB(255, 0, 0));
    // Channels are clipped to 0..1 before scaling: -1 gives 0 and 2 gives 255.
    EXPECT_EQ(PdfRGBToColor(-1, 2, 0.5), RGB(0, 255, 128));
    EXPECT_EQ(PdfCMYKToColor(0, 0, 0, 1), RGB(0, 0, 0));
    EXPECT_EQ(PdfCMYKToColor(1, 0, 0, 0), RGB(0, 255, 255));
}

TEST(PdfColorManagerTest, LabWhiteAndBlackMapToSrgbWhiteAndBlack)
{
    EXPECT_EQ(PdfLabToColor(100, 0, 0, nullptr), RGB(255, 255, 255));
    EXPECT_EQ(PdfLabToColor(0, 0, 0, nullptr), RGB(0, 0, 0));
    // These values lie close to pure sRGB red; the wide bounds leave room for rounding and
    // clipping.
    TColor red = PdfLabToColor(54, 80, 67, nullptr);
    EXPECT_GT(GetRValue(red), 200);
    EXPECT_LT(GetGValue(red), 60);
    EXPECT_LT(GetBValue(red), 60);
}

TEST_F(PdfColorSpaceTest, DeviceAndIccSpaces)
{
    TPdfColorSpace gray = Load("Gray");
    EXPECT_EQ(gray.Kind(), TPdfColorSpace::csDeviceGray);
    EXPECT_EQ(gray.Color({0.5}), RGB(128, 128, 128));
    TPdfColorSpace icc = Load("Icc3");
    EXPECT_EQ(icc.Kind(), TPdfColorSpace::csDeviceRGB);
    EXPECT_EQ(icc.ComponentCount(), 3);
    EXPECT_EQ(icc.Color({0, 0, 1}), RGB(0, 0, 255));
    EXPECT_EQ(Load("IccAlt").Kind(), TPdfColorSpace::csDeviceCMYK);
    EXPECT_EQ(Load("Pat").Kind(), TPdfColorSpace::csPattern);
}

TEST_F(PdfColorSpaceTest, SeparationTintsThroughItsFunctionIntoTheAlternate)
{
    TPdfColorSpace sep = Load("Sep");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(sep.Kind(), TPdfColorSpace::csSeparation);
    EXPECT_EQ(sep.ComponentCount(), 1);
    EXPECT_EQ(sep.AlternateName(), "DeviceCMYK");
    EXPECT_EQ(sep.Color({1}), RGB(255, 0, 0));
    // A tint of 0.5 lies halfway between C0 and C1, which is CMYK (0, 0.5, 0.5, 0). Green and blue
    // are then 255 * 0.5 = 127.5, rounded to 128.
    EXPECT_EQ(sep.Color({0.5}), RGB(255, 128, 128));
    EXPECT_EQ(sep.Color({0}), RGB(255, 255, 255));
    TPdfCMYKColor cmyk;
    ASSERT_TRUE(sep.AlternateCMYK({0.5}, cmyk));
    EXPECT_EQ(cmyk, (TPdfCMYKColor{0, 0.5, 0.5, 0}));
}

TEST_F(PdfColorSpaceTest, DeviceNTakesOneValuePerColorant)
{
    TPdfColorSpace devN = Load("DevN");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(devN.ComponentCount(), 2);
    EXPECT_EQ(devN.AlternateName(), "DeviceRGB");
    // The function { 0 } leaves both inputs on the stack and pushes a zero, so the RGB value is
    // (1, 0.5, 0).
    EXPECT_EQ(devN.Color({1, 0.5}), RGB(255, 128, 0));
    TPdfCMYKColor cmyk;
    // The alternate is DeviceRGB, so there is no CMYK value to hand out.
    EXPECT_FALSE(devN.AlternateCMYK({1, 0.5}, cmyk));
}

TEST_F(PdfColorSpaceTest, IndexedLooksUpTruncatedAndClampedIndices)
{
    // The table holds two RGB entries, FF0000 and 00FF00, with 1 as the highest index. So 1.9 is
    // cut to 1, 7 is clamped to 1 and -3 to 0.
    TPdfColorSpace idx = Load("Idx");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(idx.Color({0}), RGB(255, 0, 0));
    EXPECT_EQ(idx.Color({1.9}), RGB(0, 255, 0));
    EXPECT_EQ(idx.Color({7}), RGB(0, 255, 0));
    EXPECT_EQ(idx.Color({-3}), RGB(255, 0, 0));
}

TEST_F(PdfColorSpaceTest, LabUsesItsWhitePoint)
{
    TPdfColorSpace lab = Load("Lab");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(lab.Kind(), TPdfColorSpace::csLab);
    EXPECT_EQ(lab.Color({100, 0, 0}), RGB(255, 255, 255));
    EXPECT_EQ(lab.Color({0, 0, 0}), RGB(0, 0, 0));
}

TEST_F(PdfColorSpaceTest, UnusableSpacesAreRefused)
{
    EXPECT_EQ(Load("Bad").Kind(), TPdfColorSpace::csUnknown);
    EXPECT_FALSE(loaded);
    Load("SepBad");
    EXPECT_FALSE(loaded);
    // A key that the catalog lacks fails like a malformed space.
    Load("Nothing");
    EXPECT_FALSE(loaded);
}

} // namespace
} // namespace tarn
