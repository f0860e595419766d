/*
 * Reads a PDF colour space object and turns component values in that space into 8-bit RGB colours.
 * Load records the kind and the component count, and for Separation, DeviceN and Indexed also a
 * nested base space that it loads the same way. Color then converts device and Lab values
 * directly, while the nested kinds first compute components of the base, through the tint function
 * or the lookup table, and pass them to the base's own Color. Color relies on the state a
 * successful Load leaves behind.
 */
#include "platform/pdf/PdfColorSpace.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

// Alternate and base spaces nest (an Indexed base may be a Separation ...); deeper chains
// are malformed.
constexpr int MaxColorSpaceDepth = 4;

// NaN is replaced first because clamp lets it through and its conversion to int is undefined. The
// product is rounded, not cut: 0.25 * 255 = 63.75 gives 64.
int ChannelOf(double unit)
{
    double v = std::clamp(std::isnan(unit) ? 0.0 : unit, 0.0, 1.0);
    return static_cast<int>(std::nearbyint(v * 255.0));
}

// Undoes the CIE Lab compression: a cube from 6/29 upwards and a straight line below. Both pieces
// give about 0.008856 at 6/29, so there is no jump, and f = 4/29, which is lightness 0, gives
// exactly 0.
double LabInverse(double f)
{
    constexpr double delta = 6.0 / 29.0;
    return f >= delta ? f * f * f : 3 * delta * delta * (f - 4.0 / 29.0);
}

// Encodes linear light for sRGB. Light outside the gamut is cut to 0 to 1 first; dark values up to
// 0.0031308 follow a straight line, the rest a power curve, so 0.5 becomes about 0.735.
double SrgbGamma(double c)
{
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Missing components count as 0, so a short operand list never reads past the vector.
double ComponentAt(const std::vector<double>& c, size_t i)
{
    return i < c.size() ? c[i] : 0.0;
}

} // namespace

TColor PdfRGBToColor(double red, double green, double blue)
{
    return RGB(ChannelOf(red), ChannelOf(green), ChannelOf(blue));
}

TColor PdfGrayToColor(double gray)
{
    int g = ChannelOf(gray);
    return RGB(g, g, g);
}

TColor PdfCMYKToColor(double cyan, double magenta, double yellow, double black)
{
    auto unit = [](double v) { return std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0); };
    double k = unit(black);
    // Each ink removes its share of one channel and black darkens all three: cyan 0.5 with black
    // 0.5 leaves red at 0.5 * 0.5 = 0.25.
    return PdfRGBToColor((1 - unit(cyan)) * (1 - k), (1 - unit(magenta)) * (1 - k),
                         (1 - unit(yellow)) * (1 - k));
}

// Goes from Lab to XYZ, adapts to the D65 white, then to linear and finally gamma-encoded sRGB. A
// null whitePoint means D50. Lightness is limited to 0 to 100 here, a and b are taken as given.
TColor PdfLabToColor(double l, double a, double b, const double whitePoint[3])
{
    static const double d50[3] = {0.9642, 1.0, 0.8249};
    const double* w = whitePoint ? whitePoint : d50;
    // Lightness 100 with a = b = 0 makes all three f values 1, so XYZ equals the white point
    // itself, which the adaptation turns into D65 and thus into white.
    double fy = (std::clamp(l, 0.0, 100.0) + 16.0) / 116.0;
    double fx = fy + a / 500.0;
    double fz = fy - b / 200.0;
    double xyz[3] = {w[0] * LabInverse(fx), w[1] * LabInverse(fy), w[2] * LabInverse(fz)};

    // Bradford adaptation from the space's white point to D65, the white of sRGB.
    static const double bradford[3][3] = {
        {0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
    static const double bradfordInv[3][3] = {{0.9869929, -0.1470543, 0.1599627},
                                             {0.4323053, 0.5183603, 0.0492912},
                                             {-0.0085287, 0.0400428, 0.9684867}};
    static const double d65[3] = {0.95047, 1.0, 1.08883};
    auto mul = [](const double m[3][3], const double v[3], double out[3]) {
        for (int i = 0; i < 3; ++i)
            out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    };
    double srcCone[3], dstCone[3], cone[3];
    mul(bradford, w, srcCone);
    mul(bradford, d65, dstCone);
    mul(bradford, xyz, cone);
    // Scales each cone response by the ratio of the two whites; a zero response of the source
    // white would divide by zero, so that cone stays unscaled.
    for (int i = 0; i < 3; ++i)
        cone[i] *= srcCone[i] != 0 ? dstCone[i] / srcCone[i] : 1.0;
    double adapted[3];
    mul(bradfordInv, cone, adapted);

    // This matrix expects XYZ relative to D65, so it must come after the adaptation.
    static const double toRgb[3][3] = {{3.2404542, -1.5371385, -0.4985314},
                                       {-0.9692660, 1.8760108, 0.0415560},
                                       {0.0556434, -0.2040259, 1.0572252}};
    double linear[3];
    mul(toRgb, adapted, linear);
    return PdfRGBToColor(SrgbGamma(linear[0]), SrgbGamma(linear[1]), SrgbGamma(linear[2]));
}

TPdfColorSpace::TPdfColorSpace() = default;
TPdfColorSpace::~TPdfColorSpace() = default;
TPdfColorSpace::TPdfColorSpace(TPdfColorSpace&&) noexcept = default;
TPdfColorSpace& TPdfColorSpace::operator=(TPdfColorSpace&&) noexcept = default;

bool TPdfColorSpace::Load(const TPdfObject& space)
{
    return LoadAtDepth(space, 0);
}

// Fills this object from `space`, with `depth` counting the nesting. The kind is reset first and
// set only once a branch has all it needs, so a failure leaves csUnknown. The depth limit also
// ends chains that refer back to themselves.
bool TPdfColorSpace::LoadAtDepth(const TPdfObject& space, int depth)
{
    kind_ = csUnknown;
    components_ = 0;
    base_.reset();
    tint_ = TPdfFunction();
    if (depth > MaxColorSpaceDepth)
        return false;

    // A space is either a bare name or an array whose first item is the family name. The
    // calibrated families are handled as their device counterparts, without reading their
    // parameters.
    std::string family = space.IsName() ? space.NameValue() : space.Item(0).NameValue();
    if (family == "DeviceGray" || family == "G" || family == "CalGray") {
        kind_ = csDeviceGray;
        components_ = 1;
    } else if (family == "DeviceRGB" || family == "RGB" || family == "CalRGB") {
        kind_ = csDeviceRGB;
        components_ = 3;
    } else if (family == "DeviceCMYK" || family == "CMYK") {
        kind_ = csDeviceCMYK;
        components_ = 4;
    } else if (family == "Pattern") {
        kind_ = csPattern;
        components_ = 0;
    } else if (family == "ICCBased") {
        TPdfObject stream = space.Item(1);
        TPdfObject alternate = stream.Key("Alternate");
        // The profile data is not interpreted. The alternate is loaded into this very object,
        // which then reports the alternate's kind; if that fails, the component count N picks a
        // device space.
        if (!alternate.IsNull() && LoadAtDepth(alternate, depth + 1))
            return true;
        int n = static_cast<int>(stream.Key("N").Number());
        kind_ = n == 1 ? csDeviceGray : n == 3 ? csDeviceRGB : n == 4 ? csDeviceCMYK : csUnknown;
        components_ = kind_ == csUnknown ? 0 : n;
    } else if (family == "Lab") {
        TPdfObject dict = space.Item(1);
        TPdfObject wp = dict.Key("WhitePoint");
        if (wp.Count() == 3)
            for (int i = 0; i < 3; ++i)
                whitePoint_[i] = wp.Item(i).Number();
        TPdfObject range = dict.Key("Range");
        if (range.Count() == 4)
            for (int i = 0; i < 4; ++i)
                labRange_[i] = range.Item(i).Number();
        kind_ = csLab;
        components_ = 3;
    } else if (family == "Separation" || family == "DeviceN") {
        bool separation = family == "Separation";
        int n = separation ? 1 : space.Item(1).Count();
        // Built apart and moved into base_ only after the tint function has loaded too, so these
        // two kinds always have a base for Color to call.
        auto alternate = std::make_unique<TPdfColorSpace>();
        if (n < 1 || !alternate->LoadAtDepth(space.Item(2), depth + 1) ||
            alternate->Kind() == csPattern)
            return false;
        // A tint transform may also be given as an array of one-output functions; only the
        // single function form is read.
        if (!tint_.Load(space.Item(3)))
            return false;
        base_ = std::move(alternate);
        kind_ = separation ? csSeparation : csDeviceN;
        components_ = n;
    } else if (family == "Indexed" || family == "I") {
        auto base = std::make_unique<TPdfColorSpace>();
        // At least one component is required, and neither Indexed nor Pattern may be the base, as
        // table entries have to be components of a real colour.
        if (!base->LoadAtDepth(space.Item(1), depth + 1) || base->ComponentCount() < 1 ||
            base->Kind() == csIndexed || base->Kind() == csPattern)
            return false;
        hival_ = std::clamp(static_cast<int>(space.Item(2).Number()), 0, 255);
        TPdfObject table = space.Item(3);
        // The table may come as a stream or a string; its length is not checked here, because
        // Color tests each position.
        lookup_ = table.IsStream() ? table.StreamData() : table.StringValue();
        base_ = std::move(base);
        kind_ = csIndexed;
        components_ = 1;
    }
    // Unknown family names, and ICC profiles with an unsupported N, arrive here with csUnknown.
    return kind_ != csUnknown;
}

std::string TPdfColorSpace::AlternateName() const
{
    if (!base_ || (kind_ != csSeparation && kind_ != csDeviceN && kind_ != csIndexed))
        return {};
    switch (base_->Kind()) {
    case csDeviceGray:
        return "DeviceGray";
    case csDeviceRGB:
        return "DeviceRGB";
    case csDeviceCMYK:
        return "DeviceCMYK";
    case csLab:
        return "Lab";
    // Reached when the base is itself a Separation or DeviceN space, as an Indexed space may have.
    default:
        return {};
    }
}

std::vector<double> TPdfColorSpace::Tint(const std::vector<double>& components) const
{
    // The function gets exactly components_ inputs: missing ones become 0, surplus ones are
    // dropped.
    std::vector<double> in(components_);
    for (int i = 0; i < components_; ++i)
        in[i] = ComponentAt(components, i);
    return tint_.Evaluate(in);
}

TColor TPdfColorSpace::Color(const std::vector<double>& c) const
{
    switch (kind_) {
    case csDeviceGray:
        return PdfGrayToColor(ComponentAt(c, 0));
    case csDeviceRGB:
        return PdfRGBToColor(ComponentAt(c, 0), ComponentAt(c, 1), ComponentAt(c, 2));
    case csDeviceCMYK:
        return PdfCMYKToColor(ComponentAt(c, 0), ComponentAt(c, 1), ComponentAt(c, 2),
                              ComponentAt(c, 3));
    case csLab:
        return PdfLabToColor(
            ComponentAt(c, 0), std::clamp(ComponentAt(c, 1), labRange_[0], labRange_[1]),
            std::clamp(ComponentAt(c, 2), labRange_[2], labRange_[3]), whitePoint_);
    case csSeparation:
    case csDeviceN:
        return base_->Color(Tint(c));
    case csIndexed: {
        double raw = ComponentAt(c, 0);
        // The index is cut to an integer and kept within 0 to hival_. With three base components,
        // index 2 reads the bytes 6, 7 and 8.
        int index = std::clamp(static_cast<int>(std::isnan(raw) ? 0 : std::trunc(raw)), 0, hival_);
        const int n = base_->ComponentCount();
        std::vector<double> values(n, 0.0);
        for (int j = 0; j < n; ++j) {
            size_t at = static_cast<size_t>(index) * n + j;
            // Bytes beyond a short table count as 0. The cast to unsigned char keeps bytes above
            // 127 from turning negative.
            double unit = at < lookup_.size() ? static_cast<unsigned char>(lookup_[at]) / 255.0 : 0;
            if (base_->Kind() == csLab) {
                // Lab components do not run from 0 to 1, so the byte is spread over the
                // component's range: lightness over 0 to 100, a and b over their labRange_ pairs.
                // With -100 to 100, byte 0 gives -100 and byte 255 gives 100.
                double low = j == 0 ? 0.0 : base_->labRange_[2 * (j - 1)];
                double high = j == 0 ? 100.0 : base_->labRange_[2 * (j - 1) + 1];
                values[j] = low + unit * (high - low);
            } else {
                values[j] = unit;
            }
        }
        return base_->Color(values);
    }
    // Pattern and unknown spaces have no components to convert, so they come out as black.
    default:
        return 0;
    }
}

// Answers the ink values as the tint function yields them, without the detour through RGB. On
// false, `cmyk` is left untouched.
bool TPdfColorSpace::AlternateCMYK(const std::vector<double>& components, TPdfCMYKColor& cmyk) const
{
    if ((kind_ != csSeparation && kind_ != csDeviceN) || !base_ || base_->Kind() != csDeviceCMYK)
        return false;
    std::vector<double> v = Tint(components);
    cmyk = {ComponentAt(v, 0), ComponentAt(v, 1), ComponentAt(v, 2), ComponentAt(v, 3)};
    return true;
}

} // namespace tarn
