#pragma once
// The action code stored with every point line; the ordinals are the stored format.

#include <cstdint>

namespace tarn {

enum TDrawAction : uint8_t {
    daNone,
    daMove,
    daPoint,
    daLine,
    daClose,
    daNegMove,
    daArc2,
    daArc3,
    daCircle1,
    daCircle2,
    daCircle3,
    daRect1,
    daRect2,
    daRect3,
    daNegCircle1,
    daNegRect1,
    daArc0,
    daCircle0,
    daRect0,
    daCloseArea,
    daAnnotateStart,
    daAnnotateLine,
    daAnnotateEnd,
    daHighlightStart,
    daHighlightLine,
    daHighlightEnd,
    daNegPoint,
    daAnnotateFont,
    daArrowStart,
    daArrowPoint,
    daArrowEnd,
    daCircleCtr,
    daCircleRad,
    daBez1,
    daBez2,
    daBez3,
    daBez4
};

constexpr int DrawActionCount = 37;

constexpr bool IsPrimitiveStart(TDrawAction a)
{
    switch (a) {
    case daMove:
    case daPoint:
    case daNegMove:
    case daCircle1:
    case daRect1:
    case daNegCircle1:
    case daNegRect1:
    case daAnnotateStart:
    case daHighlightStart:
        return true;
    default:
        return false;
    }
}

// A primitive whose last line carries one of these is complete.
constexpr bool IsPrimitiveEnd(TDrawAction a)
{
    switch (a) {
    case daNone:
    case daClose:
    case daCircle3:
    case daRect3:
    case daAnnotateEnd:
    case daHighlightEnd:
    case daBez4:
        return true;
    default:
        return false;
    }
}

// Lines without drawing coordinates, left out of extents.
constexpr bool HasNoCoordinates(TDrawAction a)
{
    switch (a) {
    case daNone:
    case daAnnotateLine:
    case daAnnotateEnd:
    case daHighlightLine:
    case daHighlightEnd:
    case daAnnotateFont:
        return true;
    default:
        return false;
    }
}

// Lines whose X and Y are a position on the drawing: also the highlight's corners (left out of
// extents); not the comment's text and font lines nor the lines that end a comment or arrow.
constexpr bool CarriesPoint(TDrawAction a)
{
    return !HasNoCoordinates(a) || a == daHighlightLine || a == daHighlightEnd;
}

// Lines that may carry fields after X and Y: the first lines of a cell's comments, arrows and
// highlights hold the record's width, style, colour and more, and an arrow's further points end
// with an empty field.
constexpr bool MayCarryMoreFields(TDrawAction a)
{
    switch (a) {
    case daCircle1:
    case daRect1:
    case daAnnotateStart:
    case daHighlightStart:
    case daArrowStart:
    case daArrowPoint:
    case daCircleCtr:
        return true;
    default:
        return false;
    }
}

constexpr bool IsCountedPoint(TDrawAction a)
{
    return a == daPoint || a == daNegPoint;
}

} // namespace tarn
