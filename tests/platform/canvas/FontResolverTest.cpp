// Families that drawings name and the installed families drawn in their place.
#include "platform/canvas/FontResolver.h"
#include "PixelProbe.h"
#include "platform/canvas/FontStandIns.h"
#include "platform/canvas/PainterCanvas.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace tarn;
using namespace tarn::test;

namespace {

// Goes false at the first missing family. The tests that expect exact installed families call this
// first and skip instead of failing on a machine without them.
bool StockFontsInstalled()
{
    for (const char* f : {"Liberation Sans", "Liberation Serif", "Liberation Mono",
                          "Liberation Sans Narrow", "DejaVu Sans", "DejaVu Serif"})
        if (!QFontDatabase::hasFamily(f))
            return false;
    return true;
}

TEST(FontStandIns, KnownNamesIgnoringCaseAndNothingForOthers)
{
    // An assertion, not an expectation, because the next line indexes element 0 and an empty list
    // must end the test here.
    ASSERT_FALSE(FontStandInsFor("Arial").empty());
    EXPECT_EQ(FontStandInsFor("Arial")[0], "Liberation Sans");
    EXPECT_EQ(FontStandInsFor("COURIER NEW")[0], "Liberation Mono");
    EXPECT_EQ(FontStandInsFor("times new roman")[0], "Liberation Serif");
    EXPECT_TRUE(FontStandInsFor("Arial Black Condensed").empty());
    EXPECT_TRUE(FontStandInsFor("").empty());
    EXPECT_EQ(DefaultFontStandIns()[0], "Liberation Sans");
}

TEST(ResolveFontFamily, MapsEachNameToTheSameInstalledFamilyEveryTime)
{
    if (!StockFontsInstalled())
        GTEST_SKIP() << "fonts-liberation and fonts-dejavu-core are not installed";
    // The last two rows pin the fallback: an unknown name and an empty one both resolve to
    // Liberation Sans.
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"},
        {"Segoe UI", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"DejaVu Serif", "DejaVu Serif"}, // installed: drawn as itself
        {"No Such Face", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    for (auto [requested, drawn] : cases)
        EXPECT_EQ(ResolveFontFamily(requested), drawn) << requested;
}

TEST(FontFamilyDrawable, KnownOrInstalledNamesOnly)
{
    if (!StockFontsInstalled())
        GTEST_SKIP() << "fonts-liberation and fonts-dejavu-core are not installed";
    EXPECT_TRUE(FontFamilyDrawable("Arial"));
    EXPECT_TRUE(FontFamilyDrawable("MS Sans Serif"));
    EXPECT_TRUE(FontFamilyDrawable("DejaVu Sans"));
    // ResolveFontFamily still gives this name a family to draw with, but that fallback does not
    // make the name itself count as drawable.
    EXPECT_FALSE(FontFamilyDrawable("No Such Face"));
    EXPECT_FALSE(FontFamilyDrawable(""));

    QImage img = MakeImage(4, 4);
    TPainterCanvas c(img);
    EXPECT_TRUE(c.FontFamilyExists("Tahoma"));
    EXPECT_FALSE(c.FontFamilyExists("No Such Face"));
}

TEST(ResolveFontFamily, AFamilyAndItsStandInDrawIdenticalPixels)
{
    if (!StockFontsInstalled())
        GTEST_SKIP() << "fonts-liberation and fonts-dejavu-core are not installed";
    // Draws through both text paths, the canvas's own Font and a font passed with the call, so one
    // image comparison covers the two.
    auto draw = [](const char* family) {
        QImage img = MakeImage(240, 60);
        TPainterCanvas c(img);
        c.Font.Name = family;
        c.Font.Height = -22;
        c.TextOut(5, 5, "Takeoff 1/2\"");
        c.DrawString("Label", {family, 18, TSurfaceFont::Bold, TFontUnit::Pixel}, {5, 30},
                     TFillBrush::MakeSolid(MakeArgb(255, 0, 0, 0)));
        // The deep copy is taken while the canvas still exists, so the result owns its pixels.
        return img.copy();
    };
    const QImage standIn = draw("Liberation Sans");
    EXPECT_EQ(draw("Arial"), standIn);
    EXPECT_EQ(draw("Tahoma"), standIn);
    EXPECT_EQ(draw("No Such Face"), standIn);
    // Guards the equalities above: if nothing were drawn, or the family were ignored, they would
    // still hold but this would fail.
    EXPECT_NE(draw("Courier New"), standIn);
}

} // namespace
