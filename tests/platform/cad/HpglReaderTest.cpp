/*
 * Feeds short HP-GL plots, held as string literals, to ReadHpglData and checks the entities that
 * end up in the converter. A test passes its text through Plot, takes the model layout's entities
 * from HpglModel and, for strokes, compares the coordinates PointsOf extracts. Expected numbers
 * rest on 40 plotter units to the millimetre unless the plot sets its own scale with SC. Entities
 * are looked up by index, so the expectations also fix the order in which commands produce them.
 */
#include "platform/cad/HpglReader.h"
#include "platform/cad/CadExceptions.h"
#include "platform/cad/TsgDXFConverter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarn {
namespace {

// Every call reads into a fresh converter, so no pen, scale or terminator carries over between
// plots. The name "plot.plt" matters: the refusal test at the end expects it in the error message.
std::unique_ptr<TsgDXFConverter> Plot(const std::string& text)
{
    auto db = std::make_unique<TsgDXFConverter>();
    ReadHpglData(text, "plot.plt", *db);
    return db;
}

// The result refers into the converter, so the caller must keep the converter alive while using
// it.
const std::vector<std::unique_ptr<TsgDXFEntity>>& HpglModel(const TsgDXFConverter& db)
{
    return db.ModelLayout().Block->Entities;
}

// The points of a line or polyline, in millimetres.
std::vector<std::pair<double, double>> PointsOf(const TsgDXFEntity& e)
{
    // Stays empty for an entity that is neither a line nor a polyline.
    std::vector<std::pair<double, double>> out;
    if (e.Kind() == ekLine) {
        const auto& l = static_cast<const TsgDXFLine&>(e);
        out = {{l.Point.X, l.Point.Y}, {l.Point1.X, l.Point1.Y}};
    } else if (e.Kind() == ekLWPolyline) {
        for (const auto& v : static_cast<const TsgDXFPolyline&>(e).Vertices)
            out.emplace_back(v.Point.X, v.Point.Y);
    }
    return out;
}

using Points = std::vector<std::pair<double, double>>;

TEST(HpglReader, PenStrokesBecomeLinesAndPolylinesInMillimetres)
{
    // With no scale, 2100 units / 40 = 52.5 mm. In the isotropic case the frame is 200 x 100 mm
    // for 100 x 100 user units: the height allows 1 mm per unit, the width has 100 mm to spare,
    // and half of that shifts x by 50, so (100, 100) lands on (150, 100).
    struct Case {
        std::string Plot;
        Points Expected;
    } cases[] = {
        {"IN;SP1;PU100,100;PD2100,100,2100,1100;PU;", {{2.5, 2.5}, {52.5, 2.5}, {52.5, 27.5}}},
        {"IN;SP1;PA0,0;PR;PD400,0,0,400;", {{0, 0}, {10, 0}, {10, 10}}},
        // Blanks instead of commas and no separators between commands.
        {"IN SP1 PU 0 0 PD 400 400 PU", {{0, 0}, {10, 10}}},
        // User units: 100 units over 4000 plotter units.
        {"IN;IP0,0,4000,4000;SC0,100,0,100;SP1;PU0,0;PD100,100;", {{0, 0}, {100, 100}}},
        // Isotropic: the narrower axis sets the factor, the spare room is split equally.
        {"IN;IP0,0,8000,4000;SC0,100,0,100,1;SP1;PU0,0;PD100,100;", {{50, 0}, {150, 100}}},
    };
    for (const Case& c : cases) {
        auto db = Plot(c.Plot);
        // Must be an ASSERT: the next line indexes the first entity. A single entity also shows
        // that connected pen-down moves are joined.
        ASSERT_EQ(HpglModel(*db).size(), 1u) << c.Plot;
        Points got = PointsOf(*HpglModel(*db)[0]);
        ASSERT_EQ(got.size(), c.Expected.size()) << c.Plot;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.Expected[i].first, 1e-9) << c.Plot;
            EXPECT_NEAR(got[i].second, c.Expected[i].second, 1e-9) << c.Plot;
        }
        EXPECT_EQ(HpglModel(*db)[0]->Layer->Name, "Pen 1");
    }
}

// Encodes values as a polyline-encoded command does in 8-bit mode.
std::string Encode(double v)
{
    // The sign goes into the lowest bit and the magnitude above it: 400 becomes 800, -40 becomes
    // 81.
    auto n = static_cast<uint64_t>(std::llround(std::fabs(v))) * 2 + (v < 0 ? 1 : 0);
    std::string out;
    // Base-64 digits go out lowest first, the last one offset by 191 and the earlier ones by 63,
    // which is how the end of a number is recognised. 81 gives digits 17 and 1, so bytes 80 and
    // 192. The test sits at the end of the loop so that zero still yields one byte, 191.
    do {
        uint64_t digit = n % 64;
        n /= 64;
        out += static_cast<char>(n == 0 ? 191 + digit : 63 + digit);
    } while (n != 0);
    return out;
}

TEST(HpglReader, EncodedPolylinesDecodeMovesAndDraws)
{
    // A move to (400, 800) absolute, then relative draws by (4000, 0) and (0, -40).
    std::string pe = "IN;SP2;PE<=" + Encode(400) + Encode(800) + Encode(4000) + Encode(0) +
                     Encode(0) + Encode(-40) + ";";
    auto db = Plot(pe);
    ASSERT_EQ(HpglModel(*db).size(), 1u);
    Points got = PointsOf(*HpglModel(*db)[0]);
    // Relative draws add up: 400 / 40 = 10 and 800 / 40 = 20 for the start, then 4000 / 40 = 100
    // to the right, then 40 / 40 = 1 down.
    Points expected{{10, 20}, {110, 20}, {110, 19}};
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-9);
    }
    EXPECT_EQ(HpglModel(*db)[0]->Layer->ColorValue(), clRed);
}

TEST(HpglReader, AnOverlongEncodedNumberIsCutInsteadOfOverflowing)
{
    // Sixty continuation digits are far beyond 64 bits; the extra ones are dropped.
    std::string huge(60, '~');
    // '~' is 126, the continuation digit 63; byte 191 is a final digit of value 0, which ends the
    // number so that the following y value is read on its own.
    huge += static_cast<char>(191);
    auto db = Plot("IN;SP1;PE<=" + Encode(0) + Encode(0) + huge + Encode(0) + ";");
    ASSERT_EQ(HpglModel(*db).size(), 1u);
    EXPECT_TRUE(std::isfinite(HpglModel(*db)[0]->Box().Right));
}

TEST(HpglReader, CirclesArcsAndRectanglesKeepTheirShape)
{
    // The arc starts at (800, 400) about the centre (400, 400), hence radius 400 / 40 = 10 mm,
    // start angle 0 and end angle 90. EA gives a closed outline, RA a filled polygon.
    auto db = Plot("IN;SP1;PA400,400;CI200;PA800,400;PD;AA400,400,90;PU;PA0,0;EA400,200;RA40,40;");
    const auto& m = HpglModel(*db);
    ASSERT_EQ(m.size(), 4u);
    const auto& circle = static_cast<const TsgDXFCircle&>(*m[0]);
    ASSERT_EQ(circle.Kind(), ekCircle);
    EXPECT_NEAR(circle.Center.X, 10, 1e-9);
    EXPECT_NEAR(circle.Radius, 5, 1e-9);
    const auto& arc = static_cast<const TsgDXFArc&>(*m[1]);
    ASSERT_EQ(arc.Kind(), ekArc);
    EXPECT_NEAR(arc.Radius, 10, 1e-9);
    EXPECT_NEAR(arc.StartAngle, 0, 1e-9);
    EXPECT_NEAR(arc.EndAngle, 90, 1e-9);
    ASSERT_EQ(m[2]->Kind(), ekLWPolyline);
    EXPECT_TRUE(static_cast<const TsgDXFPolyline&>(*m[2]).Closed());
    EXPECT_EQ(m[2]->Box(), TCadBox::Of(0, 0, 10, 5));
    ASSERT_EQ(m[3]->Kind(), ekPolyPolygon);
}

TEST(HpglReader, SweepsBeyondAWholeTurnDrawOneTurn)
{
    // Each damaged sweep against the whole turn it stands for; the points of an arc grow with
    // its sweep, so billions of degrees used to ask for gigabytes.
    struct Case {
        std::string Damaged, Turn;
    } cases[] = {
        {"IN;SP1;PA400,400;EW200,0,4000000000;", "IN;SP1;PA400,400;EW200,0,360;"},
        {"IN;SP1;PA400,400;WG200,0,-99999999999;", "IN;SP1;PA400,400;WG200,0,-360;"},
        {"IN;SP1;PA400,200;PM0;PD;AA400,400,4000000000;PM2;EP;",
         "IN;SP1;PA400,200;PM0;PD;AA400,400,360;PM2;EP;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Damaged);
        auto damaged = Plot(c.Damaged);
        auto turn = Plot(c.Turn);
        // The whole turn serves as the reference, so the test doesn't depend on how many points a
        // turn is divided into. Equal counts plus a non-empty reference make index 0 valid in
        // both.
        ASSERT_EQ(HpglModel(*damaged).size(), HpglModel(*turn).size());
        ASSERT_FALSE(HpglModel(*turn).empty());
        EXPECT_EQ(HpglModel(*damaged)[0]->Box(), HpglModel(*turn)[0]->Box());
        EXPECT_EQ(PointsOf(*HpglModel(*damaged)[0]).size(), PointsOf(*HpglModel(*turn)[0]).size());
    }
}

TEST(HpglReader, WholeNumberParametersBeyondTheIntegersAreHeldToThem)
{
    // Pen numbers, widths, colours and modes far past the integers once became undefined
    // conversions; they are held to the integer range and the plot reads on.
    const std::string huge(400, '9');
    for (const std::string& plot :
         {"IN;SP" + huge + ";PA0,0;PD400,0;", "IN;PW0.5,-" + huge + ";SP1;PD400,0;",
          "IN;PC" + huge + "," + huge + ",-" + huge + ",0;SP1;PD400,0;",
          "IN;LO" + huge + ";SP1;PD400,0;"}) {
        SCOPED_TRACE(plot);
        auto db = Plot(plot);
        // The one entity comes from the PD after the huge parameter, which shows that reading went
        // on.
        EXPECT_EQ(HpglModel(*db).size(), 1u);
    }
}

TEST(HpglReader, PensAreLayersWithTheirColourAndWidth)
{
    // PW names pen 3 only, so pen 5 keeps the width of its layer. Changing pens also splits the
    // path, which gives two entities.
    auto db = Plot("IN;PC3,0,0,255;PW0.5,3;SP3;PU0,0;PD400,0;SP5;PD400,400;");
    const auto& m = HpglModel(*db);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0]->Layer->Name, "Pen 3");
    EXPECT_EQ(m[0]->Layer->ColorValue(), clBlue);
    // Line weights count hundredths of a millimetre: 0.5 mm is 50.
    EXPECT_EQ(m[0]->LineWeight, 50);
    EXPECT_EQ(m[1]->Layer->Name, "Pen 5");
    EXPECT_EQ(m[1]->Layer->ColorValue(), clBlue); // pen 5 of the default palette
    EXPECT_EQ(m[1]->LineWeight, LineWeightByLayer);
    // Drawing with pen 0 leaves nothing.
    EXPECT_TRUE(HpglModel(*Plot("IN;SP0;PU0,0;PD400,0;")).empty());
}

TEST(HpglReader, LabelsBecomeTextsEndedByTheirTerminator)
{
    // SI takes centimetres, so a height of 1.0 becomes 10 mm. The first label ends at the default
    // terminator, character 3; DT then makes it '#', and the PA after "World#" must be read as a
    // command again. DI0,1 is a direction of run 0 and rise 1, thus 90 degrees.
    auto db = Plot("IN;SP1;PA400,400;SI0.5,1.0;LBHello\x03;DT#;DI0,1;LBWorld#PA0,0;");
    const auto& m = HpglModel(*db);
    ASSERT_EQ(m.size(), 2u);
    const auto& hello = static_cast<const TsgDXFText&>(*m[0]);
    EXPECT_EQ(hello.Text, "Hello");
    EXPECT_NEAR(hello.Height, 10, 1e-9);
    EXPECT_NEAR(hello.Point.X, 10, 1e-9);
    const auto& world = static_cast<const TsgDXFText&>(*m[1]);
    EXPECT_EQ(world.Text, "World");
    EXPECT_NEAR(world.Rotation, 90, 1e-9);
}

TEST(HpglReader, PolygonsAreFilledFromTheirBuffer)
{
    // PM0 opens the buffer at the current point, PM1 closes one boundary and PM2 ends the polygon.
    // Strokes inside it only feed the buffer, so FP leaves the sole entity.
    auto db =
        Plot("IN;SP1;PA0,0;PM0;PD400,0,400,400,0,400;PM1;PU100,100;PD200,100,200,200;PM2;FP;");
    const auto& m = HpglModel(*db);
    ASSERT_EQ(m.size(), 1u);
    const auto& fill = static_cast<const TsgCADPolyPolygon&>(*m[0]);
    ASSERT_EQ(fill.Boundaries.size(), 2u);
    // The starting point and three drawn corners; the closing point is not repeated.
    EXPECT_EQ(fill.Boundaries[0].size(), 4u);
    EXPECT_EQ(fill.Box(), TCadBox::Of(0, 0, 10, 10));
}

TEST(HpglReader, PageAdvancesStartNewLayouts)
{
    auto db = Plot("IN;SP1;PU0,0;PD40,0;PG;SP1;PU0,0;PD80,0;PG;");
    // The closing PG has nothing after it and must not add an empty third page.
    ASSERT_EQ(db->LayoutsCount(), 2);
    EXPECT_EQ(db->Layouts(1).Name, "Page 2");
    EXPECT_EQ(db->Layouts(1).Block->Entities.size(), 1u);
    EXPECT_EQ(db->LayoutBox(db->Layouts(1)), TCadBox::Of(0, 0, 2, 0));
}

TEST(HpglReader, PrinterCommandsAroundThePlotAreSkipped)
{
    // The literals are split before each E because E is a hexadecimal digit: joined, "\x1bE" would
    // be read as one escape. The W command carries three data bytes, ABC, to be stepped over. ESC
    // %0B enters HP-GL and ESC %0A leaves it, so the PD0,0 in the plain text draws nothing.
    std::string pcl = std::string("\x1b"
                                  "E\x1b&l1O\x1b*b3WABC\x1b%0B") +
                      "IN;SP1;PU0,0;PD40,40;" +
                      "\x1b%0Aplain PCL text PD0,0;\x1b"
                      "E";
    auto db = Plot(pcl);
    ASSERT_EQ(HpglModel(*db).size(), 1u);
    EXPECT_EQ(HpglModel(*db)[0]->Box(), TCadBox::Of(0, 0, 1, 1));
    // Plotter device control of HP-GL/1.
    auto db1 = Plot("\x1b.(;\x1b.I81;;17:\x1b.N;19:IN;SP1;PA0,0;PD40,0;");
    // The numbers and semicolons inside the escape sequences must not disturb the commands that
    // follow them.
    EXPECT_EQ(HpglModel(*db1).size(), 1u);
}

TEST(HpglReader, AFileWithoutCommandsIsRefused)
{
    try {
        // Digits and separators alone hold no command, so reading has to throw; the line after it
        // is reached only if it doesn't.
        Plot("1234;;");
        ADD_FAILURE();
    } catch (const eCADReadException& e) {
        EXPECT_STREQ(e.what(), "Cannot read the drawing \"plot.plt\": it holds no HP-GL commands.");
    }
}

} // namespace
} // namespace tarn
