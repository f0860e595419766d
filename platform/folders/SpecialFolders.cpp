/*
 * Finds the path of a special folder. SpecialFolderPath first tries the variable that
 * SpecialFolderVariable names for it, then falls back to Qt, an XDG list or a fixed path. The
 * environment is read again on each call, so a changed variable takes effect at the next one.
 */
#include "platform/folders/SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdlib>

namespace tarn {

namespace {

std::string WithoutTrailingSlash(std::string path)
{
    // The size test keeps the root folder "/" whole and leaves an empty path alone.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The first entry of a colon-separated XDG list variable, or the fallback.
std::string FirstOfList(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return fallback;
    const std::string list = value;
    // Without a colon, find gives npos and the whole value is taken.
    const std::string first = list.substr(0, list.find(':'));
    // A list that starts with a colon has an empty first entry and gives the fallback, not the
    // second entry.
    return first.empty() ? fallback : first;
}

} // namespace

const char* SpecialFolderVariable(TSpecialFolder folder)
{
    switch (folder) {
    case sfLocalAppData:
        return "TARN_LOCAL_APPDATA_DIR";
    case sfDocuments:
        return "TARN_DOCUMENTS_DIR";
    case sfCommonDocuments:
        return "TARN_COMMON_DOCUMENTS_DIR";
    case sfCommonAppData:
        return "TARN_COMMON_APPDATA_DIR";
    case sfDesktop:
        return "TARN_DESKTOP_DIR";
    case sfTemp:
        return "TARN_TEMP_DIR";
    case sfSystem:
        return "TARN_SYSTEM_DIR";
    }
    return "";
}

std::string SpecialFolderPath(TSpecialFolder folder)
{
    // A variable set to an empty text counts as not set.
    if (const char* over = std::getenv(SpecialFolderVariable(folder)); over != nullptr && *over)
        return WithoutTrailingSlash(over);
    switch (folder) {
    case sfLocalAppData:
        // The generic location carries no application name, so callers get the shared data folder
        // itself.
        return WithoutTrailingSlash(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString());
    case sfDocuments:
        return WithoutTrailingSlash(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
    case sfCommonDocuments:
        return WithoutTrailingSlash(FirstOfList("XDG_DATA_DIRS", "/usr/local/share"));
    case sfCommonAppData:
        return WithoutTrailingSlash(FirstOfList("XDG_CONFIG_DIRS", "/etc/xdg"));
    case sfDesktop:
        return WithoutTrailingSlash(
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString());
    case sfTemp:
        if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp)
            return WithoutTrailingSlash(tmp);
        return WithoutTrailingSlash(QDir::tempPath().toStdString());
    case sfSystem:
        return "/usr/lib";
    }
    // Reached only by a value outside the enumeration; the path is then empty.
    return {};
}

} // namespace tarn
