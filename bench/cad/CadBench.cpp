// CAD drawings of a building floor: generated ASCII DXF files of 10^4, 10^5 and 10^6 entities
// (lines, polylines with arcs, circles, arcs, texts and block inserts over 200 x 120 metres in
// millimetres, on 24 layers), written as AutoCAD 2000 (AC1015) files are: every table, table
// entry, block and entity with its handle, owner and subclass markers, and the named object
// dictionary with the model and paper layouts. Per size, side by side in one run:
//   WcLines/<n>    `wc -l` on the file, as a child process: the floor of reading its lines
//                  (empty_input_ms: the same on an empty input in the same iterations, the
//                  cost of the process, which our loads timed inside their process do not pay)
//   ScanGroups/<n> our own group splitter alone over the mapped file: the floor of parsing
//   FirstLoad/<n>  reading the drawing in a fresh process (this program run again): the load's
//                  time, and the resident memory it added to that process at its peak and
//                  after the load
//   Load/<n>       reading it again in this process after a first load (the heap is warm)
// and on 10^6 entities: building the spatial index; the first fitted draw after a load, which
// finds every entity's box (what a user waits for after opening the drawing), and the first
// zoomed draw after it, which builds the index (first_zoomed_ms); drawing the fitted view
// again and a view zoomed 50 times into a 1920 x 1080 image (large drawings are drawn in bands
// on worker threads); and an object snap. Times are wall-clock (the report has no processor
// time column: the default one counts the main thread only, while loads and draws use every
// core; process_cpu_ms counts them all); a summary of the ratios, the number of hardware
// threads and the load average follows the runs.
// Texts: 10^5 TEXT entities (room tags of 1000 values, or every value its own) read in a fresh
// process beside 10^5 lines read the same way in the same iterations: what bounding texts in
// the font that draws them adds to a first load (us_per_text).
#include "bench/common/ChildProcess.h"
#include "bench/common/Median.h"
#include "bench/common/ProcessMemory.h"
#include "bench/common/ProcessTime.h"
#include "platform/cad/CadFileLoader.h"
#include "platform/cad/DxfGroupReader.h"
#include "platform/cad/MappedFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tarn;

constexpr double Width = 200000;
constexpr double Height = 120000;
constexpr int Layers = 24;
constexpr int LargestCount = 1000000;
const char* const FirstLoadOption = "--first-load=";

// Writes the groups of an ASCII DXF file: the code right-aligned in three columns, then the
// value, each on its own line, as AutoCAD writes them:
//   " 10"
//   "1520.250"
class TDxfWriter {
public:
    explicit TDxfWriter(std::ostream& out) : out_(out) {}

    void Put(int code, const char* value) { Code(code) << value << '\n'; }
    void Put(int code, const std::string& value) { Put(code, value.c_str()); }
    void Put(int code, int value) { Code(code) << value << '\n'; }
    void Put(int code, double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", value);
        Put(code, text);
    }
    void Handle(int code, uint64_t handle)
    {
        char text[20];
        std::snprintf(text, sizeof text, "%" PRIX64, handle);
        Put(code, text);
    }
    void Point(int code, double x, double y)
    {
        Put(code, x);
        Put(code + 10, y);
        Put(code + 20, 0.0);
    }

private:
    std::ostream& Code(int code)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%3d\n", code);
        return out_ << text;
    }

    std::ostream& out_;
};

// Handles of the tables, dictionaries and block records; the other table entries, blocks and
// the entities inside blocks count from 0x20, the entities of the model space from 0x1000.
enum : uint64_t {
    BlockRecordTable = 0x1,
    LayerTable = 0x2,
    StyleTable = 0x3,
    LineTypeTable = 0x5,
    ViewTable = 0x6,
    UcsTable = 0x7,
    ViewportTable = 0x8,
    AppIdTable = 0x9,
    DimStyleTable = 0xA,
    RootDictionary = 0xC,
    GroupDictionary = 0xD,
    ModelLayout = 0x10,
    PaperLayout = 0x11,
    LayoutDictionary = 0x1A,
    DeskRecord = 0x1C,
    DoorRecord = 0x1D,
    PaperRecord = 0x1E,
    ModelRecord = 0x1F,
    FirstEntity = 0x1000,
};

// What a generated drawing holds: the floor's mix, or entities of one kind only.
enum class TBenchContent { Floor, RoomTags, UniqueTexts, Lines };

class TBenchDrawing {
public:
    TBenchDrawing(std::ostream& out, int entities, TBenchContent content)
        : w_(out), entities_(entities), content_(content)
    {
    }

    void Write()
    {
        Header();
        w_.Put(0, "SECTION");
        w_.Put(2, "CLASSES");
        w_.Put(0, "ENDSEC");
        Tables();
        Blocks();
        Entities();
        Objects();
        w_.Put(0, "EOF");
    }

private:
    uint64_t Next() { return next_++; }

    void Header()
    {
        w_.Put(0, "SECTION");
        w_.Put(2, "HEADER");
        w_.Put(9, "$ACADVER");
        w_.Put(1, "AC1015");
        w_.Put(9, "$DWGCODEPAGE");
        w_.Put(3, "ANSI_1252");
        w_.Put(9, "$HANDSEED");
        w_.Handle(5, FirstEntity + static_cast<uint64_t>(entities_));
        w_.Put(9, "$INSUNITS");
        w_.Put(70, 4);
        w_.Put(9, "$TILEMODE");
        w_.Put(70, 1);
        w_.Put(0, "ENDSEC");
    }

    void Table(const char* name, uint64_t handle, int entries)
    {
        w_.Put(0, "TABLE");
        w_.Put(2, name);
        w_.Handle(5, handle);
        w_.Handle(330, 0);
        w_.Put(100, "AcDbSymbolTable");
        w_.Put(70, entries);
    }
    void Entry(const char* type, const char* subclass, uint64_t table, const std::string& name,
               int handleCode = 5, uint64_t handle = 0)
    {
        w_.Put(0, type);
        w_.Handle(handleCode, handle ? handle : Next());
        w_.Handle(330, table);
        w_.Put(100, "AcDbSymbolTableRecord");
        w_.Put(100, subclass);
        w_.Put(2, name);
        w_.Put(70, 0);
    }
    void EndTable() { w_.Put(0, "ENDTAB"); }

    void Tables()
    {
        w_.Put(0, "SECTION");
        w_.Put(2, "TABLES");

        Table("VPORT", ViewportTable, 1);
        Entry("VPORT", "AcDbViewportTableRecord", ViewportTable, "*Active");
        w_.Put(10, 0.0);
        w_.Put(20, 0.0);
        w_.Put(11, 1.0);
        w_.Put(21, 1.0);
        w_.Put(12, Width / 2);
        w_.Put(22, Height / 2);
        w_.Put(40, Height);
        w_.Put(41, 1.6);
        EndTable();

        Table("LTYPE", LineTypeTable, 3);
        for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
            Entry("LTYPE", "AcDbLinetypeTableRecord", LineTypeTable, name);
            w_.Put(3, std::string(name) == "Continuous" ? "Solid line" : "");
            w_.Put(72, 65);
            w_.Put(73, 0);
            w_.Put(40, 0.0);
        }
        EndTable();

        Table("LAYER", LayerTable, Layers + 1);
        for (int l = 0; l <= Layers; ++l) {
            char name[8];
            std::snprintf(name, sizeof name, "A-%02d", l);
            Entry("LAYER", "AcDbLayerTableRecord", LayerTable, l ? name : "0");
            w_.Put(62, l % 7 + 1);
            w_.Put(6, "Continuous");
        }
        EndTable();

        Table("STYLE", StyleTable, 1);
        Entry("STYLE", "AcDbTextStyleTableRecord", StyleTable, "Standard");
        w_.Put(40, 0.0);
        w_.Put(41, 1.0);
        w_.Put(50, 0.0);
        w_.Put(71, 0);
        w_.Put(42, 250.0);
        w_.Put(3, "txt");
        w_.Put(4, "");
        EndTable();

        Table("VIEW", ViewTable, 0);
        EndTable();
        Table("UCS", UcsTable, 0);
        EndTable();

        Table("APPID", AppIdTable, 1);
        Entry("APPID", "AcDbRegAppTableRecord", AppIdTable, "ACAD");
        EndTable();

        Table("DIMSTYLE", DimStyleTable, 1);
        w_.Put(100, "AcDbDimStyleTable");
        Entry("DIMSTYLE", "AcDbDimStyleTableRecord", DimStyleTable, "Standard", 105);
        EndTable();

        Table("BLOCK_RECORD", BlockRecordTable, 4);
        Entry("BLOCK_RECORD", "AcDbBlockTableRecord", BlockRecordTable, "*Model_Space", 5,
              ModelRecord);
        w_.Handle(340, ModelLayout);
        Entry("BLOCK_RECORD", "AcDbBlockTableRecord", BlockRecordTable, "*Paper_Space", 5,
              PaperRecord);
        w_.Handle(340, PaperLayout);
        Entry("BLOCK_RECORD", "AcDbBlockTableRecord", BlockRecordTable, "DOOR", 5, DoorRecord);
        Entry("BLOCK_RECORD", "AcDbBlockTableRecord", BlockRecordTable, "DESK", 5, DeskRecord);
        EndTable();

        w_.Put(0, "ENDSEC");
    }

    // The groups every entity starts with; paper marks an entity of the paper space.
    void EntityStart(const char* type, uint64_t handle, uint64_t owner, const std::string& layer,
                     const char* subclass, bool paper = false)
    {
        w_.Put(0, type);
        w_.Handle(5, handle);
        w_.Handle(330, owner);
        w_.Put(100, "AcDbEntity");
        if (paper)
            w_.Put(67, 1);
        w_.Put(8, layer);
        w_.Put(100, subclass);
    }

    void Block(const char* name, uint64_t record, bool paper)
    {
        EntityStart("BLOCK", Next(), record, "0", "AcDbBlockBegin", paper);
        w_.Put(2, name);
        w_.Put(70, 0);
        w_.Point(10, 0, 0);
        w_.Put(3, name);
        w_.Put(1, "");
    }
    void EndBlock(uint64_t record, bool paper)
    {
        EntityStart("ENDBLK", Next(), record, "0", "AcDbBlockEnd", paper);
    }

    void Blocks()
    {
        w_.Put(0, "SECTION");
        w_.Put(2, "BLOCKS");
        Block("*Model_Space", ModelRecord, false);
        EndBlock(ModelRecord, false);
        Block("*Paper_Space", PaperRecord, true);
        EndBlock(PaperRecord, true);
        // A door and a desk cluster, each a handful of entities.
        Block("DOOR", DoorRecord, false);
        Line(Next(), DoorRecord, "0", 0, 0, 900, 0);
        Arc(Next(), DoorRecord, "0", 0, 0, 900, 0, 90);
        EndBlock(DoorRecord, false);
        Block("DESK", DeskRecord, false);
        Polyline(Next(), DeskRecord, "0", {{0, 0, 0}, {1600, 0, 0}, {1600, 800, 0}, {0, 800, 0}},
                 true);
        Circle(Next(), DeskRecord, "0", 800, 1200, 300);
        EndBlock(DeskRecord, false);
        w_.Put(0, "ENDSEC");
    }

    void Line(uint64_t h, uint64_t owner, const std::string& layer, double x0, double y0, double x1,
              double y1)
    {
        EntityStart("LINE", h, owner, layer, "AcDbLine");
        w_.Point(10, x0, y0);
        w_.Point(11, x1, y1);
    }
    void Circle(uint64_t h, uint64_t owner, const std::string& layer, double x, double y, double r,
                const char* type = "CIRCLE")
    {
        EntityStart(type, h, owner, layer, "AcDbCircle");
        w_.Point(10, x, y);
        w_.Put(40, r);
    }
    void Arc(uint64_t h, uint64_t owner, const std::string& layer, double x, double y, double r,
             int start, int end)
    {
        Circle(h, owner, layer, x, y, r, "ARC");
        w_.Put(100, "AcDbArc");
        w_.Put(50, start);
        w_.Put(51, end);
    }
    struct Vertex {
        double X, Y, Bulge;
    };
    void Polyline(uint64_t h, uint64_t owner, const std::string& layer,
                  const std::vector<Vertex>& vertices, bool closed)
    {
        EntityStart("LWPOLYLINE", h, owner, layer, "AcDbPolyline");
        w_.Put(90, static_cast<int>(vertices.size()));
        w_.Put(70, closed ? 1 : 0);
        w_.Put(43, 0.0);
        for (const Vertex& v : vertices) {
            w_.Put(10, v.X);
            w_.Put(20, v.Y);
            if (v.Bulge != 0)
                w_.Put(42, v.Bulge);
        }
    }

    void Text(uint64_t h, const std::string& layer, double x, double y, const std::string& value)
    {
        EntityStart("TEXT", h, ModelRecord, layer, "AcDbText");
        w_.Point(10, x, y);
        w_.Put(40, 250.0);
        w_.Put(1, value);
        w_.Put(100, "AcDbText");
    }

    void Entities()
    {
        w_.Put(0, "SECTION");
        w_.Put(2, "ENTITIES");
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> x(0, Width), y(0, Height), small(50, 3000);
        std::uniform_int_distribution<int> layer(1, Layers), kind(0, 99);
        char layerName[8];
        for (int i = 0; i < entities_; ++i) {
            const int k = kind(rng);
            const double px = x(rng), py = y(rng), s = small(rng);
            std::snprintf(layerName, sizeof layerName, "A-%02d", layer(rng));
            const uint64_t h = FirstEntity + static_cast<uint64_t>(i);
            if (content_ == TBenchContent::Lines) {
                Line(h, ModelRecord, layerName, px, py, px + s, py);
            } else if (content_ != TBenchContent::Floor) {
                Text(h, layerName, px, py,
                     "ROOM " + std::to_string(content_ == TBenchContent::RoomTags ? i % 1000 : i));
            } else if (k < 60) {
                Line(h, ModelRecord, layerName, px, py, px + s, py + (k % 2 ? s : 0));
            } else if (k < 80) {
                Polyline(h, ModelRecord, layerName,
                         {{px, py, 0},
                          {px + s, py, 0.4},
                          {px + s, py + s, 0},
                          {px + s / 2, py + s * 1.5, 0},
                          {px, py + s, 0}},
                         k % 2 != 0);
            } else if (k < 85) {
                Circle(h, ModelRecord, layerName, px, py, s / 3);
            } else if (k < 90) {
                Arc(h, ModelRecord, layerName, px, py, s / 2, k * 7 % 360, (k * 7 + 120) % 360);
            } else if (k < 95) {
                Text(h, layerName, px, py, "ROOM " + std::to_string(i % 1000));
            } else {
                EntityStart("INSERT", h, ModelRecord, layerName, "AcDbBlockReference");
                w_.Put(2, k % 2 ? "DOOR" : "DESK");
                w_.Point(10, px, py);
                w_.Put(50, (k % 4) * 90);
            }
        }
        w_.Put(0, "ENDSEC");
    }

    void Dictionary(uint64_t handle, uint64_t owner,
                    const std::vector<std::pair<const char*, uint64_t>>& entries)
    {
        w_.Put(0, "DICTIONARY");
        w_.Handle(5, handle);
        w_.Handle(330, owner);
        w_.Put(100, "AcDbDictionary");
        w_.Put(281, 1);
        for (const auto& [name, entry] : entries) {
            w_.Put(3, name);
            w_.Handle(350, entry);
        }
    }

    void Layout(uint64_t handle, const char* name, int tab, uint64_t record, double limitX,
                double limitY)
    {
        w_.Put(0, "LAYOUT");
        w_.Handle(5, handle);
        w_.Put(102, "{ACAD_REACTORS");
        w_.Handle(330, LayoutDictionary);
        w_.Put(102, "}");
        w_.Handle(330, LayoutDictionary);
        w_.Put(100, "AcDbPlotSettings");
        w_.Put(1, "");
        w_.Put(2, "none_device");
        w_.Put(4, "ISO_A3_(420.00_x_297.00_MM)");
        w_.Put(6, "");
        for (int code = 40; code <= 49; ++code)
            w_.Put(code, 0.0);
        w_.Put(140, 0.0);
        w_.Put(141, 0.0);
        w_.Put(142, 1.0);
        w_.Put(143, 1.0);
        w_.Put(70, 688);
        w_.Put(72, 1);
        w_.Put(73, 0);
        w_.Put(74, 5);
        w_.Put(7, "");
        w_.Put(75, 16);
        w_.Put(147, 1.0);
        w_.Put(148, 0.0);
        w_.Put(149, 0.0);
        w_.Put(100, "AcDbLayout");
        w_.Put(1, name);
        w_.Put(70, 1);
        w_.Put(71, tab);
        w_.Put(10, 0.0);
        w_.Put(20, 0.0);
        w_.Put(11, limitX);
        w_.Put(21, limitY);
        w_.Point(12, 0, 0);
        w_.Point(14, 0, 0);
        w_.Point(15, limitX, limitY);
        w_.Put(146, 0.0);
        w_.Point(13, 0, 0);
        w_.Put(16, 1.0);
        w_.Put(26, 0.0);
        w_.Put(36, 0.0);
        w_.Put(17, 0.0);
        w_.Put(27, 1.0);
        w_.Put(37, 0.0);
        w_.Put(76, 0);
        w_.Handle(330, record);
    }

    void Objects()
    {
        w_.Put(0, "SECTION");
        w_.Put(2, "OBJECTS");
        Dictionary(RootDictionary, 0,
                   {{"ACAD_GROUP", GroupDictionary}, {"ACAD_LAYOUT", LayoutDictionary}});
        Dictionary(GroupDictionary, RootDictionary, {});
        Dictionary(LayoutDictionary, RootDictionary,
                   {{"Layout1", PaperLayout}, {"Model", ModelLayout}});
        Layout(ModelLayout, "Model", 0, ModelRecord, Width, Height);
        Layout(PaperLayout, "Layout1", 1, PaperRecord, 420, 297);
        w_.Put(0, "ENDSEC");
    }

    TDxfWriter w_;
    int entities_;
    TBenchContent content_;
    uint64_t next_ = 0x20;
};

// The drawing of `entities` entities in the temporary folder, written once (through a
// temporary name, so an interrupted run leaves no partial drawing behind).
const std::string& DrawingPath(int entities, TBenchContent content = TBenchContent::Floor)
{
    static std::map<std::pair<int, TBenchContent>, std::string> paths;
    std::string& path = paths[{entities, content}];
    if (!path.empty())
        return path;
    static const char* const kinds[] = {"", "-roomtags", "-uniquetexts", "-lines"};
    const auto file = std::filesystem::temp_directory_path() /
                      ("tarn-cad-bench-" + std::to_string(entities) +
                       kinds[static_cast<int>(content)] + "-r2000.dxf");
    if (!std::filesystem::exists(file)) {
        const auto partial = file.string() + ".part";
        {
            std::ofstream out(partial, std::ios::binary);
            TBenchDrawing(out, entities, content).Write();
            if (!out)
                throw std::runtime_error("cannot write the benchmark drawing " + partial);
        }
        std::filesystem::rename(partial, file);
    }
    path = file.string();
    return path;
}

// Medians of the runs by name, for the summary.
std::map<std::string, double>& Medians()
{
    static std::map<std::string, double> medians;
    return medians;
}

void Record(const std::string& name, const std::vector<double>& seconds)
{
    if (!seconds.empty())
        Medians()[name] = bench::Median(seconds);
}

std::string Named(const char* what, int64_t entities)
{
    return std::string(what) + "/" + std::to_string(entities);
}

void BM_WcLines(benchmark::State& state)
{
    const std::string& path = DrawingPath(static_cast<int>(state.range(0)));
    std::vector<double> seconds, empty, lessStart;
    for (auto _ : state) {
        // What of it is starting a process: the same on an empty input, next to it.
        const bench::TChildRun start = bench::RunChild({"wc", "-l", "/dev/null"});
        const bench::TChildRun run = bench::RunChild({"wc", "-l", path});
        if (!run.Succeeded || !start.Succeeded) {
            state.SkipWithError("wc -l failed");
            return;
        }
        state.SetIterationTime(run.Seconds);
        seconds.push_back(run.Seconds);
        empty.push_back(start.Seconds);
        lessStart.push_back(run.Seconds - start.Seconds);
        state.counters["lines"] = std::stod(run.Output);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["empty_input_ms"] = bench::Median(empty) * 1e3;
    Record(Named("WcLines", state.range(0)), seconds);
    Record(Named("WcLinesLessStart", state.range(0)), lessStart);
}

void BM_ScanGroups(benchmark::State& state)
{
    const std::string& path = DrawingPath(static_cast<int>(state.range(0)));
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TMappedFile file(path);
        auto reader = TDxfGroupReader::Open(file.Data(), path);
        TDxfGroup g;
        size_t n = 0;
        while (reader->Next(g))
            ++n;
        benchmark::DoNotOptimize(n);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    Record(Named("ScanGroups", state.range(0)), seconds);
}

// The child's side of FirstLoad: loads the drawing once and prints the load's seconds, the
// resident megabytes it added at its peak and after it, and the entities read.
int FirstLoadInThisProcess(const std::string& path)
{
    const double before = bench::ResidentMegabytes();
    bench::ResetPeakResident();
    const double cpuStart = bench::ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto image = LoadCADImage(path);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = bench::ProcessCpuSeconds() - cpuStart;
    std::printf("%.6f %.3f %.3f %zu %.6f\n", seconds, bench::PeakResidentMegabytes() - before,
                bench::ResidentMegabytes() - before,
                image->Converter().ModelLayout().Block->Entities.size(), cpu);
    return 0;
}

// One first load in a fresh process (this program run again).
struct TFirstLoadRun {
    double Seconds = 0, PeakMB = 0, KeptMB = 0, Entities = 0, Cpu = 0;
};

std::optional<TFirstLoadRun> FirstLoadInChild(const std::string& path)
{
    const bench::TChildRun run = bench::RunChild({bench::OwnExecutable(), FirstLoadOption + path});
    TFirstLoadRun r;
    if (!run.Succeeded || std::sscanf(run.Output.c_str(), "%lf %lf %lf %lf %lf", &r.Seconds,
                                      &r.PeakMB, &r.KeptMB, &r.Entities, &r.Cpu) != 5)
        return std::nullopt;
    return r;
}

void BM_FirstLoad(benchmark::State& state)
{
    const std::string& path = DrawingPath(static_cast<int>(state.range(0)));
    std::vector<double> seconds, cpu;
    TFirstLoadRun last;
    for (auto _ : state) {
        const std::optional<TFirstLoadRun> run = FirstLoadInChild(path);
        if (!run) {
            state.SkipWithError("the fresh process could not load the drawing");
            return;
        }
        last = *run;
        state.SetIterationTime(run->Seconds);
        seconds.push_back(run->Seconds);
        cpu.push_back(run->Cpu);
    }
    state.counters["entities"] = last.Entities;
    state.counters["process_cpu_ms"] = bench::Median(cpu) * 1e3;
    state.counters["rss_peak_added_MB"] = last.PeakMB;
    state.counters["rss_kept_MB"] = last.KeptMB;
    Record(Named("FirstLoad", state.range(0)), seconds);
}

// A first load of 10^5 texts beside a first load of 10^5 lines in the same iteration, each in
// a fresh process (so no width is known before): the time each text adds.
void BM_FirstLoadTexts(benchmark::State& state, TBenchContent content)
{
    constexpr int count = 100000;
    const std::string& texts = DrawingPath(count, content);
    const std::string& lines = DrawingPath(count, TBenchContent::Lines);
    std::vector<double> seconds, lineSeconds, perText, cpu, lineCpu;
    for (auto _ : state) {
        const std::optional<TFirstLoadRun> t = FirstLoadInChild(texts);
        const std::optional<TFirstLoadRun> l = FirstLoadInChild(lines);
        if (!t || !l) {
            state.SkipWithError("the fresh process could not load the drawing");
            return;
        }
        state.SetIterationTime(t->Seconds);
        seconds.push_back(t->Seconds);
        lineSeconds.push_back(l->Seconds);
        perText.push_back((t->Seconds - l->Seconds) / count * 1e6);
        cpu.push_back(t->Cpu);
        lineCpu.push_back(l->Cpu);
    }
    state.counters["lines_ms"] = bench::Median(lineSeconds) * 1e3;
    state.counters["us_per_text"] = bench::Median(perText);
    state.counters["process_cpu_ms"] = bench::Median(cpu) * 1e3;
    state.counters["lines_cpu_ms"] = bench::Median(lineCpu) * 1e3;
}

void BM_Load(benchmark::State& state)
{
    const std::string& path = DrawingPath(static_cast<int>(state.range(0)));
    LoadCADImage(path); // the first load, not counted
    std::vector<double> seconds, cpu;
    double peak = 0, entities = 0;
    for (auto _ : state) {
        const double before = bench::ResidentMegabytes();
        bench::ResetPeakResident();
        const double cpuStart = bench::ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        auto image = LoadCADImage(path);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu.push_back(bench::ProcessCpuSeconds() - cpuStart);
        state.SetIterationTime(s);
        seconds.push_back(s);
        peak = std::max(peak, bench::PeakResidentMegabytes() - before);
        entities = static_cast<double>(image->Converter().ModelLayout().Block->Entities.size());
    }
    state.counters["entities"] = entities;
    state.counters["rss_peak_added_MB"] = peak;
    state.counters["process_cpu_ms"] = bench::Median(cpu) * 1e3;
    Record(Named("Load", state.range(0)), seconds);
}

// The largest drawing read once, with the spatial index of its model space ready.
TsgCADImage& Loaded()
{
    static std::shared_ptr<TsgCADImage> image = [] {
        auto i = LoadCADImage(DrawingPath(LargestCount));
        i->Converter().ModelLayout().Block->Index();
        return i;
    }();
    return *image;
}

void BM_BuildIndex(benchmark::State& state)
{
    TsgDXFBlock& model = *Loaded().Converter().ModelLayout().Block;
    for (auto _ : state) {
        model.Changed();
        benchmark::DoNotOptimize(model.Index().Size());
    }
}

// The image's extents zoomed `zoom` times about their middle.
TFRect ZoomedSource(const TsgCADImage& image, double zoom)
{
    const TFRect e = image.Extents();
    const double cx = (e.TopLeft.X + e.BottomRight.X) / 2, cy = (e.TopLeft.Y + e.BottomRight.Y) / 2;
    const double hw = (e.BottomRight.X - e.TopLeft.X) / 2 / zoom,
                 hh = (e.TopLeft.Y - e.BottomRight.Y) / 2 / zoom;
    return MakeFRect(cx - hw, cy + hh, cx + hw, cy - hh);
}

// Per-iteration wall and process processor seconds of the draws of one benchmark.
struct TDrawTimes {
    std::vector<double> Seconds, Cpu;

    // Draws `zoom` of the image into out as a 1920 x 1080 view does, as this iteration's time
    // unless the iteration times another draw.
    void Draw(benchmark::State& state, TsgCADImage& image, double zoom, QImage& out,
              bool iterationTime = true)
    {
        const TFRect source = ZoomedSource(image, zoom);
        const double cpuStart = bench::ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        out.fill(Qt::white);
        QPainter p(&out);
        image.DrawRect(p, source, QRectF(0, 0, out.width(), out.height()));
        p.end();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (iterationTime)
            state.SetIterationTime(s);
        Seconds.push_back(s);
        Cpu.push_back(bench::ProcessCpuSeconds() - cpuStart);
    }

    void Report(benchmark::State& state, const std::string& name) const
    {
        state.counters["process_cpu_ms"] = bench::Median(Cpu) * 1e3;
        Record(name, Seconds);
        Record(name + "Cpu", Cpu);
    }
};

void Draw(benchmark::State& state, double zoom, const char* name)
{
    TsgCADImage& image = Loaded();
    QImage out(1920, 1080, QImage::Format_RGB32);
    TDrawTimes times;
    for (auto _ : state)
        times.Draw(state, image, zoom, out);
    times.Report(state, name);
}

// The first fitted draw after opening the drawing: loading leaves the spatial index to the
// first draw, so it is built inside the timed draw. Each iteration loads afresh, untimed, and
// frees the drawing untimed.
void BM_FirstDrawFitted(benchmark::State& state)
{
    QImage out(1920, 1080, QImage::Format_RGB32);
    TDrawTimes times, zoomed;
    for (auto _ : state) {
        const std::shared_ptr<TsgCADImage> image = LoadCADImage(DrawingPath(LargestCount));
        times.Draw(state, *image, 1, out);
        zoomed.Draw(state, *image, 50, out, false);
    }
    times.Report(state, "FirstDrawFitted");
    state.counters["first_zoomed_ms"] = bench::Median(zoomed.Seconds) * 1e3;
    Record("FirstDrawZoomed", zoomed.Seconds);
}
void BM_DrawFitted(benchmark::State& state)
{
    Draw(state, 1, "DrawFitted");
}
void BM_DrawZoomed50(benchmark::State& state)
{
    Draw(state, 50, "DrawZoomed50");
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

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("entities")->Arg(10000)->Arg(100000)->Arg(LargestCount);
    b->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(BM_WcLines)->Apply(Sizes)->Iterations(5);
BENCHMARK(BM_ScanGroups)->Apply(Sizes)->Iterations(5);
BENCHMARK(BM_FirstLoad)->Apply(Sizes)->Iterations(3);
BENCHMARK(BM_Load)->Apply(Sizes)->Iterations(3);
BENCHMARK_CAPTURE(BM_FirstLoadTexts, room_tags, TBenchContent::RoomTags)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstLoadTexts, unique_texts, TBenchContent::UniqueTexts)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstDrawFitted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DrawFitted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DrawZoomed50)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SnapQuery)->Unit(benchmark::kMicrosecond);

// Each run's mean wall time per iteration and its counters. No processor time column: the default
// one counts the main thread only, while loads and draws run on every core.
class TCadWallTimeReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override
    {
        width_ = static_cast<int>(context.name_field_width);
        std::printf("%d x %.0f MHz CPU, load average %.1f\n%-*s %13s %6s  counters\n",
                    context.cpu_info.num_cpus, context.cpu_info.cycles_per_second / 1e6,
                    context.cpu_info.load_avg.empty() ? 0.0 : context.cpu_info.load_avg[0], width_,
                    "benchmark", "mean wall", "iters");
        return true;
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (run.error_occurred) {
                std::printf("%-*s ERROR %s\n", width_, name.c_str(), run.error_message.c_str());
                continue;
            }
            std::printf("%-*s %10.3f %-2s %6lld ", width_, name.c_str(), run.GetAdjustedRealTime(),
                        benchmark::GetTimeUnitString(run.time_unit),
                        static_cast<long long>(run.iterations));
            for (const auto& [key, counter] : run.counters) {
                const double v = counter.value;
                std::printf(v == std::floor(v) && std::fabs(v) < 1e12 ? " %s=%.0f" : " %s=%.4g",
                            key.c_str(), v);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }

private:
    int width_ = 0;
};

// Ratios of the medians that were run (a filter may have left some out).
void PrintSummary()
{
    const auto& m = Medians();
    const auto ratio = [&m](const std::string& a, const std::string& b) {
        const auto x = m.find(a), y = m.find(b);
        return x != m.end() && y != m.end() && y->second > 0 ? x->second / y->second : -1.0;
    };
    // Our loads are timed inside their process; `wc -l` with the start of its process, which
    // the second ratio of each pair takes off (the median of wc's time less an empty input's).
    std::printf("\nRatios of medians; wc: `wc -l` with its process start-up, wc-start: without it\n"
                "entities   first load / wc   first load / wc-start   load / wc   load / wc-start"
                "   load / group splitter\n");
    for (int n : {10000, 100000, LargestCount})
        if (m.count(Named("Load", n)) || m.count(Named("FirstLoad", n)))
            std::printf("%-10d %15.1f %23.1f %11.1f %17.1f %23.2f\n", n,
                        ratio(Named("FirstLoad", n), Named("WcLines", n)),
                        ratio(Named("FirstLoad", n), Named("WcLinesLessStart", n)),
                        ratio(Named("Load", n), Named("WcLines", n)),
                        ratio(Named("Load", n), Named("WcLinesLessStart", n)),
                        ratio(Named("Load", n), Named("ScanGroups", n)));
    const auto ms = [&m](const char* name) {
        const auto x = m.find(name);
        return x != m.end() ? x->second * 1e3 : -1.0;
    };
    if (m.count("FirstDrawFitted") || m.count("DrawFitted"))
        std::printf("fitted draw of %d entities: first after a load (entity boxes found) %.0f "
                    "ms, then the first zoomed 50 times (spatial index built) %.0f ms; fitted "
                    "again %.0f ms, %.1f times a draw zoomed 50 times\n",
                    LargestCount, ms("FirstDrawFitted"), ms("FirstDrawZoomed"), ms("DrawFitted"),
                    ratio("DrawFitted", "DrawZoomed50"));
    std::printf("(-1: a side was not run, or wc took no longer than its start-up)\n");
    // Loading and drawing use every core: what else ran at the time moves their figures.
    double load[3];
    if (getloadavg(load, 3) == 3)
        std::printf("%u hardware threads; load average over the last minute %.1f\n",
                    std::thread::hardware_concurrency(), load[0]);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::string(argv[1]).rfind(FirstLoadOption, 0) == 0)
        return FirstLoadInThisProcess(std::string(argv[1]).substr(std::strlen(FirstLoadOption)));
    benchmark::Initialize(&argc, argv);
    TCadWallTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
