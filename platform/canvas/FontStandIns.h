#pragma once
// Font families that drawings and forms name but a Linux machine lacks, and the families drawn
// in their place. The stand-ins are metric-compatible where one exists (Liberation Sans for
// Arial, Liberation Serif for Times New Roman, Liberation Mono for Courier New), with DejaVu
// after them; both come from the packages the install script adds. A known name always takes
// its stand-in, even where the original is installed, so text looks and measures the same on
// every machine.

#include <span>
#include <string_view>

namespace tarn {

// Stand-ins for a known family, best first (names compare without regard to case); empty for
// a name the table does not know.
std::span<const std::string_view> FontStandInsFor(std::string_view family);

// Families tried, best first, for a name that is neither known nor installed.
std::span<const std::string_view> DefaultFontStandIns();

} // namespace tarn
