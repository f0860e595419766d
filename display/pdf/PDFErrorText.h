#pragma once
// Texts for the PDF library's load error codes, as the drawing open dialog shows them.

#include <string>

namespace tarn {

// The code's text, or "Unknown error", followed by " (", the code and ")":
// 411 gives "File not found (411)".
std::string PDFLibraryErrorText(int code);

} // namespace tarn
