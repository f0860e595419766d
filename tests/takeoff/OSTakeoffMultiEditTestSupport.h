#pragma once
// What the tests of object editing in the multi-drawing window share: a cell holding point
// lines written out by the test on a drawing of 1000 × 800 pixels, selection of the object
// under a drawing point, drags and presses as the viewer reports them, and point lines read
// back as numbers (a point dropped by the mouse lands on the drawing point of the viewer pixel
// nearest to it, which need not be whole).

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QMenu>
#include <cmath>

namespace tarn::testing_support {

struct EditedLine {
    int Code = 0;
    double X = 0;
    double Y = 0;
};

class OSTakeoffMultiEditTestBase : public OSTakeoffMultiTest {
protected:
    // Cell `ref` of `kind` on the test's drawing, holding `lines` ("action,x,y").
    void CellWith(TTabletAction kind, const std::vector<std::string>& lines,
                  const std::string& ref = "A1")
    {
        if (plan.empty())
            plan = Tiff("plan.tif", 1000, 800);
        Drawing(plan, 1);
        Cell(ref, kind);
        TTarnPointList* list = Engine().CurrentList();
        ASSERT_NE(nullptr, list);
        for (const std::string& line : lines)
            list->Add(line);
        list->SetPointCount(list->Count());
    }
    // Object selection on, then the pointer rests on the drawing point: the engine's hit test
    // selects the point line there.
    void SelectAt(double x, double y)
    {
        Step([this] {
            if (!Engine().ShowPoints())
                window.Action("actSelectObject")->trigger();
        });
        Hover(x, y);
    }
    // A left press at (x0, y0), a move to (x1, y1) and the release there; Dropped holds the
    // drawing point of the release.
    void Drag(double x0, double y0, double x1, double y1, TShiftState shift = 0)
    {
        Step([this, x0, y0, x1, y1, shift] {
            const TPoint from = Screen(x0, y0);
            const TPoint to = Screen(x1, y1);
            window.ViewerMouseMove(shift, from.X, from.Y);
            window.ViewerMouseDown(mbLeft, shift, from.X, from.Y);
            window.ViewerMouseMove(shift, to.X, to.Y);
            window.ViewerMouseUp(mbLeft, shift, to.X, to.Y);
            Dropped.push_back(window.ScreenToDrawing(to));
        });
    }
    // The drawing point a press at (x, y) lands on.
    TTarnRealPoint Landed(double x, double y) { return window.ScreenToDrawing(Screen(x, y)); }

    std::vector<EditedLine> Parsed()
    {
        std::vector<EditedLine> parsed;
        TTarnPointList* list = Engine().CurrentList();
        for (int i = 0; list && i < list->Count(); ++i) {
            const TTarnRealPoint p = list->ParsePoint(list->Get(i));
            parsed.push_back({static_cast<int>(list->ActionAt(i)), p.X, p.Y});
        }
        return parsed;
    }
    // The cell's lines equal the expected ones: the same actions, coordinates within 0.001.
    void ExpectLines(const std::vector<EditedLine>& expected, const std::string& what = {})
    {
        const std::vector<EditedLine> actual = Parsed();
        ASSERT_EQ(expected.size(), actual.size()) << what << "\n" << LinesText();
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i].Code, actual[i].Code) << what << " line " << i << "\n"
                                                        << LinesText();
            EXPECT_NEAR(expected[i].X, actual[i].X, 1e-3) << what << " line " << i;
            EXPECT_NEAR(expected[i].Y, actual[i].Y, 1e-3) << what << " line " << i;
        }
    }
    std::string LinesText()
    {
        std::string text;
        for (const std::string& line : Lines())
            text += line + "\n";
        return text;
    }
    // The visible, enabled-or-not items of a pop-up as it opens: caption and enabled state.
    static std::vector<std::pair<std::string, bool>> PopupItems(QMenu& menu)
    {
        emit menu.aboutToShow();
        std::vector<std::pair<std::string, bool>> items;
        for (QAction* a : menu.actions())
            if (a->isVisible() && !a->isSeparator())
                items.emplace_back(a->text().toStdString(), a->isEnabled());
        return items;
    }
    static bool Enabled(QMenu& menu, const std::string& caption)
    {
        for (const auto& [text, enabled] : PopupItems(menu))
            if (text == caption)
                return enabled;
        ADD_FAILURE() << caption << " is not offered";
        return false;
    }

    std::vector<TTarnRealPoint> Dropped;
    std::string plan;
};

// A closed square area of 200 × 200 pixels with corners (200, 200) and (400, 400).
inline std::vector<std::string> SquareArea()
{
    return {"1,200,200", "3,400,200", "3,400,400", "3,200,400", "4,200,200"};
}

} // namespace tarn::testing_support
