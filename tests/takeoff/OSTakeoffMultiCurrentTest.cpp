// The pointer between two clicks of a line: "Current:" shows the length the next segment would
// have, and the engine's cursor follows the pointer.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "widgets/TarnAdvEdit.h"

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;

TEST_F(OSTakeoffMultiTest, CurrentShowsTheLengthOfTheSegmentUnderThePointer)
{
    // 200 dpi: (200, 200) to (800, 1000) pixels is 3 by 4 inches, 5 inches of the sheet.
    Drawing(Tiff("plan.tif", 1700, 1100), 1);
    Cell("A1", taContLine);
    Step([this] {
        Engine().SetFactor(96);
        window.SetAdjFactor(8);
        window.SetAdjFactorY(8);
        window.SetSnapEntityPoint(false);
    });
    std::string beforeFirst, hovered, segment;
    TPoint cursor{-1, -1};
    Hover(500, 500);
    Step([&] { beforeFirst = window.Edit4->text().toStdString(); });
    Click(200, 200);
    Hover(800, 1000);
    Step([&] {
        hovered = window.Edit4->text().toStdString();
        cursor = Engine().CursorPos();
    });
    Click(800, 1000);
    Step([&] { segment = window.Edit3->text().toStdString(); });
    Trigger("actCloseArea_EndLine");
    Trigger("actClose");

    EXPECT_EQ(1, Run(taContLine));
    EXPECT_TRUE(beforeFirst.empty() || beforeFirst == "0.0") << "no figure open yet: " << beforeFirst;
    ASSERT_FALSE(hovered.empty());
    EXPECT_NEAR(40.0, std::stod(hovered), 0.5) << "5 inches at 96 building inches per inch";
    EXPECT_EQ(segment, hovered) << "the click there measures what was shown";
    EXPECT_NE(-1, cursor.X) << "the engine's cursor follows the pointer";
    EXPECT_NE(-1, cursor.Y);
}

} // namespace
} // namespace tarn
