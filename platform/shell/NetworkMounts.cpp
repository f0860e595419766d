#include "platform/shell/NetworkMounts.h"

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
    if (MountTableReader())
        return ParseMountTable(MountTableReader()());
    std::ifstream in("/proc/self/mounts");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseMountTable(text);
}

void SetMountTableReader(std::function<std::string()> reader)
{
    MountTableReader() = std::move(reader);
}

} // namespace tarn
