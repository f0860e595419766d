/*
 * Packs boxes into a static tree: items are sorted so that neighbours lie together, cut into
 * groups of NodeCapacity, and the groups' boxes are grouped again until one level is short enough
 * to scan. Build() sorts through PackSTR, which hands its first sort to SortInParts, and takes
 * each node's bounds from BoxOf. MakeItem rounds outwards to float, and Query() passes its
 * rectangle through it too, so rounding cannot hide an overlap. Single items cannot be added; a
 * change means another Build().
 */
#include "platform/cad/CadSpatialIndex.h"

#include "platform/cad/CadParallel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {
namespace {

constexpr uint32_t NodeCapacity = 16;

// The cast rounds to the nearest float, which may lie above v: 0.1 becomes about 0.1000000015, so
// nextafter steps down to about 0.0999999940. FloatUp mirrors this.
float FloatDown(double v)
{
    if (v <= -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity())
                                      : f;
}

float FloatUp(double v)
{
    if (v >= std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity())
                                      : f;
}

// count must be at least 1, since the first box starts the union. The result also carries that
// box's Id, which Query() does not read from a node.
template <typename V, typename T = typename V::value_type>
TCadSpatialIndex::Item BoxOf(const V& v, uint32_t first, uint32_t count,
                             const TCadSpatialIndex::Item& (*get)(const T&))
{
    TCadSpatialIndex::Item b = get(v[first]);
    for (uint32_t i = first + 1; i < first + count; ++i) {
        const TCadSpatialIndex::Item& o = get(v[i]);
        b.MinX = std::min(b.MinX, o.MinX);
        b.MinY = std::min(b.MinY, o.MinY);
        b.MaxX = std::max(b.MaxX, o.MaxX);
        b.MaxY = std::max(b.MaxY, o.MaxY);
    }
    return b;
}

// Below this many items one thread sorts faster than several start.
constexpr size_t SortAloneBelow = size_t{1} << 16;

// Sorts v by less: on several threads where it is long, in runs sorted apart and then merged
// pairwise. Items that compare equal may end in another order than one sort would leave them;
// a query's answer does not depend on it.
template <typename V, typename Less> void SortInParts(V& v, Less less)
{
    const size_t threads = CadThreads();
    if (v.size() < SortAloneBelow || threads < 2) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    // A power of two lets each pass pair up the runs with none left over: 6 threads give 8 runs,
    // merged to 4, 2 and 1.
    size_t parts = 1;
    while (parts < threads)
        parts *= 2;
    std::vector<std::ptrdiff_t> bounds(parts + 1);
    for (size_t k = 0; k <= parts; ++k)
        bounds[k] = static_cast<std::ptrdiff_t>(v.size() * k / parts);
    RunInParts(parts, [&](size_t k) {
        std::sort(v.begin() + bounds[k], v.begin() + bounds[k + 1], less);
    });
    V merged(v.size());
    for (size_t width = 1; width < parts; width *= 2) {
        RunInParts(parts / (2 * width), [&](size_t m) {
            const auto a = v.begin() + bounds[2 * m * width];
            const auto b = v.begin() + bounds[(2 * m + 1) * width];
            const auto c = v.begin() + bounds[(2 * m + 2) * width];
            std::merge(a, b, b, c, merged.begin() + bounds[2 * m * width], less);
        });
        v.swap(merged);
    }
}

// Twice a box's centre along one axis, as a sort key: a box reaching to both infinities has no
// centre and comes first, so that the sorts compare in a strict weak order.
float CentreKey(float low, float high)
{
    const float key = low + high;
    return key == key ? key : -std::numeric_limits<float>::infinity();
}

// Sort-tile-recursive packing: slices by X centre, runs by Y centre within each slice.
template <typename V, typename GetBox> void PackSTR(V& v, GetBox box)
{
    using T = typename V::value_type;
    auto cx = [&](const T& t) { return CentreKey(box(t).MinX, box(t).MaxX); };
    auto cy = [&](const T& t) { return CentreKey(box(t).MinY, box(t).MaxY); };
    SortInParts(v, [&](const T& a, const T& b) { return cx(a) < cx(b); });
    // Needs a non-empty v, as perSlice would otherwise be 0 and divide below. 1000 items give 63
    // leaves and 8 slices of 128 items, the last holding 104.
    size_t leaves = (v.size() + NodeCapacity - 1) / NodeCapacity;
    size_t slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
    // A multiple of NodeCapacity, so that nodes cut every 16 entries do not straddle two slices.
    size_t perSlice = slices * NodeCapacity;
    const size_t count = (v.size() + perSlice - 1) / perSlice;
    const auto sortSlice = [&](size_t k) {
        const size_t s = k * perSlice;
        auto end = v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), s + perSlice));
        std::sort(v.begin() + static_cast<std::ptrdiff_t>(s), end,
                  [&](const T& a, const T& b) { return cy(a) < cy(b); });
    };
    if (v.size() < SortAloneBelow) {
        for (size_t k = 0; k < count; ++k)
            sortSlice(k);
    } else {
        RunInParts(count, sortSlice);
    }
}

} // namespace

TCadSpatialIndex::Item TCadSpatialIndex::MakeItem(const TCadBox& box, uint32_t id)
{
    return {FloatDown(box.Left), FloatDown(box.Bottom), FloatUp(box.Right), FloatUp(box.Top), id};
}

void TCadSpatialIndex::Clear()
{
    items_.clear();
    levels_.clear();
}

void TCadSpatialIndex::Build(Items items)
{
    Clear();
    items_ = std::move(items);
    // Query() tests for empty items_ before it looks at the top level, so no level is needed here.
    if (items_.empty())
        return;
    PackSTR(items_, [](const Item& i) -> const Item& { return i; });
    const Item& (*itemBox)(const Item&) = [](const Item& i) -> const Item& { return i; };
    std::vector<Node> level;
    for (uint32_t i = 0; i < items_.size(); i += NodeCapacity) {
        uint32_t count = std::min<uint32_t>(NodeCapacity, static_cast<uint32_t>(items_.size()) - i);
        level.push_back({BoxOf(items_, i, count, itemBox), i, count});
    }
    levels_.push_back(std::move(level));
    const Item& (*nodeBox)(const Node&) = [](const Node& n) -> const Item& { return n.Box; };
    // 1000 items make 63 nodes, then 4, where the loop ends; Query() starts from every node of
    // that top level.
    while (levels_.back().size() > NodeCapacity) {
        std::vector<Node>& below = levels_.back();
        // Nodes can move because First and Count travel with them, but they must move before the
        // parents record positions in this level.
        PackSTR(below, [](const Node& n) -> const Item& { return n.Box; });
        std::vector<Node> up;
        for (uint32_t i = 0; i < below.size(); i += NodeCapacity) {
            uint32_t count =
                std::min<uint32_t>(NodeCapacity, static_cast<uint32_t>(below.size()) - i);
            up.push_back({BoxOf(below, i, count, nodeBox), i, count});
        }
        // below refers into levels_ and may dangle after this push.
        levels_.push_back(std::move(up));
    }
}

} // namespace tarn
