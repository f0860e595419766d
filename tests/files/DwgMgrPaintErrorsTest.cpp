// The manager's viewers paint annotations that cannot be drawn without letting the error out of
// the paint: the manager shows it once, after the paint, and not again while the same drawing
// is shown.

#include "tests/files/DwgMgrTestSupport.h"

#include "display/cad/TarnAdvDXFViewer.h"
#include "model/Annotation.h"

#include <QTabWidget>

namespace tarn {
namespace {

using testing_support::DwgMgrFixture;

// A circle through three points whose right edge lies past the largest whole number: drawing it
// raises "Invalid floating point operation".
std::string UndrawableCircle()
{
    TAnnotation a;
    a.AddHighlight({daCircle1, {{0, 0}, {1e19, 1e19}, {2e19, 0}}});
    return a.Text();
}

using DwgMgrPaintErrorsTest = DwgMgrFixture;

TEST_F(DwgMgrPaintErrorsTest, UndrawableAnnotationsAreShownOnceAfterThePaint)
{
    const int raster = AddTiff("plan.tif");
    const int cad = AddDxf("site.dxf");
    for (int i : {raster, cad})
        mgr.PrivateList().setDrawingComments(i, UndrawableCircle());
    ShowWindow();
    mgr.pcMain->setCurrentWidget(mgr.tsDrawings);
    QApplication::processEvents();
    for (int i : {raster, cad}) {
        SCOPED_TRACE(i == cad ? "DXF drawing" : "raster drawing");
        script->Clear();
        for (int k = 0; k < 3; ++k)
            script->Push(mrOk);
        bool askedWhilePainting = false;
        EXPECT_NO_THROW({
            Show(i);
            QApplication::processEvents();
            for (int paint = 0; paint < 3; ++paint) {
                const size_t asked = script->Asked().size();
                mgr.SelectedViewer()->InvalidateControl();
                mgr.SelectedViewer()->repaint();
                askedWhilePainting = askedWhilePainting || script->Asked().size() != asked;
                QApplication::processEvents();
            }
        });
        EXPECT_EQ(i == cad, mgr.SelectedViewer() == static_cast<TTarnCustomViewer*>(mgr.DXFViewer));
        EXPECT_FALSE(askedWhilePainting);
        EXPECT_EQ(std::vector<TDialogRequest>({{"Error", "Invalid floating point operation"}}),
                  script->Asked());
        EXPECT_TRUE(script->Unanswered().empty());
        Screenshot(i == cad ? "DwgMgrUndrawableAnnotationsDxf" : "DwgMgrUndrawableAnnotationsTif");
    }
}

} // namespace
} // namespace tarn
