#pragma once
// The texts the workbook keeps for the control: the per-cell takeoff text and the project
// header. Both open with the line "//Drawing Data//"; everything before it is ignored.
//
// A per-cell takeoff text, lines ended by CR LF (drawing data lines of the engine):
//
//   //Drawing Data//
//   1,=1,1/8",96,4,OS
//   2,B4=1.79769313486232E308,-1.79769313486232E308,...
//
// The project header, keys in a fixed order:
//
//   //Drawing Data//
//   Source=OS
//   Job=Job 12
//   ...
//   ShowPrintTitleDialog=1

#include "platform/core/Exception.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// A takeoff text longer than a spreadsheet cell may hold.
class eDwgTooLargeException : public Exception {
public:
    using Exception::Exception;
};

inline constexpr std::string_view kDrawingDataMarker = "//Drawing Data//";
inline constexpr std::string_view kDrawingDataPart2 = "//Drawing Data Part 2//";
inline constexpr size_t kMaxTakeoffTextUnits = 32760;

// The text after the first "//Drawing Data//" and the one line break (CR LF, LF or CR) that
// ends that line; npos when the text holds no marker. A position in bytes of UTF-8, always
// at the start of a character.
size_t DrawingDataStart(std::string_view text);

// Raises eDwgTooLargeException when the text holds more than 32760 UTF-16 code units.
void CheckTakeoffTextLength(std::string_view text);

// The lines after the opening line, blank lines (only blanks and control characters)
// removed; none when the text holds no marker.
std::vector<std::string> DrawingDataLines(std::string_view text);

// Those lines, each followed by CR LF; empty when the text holds no marker.
std::string DrawingDataBody(std::string_view text);

enum class TCellTextKind {
    // No "//Drawing Data//": a cell without takeoff.
    NewCell,
    // Not a takeoff cell of this system.
    Foreign,
    // A takeoff cell; CellLine is its "2," line.
    Takeoff,
};

struct TCellTextTest {
    TCellTextKind Kind = TCellTextKind::NewCell;
    std::string CellLine;
};

// The test whether a text is a takeoff cell: at least two lines after the opening line, the
// first beginning "1,", the second "2,"; the first line's fifth field after its "=" is the
// source: "OS" is this system's, "XL" never, any other source only when the second line holds
// 25 or more commas after its first "=".
TCellTextTest TestCellText(std::string_view text);

// The kind text of a tablet action: "Count", "Cont. Ln.", "Sec. Ln.", "Area" or "None".
std::string CellTypeText(int tabletAction);

// The display texts of a scale or factor pair: the first, then "-" and the second when dual.
std::string DualText(const std::string& first, bool dual, const std::string& second);

// Values of the project header, in the order they are written.
struct TProjectHeaderValues {
    std::string Job;
    std::string Location;
    std::string Measurement;
    std::string CreatedWithVersion;
    std::string UpdatedWithVersion;
    int LastDrawing = -1;
    int LastManagerTab = 0;
    bool DualScale = false;
    int ProjectUnits = 1;
    int DrawingCount = 0;
    bool CADColor = true;
    bool CADWhiteBackground = true;
    bool CADThickLines = true;
    int LengthRounding = 0;
    bool RoundUp = false;
    bool UseDualScale = false;
    bool DualScaleDefault = false;
    std::string PrintCaption1;
    std::string PrintCaption2;
    std::string PrintCaption3;
    bool ShowPrintTitleDialog = true;
};

// The project header; every line ends CR LF. The report titles and the title-dialog flag
// are written only when a title is not empty, else "ShowPrintTitleDialog=1" alone.
std::string MakeProjectHeader(const TProjectHeaderValues& values);

} // namespace tarn
