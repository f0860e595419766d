#pragma once
// A packed R-tree over boxes (drawing units), built once from all items and queried by a
// rectangle in O(log n + k). Boxes are kept as floats rounded outwards, so a query never
// misses an item; callers test the exact geometry of what it returns.

#include "platform/cad/CadGeometry.h"
#include "platform/core/LargeMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn {

class TCadSpatialIndex {
public:
    struct Item {
        float MinX, MinY, MaxX, MaxY;
        uint32_t Id;
    };
    // A drawing's items run to tens of megabytes.
    using Items = TLargeVector<Item>;

    static Item MakeItem(const TCadBox& box, uint32_t id);

    // Replaces the contents; items with an invalid box should not be passed.
    void Build(Items items);
    void Clear();
    size_t Size() const { return items_.size(); }

    // Calls f(id) for every item whose box meets the query box.
    template <typename F> void Query(const TCadBox& box, F&& f) const
    {
        if (items_.empty() || !box.Valid())
            return;
        Item q = MakeItem(box, 0);
        // Its own stack: queries of one index may run on several threads at once.
        std::vector<std::pair<int, uint32_t>> stack;
        stack.reserve(64);
        int top = static_cast<int>(levels_.size()) - 1;
        for (uint32_t i = 0; i < levels_[top].size(); ++i)
            stack.push_back({top, i});
        while (!stack.empty()) {
            auto [level, index] = stack.back();
            stack.pop_back();
            const Node& n = levels_[level][index];
            if (!Meets(n.Box, q))
                continue;
            if (level == 0) {
                for (uint32_t i = n.First; i < n.First + n.Count; ++i)
                    if (Meets(items_[i], q))
                        f(items_[i].Id);
            } else {
                for (uint32_t i = n.First; i < n.First + n.Count; ++i)
                    stack.push_back({level - 1, i});
            }
        }
    }

private:
    struct Node {
        Item Box;
        uint32_t First;
        uint32_t Count;
    };
    static bool Meets(const Item& a, const Item& b)
    {
        return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
    }

    Items items_;
    // levels_[0] groups items, each higher level groups the nodes below it.
    std::vector<std::vector<Node>> levels_;
};

} // namespace tarn
