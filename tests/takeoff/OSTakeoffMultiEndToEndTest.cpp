// Complete runs of the multi-drawing window on real drawings read through the open dialog's
// loaders: a scale and an area with a negative rectangle on a vector PDF page with entity
// snap, a count on a DXF drawing and a count on a 150 dpi TIFF. Skipped without the
// fixtures.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "takeoff/dlgAdvScaleDist.h"
#include "ui/TarnAdvFloatEdit.h"

#include <QAction>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;

class OSTakeoffMultiEndToEndTest : public OSTakeoffMultiTest {
protected:
    std::string Fixture(const std::string& relative)
    {
        const std::string fixtures = testing_support::FixturesDir();
        return fixtures.empty() ? std::string() : fixtures + "/" + relative;
    }
    // A click at a fraction of the shown drawing's size, resolved when the step runs.
    void ClickAt(double fx, double fy)
    {
        Step([this, fx, fy] {
            TTarnCustomViewer& v = *window.SelectedViewer();
            const double x = v.SizeX() * fx, y = v.SizeY() * fy;
            const TPoint p = v.PointDrawingToScreen({x, y});
            Clicked.push_back(window.ScreenToDrawing(p));
            window.ViewerMouseMove(0, p.X, p.Y);
            window.ViewerMouseDown(mbLeft, 0, p.X, p.Y);
            window.ViewerMouseUp(mbLeft, 0, p.X, p.Y);
        });
    }
    // Every recorded point line has the form "action,x,y" with three decimals.
    void ExpectExactLines()
    {
        for (const std::string& line : Lines()) {
            const size_t a = line.find(','), b = line.find(',', a + 1);
            ASSERT_NE(std::string::npos, b) << line;
            EXPECT_EQ(3u, b - line.find('.', a) - 1) << line;
            EXPECT_EQ(3u, line.size() - line.find('.', b) - 1) << line;
        }
    }
};

TEST_F(OSTakeoffMultiEndToEndTest, ScaleAndAreaWithANegativeRectangleOnAVectorPdfPage)
{
    const std::string pdf = Fixture("pdf/pdfjs_test-plusminus_ansiC_3ocg.pdf");
    if (pdf.empty())
        GTEST_SKIP() << "the real-world fixtures are absent";

    // Scale: two clicks a known distance apart, then the distance. The scale snaps to entity
    // points and selects no entity; the user's entity options are back before the distance
    // is asked.
    Drawing(pdf, 1);
    Cell("A1", taScale);
    window.LEADViewer->SetSelectEntityEnable(true);
    bool snapWhileScaling = false, selectWhileScaling = true, selectAtDistance = false;
    Step([&] {
        snapWhileScaling = window.LEADViewer->EntitySnap();
        selectWhileScaling = window.LEADViewer->SelectEntityEnable();
    });
    ClickAt(0.2, 0.5);
    ClickAt(0.6, 0.5);
    script->Push(mrOk, "Scale");
    script->Push({"", [&](QDialog& d) {
                      selectAtDistance = window.LEADViewer->SelectEntityEnable();
                      dynamic_cast<TdlgAdvScaleDist&>(d).edDistance->setText("100");
                      return static_cast<int>(mrOk);
                  }});
    EXPECT_EQ(1, Run(taScale, "Scale"));
    EXPECT_TRUE(snapWhileScaling);
    EXPECT_FALSE(selectWhileScaling);
    EXPECT_TRUE(selectAtDistance);
    EXPECT_EQ(tv_Vector, Engine().ViewerType());
    ASSERT_EQ(2u, Clicked.size());
    const double factor = Engine().Factor();
    EXPECT_GT(factor, 0);
    EXPECT_TRUE(window.Action("actSelectEntity")->isChecked());
    window.LEADViewer->SetSelectEntityEnable(false);

    // Area: a rectangle less a smaller one, with entity snap on.
    Clicked.clear();
    Cell("A2", taArea);
    Step([this] {
        window.SetSnapEntityPoint(true);
        window.SetAdjFactor(Engine().Factor() / 12);
        window.SetAdjFactorY(Engine().Factor() / 12);
    });
    for (auto [fx, fy] :
         std::vector<std::pair<double, double>>{{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}})
        ClickAt(fx, fy);
    Trigger("actCloseArea_EndLine");
    Trigger("actNegative");
    Trigger("actRectangle");
    ClickAt(0.4, 0.4);
    ClickAt(0.6, 0.4);
    ClickAt(0.6, 0.6);
    double shown = 0;
    Step([&] {
        shown = window.digArea();
        test::SaveScreenshot(window, "multi_end_to_end_pdf_area");
    });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taArea));

    const std::vector<std::string> lines = Lines();
    // Four corners and the closing point, then the deducted rectangle from its three points.
    ASSERT_EQ(8u, lines.size());
    ExpectExactLines();
    EXPECT_EQ(0u, lines[0].find("1,"));
    EXPECT_EQ(0u, lines[4].find("4,"));
    EXPECT_EQ(lines[0].substr(2), lines[4].substr(2)) << "the area closes on its first corner";
    EXPECT_EQ(0u, lines[5].find("15,")) << "the deduction starts";
    // The rectangle less the deducted one, from the recorded corners, in square feet.
    const auto point = [&](size_t i) {
        const size_t a = lines[i].find(','), b = lines[i].find(',', a + 1);
        return TTarnRealPoint{std::stod(lines[i].substr(a + 1, b - a - 1)),
                              std::stod(lines[i].substr(b + 1))};
    };
    const double feetPerPixel = Engine().Factor() / 12 / Engine().DpiX();
    const double outer = (point(1).X - point(0).X) * (point(2).Y - point(1).Y);
    const double inner = (point(6).X - point(5).X) * (point(7).Y - point(6).Y);
    EXPECT_GT(inner, 0);
    EXPECT_NEAR((outer - inner) * feetPerPixel * feetPerPixel, shown, shown * 1e-3);
    Engine().CalcArea(false);
    EXPECT_DOUBLE_EQ(Engine().digArea(), shown) << "the window's area is the engine's";
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(OSTakeoffMultiEndToEndTest, CountOnARealDxfDrawingAndA150DpiTiff)
{
    const std::string dxf = Fixture("dxf/qcad_flange_layouts_viewports.dxf");
    const std::string tif = Fixture("tiff/DERIVED_od_lake_kegonsa_archE1_3p_150dpi_g4.tif");
    if (dxf.empty())
        GTEST_SKIP() << "the real-world fixtures are absent";

    Drawing(dxf, 0);
    Cell("B1", taCount);
    ClickAt(0.3, 0.3);
    ClickAt(0.5, 0.5);
    Step([this] { test::SaveScreenshot(window, "multi_end_to_end_dxf_count"); });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(window.CADViewer(), window.SelectedViewer());
    EXPECT_EQ(tv_CAD, Engine().ViewerType());
    EXPECT_EQ(0.01, window.fMoveDelta);
    EXPECT_EQ(2, window.digCount());
    for (const std::string& line : Lines())
        EXPECT_EQ(0u, line.find("2,")) << line;

    Clicked.clear();
    Drawing(tif, 1);
    Cell("B2", taCount);
    ClickAt(0.25, 0.25);
    ClickAt(0.5, 0.5);
    ClickAt(0.75, 0.75);
    Step([this] { test::SaveScreenshot(window, "multi_end_to_end_tiff_count"); });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(window.LEADViewer, window.SelectedViewer());
    EXPECT_EQ(tv_Raster, Engine().ViewerType());
    EXPECT_EQ(150, Engine().DpiX());
    EXPECT_EQ(10.0, window.fMoveDelta);
    EXPECT_EQ(3, window.digCount());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(3u, lines.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(PointLine(2, Clicked[i]), lines[i]);
}

} // namespace
} // namespace tarn
