/*
 * Lists mounted network shares by filtering the system's mount table on file system type. The text
 * comes from an installed reader function or, when there is none, from the proc file; both go
 * through the same parser.
 */
#include "platform/shell/NetworkMounts.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tarn {

namespace {

std::function<std::string()>& MountTableReader()
{
    static std::function<std::string()> reader;
    return reader;
}

// Undoes the octal escapes of the mount table ("\040" is a blank).
std::string UnescapeMountField(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The first digit stops at 3 so that the value fits a byte ("\377" is 255). For "\040" the
        // sum is 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash not followed by three such digits
        // is copied as it is.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out +=
                static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

std::vector<TNetworkMount> ParseMountTable(const std::string& text)
{
    std::vector<TNetworkMount> mounts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Fields are split while blanks are still escaped and unescaped only afterwards, so a path
        // containing blanks stays in one piece.
        std::istringstream fields(line);
        std::string source;
        std::string target;
        std::string type;
        if (!(fields >> source >> target >> type))
            continue;
        if (type != "cifs" && type != "smb3" && type != "smbfs")
            continue;
        mounts.push_back({UnescapeMountField(source), UnescapeMountField(target)});
    }
    return mounts;
}

std::vector<TNetworkMount> NetworkMounts()
{
    std::vector<TNetworkMount> mounts;
    int error = 0;
    TryNetworkMounts(mounts, error);
    return mounts;
}

bool TryNetworkMounts(std::vector<TNetworkMount>& mounts, int& error)
{
    mounts.clear();
    error = 0;
    // An installed reader always counts as success, even when its text is empty.
    if (MountTableReader()) {
        mounts = ParseMountTable(MountTableReader()());
        return true;
    }
    // Cleared so that an older error is not reported; if the failed open leaves it at zero, ENOENT
    // is given instead.
    errno = 0;
    std::ifstream in("/proc/self/mounts");
    if (!in) {
        error = errno != 0 ? errno : ENOENT;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mounts = ParseMountTable(text);
    return true;
}

void SetMountTableReader(std::function<std::string()> reader)
{
    MountTableReader() = std::move(reader);
}

} // namespace tarn
