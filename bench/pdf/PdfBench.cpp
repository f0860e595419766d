// PDF extraction and rendering beside reference tools, on every page of every drawing in the
// fixtures folder and on a generated page of 10^6 path segments, in one run. Each measure is
// timed in the same iterations as its reference (one after the other), so that the load of a
// shared machine falls on both; a page's ratio is the median of its per-iteration ratios.
//   Extract/<page>     our content interpreter: the page's content decoded through the library,
//                      then interpreted with every entity kept (in one layer, so a document
//                      without optional content is measured too); beside QpdfParse, qpdf's own
//                      content parser on the same page (decoding included, callbacks counting
//                      objects only). Both run once untimed first.
//   Store/<page>       the page source's whole extraction into the entity store (layer table,
//                      group lookups); only for documents with optional content: without it
//                      the store has no layer to take an entity and keeps nothing
//   Render150/<page>   the whole job of `pdftoppm -r 150` as a process of ours: pdf_render
//                      (built beside this program from PdfRenderProcess.cpp: the PDF layer
//                      alone, no Qt GUI library) loads the file, draws the page at 150 dpi
//                      on white the way the component draws a page-sized render (full-width
//                      bands on threads, a few rows at a time into memory each thread reuses)
//                      and writes it as a PPM to /dev/null; timed from the spawn to the exit.
//                      Beside Pdftoppm150, that command (`-f N -l N`, `-cropbox` where the
//                      page has a CropBox, as we render the CropBox), timed the same way,
//                      output discarded, and beside MutoolDraw150, `mutool draw -r 150` of the
//                      page in the same iterations: MuPDF's own program, the floor of a
//                      renderer built on MuPDF
//   StartUp            the start-up of that process alone (page 0: it renders nothing) beside
//                      `pdftoppm -v`; the summary also gives the full page less each side's
//                      median start-up
//   ViewSetMemory      not a time: the E1 sheets of the fixtures (the files named "archE1")
//                      opened in a fresh process of this program as a person looks at them,
//                      each page shown fitted into 1920 x 1080 and then at 100 % (centred)
//                      through the viewer's paint; the process's peak resident memory
//                      (VmHWM), beside that of the same process before it opened anything
//   View100/<page>     the document loaded in this process: the first paint of a fresh
//                      1920 x 1080 view at the page's centre at 100 % zoom (page pixels at the
//                      page source's render resolution), through the page source's tiles;
//                      beside Floor1x1, one pixel of the same page at the same zoom, drawn from
//                      the page's display list; rendered_per_shown_px is the pixels the view rendered (whole
//                      tiles) over those it shows
//   LibraryView100/<page>  the same 1920 x 1080 rectangle of a fresh view rendered by the
//                      library in one call, without tiles or paint: what rendering that area
//                      costs in MuPDF, the page's display list recorded first; beside
//                      LibraryFloor1x1, the one pixel again. The summary
//                      gives the library's own view over its floor (the bound any viewer over
//                      it meets) and our view over the library's own render of the same area
//   ViewFitted/<page>  a fitted 1920 x 1080 view of a page whose document is open, painted the
//                      viewer's way (render thread, wait, paint) to its pixels on the screen;
//                      beside BareFitted, MuPDF alone in this program loading and drawing the
//                      page at that size (document open too), and PdftoppmFitted, the same
//                      size by `pdftoppm -scale-to-x -scale-to-y` as a process
//   View100Kept/<page> the View100 view painted the viewer's way (render thread, wait, paint)
//                      after the fitted view, so with the page's drawing recorded; beside
//                      BareView100Kept, MuPDF alone drawing that area from its recorded list
//   View100First/<page> the same as the page's first view (the drawing recorded in the call);
//                      beside BareView100First, MuPDF alone loading the page and drawing the
//                      area straight from it
//   ViewPan256/<page>  the View100 view, shown, panned 256 pixels: the columns that came in;
//                      beside BarePan256, MuPDF alone drawing them from a recorded list, and
//                      PdftoppmPan256 cropping them (`-x -y -W -H`) as a process
//   FirstPaint/<page>  opening a page (document loaded, page selected as a viewer selects it)
//                      to its first fitted paint on the screen; beside BareFirstPaint, MuPDF
//                      alone opening the document and drawing the page at that size, and
//                      PdftoppmFirstPaint
//   PixelsOff/<page>   not a time: our full page at 150 dpi beside `pdftoppm -r 150`'s (same
//                      box), pixel by pixel over the area both cover: the share of pixels where
//                      a channel differs by more than 32, and the share that is dark there
//                      (grey below 128) but paper here (grey 224 or more)
// Times are wall-clock (the reference is another process, so no CPU time is comparable).
// rss_added_MB is the most resident memory our process gained in its first run of the
// extraction alone. For the full page, rss_MB is the peak resident set of our whole child
// process, as it reads it before exiting; pdftoppm_rss_MB is pdftoppm's, from one more run of it
// (untimed) under GNU time. A summary of the ratios per file (worst page, total, median page)
// follows the runs.

#include "bench/common/ChildProcess.h"
#include "bench/common/ProcessMemory.h"
#include "bench/common/ProcessTime.h"
#include "display/pdf/PDFParser.h"
#include "display/pdf/PDFRenderResolution.h"
#include "display/pdf/TarnVectorImage.h"
#include "platform/pdf/PdfFontCollection.h"
#include "platform/pdf/PdfPageGeometry.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
}

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tarn {
namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// A page of `paths` polylines of 10 segments each, inside one group.
std::string GeneratedPdf(int paths)
{
    std::string content = "/OC /oc1 BDC 0.5 w\n";
    content.reserve(static_cast<size_t>(paths) * 90);
    char line[64];
    for (int i = 0; i < paths; ++i) {
        double x = (i % 1000) * 2.4, y = (i / 1000) * 7.9;
        std::snprintf(line, sizeof line, "%.2f %.2f m", x, y);
        content += line;
        for (int s = 1; s <= 10; ++s) {
            std::snprintf(line, sizeof line, " %.2f %.2f l", x + s * 0.2, y + (s % 2) * 0.5);
            content += line;
        }
        content += " S\n";
    }
    content += "EMC\n";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R] /D << /Order [4 0 R] >> "
        ">> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2448 3168] /Contents 5 0 R /Resources << "
        "/Properties << /oc1 4 0 R >> >> >>",
        "<< /Type /OCG /Name (Generated) >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    std::string out = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TBenchDocument {
    std::string Name;
    std::string Path;
    std::string Bytes;
    bool OptionalContent = false;
};

struct TBenchPage {
    const TBenchDocument* Document = nullptr;
    int Page = 1;
    bool CropBox = false;
    std::string Name; // "file.pdf/p3"
};

std::vector<TBenchDocument>& Documents()
{
    static std::vector<TBenchDocument> documents;
    return documents;
}

std::vector<TBenchPage>& Pages()
{
    static std::vector<TBenchPage> pages;
    return pages;
}

// Seconds of every iteration, by measure and page ("Extract/file.pdf/p3"). A measure and its
// reference are timed in the same iterations, so their samples pair up by position.
std::map<std::string, std::vector<double>>& Samples()
{
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

double MedianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::optional<double> Median(const std::string& name)
{
    auto found = Samples().find(name);
    if (found == Samples().end() || found->second.empty())
        return std::nullopt;
    return MedianOf(found->second);
}

// The median of ours / reference over the iterations that timed both (one after the other in
// each); nothing unless both have the same iterations.
std::optional<double> Ratio(const std::string& ours, const std::string& reference)
{
    auto a = Samples().find(ours), b = Samples().find(reference);
    if (a == Samples().end() || b == Samples().end() || a->second.empty() ||
        a->second.size() != b->second.size())
        return std::nullopt;
    std::vector<double> ratios;
    for (size_t i = 0; i < a->second.size(); ++i)
        ratios.push_back(a->second[i] / b->second[i]);
    return MedianOf(ratios);
}

// For measures of separate benchmarks, whose iterations do not pair: median / median.
std::optional<double> RatioOfMedians(const std::string& ours, const std::string& reference)
{
    const std::optional<double> a = Median(ours), b = Median(reference);
    if (!a || !b)
        return std::nullopt;
    return *a / *b;
}

// Most resident memory gained over `before` since the last reset, in megabytes.
double ResidentAdded(double before)
{
    return std::max(0.0, bench::PeakResidentMegabytes() - before);
}

// A piece of work timed by the benchmarks: true when it succeeded.
using TWork = std::function<bool()>;

struct TPairOptions {
    // Run both once untimed first: the first run faults in memory that later runs reuse (the
    // resident growth of ours alone in it is reported).
    bool Warm = false;
    // Both run in this thread: their thread CPU times are kept too, as "cpu:<name>".
    bool InThread = false;
    // Run before every iteration with the clock paused (a fresh view, say).
    TWork Prepare;
    // Further references timed in the same iterations, after ours and the reference.
    std::vector<std::pair<std::string, TWork>> Others;
};

// Times ours and the reference one after the other in every iteration, so that a change of
// the machine's load falls on both alike.
void TimePairs(benchmark::State& state, const std::string& page, const char* oursName,
               const char* refName, const TWork& ours, const TWork& reference,
               const TPairOptions& options)
{
    if (options.Warm) {
        bench::ResetPeakResident();
        const double before = bench::ResidentMegabytes();
        if (!ours()) {
            state.SkipWithError("failed");
            return;
        }
        state.counters["rss_added_MB"] = ResidentAdded(before);
        if (!reference()) {
            state.SkipWithError("reference failed");
            return;
        }
    }
    const std::string oursKey = std::string(oursName) + "/" + page;
    const std::string refKey = std::string(refName) + "/" + page;
    for (auto _ : state) {
        if (options.Prepare) {
            state.PauseTiming();
            const bool prepared = options.Prepare();
            state.ResumeTiming();
            if (!prepared) {
                state.SkipWithError("cannot prepare");
                return;
            }
        }
        double seconds[2], cpu[3];
        const TWork* work[2] = {&ours, &reference};
        cpu[0] = bench::ThreadCpuSeconds();
        for (int i = 0; i < 2; ++i) {
            const auto start = TClock::now();
            if (!(*work[i])()) {
                state.SkipWithError(i == 0 ? "failed" : "reference failed");
                return;
            }
            seconds[i] = SecondsSince(start);
            cpu[i + 1] = bench::ThreadCpuSeconds();
        }
        for (const auto& [name, other] : options.Others) {
            const auto start = TClock::now();
            if (!other()) {
                state.SkipWithError((name + " failed").c_str());
                return;
            }
            Samples()[name + "/" + page].push_back(SecondsSince(start));
        }
        state.SetIterationTime(seconds[0]);
        Samples()[oursKey].push_back(seconds[0]);
        Samples()[refKey].push_back(seconds[1]);
        if (options.InThread) {
            Samples()["cpu:" + oursKey].push_back(cpu[1] - cpu[0]);
            Samples()["cpu:" + refKey].push_back(cpu[2] - cpu[1]);
        }
    }
}

// Operators and operands met, as qpdf's parser hands them over.
class TCountingCallbacks : public QPDFObjectHandle::ParserCallbacks {
public:
    void handleObject(QPDFObjectHandle) override { ++Objects; }
    void handleEOF() override {}
    long long Objects = 0;
};

void BM_Extract(benchmark::State& state, const TBenchPage* page)
{
    TPdfLibrary lib;
    if (lib.LoadFromString(page->Document->Bytes, "") != 1 || lib.SelectPage(page->Page) != 1) {
        state.SkipWithError("cannot load");
        return;
    }
    const TDocLayerOCGArray layers(1, TLayerOCGArray(2));
    const TPdfObject pageDict = lib.PageDictionary();
    int entities = 0;
    const TWork ours = [&] {
        std::string content = lib.GetPageContentToString();
        TPdfFontCollection fonts;
        TPDFParser parser(&fonts);
        parser.FPageString = content;
        parser.FDPI = 150;
        parser.FPageDict = pageDict;
        parser.FDocLayerOCGArray = &layers;
        parser.FEntities.assign(2, TTarnPDFEntityArray());
        parser.Parse();
        benchmark::DoNotOptimize(parser.FEntities.data());
        entities = parser.fEntityNo;
        return true;
    };

    QPDF pdf;
    pdf.setSuppressWarnings(true);
    const std::string& bytes = page->Document->Bytes;
    pdf.processMemoryFile(page->Name.c_str(), bytes.data(), bytes.size());
    QPDFPageObjectHelper helper(pdf.getAllPages().at(static_cast<size_t>(page->Page - 1)));
    long long objects = 0;
    const TWork reference = [&] {
        TCountingCallbacks callbacks;
        helper.parseContents(&callbacks);
        objects = callbacks.Objects;
        return true;
    };
    TimePairs(state, page->Name, "Extract", "QpdfParse", ours, reference, {true, true, {}, {}});
    state.counters["entities"] = entities;
    state.counters["qpdf_objects"] = static_cast<double>(objects);
}

void BM_Store(benchmark::State& state, const TBenchPage* page)
{
    TTarnPDFLibrary lib;
    if (lib.LoadFromString(page->Document->Bytes, "") != 1) {
        state.SkipWithError("cannot load");
        return;
    }
    const int document = lib.SelectedDocument();
    auto parse = [&] {
        lib.SelectPage(page->Page);
        lib.SetPageParsed(page->Page, false);
        lib.SetPageString(lib.GetPageContentToString());
        return lib.ParsePage(150, page->Page, document) == 1;
    };
    if (!parse()) {
        state.SkipWithError("not parsed");
        return;
    }
    for (auto _ : state) {
        const auto start = TClock::now();
        parse();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        Samples()["Store/" + page->Name].push_back(seconds);
    }
    state.counters["entities"] = lib.EntityCount();
}

QSize PageSizeAt(const TPdfLibrary& lib, int resolution)
{
    TSize s = PDFPageBitmapSize(lib.PageWidth(), lib.PageHeight(), lib.PageRotation(), resolution);
    return QSize(s.cx, s.cy);
}

// The render process of the full-page rows, built beside this program.
std::string RenderProcess()
{
    return (std::filesystem::path(bench::OwnExecutable()).parent_path() / "pdf_render").string();
}

// Runs argv to its end (argv[0] looked up in PATH) with standard output discarded, and its
// error output too where `quiet`: true when it exited with status 0.
bool RunDiscardingOutput(std::vector<std::string> args, bool quiet = false)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = 0;
    const bool ran = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ran;
}

// `pdftoppm -r 150` on the page.
std::vector<std::string> Pdftoppm150(const TBenchPage& page)
{
    const std::string number = std::to_string(page.Page);
    std::vector<std::string> args = {"pdftoppm", "-r", "150", "-f", number, "-l", number};
    if (page.CropBox)
        args.push_back("-cropbox");
    args.push_back(page.Document->Path);
    return args;
}

// `mutool draw -r 150` on the page, output discarded: MuPDF's own program renders the page's
// CropBox as we do.
std::vector<std::string> MutoolDraw150(const TBenchPage& page)
{
    return {"mutool",      "draw", "-q", "-r", "150", "-F", "pnm", "-o", "/dev/null",
            page.Document->Path, std::to_string(page.Page)};
}

// The peak resident megabytes of a run of args, or nothing. The kernel counts the pages of the
// process that spawns a program in that program's peak, so a spawn from here would report at
// least this benchmark's resident set: GNU time, a small process, runs it and reports instead.
std::optional<double> PeakResidentOfRun(const std::vector<std::string>& args)
{
    const std::string report =
        (std::filesystem::temp_directory_path() / "tarn_bench_peak_rss.txt").string();
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), args.begin(), args.end());
    double kilobytes = 0;
    if (!RunDiscardingOutput(timed) || !(std::ifstream(report) >> kilobytes))
        return std::nullopt;
    return kilobytes / 1024;
}

void BM_Render150(benchmark::State& state, const TBenchPage* page)
{
    const std::vector<std::string> child = {RenderProcess(), page->Document->Path,
                                            std::to_string(page->Page), "/dev/null"};
    double ourRss = 0;
    const TWork ours = [&] {
        const bench::TChildRun run = bench::RunChild(child);
        double peak = 0;
        if (!run.Succeeded || std::sscanf(run.Output.c_str(), "%lf", &peak) != 1)
            return false;
        ourRss = std::max(ourRss, peak);
        return true;
    };
    const std::vector<std::string> pdftoppm = Pdftoppm150(*page);
    const TWork reference = [&] { return RunDiscardingOutput(pdftoppm); };
    const std::vector<std::string> mutool = MutoolDraw150(*page);
    TPairOptions options;
    options.Others.emplace_back("MutoolDraw150", [&] { return RunDiscardingOutput(mutool, true); });
    TimePairs(state, page->Name, "Render150", "Pdftoppm150", ours, reference, options);
    state.counters["rss_MB"] = ourRss;
    if (const std::optional<double> peak = PeakResidentOfRun(pdftoppm))
        state.counters["pdftoppm_rss_MB"] = *peak;
    state.counters["cropbox"] = page->CropBox ? 1 : 0;
}

// Each side's start-up alone: the render process rendering nothing (page 0) beside `pdftoppm
// -v`, which loads its libraries, prints its version and exits.
void BM_StartUp(benchmark::State& state)
{
    const std::vector<std::string> child = {RenderProcess(), "-", "0", "/dev/null"};
    const TWork ours = [&] { return bench::RunChild(child).Succeeded; };
    const std::vector<std::string> pdftoppm = {"pdftoppm", "-v"};
    const TWork reference = [&] { return RunDiscardingOutput(pdftoppm, true); };
    TimePairs(state, "process", "StartUp", "PdftoppmStartUp", ours, reference, {});
}

// The full page less each side's median start-up, sample by sample: the rendering work.
void AddRendersLessStartUp()
{
    const std::optional<double> ours = Median("StartUp/process"),
                                reference = Median("PdftoppmStartUp/process");
    if (!ours || !reference)
        return;
    for (const TBenchPage& page : Pages()) {
        const auto a = Samples().find("Render150/" + page.Name);
        const auto b = Samples().find("Pdftoppm150/" + page.Name);
        if (a == Samples().end() || b == Samples().end())
            continue;
        for (double s : a->second)
            Samples()["Render150LessStartUp/" + page.Name].push_back(s - *ours);
        for (double s : b->second)
            Samples()["Pdftoppm150LessStartUp/" + page.Name].push_back(s - *reference);
    }
    std::printf("\nStart-up of a render process: ours %.1f ms, pdftoppm %.1f ms (medians)\n",
                *ours * 1e3, *reference * 1e3);
}

// The page source of a viewer with the document open and the page selected (its resolution
// computed as for a drawing opened without one).
class TViewSource {
public:
    explicit TViewSource(const TBenchPage& page)
    {
        image_.QuickPDF = &lib_;
        image_.UsingPDFLibrary = true;
        ok_ = image_.LoadPDFFile(page.Document->Path, page.Page, -1);
        if (ok_) {
            image_.UpdateDPI(-1, -1);
            image_.SetPage(page.Page);
            ok_ = !image_.QuickPDFError && image_.BitmapWidth() > 0;
        }
        if (ok_) {
            // The renderer reads the document before anything is timed: "document loaded".
            lib_.SelectDocument(image_.PDFDocument());
            lib_.SelectPage(page.Page);
            ok_ = lib_.RenderCheck(page.Page) == 1;
        }
    }
    bool Ok() const { return ok_; }
    TTarnVectorImage& Image() { return image_; }
    TTarnPDFLibrary& Library() { return lib_; }

private:
    TTarnPDFLibrary lib_;
    TTarnVectorImage image_;
    bool ok_ = false;
};

// A 1920 x 1080 view centred on the page (or the whole page where it is smaller), in page
// pixels at 100 %.
TRect CentredView(const TTarnVectorImage& image)
{
    const int w = std::min(1920, image.BitmapWidth()), h = std::min(1080, image.BitmapHeight());
    const int left = (image.BitmapWidth() - w) / 2, top = (image.BitmapHeight() - h) / 2;
    return {left, top, left + w, top + h};
}

// One pixel at the page's centre at 100 %, rendered by the library for the view source.
TWork FloorOf(const std::unique_ptr<TViewSource>& source, const TBenchPage& page)
{
    return [&source, &page] {
        TTarnVectorImage& image = source->Image();
        const QSize size(image.BitmapWidth(), image.BitmapHeight());
        QImage pixel;
        return source->Library().RenderPage(
                   page.Page, size, QRect(size.width() / 2, size.height() / 2, 1, 1), pixel) == 1;
    };
}

// A fresh view source of the page, for each iteration.
TWork FreshView(std::unique_ptr<TViewSource>& source, const TBenchPage& page)
{
    return [&source, &page] {
        source = std::make_unique<TViewSource>(page);
        return source->Ok();
    };
}

// The first paint of a fresh view of the page at 100 %, beside one pixel of the same page at
// the same zoom rendered by the library.
void BM_View100(benchmark::State& state, const TBenchPage* page)
{
    QImage screen(1920, 1080, QImage::Format_RGB32);
    std::unique_ptr<TViewSource> source;
    const TWork view = [&] {
        TTarnVectorImage& image = source->Image();
        const TRect shown = CentredView(image);
        const TRect screenRect{0, 0, shown.Width(), shown.Height()};
        QPainter painter(&screen);
        image.PaintCanvas(painter, shown, screenRect, screenRect);
        return image.Tiles().TileCount() > 0;
    };
    const TWork floor = FloorOf(source, *page);
    const TWork fresh = FreshView(source, *page);
    TimePairs(state, page->Name, "View100", "Floor1x1", view, floor, {false, true, fresh, {}});
    if (source && source->Ok()) {
        const TRect shown = CentredView(source->Image());
        state.counters["rendered_per_shown_px"] =
            source->Image().Tiles().HeldBytes() / 4.0 / (double(shown.Width()) * shown.Height());
    }
}

// The view's rectangle rendered by the library in one call, on a fresh document like the
// view's, beside the same one pixel: the part of the view's time that is the library's own.
void BM_LibraryView100(benchmark::State& state, const TBenchPage* page)
{
    std::unique_ptr<TViewSource> source;
    const TWork view = [&] {
        TTarnVectorImage& image = source->Image();
        const TRect shown = CentredView(image);
        QImage pixels;
        return source->Library().RenderPage(
                   page->Page, QSize(image.BitmapWidth(), image.BitmapHeight()),
                   QRect(shown.Left, shown.Top, shown.Width(), shown.Height()), pixels) == 1;
    };
    const TWork floor = FloorOf(source, *page);
    const TWork fresh = FreshView(source, *page);
    TimePairs(state, page->Name, "LibraryView100", "LibraryFloor1x1", view, floor,
              {false, true, fresh, {}});
}

// MuPDF on its own, without the library around it, in this program: the floor of anything
// drawn with it. One context of its own, no locks, one thread; the same minimum line width
// as the component's, so that it draws the same pixels.
class TBareMuPdf {
public:
    TBareMuPdf() : ctx_(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT))
    {
        if (ctx_) {
            fz_register_document_handlers(ctx_);
            // The viewer's pixels: hairlines one device pixel wide, as the component draws
            // them. At a fitted zoom most lines of a sheet are thinner than a pixel.
            fz_set_graphics_min_line_width(ctx_, 1.0f);
        }
    }
    ~TBareMuPdf()
    {
        Close();
        fz_drop_context(ctx_);
    }
    TBareMuPdf(const TBareMuPdf&) = delete;
    TBareMuPdf& operator=(const TBareMuPdf&) = delete;

    bool Open(const std::string& path)
    {
        Close();
        if (!ctx_)
            return false;
        fz_document* doc = nullptr;
        fz_var(doc);
        fz_try(ctx_)
        {
            doc = fz_open_document(ctx_, path.c_str());
        }
        fz_catch(ctx_)
        {
            doc = nullptr;
        }
        doc_ = doc;
        return doc_ != nullptr;
    }
    // Records the page's display list, which Draw uses from then on.
    bool Record(int page)
    {
        fz_display_list* list = nullptr;
        fz_var(list);
        fz_try(ctx_)
        {
            list = fz_new_display_list_from_page_number(ctx_, doc_, page - 1);
        }
        fz_catch(ctx_)
        {
            list = nullptr;
        }
        list_ = list;
        return list_ != nullptr;
    }
    // The pixels of area of the page scaled to `scaled` (its rotated shown area) on white:
    // from the recorded list when there is one, else straight from the page, loaded now.
    bool Draw(int page, QSize scaled, QRect area)
    {
        fz_page* pg = nullptr;
        fz_pixmap* pix = nullptr;
        fz_device* dev = nullptr;
        bool ok = true;
        fz_var(pg);
        fz_var(pix);
        fz_var(dev);
        fz_try(ctx_)
        {
            fz_rect b;
            if (list_) {
                b = fz_bound_display_list(ctx_, list_);
            } else {
                pg = fz_load_page(ctx_, doc_, page - 1);
                b = fz_bound_page(ctx_, pg);
            }
            const fz_matrix ctm =
                fz_concat(fz_translate(-b.x0, -b.y0),
                          fz_scale(static_cast<float>(scaled.width()) / (b.x1 - b.x0),
                                   static_cast<float>(scaled.height()) / (b.y1 - b.y0)));
            const fz_irect box{area.left(), area.top(), area.left() + area.width(),
                               area.top() + area.height()};
            pix = fz_new_pixmap_with_bbox(ctx_, fz_device_rgb(ctx_), box, nullptr, 0);
            fz_clear_pixmap_with_value(ctx_, pix, 255);
            dev = fz_new_draw_device(ctx_, fz_identity, pix);
            if (list_)
                fz_run_display_list(ctx_, list_, dev, ctm, fz_rect_from_irect(box), nullptr);
            else
                fz_run_page(ctx_, pg, dev, ctm, nullptr);
            fz_close_device(ctx_, dev);
        }
        fz_always(ctx_)
        {
            fz_drop_device(ctx_, dev);
            fz_drop_pixmap(ctx_, pix);
            fz_drop_page(ctx_, pg);
        }
        fz_catch(ctx_)
        {
            ok = false;
        }
        return ok;
    }

private:
    void Close()
    {
        if (list_)
            fz_drop_display_list(ctx_, list_);
        list_ = nullptr;
        if (doc_)
            fz_drop_document(ctx_, doc_);
        doc_ = nullptr;
    }

    fz_context* ctx_;
    fz_document* doc_ = nullptr;
    fz_display_list* list_ = nullptr;
};

constexpr QSize kScreen(1920, 1080);

// The page fitted into the screen, centred, its shape kept.
struct TFittedView {
    TRect Source;
    TRect Dest;
    QSize Scaled;
};
TFittedView FittedView(const TTarnVectorImage& image)
{
    const int bw = image.BitmapWidth(), bh = image.BitmapHeight();
    const double z = std::min(double(kScreen.width()) / bw, double(kScreen.height()) / bh);
    const int w = std::max(1, static_cast<int>(std::lround(bw * z)));
    const int h = std::max(1, static_cast<int>(std::lround(bh * z)));
    const int left = (kScreen.width() - w) / 2, top = (kScreen.height() - h) / 2;
    return {{0, 0, bw, bh}, {left, top, left + w, top + h}, QSize(w, h)};
}

// A viewer's paint through the render thread, to the moment its pixels are on the screen: the
// paint that asks for them, the wait for the render, and the paint that shows them. clip is
// the part of the screen painted (a pan paints only what came into view). The drawing runs on
// the render thread, so this thread's processor time says nothing: wall time only.
bool PaintViewToTheEnd(TTarnVectorImage& image, QImage& screen, const TRect& source,
                       const TRect& dest, const QRect& clip)
{
    const TRect client{0, 0, screen.width(), screen.height()};
    {
        QPainter painter(&screen);
        painter.setClipRect(clip);
        image.PaintViewCanvas(painter, source, dest, client);
    }
    // A view drawn while the paint waited is on the screen now; the viewer paints again only
    // when pixels arrive later.
    if (image.ViewRenderPending()) {
        image.WaitForViewRender();
        QPainter painter(&screen);
        painter.setClipRect(clip);
        image.PaintViewCanvas(painter, source, dest, client);
    }
    return !image.ViewRenderPending() && image.ViewTiles().TileCount() > 0;
}

// pdftoppm rendering one page's pixels of a scaled size, the whole job as a process.
std::vector<std::string> PdftoppmScaled(const TBenchPage& page, QSize scaled)
{
    const std::string number = std::to_string(page.Page);
    std::vector<std::string> args = {"pdftoppm",
                                     "-scale-to-x",
                                     std::to_string(scaled.width()),
                                     "-scale-to-y",
                                     std::to_string(scaled.height()),
                                     "-f",
                                     number,
                                     "-l",
                                     number};
    if (page.CropBox)
        args.push_back("-cropbox");
    args.push_back(page.Document->Path);
    return args;
}

// The fitted view of a page whose document is open (the renderer has read it; the page's
// drawing is not recorded yet), to its pixels on the screen; beside bare MuPDF loading and
// drawing the page at that size, its document open too, and pdftoppm at that size.
void BM_ViewFitted(benchmark::State& state, const TBenchPage* page)
{
    QImage screen(kScreen, QImage::Format_RGB32);
    std::unique_ptr<TViewSource> source;
    TBareMuPdf bare;
    TFittedView fit;
    const TWork prepare = [&] {
        source = std::make_unique<TViewSource>(*page);
        if (!source->Ok() || !bare.Open(page->Document->Path))
            return false;
        fit = FittedView(source->Image());
        return true;
    };
    const TWork ours = [&] {
        return PaintViewToTheEnd(source->Image(), screen, fit.Source, fit.Dest,
                                 QRect(QPoint(0, 0), kScreen));
    };
    const TWork floor = [&] {
        return bare.Draw(page->Page, fit.Scaled, QRect(QPoint(0, 0), fit.Scaled));
    };
    const TWork pdftoppm = [&] { return RunDiscardingOutput(PdftoppmScaled(*page, fit.Scaled)); };
    TimePairs(state, page->Name, "ViewFitted", "BareFitted", ours, floor,
              {false, false, prepare, {{"PdftoppmFitted", pdftoppm}}});
}

// The 1920 x 1080 view at 100 % (as View100) panned by 256 pixels to the right once its
// pixels are shown: the viewer paints the 256 columns that came into view; beside bare MuPDF
// drawing those columns from the page's recorded list, and pdftoppm cropping them out of the
// page at the same resolution.
void BM_ViewPan256(benchmark::State& state, const TBenchPage* page)
{
    QImage screen(kScreen, QImage::Format_RGB32);
    std::unique_ptr<TViewSource> source;
    TBareMuPdf bare;
    TRect shown, panned;
    QRect strip; // page pixels
    const TWork prepare = [&] {
        source = std::make_unique<TViewSource>(*page);
        if (!source->Ok())
            return false;
        TTarnVectorImage& image = source->Image();
        shown = CentredView(image);
        const int shift = std::min(256, image.BitmapWidth() - shown.Right);
        if (shift <= 0)
            return false; // the page is no wider than the view: a pan shows no more of it
        panned = {shown.Left + shift, shown.Top, shown.Right + shift, shown.Bottom};
        strip = QRect(shown.Right, shown.Top, shift, shown.Height());
        const TRect screenRect{0, 0, shown.Width(), shown.Height()};
        return PaintViewToTheEnd(image, screen, shown, screenRect,
                                 QRect(0, 0, shown.Width(), shown.Height())) &&
               bare.Open(page->Document->Path) && bare.Record(page->Page);
    };
    const TWork ours = [&] {
        const TRect screenRect{0, 0, panned.Width(), panned.Height()};
        return PaintViewToTheEnd(source->Image(), screen, panned, screenRect,
                                 QRect(panned.Width() - strip.width(), 0, strip.width(),
                                       strip.height()));
    };
    const TWork floor = [&] {
        TTarnVectorImage& image = source->Image();
        return bare.Draw(page->Page, QSize(image.BitmapWidth(), image.BitmapHeight()), strip);
    };
    const TWork pdftoppm = [&] {
        TTarnVectorImage& image = source->Image();
        std::vector<std::string> args =
            PdftoppmScaled(*page, QSize(image.BitmapWidth(), image.BitmapHeight()));
        const std::vector<std::string> crop = {"-x", std::to_string(strip.left()),
                                               "-y", std::to_string(strip.top()),
                                               "-W", std::to_string(strip.width()),
                                               "-H", std::to_string(strip.height())};
        args.insert(args.begin() + 1, crop.begin(), crop.end());
        return RunDiscardingOutput(args);
    };
    TimePairs(state, page->Name, "ViewPan256", "BarePan256", ours, floor,
              {false, false, prepare, {{"PdftoppmPan256", pdftoppm}}});
}

// The View100 view painted the viewer's way (render thread, wait, paint) to its pixels on the
// screen. kept: the page was shown fitted before, so its drawing is recorded; beside
// BareView100Kept, MuPDF alone drawing the same area from a list it recorded. Otherwise the
// view is the page's first (the render thread records the drawing in the call); beside
// BareView100First, MuPDF alone loading the page and drawing the area straight from it.
void BM_ViewAt100(benchmark::State& state, const TBenchPage* page, bool kept)
{
    QImage screen(kScreen, QImage::Format_RGB32);
    std::unique_ptr<TViewSource> source;
    TBareMuPdf bare;
    TRect shown;
    const TWork prepare = [&] {
        source = std::make_unique<TViewSource>(*page);
        if (!source->Ok() || !bare.Open(page->Document->Path))
            return false;
        TTarnVectorImage& image = source->Image();
        shown = CentredView(image);
        if (!kept)
            return true;
        const TFittedView fit = FittedView(image);
        return PaintViewToTheEnd(image, screen, fit.Source, fit.Dest,
                                 QRect(QPoint(0, 0), kScreen)) &&
               bare.Record(page->Page);
    };
    const TWork ours = [&] {
        const TRect screenRect{0, 0, shown.Width(), shown.Height()};
        return PaintViewToTheEnd(source->Image(), screen, shown, screenRect,
                                 QRect(0, 0, shown.Width(), shown.Height()));
    };
    const TWork floor = [&] {
        TTarnVectorImage& image = source->Image();
        return bare.Draw(page->Page, QSize(image.BitmapWidth(), image.BitmapHeight()),
                         QRect(shown.Left, shown.Top, shown.Width(), shown.Height()));
    };
    TimePairs(state, page->Name, kept ? "View100Kept" : "View100First",
              kept ? "BareView100Kept" : "BareView100First", ours, floor,
              {false, false, prepare, {}});
}

// Opening a page to its first fitted paint on the screen: the document loaded, the page
// selected as a viewer selects it, its drawing recorded and the view drawn;
// beside bare MuPDF opening the document and drawing the page at that size, and pdftoppm.
void BM_FirstPaint(benchmark::State& state, const TBenchPage* page)
{
    QImage screen(kScreen, QImage::Format_RGB32);
    std::unique_ptr<TViewSource> source;
    TFittedView fit;
    {
        TViewSource probe(*page);
        if (!probe.Ok()) {
            state.SkipWithError("cannot open");
            return;
        }
        fit = FittedView(probe.Image());
    }
    const TWork ours = [&] {
        source = std::make_unique<TViewSource>(*page);
        return source->Ok() && PaintViewToTheEnd(source->Image(), screen, fit.Source, fit.Dest,
                                                  QRect(QPoint(0, 0), kScreen));
    };
    const TWork floor = [&] {
        TBareMuPdf bare;
        return bare.Open(page->Document->Path) &&
               bare.Draw(page->Page, fit.Scaled, QRect(QPoint(0, 0), fit.Scaled));
    };
    const TWork pdftoppm = [&] { return RunDiscardingOutput(PdftoppmScaled(*page, fit.Scaled)); };
    const TWork drop = [&] {
        source.reset();
        return true;
    };
    TimePairs(state, page->Name, "FirstPaint", "BareFirstPaint", ours, floor,
              {false, false, drop, {{"PdftoppmFirstPaint", pdftoppm}}});
}

// Runs this program again to open a set of drawings in the viewer: the option, then the files.
const char* const ViewSetOption = "--view-set-memory";

// The child's side of ViewSetMemory: every page of every file shown as a person looks at a set
// of sheets, fitted to the screen and then at 100 % at its centre, each file a drawing kept
// open. Prints the resident megabytes before anything was opened, the process's peak and the
// resident at the end.
int ViewSetInThisProcess(const std::vector<std::string>& files)
{
    const double before = bench::ResidentMegabytes();
    QImage screen(kScreen, QImage::Format_RGB32);
    TTarnPDFLibrary lib;
    std::vector<std::unique_ptr<TTarnVectorImage>> drawings;
    for (const std::string& file : files) {
        auto image = std::make_unique<TTarnVectorImage>();
        image->QuickPDF = &lib;
        image->UsingPDFLibrary = true;
        if (!image->LoadPDFFile(file, 1, -1) || lib.SelectDocument(image->PDFDocument()) != 1) {
            std::fprintf(stderr, "%s does not open\n", file.c_str());
            return 1;
        }
        const int pages = lib.PageCount();
        for (int p = 1; p <= pages; ++p) {
            image->UpdateDPI(-1, -1);
            image->SetPage(p);
            if (image->QuickPDFError || image->BitmapWidth() <= 0)
                return 1;
            const TFittedView fit = FittedView(*image);
            const TRect shown = CentredView(*image);
            const TRect shownOnScreen{0, 0, shown.Width(), shown.Height()};
            if (!PaintViewToTheEnd(*image, screen, fit.Source, fit.Dest,
                                   QRect(QPoint(0, 0), kScreen)) ||
                !PaintViewToTheEnd(*image, screen, shown, shownOnScreen,
                                   QRect(0, 0, shown.Width(), shown.Height()))) {
                std::fprintf(stderr, "%s page %d is not shown\n", file.c_str(), p);
                return 1;
            }
        }
        drawings.push_back(std::move(image));
    }
    std::printf("%.3f %.3f %.3f\n", before, bench::PeakResidentMegabytes(),
                bench::ResidentMegabytes());
    return 0;
}

// The E1 sheets of the fixtures, each a file whose name says "archE1".
std::vector<std::string> E1Set()
{
    std::vector<std::string> files;
    for (const TBenchDocument& doc : Documents())
        if (doc.Name.find("archE1") != std::string::npos)
            files.push_back(doc.Path);
    return files;
}

// Peak resident memory of a process that opens the E1 set in the viewer (see the child above).
void BM_ViewSetMemory(benchmark::State& state)
{
    std::vector<std::string> child = {bench::OwnExecutable(), ViewSetOption};
    const std::vector<std::string> files = E1Set();
    if (files.empty()) {
        state.SkipWithError("no E1 sheets among the fixtures");
        return;
    }
    child.insert(child.end(), files.begin(), files.end());
    double before = 0, peak = 0, end = 0;
    for (auto _ : state) {
        const bench::TChildRun run = bench::RunChild(child);
        if (!run.Succeeded ||
            std::sscanf(run.Output.c_str(), "%lf %lf %lf", &before, &peak, &end) != 3) {
            state.SkipWithError("the viewer process failed");
            return;
        }
        state.SetIterationTime(run.Seconds);
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["start_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["end_MB"] = end;
}

// Our full page at 150 dpi beside pdftoppm's, once per page (see PixelsOff above).
void BM_PixelsOff(benchmark::State& state, const TBenchPage* page)
{
    TPdfLibrary lib;
    QImage ours;
    if (lib.LoadFromString(page->Document->Bytes, "") != 1 || lib.SelectPage(page->Page) != 1 ||
        lib.RenderPage(page->Page, PageSizeAt(lib, 150), QRect(), ours) != 1) {
        state.SkipWithError("cannot render");
        return;
    }
    const std::string stem =
        (std::filesystem::temp_directory_path() / "tarn_bench_pdftoppm").string();
    std::vector<std::string> args = Pdftoppm150(*page);
    args.insert(args.end() - 1, "-singlefile");
    args.push_back(stem);
    // pdftoppm's image of a large sheet is beyond Qt's default reading limit.
    QImageReader::setAllocationLimit(2048);
    QImage theirs;
    if (!RunDiscardingOutput(args) || !theirs.load(QString::fromStdString(stem + ".ppm"))) {
        state.SkipWithError("pdftoppm failed");
        return;
    }
    theirs.convertTo(QImage::Format_RGB32);
    const int w = std::min(ours.width(), theirs.width());
    const int h = std::min(ours.height(), theirs.height());
    long long off = 0, lost = 0;
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(theirs.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int dr = std::abs(qRed(a[x]) - qRed(b[x]));
            const int dg = std::abs(qGreen(a[x]) - qGreen(b[x]));
            const int db = std::abs(qBlue(a[x]) - qBlue(b[x]));
            off += std::max({dr, dg, db}) > 32;
            lost += qGray(b[x]) < 128 && qGray(a[x]) >= 224;
        }
    }
    for (auto _ : state) {
    }
    const double pixels = double(w) * h;
    Samples()["PixelsOff/" + page->Name].push_back(off / pixels);
    Samples()["DarkLost/" + page->Name].push_back(lost / pixels);
    state.counters["off_pct"] = 100.0 * off / pixels;
    state.counters["dark_there_light_here_pct"] = 100.0 * lost / pixels;
    state.counters["size_differs"] = ours.size() != theirs.size();
}

// The median and worst page of a share kept by BM_PixelsOff, in per cent.
void PrintShares(const char* title, const char* key)
{
    std::vector<std::pair<double, std::string>> shares;
    for (const TBenchPage& page : Pages())
        if (auto v = Median(std::string(key) + "/" + page.Name))
            shares.emplace_back(*v * 100, page.Name);
    if (shares.empty())
        return;
    std::sort(shares.begin(), shares.end());
    std::printf("\n%s: median page %.3f %%, worst %.3f %% (%s), %zu pages\n", title,
                shares[shares.size() / 2].first, shares.back().first,
                shares.back().second.c_str(), shares.size());
}

// Each measure timed in the same iterations as its reference.
constexpr std::pair<const char*, const char*> kPairs[] = {
    {"Extract", "QpdfParse"},
    {"Render150", "Pdftoppm150"},
    {"Render150", "MutoolDraw150"},
    {"StartUp", "PdftoppmStartUp"},
    {"View100", "Floor1x1"},
    {"LibraryView100", "LibraryFloor1x1"},
    {"ViewFitted", "BareFitted"},
    {"ViewFitted", "PdftoppmFitted"},
    {"View100Kept", "BareView100Kept"},
    {"View100First", "BareView100First"},
    {"ViewPan256", "BarePan256"},
    {"ViewPan256", "PdftoppmPan256"},
    {"FirstPaint", "BareFirstPaint"},
    {"FirstPaint", "PdftoppmFirstPaint"}};

// Prints real time only: a CPU column would count our process and not the reference's.
class TWallTimeReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override
    {
        std::printf("%d x %.0f MHz CPU, load average %.1f\n%-64s %10s %6s  counters\n",
                    context.cpu_info.num_cpus, context.cpu_info.cycles_per_second / 1e6,
                    context.cpu_info.load_avg.empty() ? 0.0 : context.cpu_info.load_avg[0],
                    "benchmark", "median ms", "iters");
        return true;
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.error_occurred) {
                std::printf("%-72s ERROR %s\n", name.c_str(), run.error_message.c_str());
                continue;
            }
            const std::optional<double> median = Median(name);
            std::printf("%-64s %10.3f %6lld ", name.c_str(), median ? *median * 1000 : 0.0,
                        static_cast<long long>(run.iterations));
            const size_t slash = std::min(name.find('/'), name.size());
            const std::string measure = name.substr(0, slash);
            const std::string page = name.substr(slash);
            for (const auto& [ours, reference] : kPairs)
                if (measure == ours)
                    if (auto ref = Median(reference + page)) {
                        std::printf(" %s_ms=%.4g ratio=%.3f", reference, *ref * 1000,
                                    Ratio(name, reference + page).value_or(0));
                        if (auto cpu = Ratio("cpu:" + name, std::string("cpu:") + reference + page))
                            std::printf(" thread_cpu_ratio=%.3f", *cpu);
                    }
            for (const auto& [key, counter] : run.counters)
                std::printf(" %s=%.4g", key.c_str(), counter.value);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
};

// Per document: the worst page's ratio, the ratio of the totals (of the per-page medians) and
// the median page ratio of ours / reference, over the pages where both were measured. A page's
// ratio is the median of its per-iteration ratios when both were timed together (paired), else
// the ratio of their medians.
void PrintRatios(const char* title, const char* ours, const char* reference, bool paired = true)
{
    std::printf("\n%s (%s / %s, %s)\n%-52s %5s %10s %10s %8s %8s %8s\n", title, ours, reference,
                paired ? "median of the per-iteration ratios"
                       : "ratio of the medians, separate runs",
                "document", "pages", "ours ms", "ref ms", "worst", "total", "median");
    std::vector<double> all;
    for (const TBenchDocument& doc : Documents()) {
        double sumOurs = 0, sumRef = 0, worst = 0;
        std::vector<double> ratios;
        for (const TBenchPage& page : Pages()) {
            if (page.Document != &doc)
                continue;
            const std::string a = std::string(ours) + "/" + page.Name;
            const std::string b = std::string(reference) + "/" + page.Name;
            const std::optional<double> ratio = paired ? Ratio(a, b) : RatioOfMedians(a, b);
            if (!ratio)
                continue;
            sumOurs += *Median(a);
            sumRef += *Median(b);
            ratios.push_back(*ratio);
            worst = std::max(worst, *ratio);
        }
        if (ratios.empty())
            continue;
        all.insert(all.end(), ratios.begin(), ratios.end());
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-52s %5zu %10.1f %10.1f %8.3f %8.3f %8.3f\n", doc.Name.c_str(), ratios.size(),
                    sumOurs * 1000, sumRef * 1000, worst, sumOurs / sumRef,
                    ratios[ratios.size() / 2]);
    }
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        std::printf("%-52s %5zu %10s %10s %8.3f %8s %8.3f\n", "all pages", all.size(), "", "",
                    all.back(), "", all[all.size() / 2]);
    }
}

void AddDocument(std::string name, std::string path, std::string bytes)
{
    TBenchDocument doc;
    doc.Name = std::move(name);
    doc.Path = std::move(path);
    doc.Bytes = std::move(bytes);
    Documents().push_back(std::move(doc));
}

void RegisterBenchmarks()
{
    // The generated page is written out so that the renderers can open it.
    const std::string generated =
        (std::filesystem::temp_directory_path() / "tarn_bench_1e6.pdf").string();
    AddDocument("generated_1e6_segments", generated, GeneratedPdf(100000));
    std::ofstream(generated, std::ios::binary) << Documents().back().Bytes;

    const std::string folder = std::string(TARN_FIXTURES_DIR) + "/pdf";
    if (std::filesystem::is_directory(folder)) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".pdf")
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            AddDocument(std::filesystem::path(f).filename().string(), f, ReadFile(f));
    } else {
        std::fprintf(stderr, "real-world drawings not found in %s; generated page only\n",
                     folder.c_str());
    }

    for (TBenchDocument& doc : Documents()) {
        TPdfLibrary lib;
        if (lib.LoadFromString(doc.Bytes, "") != 1) {
            std::fprintf(stderr, "%s does not load; left out\n", doc.Name.c_str());
            continue;
        }
        doc.OptionalContent = lib.GetOCGConfigOrderCount(1) > 0;
        for (int p = 1; p <= lib.PageCount(); ++p) {
            lib.SelectPage(p);
            TBenchPage page;
            page.Document = &doc;
            page.Page = p;
            page.CropBox = !PdfInheritedKey(lib.PageDictionary(), "CropBox").IsNull();
            page.Name = doc.Name + "/p" + std::to_string(p);
            Pages().push_back(std::move(page));
        }
    }

    benchmark::RegisterBenchmark("StartUp/process", BM_StartUp)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("ViewSetMemory/E1", BM_ViewSetMemory)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const TBenchPage& p : Pages()) {
        const bool large = p.Document->Name.rfind("generated", 0) == 0;
        auto add = [&](const std::string& name, auto fn) {
            return benchmark::RegisterBenchmark((name + "/" + p.Name).c_str(), fn, &p)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        };
        // Interpreting the generated page takes seconds; a few runs of it are enough.
        auto parse = [large](benchmark::internal::Benchmark* b) {
            if (large)
                b->Iterations(3);
            else
                b->MinTime(0.2);
        };
        parse(add("Extract", BM_Extract));
        if (p.Document->OptionalContent)
            parse(add("Store", BM_Store));
        add("Render150", BM_Render150)->Iterations(5);
        add("View100", BM_View100)->Iterations(5);
        add("LibraryView100", BM_LibraryView100)->Iterations(5);
        // The views of small pages take a few milliseconds, where one preempted iteration
        // moves a median of five: nine pairs.
        const int views = large ? 5 : 9;
        add("ViewFitted", BM_ViewFitted)->Iterations(views);
        add("View100Kept", [](benchmark::State& st, const TBenchPage* pg) {
            BM_ViewAt100(st, pg, true);
        })->Iterations(views);
        add("View100First", [](benchmark::State& st, const TBenchPage* pg) {
            BM_ViewAt100(st, pg, false);
        })->Iterations(views);
        add("ViewPan256", BM_ViewPan256)->Iterations(views);
        add("FirstPaint", BM_FirstPaint)->Iterations(large ? 2 : 5);
        add("PixelsOff", BM_PixelsOff)->Iterations(1);
    }
}

} // namespace
} // namespace tarn

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 2 && std::strcmp(argv[1], tarn::ViewSetOption) == 0) {
        QApplication app(argc, argv);
        return tarn::ViewSetInThisProcess(std::vector<std::string>(argv + 2, argv + argc));
    }
    QApplication app(argc, argv);
    tarn::RegisterBenchmarks();
    benchmark::Initialize(&argc, argv);
    tarn::TWallTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    tarn::PrintRatios("Vector extraction, wall time", "Extract", "QpdfParse");
    tarn::PrintRatios("Vector extraction, thread CPU time", "cpu:Extract", "cpu:QpdfParse");
    tarn::PrintRatios("Full page at 150 dpi, whole process", "Render150", "Pdftoppm150");
    tarn::PrintRatios("Full page at 150 dpi, whole process, beside MuPDF's own program",
                      "Render150", "MutoolDraw150");
    tarn::AddRendersLessStartUp();
    tarn::PrintRatios("Full page at 150 dpi, less each side's start-up", "Render150LessStartUp",
                      "Pdftoppm150LessStartUp");
    tarn::PrintRatios("Visible 1920 x 1080 at 100 %, document loaded / full page process",
                      "View100", "Render150", false);
    tarn::PrintRatios("Visible 1920 x 1080 at 100 % / the library's floor", "View100", "Floor1x1");
    tarn::PrintRatios("The same, thread CPU time", "cpu:View100", "cpu:Floor1x1");
    tarn::PrintRatios("The same area rendered by the library in one call / its floor",
                      "LibraryView100", "LibraryFloor1x1");
    tarn::PrintRatios("Our view / the library's own render of the same area", "View100",
                      "LibraryView100", false);
    tarn::PrintRatios("Fitted 1920 x 1080 view, document open, to the screen / bare MuPDF",
                      "ViewFitted", "BareFitted");
    tarn::PrintRatios("The same / pdftoppm at that size (whole process)", "ViewFitted",
                      "PdftoppmFitted");
    tarn::PrintRatios("The 100 % view, drawing kept, to the screen / bare MuPDF from its list",
                      "View100Kept", "BareView100Kept");
    tarn::PrintRatios("The 100 % view as the page's first, to the screen / bare MuPDF from the page",
                      "View100First", "BareView100First");
    tarn::PrintRatios("256 px pan of the 100 % view, to the screen / bare MuPDF from its list",
                      "ViewPan256", "BarePan256");
    tarn::PrintRatios("The same / pdftoppm cropping those columns (whole process)", "ViewPan256",
                      "PdftoppmPan256");
    tarn::PrintRatios("Opening a page to its first fitted paint / bare MuPDF open and draw",
                      "FirstPaint", "BareFirstPaint");
    tarn::PrintRatios("The same / pdftoppm at that size (whole process)", "FirstPaint",
                      "PdftoppmFirstPaint");
    tarn::PrintShares("Pixels off by more than 32 from pdftoppm at 150 dpi", "PixelsOff");
    tarn::PrintShares("Dark in pdftoppm's, paper in ours", "DarkLost");
    return 0;
}
