// PDF extraction and rendering against reference tools on the same page in the same run:
//   Parse/<page>      our content interpreter (decoding the content included)
//   QpdfParse/<page>  qpdf's own content parser on the same page, callbacks doing nothing
//   Render150/<file>  loading the file and rendering page 1 at 150 dpi with our library
//   Pdftoppm150/<file> the same page by `pdftoppm -r 150` (a process, output discarded)
// Pages: a generated vector page with 10^6 path segments and page 1 of every real drawing in
// the fixtures folder. The counter peak_MB is the most heap memory held above the start.

#include "bench/common/HeapCounter.h"
#include "display/pdf/PDFParser.h"
#include "display/pdf/PDFRenderResolution.h"
#include "display/pdf/TarnPDFLibrary.h"
#include "platform/pdf/PdfFontCollection.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarn {
namespace {

// A 1-layer page of `paths` polylines of 10 segments each, inside one group.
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

struct TBenchPage {
    std::string Name;
    std::string Bytes;
    std::string Path; // "" for the generated page
};

std::vector<TBenchPage>& BenchPages()
{
    static std::vector<TBenchPage> pages;
    return pages;
}

// Our interpreter on page 1, every entity emitted into one layer.
void BM_Parse(benchmark::State& state, const TBenchPage* page)
{
    TTarnPDFLibrary lib;
    if (lib.LoadFromString(page->Bytes, "") != 1) {
        state.SkipWithError("cannot load");
        return;
    }
    lib.SelectPage(1);
    TDocLayerOCGArray layers(1, TLayerOCGArray(2));
    long long peak = 0;
    int entities = 0;
    for (auto _ : state) {
        const long long base = bench::HeapHeld();
        bench::ResetHeapPeak();
        std::string content = lib.GetPageContentToString();
        TPdfFontCollection fonts;
        TPDFParser parser(&fonts);
        parser.FPageString = content;
        parser.FDPI = 150;
        parser.FPageDict = lib.PageDictionary();
        parser.FDocLayerOCGArray = &layers;
        parser.FEntities.assign(2, TTarnPDFEntityArray());
        parser.Parse();
        entities = parser.fEntityNo;
        benchmark::DoNotOptimize(parser.FEntities.data());
        peak = std::max(peak, bench::HeapPeak() - base);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["entities"] = entities;
}

// The whole extraction as the page source runs it: the page's content, the layer table
// from the document's "Order", the group lookups and the store, through the library. A
// document without optional content has no layer to store entities in: it counts none.
void BM_ParsePage(benchmark::State& state, const TBenchPage* page)
{
    TTarnPDFLibrary lib;
    if (lib.LoadFromString(page->Bytes, "") != 1) {
        state.SkipWithError("cannot load");
        return;
    }
    const int document = lib.SelectedDocument();
    lib.SelectPage(1);
    long long peak = 0;
    for (auto _ : state) {
        const long long base = bench::HeapHeld();
        bench::ResetHeapPeak();
        lib.SetPageParsed(1, false);
        lib.SetPageString(lib.GetPageContentToString());
        if (lib.ParsePage(150, 1, document) != 1) {
            state.SkipWithError("not parsed");
            return;
        }
        peak = std::max(peak, bench::HeapPeak() - base);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["entities"] = lib.EntityCount();
}

// qpdf's content parser on the same page, the callbacks counting tokens only.
class TCountingCallbacks : public QPDFObjectHandle::ParserCallbacks {
public:
    void handleObject(QPDFObjectHandle) override { ++Objects; }
    void handleEOF() override {}
    long long Objects = 0;
};

void BM_QpdfParse(benchmark::State& state, const TBenchPage* page)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile(page->Name.c_str(), page->Bytes.data(), page->Bytes.size());
    QPDFPageObjectHelper first(pdf.getAllPages().at(0));
    long long peak = 0;
    long long objects = 0;
    for (auto _ : state) {
        const long long base = bench::HeapHeld();
        bench::ResetHeapPeak();
        TCountingCallbacks callbacks;
        first.parseContents(&callbacks);
        objects = callbacks.Objects;
        peak = std::max(peak, bench::HeapPeak() - base);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["objects"] = static_cast<double>(objects);
}

QSize Size150(TPdfLibrary& lib)
{
    TSize s = PDFPageBitmapSize(lib.PageWidth(), lib.PageHeight(), lib.PageRotation(), 150);
    return QSize(s.cx, s.cy);
}

void BM_Render150(benchmark::State& state, const TBenchPage* page)
{
    for (auto _ : state) {
        TPdfLibrary lib;
        if (lib.LoadFromFile(page->Path, "") != 1) {
            state.SkipWithError("cannot load");
            return;
        }
        QImage img;
        if (lib.RenderPage(1, Size150(lib), QRect(), img) != 1) {
            state.SkipWithError(lib.LastRenderError().c_str());
            return;
        }
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_Pdftoppm150(benchmark::State& state, const TBenchPage* page)
{
    const std::string command = "pdftoppm -r 150 -f 1 -l 1 '" + page->Path + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("pdftoppm failed");
            return;
        }
    }
}

void RegisterBenchmarks()
{
    auto& pages = BenchPages();
    pages.push_back({"generated_1e6_segments", GeneratedPdf(100000), ""});
    const std::string folder = std::string(TARN_FIXTURES_DIR) + "/pdf";
    if (std::filesystem::is_directory(folder)) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".pdf")
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            pages.push_back({std::filesystem::path(f).filename().string(), ReadFile(f), f});
    } else {
        std::fprintf(stderr, "real-world drawings not found in %s; generated page only\n",
                     folder.c_str());
    }
    // The generated page is also written out so that the render benchmarks can open it.
    std::string generated =
        (std::filesystem::temp_directory_path() / "tarn_bench_1e6.pdf").string();
    std::ofstream(generated, std::ios::binary) << pages[0].Bytes;
    pages[0].Path = generated;

    for (const auto& p : pages) {
        benchmark::RegisterBenchmark(("Parse/" + p.Name).c_str(), BM_Parse, &p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ParsePage/" + p.Name).c_str(), BM_ParsePage, &p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("QpdfParse/" + p.Name).c_str(), BM_QpdfParse, &p)
            ->Unit(benchmark::kMillisecond);
    }
    for (const auto& p : pages) {
        benchmark::RegisterBenchmark(("Render150/" + p.Name).c_str(), BM_Render150, &p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Pdftoppm150/" + p.Name).c_str(), BM_Pdftoppm150, &p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

} // namespace
} // namespace tarn

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tarn::RegisterBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
