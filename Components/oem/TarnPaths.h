#pragma once
// Folder and file name splitting for paths in stored texts, which may come from Windows
// machines: "\" and "/" both separate folders, ":" only as a drive colon. New paths are
// written in native form.

#include <string>
#include <string_view>

namespace tarn {

constexpr char PathDelim = '/';

// Index of the last folder separator ("\", "/" or a drive colon), npos when there is none.
size_t LastDelimiter(std::string_view path);

// Folder with its trailing separator: "C:\Plans\a.pdf" -> "C:\Plans\".
std::string ExtractFilePath(std::string_view path);
// "C:\Plans\a.pdf" -> "a.pdf".
std::string ExtractFileName(std::string_view path);
// Extension with its dot, from the last "." of the file name; "" without one.
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// Appends the native separator unless the path already ends in a folder separator.
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
// Replaces "\" by "/" so a stored Windows-style relative path can be used here.
std::string ToNativeSeparators(std::string_view path);

} // namespace tarn
