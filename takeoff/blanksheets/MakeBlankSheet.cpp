// Writes one blank sheet: a white bilevel TIFF of the given size in inches at 100 dots per
// inch, PackBits-compressed, one strip. Usage: MakeBlankSheet <file> <width-in> <height-in>.
// The takeoff window shows such a sheet in place of a missing drawing.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kDpi = 100;

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One row of zero bytes (white, since 0 is white here) in PackBits: runs of at most 128.
void PackRow(std::vector<uint8_t>& out, int bytes)
{
    while (bytes > 0) {
        const int run = bytes < 128 ? bytes : 128;
        if (run == 1) {
            out.push_back(0);
            out.push_back(0);
        } else {
            out.push_back(static_cast<uint8_t>(257 - run));
            out.push_back(0);
        }
        bytes -= run;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: MakeBlankSheet <file> <width-in> <height-in>\n";
        return 2;
    }
    const uint32_t width = static_cast<uint32_t>(std::atoi(argv[2]) * kDpi);
    const uint32_t height = static_cast<uint32_t>(std::atoi(argv[3]) * kDpi);
    if (width == 0 || height == 0) {
        std::cerr << "MakeBlankSheet: the size must be positive\n";
        return 2;
    }
    std::vector<uint8_t> strip;
    for (uint32_t y = 0; y < height; ++y)
        PackRow(strip, static_cast<int>((width + 7) / 8));

    // Header, then the strip, then the resolution rationals, then the directory.
    std::vector<uint8_t> out{'I', 'I', 42, 0};
    const uint32_t stripOffset = 8;
    const uint32_t resOffset = stripOffset + static_cast<uint32_t>(strip.size());
    const uint32_t ifdOffset = resOffset + 16;
    Put32(out, ifdOffset);
    out.insert(out.end(), strip.begin(), strip.end());
    for (int i = 0; i < 2; ++i) {
        Put32(out, kDpi);
        Put32(out, 1);
    }
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const Entry entries[] = {
        {256, 4, 1, width},                               // ImageWidth
        {257, 4, 1, height},                              // ImageLength
        {258, 3, 1, 1},                                   // BitsPerSample
        {259, 3, 1, 32773},                               // Compression: PackBits
        {262, 3, 1, 0},                                   // Photometric: WhiteIsZero
        {273, 4, 1, stripOffset},                         // StripOffsets
        {277, 3, 1, 1},                                   // SamplesPerPixel
        {278, 4, 1, height},                              // RowsPerStrip
        {279, 4, 1, static_cast<uint32_t>(strip.size())}, // StripByteCounts
        {282, 5, 1, resOffset},                           // XResolution
        {283, 5, 1, resOffset + 8},                       // YResolution
        {296, 3, 1, 2},                                   // ResolutionUnit: inch
    };
    Put16(out, static_cast<uint16_t>(std::size(entries)));
    for (const Entry& e : entries) {
        Put16(out, e.tag);
        Put16(out, e.type);
        Put32(out, e.count);
        Put32(out, e.value);
    }
    Put32(out, 0);

    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::cerr << "MakeBlankSheet: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
