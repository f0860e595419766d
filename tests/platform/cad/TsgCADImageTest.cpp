#include "platform/cad/TsgCADImage.h"
#include "platform/cad/CadScene.h"
#include "platform/cad/CadSnapper.h"
#include "platform/cad/DxfReader.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/platform/cad/ProxyGraphicsWriter.h"

#include <QDir>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace tarn {
namespace {

using test::TDxfTestFile;

std::unique_ptr<TsgCADImage> Image(const TDxfTestFile& f)
{
    auto db = std::make_unique<TsgDXFConverter>();
    ReadDxfData(f.Ascii(), "t.dxf", *db);
    return std::make_unique<TsgCADImage>(std::move(db));
}

// Draws the drawing rectangle (0, 100)-(100, 0) into 200 x 200 pixels: drawing (x, y) is
// pixel (2x, 200 - 2y).
QImage Render(TsgCADImage& image, const TFRect& source = MakeFRect(0, 100, 100, 0))
{
    QImage out(200, 200, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    image.DrawRect(p, source, QRectF(0, 0, 200, 200));
    return out;
}

QRgb At(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Black = 0x000000;

TDxfTestFile Drawing(const std::function<void(TDxfTestFile&)>& tables,
                     const std::function<void(TDxfTestFile&)>& entities)
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    tables(f);
    f.G(0, "ENDTAB").End();
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "B").Point(10, 0, 0);
    f.Line("0", 0, 0, 40, 0);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES");
    entities(f);
    f.End().Eof();
    return f;
}

TEST(TsgCADImage, DrawsEntitiesWhereTheSourceRectangleMapsThem)
{
    auto image = Image(Drawing([](TDxfTestFile& f) { f.Layer("R", 1); },
                               [](TDxfTestFile& f) { f.Line("R", 10, 50, 90, 50); }));
    QImage img = Render(*image);
    EXPECT_EQ(At(img, 100, 100), Red);
    EXPECT_EQ(At(img, 30, 100), Red);
    EXPECT_EQ(At(img, 100, 96), White);
    EXPECT_EQ(At(img, 10, 100), White); // before the line's start at x = 20
}

TEST(TsgCADImage, LayerStatesAndDrawModesDecideWhatIsDrawnAndInWhichColour)
{
    struct Case {
        const char* Name;
        std::function<void(TsgCADImage&)> Setup;
        QRgb Line;  // pixel of the line on layer R
        QRgb Block; // pixel of the block inserted on layer I
    } cases[] = {
        {"as drawn", [](TsgCADImage&) {}, Red, Black},
        {"layer off", [](TsgCADImage& i) { i.Converter().FindLayer("R")->Visible = false; }, White,
         Black},
        {"layer frozen", [](TsgCADImage& i) { i.Converter().FindLayer("R")->Frozen = true; }, White,
         Black},
        // The block's own line is on layer 0 and so takes the insert's layer.
        {"insert layer off", [](TsgCADImage& i) { i.Converter().FindLayer("I")->Visible = false; },
         Red, White},
        {"one colour", [](TsgCADImage& i) { i.DrawMode = dmBlack; }, Black, Black},
        {"black background",
         [](TsgCADImage& i) {
             i.BackgroundColor = clBlack;
             i.DefaultColor = clWhite;
         },
         Red, White},
    };
    for (const Case& c : cases) {
        auto image = Image(Drawing(
            [](TDxfTestFile& f) {
                f.Layer("R", 1);
                f.Layer("I", 7);
            },
            [](TDxfTestFile& f) {
                f.Line("R", 10, 50, 90, 50);
                f.G(0, "INSERT").G(8, "I").G(2, "B").Point(10, 10, 20);
            }));
        c.Setup(*image);
        QImage img = Render(*image);
        EXPECT_EQ(At(img, 100, 100), c.Line) << c.Name;
        EXPECT_EQ(At(img, 60, 160), c.Block) << c.Name;
    }
}

// Strokes are gathered per pen and a run of entities of one colour converts it once: entities
// whose colours change from one to the next, back and forth, by layer and by their own
// colour, each keep their own, in one pass and in bands.
TEST(TsgCADImage, EachEntityOfARunOfChangingColoursKeepsItsOwn)
{
    const int colours[] = {1, 1, 5, 256, 1, 5, 5, 256};
    const QRgb expected[] = {Red, Red, 0x0000FF, 0x00FF00, Red, 0x0000FF, 0x0000FF, 0x00FF00};
    auto image = Image(Drawing([](TDxfTestFile& f) { f.Layer("G", 3); },
                               [&colours](TDxfTestFile& f) {
                                   for (int i = 0; i < 8; ++i)
                                       f.G(0, "LINE")
                                           .G(8, "G")
                                           .G(62, colours[i])
                                           .Point(10, 10, 10 + 10 * i)
                                           .Point(11, 90, 10 + 10 * i);
                               }));
    const size_t from = CadBandedDrawFrom;
    for (size_t bandsFrom : {size_t{1} << 40, size_t{1}}) {
        CadBandedDrawFrom = bandsFrom;
        const QImage img = Render(*image);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(At(img, 100, 200 - 2 * (10 + 10 * i)), expected[i]) << i << " " << bandsFrom;
    }
    CadBandedDrawFrom = from;
}

TEST(TsgCADImage, LineTypesDrawDashesFromTheEntityOrItsLayer)
{
    TDxfTestFile f;
    f.Begin("HEADER").G(9, "$LTSCALE").G(40, 2.0).End();
    f.Begin("TABLES").G(0, "TABLE").G(2, "LTYPE");
    // 5 drawn, 2.5 gap; the drawing's scale makes it 10 and 5, 20 and 10 pixels.
    f.G(0, "LTYPE").G(2, "DASHED").G(70, 0).G(72, 65).G(73, 2).G(40, 7.5).G(49, 5.0).G(49, -2.5);
    f.G(0, "ENDTAB").G(0, "TABLE").G(2, "LAYER");
    f.G(0, "LAYER").G(2, "R").G(70, 0).G(62, 1).G(6, "DASHED");
    f.G(0, "ENDTAB").End();
    f.Begin("ENTITIES");
    f.Line("R", 10, 50, 90, 50);                    // the layer's dashes
    f.Line("R", 10, 40, 90, 40).G(6, "CONTINUOUS"); // its own solid line
    f.Line("R", 10, 30, 90, 30).G(48, 0.5);         // dashes half as long
    f.End().Eof();
    auto image = Image(f);
    QImage img = Render(*image);
    struct Case {
        int Row;
        int X;
        QRgb Expected;
    } cases[] = {
        {100, 25, Red}, {100, 35, Red},   {100, 45, White},
        {100, 55, Red},                                   // dash 20..40, gap 40..50
        {120, 45, Red},                                   // solid
        {140, 25, Red}, {140, 33, White}, {140, 38, Red}, // dash 20..30, gap 30..35
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(img, c.X, c.Row), c.Expected) << c.Row << " " << c.X;
}

TEST(TsgCADImage, HatchesAreFilledOnlyWhileHatchDrawingIsOn)
{
    auto image = Image(Drawing([](TDxfTestFile& f) { f.Layer("H", 1); },
                               [](TDxfTestFile& f) {
                                   f.G(0, "HATCH").G(8, "H").Point(10, 0, 0).G(2, "SOLID").G(70, 1);
                                   f.G(91, 1).G(92, 2).G(72, 0).G(73, 1).G(93, 4);
                                   f.G(10, 10.0).G(20, 10.0).G(10, 30.0).G(20, 10.0);
                                   f.G(10, 30.0).G(20, 30.0).G(10, 10.0).G(20, 30.0).G(97, 0);
                               }));
    EXPECT_EQ(At(Render(*image), 40, 160), Red);
    image->DrawHatches = false;
    EXPECT_EQ(At(Render(*image), 40, 160), White);
}

TEST(TsgCADImage, PatternLinesBasedFarAwayAreCountedNotStepped)
{
    // Far from the base point a pattern line's index k + 1 == k; stepping k never ended.
    for (int dashes : {0, 2}) {
        SCOPED_TRACE(dashes);
        auto image = Image(Drawing([](TDxfTestFile& f) { f.Layer("H", 1); },
                                   [dashes](TDxfTestFile& f) {
                                       f.G(0, "HATCH").G(8, "H").Point(10, 0, 0).G(2, "U");
                                       f.G(70, 0).G(91, 1).G(92, 2).G(72, 0).G(73, 1).G(93, 4);
                                       f.G(10, 10.0).G(20, 10.0).G(10, 30.0).G(20, 10.0);
                                       f.G(10, 30.0).G(20, 30.0).G(10, 10.0).G(20, 30.0);
                                       f.G(97, 0).G(75, 1).G(76, 1).G(52, 0.0).G(41, 1.0);
                                       f.G(77, 0).G(78, 1).G(53, 45.0).G(43, 1e20).G(44, 0.0);
                                       f.G(45, -2.0).G(46, 2.0).G(79, dashes);
                                       for (int i = 0; i < dashes; ++i)
                                           f.G(49, i == 0 ? 1.0 : -0.5);
                                   }));
        QImage img = Render(*image);
        EXPECT_EQ(At(img, 100, 100), White); // outside the hatch
    }
}

TEST(TsgCADImage, LineWeightsWidenLinesWhenShown)
{
    auto image = Image(Drawing([](TDxfTestFile& f) { f.Layer("R", 1); },
                               [](TDxfTestFile& f) { f.Line("R", 10, 50, 90, 50).G(370, 100); }));
    // One millimetre at 96 pixels per inch is four pixels.
    QImage wide = Render(*image);
    EXPECT_EQ(At(wide, 100, 98), Red);
    image->IsShowLineWeight = false;
    QImage thin = Render(*image);
    EXPECT_EQ(At(thin, 100, 98), White);
    EXPECT_EQ(At(thin, 100, 100), Red);
}

TEST(TsgCADImage, ExtentsGrowByAMarginAndFollowTheRotation)
{
    auto image =
        Image(Drawing([](TDxfTestFile&) {}, [](TDxfTestFile& f) { f.Line("0", 0, 0, 100, 20); }));
    EXPECT_EQ(image->PureExtents(), MakeFRect(0, 20, 100, 0));
    EXPECT_EQ(image->Extents(), MakeFRect(-1, 21, 101, -1));
    EXPECT_DOUBLE_EQ(image->AbsWidth(), 102);
    image->Rotate(axisZ, 90);
    EXPECT_EQ(image->PureExtents(), MakeFRect(-20, 100, 0, 0));
    image->Rotate(axisX, 90); // only turns about Z count
    image->Rotate(axisZ, 90);
    EXPECT_EQ(image->PureExtents(), MakeFRect(-100, 0, 0, -20));
    image->RotDefault();
    EXPECT_EQ(image->PureExtents(), MakeFRect(0, 20, 100, 0));
}

TEST(TsgCADImage, ScreenMappingUsesTheDrawRectangle)
{
    auto image =
        Image(Drawing([](TDxfTestFile&) {}, [](TDxfTestFile& f) { f.Line("0", 0, 0, 100, 100); }));
    // Extents (-1, 101)-(101, -1) drawn into (10, 20)-(214, 224): two pixels a unit.
    image->SetDrawRect({10, 20, 214, 224});
    EXPECT_EQ(image->GetPoint({-1, 101, 0}), Point(10, 20));
    EXPECT_EQ(image->GetPoint({50, 50, 0}), Point(112, 122));
    // Halves round to the even neighbour.
    EXPECT_EQ(image->GetPoint({0.25, 101, 0}), Point(12, 20));
    EXPECT_EQ(image->GetPoint({0.75, 101, 0}), Point(14, 20));
    // Far outside stays inside the integer range.
    EXPECT_EQ(image->GetPoint({1e300, 0, 0}).X, std::numeric_limits<int>::max());
    TFPoint back = image->ScreenToDrawing(112, 122);
    EXPECT_DOUBLE_EQ(back.X, 50);
    EXPECT_DOUBLE_EQ(back.Y, 50);
}

TDxfTestFile PaperDrawing()
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    f.G(0, "LAYER").G(5, "A1").G(2, "Plan").G(70, 0).G(62, 1);
    f.G(0, "LAYER").G(5, "A2").G(2, "Notes").G(70, 0).G(62, 5);
    f.G(0, "ENDTAB").End();
    f.Begin("ENTITIES");
    f.Line("Plan", -100, 10, 100, 10);  // through the viewport and beyond it
    f.Line("Notes", -100, 20, 100, 20); // frozen in the viewport
    // Viewport centred at paper (50, 50), 40 x 40, showing model (0, 10) +- 20 at scale 1.
    f.G(0, "VIEWPORT").G(67, 1).G(8, "0").Point(10, 50, 50).G(40, 40.0).G(41, 40.0);
    f.G(68, 1).G(69, 2).Point(12, 0, 10).G(45, 40.0).G(331, "A2");
    f.Line("0", 0, 0, 100, 100).G(67, 1); // paper space diagonal
    f.End().Eof();
    return f;
}

TEST(TsgCADImage, PaperLayoutsShowModelSpaceInsideTheirViewportsOnly)
{
    auto image = Image(PaperDrawing());
    ASSERT_EQ(image->LayoutsCount(), 2);
    image->SetCurrentLayout(image->Layouts(1));
    QImage img = Render(*image);
    // Model y = 10 is paper y = 50 inside the viewport (paper x 30..70): pixel row 100.
    EXPECT_EQ(At(img, 100, 100), Red);
    EXPECT_EQ(At(img, 20, 100), White); // paper x 10: outside the viewport
    // Model y = 20 (frozen here) would be paper y = 60: row 80.
    EXPECT_EQ(At(img, 80, 80), White);
    // The paper space's own line runs corner to corner.
    EXPECT_NE(At(img, 20, 180), White);
}

// Two viewports show the same view; the first freezes "Notes". A block placed in model space
// is walked through each viewport with that viewport's own layers.
TEST(TsgCADImage, EachViewportSnapsToTheBlocksItShows)
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    f.G(0, "LAYER").G(5, "A2").G(2, "Notes").G(70, 0).G(62, 5).G(0, "ENDTAB").End();
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "N").Point(10, 0, 0);
    f.Line("Notes", -100, 20, 100, 20).G(0, "ENDBLK").End();
    f.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "N").Point(10, 0, 0);
    for (int id : {2, 3}) {
        f.G(0, "VIEWPORT").G(67, 1).G(8, "0").Point(10, 50, 50).G(40, 40.0).G(41, 40.0);
        f.G(68, 1).G(69, id).Point(12, 0, 10).G(45, 40.0);
        if (id == 2)
            f.G(331, "A2");
    }
    f.End().Eof();
    auto image = Image(f);
    image->SetCurrentLayout(image->Layouts(1));
    auto snap = image->Snap({50, 60.2, 0}, 1, {osNearest});
    ASSERT_TRUE(snap);
    EXPECT_NEAR(snap->Y, 60, 1e-9);
}

struct TSnapCase {
    const char* Name;
    TFPoint At;
    TObjectSnapMask Mask;
    int Flag;
    TFPoint Expected;
};

TEST(TsgCADImage, SnapsToTheKindOfPointNearest)
{
    auto image =
        Image(Drawing([](TDxfTestFile&) {},
                      [](TDxfTestFile& f) {
                          f.Line("0", 0, 0, 40, 0).Line("0", 20, -10, 20, 10);
                          f.G(0, "CIRCLE").G(8, "0").Point(10, 70, 0).G(40, 5.0);
                          f.G(0, "POINT").G(8, "0").Point(10, 0, 30, 7);
                          f.G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 50, 40).G(50, 90.0);
                          f.G(0, "TEXT").G(8, "0").Point(10, 90, 30).G(40, 2.0).G(1, "T");
                      }));
    TFPoint from{30, 5, 0};
    TSnapCase cases[] = {
        {"end", {39, 1, 0}, EntitySnapMask, osEndPt, {40, 0, 0}},
        {"middle", {19.6, 0.3, 0}, {osMiddle}, osMiddle, {20, 0, 0}},
        {"centre", {70.5, 0.5, 0}, EntitySnapMask, osCenter, {70, 0, 0}},
        {"node with elevation", {0.5, 29.5, 0}, EntitySnapMask, osNode, {0, 30, 7}},
        {"insertion point", {50.5, 40.5, 0}, EntitySnapMask, osInsert, {50, 40, 0}},
        {"text insertion", {90.2, 30.2, 0}, EntitySnapMask, osInsert, {90, 30, 0}},
        {"crossing", {20.4, 0.4, 0}, {osIntersection}, osIntersection, {20, 0, 0}},
        {"nearest only", {30, 0.8, 0}, {osNearest}, osNearest, {30, 0, 0}},
        {"perpendicular foot", {29, 0.5, 0}, {osNormal}, osNormal, {30, 0, 0}},
        // The block is turned a quarter: its line runs up from (50, 40) to (50, 80).
        {"end inside a block", {50.5, 79, 0}, {osEndPt}, osEndPt, {50, 80, 0}},
    };
    for (const TSnapCase& c : cases) {
        auto snap = image->Snap(c.At, 2, c.Mask, &from);
        ASSERT_TRUE(snap) << c.Name;
        EXPECT_EQ(snap->Flag, c.Flag) << c.Name;
        EXPECT_NEAR(snap->X, c.Expected.X, 1e-9) << c.Name;
        EXPECT_NEAR(snap->Y, c.Expected.Y, 1e-9) << c.Name;
        EXPECT_NEAR(snap->Z, c.Expected.Z, 1e-9) << c.Name;
        ASSERT_NE(snap->Entity, nullptr) << c.Name;
    }
    // The snapped entity inside the block comes with the transform into the drawing.
    auto inBlock = image->Snap({50.5, 79, 0}, 2, {osEndPt});
    ASSERT_TRUE(inBlock);
    ASSERT_EQ(inBlock->Entity->Kind(), ekLine);
    const auto& line = static_cast<const TsgDXFLine&>(*inBlock->Entity);
    EXPECT_EQ(FMatTransform(inBlock->Matrix, line.Point1), (TFPoint{50, 80, 0}));

    EXPECT_FALSE(image->Snap({30, 5, 0}, 2, EntitySnapMask)) << "too far";
    EXPECT_FALSE(image->Snap({39, 1, 0}, 2, {osDisabled, osEndPt})) << "disabled";
    image->Converter().Layer0().Visible = false;
    EXPECT_FALSE(image->Snap({39, 1, 0}, 2, EntitySnapMask)) << "hidden layer";
}

// A block inserting itself twice and an array of 30000 x 30000 placements would take hours
// to draw in full; drawing stops at the walk's step limit with the first copies drawn.
TEST(TsgCADImage, EndlessInsertsAreDrawnOnlyUpToTheStepLimit)
{
    const auto block = [](TDxfTestFile& f, const std::string& name, bool selfTwice) {
        f.G(0, "BLOCK").G(2, name).Point(10, 0, 0).Line("0", 0, 0, 10, 0);
        if (selfTwice) {
            f.G(0, "INSERT").G(8, "0").G(2, name).Point(10, 1, 0);
            f.G(0, "INSERT").G(8, "0").G(2, name).Point(10, 0, 1);
        }
        f.G(0, "ENDBLK");
    };
    TDxfTestFile twice;
    twice.Begin("BLOCKS");
    block(twice, "LOOP", true);
    twice.End().Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "LOOP").Point(10, 0, 0);
    twice.End().Eof();
    TDxfTestFile array;
    array.Begin("BLOCKS");
    block(array, "DASH", false);
    array.End().Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "DASH").Point(10, 0, 0);
    array.G(70, 30000).G(71, 30000).G(44, 20.0).G(45, 20.0).End().Eof();
    // A lower limit keeps the test short; the walk is the same.
    const size_t limit = MaxWalkSteps;
    MaxWalkSteps = size_t{1} << 16;
    for (const TDxfTestFile* f : {&twice, &array}) {
        auto image = Image(*f);
        // Drawing (x, y) is pixel (2x + 20, 180 - 2y).
        QImage img = Render(*image, MakeFRect(-10, 90, 90, -10));
        EXPECT_EQ(At(img, 30, 180), Black);
    }
    MaxWalkSteps = limit;
}

// Block B holds an ellipse and two inserts of itself, at (offset, 0) and (0, offset) turned
// by `turn` and twice `turn` degrees; model space inserts B at the origin.
TDxfTestFile SelfInsertingBlock(double offset, double turn = 0)
{
    TDxfTestFile f;
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "B").Point(10, 0, 0);
    f.G(0, "ELLIPSE").G(8, "0").Point(10, 10, 10).Point(11, 5, 0).G(40, 0.5);
    f.G(0, "INSERT").G(8, "0").G(2, "B").Point(10, offset, 0).G(50, turn);
    f.G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 0, offset).G(50, 2 * turn);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 0, 0).End().Eof();
    return f;
}

struct TSnapRun {
    std::optional<TFClosestPoint> Result;
    size_t Steps = 0;
    size_t Pieces = 0;
};

TSnapRun SnapOver(TsgCADImage& image, const TFPoint& at, double radius = 0.5)
{
    TCadSnapper snapper(at, radius, EntitySnapMask, nullptr);
    for (const TCadSource& s :
         LayoutSources(image.Converter(), image.CurrentLayout(), FMatIdentity()))
        snapper.Walk(s);
    return {snapper.Result(), snapper.Steps(), snapper.Pieces()};
}

// A block inserting itself twice at every level would be walked 2^32 times over. Snapping
// walks only the copies whose box reaches the snap box, walks a copy lying exactly on one
// walked before no further, and stops at the limits drawing stops at.
TEST(TsgCADImage, ASelfInsertingBlockSnapsWithinTheWalkLimits)
{
    struct Case {
        const char* Name;
        double Offset, Turn;
        size_t MaxSteps;
    } cases[] = {{"copies apart", 100, 0, 10}, {"copies in place", 0, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto image = Image(SelfInsertingBlock(c.Offset, c.Turn));
        TSnapRun run = SnapOver(*image, {15.2, 10, 0});
        ASSERT_TRUE(run.Result);
        EXPECT_NEAR(run.Result->X, 15, 1e-9);
        EXPECT_NEAR(run.Result->Y, 10, 1e-9);
        EXPECT_LE(run.Steps, c.MaxSteps);
        EXPECT_FALSE(SnapOver(*image, {50, 50, 0}).Result);
    }

    // Copies turned a little further at every level all reach the snap box: the walk's
    // step limit ends the snap, and so does the piece limit, at most one entity beyond it.
    auto turned = Image(SelfInsertingBlock(0, 1e-4));
    const size_t steps = MaxWalkSteps;
    MaxWalkSteps = 5000;
    TSnapRun run = SnapOver(*turned, {15.2, 10, 0});
    ASSERT_TRUE(run.Result);
    EXPECT_NEAR(run.Result->X, 15, 1e-6);
    EXPECT_LE(run.Steps, MaxWalkSteps);
    EXPECT_GT(run.Steps, MaxWalkSteps / 2);
    MaxWalkSteps = steps;
    const size_t pieces = MaxWalkPieces;
    MaxWalkPieces = 2000;
    run = SnapOver(*turned, {15.2, 10, 0});
    ASSERT_TRUE(run.Result);
    EXPECT_LE(run.Pieces, MaxWalkPieces + NumberOfPartsInCircle + 1);
    EXPECT_GE(run.Pieces, MaxWalkPieces);
    MaxWalkPieces = pieces;
}

// Block B holds an ellipse (half axes 10 and 5) and two copies of itself at half the size,
// at (-5, 0) and (5, 0): every level of copies covers the ellipse again, twice as many and
// half as large, 2^32 of them at the depth limit. A snap over all of it walks the copies
// down to where they are far smaller than its radius and snaps to those as points.
TEST(TsgCADImage, ASelfInsertingBlockOfEverSmallerCopiesSnapsToTheSmallestAsPoints)
{
    TDxfTestFile f;
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "B").Point(10, 0, 0);
    f.G(0, "ELLIPSE").G(8, "0").Point(10, 0, 0).Point(11, 10, 0).G(40, 0.5);
    for (double x : {-5.0, 5.0})
        f.G(0, "INSERT").G(8, "0").G(2, "B").Point(10, x, 0).G(41, 0.5).G(42, 0.5);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 0, 0).End().Eof();
    auto image = Image(f);
    // Lower limits keep the walk short should it run to them.
    const size_t steps = MaxWalkSteps, pieces = MaxWalkPieces;
    MaxWalkSteps = size_t{1} << 20;
    MaxWalkPieces = size_t{1} << 24;
    const double radius = 6;
    TSnapRun run = SnapOver(*image, {0.1, 0, 0}, radius);
    MaxWalkSteps = steps;
    MaxWalkPieces = pieces;
    // The insertion points of the small copies lie close around the position.
    ASSERT_TRUE(run.Result);
    EXPECT_EQ(run.Result->Flag, osInsert);
    EXPECT_NEAR(run.Result->X, 0.1, 1e-3);
    EXPECT_NEAR(run.Result->Y, 0, 1e-9);
    // Copies at most radius * PlacementDotFraction wide: 20 / 2^k <= 6 / 1024 from level 12
    // on, so about 2^13 placements and 2^12 ellipses are walked.
    EXPECT_LE(run.Steps, size_t{1} << 15);
    EXPECT_LE(run.Pieces, (size_t{1} << 13) * (NumberOfPartsInCircle + 1));
}

// Drawing walks a copy of a block lying exactly on a copy it is nested in no further: the
// block inserting itself twice in place draws its ellipse once instead of running to the
// piece limit. Copies side by side are all drawn; copies exactly on each other once.
TEST(TsgCADImage, ASelfInsertingBlockInPlaceIsDrawnOnce)
{
    const auto walk = [](TsgCADImage& image) {
        size_t ellipses = 0, steps = 0;
        for (const TCadSource& s :
             LayoutSources(image.Converter(), image.CurrentLayout(), FMatIdentity()))
            steps += WalkSource(s, s.Block->Box().Transformed(s.Matrix),
                                [&](TsgDXFEntity& e, const TsgCADIterate&) {
                                    ellipses += e.Kind() == ekEllipse;
                                    return true;
                                });
        return std::pair{ellipses, steps};
    };
    auto inPlace = Image(SelfInsertingBlock(0));
    const auto [ellipses, steps] = walk(*inPlace);
    EXPECT_EQ(ellipses, 1u);
    EXPECT_LE(steps, 10u);
    // The ellipse (10, 10), half axes 5 and 2.5: its right end is drawn.
    QImage img = Render(*inPlace);
    EXPECT_EQ(At(img, 30, 180), Black);

    // Two copies of B, each with two copies of C: side by side every copy is walked; exactly
    // on each other each placement is walked once, and draws what the others would draw.
    const auto copies = [](double secondB, double secondC) {
        TDxfTestFile f;
        f.Begin("BLOCKS").G(0, "BLOCK").G(2, "B").Point(10, 0, 0);
        f.G(0, "ELLIPSE").G(8, "0").Point(10, 10, 10).Point(11, 5, 0).G(40, 0.5);
        f.G(0, "INSERT").G(8, "0").G(2, "C").Point(10, 20, 0);
        f.G(0, "INSERT").G(8, "0").G(2, "C").Point(10, secondC, 0);
        f.G(0, "ENDBLK").G(0, "BLOCK").G(2, "C").Point(10, 0, 0);
        f.G(0, "ELLIPSE").G(8, "0").Point(10, 10, 10).Point(11, 5, 0).G(40, 0.5);
        f.G(0, "ENDBLK").End();
        f.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 0, 0);
        f.G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 0, secondB).End().Eof();
        return Image(f);
    };
    auto apart = copies(50, 40);
    EXPECT_EQ(walk(*apart).first, 6u);
    auto onEachOther = copies(0, 20);
    EXPECT_EQ(walk(*onEachOther).first, 2u) << "B once, C once";
    // The right ends of B's ellipse (15, 10) and of C's (35, 10).
    QImage drawn = Render(*onEachOther);
    EXPECT_EQ(At(drawn, 30, 180), Black);
    EXPECT_EQ(At(drawn, 70, 180), Black);
}

// Blocks that place copies of themselves through arrays, each copy holding a line and a text:
// a block arraying itself 2 x 3 (found by fuzzing: 6^32 copies at the depth limit, each snap
// measuring a text 2^26 times), and two blocks arraying each other.
std::vector<std::pair<std::string, TDxfTestFile>> BlocksArrayingThemselves()
{
    const auto block = [](TDxfTestFile& f, const char* name, const char* places, double x,
                          double y) {
        f.G(0, "BLOCK").G(2, name).Point(10, 0, 0);
        f.Line("0", -3000, -1500, 3000, 1500);
        f.G(0, "TEXT").G(8, "0").Point(10, 10, 30).G(40, 5.0).G(1, "Level 1");
        f.G(0, "INSERT").G(8, "0").G(2, places).Point(10, x, y);
        f.G(70, 2).G(71, 3).G(44, 40.0).G(45, 40.0);
        f.G(0, "ENDBLK");
    };
    TDxfTestFile self;
    self.Begin("BLOCKS");
    block(self, "DOOR", "DOOR", 200, 100);
    self.End().Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "DOOR").Point(10, 0, 0);
    self.End().Eof();
    TDxfTestFile mutual;
    mutual.Begin("BLOCKS");
    block(mutual, "A", "B", 50, 0);
    block(mutual, "B", "A", 0, 50);
    mutual.End().Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "A").Point(10, 0, 0);
    mutual.End().Eof();
    return {{"a block arraying itself", self}, {"blocks arraying each other", mutual}};
}

// Every walk over such blocks (drawing, snapping, hit tests, layer counts) stays within the
// steps allowed inside copies of a block within itself, whoever calls it.
TEST(TsgCADImage, EveryWalkOverBlocksArrayingThemselvesIsBounded)
{
    // A lower walk limit keeps the test short should a walk run to it.
    const size_t steps = MaxWalkSteps;
    MaxWalkSteps = size_t{1} << 20;
    // The copies within themselves, and the few steps into the first copy of each block.
    const size_t bound = MaxNestedCopySteps + 64;
    for (const auto& [name, f] : BlocksArrayingThemselves()) {
        SCOPED_TRACE(name);
        auto image = Image(f);
        for (const TFPoint at : {TFPoint{0, 0, 0}, TFPoint{100, 100, 0}, TFPoint{250, 150, 0}}) {
            const TSnapRun run = SnapOver(*image, at, 100);
            EXPECT_LE(run.Steps, bound) << at.X << "," << at.Y;
            if (at.X == 0) {
                EXPECT_TRUE(run.Result) << "the line of the first copy";
            }
        }
        size_t walked = 0;
        for (const TCadSource& s :
             LayoutSources(image->Converter(), image->CurrentLayout(), FMatIdentity()))
            walked += WalkSource(s, TCadBox::Of(-1e6, -1e6, 1e6, 1e6),
                                 [](TsgDXFEntity&, const TsgCADIterate&) { return true; });
        EXPECT_LE(walked, bound);
        TsgDXFConverter& db = image->Converter();
        db.AutoInsert = true;
        size_t iterated = 0, texts = 0;
        db.Iterate(image->CurrentLayout(), TsgCADIterate{},
                   [&](TsgDXFEntity& e, const TsgCADIterate&) {
                       ++iterated;
                       texts += e.Kind() == ekText;
                   });
        db.AutoInsert = false;
        EXPECT_LE(iterated, bound);
        EXPECT_GT(texts, 6u) << "the copies within the limit are still walked";
    }
    MaxWalkSteps = steps;
}

// A paint device that counts what is drawn on it: line pieces (a polyline or polygon of n
// points counts n - 1) and dots.
class TStrokeCounter : public QPaintDevice {
public:
    size_t Strokes() const { return engine_.Strokes; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 200;
        case PdmWidthMM:
        case PdmHeightMM:
            return 50;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 100;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    struct TEngine : QPaintEngine {
        size_t Strokes = 0;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawLines(const QLineF*, int n) override { Strokes += static_cast<size_t>(n); }
        void drawLines(const QLine*, int n) override { Strokes += static_cast<size_t>(n); }
        void drawPoints(const QPointF*, int n) override { Strokes += static_cast<size_t>(n); }
        void drawPoints(const QPoint*, int n) override { Strokes += static_cast<size_t>(n); }
        void drawPolygon(const QPointF*, int n, PolygonDrawMode) override
        {
            Strokes += static_cast<size_t>(std::max(n - 1, 0));
        }
        void drawPolygon(const QPoint*, int n, PolygonDrawMode) override
        {
            Strokes += static_cast<size_t>(std::max(n - 1, 0));
        }
        void drawPath(const QPainterPath& path) override
        {
            Strokes += static_cast<size_t>(std::max(path.elementCount() - 1, 0));
        }
        Type type() const override { return User; }
    };
    mutable TEngine engine_;
};

// Block B holds an ellipse and two copies of itself at the origin, turned by `first` and
// `second` degrees: 2^32 copies at the depth limit. Copies met again exactly as drawn before
// are drawn once; copies differing at every level (turned a hair's breadth apart) are drawn
// only up to the limit of steps inside a block within itself.
TEST(TsgCADImage, CopiesOfABlockWithinItselfAreDrawnOnceAndBounded)
{
    struct Case {
        const char* Name;
        double First, Second;
        size_t MaxEllipses;
    };
    const size_t nested = 1000;
    const Case cases[] = {
        // One copy per level below the top: 32 ellipses in all.
        {"twice at one offset, turned", 10, 10, MaxInsertDepth},
        // Three steps (an ellipse and two inserts) per copy.
        {"turned apart a little", 1e-4, 2e-4, 1 + nested / 3 + 1},
    };
    // A lower walk limit keeps the test short should the copies run to it.
    const size_t steps = MaxWalkSteps, nestedSteps = MaxNestedCopySteps;
    MaxWalkSteps = size_t{1} << 16;
    MaxNestedCopySteps = nested;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDxfTestFile f;
        f.Begin("BLOCKS").G(0, "BLOCK").G(2, "B").Point(10, 0, 0);
        f.G(0, "ELLIPSE").G(8, "0").Point(10, 10, 10).Point(11, 5, 0).G(40, 0.5);
        f.G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 0, 0).G(50, c.First);
        f.G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 0, 0).G(50, c.Second);
        f.G(0, "ENDBLK").End();
        f.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "B").Point(10, 0, 0).End().Eof();
        auto image = Image(f);
        // Every copy lies inside the window.
        TStrokeCounter device;
        {
            QPainter p(&device);
            image->DrawRect(p, MakeFRect(-20, 20, 20, -20), QRectF(0, 0, 200, 200));
        }
        EXPECT_GE(device.Strokes(), size_t{NumberOfPartsInCircle}) << "the top copy";
        EXPECT_LE(device.Strokes(), c.MaxEllipses * (NumberOfPartsInCircle + 1));
    }
    MaxWalkSteps = steps;
    MaxNestedCopySteps = nestedSteps;
}

// Large drawings are drawn in bands on worker threads into the image's own rows: every band
// clips at its rows what one renderer would draw there, so the same pixels are inked. Only
// where strokes of two pens cross may the other one lie on top (a band gathers its strokes
// per pen in the order it meets the pens).
TEST(TsgCADImage, DrawingInBandsInksThePixelsOfOneRenderer)
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("Red", 1).Layer("Blue", 5);
    f.G(0, "ENDTAB").End().Begin("ENTITIES");
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> at(0, 100), size(0.5, 12);
    for (int i = 0; i < 600; ++i) {
        const double x = at(rng), y = at(rng), s = size(rng);
        const char* layer = i % 2 ? "Red" : "Blue";
        if (i % 3 == 0)
            f.Line(layer, x, y, x + s, y + s / 3);
        else if (i % 3 == 1)
            f.G(0, "CIRCLE").G(8, layer).Point(10, x, y).G(40, s / 2);
        else
            f.G(0, "LWPOLYLINE")
                .G(8, layer)
                .G(90, 3)
                .G(70, 1)
                .G(10, x)
                .G(20, y)
                .G(42, 0.6)
                .G(10, x + s)
                .G(20, y)
                .G(10, x + s)
                .G(20, y + s);
    }
    f.End().Eof();
    auto image = Image(f);
    const size_t from = CadBandedDrawFrom;
    const auto draw = [&](size_t bandsFrom) {
        CadBandedDrawFrom = bandsFrom;
        QImage out(400, 400, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        image->DrawRect(p, MakeFRect(0, 100, 100, 0), QRectF(0, 0, 400, 400));
        return out;
    };
    const QImage single = draw(size_t{1} << 40), banded = draw(1);
    CadBandedDrawFrom = from;
    int inked = 0, shape = 0, colour = 0;
    for (int y = 0; y < single.height(); ++y)
        for (int x = 0; x < single.width(); ++x) {
            inked += At(single, x, y) != White;
            shape += (At(single, x, y) == White) != (At(banded, x, y) == White);
            colour += At(single, x, y) != At(banded, x, y);
        }
    EXPECT_GT(inked, 20000);
    EXPECT_EQ(shape, 0);
    EXPECT_LT(colour, inked / 20) << colour << " of " << inked;
}

// A view of most of a drawing drawn in bands searches the entity boxes instead of building
// the spatial index first; it inks exactly what the same view drawn through the index inks:
// endless lines, a large block placed across band edges and entities of the drawing itself.
// A closer view builds the index.
TEST(TsgCADImage, AnOverviewInBandsDrawsWithoutTheIndexAsThroughIt)
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("Red", 1).Layer("Blue", 5);
    f.G(0, "ENDTAB").End();
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "GRID").Point(10, 0, 0);
    for (int i = 0; i < 40; ++i)
        f.Line("Blue", i * 0.5, 0, i * 0.5, 20);
    f.G(0, "ENDBLK").End().Begin("ENTITIES");
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> at(0, 100), size(0.5, 12);
    for (int i = 0; i < 300; ++i) {
        const double x = at(rng), y = at(rng), s = size(rng);
        if (i % 50 == 7)
            f.G(0, i % 100 == 7 ? "XLINE" : "RAY").G(8, "Red").Point(10, x, y).Point(11, 1, 0.3);
        else if (i % 40 == 3)
            f.G(0, "INSERT").G(8, "Blue").G(2, "GRID").Point(10, x, y);
        else if (i % 2)
            f.Line("Red", x, y, x + s, y + s / 3);
        else
            f.G(0, "CIRCLE").G(8, "Blue").Point(10, x, y).G(40, s / 2);
    }
    f.End().Eof();
    auto image = Image(f);
    const TsgDXFBlock& model = *image->Converter().ModelLayout().Block;
    const size_t from = CadBandedDrawFrom;
    CadBandedDrawFrom = 1;
    const auto draw = [&](const TFRect& source) {
        QImage out(400, 400, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        image->DrawRect(p, source, QRectF(0, 0, 400, 400));
        return out;
    };
    const TFRect whole = MakeFRect(0, 100, 100, 0);
    const QImage scanned = draw(whole);
    EXPECT_FALSE(model.IndexBuilt());
    draw(MakeFRect(40, 60, 60, 40));
    EXPECT_TRUE(model.IndexBuilt());
    const QImage indexed = draw(whole);
    CadBandedDrawFrom = from;
    int inked = 0, differing = 0;
    for (int y = 0; y < scanned.height(); ++y)
        for (int x = 0; x < scanned.width(); ++x) {
            inked += At(indexed, x, y) != White;
            differing += scanned.pixel(x, y) != indexed.pixel(x, y);
        }
    EXPECT_GT(inked, 10000);
    EXPECT_EQ(differing, 0);
}

// Drawings cull entities by the boxes their block keeps. What lies mostly outside the view
// but reaches into it is still drawn, in one pass and in bands alike: an arc bulging in from
// vertices outside, a circle and an arc centred outside, a block placed outside whose line
// reaches in. An entity moved after its block is told of the change is drawn where it is now.
TEST(TsgCADImage, EntitiesReachingIntoTheViewFromOutsideAreDrawn)
{
    auto image = Image(Drawing([](TDxfTestFile& f) { f.Layer("R", 1); },
                               [](TDxfTestFile& f) {
                                   // Semicircle through (20, 50) from (-10, 20) to (-10, 80).
                                   f.G(0, "LWPOLYLINE").G(8, "R").G(90, 2).G(70, 0);
                                   f.G(10, -10.0).G(20, 20.0).G(42, 1.0);
                                   f.G(10, -10.0).G(20, 80.0);
                                   // Leftmost point (90, 50).
                                   f.G(0, "CIRCLE").G(8, "R").Point(10, 120, 50).G(40, 30.0);
                                   // From 240 to 300 degrees: lowest point (50, 90).
                                   f.G(0, "ARC").G(8, "R").Point(10, 50, 130).G(40, 40.0);
                                   f.G(50, 240.0).G(51, 300.0);
                                   // Line of block B from (-20, 10) to (20, 10).
                                   f.G(0, "INSERT").G(8, "R").G(2, "B").Point(10, -20, 10);
                               }));
    const auto inkedNear = [](const QImage& img, int x, int y) {
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                n += At(img, x + dx, y + dy) == Red;
        return n;
    };
    const size_t from = CadBandedDrawFrom;
    for (size_t bandsFrom : {size_t{1} << 40, size_t{1}}) {
        SCOPED_TRACE(bandsFrom == 1 ? "in bands" : "in one pass");
        CadBandedDrawFrom = bandsFrom;
        const QImage img = Render(*image);
        EXPECT_GT(inkedNear(img, 40, 100), 0) << "bulge arc";
        EXPECT_GT(inkedNear(img, 180, 100), 0) << "circle";
        EXPECT_GT(inkedNear(img, 100, 20), 0) << "arc";
        EXPECT_GT(inkedNear(img, 20, 180), 0) << "block";
        EXPECT_EQ(inkedNear(img, 100, 100), 0);
    }
    TsgDXFBlock& model = *image->Converter().ModelLayout().Block;
    auto& circle = static_cast<TsgDXFCircle&>(*model.Entities[1]);
    circle.Center = {50, 50, 0};
    circle.Radius = 5;
    model.Changed();
    for (size_t bandsFrom : {size_t{1} << 40, size_t{1}}) {
        CadBandedDrawFrom = bandsFrom;
        const QImage img = Render(*image);
        EXPECT_GT(inkedNear(img, 90, 100), 0) << bandsFrom;
        EXPECT_EQ(inkedNear(img, 180, 100), 0) << bandsFrom;
    }
    CadBandedDrawFrom = from;
}

TEST(TsgCADImage, AnEllipseIsApproximatedOnceUntilItChanges)
{
    TsgDXFEllipse e;
    e.MajorAxis = {4, 0, 0};
    e.Ratio = 0.5;
    const std::vector<TFPoint>& first = e.Approximation();
    const TFPoint* data = first.data();
    EXPECT_EQ(e.Approximation().data(), data) << "kept, not computed again";
    EXPECT_NEAR(first.front().X, 4, 1e-12);
    e.MajorAxis = {0, 6, 0};
    EXPECT_NEAR(e.Approximation().front().Y, 6, 1e-12);
    EXPECT_NEAR(e.Box().Top, 6, 1e-12);
    const TsgDXFEllipse copy = e;
    EXPECT_EQ(copy.Approximation(), e.Approximation());
}

// Axis bubbles of later versions' proxy entities: the circle and, inside it, the number as
// a Unicode text, placed by a pushed transform.
TEST(TsgCADImage, ProxyBubbleNumbersAreDrawnInsideTheirCircles)
{
    test::TProxyGraphicsWriter g;
    g.PushTranslation(50, 50).Circle(0, 0, 10).UnicodeText2(-5, -4, 8, u"12").Pop();
    TDxfTestFile f;
    f.Begin("HEADER").G(9, "$ACADVER").G(1, "AC1027").End();
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("Grid", 1).G(0, "ENDTAB").End();
    f.Begin("ENTITIES").G(0, "ACAD_PROXY_ENTITY").G(8, "Grid").G(90, 498).G(91, 500);
    f.G(92, static_cast<int>(g.Size()));
    g.WriteChunks(f);
    f.End().Eof();
    auto image = Image(f);
    QImage img = Render(*image);
    EXPECT_EQ(At(img, 120, 100), Red) << "the circle";
    int inside = 0;
    for (int y = 84; y <= 110; ++y)
        for (int x = 88; x <= 112; ++x)
            inside += At(img, x, y) == Red;
    EXPECT_GT(inside, 30) << "the number";
}

TEST(TsgCADImage, CustomDrawingLeavesTheDrawingToItsEvents)
{
    auto image = Image(Drawing([](TDxfTestFile& f) { f.Layer("R", 1); },
                               [](TDxfTestFile& f) { f.Line("R", 10, 50, 90, 50); }));
    std::vector<std::string> events;
    image->OnBeforeDraw = [&](TObject* s) {
        EXPECT_EQ(s, image.get());
        events.push_back("before");
    };
    image->OnAfterDraw = [&](TObject*) { events.push_back("after"); };
    image->CustomDraw = true;
    EXPECT_EQ(At(Render(*image), 100, 100), White);
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
}

TEST(TsgCADImage, TextIsDrawnInsideItsBoxAndLeftOutWhenTooSmall)
{
    auto image =
        Image(Drawing([](TDxfTestFile& f) { f.Layer("R", 1); },
                      [](TDxfTestFile& f) {
                          f.G(0, "TEXT").G(8, "R").Point(10, 10, 40).G(40, 10.0).G(1, "iiii");
                      }));
    auto redPixels = [](const QImage& img, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (At(img, x, y) & 0xFF0000) == 0xFF0000 && (At(img, x, y) & 0xFF) < 0x80;
        return n;
    };
    TCadBox box = image->Converter().ModelLayout().Block->Entities[0]->Box();
    QImage img = Render(*image);
    QRect inside(static_cast<int>(box.Left * 2), static_cast<int>(200 - box.Top * 2),
                 static_cast<int>(box.Width() * 2), static_cast<int>(box.Height() * 2));
    EXPECT_GT(redPixels(img, inside), 50);
    EXPECT_EQ(redPixels(img, QRect(0, 0, 200, 200)), redPixels(img, inside.adjusted(-2, -2, 2, 2)));
    // Drawn a thousand times smaller the text is under a pixel high and left out.
    QImage tiny = Render(*image, MakeFRect(0, 100000, 100000, 0));
    EXPECT_EQ(redPixels(tiny, QRect(0, 0, 200, 200)), 0);
}

// Room names in a script the outline font lacks are drawn by an installed font that has it:
// each character its own glyph, not the empty box of a glyph no font has.
TEST(TsgCADImage, TextInAScriptTheOutlineFontLacksIsDrawnByAnInstalledFontThatHasIt)
{
    auto render = [](const std::string& text) {
        TDxfTestFile f;
        f.Begin("HEADER").G(9, "$ACADVER").G(1, "AC1027").End();
        f.Begin("ENTITIES").G(0, "TEXT").G(8, "0").Point(10, 10, 30).G(40, 40.0).G(1, text);
        f.End().Eof();
        return Render(*Image(f));
    };
    auto ink = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += At(img, x, y) != White;
        return n;
    };
    auto differing = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += At(a, x, y) != At(b, x, y);
        return n;
    };
    // Room, hall; and a character of the private use area, which no font draws.
    const QImage room = render("\xE6\x88\xBF"), hall = render("\xE9\x97\xB4");
    const QImage none = render("\xEE\x80\x80");
    const QDir dir(QStringLiteral(TARN_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    room.save(dir.filePath(QStringLiteral("cad-text-cjk-room.png")));
    none.save(dir.filePath(QStringLiteral("cad-text-missing-glyph.png")));
    EXPECT_GT(ink(room), 300);
    EXPECT_GT(ink(hall), 300);
    EXPECT_GT(differing(room, none), 300);
    EXPECT_GT(differing(room, hall), 300);
}

} // namespace
} // namespace tarn
