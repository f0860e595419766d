#pragma once
// What the tests of the multi-drawing window's CAD and vector-PDF options and layers share:
// DXF drawings written by the test, the real-world fixtures, one run on a drawing whose body
// runs inside the window's modal loop, and entity picking by hovering a drawing point.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "tests/display/cad/CadViewerDrawings.h"

#include <QMenu>
#include <QTest>

namespace tarn::testing_support {

class OSTakeoffMultiCADTest : public OSTakeoffMultiTest {
protected:
    std::string Dxf(const std::string& name, const test::TDxfTestFile& drawing)
    {
        const std::string path = dir.File(name);
        WriteAll(path, drawing.Ascii());
        return path;
    }
    std::string Fixture(const std::string& relative)
    {
        const std::string fixtures = FixturesDir();
        return fixtures.empty() ? std::string() : fixtures + "/" + relative;
    }
    // One run of `action` on the drawing in cell `ref`: `body` runs once the window shows the
    // drawing, then the run is cancelled. Answers the run's result.
    int RunOn(const std::string& file, int page, const std::string& ref, TTabletAction action,
              std::function<void()> body)
    {
        Drawing(file, page);
        Cell(ref, action);
        Step(std::move(body));
        Trigger("actCancel");
        // The CAD view's first fit lets queued events run before it has fitted: the body waits
        // until the window is shown with the drawing fitted.
        steps.Start(
            [this] { return window.Running() && window.isVisible() && !window.Restoring(); });
        return window.StartFunction("Takeoff", action);
    }
    // The pointer moved over a drawing point while a run takes points: the viewer selects
    // the entity there (inside a step).
    void HoverAt(double x, double y)
    {
        const TPoint p = Screen(x, y);
        window.ViewerMouseMove(0, p.X, p.Y);
    }
    // Inside a step on a vector PDF page: hovers the page on a grid until an entity on a
    // layer is selected, once the snap matrix is built. Answers its layer number, 0 for none.
    int PickPdfLayerEntity()
    {
        TTarnAdvVectorViewer& v = *window.LEADViewer;
        if (!QTest::qWaitFor([&] { return v.SnapMatrixValid(); }, 5000))
            return 0;
        for (int i = 1; i < 40; ++i)
            for (int j = 1; j < 40; ++j) {
                HoverAt(v.SizeX() * i / 40.0, v.SizeY() * j / 40.0);
                if (v.SelectedEntity().FEntityNumber > 0 && v.SelectedEntity().FLayer > 0)
                    return v.SelectedEntity().FLayer;
            }
        return 0;
    }
    QAction* LayerItem(const char* name) const
    {
        return window.apmSelectLayer->findChild<QAction*>(name);
    }
    // Opens the layer popup (its rules run) and runs one of its items.
    void RunLayerItem(const char* name)
    {
        emit window.apmSelectLayer->aboutToShow();
        ASSERT_TRUE(LayerItem(name)->isEnabled()) << name;
        LayerItem(name)->trigger();
    }
    // The character of a layer text at a position counted from 1; '1' past its end.
    static char LayerCharAt(const std::string& text, int position)
    {
        return position <= static_cast<int>(text.size()) ? text[static_cast<size_t>(position - 1)]
                                                         : '1';
    }
    const std::string& EntryVisible() { return Engine().DrawingListOS().LayersVisible(); }
    const std::string& EntryFrozen() { return Engine().DrawingListOS().LayersFrozen(); }
};

} // namespace tarn::testing_support
