/*
 * Checks how folder paths are drawn from the environment: a folder's own variable wins, and
 * without it an XDG variable or TMPDIR, or else a default, decides. Every change goes through a
 * scoped guard, so each table row starts from the environment the process had.
 */
#include "platform/folders/SpecialFolders.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tarn {
namespace {

// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The old value is copied into a string
    // first, because setenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard.
    const char* name_;
    // Stays disengaged when the variable was not set, which tells the destructor to unset it
    // again.
    std::optional<std::string> old_;
};

TEST(SpecialFoldersTest, EveryFolderCanBeReplacedByItsVariable)
{
    struct Case {
        TSpecialFolder folder;
        const char* variable;
    } cases[] = {
        {sfLocalAppData, "TARN_LOCAL_APPDATA_DIR"},
        {sfDocuments, "TARN_DOCUMENTS_DIR"},
        {sfCommonDocuments, "TARN_COMMON_DOCUMENTS_DIR"},
        {sfCommonAppData, "TARN_COMMON_APPDATA_DIR"},
        {sfDesktop, "TARN_DESKTOP_DIR"},
        {sfTemp, "TARN_TEMP_DIR"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.variable, SpecialFolderVariable(c.folder));
        // The value holds a blank, which must survive, and two trailing slashes, which must both
        // go.
        ScopedEnv env(c.variable, "/tmp/tarn test/folder//");
        EXPECT_EQ("/tmp/tarn test/folder", SpecialFolderPath(c.folder)) << c.variable;
    }
}

TEST(SpecialFoldersTest, DefaultsFollowTheXdgVariables)
{
    struct Case {
        TSpecialFolder folder;
        const char* override;
        const char* xdgVariable;
        const char* xdgValue;
        const char* expected;
    } cases[] = {
        {sfLocalAppData, "TARN_LOCAL_APPDATA_DIR", "XDG_DATA_HOME", "/tmp/xdg-data",
         "/tmp/xdg-data"},
        {sfCommonDocuments, "TARN_COMMON_DOCUMENTS_DIR", "XDG_DATA_DIRS", "/srv/a:/srv/b",
         "/srv/a"},
        {sfCommonDocuments, "TARN_COMMON_DOCUMENTS_DIR", "XDG_DATA_DIRS", nullptr,
         "/usr/local/share"},
        {sfCommonAppData, "TARN_COMMON_APPDATA_DIR", "XDG_CONFIG_DIRS", "/etc/a/:/etc/b", "/etc/a"},
        {sfCommonAppData, "TARN_COMMON_APPDATA_DIR", "XDG_CONFIG_DIRS", "", "/etc/xdg"},
        {sfTemp, "TARN_TEMP_DIR", "TMPDIR", "/var/tmp/job/", "/var/tmp/job"},
        {sfTemp, "TARN_TEMP_DIR", "TMPDIR", nullptr, "/tmp"},
    };
    for (const Case& c : cases) {
        // The override must be absent, or it would hide the variable under test.
        ScopedEnv noOverride(c.override, nullptr);
        ScopedEnv xdg(c.xdgVariable, c.xdgValue);
        // Of a colon-separated list the first entry counts, without its trailing slash:
        // "/etc/a/:/etc/b" gives "/etc/a".
        EXPECT_EQ(c.expected, SpecialFolderPath(c.folder)) << c.xdgVariable;
    }
}

TEST(SpecialFoldersTest, DocumentsDefaultIsAnAbsoluteFolder)
{
    ScopedEnv noOverride("TARN_DOCUMENTS_DIR", nullptr);
    const std::string docs = SpecialFolderPath(sfDocuments);
    // Stops the test here if the path is empty, since front() and back() need at least one
    // character.
    ASSERT_FALSE(docs.empty());
    EXPECT_EQ('/', docs.front());
    EXPECT_NE('/', docs.back());
}

} // namespace
} // namespace tarn
