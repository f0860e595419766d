#pragma once
// Optional-content layers of PDF documents as the page parser numbers them: layer n
// (1 ... number of "Order" items of the default configuration) stands for "Order" item
// n - 1; layer 0 exists in every table but never receives an entity.

#include <string>
#include <vector>

namespace tarn {

// One row of a document's layer table, indexed by layer number.
struct TLayerOCGArrayEntry {
    int OCG = 0;           // the library's group ID; 0 when the item is no group
    int ObjectNumber = -1; // PDF object number of the group; -1 when none
    std::string Name;      // the item's label
    friend bool operator==(const TLayerOCGArrayEntry&, const TLayerOCGArrayEntry&) = default;
};
using TLayerOCGArray = std::vector<TLayerOCGArrayEntry>;
using TDocLayerOCGArray = std::vector<TLayerOCGArray>; // per document index

// A layer used on a page, in increasing layer number.
struct TLayerArrayEntry {
    int LayerNo = 0;
    int OCG = 0;
    std::string Name;
    friend bool operator==(const TLayerArrayEntry&, const TLayerArrayEntry&) = default;
};
using TLayerArray = std::vector<TLayerArrayEntry>;
using TPageLayerArray = std::vector<TLayerArray>;        // per page, at page - 1
using TDocPageLayerArray = std::vector<TPageLayerArray>; // per document index

using TPageParsedArray = std::vector<bool>;                // per page, at page - 1
using TDocPageParsedArray = std::vector<TPageParsedArray>; // per document index

// One open tagged sequence of page content: the layer current when it opened.
struct TTarnMCStackEntry {
    int Layer = 1;
};
using TTarnMCStack = std::vector<TTarnMCStackEntry>;

} // namespace tarn
