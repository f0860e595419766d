/*
 * Turns the bytes of a DXF drawing into a stream of (code, value) groups, with one reader for the
 * text form and one for the binary form. Open picks the reader from the leading bytes, and each
 * Next call fills the caller's group with views into those bytes. Text values stay unparsed until
 * an accessor such as AsDouble asks for a number; a failure there goes back through the group's
 * Reader, which must therefore still exist, to name the place. Data that ends inside a group is
 * recorded as truncated and ends the stream without an exception.
 */
#include "platform/cad/DxfGroupReader.h"

#include "platform/cad/CadExceptions.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tarn {
namespace {

// The length is explicit because a view built from the bare literal would stop before the final
// NUL: 18 characters of text, CR, LF, 0x1A and NUL make 22 bytes.
constexpr std::string_view BinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// Prepares file content for an error message: at most 40 bytes, with control characters shown as
// '?'. Without the unsigned cast, bytes from 128 up would be negative where char is signed and be
// replaced too.
std::string Quoted(std::string_view s)
{
    if (s.size() > 40)
        s = s.substr(0, 40);
    std::string out = "\"";
    for (char c : s)
        out += (static_cast<unsigned char>(c) < 32) ? '?' : c;
    return out + "\"";
}

// Between groups pos_ stands at the start of the next code line and line_ counts the lines already
// read, so after a group line_ is the 1-based line of its value.
class TAsciiGroupReader final : public TDxfGroupReader {
public:
    TAsciiGroupReader(std::string_view data, const std::string& fileName)
        : TDxfGroupReader(fileName), data_(data)
    {
        // A byte order mark is not part of the first code.
        if (data_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }

    bool Next(TDxfGroup& group) override
    {
        if (pos_ >= data_.size())
            return false;
        const std::string_view rawCode = ReadLine();
        int code = 0;
        // What the quick scan rejects, such as seven digits or a leading tab, goes to from_chars,
        // which must consume the whole trimmed line: "1 0" fails there.
        if (!ReadPlainCode(rawCode, code)) {
            std::string_view codeLine = TrimDxfBlanks(rawCode);
            if (codeLine.empty() && RestIsBlank())
                return false;
            auto [p, ec] =
                std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
            if (ec != std::errc() || p != codeLine.data() + codeLine.size())
                Fail(line_, "a group code was expected but " + Quoted(codeLine) + " was found");
        }
        if (pos_ >= data_.size()) {
            SetTruncated(line_, "the file ends after group code " + std::to_string(code));
            return false;
        }
        // Only the carriage return is dropped, since blanks may belong to a text; the numeric
        // accessors trim for themselves.
        std::string_view value = ReadLine();
        if (!value.empty() && value.back() == '\r')
            value.remove_suffix(1);
        // A last value without its line end may be cut short (a number missing digits); only
        // the end marker is taken as it is.
        if (pos_ > data_.size() && !(code == 0 && value == "EOF")) {
            SetTruncated(line_, "the file ends inside the value of group " + std::to_string(code));
            return false;
        }
        group.Code = code;
        group.Text = value;
        group.Binary = false;
        group.Pos = line_;
        group.Reader = this;
        return true;
    }

    std::string Where(int64_t pos) const override { return "line " + std::to_string(pos); }

    std::string_view AsciiText() const override { return data_; }
    size_t Offset() const override { return pos_; }
    // Nothing is checked here: an offset that is not the start of a code line would make Next take
    // values for codes, while a wrong line count only spoils the positions in messages.
    void JumpTo(size_t offset, int64_t lines) override
    {
        pos_ = offset;
        line_ += lines;
    }

private:
    std::string_view ReadLine()
    {
        const size_t end = LineEnd(pos_);
        std::string_view line = data_.substr(pos_, end - pos_);
        // Steps past the end even where no line feed was found, leaving pos_ at size + 1. Next
        // relies on this: "10\n12.5" has 7 bytes, pos_ ends at 8, and the group is dropped as
        // truncated.
        pos_ = end + 1;
        ++line_;
        return line;
    }
    // The offset of the first line feed at or after `from`, or the data's size. DXF lines
    // are a few bytes long: eight bytes are tested at once rather than a library search
    // started per line.
    size_t LineEnd(size_t from) const
    {
        const char* d = data_.data();
        const size_t size = data_.size();
        if constexpr (std::endian::native == std::endian::little) {
            constexpr uint64_t Ones = 0x0101010101010101u, Feeds = Ones * '\n';
            for (; from + 8 <= size; from += 8) {
                uint64_t word;
                std::memcpy(&word, d + from, 8);
                // The XOR turns line feeds into zero bytes, and the next step sets the top bit of
                // a zero byte. In "10\n12.5\n" the first feed is byte 2, its flag is bit 23, and
                // 23 / 8 gives 2.
                const uint64_t x = word ^ Feeds;
                // The lowest byte flagged is the first line feed (a borrow only runs upwards).
                const uint64_t found = (x - Ones) & ~x & (Ones << 7);
                if (found)
                    return from + static_cast<size_t>(std::countr_zero(found) / 8);
            }
        }
        // Covers the last bytes that do not fill a word, and the whole search on hosts where the
        // lowest byte of a word is not the first in memory.
        while (from < size && d[from] != '\n')
            ++from;
        return from;
    }
    // A code line as writers put it: blanks, an optional minus and at most six digits, then
    // blanks or a carriage return. False for anything else (left to the full check).
    static bool ReadPlainCode(std::string_view line, int& code)
    {
        size_t i = 0;
        while (i < line.size() && line[i] == ' ')
            ++i;
        const bool negative = i < line.size() && line[i] == '-';
        i += negative;
        const size_t first = i;
        int value = 0;
        // Six digits cannot overflow an int. A seventh is left for the trailing check below, which
        // rejects it.
        for (; i < line.size() && i - first < 6 && line[i] >= '0' && line[i] <= '9'; ++i)
            value = value * 10 + (line[i] - '0');
        if (i == first)
            return false;
        for (; i < line.size(); ++i)
            if (line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                return false;
        code = negative ? -value : value;
        return true;
    }
    // Blank lines (and an end-of-file mark) are tolerated after the last group only.
    bool RestIsBlank() const
    {
        for (size_t i = pos_; i < data_.size(); ++i)
            if (data_[i] != '\r' && data_[i] != '\n' && data_[i] != ' ' && data_[i] != '\t' &&
                data_[i] != '\x1a')
                return false;
        return true;
    }

    std::string_view data_;
    size_t pos_ = 0;
    int64_t line_ = 0;
};

// String runs to a NUL and Chunk starts with a length byte; the other types have a fixed width.
enum class TBinaryType { String, Double, Int16, Int32, Int64, Bool, Chunk };

// The type decides how many bytes ReadGroup consumes, so a wrong range here shifts every group
// after it. Neighbouring codes can differ: 1070 takes two bytes, 1071 four.
TBinaryType BinaryTypeOf(int code)
{
    if (code >= 10 && code <= 59)
        return TBinaryType::Double;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) ||
        (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
        (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
        return TBinaryType::Int16;
    if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) ||
        (code >= 440 && code <= 459) || code == 1071)
        return TBinaryType::Int32;
    if (code >= 160 && code <= 169)
        return TBinaryType::Int64;
    if ((code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
        return TBinaryType::Double;
    if (code >= 290 && code <= 299)
        return TBinaryType::Bool;
    if ((code >= 310 && code <= 319) || code == 1004)
        return TBinaryType::Chunk;
    return TBinaryType::String;
}

class TBinaryGroupReader final : public TDxfGroupReader {
public:
    // Reading starts behind the sentinel, so the data must hold at least its 22 bytes, which Open
    // has checked. With two-byte codes the high byte of code 0 comes before the "S", so the
    // comparison fails and wideCodes_ stays true.
    TBinaryGroupReader(std::string_view data, const std::string& fileName)
        : TDxfGroupReader(fileName), data_(data), pos_(BinarySentinel.size())
    {
        // R12 writes one byte per code: the first code 0 is then directly followed by
        // "SECTION".
        wideCodes_ = !(data_.size() > pos_ + 8 && data_[pos_] == 0 &&
                       data_.substr(pos_ + 1, 7) == "SECTION");
    }

    bool Next(TDxfGroup& group) override
    {
        if (pos_ >= data_.size())
            return false;
        try {
            return ReadGroup(group);
        } catch (const TEndOfData& end) {
            // start_ still marks where the broken group began. Moving pos_ to the end makes later
            // calls return false; the group may be half filled, so its content counts only after
            // true.
            SetTruncated(static_cast<int64_t>(start_), end.Message);
            pos_ = data_.size();
            return false;
        }
    }

    std::string Where(int64_t pos) const override { return "byte " + std::to_string(pos); }

private:
    // The data ends inside the group being read.
    struct TEndOfData {
        std::string Message;
    };

    bool ReadGroup(TDxfGroup& group)
    {
        start_ = pos_;
        int code;
        if (wideCodes_) {
            code = static_cast<int>(ReadUnsigned(2));
        } else {
            code = static_cast<int>(ReadUnsigned(1));
            // In the one-byte form 255 announces a two-byte code: FF E8 03 is code 1000.
            if (code == 255)
                code = static_cast<int>(ReadUnsigned(2));
        }
        group.Code = code;
        group.Binary = true;
        group.Pos = static_cast<int64_t>(start_);
        group.Reader = this;
        // The caller may pass the same group again, so the field this type does not set must not
        // keep an earlier value.
        group.Text = {};
        group.Number = 0;
        switch (BinaryTypeOf(code)) {
        case TBinaryType::String: {
            size_t end = data_.find('\0', pos_);
            if (end == std::string_view::npos)
                throw TEndOfData{"the file ends inside the text of group " + std::to_string(code)};
            group.Text = data_.substr(pos_, end - pos_);
            pos_ = end + 1;
            break;
        }
        case TBinaryType::Double: {
            Need(8, code);
            double d;
            std::memcpy(&d, data_.data() + pos_, 8);
            pos_ += 8;
            group.Number = d;
            break;
        }
        case TBinaryType::Int16:
            // The cast restores the sign: bytes FF FF read as 65535 and become -1.
            group.Number = static_cast<int16_t>(ReadUnsigned(2, code));
            break;
        case TBinaryType::Int32:
            group.Number = static_cast<int32_t>(ReadUnsigned(4, code));
            break;
        case TBinaryType::Int64:
            group.Number = static_cast<double>(static_cast<int64_t>(ReadUnsigned(8, code)));
            break;
        case TBinaryType::Bool:
            group.Number = ReadUnsigned(1, code);
            break;
        case TBinaryType::Chunk: {
            // The bytes are raw and may include NULs, so the length alone bounds the view.
            size_t len = ReadUnsigned(1, code);
            Need(len, code);
            group.Text = data_.substr(pos_, len);
            pos_ += len;
            break;
        }
        }
        return true;
    }

    // code: the group whose value is read; -1 while the code itself is read.
    void Need(size_t n, int code)
    {
        // pos_ never exceeds the size here, so the subtraction cannot wrap.
        if (data_.size() - pos_ < n)
            throw TEndOfData{code < 0 ? std::string("the file ends inside a group code")
                                      : "the file ends inside the value of group " +
                                            std::to_string(code)};
    }
    // Builds the value from its lowest byte up, whatever the host's byte order: 2F 04 gives 47 + 4
    // * 256 = 1071. n is at most 8.
    uint64_t ReadUnsigned(size_t n, int code = -1)
    {
        Need(n, code);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
        pos_ += n;
        return v;
    }

    std::string_view data_;
    size_t pos_;
    size_t start_ = 0;
    bool wideCodes_ = true;
};

} // namespace

std::string_view TrimDxfBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Carriage return and blanks share one loop, so "10 \r" loses both.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

double TDxfGroup::AsDouble() const
{
    // Strings of binary files still need parsing, so only the other types answer from Number.
    if (Binary && BinaryTypeOf(Code) != TBinaryType::String)
        return Number;
    std::string_view t = TrimDxfBlanks(Text);
    // from_chars does not accept a leading plus.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be a number: "12.5mm" stops at the "m" and fails. A value outside the
    // range of double, such as 1e-400, reads as 0 instead.
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) {
        if (ec == std::errc::result_out_of_range)
            return 0;
        Reader->Fail(*this, "group " + std::to_string(Code) + " holds " + Quoted(Text) +
                                ", which is not a number");
    }
    return v;
}

// Tries an exact integer first. "70.0" stops at the point and goes through AsDouble, giving 70;
// "2.9" is cut to 2.
int64_t TDxfGroup::AsInt64() const
{
    if (Binary && BinaryTypeOf(Code) != TBinaryType::String)
        return static_cast<int64_t>(Number);
    std::string_view t = TrimDxfBlanks(Text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    int64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && p == t.data() + t.size())
        return v;
    // Some writers put reals into integer groups.
    double d = AsDouble();
    // AsDouble can return infinity or NaN from text, and 9e18 lies just below the int64_t limit of
    // about 9.22e18, so the cast below stays defined.
    if (!std::isfinite(d) || std::fabs(d) > 9e18)
        Reader->Fail(*this, "group " + std::to_string(Code) + " holds " + Quoted(Text) +
                                ", which is not an integer");
    return static_cast<int64_t>(d);
}

int TDxfGroup::AsInt() const
{
    int64_t v = AsInt64();
    if (v > INT32_MAX || v < INT32_MIN)
        Reader->Fail(*this, "group " + std::to_string(Code) + " holds " + Quoted(Text) +
                                ", which is out of range");
    return static_cast<int>(v);
}

// Unlike the numeric accessors this never fails: "1F" gives 31, while empty text, text without a
// leading hex digit or more than 64 bits gives 0. Parsing stops quietly at the first other
// character.
uint64_t TDxfGroup::AsHandle() const
{
    std::string_view t = TrimDxfBlanks(Text);
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    if (ec != std::errc())
        return 0;
    (void)p;
    return v;
}

// Where is virtual, so pos must be in the reader's own unit: a line for text, a byte offset for
// binary.
void TDxfGroupReader::Fail(int64_t pos, const std::string& message) const
{
    throw eCADReadException("Cannot read the drawing \"" + fileName_ + "\": " + message + " at " +
                            Where(pos) + ".");
}

bool TDxfGroupReader::IsBinary(std::string_view data)
{
    // substr shortens to what is there, so data under 22 bytes simply compares unequal.
    return data.substr(0, BinarySentinel.size()) == BinarySentinel;
}

std::unique_ptr<TDxfGroupReader> TDxfGroupReader::Open(std::string_view data,
                                                       const std::string& fileName)
{
    if (IsBinary(data))
        return std::make_unique<TBinaryGroupReader>(data, fileName);
    return std::make_unique<TAsciiGroupReader>(data, fileName);
}

// Skips the sentinel test, as a part begins in the middle of a text already known to be ASCII.
std::unique_ptr<TDxfGroupReader> TDxfGroupReader::OpenAsciiPart(std::string_view part,
                                                                const std::string& fileName)
{
    return std::make_unique<TAsciiGroupReader>(part, fileName);
}

} // namespace tarn
