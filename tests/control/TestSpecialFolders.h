#pragma once
// The special folders a test of the control points into folders of its own, each by name.

#include "platform/folders/SpecialFolders.h"

#include <utility>

namespace tarn::test {

inline constexpr std::pair<TSpecialFolder, const char*> kControlTestFolders[] = {
    {sfLocalAppData, "appdata"},
    {sfDocuments, "documents"},
    {sfCommonDocuments, "commondocs"},
    {sfCommonAppData, "commonappdata"},
    {sfDesktop, "desktop"},
    {sfTemp, "temp"}};

} // namespace tarn::test
