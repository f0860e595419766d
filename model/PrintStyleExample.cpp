/*
 * Draws one legend row by picking a single sample form, where the base class paints marker and
 * line sample together. TOTypeForAction yields the codes that PaintExample branches on, and the
 * two overrides only place the sample before handing it to the inherited marker and fill drawing.
 */
#include "model/PrintStyleExample.h"

#include "model/DrawPrimitives.h"

namespace tarn {

void TTarnPrintStyleExample::DrawPointSample(TCanvas& canvas, const TRect& r)
{
    // Half extent of the marker: a row 30 pixels high gives 30 / 2 - 1 = 14.
    const int size = r.Height() / 2 - 1;
    if (PointStyle == veskpsCustom)
        DrawPointMarker(canvas, size, r.Left + r.Width() / 6, r.Bottom - r.Height() / 3);
    else
        DrawPointMarker(canvas, size, r.Left + r.Width() / 2, (r.Top + r.Bottom) / 2);
}

void TTarnPrintStyleExample::DrawLineSample(TCanvas& canvas, const TRect& r)
{
    DrawFillSample(canvas, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
}

void TTarnPrintStyleExample::PaintExample(TCanvas& canvas, const TRect& r, const TRect& clearRect)
{
    // Fill style 1 stops after the white base, so the colour passed here has no effect.
    FillStyleRect(canvas, clearRect, 1, clWhite);
    switch (TOType) {
    case 1: {
        const int y = (r.Top + r.Bottom) / 2;
        canvas.DrawLine(MakeStylePen(LineColor, LineWidth, LineStyle), MakeGPPoint(r.Left + 1, y),
                        MakeGPPoint(r.Right - 1, y));
        break;
    }
    case 2:
        DrawLineSample(canvas, r);
        break;
    default:
        DrawPointSample(canvas, r);
        break;
    }
}

int TTarnPrintStyleExample::TOTypeForAction(TTabletAction action)
{
    switch (action) {
    case taContLine:
    case taSecLine:
        return 1;
    case taArea:
        return 2;
    default:
        return 0;
    }
}

} // namespace tarn
