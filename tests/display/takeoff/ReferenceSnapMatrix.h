#pragma once
// The snap matrix built literally, one cell per viewer pixel, for tests and the benchmark:
// Resize(viewer width - 1, viewer height - 1), every point of every accepted entity of the
// visible layers written to the cell of its screen pixel (later points over earlier ones),
// and FindClosest scanning the (2R + 1)^2 cells around the pixel column by column, taking a
// cell only when strictly nearer than the best so far (starting at R + 1).

#include "display/takeoff/TarnSnapMatrix.h"

#include <cmath>
#include <functional>
#include <vector>

namespace tarn::test {

class TReferenceSnapMatrix {
public:
    using TToScreen = std::function<TPoint(const TTarnRealPoint&)>;

    void Resize(int cols, int rows)
    {
        fCols = cols;
        fRows = rows;
        fCells.assign(static_cast<size_t>(std::max(cols, 0)) * std::max(rows, 0), {});
    }
    int Cols() const { return fCols; }
    int Rows() const { return fRows; }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < fCols && r < fRows; }
    TTarnSnapMatrixEntry Cell(int c, int r) const
    {
        return Inside(c, r) ? fCells[static_cast<size_t>(c) + static_cast<size_t>(r) * fCols]
                            : TTarnSnapMatrixEntry{};
    }
    void SetCell(int c, int r, const TTarnSnapMatrixEntry& e)
    {
        if (Inside(c, r))
            fCells[static_cast<size_t>(c) + static_cast<size_t>(r) * fCols] = e;
    }

    // The cell filler for one entity.
    void FillEntity(const TTarnPDFEntity& e, TTarnPDFEntitySet kinds, const TToScreen& toScreen,
                    int viewerW, int viewerH)
    {
        if ((kinds & EntityKind(e.FEntityType)) == 0 || e.FEntityNumber < 0)
            return;
        for (const TTarnEntityPoint& p : e.fPath) {
            if (p.PointType == ept_Curve2 || p.PointType == ept_Curve3)
                continue;
            const TPoint s = toScreen(p.Point);
            if (s.X >= 0 && s.X < viewerW && s.Y >= 0 && s.Y < viewerH)
                SetCell(s.X, s.Y, {e.FLayer, e.FEntityNumber, p.Point});
        }
    }

    // Every entity of the layers in `layers`, in that order.
    void FillPage(const TParsedPage& page, const std::vector<int>& layers, TTarnPDFEntitySet kinds,
                  const TToScreen& toScreen, int viewerW, int viewerH)
    {
        Resize(viewerW - 1, viewerH - 1);
        for (int layer : layers) {
            if (layer < 0 || layer >= static_cast<int>(page.Layers.size()))
                continue;
            for (const TTarnPDFEntity& e : page.Layers[static_cast<size_t>(layer)])
                FillEntity(e, kinds, toScreen, viewerW, viewerH);
        }
    }

    TTarnSnapMatrixEntry FindClosest(int ACol, int ARow, int R) const
    {
        TTarnSnapMatrixEntry result;
        double best = R + 1;
        for (int i = ACol - R; i <= ACol + R; ++i)
            for (int j = ARow - R; j <= ARow + R; ++j) {
                if (!Inside(i, j))
                    continue;
                const TTarnSnapMatrixEntry& e =
                    fCells[static_cast<size_t>(i) + static_cast<size_t>(j) * fCols];
                if (e.Layer == -1)
                    continue;
                const double d = std::sqrt(static_cast<double>(i - ACol) * (i - ACol) +
                                           static_cast<double>(j - ARow) * (j - ARow));
                if (d < best) {
                    result = e;
                    best = d;
                }
            }
        return result;
    }

private:
    int fCols = 0;
    int fRows = 0;
    std::vector<TTarnSnapMatrixEntry> fCells;
};

} // namespace tarn::test
