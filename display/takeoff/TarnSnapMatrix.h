#pragma once
// TTarnSnapMatrix: what the viewer snaps to. Conceptually one cell per screen pixel of the
// viewer (ColCount x RowCount, the cell of column c and row r being pixel (c, r)), each cell
// holding the entity point drawn there (Layer -1 for an empty cell); FindClosest answers the
// nearest filled cell within FindRadius pixels.
//
// No cell array is kept. Fill records the view (the mapping from drawing to screen), the
// visible layers and the accepted entity kinds, and queries read the page's point index
// (TSnapPointIndex) through that view: a cell holds the last point in index order that lands
// on it, exactly as filling a per-pixel matrix point by point would leave it. Cells written
// with setMatrixEntry or cleared with ClearCell override what the fill gives. A query costs
// the points near the asked pixel, not (2R + 1)^2 cell reads, and a fill costs nothing per
// pixel.
//
// FindClosest(c, r) with R = FindRadius: the filled cell at the smallest Euclidean distance
// below R + 1 from (c, r); of equally near cells the one in the leftmost column, then the
// topmost row (the order in which a scan of the square around the pixel, column by column,
// meets them). Layer -1 when there is none.

#include "display/raster/RasterViewGeometry.h"
#include "display/takeoff/SnapPointIndex.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tarn {

struct TTarnSnapMatrixEntry {
    int Layer = -1;
    int EntityNo = 0;
    TTarnRealPoint DrawingPoint;
    friend bool operator==(const TTarnSnapMatrixEntry&, const TTarnSnapMatrixEntry&) = default;
};

// A set of entity kinds, one bit per TTarnPDFEntityType.
using TTarnPDFEntitySet = uint16_t;
constexpr TTarnPDFEntitySet EntityKind(TTarnPDFEntityType type)
{
    return static_cast<TTarnPDFEntitySet>(1u << type);
}

class TTarnSnapMatrix {
public:
    TTarnSnapMatrix() = default;

    int ColCount() const { return fColCount; }
    int RowCount() const { return fRowCount; }
    void SetColCount(int Value);
    void SetRowCount(int Value);
    // Pixels; 10 at creation.
    int FindRadius() const { return fFindRadius; }
    void SetFindRadius(int Value) { fFindRadius = Value; }
    // The cells describe the current view.
    bool Valid() const { return fValid; }
    void SetValid(bool Value) { fValid = Value; }

    // Every cell empty.
    void Clear();
    // The cell empty, when inside the matrix.
    void ClearCell(int ACol, int ARow);
    // Every cell empty and Valid false; the size becomes AColCount x ARowCount.
    void Resize(int AColCount, int ARowCount);
    // The cell; outside the matrix an entry with Layer -1.
    TTarnSnapMatrixEntry getMatrixEntry(int ACol, int ARow) const;
    // Ignored outside the matrix.
    void setMatrixEntry(int ACol, int ARow, const TTarnSnapMatrixEntry& Value);
    TTarnSnapMatrixEntry FindClosest(int ACol, int ARow) const;

    // Fills the cells with the points of `index` whose entity lies in a layer (by the layer
    // array it is stored in) that layerEnabled marks, has a kind in kinds and a number of 0 or
    // more, each at the pixel view.DrawingToScreen gives it; cells written before are
    // replaced.
    void Fill(std::shared_ptr<const TSnapPointIndex> index, const TRasterViewGeometry& view,
              std::vector<bool> layerEnabled, TTarnPDFEntitySet kinds);

private:
    // A point that lands on a cell: its pixel, its order and its entry.
    struct TCandidate {
        bool Found = false;
        int Col = 0;
        int Row = 0;
        int64_t Dist2 = 0;
        uint32_t Order = 0;
        TTarnSnapMatrixEntry Entry;
    };
    bool Inside(int ACol, int ARow) const
    {
        return ACol >= 0 && ARow >= 0 && ACol < fColCount && ARow < fRowCount;
    }
    bool Accepts(const TSnapPointIndex::TEntity& e) const;
    // The filled point nearest to (ACol, ARow) with a squared distance below limit2, by the
    // rules of FindClosest, ignoring overridden cells.
    TCandidate NearestFilled(int ACol, int ARow, int reach, int64_t limit2) const;

    int fRowCount = 0;
    int fColCount = 0;
    int fFindRadius = 10;
    bool fValid = false;
    // The fill.
    std::shared_ptr<const TSnapPointIndex> fIndex;
    TRasterViewGeometry fView;
    std::vector<bool> fLayerEnabled;
    TTarnPDFEntitySet fKinds = 0;
    // Cells written or cleared since the fill, by (column, row).
    std::map<std::pair<int, int>, TTarnSnapMatrixEntry> fOverrides;
};

// The layers a snap matrix takes, by layer number: those of the page's layer list (count
// positions; layerAt and groupAt answer the layer number and the group of position L) whose
// group groupVisible shows. Only positions 0 to count - 1 are read.
std::vector<bool> VisibleSnapLayers(int count, const std::function<int(int)>& layerAt,
                                    const std::function<int(int)>& groupAt,
                                    const std::function<bool(int)>& groupVisible);

} // namespace tarn
