#pragma once
// The special folders the system keeps its files in, mapped to XDG locations. Each can be
// replaced by an environment variable, which tests set to temporary folders so that they never
// touch the user's real files:
//
//   folder                     variable                    default
//   local application data     TARN_LOCAL_APPDATA_DIR      $XDG_DATA_HOME (~/.local/share)
//   documents                  TARN_DOCUMENTS_DIR          the XDG documents folder (~/Documents)
//   common documents           TARN_COMMON_DOCUMENTS_DIR   first of $XDG_DATA_DIRS
//   (/usr/local/share) common application data    TARN_COMMON_APPDATA_DIR     first of
//   $XDG_CONFIG_DIRS (/etc/xdg)
//
// Paths come without a trailing separator; the folders are not created here.

#include <string>

namespace tarn {

enum TSpecialFolder : unsigned char {
    sfLocalAppData,
    sfDocuments,
    sfCommonDocuments,
    sfCommonAppData,
};

// The environment variable that replaces a folder ("TARN_DOCUMENTS_DIR").
const char* SpecialFolderVariable(TSpecialFolder folder);

std::string SpecialFolderPath(TSpecialFolder folder);

} // namespace tarn
