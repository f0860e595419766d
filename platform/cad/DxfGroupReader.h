#pragma once
// The (group code, value) pairs of a DXF file, from its ASCII or binary form. Values are
// views into the file's bytes, which must outlive the groups.
//
// ASCII files hold each pair on two lines, the code right-aligned:
//   " 10"
//   "12.5"
// Binary files start "AutoCAD Binary DXF\r\n\x1a\0" and hold each code in one byte (R12)
// or two (later versions), followed by its value in the type the code implies.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarn {

class TDxfGroupReader;

// A line without the blanks around it and its carriage return, as codes and numbers are read.
std::string_view TrimDxfBlanks(std::string_view line);

struct TDxfGroup {
    int Code = 0;
    // The value's text (ASCII files, and strings of binary files).
    std::string_view Text;
    // The value of a numeric group of a binary file.
    double Number = 0;
    bool Binary = false;
    // Line of the value (ASCII) or byte offset of the group (binary), for messages.
    int64_t Pos = 0;
    const TDxfGroupReader* Reader = nullptr;

    // Numeric values; a text that is no number raises the reader's error naming the line.
    double AsDouble() const;
    int AsInt() const;
    int64_t AsInt64() const;
    // A handle (hexadecimal text).
    uint64_t AsHandle() const;
    std::string_view AsText() const { return Text; }
};

class TDxfGroupReader {
public:
    virtual ~TDxfGroupReader() = default;
    // False at the end of the data.
    virtual bool Next(TDxfGroup& group) = 0;
    // A group's place for messages: "line 12" or "byte 480".
    virtual std::string Where(int64_t pos) const = 0;
    // Raises eCADReadException: Cannot read the drawing "<file>": <message> at <where>.
    [[noreturn]] void Fail(int64_t pos, const std::string& message) const;
    [[noreturn]] void Fail(const TDxfGroup& group, const std::string& message) const
    {
        Fail(group.Pos, message);
    }

    // ASCII readers: the whole text, the offset in it of the next group's code line, and a
    // jump forward to the code line at `offset`, `lines` lines further on (for messages).
    // Binary readers have no text (empty) and do not jump.
    virtual std::string_view AsciiText() const { return {}; }
    virtual size_t Offset() const { return 0; }
    virtual void JumpTo(size_t /*offset*/, int64_t /*lines*/) {}

    // ASCII or binary by the file's first bytes.
    static std::unique_ptr<TDxfGroupReader> Open(std::string_view data,
                                                 const std::string& fileName);
    // A part of an ASCII file that starts with a code line; positions count from its start.
    static std::unique_ptr<TDxfGroupReader> OpenAsciiPart(std::string_view part,
                                                          const std::string& fileName);
    static bool IsBinary(std::string_view data);

    // The data ended inside a group (a code without its value, a value cut short): Next
    // answered false there, and that group is not read.
    bool Truncated() const { return truncated_; }
    // Raises the error of a file whose data ended before anything could be read from it.
    [[noreturn]] void FailTruncated() const { Fail(truncatedAt_, truncatedWhere_); }

protected:
    explicit TDxfGroupReader(std::string fileName) : fileName_(std::move(fileName)) {}
    void SetTruncated(int64_t pos, std::string message)
    {
        truncated_ = true;
        truncatedAt_ = pos;
        truncatedWhere_ = std::move(message);
    }

private:
    bool truncated_ = false;
    int64_t truncatedAt_ = 0;
    std::string truncatedWhere_;

protected:

private:
    std::string fileName_;
};

} // namespace tarn
