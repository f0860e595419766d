/*
 * Translates network folder paths into paths below local mount points. MapDrive first tries the
 * shares it has already found, then reads the system's mounts and remembers the first one that
 * matches. Paths are compared through ShareKey, but the part after the share is cut from the path
 * as given, so its letter case survives.
 */
#include "widgets/TarnDriveMapper.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "platform/shell/NetworkMounts.h"

namespace tarn {

namespace {

// "\\srv\Plans\Job" -> "//srv/plans/job/": the form in which shares are compared.
std::string ShareKey(const std::string& path)
{
    std::string s = LowerCase(path);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    // The closing slash makes prefix tests stop at whole folder names: "//srv/plan/" is no prefix
    // of "//srv/plans/job/".
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

bool IsNetworkPath(const std::string& path)
{
    return path.size() > 2 && (path[0] == '\\' || path[0] == '/') &&
           (path[1] == '\\' || path[1] == '/');
}

} // namespace

TTarnDriveMapper::~TTarnDriveMapper()
{
    UnMapAll();
}

std::string TTarnDriveMapper::MapDrive(const std::string& thePath)
{
    if (!IsNetworkPath(thePath))
        return thePath;
    const std::string p = ShareKey(thePath);
    // The rest after the share, with native separators, from the path as given.
    auto rest = [&](size_t shareLength) {
        // The offset comes from the share's key but cuts the original path, so both must have
        // equal length up to there. For "\\srv\Plans\Job 12" and the key "//srv/plans/" it is 11,
        // leaving "\Job 12", which ends up as "Job 12/".
        std::string r = thePath.size() > shareLength ? thePath.substr(shareLength) : std::string();
        for (char& c : r)
            if (c == '\\')
                c = '/';
        while (!r.empty() && r.front() == '/')
            r.erase(0, 1);
        if (!r.empty() && r.back() != '/')
            r += '/';
        return r;
    };
    for (const TTarnMap& m : mappings_) {
        const std::string share = ShareKey(m.Path);
        if (p.compare(0, share.size(), share) == 0)
            return m.MountPoint + "/" + rest(share.size() - 1);
    }
    std::vector<TNetworkMount> mounts;
    int error = 0;
    if (!TryNetworkMounts(mounts, error)) {
        if (!SuppressErrors && OnMessageEvent) {
            int result = 0;
            OnMessageEvent("Map Drive Error",
                           "Error " + IntToStr(error) + " mapping drive to \"" + thePath + "\"",
                           mtError, TMsgDlgButtons{mbOK}, 0, mbOK, result, this);
        }
        return thePath;
    }
    for (const TNetworkMount& m : mounts) {
        const std::string share = ShareKey(m.Source);
        if (p.compare(0, share.size(), share) != 0)
            continue;
        std::string mountPoint = m.MountPoint;
        // Closing slashes go because one is added when the path is joined; a lone "/" is kept.
        // UnMapDrive trims its argument the same way, so either spelling finds the mapping.
        while (mountPoint.size() > 1 && mountPoint.back() == '/')
            mountPoint.pop_back();
        mappings_.push_back({mountPoint, m.Source});
        return mountPoint + "/" + rest(share.size() - 1);
    }
    return thePath;
}

void TTarnDriveMapper::UnMapDrive(const std::string& mountPoint)
{
    std::string wanted = mountPoint;
    while (wanted.size() > 1 && wanted.back() == '/')
        wanted.pop_back();
    for (auto it = mappings_.begin(); it != mappings_.end(); ++it)
        if (it->MountPoint == wanted) {
            mappings_.erase(it);
            return;
        }
}

void TTarnDriveMapper::UnMapAll()
{
    mappings_.clear();
}

} // namespace tarn
