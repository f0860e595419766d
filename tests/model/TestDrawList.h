#pragma once
// A concrete takeoff engine for the tests of the engine core: one drawing, the abstract
// operations answered plainly, and every draw hook recorded.

#include "model/CustomDrawList.h"
#include "model/DrawingListOS.h"
#include "model/GKernel.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tarn::test {

struct TestControl : TLinkedControl {
    int W = 800;
    int H = 600;
    int Width() const override { return W; }
    int Height() const override { return H; }
};

// A drawing list outside an engine; it makes on-screen cell lists, as the on-screen engine's
// newCellList does.
class TestDrawingList : public TTarnDrawingListOS {
public:
    TestDrawingList() : TTarnDrawingListOS([] { return std::make_unique<TTarnCellListOS>(); }) {}
};

// One point line for a test: action and page-pixel coordinates.
struct Pt {
    TDrawAction Action;
    double X;
    double Y;
};

class TestDrawList : public TTarnCustomDrawList {
public:
    // Without `attach` the engine starts without a drawing list (AttachList adds it).
    explicit TestDrawList(bool attach = true)
    {
        SetTolerance(1e-12);
        if (attach)
            AttachList();
    }

    void AttachList()
    {
        List.AddDrawing("C:\\Plans\\A.pdf", 1, 4, 4);
        SetDrawingList(&List);
    }

    // Makes a new cell current, of the kind and units, at 100 pixels per inch and a factor
    // of 96 (1/8" = 1'-0": 8 feet per drawing inch).
    void NewCell(const std::string& ref, TTabletAction kind, int units = 1)
    {
        SetSRC(ref);
        SetTabletAction(kind);
        List.celllist()->SetUnits(units);
        SetXRes(100);
        SetYRes(100);
        SetAdjFactor(8);
    }

    // Appends point lines directly, without drawing or extents.
    void Lines(const std::vector<Pt>& points)
    {
        for (const Pt& p : points)
            CurrentList()->Add(CurrentList()->MakeLine(p.Action, {p.X, p.Y}));
    }

    std::unique_ptr<TTarnCustomCellList> newCellList() override
    {
        return std::make_unique<TTarnCellListOS>();
    }
    void Draw() override { Calls.push_back("Draw"); }
    bool RoundUp() const override { return List.RoundUp(); }
    void SetRoundUp(bool value) override { List.SetRoundUp(value); }
    void ParseDrawing(const std::vector<std::string>& theList, const std::string&) override
    {
        Lifecycle.push_back("Parse");
        Parsed.push_back(theList);
    }
    void Empty() override
    {
        Lifecycle.push_back("Empty");
        TTarnCustomDrawList::Empty();
    }
    void ApplySettings() override {}
    void ChangeDrawingIndex(int) override {}
    int ChangeStyle(int) override { return 3; }
    std::string ExtDrawingName(const std::string&) override { return {}; }

    using TTarnCustomDrawList::GrowExtentsX;
    using TTarnCustomDrawList::GrowExtentsY;

    TTarnDrawingListOS List{[this] { return newCellList(); }};
    std::vector<std::string> Calls;
    std::vector<std::vector<std::string>> Parsed;
    // Empty and ParseDrawing in the order they ran.
    std::vector<std::string> Lifecycle;
    // Selection marks drawn: point and colour.
    std::vector<std::tuple<double, double, TColor>> Marks;

protected:
    void DrawPointList() override { Calls.push_back("PointList"); }
    void DrawEditObject() override { Calls.push_back("EditObject"); }
    void DrawCountMarker(double, double, int iLine) override
    {
        Calls.push_back("Marker " + std::to_string(iLine));
    }
    void DrawStartPoint(double, double) override { Calls.push_back("Start"); }
    void DrawLineToPoint(double, double, bool bNegative) override
    {
        Calls.push_back(bNegative ? "Line white" : "Line");
    }
    void DrawMiddlePoint(double, double) override { Calls.push_back("Middle"); }
    void DrawArcToPoint(int iLine, bool bNegative) override
    {
        Calls.push_back("Arc " + std::to_string(iLine) + (bNegative ? " white" : ""));
    }
    void DrawSelectionMark(const TTarnRealPoint& p, TColor color) override
    {
        Marks.emplace_back(p.X, p.Y, color);
    }
    void CircleDrawn(int, int, int) override {}
};

} // namespace tarn::test
