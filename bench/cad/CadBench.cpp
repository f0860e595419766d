// CAD drawings of a full building floor: a generated ASCII DXF of 10^6 entities (lines,
// polylines with arcs, circles, arcs, texts and block inserts over 200 x 120 metres in
// millimetres, on 24 layers). Measures reading it (time and peak memory), drawing the
// fitted view and a zoomed view into a 1920 x 1080 image, an object snap, and as the floor
// the time to only split the file into its groups.
#include "bench/common/ProcessMemory.h"
#include "platform/cad/CadFileLoader.h"
#include "platform/cad/DxfGroupReader.h"
#include "platform/cad/MappedFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace tarn;

constexpr int EntityCount = 1000000;
constexpr double Width = 200000;
constexpr double Height = 120000;

const std::string& DrawingPath()
{
    static const std::string path = [] {
        std::string p =
            (std::filesystem::temp_directory_path() / "tarn-cad-bench-1e6.dxf").string();
        std::error_code ec;
        auto size = std::filesystem::file_size(p, ec);
        if (!ec && size > 10000000)
            return p;
        std::ofstream out(p, std::ios::binary);
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> x(0, Width), y(0, Height), small(50, 3000);
        std::uniform_int_distribution<int> layer(1, 24), kind(0, 99);
        char buf[512];
        auto put = [&](const char* s) { out << s; };
        put("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n");
        put("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n");
        for (int l = 1; l <= 24; ++l) {
            std::snprintf(buf, sizeof buf, "0\nLAYER\n2\nA-%02d\n70\n0\n62\n%d\n", l, l % 7 + 1);
            put(buf);
        }
        put("0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n");
        // A door and a desk cluster, each a handful of entities.
        put("0\nBLOCK\n2\nDOOR\n70\n0\n10\n0\n20\n0\n30\n0\n"
            "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n900\n21\n0\n31\n0\n"
            "0\nARC\n8\n0\n10\n0\n20\n0\n30\n0\n40\n900\n50\n0\n51\n90\n0\nENDBLK\n");
        put("0\nBLOCK\n2\nDESK\n70\n0\n10\n0\n20\n0\n30\n0\n"
            "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n1600\n20\n0\n10\n1600\n20\n800\n1"
            "0\n0\n20\n800\n"
            "0\nCIRCLE\n8\n0\n10\n800\n20\n1200\n30\n0\n40\n300\n0\nENDBLK\n");
        put("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
        for (int i = 0; i < EntityCount; ++i) {
            int k = kind(rng);
            double px = x(rng), py = y(rng), s = small(rng);
            int l = layer(rng);
            if (k < 60) {
                std::snprintf(
                    buf, sizeof buf,
                    "0\nLINE\n8\nA-%02d\n10\n%.3f\n20\n%.3f\n30\n0\n11\n%.3f\n21\n%.3f\n31\n0\n", l,
                    px, py, px + s, py + (k % 2 ? s : 0));
            } else if (k < 80) {
                std::snprintf(
                    buf, sizeof buf,
                    "0\nLWPOLYLINE\n8\nA-%02d\n90\n5\n70\n%d\n10\n%.3f\n20\n%.3f\n10\n%.3f\n20\n%."
                    "3f\n"
                    "42\n0.4\n10\n%.3f\n20\n%.3f\n10\n%.3f\n20\n%.3f\n10\n%.3f\n20\n%.3f\n",
                    l, k % 2, px, py, px + s, py, px + s, py + s, px + s / 2, py + s * 1.5, px,
                    py + s);
            } else if (k < 85) {
                std::snprintf(buf, sizeof buf,
                              "0\nCIRCLE\n8\nA-%02d\n10\n%.3f\n20\n%.3f\n30\n0\n40\n%.3f\n", l, px,
                              py, s / 3);
            } else if (k < 90) {
                std::snprintf(
                    buf, sizeof buf,
                    "0\nARC\n8\nA-%02d\n10\n%.3f\n20\n%.3f\n30\n0\n40\n%.3f\n50\n%d\n51\n%d\n", l,
                    px, py, s / 2, k * 7 % 360, (k * 7 + 120) % 360);
            } else if (k < 95) {
                std::snprintf(
                    buf, sizeof buf,
                    "0\nTEXT\n8\nA-%02d\n10\n%.3f\n20\n%.3f\n30\n0\n40\n250\n1\nROOM %d\n", l, px,
                    py, i % 1000);
            } else {
                std::snprintf(buf, sizeof buf,
                              "0\nINSERT\n8\nA-%02d\n2\n%s\n10\n%.3f\n20\n%.3f\n30\n0\n50\n%d\n", l,
                              k % 2 ? "DOOR" : "DESK", px, py, (k % 4) * 90);
            }
            put(buf);
        }
        put("0\nENDSEC\n0\nEOF\n");
        return p;
    }();
    return path;
}

// The drawing read once, with the spatial index of its model space ready.
TsgCADImage& Loaded()
{
    static std::shared_ptr<TsgCADImage> image = [] {
        auto i = LoadCADImage(DrawingPath());
        i->Converter().ModelLayout().Block->Index();
        return i;
    }();
    return *image;
}

void BM_ScanGroups(benchmark::State& state)
{
    const std::string& path = DrawingPath();
    for (auto _ : state) {
        TMappedFile file(path);
        auto reader = TDxfGroupReader::Open(file.Data(), path);
        TDxfGroup g;
        size_t n = 0;
        while (reader->Next(g))
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void BM_LoadDxf(benchmark::State& state)
{
    const std::string& path = DrawingPath();
    double peak = 0, before = 0, after = 0, entities = 0;
    for (auto _ : state) {
        before = bench::ResidentMegabytes();
        bench::ResetPeakResident();
        auto image = LoadCADImage(path);
        // Freed memory stays with the process: the first run's growth is the measure.
        peak = std::max(peak, bench::PeakResidentMegabytes() - before);
        after = std::max(after, bench::ResidentMegabytes() - before);
        entities = static_cast<double>(image->Converter().ModelLayout().Block->Entities.size());
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["entities"] = entities;
    // The peak includes the pages of the mapped file; what stays is the drawing itself.
    state.counters["peak_MB_above_start"] = peak;
    state.counters["kept_MB"] = after;
}

void Draw(benchmark::State& state, double zoom)
{
    TsgCADImage& image = Loaded();
    QImage out(1920, 1080, QImage::Format_RGB32);
    TFRect e = image.Extents();
    double cx = (e.TopLeft.X + e.BottomRight.X) / 2, cy = (e.TopLeft.Y + e.BottomRight.Y) / 2;
    double hw = (e.BottomRight.X - e.TopLeft.X) / 2 / zoom,
           hh = (e.TopLeft.Y - e.BottomRight.Y) / 2 / zoom;
    TFRect source = MakeFRect(cx - hw, cy + hh, cx + hw, cy - hh);
    for (auto _ : state) {
        out.fill(Qt::white);
        QPainter p(&out);
        image.DrawRect(p, source, QRectF(0, 0, 1920, 1080));
    }
}

void BM_BuildIndex(benchmark::State& state)
{
    TsgDXFBlock& model = *Loaded().Converter().ModelLayout().Block;
    for (auto _ : state) {
        model.Changed();
        benchmark::DoNotOptimize(model.Index().Size());
    }
}

void BM_DrawFitted(benchmark::State& state)
{
    Draw(state, 1);
}
void BM_DrawZoomed50(benchmark::State& state)
{
    Draw(state, 50);
}

void BM_SnapQuery(benchmark::State& state)
{
    TsgCADImage& image = Loaded();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, Width), y(0, Height);
    size_t found = 0;
    for (auto _ : state) {
        auto snap = image.Snap({x(rng), y(rng), 0}, 400, EntitySnapMask);
        found += snap.has_value();
    }
    state.counters["found_share"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ScanGroups)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawFitted)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DrawZoomed50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapQuery)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
