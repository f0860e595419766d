// Object editing end to end on a real drawing read through the open dialog's loaders: an
// area taken off on the three-layer vector PDF, selected, edited (a corner dragged, a point
// inserted and the insertion undone), finished, copied and the copy turned by 90°, and OK
// giving the cell's drawing data text. Skipped without the fixtures.

#include "tests/takeoff/OSTakeoffMultiEditTestSupport.h"

#include "Components/oem/FormatSettings.h"
#include "display/takeoff/TarnAdvVectorViewer.h"

#include <QAction>
#include <QMenu>

namespace tarn {
namespace {

using testing_support::EditedLine;

// A coordinate as point lines store it: whole numbers bare, others with three decimals.
std::string EditEndToEndCoord(double v)
{
    return v == std::floor(v) ? IntToStr(static_cast<int>(v))
                              : FormatFixed(v, 3, 15, FormatSettings());
}

class OSTakeoffMultiEditEndToEndTest : public testing_support::OSTakeoffMultiEditTestBase {
protected:
    // The drawing point at a fraction of the shown page's size, resolved when a step runs.
    TTarnRealPoint At(double fx, double fy)
    {
        TTarnCustomViewer& v = *window.SelectedViewer();
        return window.ScreenToDrawing(v.PointDrawingToScreen({v.SizeX() * fx, v.SizeY() * fy}));
    }
    void PressAndRelease(TTarnRealPoint from, TTarnRealPoint to)
    {
        const TPoint a = Screen(from.X, from.Y), b = Screen(to.X, to.Y);
        window.ViewerMouseMove(0, a.X, a.Y);
        window.ViewerMouseDown(mbLeft, 0, a.X, a.Y);
        window.ViewerMouseMove(0, b.X, b.Y);
        window.ViewerMouseUp(mbLeft, 0, b.X, b.Y);
    }
    void HoverAt(TTarnRealPoint p)
    {
        const TPoint s = Screen(p.X, p.Y);
        window.ViewerMouseMove(0, s.X, s.Y);
    }
};

TEST_F(OSTakeoffMultiEditEndToEndTest, AreaOnAVectorPdfEditedCopiedAndTurnedThenOk)
{
    const std::string fixtures = testing_support::FixturesDir();
    if (fixtures.empty())
        GTEST_SKIP() << "the real-world fixtures are absent";
    Drawing(fixtures + "/pdf/pdfjs_test-plusminus_ansiC_3ocg.pdf", 1);
    Cell("A1", taArea);

    TTarnRealPoint corner[4], dragged, copyAt;
    Step([&] {
        // Points land where they are clicked, not on entity points.
        window.Action("actSnapEntityPoint")->setChecked(false);
        if (Engine().SelectRadius <= 0)
            Engine().SelectRadius = 8;
        corner[0] = At(0.2, 0.2);
        corner[1] = At(0.6, 0.2);
        corner[2] = At(0.6, 0.6);
        corner[3] = At(0.2, 0.6);
        dragged = At(0.7, 0.1);
        copyAt = At(0.3, 0.7);
        for (const TTarnRealPoint& p : {corner[0], corner[1], corner[2]})
            PressAndRelease(p, p);
        window.Action("actCloseArea_EndLine")->trigger();
        window.Action("actSelectObject")->trigger();
        HoverAt(corner[1]);
        tarn::test::SaveScreenshot(window, "OSTakeoffMultiEdit_pdf_area_selected");
        window.Action("actTOEdit")->trigger();
        PressAndRelease(corner[1], dragged);
        // Off the points on the edge from the third corner back to the first.
        PressAndRelease(At(0.4, 0.4), At(0.4, 0.4));
        tarn::test::SaveScreenshot(window, "OSTakeoffMultiEdit_pdf_area_being_edited");
        // The press inserted the point and its release placed it: two steps back.
        for (int i = 0; i < 2; ++i) {
            emit window.apmViewEdit->aboutToShow();
            window.Action("actTOEditUndo")->trigger();
        }
        window.Action("actTOEditFinish")->trigger();
    });
    Step([&] {
        HoverAt(corner[0]);
        window.Action("actTOCopy")->trigger();
        PressAndRelease(copyAt, copyAt);
        window.Action("actTOStopCopy")->trigger();
        HoverAt(copyAt);
        window.Action("actTORotateCW90")->trigger();
        tarn::test::SaveScreenshot(window, "OSTakeoffMultiEdit_pdf_copy_turned");
    });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(8u, lines.size()) << LinesText();
    // The edited area: the dragged corner kept, the inserted point undone, closed again.
    const std::vector<std::pair<int, TTarnRealPoint>> area = {
        {daMove, corner[0]}, {daLine, dragged}, {daLine, corner[2]}, {daClose, corner[0]}};
    std::string expected = "1,=1,,0,4,OS\r\n";
    expected +=
        "2," + Engine().DrawingListOS().celllist()->CellInfo().MakeCellInfoString(4) + "\r\n";
    for (const auto& [code, p] : area)
        expected += "3," + IntToStr(code) + "," + EditEndToEndCoord(p.X) + "," +
                    EditEndToEndCoord(p.Y) + "\r\n";
    const std::string text = Engine().compressDrawing();
    EXPECT_EQ(expected, text.substr(0, expected.size()));

    // The copy's first point went to the click, and the copy turned by 90° about the mean
    // of its corners: (dx, dy) from the centre becomes (-dy, dx). The copy is made from the
    // area's points as its lines store them, to three decimals.
    const auto stored = [](TTarnRealPoint p) {
        return TTarnRealPoint{std::round(p.X * 1000) / 1000, std::round(p.Y * 1000) / 1000};
    };
    const TTarnRealPoint from = stored(corner[0]), second = stored(dragged),
                         third = stored(corner[2]);
    const double dx = copyAt.X - from.X, dy = copyAt.Y - from.Y;
    const TTarnRealPoint copy[3] = {
        copyAt, {second.X + dx, second.Y + dy}, {third.X + dx, third.Y + dy}};
    const double cx = (copy[0].X + copy[1].X + copy[2].X) / 3;
    const double cy = (copy[0].Y + copy[1].Y + copy[2].Y) / 3;
    const auto turned = [&](TTarnRealPoint p) {
        return TTarnRealPoint{cx - (p.Y - cy), cy + (p.X - cx)};
    };
    std::vector<EditedLine> all;
    for (const auto& [code, p] : area)
        all.push_back({code, p.X, p.Y});
    const int codes[4] = {daMove, daLine, daLine, daClose};
    for (int i = 0; i < 4; ++i) {
        const TTarnRealPoint p = turned(copy[i % 3]);
        all.push_back({codes[i], p.X, p.Y});
    }
    ExpectLines(all);
}

} // namespace
} // namespace tarn
