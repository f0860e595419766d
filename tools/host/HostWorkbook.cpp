/*
 * Reads and writes the workbook's JSON file and moves its contents into and out of the control.
 * Opening goes from Read, which checks the JSON and the project text's line counts, to LoadInto,
 * which feeds the control in a fixed order; Open wraps both and puts the control's former contents
 * back if loading throws. In the other direction AssembleProject builds the project text from the
 * control's properties, and Write stores whatever Project and Cells hold at that moment. New
 * contents replace the workbook's own members as the last step, so a failure on the way leaves
 * them as they were.
 */
#include "tools/host/HostWorkbook.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/LineList.h"
#include "platform/qt/QtConvert.h"
#include "tools/host/HostControl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdint>

namespace tarn {

namespace {

// Write stores both values and Read demands exactly these, so raising the version makes files
// written before unreadable unless Read learns to accept them.
constexpr const char* kWorkbookFormat = "takeoff-host workbook";
constexpr int kWorkbookVersion = 1;

// The value, or what it refers to, must hold a string: the string member is read without a check
// of the type.
std::string WorkbookText(const TVariant& value)
{
    return FromBSTR(value.Deref().bstrVal);
}

// A key=value line of the project text, found as the control finds it: the first line whose
// name (the text before its first "=") is the key, without regard to case.
struct TProjectKey {
    const char* Name;
    int Line = -1;
    int Value = 0;

    std::string Text() const
    {
        return std::string(Name) + "=" + std::to_string(Value) + " (project line " +
               std::to_string(Line + 1) + ")";
    }
};

// An absent key yields def with Line -1. The first matching line decides even if its value is not
// a number: the value is then def, but Line is set.
TProjectKey FindProjectKey(const std::vector<std::string>& lines, const char* name, int def)
{
    TProjectKey key{name, -1, def};
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first "=" splits the line, so a value may contain more of them: "Job=A=B" has the
        // name "Job" and the value "A=B".
        const size_t equals = lines[i].find('=');
        if (equals != std::string::npos &&
            SameText(std::string_view(lines[i]).substr(0, equals), name)) {
            key.Line = static_cast<int>(i);
            key.Value = StrToIntDef(std::string_view(lines[i]).substr(equals + 1), def);
            return key;
        }
    }
    return key;
}

// The control refuses a project text whose counts promise more lines than it holds, but only
// after the header written before it has emptied the drawing list. The counts are checked
// here, before anything reaches the control, and a fault is told by its keys and lines.
void CheckProjectText(const std::string& file, const std::string& project)
{
    constexpr std::string_view kPart2 = "//Drawing Data Part 2//";
    // A text without this marker, an empty one included, is accepted without counting.
    if (project.find("//Drawing Data//") == std::string::npos)
        return;
    const std::vector<std::string> lines = SplitLines(project);
    // Texts of data version 1 and below, and texts without a second part, carry no paths or
    // drawings.
    if (FindProjectKey(lines, "Version", 0).Value <= 1)
        return;
    int part2 = -1;
    // The loop ends at the first marker line, so a later line with the same text counts as
    // content.
    for (size_t i = 0; i < lines.size() && part2 < 0; ++i)
        if (SameText(lines[i], kPart2))
            part2 = static_cast<int>(i);
    if (part2 < 0)
        return;
    const std::string fault = "Workbook " + file + ": the project text cannot be loaded: ";
    const TProjectKey paths = FindProjectKey(lines, "PathCount", 0);
    const TProjectKey drawings = FindProjectKey(lines, "DrawingCount", 0);
    // Negative counts are refused before the sum, where they could hide a shortage: -1 and 3 would
    // ask for just 2 lines.
    for (const TProjectKey& key : {paths, drawings})
        if (key.Value < 0)
            throw EHostWorkbookError(fault + key.Text() + " is below 0");
    // Added in 64 bits, because two counts of 2000000000 each fit an int but their sum does not.
    const int64_t wanted = int64_t{paths.Value} + drawings.Value;
    // Lines after the marker: of 10 lines with the marker at index 6, 3 are left. Having more
    // lines than the counts ask for is no fault.
    const int64_t held = static_cast<int64_t>(lines.size()) - part2 - 1;
    if (wanted <= held)
        return;
    std::string counts;
    // Names just the keys present in the text. At least one is, since absent keys count as 0 and
    // the sum here is above 0.
    for (const TProjectKey& key : {paths, drawings})
        if (key.Line >= 0)
            counts += (counts.empty() ? "" : " and ") + key.Text();
    throw EHostWorkbookError(fault + counts + " call for " + std::to_string(wanted) +
                             " lines after \"" + std::string(kPart2) + "\" (project line " +
                             std::to_string(part2 + 1) + "), but " + std::to_string(held) +
                             (held == 1 ? " follows" : " follow"));
}

} // namespace

// Matches the reference exactly, case included, and returns the first of duplicates. The pointer
// leads into Cells and is valid only until the vector grows or is replaced.
THostCell* THostWorkbook::Find(const std::string& ref)
{
    for (THostCell& cell : Cells)
        if (cell.Ref == ref)
            return &cell;
    return nullptr;
}

THostCell& THostWorkbook::Cell(const std::string& ref)
{
    if (THostCell* cell = Find(ref))
        return *cell;
    // A new cell starts with quantity 0 and no takeoff. Adding it may move the vector's storage,
    // so pointers and references obtained earlier must not be used afterwards.
    Cells.push_back({ref, 0, {}});
    return Cells.back();
}

void THostWorkbook::Read(const std::string& file)
{
    QFile in(ToQString(file));
    if (!in.open(QIODevice::ReadOnly))
        throw EHostWorkbookError("Cannot open workbook " + file + ": " +
                                 FromQString(in.errorString()));
    QJsonParseError parseError;
    const QByteArray bytes = in.readAll();
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (document.isNull()) {
        // A person finds the fault by its line, not by the byte offset the parser gives.
        const int line = 1 + static_cast<int>(bytes.left(parseError.offset).count('\n'));
        throw EHostWorkbookError("Workbook " + file + " is not valid JSON: " +
                                 FromQString(parseError.errorString()) + " on line " +
                                 std::to_string(line));
    }
    // A document whose top level is an array gives an empty object here and is refused by the
    // format check.
    const QJsonObject root = document.object();
    if (root.value("format").toString() != QLatin1String(kWorkbookFormat))
        throw EHostWorkbookError("Workbook " + file + " is not a takeoff-host workbook");
    if (root.value("version").toInt() != kWorkbookVersion)
        throw EHostWorkbookError("Workbook " + file + " has an unknown version");
    if (!root.value("project").isString())
        throw EHostWorkbookError("Workbook " + file + " lacks its project text (\"project\")");
    if (!root.value("cells").isArray())
        throw EHostWorkbookError("Workbook " + file + " lacks its list of cells (\"cells\")");
    // Collected in a local list, so that a bad cell further down does not leave the workbook half
    // replaced.
    std::vector<THostCell> cells;
    for (const QJsonValue& item : root.value("cells").toArray()) {
        const QJsonObject cell = item.toObject();
        // Names the first value that is absent or of the wrong type. An entry that is no object
        // becomes an empty one and so lacks its "ref".
        const char* missing = !cell.value("ref").isString()        ? "ref"
                              : !cell.value("quantity").isDouble() ? "quantity"
                              : !cell.value("takeoff").isString()  ? "takeoff"
                                                                   : nullptr;
        // The list holds the cells read so far, so its size plus 1 is the number of the faulty
        // one, counted from 1.
        if (missing != nullptr)
            throw EHostWorkbookError(
                "Workbook " + file + ": cell " + std::to_string(cells.size() + 1) +
                (cell.value("ref").isString()
                     ? " (" + FromQString(cell.value("ref").toString()) + ")"
                     : std::string()) +
                " lacks its \"" + missing + "\" value");
        cells.push_back({FromQString(cell.value("ref").toString()),
                         cell.value("quantity").toDouble(),
                         FromQString(cell.value("takeoff").toString())});
    }
    std::string project = FromQString(root.value("project").toString());
    CheckProjectText(file, project);
    // All checks are behind; the two moves replace the old contents together.
    Project = std::move(project);
    Cells = std::move(cells);
}

void THostWorkbook::Write(const std::string& file) const
{
    QJsonArray cells;
    for (const THostCell& cell : Cells)
        cells.append(QJsonObject{{"ref", ToQString(cell.Ref)},
                                 {"quantity", cell.Quantity},
                                 {"takeoff", ToQString(cell.Takeoff)}});
    const QJsonObject root{{"format", QLatin1String(kWorkbookFormat)},
                           {"version", kWorkbookVersion},
                           {"project", ToQString(Project)},
                           {"cells", cells}};
    // QSaveFile replaces the target at commit. If opening or writing fails, commit is not reached
    // and the temporary file is dropped.
    QSaveFile out(ToQString(file));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !out.commit())
        throw EHostWorkbookError("Cannot write workbook " + file + ": " +
                                 FromQString(out.errorString()));
}

std::string THostWorkbook::AssembleProject(THostControl& control)
{
    // PathCount is appended directly to the header, which therefore has to end with a line break.
    std::string project = WorkbookText(control.Get("DefaultHeader"));
    const std::vector<std::string> paths = SplitLines(WorkbookText(control.Get("PathData")));
    // The count is taken from the very lines written below the marker, so the two agree when
    // CheckProjectText compares them on reading.
    project += "PathCount=" + std::to_string(paths.size()) + "\r\n";
    project += "//Drawing Data Part 2//\r\n";
    for (const std::string& path : paths)
        project += path + "\r\n";
    const int32_t drawings = control.Get("DrawingCount").Deref().lVal;
    for (int32_t i = 0; i < drawings; ++i) {
        // An entry comes with its line break.
        project += WorkbookText(control.Get("DrawingInfo", {TVariant::I4(i)}));
        // An entry without a line break gets one, or the next would run into it. The project text
        // is not empty here, so back() is valid.
        if (project.back() != '\n')
            project += "\r\n";
    }
    return project;
}

void THostWorkbook::Open(THostControl& control, const std::string& file)
{
    THostWorkbook read;
    read.Read(file);
    // Should the control still refuse the workbook, what it held goes back, so that a save
    // afterwards writes the workbook that was open.
    const THostWorkbook previous{AssembleProject(control), Cells};
    const std::string currentCell = WorkbookText(control.Get("SRC"));
    try {
        read.LoadInto(control);
    } catch (const std::exception& e) {
        std::string restored = "the workbook open before is kept";
        // A failure while restoring is caught here so that it joins the message about the refused
        // file instead of replacing it.
        try {
            previous.LoadInto(control);
            // The current cell is set again after the cells are back, and left alone if there was
            // none.
            if (!currentCell.empty())
                control.Set("SRC", {TVariant::Str(currentCell)});
        } catch (const std::exception& again) {
            restored =
                std::string("the workbook open before could not be restored: ") + again.what();
        }
        throw EHostWorkbookError("Workbook " + file + " was refused by the control (" + e.what() +
                                 "); " + restored);
    }
    *this = std::move(read);
}

// An exception part way leaves the control partly loaded; Open handles that, any other caller has
// to do so itself. Quantities are not handed over, since the control gets just the reference and
// takeoff text of each cell.
void THostWorkbook::LoadInto(THostControl& control) const
{
    control.Set("DefaultHeader", {TVariant::Str(Project)});
    control.Set("DefaultData", {TVariant::Str(Project)});
    control.Call("ApplyDefaults");
    control.Call("ClearCells");
    for (const THostCell& cell : Cells)
        control.Call("Append", {TVariant::Str(cell.Ref), TVariant::Str(cell.Takeoff)});
    control.Call("CellsLoaded");
}

} // namespace tarn
