// The multi-drawing window's rules without widgets.

#include "takeoff/fAdvOSTakeoffMultiRules.h"

#include "Components/oem/FormatSettings.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// For a new drawing the file kind decides, and the two flags matter only for PDF. For a known one
// the stored viewer type decides, and the kind only separates rows such as a raster entry on an
// image (Raster) from one on a PDF (VectorFit).
TEST(OSTakeoffMultiRules, LoaderFollowsTheEntryOrTheFileKind)
{
    struct Case {
        bool known;
        TTarnViewerType type;
        TbsFileType kind;
        bool useVector, useAcrobat;
        TDwgLoader loader;
    } cases[] = {
        // New drawings, by file kind.
        {false, tv_Default, bsft_LEAD, true, false, TDwgLoader::RasterPDFEngine},
        {false, tv_Default, bsft_CAD, true, false, TDwgLoader::CAD},
        {false, tv_Default, bsft_CAD2, true, false, TDwgLoader::CAD},
        {false, tv_Default, bsft_PDF, true, false, TDwgLoader::Vector},
        {false, tv_Default, bsft_PDF, false, false, TDwgLoader::RasterPDFEngine},
        {false, tv_Default, bsft_PDF, false, true, TDwgLoader::RasterPDFEngine},
        {false, tv_Default, bsft_Unknown, true, false, TDwgLoader::UnknownType},
        // Known drawings, by viewer type.
        {true, tv_Raster, bsft_LEAD, true, false, TDwgLoader::Raster},
        {true, tv_Raster, bsft_PDF, true, false, TDwgLoader::VectorFit},
        {true, tv_Acrobat, bsft_PDF, false, true, TDwgLoader::AcrobatToVector},
        {true, tv_CAD, bsft_CAD, true, false, TDwgLoader::CADReload},
        {true, tv_Vector, bsft_PDF, true, false, TDwgLoader::Vector},
        {true, tv_RasterPDF, bsft_PDF, true, false, TDwgLoader::VectorFit},
        {true, tv_RasterPDF_L, bsft_PDF, false, false, TDwgLoader::RasterPDFEngine},
        {true, tv_Unknown, bsft_LEAD, true, false, TDwgLoader::UnexpectedViewer},
        {true, tv_RFU, bsft_LEAD, true, false, TDwgLoader::UnexpectedViewer},
        // A known entry not decided yet takes the type of its file kind.
        {true, tv_Default, bsft_LEAD, true, false, TDwgLoader::Raster},
        {true, tv_Default, bsft_PDF, true, false, TDwgLoader::Vector},
        {true, tv_Default, bsft_PDF, false, false, TDwgLoader::VectorFit},
        {true, tv_Default, bsft_CAD2, true, false, TDwgLoader::CADReload},
    };
    // The row's inputs are printed on failure, since the loop reports the same source line for
    // every row.
    for (const Case& c : cases)
        EXPECT_EQ(c.loader, ChooseLoader(c.known, c.type, c.kind, c.useVector, c.useAcrobat))
            << c.known << " " << int(c.type) << " " << int(c.kind) << " " << c.useVector;
    // Ties in with the undecided rows above: a PDF with both flags off defaults to tv_RasterPDF,
    // and a known tv_RasterPDF entry loads by VectorFit.
    EXPECT_EQ(tv_RasterPDF, DefaultViewerType(bsft_PDF, false, false));
    EXPECT_EQ(tv_Acrobat, DefaultViewerType(bsft_PDF, false, true));
    EXPECT_EQ("The file type you have selected (.xyz) can not be used in Sirvella XL.",
              UnknownFileTypeText(".xyz"));
    EXPECT_EQ("An error has occurred opening /p/a.tif. Unexpected viewer type.",
              UnexpectedViewerText("/p/a.tif"));
}

// Pixels over resolution give inches, and the rows fit the smallest sheet that holds the page
// without turning it, limits included. Portrait 11 × 17 is too tall for the 17 × 11 sheet and
// takes blank_c, 22 × 17. At 1701 pixels, 17.01 inches, the width passes the limit and moves up
// one sheet. Pages beyond 44 × 34, or with no resolution on either axis, get blank_f.
TEST(OSTakeoffMultiRules, BlankSheetBySizeInInches)
{
    struct Case {
        int sx, sy, dx, dy;
        const char* name;
    } cases[] = {
        {1100, 1700, 100, 100, "blank_c.tif"}, // portrait 11 × 17
        {1700, 1100, 100, 100, "blank_b.tif"}, // landscape 17 × 11
        {1701, 1100, 100, 100, "blank_c.tif"},
        {2200, 1700, 100, 100, "blank_c.tif"},
        {3400, 2200, 100, 100, "blank_d.tif"},
        {4400, 3400, 100, 100, "blank_e.tif"},
        {4401, 3400, 100, 100, "blank_f.tif"},
        {850, 1100, 100, 100, "blank_b.tif"},  // portrait 8.5 × 11
        {2200, 3400, 100, 100, "blank_e.tif"}, // portrait 22 × 34
        {2200, 3401, 100, 100, "blank_f.tif"},
        {1000, 1000, 0, 200, "blank_f.tif"}, // no resolution
        {1000, 1000, 200, 0, "blank_f.tif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, BlankSheetName(c.sx, c.sy, c.dx, c.dy)) << c.sx << "x" << c.sy;
}

TEST(OSTakeoffMultiRules, TakeoffSizeWarnsAbove75AndStronglyAbove90Percent)
{
    // Fixes the decimal point for this scope, so the expected texts do not depend on the machine's
    // regional settings.
    ScopedFormatSettings format{TFormatSettings{'.', ','}};
    // The limits are tested from both sides: 24575 gives no text and 24576 the first warning,
    // 29490 still the mild one and 29491 the strong one.
    EXPECT_EQ("", TakeoffSizeText(24575));
    EXPECT_EQ("Takeoff size is at 75.0%of Maximum. \n\nSuggest using an additional cell for "
              "more takeoffs.",
              TakeoffSizeText(24576));
    // The line breaks belong to the search: they must stand directly before "Suggest", which the
    // strong text, beginning with "Strongly suggest", does not have.
    EXPECT_NE(std::string::npos, TakeoffSizeText(29490).find("\n\nSuggest using"));
    EXPECT_EQ("Takeoff size is at 90.0%of Maximum. \n\nStrongly suggest using an additional "
              "cell for more takeoffs.",
              TakeoffSizeText(29491));
}

TEST(OSTakeoffMultiRules, CADFactorPanel)
{
    ScopedFormatSettings format{TFormatSettings{'.', ','}};
    // A factor of 0 gives a word in place of a number, so nothing is divided by it.
    EXPECT_EQ("Factor: Unknown", CADFactorText(2, 0, false, 0));
    // Units 2 are metric: 3937 / 100 = 39.37, and 3937 / 200 = 19.685 for the vertical factor in
    // the next row. Units 1 and 3 work with 1200 instead: 1200 / 1200 = 1 and 1200 / 600 = 0.5.
    EXPECT_EQ("Factor: 39.3700", CADFactorText(2, 100, false, 0));
    EXPECT_EQ("Factor: 39.3700-19.6850", CADFactorText(2, 100, true, 200));
    EXPECT_EQ("Factor: 39.3700", CADFactorText(2, 100, true, 0)) << "no vertical factor";
    EXPECT_EQ("Factor: 1.0000", CADFactorText(1, 1200, false, 0));
    EXPECT_EQ("Factor: 1.0000-0.5000", CADFactorText(3, 1200, true, 600));
}

// Each character is 10 pixels wide; the shortening gives way folder by folder.
int Width(const std::string& text)
{
    // A fixed width per character lets the limits below be worked out by hand, without a font.
    return static_cast<int>(text.size()) * 10;
}
std::string Shorten(const std::string& /*name*/, int room)
{
    // The longer form has 15 characters and needs 150 pixels; below that the folder goes too. The
    // shorter form is returned even if it does not fit, so the caller has to check the result.
    return Width("/a/.../plan.tif") <= room ? "/a/.../plan.tif" : "/.../plan.tif";
}

// The arguments after the name are the page, the number of pages and the panel width. The stages
// are tried in order: the full name, the shortened name, then the name cut from the left.
TEST(OSTakeoffMultiRules, DrawingNameFitsShortensOrLosesLeadingCharacters)
{
    const std::string name = "/a/long/folder/plan.tif"; // 23 characters
    // Fits: 5 for "Dwg: " and 23 for the name.
    EXPECT_EQ("Dwg: " + name, DrawingNameText(name, 1, 1, 280, Width, Shorten));
    // 200 less 50 for "Dwg: " leaves 150, exactly the width of the longer short form, so a text
    // that just fills the panel is accepted.
    EXPECT_EQ("Dwg: /a/.../plan.tif", DrawingNameText(name, 1, 1, 200, Width, Shorten));
    // Neither fits: leading characters go until the rest is narrower than the room (180 - 50)
    // less " ... " (50): seven characters.
    const auto tooLong = [](const std::string&, int) { return std::string(40, 'x'); };
    EXPECT_EQ("Dwg: ...lan.tif", DrawingNameText(name, 1, 1, 180, Width, tooLong));
    // Several pages: the page follows and the room leaves space for it.
    EXPECT_EQ("Dwg: " + name + ", Page 2", DrawingNameText(name, 2, 3, 380, Width, Shorten));
    // A panel narrower than " ... " used to loop for ever; it ends at the empty name.
    EXPECT_EQ("Dwg: ...", DrawingNameText(name, 1, 1, 60, Width, Shorten));
    // The panel is narrower than "Dwg: " alone, so no room is left for the name. The page is still
    // told, even for page 1, because the file has more than one.
    EXPECT_EQ("Dwg: ..., Page 1", DrawingNameText(name, 1, 2, 20, Width, Shorten));
}

// The whole text is compared once, with factors at two decimals and a line break after the last
// line too. After that only the units change.
TEST(OSTakeoffMultiRules, DrawingInformationLines)
{
    ScopedFormatSettings format{TFormatSettings{'.', ','}};
    TDrawingInfoValues v;
    v.ViewerInfo = "File: a.tif";
    v.Units = 2;
    v.ScaleName = "1:100";
    v.ScaleNameY = "1:50";
    v.Factor = 100;
    v.AdjFactor = 1.5;
    v.FactorY = 50;
    v.AdjFactorY = 0.25;
    EXPECT_EQ("File: a.tif\nUnits: Metric\nX Scale: 1:100\nX Factor: 100.00\n"
              "Adj X Factor: 1.50\nY Scale: 1:50\nY Factor: 50.00\nAdj Y Factor: 0.25\n",
              DrawingInformationText(v));
    v.Units = 1;
    // The line breaks on both sides make the search match the complete line and not just part of
    // it.
    EXPECT_NE(std::string::npos, DrawingInformationText(v).find("\nUnits: English (Arch)\n"));
    v.Units = 3;
    EXPECT_NE(std::string::npos, DrawingInformationText(v).find("\nUnits: English (Eng)\n"));
    // Units 0 have no name, so the line is left out altogether.
    v.Units = 0;
    EXPECT_EQ(std::string::npos, DrawingInformationText(v).find("Units:"));
}

// The number is the entity's point count: a count takes 1 and refuses 3, a section line refuses 1,
// and an area needs 3, so 2 are refused.
TEST(OSTakeoffMultiRules, EntityPointsAndRefusals)
{
    EXPECT_TRUE(EntityFitsAction(taCount, 1));
    EXPECT_FALSE(EntityFitsAction(taCount, 3));
    EXPECT_TRUE(EntityFitsAction(taContLine, 2));
    EXPECT_FALSE(EntityFitsAction(taSecLine, 1));
    EXPECT_FALSE(EntityFitsAction(taArea, 2));
    EXPECT_TRUE(EntityFitsAction(taArea, 3));
    EXPECT_EQ("The selected entity (Polyline) is invalid for a count.",
              EntityRefusalText(taCount, "Polyline"));
    EXPECT_EQ("The selected entity (Point) is invalid for an continuous line.",
              EntityRefusalText(taContLine, "Point"));
    EXPECT_EQ("The selected entity (Point) is invalid for a section line.",
              EntityRefusalText(taSecLine, "Point"));
    EXPECT_EQ("The selected entity (Line) is invalid for an area.",
              EntityRefusalText(taArea, "Line"));

    // The flags mark the first point, the closing point and a negative area. A first point gives a
    // move even when the entity is a line. The closing flag turns only the line into daClose,
    // while curves and arcs keep their own action.
    EXPECT_EQ(daMove, EntityDrawAction(ept_Move, true, false, false));
    EXPECT_EQ(daNegMove, EntityDrawAction(ept_Line, true, false, true));
    EXPECT_EQ(daLine, EntityDrawAction(ept_Line, false, false, false));
    EXPECT_EQ(daClose, EntityDrawAction(ept_Line, false, true, false));
    EXPECT_EQ(daBez2, EntityDrawAction(ept_Curve2, false, false, false));
    EXPECT_EQ(daBez3, EntityDrawAction(ept_Curve3, false, false, false));
    EXPECT_EQ(daBez4, EntityDrawAction(ept_Curve4, false, true, false));
    EXPECT_EQ(daArc2, EntityDrawAction(ept_Arc2, false, false, false));
    EXPECT_EQ(daArc3, EntityDrawAction(ept_Arc3, false, true, false));
}

TEST(OSTakeoffMultiRules, EdgesMultipliersZoomAndToolbarWidths)
{
    // The pointer comes first, then the size of the view. On a width of 1000 the left edge zone
    // ends before 50: 49 scrolls and 50 does not. In a corner both directions are set as separate
    // bits.
    EXPECT_EQ(0, EdgeScrollMode(500, 400, 1000, 800));
    EXPECT_EQ(ScrollBit(sm_Left), EdgeScrollMode(49, 400, 1000, 800));
    EXPECT_EQ(0, EdgeScrollMode(50, 400, 1000, 800));
    EXPECT_EQ(ScrollBit(sm_Right) | ScrollBit(sm_Down), EdgeScrollMode(951, 761, 1000, 800));
    EXPECT_EQ(ScrollBit(sm_Left) | ScrollBit(sm_Up), EdgeScrollMode(0, 0, 1000, 800));

    // A multiplier of zero or less counts as 1. With the flag set it is scaled by the ratio of the
    // last two values: 0.5 × 200 / 100 = 1, and -1 becomes 1 × 2 = 2.
    EXPECT_EQ(0.5, ReopenMultiplier(0.5, false, 200, 200));
    EXPECT_EQ(1.0, ReopenMultiplier(0.5, true, 200, 100));
    EXPECT_EQ(2.0, ReopenMultiplier(-1, true, 200, 100));
    EXPECT_EQ(1.0, ReopenMultiplier(-1, false, 200, 100));
    EXPECT_EQ(1.0, ReopenMultiplier(0, false, 200, 100));

    // The result is a percentage capped at 400. The longer side limits it: 100000 pixels allow
    // 2.62 times, while at 10000 the same rule would give about 26 times, so the cap applies.
    EXPECT_EQ(400, LargestZoom(600, 400));
    EXPECT_NEAR(262, LargestZoom(100000, 10), 1e-9); // RoundTo(2.62144, 2 decimals) × 100
    EXPECT_EQ(400, LargestZoom(10000, 100));

    // Widths are given for 96 dpi and grow in proportion: 310 × 144 / 96 = 465. A fraction is
    // rounded, not cut off, as the last row shows.
    EXPECT_EQ(310, ScaledToolbarWidth(310, 96));
    EXPECT_EQ(465, ScaledToolbarWidth(310, 144));
    EXPECT_EQ(59, ScaledToolbarWidth(47, 120)); // 58.75
}

} // namespace
} // namespace tarn
