#pragma once
// Maps a requested font family to an installed one, the same way on every machine (see
// FontStandIns.h). Needs a running QGuiApplication; answers are cached per name, and both
// functions may be called from any thread (pages may be rendered on workers).

#include <string>

namespace tarn {

// The installed family that draws `family`: the first installed stand-in of a known name, else
// the name itself when it is installed, else the first installed default stand-in, else the
// desktop's general font.
std::string ResolveFontFamily(const std::string& family);

// True for a known name with an installed stand-in and for an installed family; false for an
// empty name and for anything else.
bool FontFamilyDrawable(const std::string& family);

} // namespace tarn
