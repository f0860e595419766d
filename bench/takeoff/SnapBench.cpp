// Entity snap on a generated 36 x 48 inch floor-plan sheet of about 10^6 path segments: our
// point index against the matrix with one cell per viewer pixel, filled point by point after
// every settled view, on the same page in the same run.
//   IndexBuild               our point index of the page, built once per parsed page
//   ViewFill/<view>          our matrix taking a settled view (all it does per view)
//   PixelMatrixBuild/<view>  the per-pixel matrix of a 1920 x 1080 viewer filled for the view
//   Snap/<view>              our FindClosest at random pixels over the sheet, radius 48
//   PixelMatrixSnap/<view>   the per-pixel matrix's scan at the same pixels
// Views: the sheet fitted to the viewer, and 100 % (one page pixel per screen pixel) about its
// centre. Before any timing both answer a sample of the query pixels and must agree. index_MB
// and cells_MB are the resident memory each adds to the process (freed memory may stay with the
// process, so the most over the iterations), peak_MB the most added during the build; the ratios of
// ours to the per-pixel matrix follow the table.

#include "bench/common/ProcessMemory.h"
#include "display/pdf/PDFRenderResolution.h"
#include "display/takeoff/TarnSnapMatrix.h"
#include "tests/display/takeoff/ReferenceSnapMatrix.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace tarn;

constexpr double kSheetWidthPt = 36 * 72;
constexpr double kSheetHeightPt = 48 * 72;
constexpr int kScreenPPI = 96;
constexpr int kViewerWidth = 1920;
constexpr int kViewerHeight = 1080;
constexpr int kFindRadius = kScreenPPI / 2;
// What the viewer accepts when it snaps to entities of any kind but text.
constexpr TTarnPDFEntitySet kSnapKinds = EntityKind(pde_Point) | EntityKind(pde_Line) |
                                         EntityKind(pde_PolyLine) | EntityKind(pde_Polygon);
constexpr size_t kQueryCount = 1 << 16;
constexpr int kCheckedQueries = 20000;
constexpr double kPi = std::numbers::pi;

enum TSheetLayer { slWalls = 1, slDoors, slFurniture, slHatch, slText, slDimensions, slPower };
constexpr int kSheetLayers = slPower;

class TPathBuilder {
public:
    TPathBuilder& Move(double x, double y) { return Add(x, y, ept_Move); }
    TPathBuilder& Line(double x, double y) { return Add(x, y, ept_Line); }
    TPathBuilder& Curve(double x1, double y1, double x2, double y2, double x, double y)
    {
        return Add(x1, y1, ept_Curve2).Add(x2, y2, ept_Curve3).Add(x, y, ept_Curve4);
    }
    TPathBuilder& Rect(double x0, double y0, double x1, double y1)
    {
        return Move(x0, y0).Line(x1, y0).Line(x1, y1).Line(x0, y1).Line(x0, y0);
    }
    // The arc of radius r about (cx, cy) from angle a0 to a1 (radians, y down, at most a
    // quarter turn either way) as one Bézier; the current point is its start.
    TPathBuilder& Arc(double cx, double cy, double r, double a0, double a1)
    {
        const double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4) * r;
        const double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
        const double x3 = cx + r * std::cos(a1), y3 = cy + r * std::sin(a1);
        return Curve(x0 - k * std::sin(a0), y0 + k * std::cos(a0), x3 + k * std::sin(a1),
                     y3 - k * std::cos(a1), x3, y3);
    }
    TTarnObjPointArray Points;

private:
    TPathBuilder& Add(double x, double y, TTarnEntityPointType type)
    {
        Points.push_back({{x, y}, type});
        return *this;
    }
};

// Digits of a CAD stroke font in a unit box (y down), as drawings exported from CAD carry
// their text: polylines, not glyphs of a PDF font.
const std::vector<std::vector<TTarnRealPoint>>& DigitStrokes(int digit)
{
    static const std::array<std::vector<std::vector<TTarnRealPoint>>, 10> digits = {{
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {{{0.5, 0}, {0.5, 1}}, {{0.2, 0.2}, {0.5, 0}}},
        {{{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}, {0, 1}, {1, 1}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.2, 0.5}, {1, 0.5}}},
        {{{0, 0}, {0, 0.5}, {1, 0.5}}, {{0.8, 0}, {0.8, 1}}},
        {{{1, 0}, {0, 0}, {0, 0.5}, {1, 0.5}, {1, 1}, {0, 1}}},
        {{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0.5}, {0, 0.5}}},
        {{{0, 0}, {1, 0}, {0.4, 1}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {{0, 0.5}, {1, 0.5}}},
        {{{1, 0.5}, {0, 0.5}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    }};
    return digits[static_cast<size_t>(digit)];
}

// Entities in emission order, numbered across layers as the page parser numbers them.
class TSheetWriter {
public:
    TSheetWriter() { Page.Layers.resize(kSheetLayers + 1); }

    void Add(int layer, TTarnPDFEntityType type, TPathBuilder&& path)
    {
        TTarnPDFEntity e;
        e.FLayer = layer;
        e.FEntityNumber = fNext++;
        e.FSelectedPoint = -1;
        e.FEntityType = type;
        e.fPath = std::move(path.Points);
        for (const TTarnEntityPoint& p : e.fPath)
            Segments += p.PointType == ept_Line || p.PointType == ept_Curve4;
        Page.Layers[static_cast<size_t>(layer)].push_back(std::move(e));
    }

    // One glyph per digit, `height` page pixels high, starting at (x, y) top left.
    void Number(int layer, long value, double x, double y, double height)
    {
        const std::string digits = std::to_string(value);
        const double width = height * 0.65;
        for (char c : digits) {
            TPathBuilder glyph;
            for (const auto& stroke : DigitStrokes(c - '0')) {
                glyph.Move(x + stroke[0].X * width, y + stroke[0].Y * height);
                for (size_t i = 1; i < stroke.size(); ++i)
                    glyph.Line(x + stroke[i].X * width, y + stroke[i].Y * height);
            }
            Add(layer, pde_PolyLine, std::move(glyph));
            x += width * 1.4;
        }
    }

    TParsedPage Page;
    long long Segments = 0;

private:
    int fNext = 0;
};

// One room of the plan in the page-pixel rectangle (x0, y0)-(x1, y1); inch is page pixels per
// inch of the sheet.
void DrawRoom(TSheetWriter& w, std::mt19937& rng, double inch, double x0, double y0, double x1,
              double y1)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double a, double b) { return a + (b - a) * unit(rng); };
    const double wall = 0.03 * inch;
    const double ix0 = x0 + wall, iy0 = y0 + wall, ix1 = x1 - wall, iy1 = y1 - wall;
    w.Add(slWalls, pde_Polygon, std::move(TPathBuilder().Rect(x0, y0, x1, y1)));
    w.Add(slWalls, pde_Polygon, std::move(TPathBuilder().Rect(ix0, iy0, ix1, iy1)));

    // A door in the lower wall, its leaf open into the room.
    const double leaf = 0.17 * inch, hinge = between(ix0 + 0.02 * inch, ix1 - leaf);
    w.Add(slDoors, pde_Line, std::move(TPathBuilder().Move(hinge, iy1).Line(hinge, iy1 - leaf)));
    w.Add(slDoors, pde_PolyLine,
          std::move(TPathBuilder().Move(hinge + leaf, iy1).Arc(hinge, iy1, leaf, 0, -kPi / 2)));

    // Furniture: plain and rounded rectangles.
    for (int n = std::uniform_int_distribution<int>(4, 8)(rng); n > 0; --n) {
        const double fw = between(0.05, 0.16) * inch, fh = between(0.05, 0.16) * inch;
        const double fx = between(ix0, ix1 - fw), fy = between(iy0, iy1 - fh);
        if (unit(rng) < 0.5) {
            w.Add(slFurniture, pde_Polygon,
                  std::move(TPathBuilder().Rect(fx, fy, fx + fw, fy + fh)));
            continue;
        }
        const double r = std::min(fw, fh) * 0.2;
        TPathBuilder p;
        p.Move(fx + r, fy).Line(fx + fw - r, fy).Arc(fx + fw - r, fy + r, r, -kPi / 2, 0);
        p.Line(fx + fw, fy + fh - r).Arc(fx + fw - r, fy + fh - r, r, 0, kPi / 2);
        p.Line(fx + r, fy + fh).Arc(fx + r, fy + fh - r, r, kPi / 2, kPi);
        p.Line(fx, fy + r).Arc(fx + r, fy + r, r, kPi, 1.5 * kPi);
        w.Add(slFurniture, pde_Polygon, std::move(p));
    }

    // Floor pattern in about half the rooms: 45-degree lines, crossed in some.
    if (unit(rng) < 0.55) {
        const double spacing = 0.025 * inch * std::sqrt(2.0);
        const bool crossed = unit(rng) < 0.5;
        for (double u = ix0 + iy0 + spacing; u < ix1 + iy1; u += spacing) {
            const double ax = std::max(ix0, u - iy1), bx = std::min(ix1, u - iy0);
            w.Add(slHatch, pde_Line, std::move(TPathBuilder().Move(ax, u - ax).Line(bx, u - bx)));
            if (crossed) {
                // The same line mirrored left to right within the room.
                const double m = ix0 + ix1;
                w.Add(slHatch, pde_Line,
                      std::move(TPathBuilder().Move(m - ax, u - ax).Line(m - bx, u - bx)));
            }
        }
    }

    // Room name as PDF text, and notes in the stroke font.
    const double textHeight = 0.05 * inch;
    w.Add(slText, pde_Text, std::move(TPathBuilder().Move((x0 + x1) / 2, (y0 + y1) / 2)));
    for (int line = 0; line < 2; ++line)
        w.Number(slText, std::uniform_int_distribution<long>(10000000, 999999999)(rng),
                 ix0 + 0.03 * inch, iy0 + (0.12 + 0.09 * line) * inch, textHeight);

    // Dimension of the upper wall above the room.
    const double dimY = y0 - 0.08 * inch, tick = 0.015 * inch;
    w.Add(slDimensions, pde_Line, std::move(TPathBuilder().Move(x0, dimY).Line(x1, dimY)));
    for (double x : {x0, x1}) {
        w.Add(slDimensions, pde_Line,
              std::move(TPathBuilder().Move(x, y0 - 0.01 * inch).Line(x, dimY - tick)));
        w.Add(slDimensions, pde_Line,
              std::move(TPathBuilder().Move(x - tick, dimY + tick).Line(x + tick, dimY - tick)));
    }
    w.Number(slDimensions, std::lround((x1 - x0) / inch * 16 * 12), (x0 + x1) / 2 - 0.08 * inch,
             dimY - 0.07 * inch, 0.04 * inch);

    // Receptacles on the walls: a circle and two prongs each.
    for (int n = std::uniform_int_distribution<int>(2, 4)(rng); n > 0; --n) {
        const double r = 0.025 * inch, cx = between(ix0 + r, ix1 - r), cy = iy0 + r;
        TPathBuilder circle;
        circle.Move(cx + r, cy);
        for (int q = 0; q < 4; ++q)
            circle.Arc(cx, cy, r, q * kPi / 2, (q + 1) * kPi / 2);
        w.Add(slPower, pde_Polygon, std::move(circle));
        for (double dx : {-r / 3, r / 3})
            w.Add(slPower, pde_Line,
                  std::move(TPathBuilder().Move(cx + dx, cy - r / 2).Line(cx + dx, cy + r / 2)));
    }
}

struct TSheet {
    TParsedPage Page;
    TSize Size; // page pixels
    double Inch = 0;
    long long Segments = 0;
};

// A floor of rooms on a 36 x 48 inch sheet at the page source's resolution for that sheet.
TSheet MakeSheet()
{
    const TPDFRenderResolution res =
        PDFRenderResolution(kSheetWidthPt, kSheetHeightPt, 0, kScreenPPI);
    TSheet sheet;
    sheet.Size = PDFPageBitmapSize(kSheetWidthPt, kSheetHeightPt, 0, res.Resolution);
    sheet.Inch = res.Resolution;
    const double inch = sheet.Inch;
    TSheetWriter w;
    std::mt19937 rng(36);
    // Half-inch margins, a 3-inch title strip on the right.
    const double left = 0.5 * inch, top = 0.5 * inch;
    const double right = sheet.Size.cx - 3.5 * inch, bottom = sheet.Size.cy - 0.5 * inch;
    w.Add(slWalls, pde_Polygon,
          std::move(TPathBuilder().Rect(left, top, sheet.Size.cx - 0.5 * inch, bottom)));
    w.Add(slWalls, pde_Line, std::move(TPathBuilder().Move(right, top).Line(right, bottom)));
    const double room = 0.5 * inch;
    const int cols = static_cast<int>((right - left - 0.2 * inch) / room);
    const int rows = static_cast<int>((bottom - top - 0.2 * inch) / room);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double x0 = left + 0.1 * inch + c * room, y0 = top + 0.2 * inch + r * room;
            DrawRoom(w, rng, inch, x0, y0, x0 + room, y0 + room * 0.92);
        }
    w.Page.IndexEntities();
    sheet.Segments = w.Segments;
    sheet.Page = std::move(w.Page);
    return sheet;
}

struct TBenchView {
    std::string Name;
    TRasterViewGeometry Geometry;
    std::vector<TPoint> Queries; // viewer pixels over the sheet
    test::TReferenceSnapMatrix PixelMatrix;
    TTarnSnapMatrix Matrix;
    double PointsInReach = 0; // index points in the drawing rectangle a query reads, on average
};

struct TBench {
    TSheet Sheet;
    std::shared_ptr<const TSnapPointIndex> Index;
    std::vector<bool> LayerEnabled;
    std::vector<int> LayerOrder;
    std::array<TBenchView, 2> Views;
};

TBench& Bench()
{
    static TBench bench;
    return bench;
}

void FillPixelMatrix(test::TReferenceSnapMatrix& matrix, const TBenchView& view)
{
    const TBench& b = Bench();
    const TRasterViewGeometry& g = view.Geometry;
    matrix.FillPage(
        b.Sheet.Page, b.LayerOrder, kSnapKinds,
        [&g](const TTarnRealPoint& p) { return g.DrawingToScreen(p); }, kViewerWidth,
        kViewerHeight);
}

void FillMatrix(TTarnSnapMatrix& matrix, const TBenchView& view)
{
    const TBench& b = Bench();
    matrix.SetFindRadius(kFindRadius);
    matrix.Resize(kViewerWidth - 1, kViewerHeight - 1);
    matrix.Fill(b.Index, view.Geometry, b.LayerEnabled, kSnapKinds);
    matrix.SetValid(true);
}

void SetUpBench()
{
    TBench& b = Bench();
    b.Sheet = MakeSheet();
    b.Index = std::make_shared<const TSnapPointIndex>(b.Sheet.Page);
    b.LayerEnabled.assign(kSheetLayers + 1, true);
    b.LayerEnabled[0] = false;
    for (int layer = 1; layer <= kSheetLayers; ++layer)
        b.LayerOrder.push_back(layer);

    const TSize size = b.Sheet.Size;
    TRasterViewGeometry fitted;
    fitted.Fit(size.cx, size.cy, kViewerWidth, kViewerHeight);
    TRasterViewGeometry full = fitted;
    const TTarnRealPoint centre{size.cx / 2.0, size.cy / 2.0};
    full.ZoomAbout(centre, 100);
    full.PanTo(centre, {kViewerWidth / 2, kViewerHeight / 2});
    b.Views[0].Name = "fitted";
    b.Views[0].Geometry = fitted;
    b.Views[1].Name = "100pct";
    b.Views[1].Geometry = full;

    std::mt19937 rng(48);
    for (TBenchView& v : b.Views) {
        const TRect& d = v.Geometry.DestRect;
        std::uniform_int_distribution<int> col(std::max(d.Left, 0),
                                               std::min(d.Right, kViewerWidth - 2));
        std::uniform_int_distribution<int> row(std::max(d.Top, 0),
                                               std::min(d.Bottom, kViewerHeight - 2));
        v.Queries.resize(kQueryCount);
        for (TPoint& q : v.Queries)
            q = {col(rng), row(rng)};
        FillPixelMatrix(v.PixelMatrix, v);
        FillMatrix(v.Matrix, v);

        long long inReach = 0;
        const int sample = 1000;
        for (int i = 0; i < sample; ++i) {
            const TPoint q = v.Queries[static_cast<size_t>(i)];
            const TTarnRealPoint a =
                v.Geometry.ScreenToDrawing({q.X - kFindRadius, q.Y - kFindRadius});
            const TTarnRealPoint c =
                v.Geometry.ScreenToDrawing({q.X + kFindRadius, q.Y + kFindRadius});
            b.Index->ForEachIn(a.X, a.Y, c.X, c.Y,
                               [&](double, double, uint32_t, uint32_t) { ++inReach; });
        }
        v.PointsInReach = static_cast<double>(inReach) / sample;
    }
}

// Both answer alike at the first query pixels of every view; the table means nothing otherwise.
bool BothAgree()
{
    for (const TBenchView& v : Bench().Views) {
        int snapped = 0;
        for (int i = 0; i < kCheckedQueries; ++i) {
            const TPoint q = v.Queries[static_cast<size_t>(i)];
            const TTarnSnapMatrixEntry ours = v.Matrix.FindClosest(q.X, q.Y);
            const TTarnSnapMatrixEntry cells = v.PixelMatrix.FindClosest(q.X, q.Y, kFindRadius);
            const bool same = ours.Layer == cells.Layer &&
                              (cells.Layer == -1 || (ours.EntityNo == cells.EntityNo &&
                                                     ours.DrawingPoint == cells.DrawingPoint));
            if (!same) {
                std::fprintf(stderr,
                             "snap_bench: %s view, pixel (%d, %d): index {%d, %d, %.3f, %.3f}, "
                             "per-pixel matrix {%d, %d, %.3f, %.3f}\n",
                             v.Name.c_str(), q.X, q.Y, ours.Layer, ours.EntityNo,
                             ours.DrawingPoint.X, ours.DrawingPoint.Y, cells.Layer, cells.EntityNo,
                             cells.DrawingPoint.X, cells.DrawingPoint.Y);
                return false;
            }
            snapped += cells.Layer != -1;
        }
        std::printf("%s: %d query pixels answer alike, %d of them snap\n", v.Name.c_str(),
                    kCheckedQueries, snapped);
    }
    return true;
}

void BM_IndexBuild(benchmark::State& state)
{
    const TParsedPage& page = Bench().Sheet.Page;
    std::shared_ptr<const TSnapPointIndex> index;
    double held = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        index.reset();
        const double before = bench::ResidentMegabytes();
        bench::ResetPeakResident();
        state.ResumeTiming();
        index = std::make_shared<const TSnapPointIndex>(page);
        held = std::max(held, bench::ResidentMegabytes() - before);
        peak = std::max(peak, bench::PeakResidentMegabytes() - before);
    }
    state.counters["points"] = static_cast<double>(index->PointCount());
    state.counters["index_MB"] = held;
    state.counters["peak_MB"] = peak;
}

void BM_ViewFill(benchmark::State& state, const TBenchView* view)
{
    TTarnSnapMatrix matrix;
    for (auto _ : state) {
        FillMatrix(matrix, *view);
        benchmark::DoNotOptimize(matrix);
    }
}

void BM_PixelMatrixBuild(benchmark::State& state, const TBenchView* view)
{
    // The viewer keeps its matrix between views: only the first build allocates the cells.
    test::TReferenceSnapMatrix matrix;
    const double before = bench::ResidentMegabytes();
    for (auto _ : state) {
        FillPixelMatrix(matrix, *view);
        benchmark::DoNotOptimize(matrix);
    }
    state.counters["cells_MB"] = bench::ResidentMegabytes() - before;
}

template <class FindClosest>
void RunQueries(benchmark::State& state, const TBenchView& view, FindClosest&& findClosest)
{
    size_t i = 0, snapped = 0;
    for (auto _ : state) {
        const TPoint q = view.Queries[i++ % kQueryCount];
        const TTarnSnapMatrixEntry e = findClosest(q);
        snapped += e.Layer != -1;
        benchmark::DoNotOptimize(e);
    }
    state.counters["snapped"] =
        static_cast<double>(snapped) / static_cast<double>(state.iterations());
}

void BM_Snap(benchmark::State& state, const TBenchView* view)
{
    RunQueries(state, *view, [view](TPoint q) { return view->Matrix.FindClosest(q.X, q.Y); });
    state.counters["pts_in_reach"] = view->PointsInReach;
}

void BM_PixelMatrixSnap(benchmark::State& state, const TBenchView* view)
{
    RunQueries(state, *view,
               [view](TPoint q) { return view->PixelMatrix.FindClosest(q.X, q.Y, kFindRadius); });
}

void RegisterBenchmarks()
{
    benchmark::RegisterBenchmark("IndexBuild", BM_IndexBuild)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    for (const TBenchView& v : Bench().Views) {
        benchmark::RegisterBenchmark(("ViewFill/" + v.Name).c_str(), BM_ViewFill, &v)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PixelMatrixBuild/" + v.Name).c_str(), BM_PixelMatrixBuild,
                                     &v)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("Snap/" + v.Name).c_str(), BM_Snap, &v)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PixelMatrixSnap/" + v.Name).c_str(), BM_PixelMatrixSnap, &v)
            ->Unit(benchmark::kMicrosecond);
    }
}

// The console table, keeping each benchmark's real time for the ratios after it.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration && r.iterations > 0)
                fSeconds[r.run_name.function_name] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
    }

    void PrintRatios() const
    {
        std::printf("\nours / per-pixel matrix, real time (below 1: ours is faster)\n");
        std::printf("%-8s %22s %22s %14s\n", "view", "index once / one view",
                    "view fill / one view", "query / query");
        for (const TBenchView& v : Bench().Views) {
            std::printf("%-8s %22s %22s %14s\n", v.Name.c_str(),
                        Ratio("IndexBuild", "PixelMatrixBuild/" + v.Name).c_str(),
                        Ratio("ViewFill/" + v.Name, "PixelMatrixBuild/" + v.Name).c_str(),
                        Ratio("Snap/" + v.Name, "PixelMatrixSnap/" + v.Name).c_str());
        }
    }

private:
    std::string Ratio(const std::string& ours, const std::string& cells) const
    {
        const auto a = fSeconds.find(ours), b = fSeconds.find(cells);
        if (a == fSeconds.end() || b == fSeconds.end() || b->second <= 0)
            return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.3g", a->second / b->second);
        return text;
    }

    std::map<std::string, double> fSeconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SetUpBench();
    const TBench& b = Bench();
    std::printf("sheet %d x %d page pixels (%.0f per inch), %lld segments, %d entities, "
                "%zu snap points\n",
                b.Sheet.Size.cx, b.Sheet.Size.cy, b.Sheet.Inch, b.Sheet.Segments,
                b.Sheet.Page.EntityCount(), b.Index->PointCount());
    for (const TBenchView& v : b.Views)
        std::printf("%s: zoom %.4f, %.0f index points within reach of a query on average\n",
                    v.Name.c_str(), v.Geometry.Zoom, v.PointsInReach);
    if (!BothAgree())
        return EXIT_FAILURE;
    std::fflush(stdout);
    RegisterBenchmarks();
    TRatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Color
                                                   : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
