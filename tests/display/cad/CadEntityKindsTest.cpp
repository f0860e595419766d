// Entity kinds of current CAD programs, each in a small drawing: what the viewer counts per
// layer, the drawing's extents, the pixels drawn and the point a snap finds.
#include "display/cad/TarnAdvDXFViewer.h"
#include "tests/display/cad/CadViewerDrawings.h"
#include "tests/platform/cad/ProxyGraphicsWriter.h"
#include "tests/support/Screenshot.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tarn {
namespace {

using test::LoadDrawing;
using test::TDxfTestFile;
using test::TProxyGraphicsWriter;
using test::TTempFolder;

// Colours without their alpha byte, to match what At returns.
constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;

struct TPixel {
    double X, Y; // drawing coordinates
    QRgb Color;
};

struct TKindCase {
    // Also used for the test's name and the screenshot's file name. The test compares it to find
    // the case that needs a block record, so renaming that case means changing the comparison too.
    const char* Name;
    // Groups of the sections after the layer table (blocks, entities, objects).
    std::function<void(TDxfTestFile&)> Write;
    // Entities are counted on the layer they belong to, whatever colour they draw in.
    std::vector<int> CountsByLayer; // layers "0", "K" (red), "A" (blue)
    TCadBox Extents;                // exact, or (with Around) a box the extents must hold
    // When set, the extents must reach at least this far on each side; no upper limit is checked.
    bool Around;
    std::vector<TPixel> Pixels;
    std::optional<TFPoint> SnapAt;
    TFPoint Snapped;
    // Where a text of the case draws (red pixels), none for cases without text.
    std::optional<TCadBox> TextBox;
};

// Layers "0", "K" (red) and "A" (blue), a header, then the case's sections.
TDxfTestFile KindDrawing(const TKindCase& c, const std::function<void(TDxfTestFile&)>& header,
                         const std::function<void(TDxfTestFile&)>& tables)
{
    TDxfTestFile f;
    f.Begin("HEADER");
    header(f);
    f.End();
    // Colour numbers 1 and 5 are red and blue. Layer "0" is not written here, yet it still comes
    // first in the counts.
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("K", 1).Layer("A", 5).G(0, "ENDTAB");
    // Called after ENDTAB, so a case can add whole tables of its own to the same section.
    tables(f);
    f.End();
    c.Write(f);
    return f.Eof();
}

// The drawing rectangle (0, 100)-(100, 0) in 200 x 200 pixels: (x, y) is pixel (2x, 200 - 2y).
QImage Render(TsgCADImage& image)
{
    QImage out(200, 200, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    image.DrawRect(p, MakeFRect(0, 100, 100, 0), QRectF(0, 0, 200, 200));
    return out;
}

QRgb At(const QImage& img, double x, double y)
{
    // For example (40, 25) reads pixel (80, 150). The mask drops the alpha byte that QImage
    // reports as 0xFF in this format.
    return img.pixel(static_cast<int>(2 * x), static_cast<int>(200 - 2 * y)) & 0xFFFFFF;
}

// Pixels of red texts (smoothed at their edges) inside a drawing rectangle.
int RedPixels(const QImage& img, double left, double bottom, double right, double top)
{
    int n = 0;
    // Pixel rows grow downwards, so the loop starts at the top edge, and both ends are included.
    // The box (46.5, 30)-(60, 35) covers columns 93 to 120 and rows 130 to 140.
    for (int py = static_cast<int>(200 - 2 * top); py <= static_cast<int>(200 - 2 * bottom); ++py)
        for (int px = static_cast<int>(2 * left); px <= static_cast<int>(2 * right); ++px) {
            const QRgb c = img.pixel(px, py);
            // The limits let in edge pixels that are partly blended with white, but not the palest
            // ones.
            n += qRed(c) > 0xC0 && qGreen(c) < 0x80 && qBlue(c) < 0x80;
        }
    return n;
}

void Entities(TDxfTestFile& f, const std::function<void(TDxfTestFile&)>& body)
{
    f.Begin("ENTITIES");
    body(f);
    f.End();
}

// A multileader on K from an arrow at (10, 10) to a landing at (40, 30) with a dogleg of 5
// to the right, carrying the text "NOTE" or an insert of block TAG (a circle of radius 5).
void MLeader(TDxfTestFile& f, bool block)
{
    // The same group codes return with other meanings inside CONTEXT_DATA, LEADER and LEADER_LINE
    // and after them, so the order of the groups and the closing braces in 305, 303 and 301 have
    // to be kept.
    f.G(0, "MULTILEADER").G(8, "K").G(100, "AcDbMLeader").G(270, 2);
    f.G(300, "CONTEXT_DATA{").G(40, 1.0).Point(10, 46, 30).G(41, 5.0).G(140, 3.0).G(145, 1.0);
    f.G(174, 1).G(175, 1).G(176, 0).G(177, 0).G(290, block ? 0 : 1);
    if (!block) {
        // The text starts at x = 46: the landing at 40, the dogleg of 5 and a gap of 1.
        f.G(304, "NOTE").Point(11, 0, 0, 1).G(340, "11").Point(12, 46, 35).Point(13, 1, 0);
        f.G(42, 0.0).G(43, 0.0).G(44, 0.0).G(45, 1.0).G(170, 1).G(90, -1073741824).G(171, 1);
        f.G(172, 5).G(91, -1073741824).G(141, 0.0).G(92, 0).G(291, 0).G(292, 0).G(173, 0);
        f.G(293, 0).G(142, 0.0).G(143, 0.0).G(294, 0).G(295, 0);
    }
    f.G(296, block ? 1 : 0);
    if (block) {
        // 1F0 is the handle under which BlockRecords lists TAG; the two must stay the same, as the
        // leader names its block only by handle.
        f.G(341, "1F0").Point(14, 0, 0, 1).Point(15, 50, 30).Point(16, 1, 1, 1).G(46, 0.0);
        f.G(93, -1056964608);
        // A 4 x 4 matrix written row by row. Its last column moves the block to (50, 30), the same
        // place as group 15, so the circle of radius 5 begins at x = 45, where the dogleg ends.
        for (double v : {1., 0., 0., 50., 0., 1., 0., 30., 0., 0., 1., 0., 0., 0., 0., 1.})
            f.G(47, v);
    }
    f.Point(110, 10, 10).Point(111, 1, 0).Point(112, 0, 1).G(297, 0);
    f.G(302, "LEADER{").G(290, 1).G(291, 1).Point(10, 40, 30).Point(11, 1, 0).G(90, 0);
    f.G(40, 5.0).G(304, "LEADER_LINE{").Point(10, 10, 10).G(91, 0).G(305, "}").G(271, 0);
    f.G(303, "}").G(272, 9).G(273, 9).G(301, "}");
    f.G(340, "D8").G(90, 279552).G(170, 1).G(91, -1056964608).G(341, "14").G(171, -2);
    f.G(290, 1).G(291, 1).G(41, 5.0).G(42, 3.0).G(172, block ? 1 : 2).G(343, "11");
}

void BlockRecords(TDxfTestFile& f)
{
    // Ties the handle 1F0 to the block name TAG, which the BLOCKS section then defines.
    f.G(0, "TABLE").G(2, "BLOCK_RECORD").G(0, "BLOCK_RECORD").G(5, "1F0").G(2, "TAG");
    f.G(0, "ENDTAB");
}

void NoGroups(TDxfTestFile&) {}

// The values follow the order of the fields in TKindCase, so a field added in the middle of the
// struct shifts the ones after it in each case.
const TKindCase Cases[] = {
    {"multi-line from its style's offsets and colours",
     [](TDxfTestFile& f) {
         Entities(f, [](TDxfTestFile& e) {
             e.G(0, "MLINE").G(8, "K").G(100, "AcDbMline").G(2, "WALL").G(340, "A1");
             e.G(40, 1.0).G(70, 1).G(71, 1).G(72, 2).G(73, 2).Point(10, 10, 20);
             e.Point(210, 0, 0, 1);
             for (double x : {10.0, 70.0}) {
                 e.Point(11, x, 20).Point(12, 1, 0).Point(13, 0, 1);
                 // The vertices carry no parameters for either line, so the distances can only
                 // come from the style: 5 and -5 around y = 20 give the lines at 25 and 15.
                 e.G(74, 0).G(75, 0).G(74, 0).G(75, 0);
             }
         });
         // The style follows the entities in the file, so the link through handle A1 can be made
         // only once both have been read.
         f.Begin("OBJECTS").G(0, "MLINESTYLE").G(5, "A1").G(100, "AcDbMlineStyle");
         // Bits 16 and 256 ask for straight caps at the start and the end, which the red pixels at
         // x = 10 and x = 70 look for.
         f.G(2, "WALL").G(70, 16 | 256).G(3, "").G(62, 256).G(51, 90.0).G(52, 90.0).G(71, 2);
         // The elements have colours of their own, red and blue. The blue line still belongs to an
         // entity on K, so nothing is counted on A.
         f.G(49, 5.0).G(62, 1).G(6, "BYLAYER").G(49, -5.0).G(62, 5).G(6, "BYLAYER").End();
     },
     {0, 1, 0},
     TCadBox::Of(10, 15, 70, 25),
     false,
     {{40, 25, Red}, {40, 15, Blue}, {10, 20, Red}, {70, 22, Red}, {40, 20, White}},
     TFPoint{40, 15.4, 0},
     {40, 15, 0},
     std::nullopt},
    {"multi-line from the miter parameters of its vertices",
     [](TDxfTestFile& f) {
         Entities(f, [](TDxfTestFile& e) {
             // No style of this name is written, so the shape has to come from the vertices alone.
             e.G(0, "MLINE").G(8, "K").G(2, "STANDARD").G(40, 10.0).G(70, 0).G(71, 1);
             e.G(72, 3).G(73, 2).Point(10, 20, 20);
             // The miter at the corner runs at 45 degrees, so its X and Y parts are both this
             // long.
             const double s = std::sqrt(0.5);
             struct {
                 double X, Y, Dx, Dy, Mx, My, Top, Bottom;
             } vertices[] = {{20, 20, 1, 0, 0, 1, 0, -10},
                             {60, 20, 0, 1, -s, s, 0, -10 / s},
                             {60, 60, 0, 1, -1, 0, 0, -10}};
             // Each line passes through vertex + miter x parameter. At the corner (60, 20) the
             // lower line gets (-s, s) x (-10 / s) = (10, -10), which is the point (70, 10); the
             // ends give (20, 10) and (70, 60).
             for (const auto& v : vertices) {
                 e.Point(11, v.X, v.Y).Point(12, v.Dx, v.Dy).Point(13, v.Mx, v.My);
                 // Group 74 announces how many 41 groups follow for this line. The first is the
                 // distance along the miter.
                 e.G(74, 2).G(41, v.Top).G(41, 0.0).G(75, 0);
                 e.G(74, 2).G(41, v.Bottom).G(41, 0.0).G(75, 0);
             }
         });
     },
     {0, 1, 0},
     TCadBox::Of(20, 10, 70, 60),
     false,
     {{40, 20, Red}, {40, 10, Red}, {60, 40, Red}, {70, 40, Red}, {40, 15, White}},
     TFPoint{69.6, 30, 0},
     {70, 30, 0},
     std::nullopt},
    {"multileader with text",
     [](TDxfTestFile& f) { Entities(f, [](TDxfTestFile& e) { MLeader(e, false); }); },
     {0, 1, 0},
     TCadBox::Of(10, 10, 55, 34),
     true,
     {{25, 20, Red}, {43, 30, Red}, {11, 11, Red}, {25, 30, White}},
     TFPoint{42.5, 30.4, 0},
     {42.5, 30, 0},
     TCadBox::Of(46.5, 30, 60, 35)},
    {"multileader with block content",
     [](TDxfTestFile& f) {
         f.Begin("BLOCKS").G(0, "BLOCK").G(2, "TAG").G(70, 0).Point(10, 0, 0);
         // The circle lies on layer "0" inside the block, so it takes the layer and colour of what
         // inserts it: it is drawn red and counts on K beside the leader itself.
         f.G(0, "CIRCLE").G(8, "0").Point(10, 0, 0).G(40, 5.0).G(0, "ENDBLK").End();
         Entities(f, [](TDxfTestFile& e) { MLeader(e, true); });
     },
     {0, 2, 0},
     TCadBox::Of(10, 10, 55, 35),
     true,
     {{25, 20, Red}, {55, 30, Red}, {50, 35, Red}, {50, 30, White}},
     TFPoint{55.3, 30, 0},
     {55, 30, 0},
     std::nullopt},
    {"table through its anonymous block",
     [](TDxfTestFile& f) {
         f.Begin("BLOCKS").G(0, "BLOCK").G(2, "*T1").G(70, 1).Point(10, 0, 0);
         // Moved to the table's position (20, 80), these lines run from there to (60, 80) and to
         // (20, 60), which are the expected extents.
         f.Line("0", 0, 0, 40, 0).Line("0", 0, 0, 0, -20);
         f.G(0, "MTEXT").G(8, "0").Point(10, 2, -2).G(40, 5.0).G(71, 1).G(1, "Qty");
         f.G(0, "ENDBLK").End();
         Entities(f, [](TDxfTestFile& e) {
             e.G(0, "ACAD_TABLE").G(8, "K").G(100, "AcDbBlockReference").G(2, "*T1");
             e.Point(10, 20, 80).G(100, "AcDbTable").G(280, 0).G(342, "0").G(343, "0");
             e.Point(11, 1, 0).G(90, 22).G(91, 1).G(92, 1).G(93, 0).G(141, 20.0).G(142, 40.0);
             // The cell repeats the block's text and brings another point in group 10. Neither may
             // have an effect: the table stays at (20, 80), and K counts just the two lines and
             // one text of the block.
             e.G(171, 1).G(172, 0).G(1, "Qty").Point(10, 99, 99);
         });
     },
     {0, 3, 0},
     TCadBox::Of(20, 60, 60, 80),
     false,
     {{40, 80, Red}, {20, 70, Red}, {50, 70, White}},
     TFPoint{40, 79.6, 0},
     {40, 80, 0},
     TCadBox::Of(22.5, 73, 30, 78)},
    {"wipeout over a line",
     [](TDxfTestFile& f) {
         Entities(f, [](TDxfTestFile& e) {
             // Written before the wipeout, so the wipeout is drawn later and covers the middle of
             // the line.
             e.Line("K", 10, 50, 90, 50);
             // The corner (40, 40) and the two side vectors of length 20 place the wipeout over
             // (40, 40)-(60, 60).
             e.G(0, "WIPEOUT").G(8, "A").G(100, "AcDbWipeout").G(90, 0).Point(10, 40, 40);
             e.Point(11, 20, 0).Point(12, 0, 20).G(13, 1.0).G(23, 1.0).G(70, 7).G(280, 1);
             e.G(71, 2).G(91, 5);
             // The clipping corners are in image pixels measured from the centre of a single
             // pixel. An image of 1 x 1 thus runs from -0.5 to 0.5, so the polygon covers all of
             // it, and the frame shows in the blue of A.
             for (auto [x, y] :
                  {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}})
                 e.G(14, x).G(24, y);
         });
     },
     {0, 1, 1},
     TCadBox::Of(10, 40, 90, 60),
     false,
     {{50, 50, White}, {20, 50, Red}, {80, 50, Red}, {40, 45, Blue}, {50, 60, Blue}},
     TFPoint{60.4, 45, 0},
     {60, 45, 0},
     std::nullopt},
    {"tolerance frame and texts",
     [](TDxfTestFile& f) {
         Entities(f, [](TDxfTestFile& e) {
             e.G(0, "TOLERANCE").G(8, "K").G(100, "AcDbFcf").G(3, "STANDARD").Point(10, 10, 50);
             // The text parts between the %%v marks fill one compartment each. The frame is the
             // text height plus a gap above and below, 5 + 2 x 1 = 7 from the header's values, so
             // it spans 46.5 to 53.5 around y = 50.
             e.G(1, "{\\Fgdt;j}%%v0.5{\\Fgdt;m}%%vA").Point(11, 1, 0);
         });
     },
     {0, 1, 0},
     TCadBox::Of(10, 46.5, 30, 53.5),
     true,
     {{10, 50, Red}, {20, 53.5, Red}, {20, 46.5, Red}, {20, 60, White}},
     TFPoint{10.3, 49, 0},
     {10, 49, 0},
     TCadBox::Of(10.5, 47, 15, 53)},
    {"construction line and ray clipped to the extents",
     [](TDxfTestFile& f) {
         Entities(f, [](TDxfTestFile& e) {
             e.Line("A", 10, 10, 90, 90);
             // Endless entities must not widen the extents. The slanted line alone sets them to 10
             // to 90, and the construction line is cut there: (15, 50) is red while (5, 50) stays
             // white.
             e.G(0, "XLINE").G(8, "K").Point(10, 50, 50).Point(11, 1, 0);
             // A ray runs only forward from its start, so (30, 80) is drawn and (30, 40) is not.
             e.G(0, "RAY").G(8, "K").Point(10, 30, 50).Point(11, 0, 1);
         });
     },
     {0, 2, 1},
     TCadBox::Of(10, 10, 90, 90),
     false,
     {{15, 50, Red}, {85, 50, Red}, {5, 50, White}, {30, 80, Red}, {30, 40, White}},
     TFPoint{80, 50.4, 0},
     {80, 50, 0},
     std::nullopt},
    {"attribute definition outside blocks shows its tag",
     [](TDxfTestFile& f) {
         Entities(f, [](TDxfTestFile& e) {
             e.G(0, "ATTDEF").G(8, "K").Point(10, 10, 50).G(40, 10.0).G(1, "101");
             // Three texts compete here: the default value 101, the prompt and the tag. Flag 1
             // marks the attribute as invisible, yet the definition itself still has to show.
             e.G(100, "AcDbAttributeDefinition").G(3, "Room number").G(2, "ROOM").G(70, 1);
         });
     },
     {0, 1, 0},
     TCadBox::Of(10, 50, 40, 60),
     true,
     {{5, 55, White}},
     TFPoint{10.3, 50, 0},
     {10, 50, 0},
     TCadBox::Of(10, 50, 40, 60)},
    {"ACIS solids are left out and the rest drawn",
     [](TDxfTestFile& f) {
         Entities(f, [](TDxfTestFile& e) {
             for (const char* kind : {"REGION", "3DSOLID", "BODY"}) {
                 // The solids are on K like the line below, but K counts 1 and the extents are
                 // flat at y = 10, so they add neither entities nor size.
                 e.G(0, kind).G(8, "K").G(100, "AcDbModelerGeometry").G(70, 1);
                 e.G(1, "nnm pmm o ozz").G(3, "^*+,-./01 2 3 4").G(290, 0).G(2, "{0}");
             }
             e.Line("K", 10, 10, 90, 10);
         });
         // Later versions keep the solids' data in a section of its own.
         f.Begin("ACDSDATA").G(70, 2).G(71, 2).G(0, "ACDSSCHEMA").G(90, 0);
         f.G(1, "AcDb3DSolid_ASM_Data").G(2, "AcDbDs::ID").G(280, 10).G(91, 8);
         // The groups 0 and 2 in this section must not be taken for the start of drawing entities.
         f.G(0, "ACDSRECORD").G(90, 0).G(2, "AcDbDs::ID").G(280, 10).G(320, "2B");
         f.G(2, "ASM_Data").G(280, 15).G(94, 4).G(310, "41534D20").End();
     },
     {0, 1, 0},
     TCadBox::Of(10, 10, 90, 10),
     false,
     {{50, 10, Red}, {50, 50, White}},
     TFPoint{50, 10.4, 0},
     {50, 10, 0},
     std::nullopt},
    {"proxy holding a line and a polyline",
     [](TDxfTestFile& f) {
         Entities(f, [](TDxfTestFile& e) {
             TProxyGraphicsWriter g;
             g.Polyline({{10, 70}, {90, 70}}).Polyline({{10, 20}, {50, 40}, {90, 20}});
             e.G(0, "ACAD_PROXY_ENTITY").G(8, "K").G(100, "AcDbProxyEntity").G(90, 498);
             // The length is written ahead of the data, so all graphics must already be in the
             // writer at this point.
             e.G(91, 500).G(92, static_cast<int>(g.Size()));
             g.WriteChunks(e);
             // These 32 bits, eight hex digits, are the proxy's own data and not graphics,
             // although they use a binary group too.
             e.G(93, 32).G(310, "00000000").G(94, 0);
         });
     },
     {0, 0, 0},
     TCadBox::Of(10, 20, 90, 70),
     false,
     {{50, 70, Red}, {30, 30, Red}, {70, 30, Red}, {50, 50, White}},
     TFPoint{50.3, 39.6, 0},
     {50, 40, 0},
     std::nullopt},
};

class CadEntityKinds : public testing::TestWithParam<TKindCase> {};

TEST_P(CadEntityKinds, AreCountedBoundedDrawnAndSnapped)
{
    const TKindCase& c = GetParam();
    // Name is a plain character pointer; the std::string makes this compare the text and not the
    // addresses.
    const bool tables = c.Name == std::string("multileader with block content");
    TDxfTestFile f = KindDrawing(
        c,
        [&](TDxfTestFile& h) {
            // The text height 5 and gap 1 set here are what the tolerance frame's expected size is
            // worked out from.
            h.G(9, "$ACADVER").G(1, "AC1027").G(9, "$DIMTXT").G(40, 5.0);
            h.G(9, "$DIMGAP").G(40, 1.0);
        },
        tables ? BlockRecords : NoGroups);
    TTempFolder dir;
    auto image = LoadDrawing(dir, f);
    ASSERT_TRUE(image);

    TTarnAdvDXFViewer viewer;
    viewer.resize(300, 300);
    viewer.show();
    // The viewer gets the image loaded above, so counts, extents, pixels and snap all describe the
    // same drawing.
    viewer.SetFileNamePaged((dir.Path() / "plan.dxf").string(), 1, image);
    viewer.RestoreToFullSize();
    std::string shot = std::string("CadEntityKinds_") + c.Name;
    // Blanks and apostrophes in the case names become underscores, so that the name suits a file.
    for (char& ch : shot)
        if (ch == ' ' || ch == '\'')
            ch = '_';
    test::SaveScreenshot(viewer, QString::fromStdString(shot));
    EXPECT_EQ(viewer.EntitiesByLayer(), c.CountsByLayer);

    const TCadBox extents = TCadBox::FromFRect(image->PureExtents());
    if (c.Around) {
        EXPECT_LE(extents.Left, c.Extents.Left);
        EXPECT_LE(extents.Bottom, c.Extents.Bottom);
        EXPECT_GE(extents.Right, c.Extents.Right);
        EXPECT_GE(extents.Top, c.Extents.Top);
    } else {
        // The small tolerance allows for rounding, such as in the -10 / s of the multi-line.
        EXPECT_NEAR(extents.Left, c.Extents.Left, 1e-9);
        EXPECT_NEAR(extents.Bottom, c.Extents.Bottom, 1e-9);
        EXPECT_NEAR(extents.Right, c.Extents.Right, 1e-9);
        EXPECT_NEAR(extents.Top, c.Extents.Top, 1e-9);
    }

    const QImage img = Render(*image);
    // Lines can be compared by exact colour; smoothed texts cannot, so those are counted as
    // reddish pixels below.
    for (const TPixel& p : c.Pixels)
        EXPECT_EQ(At(img, p.X, p.Y), p.Color) << "at (" << p.X << ", " << p.Y << ")";
    if (c.TextBox) {
        // A low limit, so that the check asks whether a text is there and not how the font shapes
        // it.
        EXPECT_GT(
            RedPixels(img, c.TextBox->Left, c.TextBox->Bottom, c.TextBox->Right, c.TextBox->Top),
            5);
    }

    if (c.SnapAt) {
        // Each SnapAt lies at most half a unit off its entity, so meeting the expected point to
        // 1e-6 shows that it was really pulled there.
        auto snap = image->Snap(*c.SnapAt, 1, EntitySnapMask);
        ASSERT_TRUE(snap);
        EXPECT_NEAR(snap->X, c.Snapped.X, 1e-6);
        EXPECT_NEAR(snap->Y, c.Snapped.Y, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(All, CadEntityKinds, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TKindCase>& info) {
                             // Test names may hold only letters, digits and underscores, and they
                             // must still differ from each other after the replacement.
                             std::string name;
                             // The cast in this loop matters: isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Inside a block definition an attribute definition is the template of the inserts' own
// attributes and shows nothing; a constant one shows its value in every insert.
TEST(CadEntityKindsInBlocks, OnlyConstantAttributeDefinitionsShowInInserts)
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("K", 1).G(0, "ENDTAB").End();
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "ROOMTAG").G(70, 2).Point(10, 0, 0);
    f.G(0, "CIRCLE").G(8, "0").Point(10, 0, 0).G(40, 3.0);
    // Not constant. If it were drawn, its tag would start at (50, 50) + (2, -8) = (52, 42), where
    // the test looks for red and expects none.
    f.G(0, "ATTDEF").G(8, "0").Point(10, 2, -8).G(40, 5.0).G(1, "").G(3, "Number");
    f.G(2, "NUM").G(70, 0);
    f.G(0, "ATTDEF").G(8, "0").Point(10, -8, 2).G(40, 4.0).G(1, "X").G(3, "Kind");
    // Flag 2 makes the attribute constant, so its value X appears in the insert at (50, 50) + (-8,
    // 2) = (42, 52) with a height of 4.
    f.G(2, "KIND").G(70, 2);
    f.G(0, "ENDBLK").End();
    // Group 66 announces that attributes follow the insert, up to SEQEND.
    f.Begin("ENTITIES").G(0, "INSERT").G(8, "K").G(66, 1).G(2, "ROOMTAG").Point(10, 50, 50);
    // An insert's attribute has its position in drawing coordinates, so the 7 stands at (70, 70)
    // and is not moved by the insert.
    f.G(0, "ATTRIB").G(8, "K").Point(10, 70, 70).G(40, 5.0).G(1, "7").G(2, "NUM").G(70, 0);
    f.G(0, "SEQEND").End().Eof();
    TTempFolder dir;
    auto image = LoadDrawing(dir, f);
    ASSERT_TRUE(image);
    const QImage img = Render(*image);
    EXPECT_GT(RedPixels(img, 42, 52, 46, 56), 5) << "the constant value X";
    // The box begins at 53.5 because the block's circle of radius 3 reaches x = 53 and would
    // otherwise add red pixels.
    EXPECT_EQ(RedPixels(img, 53.5, 42, 63, 47), 0) << "no tag NUM";
    EXPECT_GT(RedPixels(img, 70, 70, 74, 75), 5) << "the insert's attribute 7";
}

} // namespace
} // namespace tarn
