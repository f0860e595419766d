#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/LayerSeries.h"
#include "tests/display/cad/CadViewerDrawings.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace tarn {
namespace {

using test::LayeredDrawing;
using test::LoadDrawing;
using test::TTempFolder;

// Changes made with the CAD viewer's painting held back: the normal end paints once (a layer
// change also brings the layout up to date); a change that ends by an error paints and lays
// out nothing, only puts the flags back, and the viewer paints again at its next change.
TEST(LayerSeriesTest, TheNormalEndPaintsOnceAndAFailedChangeOnlyPutsTheFlagsBack)
{
    using TRun = void (*)(TTarnCustomViewer*, const std::function<void()>&);
    const struct {
        const char* Name;
        TRun Run;
        bool HoldsLayerChanges;
    } cases[] = {{"without paint", RunWithoutPaint, false},
                 {"layer change", RunCADLayerChange, true}};
    TTempFolder dir;
    const std::shared_ptr<TsgCADImage> image = LoadDrawing(dir, LayeredDrawing());
    TTarnAdvDXFViewer viewer;
    viewer.resize(300, 200);
    viewer.SetFileNamePaged((dir.Path() / "plan.dxf").string(), 1, image);
    int paints = 0;
    viewer.OnPaint = [&](TObject*) { ++paints; };

    for (const auto& c : cases)
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (fails ? ", failing" : ""));
            paints = 0;
            const uint64_t generation = image->Generation();
            const auto changes = [&] {
                EXPECT_TRUE(viewer.PaintInhibit());
                EXPECT_EQ(viewer.LayerChangeInhibit(), c.HoldsLayerChanges);
                viewer.setLayerVisible(1, !viewer.getLayerVisible(1));
                if (fails)
                    throw std::runtime_error("layer change failed");
            };
            if (fails)
                EXPECT_THROW(c.Run(&viewer, changes), std::runtime_error);
            else
                c.Run(&viewer, changes);
            EXPECT_EQ(paints, fails ? 0 : 1);
            if (c.HoldsLayerChanges) {
                EXPECT_EQ(image->Generation() > generation, !fails);
            }
            EXPECT_FALSE(viewer.PaintInhibit());
            EXPECT_FALSE(viewer.LayerChangeInhibit());
        }
    paints = 0;
    viewer.SetPaintInhibit(true);
    viewer.SetPaintInhibit(false);
    EXPECT_EQ(paints, 1);
}

} // namespace
} // namespace tarn
