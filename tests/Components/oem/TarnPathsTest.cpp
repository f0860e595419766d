/*
 * Checks how paths are cut into folder, name and extension and how their endings are changed, for
 * Windows and native separators alike.
 */
#include "Components/oem/TarnPaths.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(TarnPaths, SplitsWindowsAndNativePaths)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    };
    // In each row folder plus name gives back the whole path. A dot in a folder is no extension,
    // and a colon ends the folder only after a drive letter, so name:with:colons.pdf has no
    // folder.
    const Case cases[] = {
        {"C:\\Plans\\Level 1.pdf", "C:\\Plans\\", "Level 1.pdf", ".pdf"},
        {"/home/est/a.b/plan", "/home/est/a.b/", "plan", ""},
        {"\\\\server\\share\\x.tif", "\\\\server\\share\\", "x.tif", ".tif"},
        {"C:x.dwg", "C:", "x.dwg", ".dwg"},
        {"mixed\\dir/y.DXF", "mixed\\dir/", "y.DXF", ".DXF"},
        {"name:with:colons.pdf", "", "name:with:colons.pdf", ".pdf"},
        {"plain", "", "plain", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
}

TEST(TarnPaths, ChangesExtensionAndTrailingDelimiter)
{
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\plan", ".tmp"), "C:\\a.b\\plan.tmp");
    EXPECT_EQ(ChangeFileExt("/x/StyleSets.ini", ".~ini"), "/x/StyleSets.~ini");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/x"), "/x/");
    // An ending backslash already counts as a delimiter, so no slash is added.
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\x\\"), "C:\\x\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/x/"), "/x");
    EXPECT_EQ(ToNativeSeparators("Drawings\\Level 1\\a.pdf"), "Drawings/Level 1/a.pdf");
}

} // namespace
