/*
 * Keeps comments, arrows and highlights in three lists and converts them to and from text made of
 * comma-separated lines. A record opens with a line whose leading integer code tells its kind, and
 * further lines add points, text or a font. SetText finds the opening lines and passes each to a
 * reader, which consumes the record and returns the index of its last line, so the scan continues
 * behind it. Text writes the same layout from the lists. Adding an item also drops the selection
 * and raises OnSelectionChange, while replacing an item does not.
 */
#include "model/Annotation.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/LineList.h"
#include "model/ModelExceptions.h"
#include "model/StoredFields.h"

#include <algorithm>

namespace tarn {

namespace {

// The index is tested while still signed, since a negative value cast to size_t would turn into a
// huge one. A bad index throws instead of reading outside the vector.
template <class T> T& At(std::vector<T>& v, int i)
{
    if (i < 0 || i >= static_cast<int>(v.size()))
        throw EArgumentOutOfRangeException();
    return v[static_cast<size_t>(i)];
}

template <class T> const T& At(const std::vector<T>& v, int i)
{
    if (i < 0 || i >= static_cast<int>(v.size()))
        throw EArgumentOutOfRangeException();
    return v[static_cast<size_t>(i)];
}

std::string PointFields(const TTarnRealPoint& p)
{
    return fields::Decimal(p.X) + "," + fields::Decimal(p.Y);
}

void WriteLine(std::string& out, const std::string& line)
{
    out += line;
    out += sLineBreak;
}

// The code of a line: its text before the first ",".
std::string CodeText(const std::string& line)
{
    // A line without a comma is taken whole, because substr accepts npos as a length; that is how
    // a bare "22" yields its code.
    return line.substr(0, line.find(','));
}

// Inside a record every line must carry an integer code.
int RecordCode(const std::string& line)
{
    // StrToInt throws on text that is not an integer, which ends SetText before it has replaced
    // any list.
    return StrToInt(CodeText(line));
}

// Everything after the third "," of a line ("" with fewer).
std::string AfterThirdComma(const std::string& line)
{
    // Only the first three commas separate fields, so commas in the text survive: for
    // "21,0,0,Wall, north" p ends at 7 and the result is "Wall, north".
    size_t p = 0;
    for (int i = 0; i < 3; ++i) {
        p = line.find(',', p);
        if (p == std::string::npos)
            return {};
        ++p;
    }
    return line.substr(p);
}

// Takes two fields off the front of rest, so the caller must have removed the code first and can
// go on reading behind the point. A coordinate that is not a number becomes 0.
TTarnRealPoint ReadPoint(std::string& rest)
{
    TTarnRealPoint p;
    p.X = fields::DecimalOr(NextCommaToken(rest), 0);
    p.Y = fields::DecimalOr(NextCommaToken(rest), 0);
    return p;
}

TPenStyle ReadPenStyle(const std::string& text)
{
    int v = StrToIntDef(text, 0);
    // Numbers outside 0 to 255, such as -1 or 300, become a solid pen instead of being cast to the
    // enum.
    return (v >= 0 && v <= 255) ? static_cast<TPenStyle>(v) : psSolid;
}

// Collects the records during a read; SetText moves the three lists into the annotation only when
// the whole text has been read.
struct AnnotationSet {
    std::vector<TCommentInfo> Comments;
    std::vector<TArrowInfo> Arrows;
    std::vector<THighlightInfo> Highlights;
};

// Reads the record that starts at line i; returns the index of its last line.
size_t ReadComment(const std::vector<std::string>& lines, size_t i, AnnotationSet& set)
{
    TCommentInfo c;
    std::string rest = lines[i];
    NextCommaToken(rest);
    TTarnRealPoint p = ReadPoint(rest);
    c.X = p.X;
    c.Y = p.Y;
    c.Width = StrToIntDef(NextCommaToken(rest), 2);
    c.Style = ReadPenStyle(NextCommaToken(rest));
    // Starts on the line after the opening one. The end code breaks out with i still on the end
    // line; lines with other codes are skipped, though their code must still be an integer.
    for (++i; i < lines.size(); ++i) {
        int code = RecordCode(lines[i]);
        if (code == daAnnotateEnd)
            break;
        if (code == daAnnotateLine)
            c.Comment.push_back(AfterThirdComma(lines[i]));
        else if (code == daAnnotateFont)
            TextToFont(c.Font, AfterThirdComma(lines[i]));
    }
    set.Comments.push_back(std::move(c));
    // If the text stops before the end line, i has reached lines.size(): with 5 lines it is 5 and
    // 4 is returned. The unfinished record is kept.
    return std::min(i, lines.size() - 1);
}

size_t ReadArrow(const std::vector<std::string>& lines, size_t i, AnnotationSet& set)
{
    TArrowInfo a;
    std::string rest = lines[i];
    NextCommaToken(rest);
    // The opening line supplies the arrow's first point; the lines that follow append the rest in
    // order.
    a.PointList.push_back(ReadPoint(rest));
    a.Width = StrToIntDef(NextCommaToken(rest), 2);
    a.Style = ReadPenStyle(NextCommaToken(rest));
    a.Color = StrToIntDef(NextCommaToken(rest), 255);
    // Opening lines that end early still load: a missing association reads as -1 and its position
    // as 0.
    a.Associated = StrToIntDef(NextCommaToken(rest), -1);
    a.AssociatedPosition = StrToIntDef(NextCommaToken(rest), 0);
    for (++i; i < lines.size(); ++i) {
        int code = RecordCode(lines[i]);
        if (code == daArrowEnd)
            break;
        if (code == daArrowPoint) {
            std::string r = lines[i];
            NextCommaToken(r);
            a.PointList.push_back(ReadPoint(r));
        }
    }
    set.Arrows.push_back(std::move(a));
    return std::min(i, lines.size() - 1);
}

size_t ReadHighlight(const std::vector<std::string>& lines, size_t i, int startCode,
                     AnnotationSet& set)
{
    THighlightInfo h;
    // The opening code is kept as the action, because Text later uses it to choose which lines to
    // write for the points.
    h.Action = static_cast<TDrawAction>(startCode);
    std::string rest = lines[i];
    NextCommaToken(rest);
    h.PointList.push_back(ReadPoint(rest));
    h.Width = StrToIntDef(NextCommaToken(rest), 2);
    h.Style = ReadPenStyle(NextCommaToken(rest));
    h.Color = StrToIntDef(NextCommaToken(rest), 255);
    h.FillStyle = StrToIntDef(NextCommaToken(rest), 255);
    for (++i; i < lines.size(); ++i) {
        int code = RecordCode(lines[i]);
        switch (code) {
        case daCircle2:
        case daCircle3:
        case daRect2:
        case daRect3:
        case daHighlightLine:
        case daHighlightEnd:
        case daCircleRad: {
            std::string r = lines[i];
            NextCommaToken(r);
            // The point is stored before the test for the end, because the closing line of a
            // highlight carries its last point. Arrows and comments differ: their end lines hold
            // no data.
            h.PointList.push_back(ReadPoint(r));
            break;
        }
        default:
            break;
        }
        if (code == daCircle3 || code == daRect3 || code == daHighlightEnd || code == daCircleRad)
            break;
    }
    set.Highlights.push_back(std::move(h));
    return std::min(i, lines.size() - 1);
}

} // namespace

int TAnnotation::Count() const
{
    return static_cast<int>(fArrows.size() + fComments.size() + fHighlights.size());
}

void TAnnotation::SelectionReset()
{
    // The selection is cleared before the event, so a handler already sees that nothing is
    // selected.
    ClearSelection();
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TAnnotation::AddComment(TCommentInfo info)
{
    fComments.push_back(std::move(info));
    SelectionReset();
}

void TAnnotation::AddArrow(TArrowInfo info)
{
    fArrows.push_back(std::move(info));
    SelectionReset();
}

void TAnnotation::AddHighlight(THighlightInfo info)
{
    fHighlights.push_back(std::move(info));
    SelectionReset();
}

const TCommentInfo& TAnnotation::getCommentInfo(int i) const
{
    return At(fComments, i);
}
void TAnnotation::setCommentInfo(int i, TCommentInfo info)
{
    At(fComments, i) = std::move(info);
}
const TArrowInfo& TAnnotation::getArrowInfo(int i) const
{
    return At(fArrows, i);
}
void TAnnotation::setArrowInfo(int i, TArrowInfo info)
{
    At(fArrows, i) = std::move(info);
}
const THighlightInfo& TAnnotation::getHighlightInfo(int i) const
{
    return At(fHighlights, i);
}

void TAnnotation::setHighlightInfo(int i, THighlightInfo info)
{
    At(fHighlights, i) = std::move(info);
}

// Empties the lists only. A selection stays as it was, so a caller that may have one must also use
// ClearSelection.
void TAnnotation::Clear()
{
    fComments.clear();
    fArrows.clear();
    fHighlights.clear();
}

void TAnnotation::ClearSelection()
{
    Selected = ats_None;
    SelectedIndex = -1;
    SelectedPoint = -1;
}

std::string TAnnotation::CommentLines() const
{
    std::string out;
    // Gives one line for each comment, its font colour and first text line: colour 255 with the
    // lines "Wall" and "north" gives "255,Wall". A comment without text still gets a line, so line
    // numbers match comment indices.
    for (const auto& c : fComments)
        WriteLine(out, IntToStr(c.Font.Color) + "," + (c.Comment.empty() ? "" : c.Comment[0]));
    return out;
}

void TAnnotation::MapPoints(const std::function<TTarnRealPoint(const TTarnRealPoint&)>& map)
{
    // Comments store their position as two separate numbers, so it is packed into a point for the
    // call and unpacked again. Widths and fonts are not scaled along with the points.
    for (TCommentInfo& c : fComments) {
        const TTarnRealPoint p = map({c.X, c.Y});
        c.X = p.X;
        c.Y = p.Y;
    }
    for (TArrowInfo& a : fArrows)
        for (TTarnRealPoint& p : a.PointList)
            p = map(p);
    for (THighlightInfo& h : fHighlights)
        for (TTarnRealPoint& p : h.PointList)
            p = map(p);
}

// The codes are written here as plain numbers while the readers compare against named constants,
// so the two have to be changed together.
std::string TAnnotation::Text() const
{
    std::string out;
    for (const auto& c : fComments) {
        WriteLine(out, "20," + fields::Decimal(c.X) + "," + fields::Decimal(c.Y) + "," +
                           IntToStr(c.Width) + "," + IntToStr(c.Style));
        // The two zeros are padding: the readers take font and comment text from behind the third
        // comma.
        WriteLine(out, "27,0,0," + FontToText(c.Font));
        for (const auto& line : c.Comment)
            WriteLine(out, "21,0,0," + line);
        WriteLine(out, "22");
    }
    for (const auto& a : fArrows) {
        // An arrow without points makes At throw, so no text is returned rather than a record
        // lacking its start.
        WriteLine(out, "28," + PointFields(At(a.PointList, 0)) + "," + IntToStr(a.Width) + "," +
                           IntToStr(a.Style) + "," + IntToStr(a.Color) + "," +
                           IntToStr(a.Associated) + "," + IntToStr(a.AssociatedPosition));
        // Point 0 is already in the opening line. The trailing comma does no harm on reading, as
        // ReadPoint takes just two fields.
        for (size_t i = 1; i < a.PointList.size(); ++i)
            WriteLine(out, "29," + PointFields(a.PointList[i]) + ",");
        WriteLine(out, "30");
    }
    for (const auto& h : fHighlights) {
        const auto& pts = h.PointList;
        WriteLine(out, IntToStr(h.Action) + "," + PointFields(At(pts, 0)) + "," +
                           IntToStr(h.Width) + "," + IntToStr(h.Style) + "," + IntToStr(h.Color) +
                           "," + IntToStr(h.FillStyle));
        switch (h.Action) {
        case daCircle1:
            // Circles and rectangles of this kind need three points, one in the opening line and
            // two here; with fewer, At throws.
            WriteLine(out, "9," + PointFields(At(pts, 1)));
            WriteLine(out, "10," + PointFields(At(pts, 2)));
            break;
        case daRect1:
            WriteLine(out, "12," + PointFields(At(pts, 1)));
            WriteLine(out, "13," + PointFields(At(pts, 2)));
            break;
        case daHighlightStart:
            // The last point is held back for the closing line. With 4 points, the opening line
            // has point 0, two "24" lines have points 1 and 2, and "25" has point 3.
            for (size_t i = 1; i + 1 < pts.size(); ++i)
                WriteLine(out, "24," + PointFields(pts[i]) + ",");
            WriteLine(out, "25," + PointFields(pts.back()));
            break;
        case daCircleCtr:
            WriteLine(out, "32," + PointFields(At(pts, 1)));
            break;
        default:
            break;
        }
    }
    return out;
}

void TAnnotation::SetText(const std::string& text)
{
    // Read into a new set first: a malformed record leaves the annotations untouched.
    AnnotationSet set;
    std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Between records the reading is lenient: a blank line or one without a number gets code 0
        // and is skipped, whereas inside a record it would throw.
        int code = StrToIntDef(CodeText(lines[i]), 0);
        switch (code) {
        case daAnnotateStart:
            // The reader's result is the last line it used, and the loop's own increment then
            // moves to the next record.
            i = ReadComment(lines, i, set);
            break;
        case daArrowStart:
            i = ReadArrow(lines, i, set);
            break;
        case daCircle1:
        case daRect1:
        case daHighlightStart:
        case daCircleCtr:
            i = ReadHighlight(lines, i, code, set);
            break;
        default:
            break;
        }
    }
    fComments = std::move(set.Comments);
    fArrows = std::move(set.Arrows);
    fHighlights = std::move(set.Highlights);
}

} // namespace tarn
