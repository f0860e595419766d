// Writes the host program's sample: FloorPlan.pdf, a one-page vector floor plan drawn at
// 1/8" = 1'-0" with that scale printed in its title block, and Sample.takeoff.json, a
// workbook whose project names the plan with the scale already set (units 1, "1/8"", 96).
//
//   takeoff-host-sample <folder>

#include "Components/oem/FormatSettings.h"
#include "display/pdf/PDFRenderResolution.h"
#include "model/AdvDrawListN.h"
#include "model/LinkedControl.h"
#include "model/TarnScreenConst.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <iostream>

namespace {

// The plan is drawn in PDF points; one foot of the building is 9 points at 1/8" = 1'-0".
constexpr double kPointsPerFoot = 72.0 / 8.0;
// The sheet is 17 x 11 inches at 72 points to the inch, so 1224 x 792 points. WritePlan states the
// same size again in inches, and the two must change together.
constexpr double kPageWidth = 17 * 72.0;
constexpr double kPageHeight = 11 * 72.0;
// Top left corner of the building, two inches in and down from the sheet's corner; at 9 points a
// foot the 60' x 40' outline ends at (684, 504).
const QPointF kOrigin(144, 144);

// Turns building feet into page points, with Y growing downwards: Feet(20, 15) is (144 + 180, 144
// + 135), or (324, 279).
QPointF Feet(double x, double y)
{
    return kOrigin + QPointF(x * kPointsPerFoot, y * kPointsPerFoot);
}

QRectF FeetRect(double x, double y, double w, double h)
{
    return QRectF(Feet(x, y), Feet(x + w, y + h));
}

// x and y are in feet and mark the left end of the text's baseline; size is in points and does not
// follow the plan's scale.
void Label(QPainter& p, double x, double y, const QString& text, double size = 9)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    p.setFont(font);
    p.drawText(Feet(x, y), text);
}

// 60' x 40' with an 8" exterior wall, three rooms, a corridor, doors and a dimension.
void DrawPlan(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(FeetRect(0, 0, 60, 40));
    // The inner face of the wall: 8" is 0.667 of a foot, and 60 less a wall at both ends leaves
    // 58.667.
    p.drawRect(FeetRect(0.667, 0.667, 58.667, 38.667));
    p.setPen(QPen(Qt::black, 1.0));
    // Interior walls: offices along the top, an open hall below the corridor.
    p.drawLine(Feet(20, 0.667), Feet(20, 15));
    p.drawLine(Feet(40, 0.667), Feet(40, 15));
    // The gaps from 17 to 20, from 37 to 40 and from 57 to the outer wall are the door openings,
    // so the x values of the loop below must match the ends of these lines.
    p.drawLine(Feet(0.667, 15), Feet(17, 15));
    p.drawLine(Feet(20, 15), Feet(37, 15));
    p.drawLine(Feet(40, 15), Feet(57, 15));
    p.drawLine(Feet(0.667, 20), Feet(59.333, 20));
    // Door swings into the offices.
    for (double x : {17.0, 37.0, 57.0}) {
        p.drawLine(Feet(x, 15), Feet(x, 12));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The 6' square is centred on the hinge at (x, 15), so for x = 17 the quarter circle runs
        // from (20, 15) to the leaf's end at (17, 12).
        p.drawArc(FeetRect(x - 3, 12, 6, 6), 0, 90 * 16);
    }
    Label(p, 6, 8, QStringLiteral("OFFICE 101"));
    Label(p, 26, 8, QStringLiteral("OFFICE 102"));
    Label(p, 46, 8, QStringLiteral("OFFICE 103"));
    Label(p, 26, 18, QStringLiteral("CORRIDOR"));
    Label(p, 26, 31, QStringLiteral("OPEN HALL"));
    // The overall dimension under the plan.
    p.drawLine(Feet(0, 43), Feet(60, 43));
    p.drawLine(Feet(0, 42), Feet(0, 44));
    p.drawLine(Feet(60, 42), Feet(60, 44));
    Label(p, 27, 45.5, QStringLiteral("60'-0\""));
}

void DrawTitleBlock(QPainter& p)
{
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRectF(36, 36, kPageWidth - 72, kPageHeight - 72));
    // Shares the frame's bottom right corner: it spans (900, 666) to (1188, 756), half an inch in
    // from the sheet's edges.
    const QRectF block(kPageWidth - 36 - 288, kPageHeight - 36 - 90, 288, 90);
    p.drawRect(block);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(14);
    font.setBold(true);
    p.setFont(font);
    p.drawText(block.topLeft() + QPointF(12, 26), QStringLiteral("SAMPLE FLOOR PLAN"));
    font.setPointSizeF(10);
    font.setBold(false);
    p.setFont(font);
    p.drawText(block.topLeft() + QPointF(12, 50), QStringLiteral("SHEET A-101"));
    p.drawText(block.topLeft() + QPointF(12, 72), QStringLiteral("SCALE: 1/8\" = 1'-0\""));
}

bool WritePlan(const QString& file)
{
    QPdfWriter writer(file);
    // Makes one painter unit one point, the unit Feet and DrawTitleBlock work in; at another
    // resolution the drawing would no longer measure 1/8" to the foot.
    writer.setResolution(72);
    // The size is already given wide side first, so the orientation stays Portrait; Landscape
    // would swap the sides. Without margins the painter's origin is the sheet's corner.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(17, 11), QPageSize::Inch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(QStringLiteral("Sample floor plan"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    DrawPlan(painter);
    DrawTitleBlock(painter);
    return painter.end();
}

// Gives the engine a paint box of a fixed size without creating a window.
struct SampleControl : tarn::TLinkedControl {
    int Width() const override { return 800; }
    int Height() const override { return 600; }
};

// The project text of a workbook holding the plan as its one drawing, scale set.
std::string ProjectText(const std::string& plan)
{
    using namespace tarn;
    // Fixes the separators while the text is built, so that numbers in it do not follow the
    // machine's locale.
    ScopedFormatSettings pinned{TFormatSettings{'.', ','}};
    // The PDF page source renders the page at this resolution; drawing coordinates are its
    // pixels.
    const TPDFRenderResolution resolution = PDFRenderResolution(kPageWidth, kPageHeight, 0, 96);
    const TSize size = PDFPageBitmapSize(kPageWidth, kPageHeight, 0, resolution.Resolution);
    // Declared before the engine, so it is destroyed after it and the pointer handed to
    // SetPaintBox stays valid for the engine's whole life.
    SampleControl control;
    TTarnAdvDrawListN engine;
    engine.SetPaintBox(&control);
    engine.setDrawingFileInfo(plan, 1, resolution.Resolution, resolution.Resolution, size.cx,
                              size.cy);
    TTarnDrawingListOS& drawings = engine.DrawingListOS();
    drawings.SetViewerType(tv_Vector);
    drawings.SetUnits(1);
    drawings.SetScale("1/8\"");
    drawings.SetScaleY("1/8\"");
    // One foot is 12 inches, and 12 divided by 1/8 is 96. The factor has to agree with the scale
    // text set above and with kPointsPerFoot; X and Y are set separately and kept equal.
    drawings.SetFactor(96);
    drawings.SetFactorY(96);
    drawings.SetDescription("Sample floor plan");

    const std::string paths = engine.PathData();
    // Counts line breaks, so "a\r\nb\r\n" gives 2; the count is written ahead of the paths it
    // describes.
    int pathCount = 0;
    for (size_t i = 0; i < paths.size(); ++i)
        pathCount += paths[i] == '\n' ? 1 : 0;
    std::string text = "//Drawing Data//\r\nSource=OS\r\nJob=Sample Project\r\n"
                       "Location=Sample Street 1\r\nMeasurement=\r\nVersion=3\r\n"
                       "Created With Version=" TARN_MODULE_VERSION "\r\n"
                       "LastDrawing=0\r\nProjectUnits=1\r\nDrawingCount=1\r\n";
    text += "PathCount=" + std::to_string(pathCount) + "\r\n";
    text += "//Drawing Data Part 2//\r\n";
    text += paths;
    // The entry comes with its line break.
    text += drawings.getDrawingInfo(0);
    return text;
}

bool WriteWorkbook(const QString& file, const std::string& project)
{
    const QJsonObject root{{"format", QStringLiteral("takeoff-host workbook")},
                           {"version", 1},
                           {"project", QString::fromStdString(project)},
                           {"cells", QJsonArray()}};
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // open or write leaves an earlier workbook as it was.
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) &&
           out.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) >= 0 && out.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Created before argc is tested because it removes Qt's own options, such as -platform, from
    // the arguments. Drawing text in WritePlan needs it as well.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: takeoff-host-sample <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::cerr << "takeoff-host-sample: cannot make " << argv[1] << "\n";
        return 1;
    }
    // Absolute, because this path also goes into the project text and must not depend on the
    // current directory.
    const QString plan = folder.absoluteFilePath(QStringLiteral("FloorPlan.pdf"));
    if (!WritePlan(plan)) {
        std::cerr << "takeoff-host-sample: cannot write " << plan.toStdString() << "\n";
        return 1;
    }
    const QString workbook = folder.absoluteFilePath(QStringLiteral("Sample.takeoff.json"));
    // Runs after the plan has been written; if it fails, the PDF stays in the folder.
    if (!WriteWorkbook(workbook, ProjectText(plan.toStdString()))) {
        std::cerr << "takeoff-host-sample: cannot write " << workbook.toStdString() << "\n";
        return 1;
    }
    return 0;
}
