#include "model/AdvDrawListN.h"

#include "model/DrawPrimitives.h"

#include <cmath>
#include <optional>

namespace tarn {

namespace {

constexpr double kGridCmPerInch = 2.54;
// More lines than this in one direction would take the paint box for themselves (a step far
// below a pixel); such a grid is left out like one whose step is not positive.
constexpr int kMaxGridLines = 20000;

// How many lines start + k * step (k = 0, 1, ...) lie below end; none when the step is not
// a positive number or the lines would be too many.
std::optional<int> GridLineCount(double start, double end, double step)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(start) || !std::isfinite(end))
        return std::nullopt;
    int n = 0;
    while (start + n * step < end) {
        if (++n > kMaxGridLines)
            return std::nullopt;
    }
    return n;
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
    double stepX = DpiX() * GridSize() / AdjFactor();
    double stepY = DpiY() * GridSize() / AdjFactorY();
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
    if (const std::optional<int> n = GridLineCount(GridStart.X, GridEnd.X, stepX))
        for (int k = 0; k < *n; ++k)
            line(GridStart.X + k * stepX, GridStart.Y, GridStart.X + k * stepX, GridEnd.Y);
    if (const std::optional<int> n = GridLineCount(GridStart.Y, GridEnd.Y, stepY))
        for (int k = 0; k < *n; ++k)
            line(GridStart.X, GridStart.Y + k * stepY, GridEnd.X, GridStart.Y + k * stepY);
}

void TTarnAdvDrawListN::TestPoint(double X, double Y)
{
    SetSelectRad(SelectRadius);
    TTarnAdvDrawListOS::TestPoint(X, Y);
}

} // namespace tarn
