#pragma once
// TSnapPointIndex: the snap points of one parsed PDF page, indexed by position. Built once per
// parsed page from its entity store: every path point of every entity except the Bézier
// control points (ept_Curve2, ept_Curve3), in drawing coordinates (page pixels). Points whose
// coordinates are not finite can never land on the screen and are left out.
//
// Each point keeps its entity and its order: layers in increasing layer number (the order of
// the page's layer list), within a layer the entities in stored order, within an entity the
// path in order. That order decides which point a screen pixel keeps when several land on it.
//
// The index is a uniform grid over the points' bounding box with about two points per cell,
// stored cell by cell; a rectangle query visits only the cells it overlaps. Immutable after
// construction, so views may share it.

#include "display/pdf/TarnPDFEntity.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace tarn {

class TSnapPointIndex {
public:
    // What the snap needs of an entity.
    struct TEntity {
        int StoreLayer = 0; // the layer array the entity is stored in
        int Layer = 0;      // its FLayer
        int Number = 0;     // its FEntityNumber
        TTarnPDFEntityType Type = pde_Unknown;
    };

    explicit TSnapPointIndex(const TParsedPage& page);

    size_t PointCount() const { return fX.size(); }
    size_t EntityCount() const { return fEntities.size(); }
    const TEntity& Entity(uint32_t i) const { return fEntities[i]; }

    // Calls visit(x, y, entity, order) for every point with x0 <= x <= x1 and y0 <= y <= y1,
    // in no particular order.
    template <class Visit>
    void ForEachIn(double x0, double y0, double x1, double y1, Visit&& visit) const
    {
        if (fX.empty() || !(x0 <= fMaxX && x1 >= fMinX && y0 <= fMaxY && y1 >= fMinY))
            return;
        const int cx0 = CellX(x0), cx1 = CellX(x1);
        const int cy0 = CellY(y0), cy1 = CellY(y1);
        for (int cy = cy0; cy <= cy1; ++cy) {
            const size_t row = static_cast<size_t>(cy) * fCellsX;
            const uint32_t begin = fCellStart[row + cx0];
            const uint32_t end = fCellStart[row + cx1 + 1];
            for (uint32_t i = begin; i < end; ++i) {
                const double x = fX[i], y = fY[i];
                if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
                    visit(x, y, fEntity[i], fOrder[i]);
            }
        }
    }

    // Calls visit for every point, in order.
    template <class Visit> void ForEach(Visit&& visit) const
    {
        for (size_t i = 0; i < fX.size(); ++i)
            visit(fX[i], fY[i], fEntity[i], fOrder[i]);
    }

private:
    int CellX(double x) const { return Cell(x, fMinX, fInvCellW, fCellsX); }
    int CellY(double y) const { return Cell(y, fMinY, fInvCellH, fCellsY); }
    static int Cell(double v, double min, double inv, int count)
    {
        const double c = std::floor((v - min) * inv);
        if (!(c > 0))
            return 0;
        return c >= count ? count - 1 : static_cast<int>(c);
    }

    std::vector<TEntity> fEntities;
    // The points, sorted by cell (row-major), in order within a cell.
    std::vector<double> fX;
    std::vector<double> fY;
    std::vector<uint32_t> fEntity;
    std::vector<uint32_t> fOrder;
    // Start of each cell's points, plus the end of the last.
    std::vector<uint32_t> fCellStart;
    double fMinX = 0, fMinY = 0, fMaxX = 0, fMaxY = 0;
    double fInvCellW = 0, fInvCellH = 0;
    int fCellsX = 1, fCellsY = 1;
};

} // namespace tarn
