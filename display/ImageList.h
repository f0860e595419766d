#pragma once
// A list of equally sized images for buttons and grids. An image added with a transparent
// colour is masked where its pixels have that colour.

#include "platform/core/Color.h"

#include <QImage>
#include <vector>

namespace tarn {

class TImageList {
public:
    TImageList() = default;
    TImageList(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(images_.size()); }
    const QImage& Image(int i) const { return images_.at(static_cast<size_t>(i)); }

    TColor BkColor = clNone;

    void Clear() { images_.clear(); }
    void SetSize(int width, int height);
    // Adds the image as given (scaled to the list's size when it differs).
    int Add(const QImage& image);
    // Adds the image with pixels of `transparent` made see-through.
    int AddMasked(const QImage& image, TColor transparent);

private:
    int width_ = 16;
    int height_ = 16;
    std::vector<QImage> images_;
};

} // namespace tarn
