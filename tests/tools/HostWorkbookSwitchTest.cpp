// A workbook opened in a process that worked on another workbook before answers as it does in a
// process of its own: nothing the process holds of the last project's drawings (what its
// viewers show, its drawing cache, the pages its open dialog read, the current cell) is taken
// for this project's, by drawing index or by file name. Each case runs the workbook's script
// alone in a new host, and after another workbook's script in one host: every answer and the
// workbook saved after must agree.

#include "tests/tools/HostSwitchDrawings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

// Statements that open `file` (its page `page`) on a new cell `cell`, scale it at `factor` and
// measure the line `clicks` on it.
std::string OpenAndMeasure(const std::string& cell, const std::string& file, int page, int factor,
                           const std::string& clicks)
{
    return "set SRC \"Sheet1!$" + cell + "\"\n" + OpenScaled(file, page, factor) +
           "takeoff " + clicks + " Enter Ctrl+F4\ncall digitize_ContLen 0\n";
}

// Statements that open `file`'s first page on a new cell `cell`, leaving the cell without a
// takeoff.
std::string OpenOnly(const std::string& cell, const std::string& file)
{
    return "set SRC \"Sheet1!$" + cell + "\"\nanswer 1 \"Open Drawing File\" \"" + file +
           "\" 1\ntakeoff Ctrl+F4\nanswer 2 \"AutoScale\"\ncall digitize_OpenDwgFile\n";
}

// Statements that open `file` (page `page`) for a new cell `cell` when the project holds it
// already, and measure the line `clicks` on it.
std::string ChooseAgain(const std::string& cell, const std::string& file, int page,
                        const std::string& clicks)
{
    return "set SRC \"Sheet1!$" + cell + "\"\nanswer 1 \"Open Drawing File\" \"" + file + "\" " +
           std::to_string(page) + "\nanswer 1 \"Already Loaded\"\ncall digitize_OpenDwgFile\n" +
           "takeoff " + clicks + " Enter Ctrl+F4\ncall digitize_ContLen 0\n";
}

const std::string kMetricProject =
    "set DefaultHeader \"//Drawing Data//\\r\\nVersion=3\\r\\nProjectUnits=2\\r\\n\"\n";

struct TWorkbookPair {
    const char* Name;
    // Scripts run one after the other, each by a new host, that make the workbooks.
    std::vector<std::string> Prepare;
    // Work on another workbook, before the workbook's own script in the same host.
    std::string Other;
    // The workbook's own script: it opens the workbook, works on it and saves "after.json".
    std::string Own;
    // An answer of the script alone that shows the case is what it says: (statement, n-th
    // answer from 0, value, or only its beginning).
    std::string Statement;
    int Nth;
    std::string Alone;
    bool AloneBegins = false;
};

// The drawings of the cases, in the folder `drawings`:
// - set.pdf, tabloid.pdf, plan.jpg (100 dpi), sheet.dxf (see HostSwitchDrawings.h);
// - scan400.tif: 4000 x 2667 pixels at 400 dpi, 2 pages;
// - a/sheet.tif: 1500 x 1000 at 150 dpi; b/sheet.tif: 4000 x 2667 at 400 dpi, 2 pages.
std::vector<TWorkbookPair> Pairs(const std::string& drawings)
{
    const std::string plan = drawings + "/plan.jpg";
    const std::string set = drawings + "/set.pdf";
    const std::string tabloid = drawings + "/tabloid.pdf";
    const std::string scan = drawings + "/scan400.tif";
    const std::string sheetA = drawings + "/a/sheet.tif";
    const std::string sheetB = drawings + "/b/sheet.tif";
    // 600 pixels of plan.jpg: 6" (24' at 1/4"); 1000 of a 400 dpi scan: 2.5" (10'); 1500 of a
    // 150 dpi scan: 10" (40'); the top edge of set.pdf's first page: 2.5".
    const std::string planLine = "100,100 700,100";
    const std::string scanLine = "100,100 1100,100";
    const std::string wideLine = "0,500 1499,500";
    const std::string setEdge = "864,864 3024,864";
    // A project whose drawings were shown but hold no takeoff, which a host may replace: plan.jpg
    // (0) shown again after a/sheet.tif (1).
    const std::string shownWithoutTakeoffs =
        OpenOnly("B$2", plan) + OpenOnly("B$3", sheetA) + "set SRC \"Sheet1!$B$4\"\n" +
        "answer 1 \"Open Drawing File\" \"" + plan + "\" 1\nanswer 1 \"Already Loaded\"\n" +
        "call digitize_OpenDwgFile\nset VisibleDrawingIndex 0\n";
    // a/sheet.tif as the first drawing of the project that replaced it.
    const std::string scanOnNewProject =
        OpenAndMeasure("B$5", sheetA, 1, 48, wideLine) + "save \"after.json\"\n";
    return {
        {"a scan at another index than in the other workbook keeps its own resolution",
         {OpenAndMeasure("B$2", scan, 1, 48, scanLine) + "save \"other.json\"\n",
          OpenAndMeasure("B$2", plan, 1, 48, planLine) +
              OpenAndMeasure("B$3", scan, 1, 48, scanLine) + "save \"book.json\"\n"},
         "open \"other.json\"\n" + Measure("B$2"),
         "open \"book.json\"\n" + ChooseAgain("B$4", scan, 1, scanLine) + Measure("B$2") +
             Measure("B$3") + "save \"after.json\"\n",
         "call digitize_ContLen 0",
         1,
         "1 Length=24"},
        {"a page the other workbook showed at another index is shown as this one's",
         {OpenAndMeasure("B$2", plan, 1, 48, planLine) +
              OpenAndMeasure("B$3", set, 1, 48, setEdge) + "save \"other.json\"\n",
          OpenAndMeasure("B$2", tabloid, 1, 48, "576,576 2304,576") +
              OpenAndMeasure("B$3", scan, 1, 48, scanLine) +
              OpenAndMeasure("B$4", set, 1, 48, setEdge) + "save \"book.json\"\n"},
         "open \"other.json\"\n" + Measure("B$3") + Measure("B$2"),
         "open \"book.json\"\n" + Measure("B$4") + Measure("B$5", 2, setEdge) +
             "save \"after.json\"\n",
         "call digitize_ContLen 0",
         0,
         "1 Length=10"},
        {"a metric cell changed to 1:200 on a page the other workbook showed elsewhere",
         {OpenAndMeasure("B$2", plan, 1, 48, planLine) +
              OpenAndMeasure("B$3", set, 1, 48, setEdge) + "save \"other.json\"\n",
          kMetricProject + OpenAndMeasure("B$2", set, 1, 100, setEdge) +
              OpenAndMeasure("B$3", plan, 1, 100, planLine) + "save \"book.json\"\n"},
         "open \"other.json\"\n" + Measure("B$3") + Measure("B$2"),
         "open \"book.json\"\n" + Measure("B$2") +
             "call digitize_ChangeScale 2 \"1:200\" \"\" 200 200\n" + Measure("B$4", 0, setEdge) +
             "save \"after.json\"\n",
         "call digitize_ChangeScale 2 \"1:200\" \"\" 200 200",
         0,
         "12.7"},
        {"the same file name in another folder, its page kept by the other workbook at the "
         "index of this one's",
         {OpenAndMeasure("B$2", sheetB, 2, 48, scanLine) +
              OpenAndMeasure("B$3", plan, 1, 48, planLine) +
              OpenAndMeasure("B$4", set, 1, 48, setEdge) +
              OpenAndMeasure("B$5", sheetB, 1, 48, scanLine) + "save \"other.json\"\n",
          OpenAndMeasure("B$2", sheetB, 2, 48, scanLine) +
              OpenAndMeasure("B$3", plan, 1, 48, planLine) +
              OpenAndMeasure("B$4", set, 1, 48, setEdge) +
              OpenAndMeasure("B$5", sheetA, 1, 48, wideLine) + "save \"book.json\"\n"},
         "open \"other.json\"\n" + Measure("B$5"),
         "open \"book.json\"\n" + OpenAndMeasure("B$6", sheetB, 1, 48, scanLine) +
             Measure("B$5") + "save \"after.json\"\n",
         "call digitize_ContLen 0",
         0,
         "1 Length=10"},
        {"a CAD drawing reopened by the other workbook, and a request before any cell is chosen",
         {"set SRC \"Sheet1!$B$2\"\nanswer 1 \"Open Drawing File\" \"" + drawings +
              "/sheet.dxf\"\ntakeoff Ctrl+F4\nanswer 1 \"CAD Drawing Unit\" \"foot\"\n"
              "call digitize_OpenDwgFile\n" +
              Measure("B$2", 0, "0,2440 1220,2440") + OpenAndMeasure("B$3", plan, 1, 48, planLine) +
              "save \"book.json\"\n"},
         "open \"book.json\"\n" + Measure("B$3") + Measure("B$2"),
         // Alone, the request asks for a scale and opens no window: its step is left to the
         // next window, and every window after it takes only Ctrl+F4.
         "open \"book.json\"\ntakeoff Ctrl+F4\ncall digitize_ContLen 0\n" + Measure("B$2") +
             Measure("B$3") + "save \"after.json\"\n",
         "call digitize_ContLen 0",
         0,
         "2 Length=0"},
        {"a scan deskewed in this workbook and measured unturned in the other, shown last",
         {OpenAndMeasure("B$2", sheetA, 1, 48, wideLine) +
              "answer 1 \"Align Drawing\"\ntakeoff \"Deskew\" 300,300 1000,340 Ctrl+F4\n"
              "answer 2 \"Save Drawing Changes\"\ncall digitize_ContLen 0\nsave \"book.json\"\n",
          OpenAndMeasure("B$2", sheetA, 1, 48, wideLine) + "save \"other.json\"\n"},
         "open \"other.json\"\n" + Measure("B$2"),
         "open \"book.json\"\n" + Measure("B$2") + Measure("B$3", 0, scanLine) +
             "get DrawingInfo 0\nsave \"after.json\"\n",
         "get DrawingInfo 0",
         0,
         // Turned 327 hundredths of a degree, and as large as the turned page.
         "\"sheet.tif,1,0=0,150,150,1555,1084,327,",
         true},
        {"a workbook printed after the other workbook's print",
         {OpenAndMeasure("B$2", plan, 1, 48, planLine) +
              OpenAndMeasure("B$3", set, 1, 48, setEdge) + "save \"other.json\"\n",
          OpenAndMeasure("B$2", set, 1, 48, setEdge) + "save \"book.json\"\n"},
         "open \"other.json\"\nprint\n" + Measure("B$3"),
         "open \"book.json\"\nprint\n" + Measure("B$3", 0, setEdge) + "save \"after.json\"\n",
         "call digitize_ContLen 0",
         0,
         "1 Length=10"},
        {"a new project started after the last one's drawings were shown",
         {},
         shownWithoutTakeoffs,
         "call NewProject\n" + scanOnNewProject,
         "call digitize_ContLen 0",
         0,
         "1 Length=39.9733333333333"},
        {"an empty takeoff text loaded after the last project's drawings were shown",
         {},
         shownWithoutTakeoffs,
         "call Load \"//Drawing Data//\\r\\n\"\n" + scanOnNewProject,
         "call digitize_ContLen 0",
         0,
         "1 Length=39.9733333333333"},
    };
}

// The answer of the n-th (from 0) line of a statement.
std::string Answer(const std::vector<std::string>& lines, const std::string& statement, int n)
{
    for (const std::string& line : lines)
        if (line.rfind(statement + " -> ", 0) == 0 && n-- == 0)
            return line.substr(statement.size() + 4);
    return "<no line for " + statement + ">";
}

// Every line of `after` is the line of `alone` at its place; each that is not is named.
void ExpectSameLines(const std::vector<std::string>& alone, const std::vector<std::string>& after,
                     const char* what)
{
    EXPECT_EQ(alone.size(), after.size()) << what << "s";
    for (size_t i = 0; i < std::min(alone.size(), after.size()); ++i)
        EXPECT_EQ(alone[i], after[i]) << what << " " << i + 1 << ": alone, then after the other";
}

class HostWorkbookSwitchTest : public ::testing::TestWithParam<int> {
protected:
    // Runs `text` by a new host in `folder` (its own settings); its printed lines.
    static std::vector<std::string> RunIn(const THostFolder& folder, const std::string& text)
    {
        const std::string script = folder.File("run.script");
        std::ofstream(script) << text;
        const THostRun run = folder.RunScript(script);
        EXPECT_EQ(0, run.ExitCode) << run.Err;
        return folder.Lines(run.Out);
    }

    // The workbooks the prepare scripts made, copied into `folder`.
    void CopyWorkbooks(const THostFolder& folder) const
    {
        for (const auto& entry : std::filesystem::directory_iterator(prepared_.Path()))
            if (entry.path().extension() == ".json")
                std::filesystem::copy_file(entry.path(),
                                           std::filesystem::path(folder.Path()) /
                                               entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }

    // The workbook saved after, a line each: the project text's lines, then each cell's
    // reference and quantity and its takeoff text's lines.
    static std::vector<std::string> Saved(const THostFolder& folder)
    {
        QFile file(QString::fromStdString(folder.File("after.json")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject book = QJsonDocument::fromJson(file.readAll()).object();
        std::vector<std::string> lines;
        for (const QString& line : book.value("project").toString().split("\r\n"))
            lines.push_back(line.toStdString());
        for (const QJsonValue value : book.value("cells").toArray()) {
            const QJsonObject cell = value.toObject();
            lines.push_back(cell.value("ref").toString().toStdString() + " " +
                            QString::number(cell.value("quantity").toDouble(), 'g', 15)
                                .toStdString());
            for (const QString& line : cell.value("takeoff").toString().split("\r\n"))
                lines.push_back(line.toStdString());
        }
        return lines;
    }

    // The prepare runs' folder, which holds the drawings too; the run alone; the run after the
    // other workbook's work. Each has settings of its own.
    THostFolder prepared_;
    THostFolder alone_;
    THostFolder after_;
};

TEST_P(HostWorkbookSwitchTest, AnswersAndSavesAsInAProcessOfItsOwn)
{
    const std::string drawings = prepared_.File("drawings");
    std::filesystem::create_directories(drawings + "/a");
    std::filesystem::create_directories(drawings + "/b");
    WriteSwitchDrawings(prepared_);
    for (const char* name : {"set.pdf", "tabloid.pdf", "plan.jpg", "sheet.dxf"})
        std::filesystem::rename(prepared_.File(name), drawings + "/" + name);
    WriteScan(drawings + "/scan400.tif", 4000, 2667, 400, 2);
    WriteScan(drawings + "/a/sheet.tif", 1500, 1000, 150);
    WriteScan(drawings + "/b/sheet.tif", 4000, 2667, 400, 2);
    const TWorkbookPair pair = Pairs(drawings).at(static_cast<size_t>(GetParam()));
    SCOPED_TRACE(pair.Name);

    for (const std::string& text : pair.Prepare)
        RunIn(prepared_, text);
    CopyWorkbooks(alone_);
    CopyWorkbooks(after_);

    const std::vector<std::string> alone = RunIn(alone_, pair.Own);
    std::vector<std::string> after = RunIn(after_, pair.Other + pair.Own);
    ASSERT_GE(after.size(), alone.size());
    after.erase(after.begin(), after.end() - static_cast<std::ptrdiff_t>(alone.size()));

    const std::string answer = Answer(alone, pair.Statement, pair.Nth);
    EXPECT_EQ(pair.Alone, pair.AloneBegins ? answer.substr(0, pair.Alone.size()) : answer)
        << "the case is what it says";
    ExpectSameLines(alone, after, "answer");
    ExpectSameLines(Saved(alone_), Saved(after_), "saved line");
}

INSTANTIATE_TEST_SUITE_P(Pairs, HostWorkbookSwitchTest,
                         ::testing::Range(0, static_cast<int>(Pairs({}).size())));

} // namespace
} // namespace tarn::testing_support
