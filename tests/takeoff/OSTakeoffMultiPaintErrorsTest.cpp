// The multi-drawing window draws the takeoff and the drawing's comments inside its viewer's
// paint. One that cannot be drawn stays inside the window: the error is shown once, after the
// paint, however often the viewer paints again in the run, and the status bar goes on showing
// the run's rounding and prompt.

#include "tests/takeoff/OSTakeoffMultiCADTestSupport.h"

#include "model/Annotation.h"
#include "tests/support/Screenshot.h"

#include <QLabel>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiCADTest;

// A circle through three points whose right edge lies past the largest whole number: drawing it
// raises "Invalid floating point operation".
std::string UndrawableCircle()
{
    TAnnotation a;
    a.AddHighlight({daCircle1, {{0, 0}, {1e19, 1e19}, {2e19, 0}}});
    return a.Text();
}

using OSTakeoffMultiPaintErrorsTest = OSTakeoffMultiCADTest;

TEST_F(OSTakeoffMultiPaintErrorsTest, UndrawableDrawingCommentsAreShownOnceAfterThePaint)
{
    const struct {
        std::string File;
        int Page;
        bool CAD;
    } drawings[] = {{Tiff("plan.tif", 1000, 800), 1, false},
                    {Dxf("plan.dxf", test::LayeredDrawing()), 0, true}};
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.File);
        script->Clear();
        for (int k = 0; k < 3; ++k)
            script->Push(mrOk);
        bool askedWhilePainting = false;
        std::string rounding, prompt;
        Drawing(d.File, d.Page);
        Cell("A1", taCount);
        Engine().DrawingListOS().setDrawingComments(Engine().DrawingIndex(), UndrawableCircle());
        Step([&] {
            EXPECT_EQ(d.CAD, window.SelectedIsCAD());
            for (int paint = 0; paint < 3; ++paint) {
                const size_t asked = script->Asked().size();
                window.SelectedViewer()->InvalidateControl();
                window.SelectedViewer()->repaint();
                askedWhilePainting = askedWhilePainting || script->Asked().size() != asked;
                QApplication::processEvents();
            }
            test::SaveScreenshot(window, d.CAD ? "multi_undrawable_comments_dxf"
                                               : "multi_undrawable_comments_tif");
            rounding = window.sbDigitizerPanels[2]->text().toStdString();
            prompt = window.sbDigitizerPanels[3]->text().toStdString();
        });
        Trigger("actCancel");
        EXPECT_EQ(2, Run(taCount));
        EXPECT_FALSE(askedWhilePainting);
        EXPECT_EQ("Round: None", rounding);
        EXPECT_EQ("Select next point.", prompt);
        EXPECT_EQ(std::vector<TDialogRequest>({{"", "Invalid floating point operation"}}),
                  script->Asked());
        EXPECT_TRUE(script->Unanswered().empty());
    }
}

} // namespace
} // namespace tarn
