#include "model/AdvDrawListN.h"

#include "model/DrawPrimitives.h"
#include "model/ModelExceptions.h"
#include "model/PrintPage.h"

#include <cmath>
#include <optional>
#include <vector>

namespace tarn {

namespace {

constexpr double kGridCmPerInch = 2.54;
// More lines than this in one direction would take the paint box for themselves (a step far
// below a pixel); such a grid is left out like one whose step is not positive.
constexpr size_t kMaxGridLines = 20000;

// The positions start, start + step, ... below end, the step added line by line as the
// grid has always been laid out; none when the step is not a positive number or the lines
// would be too many.
std::optional<std::vector<double>> GridLinePositions(double start, double end, double step)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end))
        return std::nullopt;
    std::vector<double> positions;
    for (double v = start; v < end; v += step) {
        if (positions.size() == kMaxGridLines)
            return std::nullopt;
        positions.push_back(v);
    }
    return positions;
}

} // namespace

void TTarnAdvDrawListN::Draw()
{
    if (DrawCanvas() && DrawGrid())
        DrawGridLines(*DrawCanvas());
    TTarnAdvDrawListOS::Draw();
}

void TTarnAdvDrawListN::DrawGridLines(TCanvas& canvas)
{
    // The grid size is a real length (feet, or metres for units 2); the steps are in drawing
    // pixels of the current drawing.
    // On a quarter-turned drawing the dual scales change places, as its lengths do.
    const bool turned = QuarterTurned();
    double stepX = DpiX() * GridSize() / (turned ? AdjFactorY() : AdjFactor());
    double stepY = DpiY() * GridSize() / (turned ? AdjFactor() : AdjFactorY());
    if (Units() == 2) {
        stepX /= kGridCmPerInch;
        stepY /= kGridCmPerInch;
    }
    const TStrokePen pen = MakeStylePen(GridColor, 1, psSolid);
    auto line = [&](double x1, double y1, double x2, double y2) {
        const TPoint a = DrawingToControl(x1, y1);
        const TPoint b = DrawingToControl(x2, y2);
        canvas.DrawLine(pen, MakeGPPoint(a.X, a.Y), MakeGPPoint(b.X, b.Y));
    };
    if (const auto xs = GridLinePositions(GridStart.X, GridEnd.X, stepX))
        for (double x : *xs)
            line(x, GridStart.Y, x, GridEnd.Y);
    if (const auto ys = GridLinePositions(GridStart.Y, GridEnd.Y, stepY))
        for (double y : *ys)
            line(GridStart.X, y, GridEnd.X, y);
}

void TTarnAdvDrawListN::TestPoint(double X, double Y)
{
    SetSelectRad(SelectRadius);
    TTarnAdvDrawListOS::TestPoint(X, Y);
}

void TTarnAdvDrawListN::PrintPoint(int& X, int& Y, double x, double y, int, int, int, double,
                                   double, bool)
{
    if (IsCAD()) {
        if (!OnGetCADPoint)
            throw eMyException("OnGetCADPoint event not assigned");
        OnGetCADPoint(X, Y, x, y, this);
        return;
    }
    if (!OnGetRasterPoint)
        throw eMyException("OnGetRasterPoint event not assigned");
    OnGetRasterPoint(X, Y, x, y, this);
}

void TTarnAdvDrawListN::PrintDrawingImage(int lPageWidth, int lPageHeight, double nPixelX,
                                          double nPixelY, bool bRotate, double& OriginX,
                                          double& OriginY, TRect& View)
{
    TCanvas* canvas = PrintCanvas();
    if (!OnPrintDrawing || !canvas)
        return;
    TPrintCanvasSender sender(*canvas);
    OnPrintDrawing(canvas, lPageWidth, lPageHeight, nPixelX, nPixelY, bRotate, OriginX, OriginY,
                   View, &sender);
}

} // namespace tarn
