#pragma once
// TTarnDriveMapper: lets folders on network shares be used through a local path. On this
// platform a share is reached where it is mounted: "\\srv\plans\Job 12" becomes
// "/mnt/plans/Job 12/" while //srv/plans is mounted on /mnt/plans (share names compared
// without regard to case, the rest kept as given). Local paths, and network paths whose share
// is not mounted, stay as they are. A share once found is remembered with its mount point and
// used for later paths on it; the mapper mounts nothing itself, so unmapping only forgets.

#include "model/TarnBaseConst.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace tarn {

// One share found: its mount point and the share ("//srv/plans").
struct TTarnMap {
    std::string MountPoint;
    std::string Path;
};

class TTarnDriveMapper : public TObject {
public:
    ~TTarnDriveMapper() override;

    // The local form of a folder path (with a trailing "/" for a mapped share). A mount
    // table that cannot be read leaves the path as it is and, unless SuppressErrors is set,
    // raises OnMessageEvent ("Map Drive Error").
    std::string MapDrive(const std::string& thePath);
    // Forgets the first mapping made through that mount point.
    void UnMapDrive(const std::string& mountPoint);
    void UnMapAll();

    const std::vector<TTarnMap>& Mappings() const { return mappings_; }
    bool SuppressErrors = false;
    TTarnMessageDialogEvent OnMessageEvent;

private:
    std::vector<TTarnMap> mappings_;
};

} // namespace tarn
