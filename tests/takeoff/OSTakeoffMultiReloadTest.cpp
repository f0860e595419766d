// A turned raster drawing shown again: read afresh from its file it is turned by its stored
// rotation once more, kept in memory by the open dialog it is shown as it is.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QAction>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;

struct TShownSize {
    int SizeX = 0, SizeY = 0, Rotation = 0;
    friend bool operator==(const TShownSize&, const TShownSize&) = default;
};

TEST_F(OSTakeoffMultiTest, TurnedDrawingReadAfreshIsTurnedAgainByItsStoredRotation)
{
    const std::string plan = Tiff("plan.tif", 400, 200);
    const std::string other = Tiff("other.tif", 300, 300);
    const auto shown = [this] {
        return TShownSize{window.LEADViewer->SizeX(), window.LEADViewer->SizeY(),
                          window.LEADViewer->Rotation()};
    };

    Drawing(plan, 1);
    Cell("A1", taCount);
    Trigger("actRotCW90");
    Trigger("actClose");
    ASSERT_EQ(1, Run(taCount));
    const TShownSize turned{200, 400, -9000};
    ASSERT_EQ(turned, shown());
    EXPECT_EQ(-9000, Engine().Rotation());

    // Another drawing takes the open dialog's buffer, and the window's cache is emptied: the
    // plan is read from its file again, unturned.
    Drawing(other, 1);
    Cell("B1", taCount);
    Trigger("actClose");
    ASSERT_EQ(1, Run(taCount));
    window.PurgeCache();

    TShownSize again;
    Drawing(plan, 1);
    Cell("A2", taCount);
    Step([&] { again = shown(); });
    Trigger("actClose");
    ASSERT_EQ(1, Run(taCount));
    EXPECT_EQ(turned, again) << "turned once, by the stored rotation";
    EXPECT_EQ(-9000, Engine().Rotation());
    EXPECT_EQ(200, Engine().SizeX());
    EXPECT_EQ(400, Engine().SizeY());

    // Shown again straight from the open dialog's buffer: already turned, not turned twice.
    Cell("A3", taCount);
    Step([&] { again = shown(); });
    Trigger("actClose");
    ASSERT_EQ(1, Run(taCount));
    EXPECT_EQ(turned, again);
}

} // namespace
} // namespace tarn
