#pragma once
// The external references of a shown CAD drawing, as the takeoff window lists them: one item
// per referenced drawing and per placed raster image, with its file name, the folder it was
// found in (or is stored under) and whether it was loaded.

#include <string>
#include <vector>

namespace tarn {

struct TXRefInfo {
    std::string FileName;
    bool Loaded = false;
    // Folder with its trailing separator; empty for an image that was not loaded.
    std::string Path;
    friend bool operator==(const TXRefInfo&, const TXRefInfo&) = default;
};

class TXRefCollection {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const TXRefInfo& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    TXRefInfo& Add()
    {
        items_.emplace_back();
        return items_.back();
    }
    void Clear() { items_.clear(); }
    const std::vector<TXRefInfo>& All() const { return items_; }

private:
    std::vector<TXRefInfo> items_;
};

} // namespace tarn
