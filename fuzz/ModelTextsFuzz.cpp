// The takeoff texts under fuzzing. Every input is read as each of the five texts in turn;
// a reader that refuses it ends only its own step.

#include "Components/oem/FormatSettings.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "model/AdvDrawListN.h"
#include "model/Annotation.h"
#include "model/CellInfo.h"
#include "model/CellInfoOS.h"
#include "model/DrawingEntry.h"
#include "model/DrawingListOS.h"
#include "model/GKernel.h"
#include "model/LineList.h"
#include "platform/canvas/PainterCanvas.h"

#include <QImage>

#include <cmath>
#include <string>

namespace tarn::fuzz {
namespace {

constexpr int kViewerPixels = 160;

class TFuzzViewer : public TLinkedControl {
public:
    int Width() const override { return kViewerPixels; }
    int Height() const override { return kViewerPixels; }
};

// The viewer's mapping of a drawing coordinate to a screen coordinate: a page shown at an
// eighth of its size. Coordinates far off screen are held where a viewer would hold them.
int ScreenCoordinate(double drawing)
{
    constexpr double kLimit = 1e6;
    const double screen = drawing / 8;
    if (!(screen > -kLimit))
        return -static_cast<int>(kLimit);
    if (!(screen < kLimit))
        return static_cast<int>(kLimit);
    return static_cast<int>(std::lround(screen));
}

void MapToScreen(double x, double y, TPoint& p)
{
    p = {ScreenCoordinate(x), ScreenCoordinate(y)};
}

// As the host reads a cell's stored text: the project's drawing is registered, the text
// loaded; then every cell read is made current, measured, drawn and written back.
void ReadDrawingDataText(const std::string& text, TCanvas& canvas)
{
    TFuzzViewer viewer;
    TTarnAdvDrawListN engine;
    engine.SetPaintBox(&viewer);
    engine.OnGetScaledPoint = [](double x, double y, bool, TPoint& p, TObject*) {
        MapToScreen(x, y, p);
    };
    engine.OnGetScaledX = [](double v, int& s, TObject*) { s = ScreenCoordinate(v); };
    engine.OnGetScaledY = [](double v, int& s, TObject*) { s = ScreenCoordinate(v); };
    engine.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    Refusable([&] { engine.Load(text); });

    TTarnDrawingListOS& drawings = engine.DrawingListOS();
    for (int d = 0; d < drawings.Count(); ++d) {
        drawings.SetDrawingIndex(d);
        const int cells = drawings.getCellCount(d);
        for (int c = 0; c < cells; ++c) {
            Refusable([&] {
                drawings.SetDrawingIndex(d);
                engine.ChangeSRC(drawings.celllist()->Name(c));
                engine.ApplySettings();
                engine.CalcCount();
                engine.CalcSecLength();
                engine.CalcContLength();
                engine.CalcArea(false);
                engine.SetDrawCanvas(&canvas);
                engine.Draw();
                engine.SetDrawCanvas(nullptr);
                engine.compressDrawing();
            });
        }
    }
}

void ReadCellInfo(const std::string& text)
{
    for (int version : {1, 4}) {
        TTarnCellInfo plain(1);
        plain.ExtractFromString(version, text);
        plain.MakeCellInfoString(version);
        TTarnCellInfoOS onScreen(1);
        onScreen.ExtractFromString(version, text);
        onScreen.MakeCellInfoString(version);
    }
}

// Each line as a drawing entry, and the whole text as an entry with its comment lines in
// both stored forms.
void ReadDrawingEntries(const std::string& text)
{
    for (const std::string& line : SplitLines(text))
        TDrawingEntry::Parse(line).Format(1);
    TTarnDrawingListOS drawings;
    Refusable([&] { drawings.LoadDrawingInfo_V3(text); });
    Refusable([&] { drawings.LoadDrawingInfo(text); });
    for (int d = 0; d < drawings.Count(); ++d)
        Refusable([&] { drawings.getDrawingInfo(d); });
}

void ReadPathTable(const std::string& text)
{
    TTarnDrawingListOS drawings;
    drawings.SetPathData(text);
    drawings.PathData();
    for (int p = 0; p < drawings.PathCount(); ++p)
        drawings.getPathString(p);
    drawings.FindPath("C:\\Plans\\", 0);
}

void ReadAnnotations(const std::string& text, TCanvas& canvas)
{
    TAnnotation annotation;
    annotation.SetText(text);
    annotation.Canvas = &canvas;
    annotation.DpiX = 200;
    annotation.Scale = 1;
    annotation.SelectionRadius = 8;
    annotation.OffsetScalePointEvent = [](double x, double y, TPoint& p, TObject*) {
        MapToScreen(x, y, p);
    };
    annotation.Draw();
    annotation.TestSelection({0, 0}, {0, 0});
    annotation.CommentLines();
    annotation.Text();
}

} // namespace

void ReadModelTexts(std::string_view input)
{
    EnsureQtApplication();
    ScopedFormatSettings invariant(TFormatSettings::Invariant());
    SetTolerance(1e-12);
    const std::string text(input);
    QImage screen(kViewerPixels, kViewerPixels, QImage::Format_RGB32);
    screen.fill(Qt::white);
    TPainterCanvas canvas(screen);
    Refusable([&] { ReadDrawingDataText(text, canvas); });
    Refusable([&] { ReadCellInfo(text); });
    Refusable([&] { ReadDrawingEntries(text); });
    Refusable([&] { ReadPathTable(text); });
    Refusable([&] { ReadAnnotations(text, canvas); });
}

} // namespace tarn::fuzz
