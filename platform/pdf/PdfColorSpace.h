#pragma once
// Colour spaces of page content and their conversion to a Windows colour (TColor,
// 0x00BBGGRR). Device spaces convert directly; Separation and DeviceN through their tint
// function into the alternate space; Indexed through the lookup table into the base space;
// Lab (also as an alternate or base) through CIE XYZ into sRGB.

#include "platform/core/Color.h"
#include "platform/pdf/PdfFunction.h"
#include "platform/pdf/PdfObject.h"

#include <memory>
#include <string>
#include <vector>

namespace tarn {

struct TPdfCMYKColor {
    double Cyan = 0;
    double Magenta = 0;
    double Yellow = 0;
    double Black = 0;
    friend bool operator==(const TPdfCMYKColor&, const TPdfCMYKColor&) = default;
};

// The simple colour manager: components from 0 to 1 (clipped), channels rounded to the
// nearest integer with halves to even.
TColor PdfRGBToColor(double red, double green, double blue);
TColor PdfGrayToColor(double gray);
TColor PdfCMYKToColor(double cyan, double magenta, double yellow, double black);
// L from 0 to 100; a and b as given; the white point in CIE XYZ (D50 when not given).
TColor PdfLabToColor(double l, double a, double b, const double whitePoint[3]);

class TPdfColorSpace {
public:
    enum TKind : uint8_t {
        csUnknown,
        csDeviceGray,
        csDeviceRGB,
        csDeviceCMYK,
        csLab,
        csSeparation,
        csDeviceN,
        csIndexed,
        csPattern
    };

    TPdfColorSpace();
    ~TPdfColorSpace();
    TPdfColorSpace(TPdfColorSpace&&) noexcept;
    TPdfColorSpace& operator=(TPdfColorSpace&&) noexcept;

    // Reads a colour space given as a name ("DeviceRGB") or an array ([/Separation ...],
    // [/ICCBased 5 0 R], ...). ICCBased, CalGray and CalRGB spaces act as the device space
    // with as many components. False, and csUnknown, when the object names no usable space.
    bool Load(const TPdfObject& space);

    TKind Kind() const { return kind_; }
    int ComponentCount() const { return components_; }
    // Device name of the alternate (Separation, DeviceN) or base (Indexed) space:
    // "DeviceGray", "DeviceRGB", "DeviceCMYK" or "Lab"; "" for other spaces.
    std::string AlternateName() const;

    // The colour for component values in content order; missing values read as 0.
    TColor Color(const std::vector<double>& components) const;
    // For a Separation or DeviceN space whose alternate is DeviceCMYK: the CMYK values its
    // tint function gives; false otherwise.
    bool AlternateCMYK(const std::vector<double>& components, TPdfCMYKColor& cmyk) const;

    // Name under which a page's resources list this space (cache key of separations).
    std::string ResourceName;

private:
    bool LoadAtDepth(const TPdfObject& space, int depth);
    std::vector<double> Tint(const std::vector<double>& components) const;

    TKind kind_ = csUnknown;
    int components_ = 0;
    // Lab
    double whitePoint_[3] = {0.9642, 1.0, 0.8249};
    double labRange_[4] = {-100, 100, -100, 100};
    // Separation, DeviceN: tint function into the alternate; Indexed: the base and table.
    std::unique_ptr<TPdfColorSpace> base_;
    TPdfFunction tint_;
    int hival_ = 0;
    std::string lookup_;
};

} // namespace tarn
