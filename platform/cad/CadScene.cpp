/*
 * Turns a layout into placed blocks and answers what WalkBlock asks while it goes through them.
 * LayoutSources gives the layout's own block first and then one source per viewport that shows the
 * model. For each block the walk calls Reaches, then EntitiesIn, then Shown for the entities it
 * got, and FirstWalk before it enters a placement. Sources hold pointers into the drawing's blocks
 * and viewports, so the drawing must outlive them.
 */
#include "platform/cad/CadScene.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarn {

bool TCadSource::Frozen(const TsgDXFLayer* layer) const
{
    if (!FrozenLayers || !layer)
        return false;
    return std::find(FrozenLayers->begin(), FrozenLayers->end(), layer) != FrozenLayers->end();
}

bool TCadSource::InsideClip(double x, double y) const
{
    // Fewer than three corners enclose no area, so such a Clip means no limit.
    if (Clip.size() < 3)
        return true;
    // Even-odd crossing test.
    bool inside = false;
    for (size_t i = 0, j = Clip.size() - 1; i < Clip.size(); j = i++) {
        const TFPoint& a = Clip[i];
        const TFPoint& b = Clip[j];
        // An end exactly at y counts as below, so a vertex shared by two edges is not counted
        // twice. Level edges fail the first test, which also keeps the division from a zero
        // divisor. In the square (0,0) to (4,4), the point (1,2) has only the edge at x = 4 to its
        // right: one crossing, inside.
        if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

std::vector<TCadSource> LayoutSources(const TsgDXFConverter& db, const TsgDXFLayout& layout,
                                      const TFMatrix& rotation)
{
    std::vector<TCadSource> sources;
    if (!layout.Block)
        return sources;
    TCadSource own;
    own.Block = layout.Block;
    own.Matrix = rotation;
    own.Extents = layout.Block->Box().Transformed(rotation);
    sources.push_back(own);
    if (layout.IsModel())
        return sources;
    for (const auto& e : layout.Block->Entities) {
        if (e->Kind() != ekViewport)
            continue;
        const auto& vp = static_cast<const TsgDXFViewport&>(*e);
        // Only a frozen layer hides the view here; a viewport whose layer is merely not Visible
        // still gives a source.
        if (!vp.ShowsModel() || vp.Invisible || (vp.Layer && vp.Layer->Frozen))
            continue;
        TCadSource view;
        view.Block = db.ModelLayout().Block;
        // Model space goes to the paper first and is rotated with it afterwards.
        view.Matrix = FMatMultiply(vp.ModelToPaper(), rotation);
        view.Extents = view.Block->Box().Transformed(view.Matrix);
        double hw = vp.Width / 2, hh = vp.Height / 2;
        // The corners go round the rectangle, since InsideClip joins neighbours: 10 by 6 centred
        // on (20,10) gives (15,7), (25,7), (25,13), (15,13) before rotation.
        for (auto [dx, dy] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}})
            view.Clip.push_back(
                FMatTransform(rotation, {vp.PaperCenter.X + dx, vp.PaperCenter.Y + dy, 0}));
        view.FrozenLayers = &vp.FrozenLayers;
        sources.push_back(std::move(view));
    }
    return sources;
}

bool TCadWalkMemo::FirstWalk(const TsgCADIterate& placement)
{
    TKey key{placement.Insert->Block,
             placement.InsertLayer,
             placement.InsertLineType,
             placement.InsertColor,
             placement.InsertLineWeight,
             {}};
    size_t i = 0;
    for (const auto& row : placement.Matrix.E)
        for (double v : row)
            key.Matrix[i++] = v == 0 ? 0.0 : v; // one zero, for the hash
    auto found = walked_.find(key);
    if (found != walked_.end()) {
        // Walked from depth 5 and met again at 2, a placement is walked once more and remembered
        // with 2; met at 3 after that, it is skipped.
        if (found->second <= placement.Depth)
            return false;
        found->second = placement.Depth;
        return true;
    }
    if (walked_.size() < MaxPlacements)
        walked_.emplace(key, placement.Depth);
    return true;
}

size_t TCadWalkMemo::THash::operator()(const TKey& k) const
{
    // The cast to uint16_t keeps a negative line weight from spreading its sign over the colour's
    // bits: -1 fills just the low 16.
    size_t h = std::hash<const void*>()(k.Block) ^ (std::hash<const void*>()(k.Layer) << 1) ^
               (std::hash<const void*>()(k.LineType) << 2) ^
               std::hash<int64_t>()(int64_t{k.Color} << 16 | uint16_t(k.LineWeight));
    for (double v : k.Matrix) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = h * 1099511628211u ^ std::hash<uint64_t>()(bits);
    }
    return h;
}

namespace cad_scene_detail {

bool Shown(const TCadSource& source, const TsgCADIterate& params, const TsgDXFEntity& e)
{
    if (e.Invisible)
        return false;
    // Freezing the layer of any insert on the way down hides all it contains. Visible is not asked
    // of these layers, only of the entity's own below.
    for (const TsgCADIterate* step = &params; step && step->Insert; step = step->Outer) {
        const TsgDXFLayer* l = step->InsertLayer;
        if (l && (l->Frozen || source.Frozen(l)))
            return false;
    }
    const TsgDXFLayer* layer = params.EntityLayer(e);
    if (!layer)
        return true;
    return layer->Visible && !layer->Frozen && !source.Frozen(layer);
}

bool Reaches(const TsgDXFBlock& block, const TCadBox& blockBox)
{
    // Unbounded entities may meet a query wherever it lies, so the block's box cannot rule them
    // out.
    if (!block.UnboundedEntities().empty())
        return true;
    const TCadBox& all = block.Box();
    return all.Valid() && all.Intersects(blockBox);
}

bool EntitiesIn(const TsgDXFBlock& block, const TCadBox& blockBox, std::vector<uint32_t>& out,
                bool scan)
{
    const auto& entities = block.DrawnEntities();
    const TCadBox& all = block.Box();
    bool whole = all.Valid() && blockBox.Left <= all.Left && blockBox.Right >= all.Right &&
                 blockBox.Bottom <= all.Bottom && blockBox.Top >= all.Top;
    // A search would gain nothing when the query covers the block, and little in a block of up to
    // 32 entities.
    if (whole || entities.size() <= 32)
        return false;
    if (scan && !block.IndexBuilt()) {
        // In order already; the unbounded entities are merged in.
        const auto& boxes = block.EntityBoxes();
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].Intersects(blockBox))
                out.push_back(static_cast<uint32_t>(i));
        const std::vector<uint32_t>& unbounded = block.UnboundedEntities();
        if (!unbounded.empty()) {
            std::vector<uint32_t> merged(out.size() + unbounded.size());
            std::merge(out.begin(), out.end(), unbounded.begin(), unbounded.end(), merged.begin());
            out.swap(merged);
        }
        return true;
    }
    block.Index().Query(blockBox, [&](uint32_t id) { out.push_back(id); });
    const std::vector<uint32_t>& unbounded = block.UnboundedEntities();
    out.insert(out.end(), unbounded.begin(), unbounded.end());
    // Query order is not drawing order, so the ids must be sorted. Of 6400 entities, up to 199
    // hits are sorted directly; from 200 on, a table of 100 words is used.
    if (out.size() < entities.size() / 32) {
        std::sort(out.begin(), out.end());
        return true;
    }
    // Many of the block's entities: put in order through a bit per entity (the ids are
    // distinct), which is quicker than sorting them.
    std::vector<uint64_t> bits((entities.size() + 63) / 64);
    for (uint32_t id : out)
        bits[id / 64] |= uint64_t{1} << (id % 64);
    out.clear();
    // Each round takes the lowest set bit and clears it, so ids come out ascending: bit 3 of word
    // 1 is entity 67.
    for (size_t w = 0; w < bits.size(); ++w)
        for (uint64_t word = bits[w]; word; word &= word - 1)
            out.push_back(
                static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(word))));
    return true;
}

} // namespace cad_scene_detail

} // namespace tarn
