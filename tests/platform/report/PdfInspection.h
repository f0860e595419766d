#pragma once
// What the report tests read back from a written PDF file through qpdf. qpdf stays in
// PdfInspection.cpp, which clang compiles as C++17 (see tarn_qpdf_sources).

#include <string>
#include <vector>

namespace tarn::test {

// Streams of a PDF file: how many there are and how many carry a filter.
struct TStreamCount {
    int Streams = 0;
    int Flate = 0;
    int Filtered = 0;
};

TStreamCount CountStreams(const std::string& fileName);

// The MediaBox of every page, as its four numbers.
std::vector<std::vector<double>> PageMediaBoxes(const std::string& fileName);

} // namespace tarn::test
