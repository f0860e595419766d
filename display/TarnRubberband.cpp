/*
 * Erases and redraws an elastic band so that at most one is remembered at a time. Rubberband is
 * the central path: it repaints the remembered band through DrawBand to remove it, then draws and
 * records the new one, and both BandOff overloads and the pen setters go through it. Because
 * erasing repeats the drawing, the scaling, canvas, colour and width must be the same in both
 * passes.
 */
#include "display/TarnRubberband.h"

#include <QScopedValueRollback>

namespace tarn {

TPoint TTarnRubberband::OffsetScalePoint(double X, double Y)
{
    TPoint P{0, 0};
    if (OnGetScaledPoint)
        OnGetScaledPoint(X, Y, P, this);
    return P;
}

void TTarnRubberband::SetLineColor(TColor Value)
{
    // The band goes while the old colour is still set, and passing FSnap keeps the snap state as
    // it was.
    BandOff(FSnap);
    fLineColor = Value;
}

void TTarnRubberband::SetLineWidth(int Value)
{
    BandOff(FSnap);
    FLineWidth = Value;
}

void TTarnRubberband::Rubberband(const TTarnRealPoint& pT1, const TTarnRealPoint& pT2,
                                 const TTarnRealPoint& pT3, bool bShow, bool bSnap, int Count)
{
    if (fRubberBanding)
        return;
    const QScopedValueRollback<bool> pass(fRubberBanding, true);
    if (bShow && fRubberBandOn && pT1 == fRubberBand1 && pT2 == fRubberBand2 && pT3 == fRubberBand3)
        return;
    if (fRubberBandOn) {
        DrawBand(fRubberBand1, fRubberBand2, fRubberBand3, FSnap, fBandCount);
        fRubberBandOn = false;
        fRubberBand1 = fRubberBand2 = fRubberBand3 = TTarnRealPoint{};
    }
    if (!FEnabled)
        return;
    FSnap = bSnap;
    if (!bShow)
        return;
    DrawBand(pT1, pT2, pT3, bSnap, Count);
    fRubberBand1 = pT1;
    fRubberBand2 = pT2;
    fRubberBand3 = pT3;
    fBandCount = Count;
    fRubberBandOn = true;
}

void TTarnRubberband::BandOff()
{
    BandOff(false);
}

void TTarnRubberband::BandOff(bool bSnap)
{
    // With bShow false, these references to the fields are not read after Rubberband has cleared
    // them.
    if (fRubberBandOn)
        Rubberband(fRubberBand1, fRubberBand2, fRubberBand3, false, bSnap, fBandCount);
}

void TTarnRubberband::DrawBand(const TTarnRealPoint& pT1, const TTarnRealPoint& pT2,
                               const TTarnRealPoint& pT3, bool bSnap, int Count)
{
    const TPoint S1 = OffsetScalePoint(pT1.X, pT1.Y);
    const TPoint S2 = OffsetScalePoint(pT2.X, pT2.Y);
    const TPoint S3 = OffsetScalePoint(pT3.X, pT3.Y);
    if (fCanvas == nullptr)
        return;
    TCanvas& c = *fCanvas;
    const TPenMode oldMode = c.Pen.Mode;
    const int oldWidth = c.Pen.Width;
    c.Pen.Style = psSolid;
    c.Pen.Color = fLineColor;
    c.Pen.Width = FLineWidth;
    c.Pen.Mode = pmNotXor;
    if (bSnap) {
        // A line width of 2 gives h = 10, a square 20 pixels wide centred on S2.
        const int h = 5 * FLineWidth;
        c.MoveTo(S2.X - h, S2.Y - h);
        c.LineTo(S2.X + h, S2.Y - h);
        c.LineTo(S2.X + h, S2.Y + h);
        c.LineTo(S2.X - h, S2.Y + h);
        c.LineTo(S2.X - h, S2.Y - h);
    }
    // Count 0 leaves just the snap square, if requested; 2 or more continues from S2 to S3.
    if (Count >= 1) {
        c.MoveTo(S1.X, S1.Y);
        c.LineTo(S2.X, S2.Y);
        if (Count >= 2)
            c.LineTo(S3.X, S3.Y);
    }
    c.MoveTo(S1.X, S1.Y);
    c.Pen.Color = clBlack;
    c.Pen.Style = psSolid;
    c.Pen.Mode = oldMode;
    c.Pen.Width = oldWidth;
}

} // namespace tarn
