#pragma once
// An ordered list of text lines with checked indexes: the storage under the point list and
// the path table. Index errors raise EStringListError ("List index out of bounds (n)").

#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// The line break every multi-line text of the model is written with.
inline constexpr std::string_view sLineBreak = "\r\n";

// Splits a text into lines; CR LF, a lone CR and a lone LF each end a line, and a final line
// break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

class TLineList {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }

    const std::string& Get(int index) const;
    void Put(int index, std::string line);
    int Add(std::string line);
    // index may be Count (append).
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear() { lines_.clear(); }

    // The text before the first "=" of line index (the whole line without one).
    std::string Name(int index) const;
    // First line equal to s, ignoring case; -1 when none.
    int IndexOf(std::string_view s) const;
    // First line whose name equals name, ignoring case; -1 when none.
    int IndexOfName(std::string_view name) const;

    // Every line followed by a CR LF.
    std::string Text() const;
    void SetText(std::string_view text);

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void Check(int index) const;

    std::vector<std::string> lines_;
};

} // namespace tarn
