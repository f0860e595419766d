// The raster page path on a construction-size scan: a 14400 x 19200 bilevel Group 4 TIFF
// (36 x 48 inches at 400 dpi), generated once into the temporary folder. Measured: libtiff
// alone decoding the whole page (the floor), opening the page to the first fitted paint with
// that floor taken again in the same iterations (to_floor is their ratio), the reduced levels
// alone, a paint at 100 %, a pan step, a zoom step, and the peak resident memory.

#include "bench/common/Median.h"
#include "bench/common/ProcessMemory.h"
#include "bench/common/ProcessTime.h"
#include "display/raster/TarnLEADImage.h"
#include "display/raster/TarnVectorViewer_Base.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterFile.h"
#include "platform/raster/RasterRender.h"
#include "tests/display/raster/TestVectorViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <chrono>
#include <memory>
#include <random>
#include <string>

using namespace tarn;

namespace {

constexpr int kPageWidth = 14400;
constexpr int kPageHeight = 19200;

// A floor plan's kinds of ink: a thick border and title block, a structural grid, walls,
// thin dimension lines with text, door swings and hatched areas.
void DrawPlan(QPainter& p)
{
    std::mt19937 rng(20240611);
    const auto uniform = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 14));
    p.drawRect(200, 200, kPageWidth - 400, kPageHeight - 400);
    p.drawRect(kPageWidth - 3400, kPageHeight - 2400, 3000, 2000);
    p.setPen(QPen(Qt::black, 3, Qt::DashDotLine));
    for (int x = 800; x < kPageWidth - 800; x += 1200)
        p.drawLine(x, 400, x, kPageHeight - 400);
    for (int y = 800; y < kPageHeight - 800; y += 1200)
        p.drawLine(400, y, kPageWidth - 400, y);
    p.setPen(QPen(Qt::black, 12));
    for (int i = 0; i < 2500; ++i) {
        const int x = uniform(600, kPageWidth - 1800), y = uniform(600, kPageHeight - 1800);
        if (uniform(0, 1))
            p.drawLine(x, y, x + uniform(200, 1600), y);
        else
            p.drawLine(x, y, x, y + uniform(200, 1600));
    }
    p.setPen(QPen(Qt::black, 2));
    QFont font("DejaVu Sans");
    font.setPixelSize(36);
    p.setFont(font);
    for (int i = 0; i < 2500; ++i) {
        const int x = uniform(600, kPageWidth - 1800), y = uniform(600, kPageHeight - 1800);
        const int len = uniform(300, 1500);
        p.drawLine(x, y, x + len, y);
        p.drawLine(x, y - 20, x, y + 20);
        p.drawLine(x + len, y - 20, x + len, y + 20);
        p.drawText(x + len / 2 - 60, y - 10, QString("%1'-%2\"").arg(len / 48).arg(len % 12));
    }
    p.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < 500; ++i) {
        const int x = uniform(600, kPageWidth - 1800), y = uniform(600, kPageHeight - 1800);
        p.drawArc(x, y, 360, 360, 0, 90 * 16);
        p.drawLine(x + 180, y + 180, x + 360, y + 180);
    }
    p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
    for (int i = 0; i < 150; ++i)
        p.drawRect(uniform(600, kPageWidth - 1800), uniform(600, kPageHeight - 1800),
                   uniform(200, 900), uniform(200, 900));
}

// Paints the plan band by band and keeps it as one bit per pixel, then writes it as Group 4.
void GeneratePlan(const QString& path)
{
    QImage mono(kPageWidth, kPageHeight, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    constexpr int band = 512;
    QImage strip(kPageWidth, band, QImage::Format_RGB32);
    for (int y0 = 0; y0 < kPageHeight; y0 += band) {
        strip.fill(Qt::white);
        {
            QPainter p(&strip);
            p.translate(0, -y0);
            DrawPlan(p);
        }
        for (int r = 0; r < band && y0 + r < kPageHeight; ++r) {
            const auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(r));
            uchar* out = mono.scanLine(y0 + r);
            std::fill(out, out + mono.bytesPerLine(), 0);
            for (int x = 0; x < kPageWidth; ++x)
                if (qGray(in[x]) < 128)
                    out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    TRasterBitmap bitmap;
    bitmap.Pixels = mono;
    bitmap.BitsPerPixel = 1;
    bitmap.XResolution = bitmap.YResolution = 400;
    const QString partial = path + ".part";
    if (RasterSaveFile(partial.toStdString(), bitmap, rffTiffG4, 0, 0, 0) != RASTER_SUCCESS ||
        !QFile::rename(partial, path))
        throw std::runtime_error("cannot write the benchmark plan " + path.toStdString());
}

const std::string& PlanPath()
{
    static const std::string path = [] {
        const QString dir = QDir::tempPath() + "/tarn-raster-bench";
        QDir().mkpath(dir);
        const QString file = dir + "/plan-14400x19200-g4.tif";
        if (!QFile::exists(file))
            GeneratePlan(file);
        return file.toStdString();
    }();
    return path;
}

// A viewer of 1600 x 1000 pixels showing the plan, opened and fitted.
struct ShownPlan {
    std::unique_ptr<TTarnLEADImage> image = std::make_unique<TTarnLEADImage>();
    std::unique_ptr<test::TestVectorViewer> viewer = std::make_unique<test::TestVectorViewer>();

    ShownPlan()
    {
        viewer->resize(1600, 1000);
        viewer->show();
        QApplication::processEvents();
    }
    bool Open()
    {
        if (!image->LoadFile(PlanPath(), 1))
            return false;
        image->UpdateDrawingBitmap();
        image->SetMaxZoom(400);
        viewer->SetLEADImage(image.get());
        viewer->SetDrawingLoaded(true);
        viewer->RestoreToFullSize();
        viewer->PaintBox()->repaint();
        return true;
    }
};

void BM_LibtiffDecodeFloor(benchmark::State& state)
{
    for (auto _ : state) {
        const int64_t bytes = RasterDecodeTiffPageOnly(PlanPath(), 1);
        if (bytes <= 0)
            state.SkipWithError("libtiff could not decode the plan");
        benchmark::DoNotOptimize(bytes);
    }
}

// The reduced level a fitted paint of the page reads (1/16), built from the decoded page: the
// pyramid's share of the opening above the decode floor. With Arg 1 it also waits for the
// larger levels the worker thread builds after it (what a zoom to 25 % or 12.5 % reads).
void BM_PyramidForFittedPaint(benchmark::State& state)
{
    TRasterBitmap page;
    if (RasterLoadBitmap(PlanPath(), page, 0, 1, nullptr, nullptr) != RASTER_SUCCESS) {
        state.SkipWithError("cannot load the plan");
        return;
    }
    const bool withRest = state.range(0) != 0;
    for (auto _ : state) {
        TRasterPyramid pyramid;
        pyramid.Attach(page);
        benchmark::DoNotOptimize(pyramid.Level(4));
        if (withRest)
            benchmark::DoNotOptimize(pyramid.Level(TRasterPyramid::kFirstLevel));
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// libtiff decoding every strip of the page into a buffer the caller keeps: the decode work
// alone, without the first touch of fresh memory that the other floor (a decode into a new
// buffer, as a program decoding one page does) and the opening both pay in some form.
bool DecodeIntoKeptBuffer(const std::string& path, std::vector<uint8_t>& buffer)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    const tmsize_t size = TIFFStripSize(tif);
    if (buffer.size() < static_cast<size_t>(size))
        buffer.resize(static_cast<size_t>(size));
    bool ok = size > 0;
    for (uint32_t s = 0; ok && s < TIFFNumberOfStrips(tif); ++s)
        ok = TIFFReadEncodedStrip(tif, s, buffer.data(), size) >= 0;
    TIFFClose(tif);
    return ok;
}

// Each iteration decodes the page with libtiff alone, then opens it to the first fitted paint,
// so that the ratio of the two (to_floor, of the medians) is taken side by side even on a
// machine whose load drifts. The time reported is the opening's.
void BM_OpenToFirstFittedPaint(benchmark::State& state)
{
    ShownPlan shown;
    // What showing the page adds is counted from before the first open; that first open (the
    // libraries' first use, the first huge-page mappings) is reported apart.
    bench::ResetPeakResident();
    const double before = bench::PeakResidentMegabytes();
    // Warm: the file in the page cache, the libraries loaded.
    if (RasterDecodeTiffPageOnly(PlanPath(), 1) <= 0) {
        state.SkipWithError("cannot open the plan");
        return;
    }
    const auto firstStart = std::chrono::steady_clock::now();
    if (!shown.Open()) {
        state.SkipWithError("cannot open the plan");
        return;
    }
    state.counters["first_open_ms"] = SecondsSince(firstStart) * 1e3;
    std::vector<double> floor, decodeOnly, open, openCpu;
    std::vector<uint8_t> kept;
    if (!DecodeIntoKeptBuffer(PlanPath(), kept))
        state.SkipWithError("libtiff could not decode the plan");
    for (auto _ : state) {
        const auto decodeStart = std::chrono::steady_clock::now();
        if (RasterDecodeTiffPageOnly(PlanPath(), 1) <= 0)
            state.SkipWithError("libtiff could not decode the plan");
        floor.push_back(SecondsSince(decodeStart));
        const auto keptStart = std::chrono::steady_clock::now();
        if (!DecodeIntoKeptBuffer(PlanPath(), kept))
            state.SkipWithError("libtiff could not decode the plan");
        decodeOnly.push_back(SecondsSince(keptStart));
        const double cpuStart = bench::ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        // A fresh page source each time: closing the last one, decoding, the reduced level
        // and the paint all count.
        shown.viewer->SetLEADImage(nullptr);
        shown.image = std::make_unique<TTarnLEADImage>();
        if (!shown.Open())
            state.SkipWithError(shown.image->ErrorMsg().c_str());
        open.push_back(SecondsSince(start));
        openCpu.push_back(bench::ProcessCpuSeconds() - cpuStart);
        state.SetIterationTime(open.back());
        state.counters["scale_pct"] = shown.viewer->Scale();
        // Untimed: a view at 25 % reads the largest reduced level, so the levels the worker
        // thread builds after the first paint are done before the next decode is timed.
        shown.viewer->ZoomCenter(kPageWidth / 2.0, kPageHeight / 2.0, 25);
        shown.viewer->PaintBox()->repaint();
    }
    state.counters["floor_ms"] = bench::Median(floor) * 1e3;
    state.counters["to_floor"] = bench::Median(open) / bench::Median(floor);
    state.counters["decode_only_ms"] = bench::Median(decodeOnly) * 1e3;
    state.counters["to_decode_only"] = bench::Median(open) / bench::Median(decodeOnly);
    // The open decodes and reduces on every hardware thread, the floor on one: the processor
    // time of the whole process up to the first paint says what the open costs.
    state.counters["open_cpu_ms"] = bench::Median(openCpu) * 1e3;
    // Peak resident memory of the process, and what showing the page added to it (from
    // before the first open).
    state.counters["peak_MB"] = bench::PeakResidentMegabytes();
    state.counters["page_MB"] = bench::PeakResidentMegabytes() - before;
}

void BM_PaintAt100Percent(benchmark::State& state)
{
    ShownPlan shown;
    if (!shown.Open())
        state.SkipWithError("cannot open the plan");
    shown.viewer->ZoomCenter(kPageWidth / 2.0, kPageHeight / 2.0, 100);
    for (auto _ : state) {
        shown.viewer->InvalidateControl();
        shown.viewer->PaintBox()->repaint();
    }
}

void BM_PanStep(benchmark::State& state)
{
    ShownPlan shown;
    if (!shown.Open())
        state.SkipWithError("cannot open the plan");
    shown.viewer->ZoomCenter(kPageWidth / 2.0, kPageHeight / 2.0,
                             static_cast<double>(state.range(0)));
    int sign = 1;
    for (auto _ : state) {
        shown.viewer->MovePicture(40 * sign, 25 * sign, false);
        shown.viewer->PaintBox()->repaint();
        sign = -sign;
    }
}

void BM_ZoomStep(benchmark::State& state)
{
    ShownPlan shown;
    if (!shown.Open())
        state.SkipWithError("cannot open the plan");
    const double low = static_cast<double>(state.range(0));
    bool up = true;
    for (auto _ : state) {
        shown.viewer->ZoomCenter(kPageWidth / 2.0, kPageHeight / 2.0, up ? low * 1.2 : low);
        shown.viewer->PaintBox()->repaint();
        up = !up;
    }
}

BENCHMARK(BM_LibtiffDecodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PyramidForFittedPaint)
    ->ArgName("with_rest")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenToFirstFittedPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);
BENCHMARK(BM_PaintAt100Percent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanStep)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZoomStep)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PlanPath();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
