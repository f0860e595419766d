/*
 * Recognises, cuts up and writes the texts a workbook stores for the control. A stored text is
 * searched for its marker, cut after that line, split and stripped of blank lines; both the cell
 * test and the body handed to the takeoff controller build on that one path. The project header
 * goes the other way, from a struct of values to key=value lines. The functions keep no state
 * between calls, so they can be called in any order.
 */
#include "control/TakeoffTexts.h"

#include "Components/oem/TarnStrings.h"
#include "model/LineList.h"

#include <algorithm>

namespace tarn {

namespace {

// An empty line counts as blank too. The cast keeps UTF-8 bytes from 0x80 up from comparing as
// negative where char is signed, which would make them blank.
bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string Flag(bool value)
{
    return value ? "1" : "0";
}

// The fifth comma field after the first "=" of a "1," line.
std::string SourceField(const std::string& line)
{
    // For `1,=1,1/8",96,4,OS` the rest is `1,1/8",96,4,OS`, and the fifth token is "OS".
    std::string rest = line;
    NextEqualsToken(rest);
    std::string field;
    for (int i = 0; i < 5; ++i)
        field = NextCommaToken(rest);
    return field;
}

size_t CommasAfterEquals(const std::string& line)
{
    std::string rest = line;
    NextEqualsToken(rest);
    return static_cast<size_t>(std::count(rest.begin(), rest.end(), ','));
}

} // namespace

void CheckTakeoffTextLength(std::string_view text)
{
    // Counted in UTF-16 units, not bytes; exactly 32760 still passes.
    if (Utf16Length(text) > kMaxTakeoffTextUnits)
        throw eDwgTooLargeException(
            "Drawing data is larger than allowed. Try breaking the measurement into several parts");
}

size_t DrawingDataStart(std::string_view text)
{
    const size_t marker = text.find(kDrawingDataMarker);
    if (marker == std::string_view::npos)
        return std::string_view::npos;
    size_t pos = marker + kDrawingDataMarker.size();
    // One line break ends the opening line, whichever convention the text came with.
    if (text.substr(pos, 2) == "\r\n")
        pos += 2;
    else if (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r'))
        ++pos;
    return pos;
}

std::vector<std::string> DrawingDataLines(std::string_view text)
{
    const size_t start = DrawingDataStart(text);
    if (start == std::string_view::npos)
        return {};
    std::vector<std::string> lines = SplitLines(text.substr(start));
    // Callers address lines by position, so a stray blank line must not shift them.
    std::erase_if(lines, [](const std::string& line) { return IsBlankLine(line); });
    return lines;
}

std::string DrawingDataBody(std::string_view text)
{
    std::string body;
    for (const std::string& line : DrawingDataLines(text)) {
        body += line;
        body += sLineBreak;
    }
    return body;
}

TCellTextTest TestCellText(std::string_view text)
{
    TCellTextTest result;
    // Without the marker the default kind, NewCell, stands.
    if (text.find(kDrawingDataMarker) == std::string_view::npos)
        return result;
    // From here each early return reports Foreign.
    result.Kind = TCellTextKind::Foreign;
    const std::vector<std::string> lines = DrawingDataLines(text);
    if (lines.size() < 2 || !lines[0].starts_with("1,") || !lines[1].starts_with("2,"))
        return result;
    const std::string source = SourceField(lines[0]);
    if (source == "XL")
        return result;
    // With another source, 24 commas are refused and 25 accepted.
    if (source != "OS" && CommasAfterEquals(lines[1]) < 25)
        return result;
    result.Kind = TCellTextKind::Takeoff;
    // The "2," stays on the line; IsSirvellaCell drops it with substr(2), which the prefix test
    // above makes valid.
    result.CellLine = lines[1];
    return result;
}

std::string CellTypeText(int tabletAction)
{
    switch (tabletAction) {
    case 2:
        return "Count";
    case 3:
        return "Cont. Ln.";
    case 4:
        return "Sec. Ln.";
    case 5:
        return "Area";
    default:
        return "None";
    }
}

std::string DualText(const std::string& first, bool dual, const std::string& second)
{
    return dual ? first + "-" + second : first;
}

// SetDefaultHeader looks values up by these key names, so a key renamed here alone, even the space
// in "DefaultRound Up", would read back as its default.
std::string MakeProjectHeader(const TProjectHeaderValues& v)
{
    TLineList lines;
    lines.Add(std::string(kDrawingDataMarker));
    lines.Add("Source=OS");
    auto add = [&](const char* key, const std::string& value) {
        lines.Add(std::string(key) + "=" + value);
    };
    add("Job", v.Job);
    add("Location", v.Location);
    add("Measurement", v.Measurement);
    // A reader that finds a version below 3 marks the project as needing an update.
    add("Version", "3");
    add("Created With Version", v.CreatedWithVersion);
    add("Updated With Version", v.UpdatedWithVersion);
    add("LastDrawing", std::to_string(v.LastDrawing));
    add("Last Manager Tab", std::to_string(v.LastManagerTab));
    add("DualScale", Flag(v.DualScale));
    add("ProjectUnits", std::to_string(v.ProjectUnits));
    add("DrawingCount", std::to_string(v.DrawingCount));
    add("DefaultCADColor", Flag(v.CADColor));
    add("CADWhiteBackground", Flag(v.CADWhiteBackground));
    add("DefaultCADThickLines", Flag(v.CADThickLines));
    add("DefaultLengthRounding", std::to_string(v.LengthRounding));
    add("DefaultRound Up", Flag(v.RoundUp));
    add("DefaultUseDualScale", Flag(v.UseDualScale));
    add("DefaultDualScale", Flag(v.DualScaleDefault));
    // One filled caption writes all three, so an empty one reads back empty; a missing key would
    // bring in the report title instead.
    if (!v.PrintCaption1.empty() || !v.PrintCaption2.empty() || !v.PrintCaption3.empty()) {
        add("PrintCaption1", v.PrintCaption1);
        add("PrintCaption2", v.PrintCaption2);
        add("PrintCaption3", v.PrintCaption3);
        add("ShowPrintTitleDialog", Flag(v.ShowPrintTitleDialog));
    } else {
        // Written even without captions, because a missing flag reads back as false.
        add("ShowPrintTitleDialog", "1");
    }
    return lines.Text();
}

} // namespace tarn
