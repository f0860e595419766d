#include "model/DrawPrimitives.h"

namespace tarn {

uint32_t ColorToARGB(TColor color)
{
    TColor rgb = ColorToRGB(color);
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(rgb)) << 16) |
           (static_cast<uint32_t>(GetGValue(rgb)) << 8) | static_cast<uint32_t>(GetBValue(rgb));
}

int FillStyleToHatchStyle(int fillStyle)
{
    if (fillStyle == 0 || fillStyle == 1)
        return 0;
    if (fillStyle >= 2 && fillStyle <= 9)
        return fillStyle - 2;
    if (fillStyle == 255)
        return 8;
    return fillStyle - 1;
}

std::string ByteToBits(uint8_t b)
{
    std::string out(8, '0');
    for (int i = 0; i < 8; ++i)
        if (b & (0x80u >> i))
            out[static_cast<size_t>(i)] = '1';
    return out;
}

std::string LayerBitsToHex(std::string_view bits)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string padded(bits);
    padded.append(7, '0');
    std::string out;
    for (size_t i = 0; i + 8 <= padded.size(); i += 8) {
        unsigned byte = 0;
        for (size_t k = 0; k < 8; ++k)
            byte = (byte << 1) | (padded[i + k] == '1' ? 1u : 0u);
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0xF]);
    }
    return out;
}

namespace {
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

std::string HexToLayerBits(std::string_view hex)
{
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigitValue(hex[i]);
        if (i + 1 >= hex.size()) {
            out += ByteToBits(static_cast<uint8_t>(hi < 0 ? 255 : hi));
            break;
        }
        int lo = HexDigitValue(hex[i + 1]);
        out += ByteToBits(static_cast<uint8_t>(hi < 0 || lo < 0 ? 255 : hi * 16 + lo));
    }
    return out;
}

} // namespace tarn
