#pragma once
// A concrete takeoff engine that draws, for the tests of the takeoff drawing: one drawing,
// the abstract operations answered plainly, the screen state open to the test, and Draw
// drawing the current cell's point list (or the object being edited).

#include "TestDrawList.h"
#include "model/CustomDrawList.h"
#include "model/DrawingListOS.h"

#include <tuple>
#include <vector>

namespace tarn::test {

class DrawEngine : public TTarnCustomDrawList {
public:
    DrawEngine()
    {
        SetTolerance(1e-12);
        List.AddDrawing("C:\\Plans\\A.pdf", 1, 4, 4);
        SetDrawingList(&List);
        SetLinkedControl(&Control);
    }

    // A new current cell of the kind at 100 pixels per inch, whose extents start at (0, 0)
    // and reach far, so that new points draw only their piece.
    TTarnCustomCellList& NewCell(const std::string& ref, TTabletAction kind)
    {
        SetSRC(ref);
        SetTabletAction(kind);
        SetXRes(100);
        SetYRes(100);
        SetAdjFactor(8);
        TTarnCustomCellList& cells = *List.celllist();
        cells.SetMinX(0);
        cells.SetMinY(0);
        cells.SetMaxX(100000);
        cells.SetMaxY(100000);
        return cells;
    }

    void Lines(const std::vector<Pt>& points)
    {
        for (const Pt& p : points)
            CurrentList()->Add(CurrentList()->MakeLine(p.Action, {p.X, p.Y}));
    }

    // Control origin and scale; with orgY the control's height, drawing points on a cell whose
    // minimum is (0, 0) map to themselves at scale 1.
    void SetView(double orgX, double orgY, double scale, bool rotate = false)
    {
        lOrgX = orgX;
        lOrgY = orgY;
        fDrawScale = scale;
        fRotate = rotate;
    }
    void SetZoomPercent(double zoom) { fZoom = zoom; }
    TPoint LastScreenPoint() const { return {fLastX, fLastY}; }

    std::unique_ptr<TTarnCustomCellList> newCellList() override
    {
        return std::make_unique<TTarnCellListOS>();
    }
    void Draw() override
    {
        ++Draws;
        if (EditObject())
            DrawEditObject();
        else
            DrawPointList();
    }
    bool RoundUp() const override { return List.RoundUp(); }
    void SetRoundUp(bool value) override { List.SetRoundUp(value); }
    void ParseDrawing(const std::vector<std::string>&, const std::string&) override {}
    void ApplySettings() override {}
    void ChangeDrawingIndex(int) override {}
    int ChangeStyle(int) override { return 3; }
    std::string ExtDrawingName(const std::string&) override { return {}; }

    using TTarnCustomDrawList::DrawCircle3;
    using TTarnCustomDrawList::DrawEditObject;
    using TTarnCustomDrawList::DrawPointList;

    TTarnDrawingListOS List{[this] { return newCellList(); }};
    TestControl Control;
    int Draws = 0;
    std::vector<std::tuple<int, int, int>> CirclesDrawn;

protected:
    void CircleDrawn(int x, int y, int r) override { CirclesDrawn.emplace_back(x, y, r); }
};

} // namespace tarn::test
