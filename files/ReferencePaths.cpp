/*
 * Converts drawing references between full and base-relative form by text alone, cleaning both
 * sides first so that they compare equal piece by piece.
 */
#include "files/ReferencePaths.h"

#include "Components/oem/TarnPaths.h"

#include <algorithm>
#include <filesystem>

namespace tarn {

namespace {

namespace fs = std::filesystem;

fs::path CleanPath(std::string path)
{
    // Windows separators are replaced first, because on other platforms "\" is an ordinary
    // character and the path would not split there.
    std::replace(path.begin(), path.end(), '\\', '/');
    return fs::path(path).lexically_normal();
}

} // namespace

std::string RelativeReferencePath(const std::string& basePath, const std::string& fileName)
{
    const fs::path base = CleanPath(ExcludeTrailingPathDelimiter(basePath));
    const fs::path file = CleanPath(fileName);
    // Without a common root no "../" steps can lead from one to the other.
    if (base.empty() || file.root_path() != base.root_path())
        return {};
    const fs::path relative = file.lexically_relative(base);
    if (relative.empty())
        return {};
    return ToNativeSeparators("./" + relative.generic_string());
}

std::string ShortestReferencePath(const std::string& basePath, const std::string& fileName)
{
    const std::string relative = RelativeReferencePath(basePath, fileName);
    // Equal length keeps the full path, as does an empty relative form.
    return !relative.empty() && relative.size() < fileName.size() ? relative : fileName;
}

std::string ResolveReferencePath(const std::string& basePath, const std::string& fileName)
{
    // Names without a leading dot, the empty one included, are returned untouched and not cleaned.
    if (fileName.empty() || fileName[0] != '.')
        return fileName;
    const fs::path base = CleanPath(ExcludeTrailingPathDelimiter(basePath));
    return ToNativeSeparators((base / CleanPath(fileName)).lexically_normal().string());
}

} // namespace tarn
