#include "display/cad/TarnsgImage.h"
#include "platform/cad/CadExceptions.h"
#include "tests/display/cad/CadTestDrawings.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::FrameDrawing;
using test::TDxfTestFile;
using test::TTempFolder;

class TarnsgImageTest : public testing::Test {
protected:
    TarnsgImageTest() { panel.resize(400, 300); }
    std::string Write(const TDxfTestFile& f, const std::string& name = "plan.dxf")
    {
        return dir.Write(name, f.Ascii());
    }
    // The client rectangle of the navigator.
    TRect Client() const { return {0, 0, panel.Navigator()->width(), panel.Navigator()->height()}; }

    TTempFolder dir;
    TTarnsgImage panel;
};

TEST_F(TarnsgImageTest, LoadingADrawingEndsOnItsSavedView)
{
    panel.LoadFromFile(Write(FrameDrawing(500, 250, 600, 2)), true);
    EXPECT_EQ(panel.FullFileName, (dir.Path() / "plan.dxf").string());
    ASSERT_NE(panel.Image(), nullptr);
    EXPECT_TRUE(panel.Navigator()->VportOpened);
    EXPECT_FALSE(panel.Navigator()->UsingFit);
    EXPECT_TRUE(panel.Image()->IsShowLineWeight);
    EXPECT_EQ(panel.Image()->BackgroundColor, clWhite);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(TarnsgImageTest, AFailedLoadLeavesThePanelEmptyAndTheCursorRestored)
{
    panel.LoadFromFile(Write(FrameDrawing()), false);
    ASSERT_NE(panel.Graphic(), nullptr);
    std::string broken = dir.Write("broken.dxf", "0\nSECTION\n2\nENTITIES\nxx\n");
    EXPECT_THROW(panel.LoadFromFile(broken, true), eCADReadException);
    EXPECT_EQ(panel.Graphic(), nullptr);
    EXPECT_EQ(panel.Image(), nullptr);
    EXPECT_TRUE(panel.FullFileName.empty());
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(TarnsgImageTest, EveryDrawingOpenedGetsTheResolversAndSearchFolders)
{
    std::vector<std::string> folders{"refs", "", "more"};
    int resolved = 0;
    panel.CADXRefResolver = [&](TsgDXFBlock&, std::string&, bool&) { ++resolved; };
    panel.XRefSearchPath = &folders;
    // A reference that is nowhere is offered to the resolver while the file loads.
    TDxfTestFile f;
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "X").G(70, 4).Point(10, 0, 0).G(1, "gone.dxf");
    f.G(0, "ENDBLK").End().Begin("ENTITIES").Line("0", 0, 0, 1, 1).End().Eof();
    panel.LoadFromFile(Write(f), true);
    EXPECT_EQ(resolved, 1);
    EXPECT_EQ(panel.Image()->Converter().XRefSearchPaths,
              (std::vector<std::string>{"refs", "more"}));
    // The same graphic again changes nothing.
    panel.DoPictureChange(panel.Navigator());
    EXPECT_EQ(panel.Image()->Converter().XRefSearchPaths.size(), 2u);
    // A list assigned later serves only the next drawing.
    std::vector<std::string> later{"other"};
    panel.XRefSearchPath = &later;
    EXPECT_EQ(panel.Image()->Converter().XRefSearchPaths.size(), 2u);
    panel.LoadFromFile(Write(FrameDrawing(), "next.dxf"), false);
    EXPECT_EQ(panel.Image()->Converter().XRefSearchPaths, later);
}

TEST_F(TarnsgImageTest, TheFirstViewIsTheSavedOneOnlyWhenItIsWorthOpening)
{
    struct Case {
        const char* Name;
        double Height;
        bool Paper;
        bool Opened;
    } cases[] = {{"view holds the drawing", 600, false, true},
                 {"view shows a part", 200, false, false},
                 {"paper space is always fitted", 600, true, false}};
    for (const Case& c : cases) {
        TDxfTestFile f = FrameDrawing(500, 250, c.Height, 2);
        panel.LoadFromFile(Write(f), false);
        panel.Navigator()->VportOpened = false;
        if (c.Paper) {
            TsgDXFConverter& db = panel.Image()->Converter();
            TsgDXFBlock& paper = db.BlockByName("*Paper_Space");
            auto line = std::make_unique<TsgDXFLine>();
            line->Point1 = {10, 10, 0};
            paper.Entities.push_back(std::move(line));
            panel.Image()->SetCurrentLayout(db.AddLayout("Sheet", paper, 1));
        }
        panel.OpenDrawing();
        EXPECT_EQ(panel.Navigator()->VportOpened, c.Opened) << c.Name;
        EXPECT_EQ(panel.Navigator()->UsingFit, !c.Opened) << c.Name;
    }
}

TEST_F(TarnsgImageTest, ScrollBarsShowWhenZoomedInAndOnlyWhenAllowed)
{
    panel.LoadFromFile(Write(FrameDrawing()), true);
    panel.SetShowScrollBars(true);
    panel.FitToSize();
    // Fitted: the expanded rectangle is twice the view, so both bars are needed.
    EXPECT_TRUE(panel.HScrollVisible());
    EXPECT_TRUE(panel.HScrollBar()->isVisibleTo(&panel));
    EXPECT_EQ(panel.Navigator()->ptInversion, (TPoint{1, 1}));
    EXPECT_EQ(panel.Navigator()->width(), 400 - panel.VScrollBar()->width());
    const TScrollBarState& h = panel.HBarState();
    EXPECT_EQ(h.Position, -panel.Navigator()->GetTarnPictureRect().Left);
    EXPECT_EQ(panel.HScrollBar()->value(), h.Position);
    // Without bars the need is still known and the navigator takes the whole panel.
    panel.SetShowScrollBars(false);
    EXPECT_TRUE(panel.HScrollVisible());
    EXPECT_FALSE(panel.HScrollBar()->isVisibleTo(&panel));
    EXPECT_EQ(panel.Navigator()->width(), 400);
    EXPECT_EQ(panel.Navigator()->height(), 300);
}

TEST_F(TarnsgImageTest, MousePanningStaysWithinTheExpandedInitialRectangle)
{
    panel.LoadFromFile(Write(FrameDrawing()), false);
    panel.FitToSize();
    // Far to the right: the expanded rectangle's left edge stops at the client's left.
    panel.DoMousePan(5000, 150, 200, 150);
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left, 0);
    TRect before = panel.Navigator()->GetTarnPictureRect();
    panel.DoMousePan(5000, 150, 200, 150); // nothing left to move
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect(), before);
    panel.DoMousePan(-5000, 150, 200, 150);
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Right, Client().Right);
}

TEST_F(TarnsgImageTest, LineAndPageStepsMoveThePictureTowardsAnEnd)
{
    panel.LoadFromFile(Write(FrameDrawing()), false);
    panel.SetShowScrollBars(true);
    panel.FitToSize();
    QScrollBar* bar = panel.HScrollBar();
    int left = panel.Navigator()->GetTarnPictureRect().Left;
    int pos = bar->value() + panel.HBarState().SmallChange;
    panel.ScrollEvent(bar, scLineDown, pos);
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left, left - panel.HBarState().SmallChange);
    EXPECT_TRUE(panel.Panning);
    // While the picture is being moved a bar's event is ignored.
    panel.Navigator()->IncludeState(dnsMoving);
    panel.ScrollEvent(bar, scPageUp, pos);
    panel.Navigator()->ExcludeState(dnsMoving);
    EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left, left - panel.HBarState().SmallChange);
    panel.ScrollEvent(bar, scEndScroll, pos);
    EXPECT_FALSE(panel.Panning);
}

TEST_F(TarnsgImageTest, DraggingTheThumbMovesAtTheEndOrAllAlong)
{
    for (bool continuous : {false, true}) {
        panel.LoadFromFile(Write(FrameDrawing()), false);
        panel.SetShowScrollBars(true);
        panel.FitToSize();
        panel.Navigator()->ContinuousPanning = continuous;
        QScrollBar* bar = panel.HScrollBar();
        int start = panel.Navigator()->GetTarnPictureRect().Left;
        int pos = bar->value();
        panel.ScrollEvent(bar, scTrack, pos);
        for (int step : {10, 20, 30}) {
            int p = bar->value() + 10;
            panel.ScrollEvent(bar, scTrack, p);
            bar->setValue(p);
            EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left,
                      continuous ? start - step : start)
                << continuous;
        }
        EXPECT_TRUE(panel.Navigator()->HasState(dnsZooming));
        int end = bar->value();
        panel.ScrollEvent(bar, scEndScroll, end);
        EXPECT_EQ(panel.Navigator()->GetTarnPictureRect().Left, start - 30) << continuous;
        EXPECT_FALSE(panel.Navigator()->HasState(dnsZooming));
    }
}

TEST_F(TarnsgImageTest, TheOwnersPaintWaitsWhilePanningUnlessAskedNotTo)
{
    panel.LoadFromFile(Write(FrameDrawing()), true);
    int paints = 0;
    panel.OnPaint = [&](QImage* canvas, const TRect& r, TObject* sender) {
        EXPECT_EQ(canvas, panel.Canvas());
        EXPECT_EQ(r, Client());
        EXPECT_EQ(sender, panel.Navigator());
        ++paints;
    };
    panel.OnImagePaint(panel.Navigator());
    panel.Panning = true;
    panel.ShowTakeoffWhilePanning = false;
    panel.OnImagePaint(panel.Navigator());
    panel.ShowTakeoffWhilePanning = true;
    panel.OnImagePaint(panel.Navigator());
    EXPECT_EQ(paints, 2);
}

TEST_F(TarnsgImageTest, SwitchingTheWheelOffReachesTheNavigator)
{
    panel.LoadFromFile(Write(FrameDrawing()), true);
    panel.SetAllowWheelZoom(false);
    EXPECT_FALSE(panel.Navigator()->AllowWheelZoom);
    double before = panel.Scale();
    QWheelEvent e(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(panel.Navigator(), &e);
    EXPECT_EQ(panel.Scale(), before);
    panel.SetAllowWheelZoom(true);
    QCoreApplication::sendEvent(panel.Navigator(), &e);
    EXPECT_GT(panel.Scale(), before);
}

} // namespace
} // namespace tarn
