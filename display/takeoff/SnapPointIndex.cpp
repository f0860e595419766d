/*
 * Builds the grid in one pass of the constructor: collect the entities and their usable points,
 * measure the bounding box, choose the cell counts, then sort the points by cell. The queries rely
 * on the parallel point arrays and the cell starts agreeing, and nothing changes them afterwards.
 */
#include "display/takeoff/SnapPointIndex.h"

#include <algorithm>

namespace tarn {

TSnapPointIndex::TSnapPointIndex(const TParsedPage& page)
{
    struct TPointAt {
        double X, Y;
        uint32_t Entity;
    };
    std::vector<TPointAt> points;
    for (size_t layer = 0; layer < page.Layers.size(); ++layer) {
        for (const TTarnPDFEntity& e : page.Layers[layer]) {
            // The index is taken before the push, so it names this entity's own slot; entities
            // without usable points still occupy one.
            const auto entity = static_cast<uint32_t>(fEntities.size());
            fEntities.push_back(
                {static_cast<int>(layer), e.FLayer, e.FEntityNumber, e.FEntityType});
            for (const TTarnEntityPoint& p : e.fPath) {
                if (p.PointType == ept_Curve2 || p.PointType == ept_Curve3)
                    continue;
                if (std::isfinite(p.Point.X) && std::isfinite(p.Point.Y))
                    points.push_back({p.Point.X, p.Point.Y, entity});
            }
        }
    }
    if (points.empty()) {
        // Two zeros describe the single default cell as empty.
        fCellStart.assign(2, 0);
        return;
    }

    fMinX = fMaxX = points[0].X;
    fMinY = fMaxY = points[0].Y;
    for (const TPointAt& p : points) {
        fMinX = std::min(fMinX, p.X);
        fMaxX = std::max(fMaxX, p.X);
        fMinY = std::min(fMinY, p.Y);
        fMaxY = std::max(fMaxY, p.Y);
    }
    // About two points per cell, the cells as square as the bounding box allows.
    const double w = fMaxX - fMinX, h = fMaxY - fMinY;
    const double cells = std::max(1.0, points.size() / 2.0);
    // With 800 points over 200 x 100, cells is 400, giving 28 columns and 14 rows, each cell about
    // 7.1 square.
    if (w > 0 && h > 0) {
        fCellsX = static_cast<int>(std::clamp(std::sqrt(cells * w / h), 1.0, 32768.0));
        fCellsY = static_cast<int>(std::clamp(cells / fCellsX, 1.0, 32768.0));
    } else if (w > 0) {
        fCellsX = static_cast<int>(std::clamp(cells, 1.0, 1048576.0));
    } else if (h > 0) {
        fCellsY = static_cast<int>(std::clamp(cells, 1.0, 1048576.0));
    }
    // An axis without extent gets factor 0, which puts every point in its cell 0 and avoids
    // dividing by zero.
    fInvCellW = w > 0 ? fCellsX / w : 0;
    fInvCellH = h > 0 ? fCellsY / h : 0;

    // Counting sort by cell keeps each cell's points in order.
    const size_t cellCount = static_cast<size_t>(fCellsX) * fCellsY;
    std::vector<uint32_t> cellOf(points.size());
    fCellStart.assign(cellCount + 1, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        const auto c = static_cast<uint32_t>(static_cast<size_t>(CellY(points[i].Y)) * fCellsX +
                                             CellX(points[i].X));
        cellOf[i] = c;
        // Counting one slot ahead lets the running sum turn counts into starts: 2, 0, 3 become 0,
        // 2, 2, 5.
        ++fCellStart[c + 1];
    }
    for (size_t c = 0; c < cellCount; ++c)
        fCellStart[c + 1] += fCellStart[c];
    // The write positions advance in a copy, since fCellStart must keep the starts for queries.
    std::vector<uint32_t> next(fCellStart.begin(), fCellStart.end() - 1);
    fX.resize(points.size());
    fY.resize(points.size());
    fEntity.resize(points.size());
    fOrder.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const uint32_t at = next[cellOf[i]]++;
        fX[at] = points[i].X;
        fY[at] = points[i].Y;
        fEntity[at] = points[i].Entity;
        fOrder[at] = static_cast<uint32_t>(i);
    }
}

} // namespace tarn
