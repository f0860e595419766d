/*
 * Splits and rewrites paths purely as text, without asking the file system. The extract functions
 * and ChangeFileExt take their cut from LastDelimiter, so folder plus file name gives back the
 * original path.
 */
#include "Components/oem/TarnPaths.h"

namespace tarn {

namespace {
bool IsFolderSep(char c)
{
    return c == '\\' || c == '/';
}
} // namespace

size_t LastDelimiter(std::string_view path)
{
    for (size_t i = path.size(); i-- > 0;) {
        if (IsFolderSep(path[i]))
            return i;
        // A colon separates only as the drive letter's: "C:a.pdf".
        if (path[i] == ':' && i == 1)
            return i;
    }
    return std::string_view::npos;
}

std::string ExtractFilePath(std::string_view path)
{
    size_t p = LastDelimiter(path);
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path)
{
    size_t p = LastDelimiter(path);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path)
{
    std::string name = ExtractFileName(path);
    // Only the name is searched, so a dot in a folder does not count: "v1.2/plan" has no
    // extension.
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    size_t nameStart = LastDelimiter(path);
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    auto dot = path.rfind('.');
    std::string out(path);
    // A dot before the name belongs to a folder, so "v1.2/plan" with ".pdf" becomes
    // "v1.2/plan.pdf". The new extension must bring its own dot.
    if (dot != std::string_view::npos && dot >= nameStart)
        out.erase(dot);
    out += ext;
    return out;
}

std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string out(path);
    if (out.empty() || !IsFolderSep(out.back()))
        out.push_back(PathDelim);
    return out;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path)
{
    std::string out(path);
    // Takes off one separator at most, and turns a lone "/" into an empty text.
    if (!out.empty() && IsFolderSep(out.back()))
        out.pop_back();
    return out;
}

std::string ToNativeSeparators(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = PathDelim;
    return out;
}

} // namespace tarn
