#pragma once
// The entries of the fuzz targets: each reads one input the way the system reads a file or a
// stored text of its kind, then does with the result what the system does next (extents,
// drawing and object snap; measuring and writing back; selecting styles). An entry returns
// normally when the reader refuses the input with one of the system's own errors
// (tarn::Exception); anything else it lets through, and a crash, a sanitizer report, a
// run-away or any other exception is a fault. The libFuzzer programs (fuzz_<name>) and the
// replay test of the inputs kept in fuzz/regressions/<name>/ call these same entries.

#include <span>
#include <string_view>

namespace tarn::fuzz {

using TFuzzEntry = void (*)(std::string_view input);

struct TFuzzTarget {
    const char* Name; // also the folder of its kept inputs and its program's suffix
    TFuzzEntry Run;
};

std::span<const TFuzzTarget> Targets();
// nullptr for a name no target has.
const TFuzzTarget* FindTarget(std::string_view name);

// A DXF drawing, ASCII or binary; then every layout's extents, drawing and object snap.
void ReadDxf(std::string_view input);
// An HP-GL or HP-GL/2 plot; then as a DXF drawing.
void ReadHpgl(std::string_view input);
// The decoded content stream of a page whose resources hold optional-content groups, fonts,
// colour spaces of every family and graphics states.
void ParsePdfContent(std::string_view input);
// A PDF file opened from memory: its page count, then page 1 drawn small into 32-bit pixels
// through a render thread's page drawing (the view) and into 24-bit rows (the raster loader).
void ReadPdf(std::string_view input);
// A TIFF or CALS file: its information with the page count, then its first two pages.
// Inputs of other image formats are left to Qt's plug-ins and not read.
void ReadRaster(std::string_view input);
// The takeoff texts, each reading the whole input: the drawing data text (then every cell
// measured, drawn and written back), a cell info string, a drawing entry with its comment
// lines, the path table and the annotation text.
void ReadModelTexts(std::string_view input);
// An ini file and a registry hive file: every value read, one written, the file written back.
void ReadSettingsTexts(std::string_view input);
// The style-set file: loaded, normalised, every style selected, saved and loaded again.
void ReadStyleSets(std::string_view input);

} // namespace tarn::fuzz
