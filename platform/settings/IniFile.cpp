/*
 * Keeps an INI file as the list of its lines, so that saving preserves the comments, blank lines
 * and order that no call touched. Lookups parse the lines anew through FindSections and FindKey;
 * there is no index to keep in step. Writes and deletions change the lines and set modified_, and
 * UpdateFile then stores the whole text. A failed read does not throw in the constructor but
 * blocks that later save.
 */
#include "platform/settings/IniFile.h"

#include "platform/settings/SafeFileWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarn {

namespace {

bool IniIsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string IniTrim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IniIsBlank(s[b]))
        ++b;
    while (e > b && (IniIsBlank(s[e - 1]) || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// Folds ASCII letters alone, whatever the locale; accented letters match only byte for byte.
char IniLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IniSame(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (IniLower(a[i]) != IniLower(b[i]))
            return false;
    return true;
}

// The section name of a header line, or false when the line is not a header.
bool IniHeaderName(const std::string& line, std::string& name)
{
    // "[ Main ] x" and the unclosed "[Main" both name Main; "[]" is a header with an empty name,
    // which still ends the section before it.
    const std::string t = IniTrim(line);
    if (t.empty() || t[0] != '[')
        return false;
    const size_t close = t.find(']');
    name = IniTrim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key and raw value of a key line; comments and lines without "=" are not key lines.
bool IniKeyLine(const std::string& line, std::string& key, std::string& value)
{
    const std::string t = IniTrim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    // The first "=" splits, so "a=b=c" gives key a and value b=c. A line "=x" fills the outputs
    // but returns false.
    const size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = IniTrim(t.substr(0, eq));
    value = IniTrim(t.substr(eq + 1));
    return !key.empty();
}

std::string IniUnquote(const std::string& v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool IniHasLineBreak(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName))
{
    // A missing file counts as an empty one, not as a failed read, so a later save is not refused.
    std::error_code ec;
    if (!std::filesystem::exists(fileName_, ec))
        return;
    std::ifstream in(fileName_, std::ios::binary);
    if (!std::filesystem::is_regular_file(fileName_, ec) || !in) {
        readFailed_ = true;
        return;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        readFailed_ = true;
        return;
    }
    text = DecodeMarkedText(text, encoding_);
    const size_t lf = text.find('\n');
    // The first line break decides for the whole file: CRLF or LF, with CRLF when there is none. A
    // file of mixed endings is saved with the first one's throughout.
    eol_ = (lf != std::string::npos && lf > 0 && text[lf - 1] == '\r') ? "\r\n"
           : lf != std::string::npos                                   ? "\n"
                                                                       : "\r\n";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
}

// A range runs from its header to the next header or the end of the file, end excluded: [A], x=1,
// [B] gives 0 to 2 for A. Repeated sections get a range each; lines before the first header belong
// to none.
std::vector<TIniFile::SectionRange> TIniFile::FindSections(const std::string& section) const
{
    std::vector<SectionRange> result;
    std::string name;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!IniHeaderName(lines_[i], name) || !IniSame(name, section))
            continue;
        size_t end = i + 1;
        std::string other;
        while (end < lines_.size() && !IniHeaderName(lines_[end], other))
            ++end;
        result.push_back({i, end});
    }
    return result;
}

// The first match wins, also across repeated sections; index is left alone when there is none.
bool TIniFile::FindKey(const std::string& section, const std::string& ident, size_t& index) const
{
    std::string key;
    std::string value;
    const std::string wanted = IniTrim(ident);
    for (const SectionRange& r : FindSections(section))
        for (size_t i = r.header + 1; i < r.end; ++i)
            if (IniKeyLine(lines_[i], key, value) && IniSame(key, wanted)) {
                index = i;
                return true;
            }
    return false;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const
{
    size_t i = 0;
    // A key with nothing after the "=" exists, so it gives an empty string and not def.
    if (!FindKey(section, ident, i))
        return def;
    std::string key;
    std::string value;
    IniKeyLine(lines_[i], key, value);
    return IniUnquote(value);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value)
{
    // The checks come before the first change, so a throw leaves the lines as they were. They
    // refuse names that would read back differently: "]" would end a header early, "=" would split
    // a key, and a leading ";" or "[" would make the line a comment or a header.
    const std::string key = IniTrim(ident);
    const std::string sec = IniTrim(section);
    if (sec.find(']') != std::string::npos || IniHasLineBreak(section))
        throw EIniFileException("Invalid section name \"" + section + "\" for " + fileName_);
    if (key.empty() || key.find('=') != std::string::npos || IniHasLineBreak(ident) ||
        key[0] == ';' || key[0] == '[')
        throw EIniFileException("Invalid key name \"" + ident + "\" for " + fileName_);
    if (IniHasLineBreak(value))
        throw EIniFileException("The value of \"" + ident +
                                "\" holds a line break and cannot be "
                                "written to " +
                                fileName_);
    size_t i = 0;
    // The key keeps the spelling in the file, but spaces round "=" go: writing 4 to size turns
    // "Size = 3" into "Size=4". Writing 3 would also count as a change, since whole lines are
    // compared.
    if (FindKey(sec, key, i)) {
        std::string storedKey;
        std::string oldValue;
        IniKeyLine(lines_[i], storedKey, oldValue);
        const std::string line = storedKey + "=" + value;
        if (lines_[i] != line) {
            lines_[i] = line;
            modified_ = true;
        }
        return;
    }
    const std::vector<SectionRange> sections = FindSections(sec);
    if (sections.empty()) {
        lines_.push_back("[" + sec + "]");
        lines_.push_back(key + "=" + value);
    } else {
        // After the last non-blank line of the first section of that name.
        const SectionRange r = sections.front();
        // With the header at 0, a key at 1, a blank at 2 and end 3, the new key goes in at 2 and
        // the blank still parts the sections. The lower bound keeps it below the header.
        size_t at = r.end;
        while (at > r.header + 1 && IniTrim(lines_[at - 1]).empty())
            --at;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
    }
    modified_ = true;
}

bool TIniFile::SectionExists(const std::string& section) const
{
    return !FindSections(section).empty();
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const
{
    size_t i = 0;
    return FindKey(section, ident, i);
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const
{
    std::vector<std::string> keys;
    std::string key;
    std::string value;
    for (const SectionRange& r : FindSections(section))
        for (size_t i = r.header + 1; i < r.end; ++i)
            if (IniKeyLine(lines_[i], key, value))
                keys.push_back(key);
    return keys;
}

std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    std::string name;
    for (const std::string& line : lines_)
        if (IniHeaderName(line, name))
            names.push_back(name);
    return names;
}

// Values come unquoted, as from ReadString, but a repeated key yields each of its values, where
// ReadString gives the first.
std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const
{
    std::vector<std::string> result;
    std::string key;
    std::string value;
    for (const SectionRange& r : FindSections(section))
        for (size_t i = r.header + 1; i < r.end; ++i)
            if (IniKeyLine(lines_[i], key, value))
                result.push_back(key + "=" + IniUnquote(value));
    return result;
}

void TIniFile::EraseSection(const std::string& section)
{
    // Goes from the last range to the first, because erasing moves the later lines and would spoil
    // the positions of ranges still to come.
    std::vector<SectionRange> sections = FindSections(section);
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(it->end));
        modified_ = true;
    }
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    size_t i = 0;
    if (FindKey(section, ident, i)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        modified_ = true;
    }
}

void TIniFile::UpdateFile()
{
    if (!modified_)
        return;
    // After a failed read lines_ lacks the file's content, and saving would replace it. Checked
    // after modified_, so an unchanged object passes quietly.
    if (readFailed_)
        throw EIniFileException("Unable to write to " + fileName_);
    std::string text;
    for (const std::string& line : lines_)
        text += line + eol_;
    if (!WriteFileSafely(fileName_, EncodeMarkedText(text, encoding_)))
        throw EIniFileException("Unable to write to " + fileName_);
    // Cleared after success alone, so a failed save can be tried again.
    modified_ = false;
}

} // namespace tarn
