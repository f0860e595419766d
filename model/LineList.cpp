/*
 * Splits text into lines and keeps them in a vector reached through checked indexes. SetText
 * accepts mixed line breaks while Text writes CR LF after each line, so a round trip can change
 * the breaks.
 */
#include "model/LineList.h"

#include "Components/oem/TarnStrings.h"
#include "model/ModelExceptions.h"

namespace tarn {

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> out;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.emplace_back(text.substr(start, i - start));
            // Without this skip the LF of a CR LF pair would add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // Only text after the last break is added here: a, LF, b gives two lines, a, LF gives one.
    if (start < text.size())
        out.emplace_back(text.substr(start));
    return out;
}

void TLineList::Check(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError::IndexOutOfBounds(index);
}

const std::string& TLineList::Get(int index) const
{
    Check(index);
    return lines_[static_cast<size_t>(index)];
}

void TLineList::Put(int index, std::string line)
{
    Check(index);
    lines_[static_cast<size_t>(index)] = std::move(line);
}

int TLineList::Add(std::string line)
{
    lines_.push_back(std::move(line));
    return Count() - 1;
}

void TLineList::Insert(int index, std::string line)
{
    if (index < 0 || index > Count())
        throw EStringListError::IndexOutOfBounds(index);
    lines_.insert(lines_.begin() + index, std::move(line));
}

void TLineList::Delete(int index)
{
    Check(index);
    lines_.erase(lines_.begin() + index);
}

std::string TLineList::Name(int index) const
{
    const std::string& line = Get(index);
    // Without a "=" find returns npos, and substr then takes the whole line.
    return line.substr(0, line.find('='));
}

int TLineList::IndexOf(std::string_view s) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(lines_[static_cast<size_t>(i)], s))
            return i;
    return -1;
}

int TLineList::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        std::string_view line = lines_[static_cast<size_t>(i)];
        // A line without "=" is compared as a whole, so it can match too.
        if (SameText(line.substr(0, line.find('=')), name))
            return i;
    }
    return -1;
}

std::string TLineList::Text() const
{
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += sLineBreak;
    }
    return out;
}

void TLineList::SetText(std::string_view text)
{
    // The new vector is complete before the old one is replaced, so text may point into a line of
    // this list.
    lines_ = SplitLines(text);
}

} // namespace tarn
