#pragma once
// TPageBitmap: the 24-bit page picture a printed page is composed on. It offers a TCanvas for
// drawing and its rows of pixels for whole-picture work (the quarter turn of a landscape
// page). Pixels are 3 bytes each, blue, green, red, and every row starts on a 4-byte boundary
// (BytesPerLine), as in a device-independent bitmap.
//
// Reaching the rows ends the canvas, so everything drawn so far is in them; the next Canvas()
// call starts a new one on the same pixels. Text on the canvas needs a running
// QGuiApplication; the rows do not.

#include "platform/core/Color.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarn {

class TCanvas;

class TPageBitmap {
public:
    // A white picture; a width or height of 0 or less gives an empty picture.
    TPageBitmap(int width, int height);
    ~TPageBitmap();
    TPageBitmap(TPageBitmap&&) noexcept;
    TPageBitmap& operator=(TPageBitmap&&) noexcept;
    TPageBitmap(const TPageBitmap&) = delete;
    TPageBitmap& operator=(const TPageBitmap&) = delete;
    // A deep copy of the pixels.
    TPageBitmap Clone() const;

    int Width() const;
    int Height() const;
    int BytesPerLine() const;
    // The resolution fonts sized in points are drawn at (96 unless set).
    int PixelsPerInch() const;
    void SetPixelsPerInch(int ppi);
    // Device pixels of the picture; the canvas lives until the rows are reached or the picture
    // is destroyed.
    TCanvas& Canvas();
    // Row y (0 at the top) of 3-byte pixels.
    uint8_t* ScanLine(int y);
    const uint8_t* ScanLine(int y) const;
    TColor Pixel(int x, int y) const;
    // Writes the picture as a PNG file; false when it cannot be written.
    bool SavePNG(const std::string& fileName) const;

    // The layer's own access to the pixels (a QImage).
    struct TImpl;
    TImpl& Impl() const { return *impl_; }

private:
    void EndCanvas() const;

    std::unique_ptr<TImpl> impl_;
};

} // namespace tarn
