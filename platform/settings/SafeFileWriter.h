#pragma once
// Replaces a file's content without a window in which it is half written: the content goes
// to a temporary file in the same folder, which is then renamed over the file. On failure
// the old file is untouched and the temporary file removed.

#include <string>

namespace tarn {

bool WriteFileSafely(const std::string& fileName, const std::string& content);

} // namespace tarn
