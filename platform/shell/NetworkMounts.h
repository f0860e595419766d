#pragma once
// Network shares mounted on this machine, the stand-in for Windows drive letters that point
// at "\\server\share". Read from the mount table (/proc/self/mounts), whose fields separate
// with blanks and write blanks inside a path as "\040":
//
//   //srv/plans /mnt/plans cifs rw,relatime,vers=3.1.1 0 0

#include <functional>
#include <string>
#include <vector>

namespace tarn {

struct TNetworkMount {
    // "//srv/plans" as the mount table gives it (the share, with "/" separators).
    std::string Source;
    // The local folder the share is mounted on.
    std::string MountPoint;
    friend bool operator==(const TNetworkMount&, const TNetworkMount&) = default;
};

// The network shares (cifs, smb3, smbfs) of a mount table text.
std::vector<TNetworkMount> ParseMountTable(const std::string& text);

// The shares mounted now; an unreadable mount table gives none.
std::vector<TNetworkMount> NetworkMounts();
// The same, telling a mount table that cannot be read (false, with the system error code).
bool TryNetworkMounts(std::vector<TNetworkMount>& mounts, int& error);

// Replaces the mount table reader (tests); an empty function goes back to /proc/self/mounts.
void SetMountTableReader(std::function<std::string()> reader);

} // namespace tarn
