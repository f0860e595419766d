#include "Components/oem/TarnPaths.h"
#include "takeoff/TakeoffDeskew.h"

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QFileDialog>
#include <QImage>
#include <filesystem>

namespace tarn {
namespace {

using testing_support::FixturesDir;
using testing_support::OSTakeoffMultiTest;

// The 400 dpi three-page scan end to end: its pages added to the project, a count on page 2,
// the page turned clockwise and deskewed with points picked right to left, then saved as PNG
// from the close question. The project's entry then names the PNG file, unturned, and the
// count is still in its cell.
TEST_F(OSTakeoffMultiTest, ScanPagesAddedTurnedDeskewedAndSavedAsPng)
{
    if (FixturesDir().empty())
        GTEST_SKIP() << "the real-world fixtures are absent";
    namespace fs = std::filesystem;
    const std::string tif = dir.File("g4-multi.tiff");
    fs::copy_file(FixturesDir() + "/tiff/pillow_g4-multi_3p_400dpi.tiff", tif);
    fs::permissions(tif, fs::perms::owner_write, fs::perm_options::add);

    window.OpenPages(tif, 3, false);
    ASSERT_EQ(3, Engine().DrawingListOS().Count());

    // A count of two on page 2.
    Drawing(tif, 2);
    Cell("B7", taCount);
    Click(1000, 1500);
    Click(2000, 3000);
    Trigger("actClose");
    ASSERT_EQ(1, Run(taCount));
    ASSERT_EQ(2u, Lines().size());
    EXPECT_EQ(400, Engine().DpiX());

    // Clockwise 90, then deskew from two points picked right to left.
    const size_t clicked = Clicked.size();
    Trigger("actRotCW90");
    Step([this] {
        EXPECT_EQ(-9000, window.LEADViewer->Rotation());
        EXPECT_EQ(4677, window.LEADViewer->SizeX());
        script->Push(mrOk, "Align Drawing");
        AnswerBusy("Deskew/Rotate Drawing");
        window.Action("actDeskew")->trigger();
        EXPECT_EQ("Digitize first point on horizontal line.", window.Prompt());
        EXPECT_EQ(taDeskew, window.TabletAction());
    });
    Click(3500, 1220);
    Click(600, 1200);
    int deskewed = 0;
    Step([&] {
        deskewed = window.LEADViewer->Rotation();
        EXPECT_EQ(taNone, window.TabletAction());
        test::SaveScreenshot(window, "multi-drawing-scan-turned-and-deskewed");
        script->Push(mrOk, "Save Drawing Changes");
        script->Push({"Save As", [this](QDialog& d) {
                          static_cast<QFileDialog&>(d).selectFile(
                              QString::fromStdString(dir.File("sheet 2.png")));
                          return int(QDialog::Accepted);
                      }});
        window.Action("actClose")->trigger();
    });
    // Steps wait while the deskew's second point is being finished and the drawing turns.
    steps.Start([this] {
        return window.Running() && window.isVisible() && !window.fbtnBusy &&
               !(window.TabletAction() == taDeskew && Lines().size() >= 2);
    });
    EXPECT_EQ(1, window.StartFunction("(Open Drawing)", taNone));

    // The turn is the small one of the line, not a half turn more.
    ASSERT_EQ(clicked + 2, Clicked.size());
    const RXYCoord right{Clicked[clicked].X, Clicked[clicked].Y};
    const RXYCoord left{Clicked[clicked + 1].X, Clicked[clicked + 1].Y};
    const std::optional<int> angle = DeskewAngle(right, left);
    ASSERT_TRUE(angle.has_value());
    EXPECT_LT(std::abs(*angle), 100);
    EXPECT_EQ(-9000 + *angle, deskewed);

    const std::string png = dir.File("sheet 2.png");
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
    TTarnDrawingListOS& list = Engine().DrawingListOS();
    const int entry = list.IndexOf("sheet 2.png", 1, list.FindPath(ExtractFilePath(png), -1));
    ASSERT_GE(entry, 0);
    EXPECT_EQ(-1, list.IndexOf("g4-multi.tiff", 2, list.FindPath(ExtractFilePath(tif), -1)));
    EXPECT_EQ(3, list.Count()) << "pages 1 and 3 stay";
    list.SetDrawingIndex(entry);
    EXPECT_EQ(0, list.Rotation());
    EXPECT_EQ(1, list.Acrobat_Multiplier());
    EXPECT_EQ(tv_Raster, list.ViewerType());
    TTarnCustomCellList* cells = list.getCells(entry);
    ASSERT_NE(nullptr, cells);
    ASSERT_GE(cells->FindCellInfo("B7"), 0);
    EXPECT_EQ(2, cells->pointlist()->Count());
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn
