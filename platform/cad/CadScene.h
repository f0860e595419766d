#pragma once
// What a layout shows, as blocks placed in rotated drawing coordinates: the layout's own
// block and, for a paper layout, model space through each of its viewports (clipped to the
// viewport and without the layers frozen there). Drawing and snapping both walk these.

#include "platform/cad/TsgDXFConverter.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tarn {

struct TCadSource {
    const TsgDXFBlock* Block = nullptr;
    // Block coordinates to rotated drawing coordinates.
    TFMatrix Matrix;
    // Outline (rotated drawing coordinates) outside which nothing of the source shows;
    // empty for no limit.
    std::vector<TFPoint> Clip;
    const std::vector<TsgDXFLayer*>* FrozenLayers = nullptr;
    // The extents of what the source shows (rotated drawing coordinates): endless entities
    // are drawn and snapped as the part of them inside it. Invalid for an empty source.
    TCadBox Extents;

    bool Frozen(const TsgDXFLayer* layer) const;
    bool InsideClip(double x, double y) const;
};

std::vector<TCadSource> LayoutSources(const TsgDXFConverter& db, const TsgDXFLayout& layout,
                                      const TFMatrix& rotation);

// Line pieces and dots that one drawing draws, or segments that one snap looks at, at most;
// entities met after that are left out. Damaged drawings (a block drawn millions of times
// over, each copy a circle of hundreds of pieces) would otherwise take hours. Process-wide
// so that tests can lower it.
inline size_t MaxWalkPieces = size_t{1} << 27;

// What a walk remembers of one source. A placement (a block under a transform with the layer,
// colour, line weight and line type it inherits) walked once shows the same strokes and
// points when it is met again, beside itself or anywhere else: a block inserting another twice
// in the same place, level after level, would be walked 2^32 times over.
class TCadWalkMemo {
public:
    // Placements remembered at most; new ones beyond them are walked every time.
    static constexpr size_t MaxPlacements = size_t{1} << 16;
    // Whether the placement is to be walked: it was not walked before, or only from deeper
    // down, where less of it was reached before the depth limit.
    bool FirstWalk(const TsgCADIterate& placement);

private:
    struct TKey {
        const TsgDXFBlock* Block;
        const TsgDXFLayer* Layer;
        const TsgDXFLineType* LineType;
        int32_t Color;
        int16_t LineWeight;
        std::array<double, 12> Matrix;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    struct THash {
        size_t operator()(const TKey& k) const;
    };
    // The depth each remembered placement was walked from.
    std::unordered_map<TKey, int, THash> walked_;
};

// Walks the entities of a source's block that may meet `box` (rotated drawing coordinates)
// in drawing order, descending into inserts: visit(entity, params) for every entity on a
// shown layer. Inserts are visited themselves (before their contents) so callers can use
// their insertion point; visit returns false to skip an insert's contents. Placements of a
// block whose box misses `box` are skipped, and so are placements repeating one they are
// nested in. A visit that takes a third argument is given the entity's box as the block keeps
// it (TsgDXFBlock::EntityBoxes). Every walk is bounded whoever calls it: each placement is
// walked once (TCadWalkMemo), and the steps stay within MaxWalkSteps, those inside copies of
// a block within itself within MaxNestedCopySteps (TCadWalkSteps). Returns the steps taken.
// With `scan`, a block whose index is not built yet is searched through its entity boxes
// instead of building the index (see EntitiesIn).
template <typename Visit>
size_t WalkSource(const TCadSource& source, const TCadBox& box, Visit&& visit, bool scan = false);

namespace cad_scene_detail {

bool Shown(const TCadSource& source, const TsgCADIterate& params, const TsgDXFEntity& e);
// Whether something of the block may meet the query box (block coordinates).
bool Reaches(const TsgDXFBlock& block, const TCadBox& blockBox);
// The entity positions of the block meeting the query box (block coordinates), unbounded
// entities included, in order; false (and nothing filled in) when every entity may meet it.
// With `scan`, a block without its index is searched box by box: a query that shows much of
// the block (an overview, drawn in bands on several threads) costs little more that way,
// and the index need not be built first.
bool EntitiesIn(const TsgDXFBlock& block, const TCadBox& blockBox, std::vector<uint32_t>& out,
                bool scan = false);

// `nested`: the block is walked inside a copy of a block within itself.
template <typename Visit>
void WalkBlock(const TCadSource& source, const TsgDXFBlock& block, const TsgCADIterate& params,
               const TCadBox& box, Visit& visit, TCadWalkSteps& steps, bool scan,
               TCadWalkMemo& memo, bool nested)
{
    TFMatrix inverse;
    if (!FMatInverse(params.Matrix, inverse))
        return;
    TCadBox local = box.Transformed(inverse);
    if (!local.Valid() || !Reaches(block, local))
        return;
    constexpr bool WithBox =
        std::is_invocable_v<Visit&, TsgDXFEntity&, const TsgCADIterate&, const TCadBox&>;
    std::vector<uint32_t> ids;
    const auto& entities = block.DrawnEntities();
    const TCadBox* boxes = nullptr;
    if constexpr (WithBox)
        boxes = block.EntityBoxes().data();
    bool some = EntitiesIn(block, local, ids, scan);
    size_t count = some ? ids.size() : entities.size();
    constexpr size_t Ahead = 8;
    for (size_t n = 0; n < count; ++n) {
        if (!steps.Take(nested))
            return;
        // Entities lie all over the heap: the one a few steps on is fetched while this one is
        // looked at.
        if (n + Ahead < count)
            __builtin_prefetch(entities[some ? ids[n + Ahead] : n + Ahead].get());
        const size_t id = some ? ids[n] : n;
        TsgDXFEntity& e = *entities[id];
        if (!Shown(source, params, e))
            continue;
        if constexpr (WithBox) {
            if (!visit(e, params, boxes[id]))
                continue;
        } else if (!visit(e, params)) {
            continue;
        }
        if (e.Kind() != ekInsert && e.Kind() != ekDimension)
            continue;
        ForEachPlacement(static_cast<const TsgDXFInsert&>(e), params, nested, steps,
                         [&](const TsgCADIterate& inner, bool innerNested) {
                             if (memo.FirstWalk(inner))
                                 WalkBlock(source, *inner.Insert->Block, inner, box, visit,
                                           steps, scan, memo, innerNested);
                         });
    }
}

} // namespace cad_scene_detail

template <typename Visit>
size_t WalkSource(const TCadSource& source, const TCadBox& box, Visit&& visit, bool scan)
{
    TCadWalkSteps steps;
    if (!source.Block)
        return steps.Taken;
    TCadWalkMemo memo;
    TsgCADIterate params;
    params.Matrix = source.Matrix;
    cad_scene_detail::WalkBlock(source, *source.Block, params, box, visit, steps, scan, memo,
                                false);
    return steps.Taken;
}

} // namespace tarn
