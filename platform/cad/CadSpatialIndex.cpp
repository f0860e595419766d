#include "platform/cad/CadSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {
namespace {

constexpr uint32_t NodeCapacity = 16;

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

template <typename T>
TCadSpatialIndex::Item BoxOf(const std::vector<T>& v, uint32_t first, uint32_t count,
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

// Sort-tile-recursive packing: slices by X centre, runs by Y centre within each slice.
template <typename T, typename GetBox> void PackSTR(std::vector<T>& v, GetBox box)
{
    auto cx = [&](const T& t) { return box(t).MinX + box(t).MaxX; };
    auto cy = [&](const T& t) { return box(t).MinY + box(t).MaxY; };
    std::sort(v.begin(), v.end(), [&](const T& a, const T& b) { return cx(a) < cx(b); });
    size_t leaves = (v.size() + NodeCapacity - 1) / NodeCapacity;
    size_t slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
    size_t perSlice = slices * NodeCapacity;
    for (size_t s = 0; s < v.size(); s += perSlice) {
        auto end = v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), s + perSlice));
        std::sort(v.begin() + static_cast<std::ptrdiff_t>(s), end,
                  [&](const T& a, const T& b) { return cy(a) < cy(b); });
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

void TCadSpatialIndex::Build(std::vector<Item> items)
{
    Clear();
    items_ = std::move(items);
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
    while (levels_.back().size() > NodeCapacity) {
        std::vector<Node>& below = levels_.back();
        PackSTR(below, [](const Node& n) -> const Item& { return n.Box; });
        std::vector<Node> up;
        for (uint32_t i = 0; i < below.size(); i += NodeCapacity) {
            uint32_t count =
                std::min<uint32_t>(NodeCapacity, static_cast<uint32_t>(below.size()) - i);
            up.push_back({BoxOf(below, i, count, nodeBox), i, count});
        }
        levels_.push_back(std::move(up));
    }
}

} // namespace tarn
