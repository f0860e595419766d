/*
 * Answers which snap point lies at or near a screen pixel, without storing a full grid of cells.
 * Fill keeps a shared point index, the view geometry and the layer and kind filters; each lookup
 * maps nearby drawing points to pixels on the spot. Cells written by hand are kept apart as
 * overrides and take the place of indexed points in the same cell. FindClosest lets both sources
 * compete by distance, with fixed rules for ties.
 */
#include "display/takeoff/TarnSnapMatrix.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace tarn {

void TTarnSnapMatrix::SetColCount(int Value)
{
    // An unchanged count must not reach Resize, which would drop the contents and the valid flag.
    if (Value != fColCount)
        Resize(Value, fRowCount);
}

void TTarnSnapMatrix::SetRowCount(int Value)
{
    if (Value != fRowCount)
        Resize(fColCount, Value);
}

// Drops the index, filters and written cells, but keeps the size and the valid flag.
void TTarnSnapMatrix::Clear()
{
    fIndex.reset();
    fLayerEnabled.clear();
    fOverrides.clear();
}

void TTarnSnapMatrix::ClearCell(int ACol, int ARow)
{
    // Writes an empty entry rather than erasing one: the override hides an indexed point in this
    // cell, which erasing would bring back.
    if (Inside(ACol, ARow))
        fOverrides[{ACol, ARow}] = TTarnSnapMatrixEntry{};
}

void TTarnSnapMatrix::Resize(int AColCount, int ARowCount)
{
    fColCount = AColCount;
    fRowCount = ARowCount;
    Clear();
    fValid = false;
}

void TTarnSnapMatrix::setMatrixEntry(int ACol, int ARow, const TTarnSnapMatrixEntry& Value)
{
    if (Inside(ACol, ARow))
        fOverrides[{ACol, ARow}] = Value;
}

// Overrides from an earlier fill are dropped, since their pixel positions belong to the old view.
// The valid flag is left to the caller.
void TTarnSnapMatrix::Fill(std::shared_ptr<const TSnapPointIndex> index,
                           const TRasterViewGeometry& view, std::vector<bool> layerEnabled,
                           TTarnPDFEntitySet kinds)
{
    fIndex = std::move(index);
    fView = view;
    fLayerEnabled = std::move(layerEnabled);
    fKinds = kinds;
    fOverrides.clear();
}

// A layer beyond the end of fLayerEnabled counts as switched off, so the list may be shorter than
// the number of layers.
bool TTarnSnapMatrix::Accepts(const TSnapPointIndex::TEntity& e) const
{
    return e.Number >= 0 && (fKinds & EntityKind(e.Type)) != 0 && e.StoreLayer >= 0 &&
           static_cast<size_t>(e.StoreLayer) < fLayerEnabled.size() &&
           fLayerEnabled[static_cast<size_t>(e.StoreLayer)];
}

// Finds the best indexed point around a pixel. The reach only sizes the area searched; limit2
// decides, as a squared distance that must stay below it.
TTarnSnapMatrix::TCandidate TTarnSnapMatrix::NearestFilled(int ACol, int ARow, int reach,
                                                           int64_t limit2) const
{
    TCandidate best;
    if (!fIndex)
        return best;
    // The drawing rectangle that can land within `reach` pixels, widened by a pixel so that
    // rounding never leaves a point out; the exact test is on the mapped pixel.
    constexpr double inf = std::numeric_limits<double>::infinity();
    // With a zero, negative or non-finite zoom these bounds stay infinite and every point is
    // tested.
    double x0 = -inf, y0 = -inf, x1 = inf, y1 = inf;
    const double z = fView.Zoom;
    if (z > 0 && std::isfinite(z)) {
        const TRect& P = fView.PictureRect;
        const TRect& D = fView.DestRect;
        // For column 100, reach 4, zoom 2 and both left edges at 0, the range is (100 - 4 - 1.5) /
        // 2 = 47.25 to (100 + 4 + 1.5) / 2 = 52.75.
        x0 = P.Left + (static_cast<double>(ACol) - reach - D.Left - 1.5) / z;
        x1 = P.Left + (static_cast<double>(ACol) + reach - D.Left + 1.5) / z;
        y0 = P.Top + (static_cast<double>(ARow) - reach - D.Top - 1.5) / z;
        y1 = P.Top + (static_cast<double>(ARow) + reach - D.Top + 1.5) / z;
    }
    fIndex->ForEachIn(x0, y0, x1, y1, [&](double x, double y, uint32_t entity, uint32_t order) {
        const TSnapPointIndex::TEntity& e = fIndex->Entity(entity);
        if (!Accepts(e))
            return;
        const TPoint s = fView.DrawingToScreen({x, y});
        if (!Inside(s.X, s.Y))
            return;
        const int64_t dx = s.X - ACol, dy = s.Y - ARow;
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 >= limit2)
            return;
        // A written cell replaces whatever the index has there, even when it was written empty.
        if (!fOverrides.empty() && fOverrides.count({s.X, s.Y}) != 0)
            return;
        // The tie rules make the result independent of the order in which the index visits points.
        // Around pixel (10, 10), points at (9, 10) and (11, 10) both have squared distance 1, and
        // the smaller column, 9, wins.
        bool better = !best.Found || d2 < best.Dist2;
        if (!better && d2 == best.Dist2) {
            if (s.X != best.Col)
                better = s.X < best.Col;
            else if (s.Y != best.Row)
                better = s.Y < best.Row;
            else
                better = order > best.Order; // the later point keeps the cell
        }
        if (better)
            best = {true, s.X, s.Y, d2, order, {e.Layer, e.Number, {x, y}}};
    });
    return best;
}

TTarnSnapMatrixEntry TTarnSnapMatrix::getMatrixEntry(int ACol, int ARow) const
{
    if (!Inside(ACol, ARow))
        return {};
    if (auto it = fOverrides.find({ACol, ARow}); it != fOverrides.end())
        return it->second;
    // Reach 0 with limit 1 accepts squared distance 0 alone, which is the cell itself.
    const TCandidate c = NearestFilled(ACol, ARow, 0, 1);
    return c.Found ? c.Entry : TTarnSnapMatrixEntry{};
}

TTarnSnapMatrixEntry TTarnSnapMatrix::FindClosest(int ACol, int ARow) const
{
    const int R = fFindRadius;
    if (R < 0)
        return {};
    // The limit is exclusive. Radius 3 gives 16, so a point 3 across and 2 down (13) is accepted
    // and one 4 across (16) is not. 64-bit arithmetic keeps a large radius from overflowing.
    const int64_t limit2 = (static_cast<int64_t>(R) + 1) * (static_cast<int64_t>(R) + 1);
    // On a dense page most pixels have a point a few pixels away. A point outside the near
    // square lands at least kNearReach + 1 pixels off in one direction, so it can neither
    // beat nor tie one found nearer than that: the full search runs only when none was.
    constexpr int kNearReach = 4;
    TCandidate best;
    // The limit here is 25, so a point 4 across and 3 down is refused although it lies in the near
    // square; it is left to the full search, where a point 5 straight across would tie with it.
    if (R > kNearReach)
        best = NearestFilled(ACol, ARow, kNearReach, (kNearReach + 1) * (kNearReach + 1));
    if (!best.Found)
        best = NearestFilled(ACol, ARow, R, limit2);
    // Written cells near the pixel compete by the same rules.
    const int64_t colLo = static_cast<int64_t>(ACol) - R, colHi = static_cast<int64_t>(ACol) + R;
    // Keys are ordered by column, then row, so the walk starts at the leftmost column in reach and
    // stops past the rightmost. Rows are not bounded here; the distance test below does that. The
    // clamp keeps the start column within int.
    for (auto it = fOverrides.lower_bound({static_cast<int>(std::max<int64_t>(colLo, INT_MIN)),
                                           std::numeric_limits<int>::min()});
         it != fOverrides.end() && it->first.first <= colHi; ++it) {
        const auto [col, row] = it->first;
        // An entry with layer -1 marks an empty cell and cannot be a result.
        if (it->second.Layer == -1)
            continue;
        const int64_t dx = static_cast<int64_t>(col) - ACol, dy = static_cast<int64_t>(row) - ARow;
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 >= limit2)
            continue;
        // No rule is needed for the same cell on both sides, because NearestFilled has already
        // skipped every cell that has an override.
        if (!best.Found || d2 < best.Dist2 ||
            (d2 == best.Dist2 && (col < best.Col || (col == best.Col && row < best.Row))))
            best = {true, col, row, d2, 0, it->second};
    }
    return best.Found ? best.Entry : TTarnSnapMatrixEntry{};
}

// Builds the layer filter that Accepts reads, indexed by the number layerAt gives and not by
// position. If the visible positions give layers 0 and 3, the result has four elements, with 1 and
// 2 false. A layer given by several positions is on when one of them is visible.
std::vector<bool> VisibleSnapLayers(int count, const std::function<int(int)>& layerAt,
                                    const std::function<int(int)>& groupAt,
                                    const std::function<bool(int)>& groupVisible)
{
    std::vector<bool> enabled;
    for (int L = 0; L < count; ++L) {
        if (!groupVisible(groupAt(L)))
            continue;
        const int layer = layerAt(L);
        // A negative number means there is no layer to switch on, and it could not serve as an
        // index.
        if (layer < 0)
            continue;
        if (static_cast<size_t>(layer) >= enabled.size())
            enabled.resize(static_cast<size_t>(layer) + 1, false);
        enabled[static_cast<size_t>(layer)] = true;
    }
    return enabled;
}

} // namespace tarn
