#pragma once
// Builds the drawing a CAD program stores with a proxy entity: a header (total size, count)
// and primitives "size, type, data" in 32-bit little-endian words and doubles, written into
// a test DXF as hexadecimal chunks (group 310).

#include "tests/platform/cad/DxfTestFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tarn::test {

class TProxyGraphicsWriter {
public:
    TProxyGraphicsWriter& Polyline(const std::vector<std::pair<double, double>>& points)
    {
        std::string d;
        Int(d, static_cast<int32_t>(points.size()));
        for (auto [x, y] : points)
            Point(d, x, y);
        return Primitive(6, d);
    }
    TProxyGraphicsWriter& Circle(double x, double y, double radius)
    {
        std::string d;
        Point(d, x, y);
        Double(d, radius);
        Point(d, 0, 0, 1);
        return Primitive(2, d);
    }
    // An 8-bit text, left on its baseline at (x, y).
    TProxyGraphicsWriter& Text(double x, double y, double height, const std::string& s)
    {
        std::string d;
        Point(d, x, y);
        Point(d, 0, 0, 1);
        Point(d, 1, 0);
        Double(d, height);
        Double(d, 1); // width factor
        Double(d, 0); // oblique
        d += s;
        d += '\0';
        while (d.size() % 4 != 0)
            d += '\0';
        return Primitive(10, d);
    }
    // A text of the Unicode kind later versions write, left on its baseline at (x, y).
    TProxyGraphicsWriter& UnicodeText2(double x, double y, double height, const std::u16string& s)
    {
        std::string d;
        Point(d, x, y);
        Point(d, 0, 0, 1);
        Point(d, 1, 0);
        for (char16_t c : s + u'\0') {
            d += static_cast<char>(c & 0xFF);
            d += static_cast<char>(c >> 8);
        }
        while (d.size() % 4 != 0)
            d += '\0';
        Int(d, static_cast<int32_t>(s.size()));
        Int(d, 1); // raw
        Double(d, height);
        Double(d, 1); // width factor
        Double(d, 0); // oblique
        Double(d, 1); // tracking
        for (int flag = 0; flag < 5; ++flag)
            Int(d, 0);
        return Primitive(38, d);
    }
    TProxyGraphicsWriter& PushTranslation(double dx, double dy)
    {
        std::string d;
        const double m[16] = {1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, 0, 0, 0, 0, 1};
        for (double v : m)
            Double(d, v);
        return Primitive(29, d);
    }
    TProxyGraphicsWriter& Pop() { return Primitive(31, {}); }
    TProxyGraphicsWriter& Color(int index)
    {
        std::string d;
        Int(d, index);
        return Primitive(14, d);
    }

    size_t Size() const { return 8 + body_.size(); }
    std::string Bytes() const
    {
        std::string out;
        Int(out, static_cast<int32_t>(Size()));
        Int(out, count_);
        return out + body_;
    }
    // The bytes as hexadecimal chunks of at most 127 bytes.
    void WriteChunks(TDxfTestFile& f) const
    {
        static const char* digits = "0123456789ABCDEF";
        const std::string bytes = Bytes();
        for (size_t at = 0; at < bytes.size(); at += 127) {
            std::string hex;
            for (size_t i = at; i < std::min(bytes.size(), at + 127); ++i) {
                hex += digits[static_cast<unsigned char>(bytes[i]) >> 4];
                hex += digits[static_cast<unsigned char>(bytes[i]) & 15];
            }
            f.G(310, hex);
        }
    }

private:
    TProxyGraphicsWriter& Primitive(int32_t type, const std::string& data)
    {
        Int(body_, static_cast<int32_t>(8 + data.size()));
        Int(body_, type);
        body_ += data;
        ++count_;
        return *this;
    }
    static void Int(std::string& out, int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    static void Double(std::string& out, double v)
    {
        char b[8];
        std::memcpy(b, &v, 8);
        out.append(b, 8);
    }
    static void Point(std::string& out, double x, double y, double z = 0)
    {
        Double(out, x);
        Double(out, y);
        Double(out, z);
    }

    std::string body_;
    int32_t count_ = 0;
};

} // namespace tarn::test
