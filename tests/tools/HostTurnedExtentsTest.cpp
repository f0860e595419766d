// The extents a turned scan's cells carry in the texts the host stores: after a quarter turn
// they hold the cells' points, as whole numbers that a saved and reopened workbook reads back,
// and they are what drawing those points on the turned scan gives a cell. A cell drawn on the
// turned scan afterwards gets extents that hold its points too.

#include "tests/files/DrawingTestFiles.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "control/com/ComTypes.h"
#include "model/LineList.h"
#include "takeoff/fAdvOSTakeoffMulti.h"

#include <QAction>
#include <functional>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

// A cell's extents as its takeoff text stores them: minimum and maximum across, then down.
struct TStoredExtents {
    std::string MinX, MaxX, MinY, MaxY;
    bool operator==(const TStoredExtents&) const = default;
};

void PrintTo(const TStoredExtents& e, std::ostream* os)
{
    *os << "{" << e.MinX << " .. " << e.MaxX << ", " << e.MinY << " .. " << e.MaxY << "}";
}

class HostTurnedExtentsTest : public THostSessionTest {
protected:
    HostTurnedExtentsTest()
    {
        WriteTestTiff(folder_.File("scan.tif"), 1700, 1100, 1);
        script_->Clear();
    }

    // A window step: the drawing turned a quarter clockwise, and the window's look kept.
    std::function<void()> Clockwise()
    {
        return [this] {
            Window().Action("actRotCW90")->trigger();
            test::SaveTestScreenshot(Window());
        };
    }

    // A continuous length through `points` on cell `ref`, accepted.
    void Length(const std::string& ref, const std::vector<TTarnRealPoint>& points)
    {
        session_->SelectCell(ref);
        session_->QueueTakeoffStep([this] { test::SaveTestScreenshot(Window()); });
        session_->QueueTakeoff(points, {"Enter", "Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_ContLen")) << ref;
    }

    std::string TakeoffText(const std::string& ref)
    {
        session_->SelectCell(ref);
        return FromBSTR(session_->Control().Get("DrawingData").Deref().bstrVal);
    }

    // The fields of the cell line ("2,B2=minX,maxX,minY,maxY,...") and the points of the
    // point lines ("3,action,X,Y") of a takeoff text.
    static TStoredExtents Extents(const std::string& text)
    {
        for (const std::string& line : SplitLines(text)) {
            if (line.rfind("2,", 0) != 0)
                continue;
            std::string rest = line.substr(line.find('=') + 1);
            TStoredExtents e;
            for (std::string* field : {&e.MinX, &e.MaxX, &e.MinY, &e.MaxY})
                *field = NextCommaToken(rest);
            return e;
        }
        return {};
    }
    static std::vector<TTarnRealPoint> Points(const std::string& text)
    {
        std::vector<TTarnRealPoint> points;
        for (const std::string& line : SplitLines(text)) {
            if (line.rfind("3,", 0) != 0)
                continue;
            std::string rest = line.substr(2);
            NextCommaToken(rest);
            const double x = std::stod(NextCommaToken(rest));
            points.push_back({x, std::stod(NextCommaToken(rest))});
        }
        return points;
    }

    // Whole numbers other than -1 that hold every point.
    static void ExpectHeld(const TStoredExtents& e, const std::vector<TTarnRealPoint>& points,
                           const std::string& where)
    {
        int minX = -1, maxX = -1, minY = -1, maxY = -1;
        ASSERT_TRUE(TryStrToInt(e.MinX, minX) && TryStrToInt(e.MaxX, maxX) &&
                    TryStrToInt(e.MinY, minY) && TryStrToInt(e.MaxY, maxY))
            << where << ": " << ::testing::PrintToString(e);
        for (const int bound : {minX, maxX, minY, maxY})
            EXPECT_NE(-1, bound) << where << ": " << ::testing::PrintToString(e);
        for (const TTarnRealPoint& p : points) {
            EXPECT_TRUE(minX <= p.X && p.X <= maxX && minY <= p.Y && p.Y <= maxY)
                << where << ": " << p.X << "," << p.Y << " outside " << ::testing::PrintToString(e);
        }
    }
};

// A wall on the scan at page positions between pixels, the scan then turned a quarter in a later
// run that is cancelled: the wall's stored extents hold its turned points, as whole numbers,
// the same once the workbook is saved and opened again, and the same as a cell gets when the
// same points are drawn on the scan turned before anything was measured on it. A cell drawn on
// the turned scan, and the wall put back after a run that turned the scan again, get extents
// that hold their points.
TEST_F(HostTurnedExtentsTest, ATurnedCellStoresTheExtentsItsPointsGetOnTheTurnedScan)
{
    session_->SelectCell("Sheet1!$B$2");
    OpenScaled(folder_.File("scan.tif"));
    Length("Sheet1!$B$2", {{156.5, 100.25}, {516.5, 100.25}, {516.5, 480.75}});

    session_->SelectCell("Sheet1!$B$9");
    session_->QueueTakeoffStep(Clockwise());
    session_->QueueTakeoff({}, {"Alt+F4"});
    EXPECT_EQ(2, session_->Takeoff("digitize_ContLen"));
    const std::string turned = TakeoffText("Sheet1!$B$2");
    const std::vector<TTarnRealPoint> points = Points(turned);
    ASSERT_EQ(3u, points.size());
    EXPECT_EQ(999.75, points[0].X) << "the wall turned with the scan";
    const TStoredExtents extents = Extents(turned);
    ExpectHeld(extents, points, "turned");

    const std::vector<TTarnRealPoint> drawnOnTurned = {{1903.5, 156.25}, {1903.5, 516}};
    Length("Sheet1!$B$4", drawnOnTurned);
    ExpectHeld(Extents(TakeoffText("Sheet1!$B$4")), drawnOnTurned, "drawn on the turned scan");

    const std::string workbook = folder_.File("turned.json");
    session_->SaveWorkbook(workbook);
    Restart();
    session_->OpenWorkbook(workbook);
    const std::string reopened = TakeoffText("Sheet1!$B$2");
    EXPECT_EQ(extents, Extents(reopened)) << reopened;
    EXPECT_EQ(points, Points(reopened));

    // Turned again in the wall's own run, which is cancelled: the wall put back lies on the
    // scan turned twice, with extents that hold its points.
    session_->QueueTakeoffStep(Clockwise());
    session_->QueueTakeoff({}, {"Alt+F4"});
    EXPECT_EQ(2, session_->Takeoff("digitize_ContLen"));
    const std::string twice = TakeoffText("Sheet1!$B$2");
    EXPECT_NE(points, Points(twice));
    ExpectHeld(Extents(twice), Points(twice), "put back after a second turn");

    // The scan turned as it is opened in a new project, the wall drawn there: the extents it
    // gets are the ones the turn gave.
    Restart();
    session_->SelectCell("Sheet1!$B$2");
    OpenScaled(folder_.File("scan.tif"), Clockwise());
    Length("Sheet1!$B$2", points);
    const std::string drawn = TakeoffText("Sheet1!$B$2");
    EXPECT_EQ(points, Points(drawn));
    EXPECT_EQ(extents, Extents(drawn)) << drawn;
}

} // namespace
} // namespace tarn::testing_support
