/*
 * Tests a complete CAD viewer on small generated drawings: layers, selection and snapping, drawing
 * information, external references, layouts, rotation and display settings. Open loads a drawing
 * and hands it to the viewer; Probe then zooms in on a point and asks for its drawing coordinates,
 * and it is this request that finds the entity, keeps it as the selected one and leads to the
 * selection callbacks. The fixture records those calls in a list that tests compare. The image's
 * Generation counter stands for redraws: a call that changes nothing has to leave it as it was.
 */
#include "Components/oem/FormatSettings.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "tests/display/cad/CadViewerDrawings.h"
#include "widgets/ScreenInfo.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace tarn {
namespace {

using test::FrameDrawing;
using test::LayeredDrawing;
using test::LayoutDrawing;
using test::LoadDrawing;
using test::TDxfTestFile;
using test::TTempFolder;

// A graphic that is not a CAD image.
class TPlainGraphic : public TGraphic {
public:
    TFRect Extents() const override { return MakeFRect(0, 10, 10, 0); }
    void DrawRect(QPainter&, const TFRect&, const QRectF&) override {}
};

// One callback of the selection. A point fills P0 and P1 with the same place, and M is set for a
// curve alone, as the middle point it passes through.
struct TSelectionCall {
    char Kind; // 'p' point, 'l' line, 'c' curve
    TFPoint P0, P1, M;
};

class DXFViewerBaseTest : public testing::Test {
protected:
    DXFViewerBaseTest()
    {
        viewer.resize(400, 300);
        viewer.show();
        viewer.OnDrawSelectedPoint = [this](const TFPoint& p, TObject*) {
            selection.push_back({'p', p, p, {}});
        };
        viewer.OnDrawSelectedLine = [this](const TFPoint& a, const TFPoint& b, TObject*) {
            selection.push_back({'l', a, b, {}});
        };
        viewer.OnDrawSelectedCurve = [this](const TFPoint& a, const TFPoint& b, const TFPoint& m,
                                            const TFPoint&, TObject*) {
            selection.push_back({'c', a, b, m});
        };
    }
    // Keeps the path so a test can open the same file again or find it in the drawing information.
    // The image is returned because its counter and settings are checked directly.
    std::shared_ptr<TsgCADImage> Open(const TDxfTestFile& f, const std::string& name = "plan.dxf")
    {
        path = (dir.Path() / name).string();
        auto image = LoadDrawing(dir, f, name);
        viewer.SetFileNamePaged(path, 1, image);
        viewer.RestoreToFullSize();
        return image;
    }
    // Shows the drawing around (x, y) at 3 screen pixels a unit and asks for the drawing
    // point under (x, y).
    TFPoint Probe(double x, double y)
    {
        // A square of 100 units fills the 300 pixels of height. A pixel is then a third of a unit,
        // so a probe lands close enough to pick out one entity.
        viewer.TarnImage()->ShowRect(MakeFRect(x - 50, y + 50, x + 50, y - 50));
        TPoint s = viewer.PointDrawingToScreen({x, y});
        std::string units;
        return viewer.GetDrawingCoords(s.X, s.Y, units);
    }
    std::vector<bool> Visible()
    {
        std::vector<bool> v;
        for (int i = 0; i < viewer.LayerCount(); ++i)
            v.push_back(viewer.getLayerVisible(i));
        return v;
    }

    TTempFolder dir;
    std::string path;
    TTarnAdvDXFViewer viewer;
    std::vector<TSelectionCall> selection;
};

TEST_F(DXFViewerBaseTest, EveryLayerCountsItsEntitiesLayerZeroIncluded)
{
    Open(LayeredDrawing());
    ASSERT_EQ(viewer.LayerCount(), 4);
    // Layer "0": a line and a point; Walls: two lines, a circle, a text; Doors: the polyline
    // and the line inside the door block (on "0", so it takes the insert's layer).
    EXPECT_EQ(viewer.EntitiesByLayer(), (std::vector<int>{2, 4, 2, 0}));
    EXPECT_TRUE(viewer.getHasEntities(0));
    EXPECT_TRUE(viewer.getHasEntities(1));
    EXPECT_TRUE(viewer.getHasEntities(2));
    EXPECT_FALSE(viewer.getHasEntities(3));
    EXPECT_FALSE(viewer.getHasEntities(4));
    EXPECT_FALSE(viewer.getHasEntities(-1));
}

TEST_F(DXFViewerBaseTest, VisibilityTextsArePaddedWithShownLayersAndApplied)
{
    Open(LayeredDrawing());
    // Each character stands for a layer in table order, and '1' shows it. A prefix has no meaning
    // of its own: in "0x1100" the first four characters 0, x, 1, 1 hide two layers and show two.
    struct Case {
        std::string Text;
        std::string After;
        std::vector<bool> Shown;
    } cases[] = {
        {"", "11111", {true, true, true, true}},
        {"0", "01111", {false, true, true, true}},
        {"1010", "1010", {true, false, true, false}},
        {"0x1100", "0x1100", {false, false, true, true}},
    };
    for (const Case& c : cases) {
        std::string text = c.Text;
        viewer.UpdateLayersVisible(text);
        EXPECT_EQ(text, c.After) << c.Text;
        EXPECT_EQ(Visible(), c.Shown) << c.Text;
    }
}

TEST_F(DXFViewerBaseTest, FrozenTextsPadWithThawedLayersAndChangeNothingWhenTheyMatch)
{
    auto image = Open(LayeredDrawing());
    viewer.FreezeLayers("1");
    EXPECT_EQ(viewer.CreateFrozenLayerString(), "1000");
    // The text replaces the whole state: "01" freezes layer 1 and also thaws layer 0, which the
    // previous call had frozen.
    viewer.FreezeLayers("01");
    EXPECT_EQ(viewer.CreateFrozenLayerString(), "0100");
    EXPECT_TRUE(viewer.getIsFrozen(1));
    EXPECT_FALSE(viewer.getIsFrozen(9));
    const uint64_t generation = image->Generation();
    // Characters past the last layer are ignored, so both texts describe the state already there
    // and the image is not regenerated.
    viewer.FreezeLayers("0100000");
    viewer.FreezeLayers("01");
    EXPECT_EQ(image->Generation(), generation);
}

TEST_F(DXFViewerBaseTest, ALayerChangeRedrawsOnceAndAnInhibitedSeriesOnceAtItsEnd)
{
    auto image = Open(LayeredDrawing());
    uint64_t g = image->Generation();
    viewer.setLayerVisible(1, true);
    viewer.setLayerVisible(7, false);
    viewer.setLayerVisible(-1, false);
    EXPECT_EQ(image->Generation(), g);
    viewer.setLayerVisible(1, false);
    EXPECT_EQ(image->Generation(), g + 1);
    g = image->Generation();
    // While inhibited, the changes are stored but the image is left alone; lifting the inhibition
    // counts once for both.
    viewer.SetLayerChangeInhibit(true);
    viewer.setLayerVisible(2, false);
    viewer.setLayerVisible(3, false);
    EXPECT_EQ(image->Generation(), g);
    viewer.SetLayerChangeInhibit(false);
    EXPECT_EQ(image->Generation(), g + 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, false}));
    // Readers beyond the table answer neutral values.
    EXPECT_TRUE(viewer.getLayerVisible(4));
    EXPECT_EQ(viewer.getLayerColor(4), clWhite);
    EXPECT_EQ(viewer.getLayerName(4), "");
    EXPECT_EQ(viewer.getLayerColor(1), clRed);
    EXPECT_EQ(viewer.getLayerName(2), "Doors");
}

TEST_F(DXFViewerBaseTest, SelectionDescribesTheEntityUnderThePointer)
{
    Open(LayeredDrawing());
    viewer.SetSelectEntityEnable(true);
    // The number after the type is the elevation, 7.50 for the point and 0.00 for the others that
    // show one; text has neither a number nor points. The circle is cut into NumberOfPartsInCircle
    // segments, and a chain of n segments has n + 1 points. The polyline counts its three
    // vertices, without the middle of its arc.
    struct Case {
        double X, Y;
        std::string Type;
        int Points;
    } cases[] = {
        {500, 500, "Point Entity - 7.50", 1},
        {500, 0, "Line Entity - 0.00", 2},
        {1550, 1500, "Curve Entity - 0.00", NumberOfPartsInCircle + 1},
        {2100, -100, "PolyLine Entity - 0.00", 3},
        {3050, 0, "Line Entity - 0.00", 2},
        {3000, 1000, "Text Entity", 0},
    };
    for (const Case& c : cases) {
        Probe(c.X, c.Y);
        ASSERT_NE(viewer.SelectedEntity(), nullptr) << c.Type;
        EXPECT_EQ(viewer.EntityType(), c.Type);
        EXPECT_EQ(viewer.EntityCount(), c.Points) << c.Type;
    }
    viewer.SetShowElevation(false);
    Probe(500, 500);
    EXPECT_EQ(viewer.EntityType(), "Point Entity");
    viewer.ResetSelectedEntity(false);
    EXPECT_EQ(viewer.EntityType(), "No Entity Selected");
    EXPECT_EQ(viewer.EntityCount(), 0);
}

TEST_F(DXFViewerBaseTest, WithoutSnapOrSelectionTheViewerOnlyConverts)
{
    Open(LayeredDrawing());
    // Fixed screen metrics, because the snap distance is derived from them; the 48 below could
    // otherwise vary with the machine.
    ScopedScreenMetrics metrics({96, 1024, 768, {0, 0, 1024, 768}});
    TTarnCustomNav* nav = viewer.TarnImage()->Navigator();
    TFPoint p = Probe(505, 503);
    EXPECT_EQ(viewer.SelectedEntity(), nullptr);
    EXPECT_NEAR(p.X, 505, 0.5);
    EXPECT_TRUE(nav->SnapMask == TObjectSnapMask{osDisabled});
    viewer.SetEntitySnap(true);
    EXPECT_TRUE(nav->SnapMask == EntitySnapMask);
    EXPECT_EQ(nav->SelectionMatrixMode, smEnabled);
    EXPECT_EQ(nav->SnapDistance, 48);
    EXPECT_TRUE(nav->SnapHideCursor);
    p = Probe(505, 503);
    // The pointer is 5 and 3 units away, about 17.5 pixels at 3 a unit and thus within the
    // distance of 48. The answer is the entity's own point with its elevation, not the place asked
    // for.
    EXPECT_EQ(p, (TFPoint{500, 500, 7.5}));
    ASSERT_NE(viewer.SelectedEntity(), nullptr);
    EXPECT_EQ(viewer.SelectedEntity()->Kind(), ekPoint);
    // Snapping alone draws no selection.
    EXPECT_TRUE(selection.empty());
    viewer.SetEntitySnap(false);
    EXPECT_TRUE(nav->SnapMask == TObjectSnapMask{osDisabled});
}

TEST_F(DXFViewerBaseTest, TheSelectionIsDrawnWhereTheBlockPlacesTheEntityAndErasedOnce)
{
    Open(LayeredDrawing());
    viewer.SetSelectEntityEnable(true);
    Probe(3050, 0);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].Kind, 'l');
    EXPECT_EQ(selection[0].P0, (TFPoint{3000, 0, 0}));
    EXPECT_EQ(selection[0].P1, (TFPoint{3100, 0, 0}));
    // The same entity again draws nothing; another one erases the first (drawn again).
    Probe(3060, 0);
    EXPECT_EQ(selection.size(), 1u);
    Probe(500, 500);
    ASSERT_EQ(selection.size(), 3u);
    EXPECT_EQ(selection[1].P0, (TFPoint{3000, 0, 0}));
    EXPECT_EQ(selection[2].Kind, 'p');
    EXPECT_EQ(selection[2].P0, (TFPoint{500, 500, 7.5}));
    // The bulged polyline: an arc as a curve through its middle, then a straight segment.
    selection.clear();
    Probe(2100, -100);
    ASSERT_EQ(selection.size(), 3u); // the point's erasure, then two segments
    EXPECT_EQ(selection[1].Kind, 'c');
    EXPECT_EQ(selection[1].M, (TFPoint{2100, -100, 0}));
    EXPECT_EQ(selection[2].Kind, 'l');
    EXPECT_EQ(selection[2].P1, (TFPoint{2200, 200, 0}));
    // Resetting erases it; the selection of an entity on a hidden layer is not drawn.
    viewer.ResetSelectedEntity(true);
    EXPECT_EQ(selection.size(), 5u);
    Probe(2100, -100);
    viewer.setLayerVisible(2, false);
    viewer.ResetSelectedEntity(true);
    // Five calls so far plus two for selecting the polyline again; the reset adds none, because
    // its layer is hidden by then.
    EXPECT_EQ(selection.size(), 7u);
    EXPECT_EQ(viewer.SelectedEntity(), nullptr);
}

TEST_F(DXFViewerBaseTest, EntityPointsFollowBulgesAndBlockTransforms)
{
    Open(LayeredDrawing());
    viewer.SetSelectEntityEnable(true);
    std::vector<TCadIteratedPoint> points;
    // The flags mark the ends of the chain and the type its arcs: the bulge arrives as two points,
    // its middle and its end, while the start of the arc stays an ordinary point.
    viewer.OnIteratePoint = [&](const TFPoint& p, bool first, bool last, int type, TObject*) {
        points.push_back({p, first, last, type});
    };
    Probe(2100, -100);
    viewer.IterateEntityPoints();
    EXPECT_EQ(points, (std::vector<TCadIteratedPoint>{{{2000, 0, 0}, true, false, 0},
                                                      {{2100, -100, 0}, false, false, ept_Arc2},
                                                      {{2200, 0, 0}, false, false, ept_Arc3},
                                                      {{2200, 200, 0}, false, true, 0}}));
    points.clear();
    Probe(3050, 0);
    viewer.IterateEntityPoints();
    EXPECT_EQ(points, (std::vector<TCadIteratedPoint>{{{3000, 0, 0}, true, false, 0},
                                                      {{3100, 0, 0}, false, true, 0}}));
    // A frozen layer reports nothing (the block line takes the insert's layer, Doors, but
    // the entity's own layer "0" decides).
    points.clear();
    Probe(500, 0);
    viewer.FreezeLayer(0, true);
    viewer.IterateEntityPoints();
    EXPECT_TRUE(points.empty());
}

TEST_F(DXFViewerBaseTest, DrawingInfoDescribesLayoutExtentsLayersAndEntities)
{
    // The decimal separator in the text comes from these settings, so they are fixed here instead
    // of left to the machine.
    ScopedFormatSettings fs({'.', ','});
    Open(FrameDrawing());
    EXPECT_EQ(viewer.DrawingInfo(), "File: " + path +
                                        "\n\nCAD\n\nLayout: Model\n  Model: True\n"
                                        "Extents (drawing units)\n"
                                        "  ((0.0, 500.0), (1000.0, 0.0))\n"
                                        "  Width: 1000.0\n  Height: 500.0\n"
                                        "Layers: 2\nEntities: 2\n\n");
    viewer.SetAddFileInfo(false);
    ScopedFormatSettings comma({',', '.'});
    const std::string info = viewer.DrawingInfo();
    EXPECT_EQ(info.substr(0, 5), "CAD\n\n");
    EXPECT_NE(info.find("  Width: 1000,0\n"), std::string::npos);
    // Block contents count with the entities: eight in the model, one in the door block.
    Open(LayeredDrawing(), "layered.dxf");
    EXPECT_EQ(viewer.EntitiesCount(), 9);
}

TEST_F(DXFViewerBaseTest, AGraphicThatIsNoCADImageStillLoads)
{
    // The viewer takes a graphic of another kind: it counts as loaded, but the CAD image is null
    // and the readers have to answer without one.
    viewer.SetFileNamePaged("/plans/logo.wmf", 1, std::make_shared<TPlainGraphic>());
    EXPECT_TRUE(viewer.DrawingLoaded());
    EXPECT_EQ(viewer.CADImage(), nullptr);
    viewer.SetAddFileInfo(false);
    EXPECT_EQ(viewer.DrawingInfo(), "CAD\n\nNot a DXF/DWG File\n");
    EXPECT_EQ(viewer.LayerCount(), 0);
    EXPECT_TRUE(viewer.ExternalReferences().All().empty());
    viewer.SetFileNamePaged("", 0, nullptr);
    EXPECT_FALSE(viewer.DrawingLoaded());
}

TEST_F(DXFViewerBaseTest, ExternalReferencesListDrawingsAndImagesWithTheirFolders)
{
    // Two of the four targets are really written to disk, one drawing and one image, so that both
    // the found and the missing form of each are covered.
    TDxfTestFile site;
    site.Begin("ENTITIES").Line("Road", 0, 0, 10, 10).End().Eof();
    std::filesystem::create_directories(dir.Path() / "refs");
    dir.Write("refs/site.dxf", site.Ascii());
    std::filesystem::create_directories(dir.Path() / "img");
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    picture.save(QString::fromStdString((dir.Path() / "img" / "photo.png").string()));

    TDxfTestFile f;
    f.Begin("BLOCKS");
    // The flag 4 in group 70 marks the block as an external reference, and group 1 holds its path.
    f.G(0, "BLOCK").G(2, "SITE").G(70, 4).Point(10, 0, 0).G(1, "refs\\site.dxf");
    f.G(0, "ENDBLK");
    f.G(0, "BLOCK").G(2, "OLD").G(70, 4).Point(10, 0, 0).G(1, "..\\archive\\old.dxf");
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES").G(0, "INSERT").G(8, "0").G(2, "SITE").Point(10, 100, 0);
    f.G(0, "INSERT").G(8, "0").G(2, "OLD").Point(10, 0, 0).End();
    f.Begin("OBJECTS").G(0, "IMAGEDEF").G(5, "7A").G(1, "img\\photo.png");
    f.G(0, "IMAGEDEF").G(5, "7B").G(1, "C:\\scans\\gone.png").End().Eof();
    Open(f, "host.dxf");

    // A found drawing is reported with its full folder and a found image with one relative to the
    // host. The missing drawing keeps the folder written in the file, while the missing image,
    // given by an absolute path, has none.
    const std::vector<TXRefInfo> expected = {
        {"site.dxf", true, (dir.Path() / "refs").string() + "/"},
        {"old.dxf", false, "..\\archive\\"},
        {"photo.png", true, "./img/"},
        {"gone.png", false, ""},
    };
    EXPECT_EQ(viewer.ExternalReferences().All(), expected);
}

TEST_F(DXFViewerBaseTest, LayoutsSwitchWithTheirEntitiesAndKeepTheLayerStates)
{
    auto image = Open(LayoutDrawing());
    ASSERT_EQ(viewer.LayoutCount(), 3);
    TsgDXFLayout* model = viewer.getLayouts(0);
    TsgDXFLayout* first = viewer.getLayouts(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(viewer.getLayouts(3), nullptr);
    // Whether a layer has entities depends on the layout shown, so the model is chosen first to
    // have a known start.
    viewer.ChangeLayout(model);
    EXPECT_TRUE(viewer.getHasEntities(1));  // Plan
    EXPECT_FALSE(viewer.getHasEntities(3)); // Border is paper only
    viewer.setLayerVisible(2, false);
    viewer.ChangeLayout(first);
    EXPECT_EQ(viewer.CurrentLayout()->Name, "First");
    EXPECT_FALSE(viewer.getHasEntities(1));
    EXPECT_TRUE(viewer.getHasEntities(3));
    // The layer hidden in the model stays hidden on the sheet: the states belong to the drawing,
    // not to a layout.
    EXPECT_FALSE(viewer.getLayerVisible(2));
    EXPECT_NE(viewer.DrawingInfo().find("Layout: First\n  Model: False\n"), std::string::npos);
    const uint64_t g = image->Generation();
    viewer.ChangeLayout(first);
    EXPECT_EQ(image->Generation(), g);
}

TEST_F(DXFViewerBaseTest, OpeningTheSameDrawingAgainKeepsItsState)
{
    auto image = Open(LayeredDrawing());
    viewer.SetSelectEntityEnable(true);
    Probe(500, 500);
    ASSERT_NE(viewer.SelectedEntity(), nullptr);
    // Path, page and image are unchanged, so the call is no new opening and the selection
    // survives. A different page number is enough to drop it.
    viewer.SetFileNamePaged(path, 1, image);
    EXPECT_NE(viewer.SelectedEntity(), nullptr);
    viewer.SetFileNamePaged(path, 2, image);
    EXPECT_EQ(viewer.SelectedEntity(), nullptr);
    EXPECT_EQ(viewer.PageNo(), 2);
}

TEST_F(DXFViewerBaseTest, TheIterationMatrixFollowsQuarterTurnsOnly)
{
    Open(LayeredDrawing());
    // The order of the cases matters: an eighth of a turn has no matrix of its own and keeps the
    // one before it, so 4500 expects the values of 18000. A negative quarter turn swaps the signs
    // of the positive one.
    struct Case {
        int Rotation;
        double A, B, C, D;
    } cases[] = {{9000, 0, 1, -1, 0},  {0, 1, 0, 0, 1},      {18000, -1, 0, 0, -1},
                 {4500, -1, 0, 0, -1}, {-9000, 0, -1, 1, 0}, {-18000, -1, 0, 0, -1}};
    for (const Case& c : cases) {
        viewer.SetRotation(c.Rotation);
        const TFMatrix& m = viewer.CADParams().Matrix;
        EXPECT_EQ((std::vector<double>{m.E[0][0], m.E[0][1], m.E[1][0], m.E[1][1]}),
                  (std::vector<double>{c.A, c.B, c.C, c.D}))
            << c.Rotation;
        EXPECT_EQ(m.E[2][2], 1);
    }
    std::vector<int> rotations;
    viewer.OnRotateImage = [&](int r, TObject*) { rotations.push_back(r); };
    // SetRotation does not call the handler, although it changes the angle from -18000; the list
    // below starts with the turn made by doRotate and ends with the reset.
    viewer.SetRotation(0);
    viewer.doRotate(9000, clWhite);
    viewer.ResetDrawing();
    EXPECT_EQ(viewer.Rotation(), 0);
    EXPECT_EQ(rotations, (std::vector<int>{9000, 0}));
    EXPECT_EQ(viewer.CADParams().Matrix.E[0][0], 1);
}

TEST_F(DXFViewerBaseTest, AutoScrollMovesTheDrawingByATwentiethOfTheView)
{
    Open(FrameDrawing());
    viewer.ZoomAt(200, 150, 400);
    const int step = viewer.ImageWidth() / 20;
    struct Case {
        TTarnScrollDir Dir;
        int Dx, Dy;
    } cases[] = {{sm_Left, step, 0},
                 {sm_Right, -step, 0},
                 {sm_Up, 0, viewer.ImageHeight() / 20},
                 {sm_Down, 0, -viewer.ImageHeight() / 20}};
    for (const Case& c : cases) {
        const TRect before = viewer.PictureRect();
        // Scrolling left moves the picture right, as it brings in what lies to the left. Each step
        // starts from where the last one ended, so the difference is compared and not the
        // position.
        viewer.DoAutoScroll(ScrollBit(c.Dir));
        const TRect after = viewer.PictureRect();
        EXPECT_EQ(after.Left - before.Left, c.Dx) << c.Dir;
        EXPECT_EQ(after.Top - before.Top, c.Dy) << c.Dir;
    }
}

TEST_F(DXFViewerBaseTest, DisplaySettingsReachTheImage)
{
    auto image = Open(FrameDrawing());
    viewer.SetDisplayColor(false);
    EXPECT_EQ(image->DrawMode, dmBlack);
    EXPECT_FALSE(viewer.DisplayColor());
    viewer.SetDisplayWeighted(false);
    EXPECT_FALSE(image->IsShowLineWeight);
    // The default colour turns white with the black background, or lines in that colour would
    // vanish.
    viewer.SetDisplayWhiteBackground(false);
    EXPECT_EQ(image->BackgroundColor, clBlack);
    EXPECT_EQ(image->DefaultColor, clWhite);
    EXPECT_FALSE(viewer.DisplayWhiteBackground());
    viewer.SetEnableHatches(false);
    EXPECT_FALSE(image->DrawHatches);
    int paints = 0;
    viewer.OnPaint = [&](TObject*) { ++paints; };
    // Lifting the inhibition paints once; lifting it again, when it is no longer set, paints
    // nothing.
    viewer.SetPaintInhibit(true);
    viewer.SetPaintInhibit(false);
    viewer.SetPaintInhibit(false);
    EXPECT_EQ(paints, 1);
    // A new drawing takes the line weight choice.
    Open(FrameDrawing(), "other.dxf");
    // The choice was made on the previous image, so the viewer must remember it and write it to
    // the new one.
    EXPECT_FALSE(viewer.CADImage()->IsShowLineWeight);
    EXPECT_EQ(viewer.DrawingExtents(), (TTarnRealPoint{1000, 500}));
    EXPECT_EQ(viewer.DrawingOrigin(), (TTarnRealPoint{0, 0}));
}

} // namespace
} // namespace tarn
