// Entities of a vector-PDF page in the multi-drawing window: a whole wall rectangle taken as
// one area, and entity snap that moves the clicked points onto the rectangle's corners but
// leaves the closing point on the first one.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "tests/display/pdf/PdfParseTestDoc.h"

#include <QImage>
#include <QTest>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::WriteAll;

class OSTakeoffMultiEntityTest : public OSTakeoffMultiTest {
protected:
    // One letter page with a stroked rectangle from (72, 72) to (540, 720) points on the
    // layer "Walls": on the rendered page its corners lie 1 inch and 7.5 inches across and
    // 1 inch and 10 inches down.
    std::string WallPdf()
    {
        test::TOcTestDoc doc;
        doc.Groups = {"Walls"};
        doc.Contents = {"/OC /oc1 BDC 72 72 468 648 re S EMC"};
        const std::string path = dir.File("walls.pdf");
        WriteAll(path, test::MakeOcTestPdf(doc));
        return path;
    }
    // A point of the page in inches from its top left corner, in drawing pixels.
    TTarnRealPoint Inches(double x, double y) const
    {
        const double dpi = window.LEADViewer->DpiX();
        return {x * dpi, y * dpi};
    }
    // An area on the wall plan at 1/8" (96 building inches per inch of the sheet), with the
    // snap settings the test asks for once the run shows the page.
    void AreaOnTheWallPlan(bool selectEntity, bool snapEntity)
    {
        Drawing(WallPdf(), 1);
        Cell("A1", taArea);
        Step([this, selectEntity, snapEntity] {
            Engine().SetFactor(96);
            window.SetAdjFactor(8);
            window.SetAdjFactorY(8);
            window.SetSnapEntityPoint(snapEntity);
            if (selectEntity)
                window.Action("actSelectEntity")->setChecked(true);
        });
    }
    // The viewer finds entities through a matrix it fills once the view has rested after a
    // paint; wait for that as a user's pointer would.
    void LetTheViewSettle()
    {
        Step([] { QTest::qWait(600); });
    }
    void ClickInches(double x, double y)
    {
        Step([this, x, y] {
            const TTarnRealPoint d = Inches(x, y);
            const TPoint p = Screen(d.X, d.Y);
            Clicked.push_back(window.ScreenToDrawing(p));
            window.ViewerMouseMove(0, p.X, p.Y);
            window.ViewerMouseDown(mbLeft, 0, p.X, p.Y);
            window.ViewerMouseUp(mbLeft, 0, p.X, p.Y);
        });
    }
    // The red pixels that the viewer shows inside a rectangle given in inches of the page.
    int RedPixels(const QImage& shown, TTarnRealPoint from, TTarnRealPoint to)
    {
        const TTarnRealPoint a = Inches(from.X, from.Y), b = Inches(to.X, to.Y);
        const TPoint p = Screen(a.X, a.Y), q = Screen(b.X, b.Y);
        int red = 0;
        for (int y = std::max(p.Y, 0); y <= std::min(q.Y, shown.height() - 1); ++y)
            for (int x = std::max(p.X, 0); x <= std::min(q.X, shown.width() - 1); ++x) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return red;
    }
    static void ExpectPoint(const std::string& line, int code, TTarnRealPoint p, double tolerance)
    {
        SCOPED_TRACE(line);
        const size_t a = line.find(','), b = line.find(',', a + 1);
        ASSERT_NE(std::string::npos, b);
        EXPECT_EQ(code, std::stoi(line.substr(0, a)));
        EXPECT_NEAR(p.X, std::stod(line.substr(a + 1, b - a - 1)), tolerance);
        EXPECT_NEAR(p.Y, std::stod(line.substr(b + 1)), tolerance);
    }
};

TEST_F(OSTakeoffMultiEntityTest, ClickOnAWallTakesTheWholeRectangleAsAnArea)
{
    AreaOnTheWallPlan(true, false);
    LetTheViewSettle();
    ClickInches(1.05, 1.05); // near the wall rectangle's top left corner
    double area = 0;
    Step([&] {
        area = window.digArea();
        test::SaveScreenshot(window, "multi_entity_area");
    });
    Step([this] { window.Action("actSelectEntity")->setChecked(false); });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 4u) << "the rectangle's corners, not the clicked point";
    const double pixel = 1.0;
    // The rectangle runs from its lower left corner in page space, which is the top of the
    // rendered page's bottom edge.
    const std::vector<TTarnRealPoint> corners = {Inches(1, 10), Inches(7.5, 10), Inches(7.5, 1),
                                                 Inches(1, 1)};
    for (size_t i = 0; i < 4; ++i)
        ExpectPoint(lines[i], i == 0 ? daMove : daLine, corners[i], pixel);
    // 6.5 by 9 inches of the sheet at 96 building inches per inch.
    EXPECT_NEAR(6.5 * 96 * 9 * 96 / 144, area, 0.5);
}

TEST_F(OSTakeoffMultiEntityTest, EntitySnapMovesEveryPointButTheClosingOne)
{
    AreaOnTheWallPlan(false, true);
    LetTheViewSettle();
    // A tenth of an inch off three corners, inside the snap radius of half an inch of screen.
    ClickInches(1.1, 1.1);
    ClickInches(7.4, 1.1);
    ClickInches(7.4, 9.9);
    Trigger("actCloseArea_EndLine");
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(4u, lines.size());
    const double pixel = 1.0;
    ExpectPoint(lines[0], daMove, Inches(1, 1), pixel);
    ExpectPoint(lines[1], daLine, Inches(7.5, 1), pixel);
    ExpectPoint(lines[2], daLine, Inches(7.5, 10), pixel);
    // The closing point repeats the snapped first point exactly instead of snapping again.
    EXPECT_EQ(lines[0].substr(lines[0].find(',')), lines[3].substr(lines[3].find(',')));
    EXPECT_EQ(std::to_string(daClose), lines[3].substr(0, lines[3].find(',')));
}

// A deducted rectangle is drawn as a hole in the hatched area as soon as its third point is
// taken, with no repaint of the view in between.
TEST_F(OSTakeoffMultiEntityTest, DeductedRectangleShowsAsAHoleAtOnce)
{
    AreaOnTheWallPlan(false, false);
    for (auto [x, y] : std::vector<std::pair<double, double>>{{2, 2}, {6, 2}, {6, 9}, {2, 9}})
        ClickInches(x, y);
    Trigger("actCloseArea_EndLine");
    Trigger("actNegative");
    Trigger("actRectangle");
    ClickInches(3, 4);
    ClickInches(5, 4);
    ClickInches(5, 6);
    int redInHole = -1, redAround = -1;
    Step([&] {
        const QImage shown = window.LEADViewer->PaintBox()->Canvas();
        redInHole = RedPixels(shown, {3.2, 4.2}, {4.8, 5.8});
        redAround = RedPixels(shown, {2.2, 2.2}, {5.8, 3.8});
        test::SaveScreenshot(window, "multi_deducted_rectangle");
    });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    ASSERT_EQ(8u, Lines().size());
    EXPECT_GT(redAround, 100) << "the area is hatched in red";
    EXPECT_EQ(0, redInHole) << "the deduction is cut out of the hatch";
    // 4 by 7 inches less 2 by 2, at 96 building inches per inch of the sheet.
    // Corners land on screen pixels, a few hundredths of an inch of the sheet apart.
    EXPECT_NEAR((28.0 - 4.0) * 96 * 96 / 144, Engine().digArea(), 15);
}

} // namespace
} // namespace tarn
