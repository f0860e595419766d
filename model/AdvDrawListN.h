#pragma once
// The takeoff engine the system creates: on the multi-drawing takeoff window, on the drawing
// manager and in the print preview. It adds a grid over the drawing, point tests with a
// selection radius of their own, and leaves the mapping of drawing points to print points to
// its owner (OnGetCADPoint for CAD drawings, OnGetRasterPoint for raster and PDF drawings).

#include "model/AdvDrawListOS.h"

namespace tarn {

// A drawing point (dwgX, dwgY) to a print point (X, Y).
using TGetCADPointEvent =
    std::function<void(int& X, int& Y, double dwgX, double dwgY, TObject* Sender)>;

class TTarnAdvDrawListN : public TTarnAdvDrawListOS {
public:
    TTarnAdvDrawListN() = default;

    // Kept for the owner; the engine does not read it.
    TFRect SourceRect;
    TGetCADPointEvent OnGetCADPoint;
    TGetCADPointEvent OnGetRasterPoint;
    // Hit radius of point tests in drawing units (the owner's 8 screen pixels).
    double SelectRadius = 0;
    // Colour of the grid lines (0xC0DCC0).
    TColor GridColor = 12639424;
    // Corners of the gridded area in drawing coordinates.
    TTarnRealPoint GridStart;
    TTarnRealPoint GridEnd;
    // The current drawing's grid: shown, and its step as a real length (feet for units 1 and
    // 3, metres otherwise).
    bool DrawGrid() const { return DrawingListOS().DrawGrid(); }
    void SetDrawGrid(bool value) { DrawingListOS().SetDrawGrid(value); }
    double GridSize() const { return DrawingListOS().GridSize(); }
    void SetGridSize(double value) { DrawingListOS().SetGridSize(value); }
    bool IsPDF() const { return fIsPDF; }
    void SetIsPDF(bool value) { fIsPDF = value; }

    // The grid of the current drawing when it is on, then the takeoff.
    void Draw() override;
    // The point test of the engine with SelectRadius as its radius.
    void TestPoint(double X, double Y) override;
    // The owner's print point of a drawing point: OnGetCADPoint for CAD drawings, else
    // OnGetRasterPoint; the page height, offsets, scales and rotation are not used. Without
    // the handler eMyException stops the print.
    void PrintPoint(int& X, int& Y, double x, double y, int lPageHeight, int iOffsetX,
                    int iOffsetY, double nScaleX, double nScaleY, bool bRotate) override;
    // OnPrintDrawing with the print canvas, origin and view as given; the sender is the print
    // canvas (a TPrintCanvasSender). Nothing without a handler.
    void PrintDrawingImage(int lPageWidth, int lPageHeight, double nPixelX, double nPixelY,
                           bool bRotate, double& OriginX, double& OriginY, TRect& View) override;
    // The multi-drawing window switches drawings itself; nothing to do here.
    void ChangeDrawingIndex(int) override {}

private:
    // Lines at every step from GridStart to GridEnd in drawing coordinates, in GridColor.
    void DrawGridLines(TCanvas& canvas);
};

} // namespace tarn
