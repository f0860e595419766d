#pragma once
// The special folders the system keeps its files in, mapped to XDG locations. Each can be
// replaced by an environment variable, which tests set to temporary folders so that they never
// touch the user's real files:
//
//   local application data: TARN_LOCAL_APPDATA_DIR, else $XDG_DATA_HOME (~/.local/share)
//   documents: TARN_DOCUMENTS_DIR, else the XDG documents folder (~/Documents)
//   common documents: TARN_COMMON_DOCUMENTS_DIR, else the first of $XDG_DATA_DIRS
//   common application data: TARN_COMMON_APPDATA_DIR, else the first of $XDG_CONFIG_DIRS
//   desktop: TARN_DESKTOP_DIR, else the XDG desktop folder (~/Desktop)
//   temporary files: TARN_TEMP_DIR, else $TMPDIR, else the system's temporary folder (/tmp)
//   system libraries: TARN_SYSTEM_DIR, else /usr/lib
//
// Paths come without a trailing separator; the folders are not created here.

#include <string>

namespace tarn {

enum TSpecialFolder : unsigned char {
    sfLocalAppData,
    sfDocuments,
    sfCommonDocuments,
    sfCommonAppData,
    sfDesktop,
    sfTemp,
    sfSystem,
};

// The environment variable that replaces a folder ("TARN_DOCUMENTS_DIR").
const char* SpecialFolderVariable(TSpecialFolder folder);

std::string SpecialFolderPath(TSpecialFolder folder);

} // namespace tarn
