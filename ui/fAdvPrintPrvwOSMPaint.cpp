// The multi-drawing print preview's page: painting it on screen, printing or exporting it, and
// the drawing under the takeoff on the printed page.

#include "ui/fAdvPrintPrvwOSM.h"

#include "Components/oem/TarnNumbers.h"
#include "display/cad/TarnsgImage.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "platform/cad/TsgCADImage.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/report/ScreenCursor.h"
#include "ui/FontConvert.h"
#include "ui/TarnCADPaintBox.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace tarn {

namespace {

TRect RoundedRect(const TFRect& r)
{
    // Rounds to the nearest whole pixel; under the default rounding mode a half goes to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    auto px = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    return {px(r.TopLeft.X), px(r.TopLeft.Y), px(r.BottomRight.X), px(r.BottomRight.Y)};
}

} // namespace

void TfrmAdvPrintPrvwOSM::PaintDrawing(QPainter& painter, const TRect& dest)
{
    const TCADPageMapping& map = pbCAD->Mapping();
    const TFRect& source = map.SourceRect();
    // Serves both screen and printer: the mapping's source and factor are used as they stand, so
    // they must already fit dest. The clip is intersected with the painter's own and undone by
    // restore.
    painter.save();
    painter.setClipRect(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), Qt::IntersectClip);
    if (ViewKind() == TViewKind::CAD) {
        if (TsgCADImage* image = fCADImage->Image()) {
            // The source drawn at the page box's own factor from the destination's corner, so
            // that the drawing and the takeoff's points (PrintDrawingToScreen) agree.
            const double f = map.CnvFactor;
            // The absolute values give a positive size whichever way the drawing's Y axis runs.
            const double w = std::fabs(source.BottomRight.X - source.TopLeft.X) * f;
            const double h = std::fabs(source.TopLeft.Y - source.BottomRight.Y) * f;
            image->DrawRect(painter, source, QRectF(dest.Left, dest.Top, w, h));
        }
    } else if (LEADViewer && LEADViewer->LEADImage()) {
        const TRect src = RoundedRect(source);
        // The bitmap's pixels at the page box's factor, from the destination's corner.
        const double f = map.CnvFactor;
        // With a source 800 pixels wide, a factor of 0.5 and a left edge at 10, the right edge is
        // 10 + 400 = 410. The target may reach past dest, which is passed along as the limit.
        const TRect to{dest.Left, dest.Top,
                       dest.Left + static_cast<int>(std::nearbyint(src.Width() * f)),
                       dest.Top + static_cast<int>(std::nearbyint(src.Height() * f))};
        LEADViewer->LEADImage()->PaintDC(painter, src, to, dest);
    }
    painter.restore();
}

void TfrmAdvPrintPrvwOSM::PaintPage(QPainter& painter)
{
    // While a print has the mapping pointed at its own page, nothing may be painted from it; the
    // request is only noted in fPaintDue.
    if (fPaintInhibit) {
        fPaintDue = true;
        return;
    }
    fPaintDue = false;
    if (!fPageReady) {
        PaintPreparingPage(painter);
        return;
    }
    const QRect box = pbCAD->rect();
    painter.fillRect(box, Qt::white);
    // The layers go down in order: drawing, extras, takeoff, title block, legend, border. Each
    // covers what lies beneath it.
    if (DrawingShown() && ViewKind() != TViewKind::None)
        PaintDrawing(painter, pbCAD->Mapping().DestRect());

    TTarnAdvDrawListN& e = Engine();
    TPainterCanvas canvas(painter);
    canvas.Pen = TPen{clWhite, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.Font = ToCanvasFont(ToQFont(fPrintFont));
    canvas.TextAlign = TTextAlign{};
    PaintExtras(canvas);
    if (btnShowTakeoff->isChecked()) {
        // The canvas lives only for this paint, so the engine must not keep the pointer
        // afterwards.
        e.SetDrawCanvas(&canvas);
        e.NewPreview(fRotated);
        e.SetDrawCanvas(nullptr);
    }
    {
        // A fresh canvas gives the title block the print font, whatever the takeoff's drawing has
        // set on the other one.
        TPainterCanvas titleCanvas(painter);
        titleCanvas.Font = ToCanvasFont(ToQFont(fPrintFont));
        e.PrintTitleBlock(titleCanvas, fLayout.TitleRect, ScreenMetrics().PixelsPerInch / 24,
                          PrintScale);
    }
    if (btnStyleLegend->isEnabled() && btnStyleLegend->isChecked())
        e.PrintStyles(canvas, fLayout.LegendRect, !DrawingShown() && !btnShowTakeoff->isChecked());
    if (btnBorder->isChecked()) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline in Qt falls one pixel beyond the rectangle at the right and bottom,
        // so the box is shrunk to keep both lines visible.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void TfrmAdvPrintPrvwOSM::PaintPreparingPage(QPainter& painter)
{
    const QRect box = pbCAD->rect();
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(ToQFont(fPrintFont));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("Preparing page..."));
    // A zero timer fires once control is back in the event loop, after this paint has finished.
    // With pbCAD as its context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, pbCAD, [this] { WaitUntilRendered(); });
}

void TfrmAdvPrintPrvwOSM::WaitUntilRendered()
{
    // Several preparing paints may each have queued a call; the first to finish sets the flag and
    // the rest return here.
    if (fPageReady)
        return;
    Guarded([this] { LoadDueCADImage(); });
    fPageReady = true;
    pbCAD->update();
}

// --- Printing ---------------------------------------------------------------------------------

void TfrmAdvPrintPrvwOSM::PrintPage(bool ToFile, const std::string& FileName)
{
    if (fBusy)
        return;
    // A print asked for before the first paint prints the drawing too.
    LoadDueCADImage();
    std::string failure;
    {
        const TBusyScope busy(*this);
        // PreparePrintedView points the page box at the printed page during the print, so screen
        // painting is held back. The destination is copied now because it will be overwritten.
        fPaintInhibit = true;
        const TRect screenDest = pbCAD->Mapping().DestRect();
        const TFRect& source = pbCAD->Mapping().SourceRect();
        // The engine sets its printed texts in the drawing canvas's font, which is the print
        // font; the preview's own canvas lives only while the page box paints.
        QImage fontHost(1, 1, QImage::Format_RGB32);
        TPainterCanvas drawCanvas(fontHost);
        drawCanvas.Font = ToCanvasFont(ToQFont(fPrintFont));
        Engine().SetDrawCanvas(&drawCanvas);
        try {
            SetPrintSwitches();
            Engine().NewPrint(fRotated, static_cast<int>(Round(source.TopLeft.X)),
                              static_cast<int>(Round(source.TopLeft.Y)), PrintScale, fPrintFactor,
                              ToFile, FileName, PrinterIndex);
        } catch (const std::exception& error) {
            // The message is kept until the page box and the engine are restored, so a failed
            // print leaves the preview in the same state as a successful one.
            failure = error.what();
        }
        Engine().SetDrawCanvas(nullptr);
        pbCAD->SetDestRect(screenDest);
        pbCAD->SetSourceRect(pbCAD->Mapping().OriginalSourceRect());
        Engine().SourceRect = TFRect{};
        // No entry counts as applied any more, so ScaleListChange below takes the selected scale
        // as new and sets up the screen view again. It is called after the busy scope has ended.
        fAppliedIndex = -1;
        fPaintInhibit = false;
    }
    ScaleListChange();
    pbCAD->update();
    SetScreenCursor(TScreenCursor::Default);
    if (!failure.empty())
        ShowMessage("Print Error", failure, mtError, TMsgDlgButtons{mbOK});
}

bool TfrmAdvPrintPrvwOSM::PreparePrintedView(TRect& View)
{
    TCADPageMapping& map = pbCAD->Mapping();
    // Without a fitted view nothing is changed, neither the caller's View nor the mapping.
    const std::optional<TRect> fitted = FitViewToSource(View, map.SourceRect());
    if (!fitted)
        return false;
    View = *fitted;
    map.SetDestRect(View);
    // The source is set again after the new destination, so that the mapping is worked out for the
    // printed page.
    map.SetSourceRect(map.SourceRect());
    Engine().SourceRect = map.SourceRect();
    return true;
}

void TfrmAdvPrintPrvwOSM::PrintDrawingPage(TCanvas* PrintCanvas, int, int, double, double, bool,
                                           double&, double&, TRect& View)
{
    // The view is fitted even when the drawing is switched off, because the takeoff's points are
    // mapped through it. Only the drawing itself needs a painter canvas.
    if (!PreparePrintedView(View))
        return;
    auto* canvas = dynamic_cast<TPainterCanvas*>(PrintCanvas);
    if (canvas && DrawingShown() && ViewKind() != TViewKind::None)
        PaintDrawing(canvas->Painter(), View);
}

} // namespace tarn
