#pragma once
// TTarnRubberband: the elastic lines from the last captured points to the mouse position.
// It draws on the owner's canvas by inverting pixels (not-xor pen), so that drawing the same
// band twice leaves the picture as it was, and remembers the band on the screen so that the
// next move first erases it. The band has up to two segments, S1-S2 and S2-S3, and may carry a
// snap square around S2 (half side 5 x LineWidth).
//
// Points are drawing coordinates; OnGetScaledPoint turns them into canvas pixels. The canvas
// is not owned; the owner keeps it alive while the band is on it. User-interface thread only.

#include "platform/canvas/Canvas.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <functional>

namespace tarn {

class TTarnRubberband : public TObject {
public:
    // Turns drawing point (X, Y) into a canvas pixel P.
    using TGetScaledPointEvent =
        std::function<void(double X, double Y, TPoint& P, TObject* Sender)>;

    TTarnRubberband() = default;
    TTarnRubberband(const TTarnRubberband&) = delete;
    TTarnRubberband& operator=(const TTarnRubberband&) = delete;

    TCanvas* Canvas() const { return fCanvas; }
    void SetCanvas(TCanvas* Value) { fCanvas = Value; }
    // Segments of the band on the screen.
    int BandCount() const { return fBandCount; }
    // A disabled band erases what is on the screen but draws nothing new.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    TColor LineColor() const { return fLineColor; }
    // Erases the band first.
    void SetLineColor(TColor Value);
    int LineWidth() const { return FLineWidth; }
    // Erases the band first.
    void SetLineWidth(int Value);
    bool RubberBandOn() const { return fRubberBandOn; }
    // Whether the band on the screen carries the snap square.
    bool Snap() const { return FSnap; }
    // Kept for the owner.
    bool SnapBand() const { return fSnapBand; }
    void SetSnapBand(bool Value) { fSnapBand = Value; }
    const TTarnRealPoint& RubberbandStart() const { return fRubberbandStart; }
    void SetRubberbandStart(const TTarnRealPoint& Value) { fRubberbandStart = Value; }
    const TTarnRealPoint& RubberbandEnd() const { return fRubberbandEnd; }
    void SetRubberbandEnd(const TTarnRealPoint& Value) { fRubberbandEnd = Value; }
    // The three points of the band on the screen; (0, 0) when none.
    const TTarnRealPoint& BandPoint1() const { return fRubberBand1; }
    const TTarnRealPoint& BandPoint2() const { return fRubberBand2; }
    const TTarnRealPoint& BandPoint3() const { return fRubberBand3; }

    TGetScaledPointEvent OnGetScaledPoint;

    // The canvas pixel of drawing point (X, Y); (0, 0) without OnGetScaledPoint.
    TPoint OffsetScalePoint(double X, double Y);
    // Moves the band: the band on the screen is erased, then (when enabled and bShow) the band
    // pT1-pT2(-pT3) with Count segments, and with bSnap the snap square, is drawn. Showing the
    // band that is already on the screen changes nothing; a call made while drawing (from the
    // scaling event) is ignored.
    void Rubberband(const TTarnRealPoint& pT1, const TTarnRealPoint& pT2, const TTarnRealPoint& pT3,
                    bool bShow, bool bSnap, int Count);
    // Erases the band on the screen (without, or with the given, snap state).
    void BandOff();
    void BandOff(bool bSnap);

private:
    void DrawBand(const TTarnRealPoint& pT1, const TTarnRealPoint& pT2, const TTarnRealPoint& pT3,
                  bool bSnap, int Count);

    bool fSnapBand = false;
    TCanvas* fCanvas = nullptr;
    bool fRubberBandOn = false;
    bool fRubberBanding = false;
    TTarnRealPoint fRubberBand1;
    TTarnRealPoint fRubberBand2;
    TTarnRealPoint fRubberBand3;
    TColor fLineColor = clBlack;
    int fBandCount = 0;
    TTarnRealPoint fRubberbandStart;
    TTarnRealPoint fRubberbandEnd;
    bool FEnabled = true;
    int FLineWidth = 1;
    bool FSnap = false;
};

} // namespace tarn
