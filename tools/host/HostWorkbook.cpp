#include "tools/host/HostWorkbook.h"

#include "model/LineList.h"
#include "platform/qt/QtConvert.h"
#include "tools/host/HostControl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tarn {

namespace {

constexpr const char* kWorkbookFormat = "takeoff-host workbook";
constexpr int kWorkbookVersion = 1;

std::string WorkbookText(const TVariant& value)
{
    return FromBSTR(value.Deref().bstrVal);
}

} // namespace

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
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &parseError);
    if (document.isNull())
        throw EHostWorkbookError("Workbook " + file +
                                 " is not valid JSON: " + FromQString(parseError.errorString()));
    const QJsonObject root = document.object();
    if (root.value("format").toString() != QLatin1String(kWorkbookFormat))
        throw EHostWorkbookError("Workbook " + file + " is not a takeoff-host workbook");
    if (root.value("version").toInt() != kWorkbookVersion)
        throw EHostWorkbookError("Workbook " + file + " has an unknown version");
    if (!root.value("project").isString() || !root.value("cells").isArray())
        throw EHostWorkbookError("Workbook " + file + " lacks its project text or cells");
    std::vector<THostCell> cells;
    for (const QJsonValue& item : root.value("cells").toArray()) {
        const QJsonObject cell = item.toObject();
        if (!cell.value("ref").isString() || !cell.value("quantity").isDouble() ||
            !cell.value("takeoff").isString())
            throw EHostWorkbookError("Workbook " + file + " holds a cell without ref, " +
                                     "quantity or takeoff text");
        cells.push_back({FromQString(cell.value("ref").toString()),
                         cell.value("quantity").toDouble(),
                         FromQString(cell.value("takeoff").toString())});
    }
    Project = FromQString(root.value("project").toString());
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
    QSaveFile out(ToQString(file));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0 || !out.commit())
        throw EHostWorkbookError("Cannot write workbook " + file + ": " +
                                 FromQString(out.errorString()));
}

std::string THostWorkbook::AssembleProject(THostControl& control)
{
    std::string project = WorkbookText(control.Get("DefaultHeader"));
    const std::vector<std::string> paths = SplitLines(WorkbookText(control.Get("PathData")));
    project += "PathCount=" + std::to_string(paths.size()) + "\r\n";
    project += "//Drawing Data Part 2//\r\n";
    for (const std::string& path : paths)
        project += path + "\r\n";
    const int32_t drawings = control.Get("DrawingCount").Deref().lVal;
    for (int32_t i = 0; i < drawings; ++i) {
        // An entry comes with its line break.
        project += WorkbookText(control.Get("DrawingInfo", {TVariant::I4(i)}));
        if (project.back() != '\n')
            project += "\r\n";
    }
    return project;
}

void THostWorkbook::Save(THostControl& control, const std::string& file)
{
    Project = AssembleProject(control);
    Write(file);
}

void THostWorkbook::Open(THostControl& control, const std::string& file)
{
    THostWorkbook read;
    read.Read(file);
    read.LoadInto(control);
    *this = std::move(read);
}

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
