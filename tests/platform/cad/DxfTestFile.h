/*
 * Chained calls append code and value pairs to one list, which is then serialized whole as text or
 * as bytes, so a single description can feed both kinds of input. The resulting string goes to a
 * temporary folder object, which writes it out and returns the path to open. That path is usable
 * only while the folder object lives.
 */
#pragma once
// Builds small DXF files for the tests: groups in order, written as ASCII (two lines per
// group) or as binary DXF, and temporary files that are removed afterwards.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

namespace tarn::test {

// Nothing checks the structure: the caller must pair Begin with End and finish with Eof, since
// serializing adds no groups of its own.
class TDxfTestFile {
public:
    TDxfTestFile& G(int code, const std::string& value)
    {
        groups_.emplace_back(code, value);
        return *this;
    }
    TDxfTestFile& G(int code, double value)
    {
        std::ostringstream s;
        // Seventeen significant digits let a double survive the trip through text and back through
        // std::stod unchanged.
        s.precision(17);
        s << value;
        return G(code, s.str());
    }
    TDxfTestFile& G(int code, int value) { return G(code, std::to_string(value)); }
    TDxfTestFile& Point(int xCode, double x, double y, double z = 0)
    {
        // Y and Z codes follow from the X code: 11 gives 11, 21 and 31. Z is written even when it
        // is left at 0.
        return G(xCode, x).G(xCode + 10, y).G(xCode + 20, z);
    }
    TDxfTestFile& Begin(const std::string& section) { return G(0, "SECTION").G(2, section); }
    TDxfTestFile& End() { return G(0, "ENDSEC"); }
    TDxfTestFile& Eof() { return G(0, "EOF"); }

    // Common entities.
    TDxfTestFile& Line(const std::string& layer, double x1, double y1, double x2, double y2)
    {
        return G(0, "LINE").G(8, layer).Point(10, x1, y1).Point(11, x2, y2);
    }
    TDxfTestFile& Layer(const std::string& name, int color, int flags = 0)
    {
        return G(0, "LAYER").G(2, name).G(70, flags).G(62, color);
    }

    std::string Ascii() const
    {
        std::string out;
        for (const auto& [code, value] : groups_)
            out += std::to_string(code) + "\n" + value + "\n";
        return out;
    }

    // Binary DXF as written from R13 on (two-byte codes); wideCodes false gives R12's.
    std::string Binary(bool wideCodes = true) const
    {
        // The explicit length keeps the final NUL, where construction from a plain C string would
        // stop: 18 letters and spaces, CR, LF, 0x1A and NUL make 22.
        std::string out("AutoCAD Binary DXF\r\n\x1a\0", 22);
        for (const auto& [code, value] : groups_) {
            if (wideCodes) {
                out += static_cast<char>(code & 0xFF);
                out += static_cast<char>((code >> 8) & 0xFF);
            } else if (code < 255) {
                out += static_cast<char>(code);
            } else {
                // 255 is an escape announcing a two-byte code, low byte first: 1000 becomes FF E8
                // 03.
                out += static_cast<char>(255);
                out += static_cast<char>(code & 0xFF);
                out += static_cast<char>((code >> 8) & 0xFF);
            }
            AppendBinaryValue(out, code, value);
        }
        return out;
    }

private:
    static void AppendBinaryValue(std::string& out, int code, const std::string& value)
    {
        auto put = [&](uint64_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        // The group code alone picks the binary type, whichever G overload stored the value. Text
        // that is not a number makes the conversion throw here, though Ascii would write it as it
        // stands.
        if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
            (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059)) {
            double d = std::stod(value);
            uint64_t bits;
            static_assert(sizeof bits == sizeof d);
            std::memcpy(&bits, &d, sizeof d);
            put(bits, 8);
        } else if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) ||
                   (code >= 270 && code <= 289) || (code >= 370 && code <= 389)) {
            // Narrowing to a signed type first keeps negatives in two's complement: -7 is written
            // as F9 FF.
            put(static_cast<uint64_t>(static_cast<int16_t>(std::stoi(value))), 2);
        } else if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429)) {
            put(static_cast<uint64_t>(static_cast<int32_t>(std::stol(value))), 4);
        } else if (code >= 290 && code <= 299) {
            put(static_cast<uint64_t>(std::stoi(value)), 1);
        } else {
            out += value;
            out += '\0';
        }
    }

    std::vector<std::pair<int, std::string>> groups_;
};

// A file in a fresh temporary folder, removed with the folder.
class TTempFolder {
public:
    TTempFolder()
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/tarn-cad-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TTempFolder()
    {
        // With an error code, a failed removal is ignored rather than thrown out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::string full = (path_ / name).string();
        std::FILE* f = std::fopen(full.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return full;
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tarn::test
