/*
 * Converts an entry line to a TDrawingEntry and back, and reads or replaces single fields of a
 * line without parsing the others into values. A field is known by its position alone, so Parse,
 * Format and DefaultEntryTailText have to list the fields in the same order, and EntryField and
 * ReplaceEntryField count them from 1 in that order. EntryText keeps commas out of the texts
 * because one of them would shift the fields after it.
 */
#include "model/DrawingEntry.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "model/DrawPrimitives.h"
#include "model/StoredFields.h"

#include <vector>

namespace tarn {

namespace {

template <class E> E EntryOrdinal(const std::string& text, E def)
{
    // The upper bound is that of a byte, not the last enumerator; -1 or 300 gives def, as does
    // text that is no number.
    int v = StrToIntDef(text, def);
    return (v >= 0 && v <= 255) ? static_cast<E>(v) : def;
}

bool EntryBool(const std::string& text, bool def)
{
    return StrToIntDef(text, def ? 1 : 0) == 1;
}

} // namespace

TDrawingEntry TDrawingEntry::Parse(const std::string& line)
{
    using fields::DecimalOr;
    TDrawingKey key = SplitDrawingKey(line);
    TDrawingEntry e;
    e.FileName = key.FileName;
    e.Page = key.Page;
    e.PathIdx = key.PathIndex;
    // The value part: everything after the first "=" (nothing for a line without one).
    std::string rest = key.Rest;
    // Each call cuts the next field off the front of rest, so the calls below must stay in field
    // order. When a short line runs out, the remaining calls get "" and fall back to their
    // defaults.
    auto next = [&rest] { return NextCommaToken(rest); };
    e.DrawingIndex = StrToIntDef(next(), 0);
    e.DpiX = StrToIntDef(next(), 0);
    e.DpiY = StrToIntDef(next(), 0);
    e.SizeX = StrToIntDef(next(), 0);
    e.SizeY = StrToIntDef(next(), 0);
    e.Rotation = StrToIntDef(next(), 0);
    e.Units = StrToIntDef(next(), 1);
    e.Scale = next();
    e.Factor = DecimalOr(next(), 0);
    e.Style = StrToIntDef(next(), 0);
    e.LineStyle = EntryOrdinal(next(), psSolid);
    e.PointStyle = EntryOrdinal(next(), veskpsCross);
    e.LineColor = StrToIntDef(next(), 0);
    e.LineWidth = StrToIntDef(next(), 1);
    e.FillStyle = StrToIntDef(next(), 4);
    e.Rounding = StrToIntDef(next(), 0);
    e.RoundUp = EntryBool(next(), false);
    e.Deleted = EntryBool(next(), false);
    // Two flags share one number: 1 is ShowColors and 2 is WhiteBackground, so a field of 2 gives
    // a white background without colours.
    int colours = StrToIntDef(next(), 3);
    e.ShowColors = (colours & 1) != 0;
    e.WhiteBackground = ((colours / 2) & 1) != 0;
    e.ShowThickLines = EntryBool(next(), true);
    e.LayersVisible = next();
    e.LayoutIndex = StrToIntDef(next(), -1);
    e.Zoom = DecimalOr(next(), 1.0);
    e.ZoomOrigin.X = StrToIntDef(next(), 0);
    e.ZoomOrigin.Y = StrToIntDef(next(), 0);
    e.ViewerVersion = StrToIntDef(next(), 1);
    e.ViewerType = EntryOrdinal(next(), tv_Default);
    e.Acrobat_Multiplier = DecimalOr(next(), -1.0);
    e.Hide = EntryBool(next(), false);
    e.ListVersion = StrToIntDef(next(), 1);
    e.Description = next();
    e.LastTakeoffCell = next();
    e.DualScale = EntryBool(next(), false);
    e.ScaleSkew = DecimalOr(next(), 0);
    e.ScaleY = next();
    e.FactorY = DecimalOr(next(), 0);
    e.FirstOpen = EntryBool(next(), false);
    e.PanWindowHeight = StrToIntDef(next(), 200);
    e.PanWindowWidth = StrToIntDef(next(), 280);
    e.DrawGrid = next() == "1";
    e.GridSize = DecimalOr(next(), 0);
    e.LayersFrozen = next();
    // Waits until field 42 has been read, because both layer texts change form together. "A0" in a
    // version 4 line becomes "10100000", while a version 3 line already holds "0" and "1"
    // characters and must not be converted.
    if (e.ListVersion > 3) {
        e.LayersVisible = HexToLayerBits(e.LayersVisible);
        e.LayersFrozen = HexToLayerBits(e.LayersFrozen);
        e.ListVersion = 4;
    }
    // A missing field is not "0", so lines that end earlier get hatches.
    e.EnableHatches = next() != "0";
    return e;
}

std::string TDrawingEntry::Key() const
{
    return FileName + "," + IntToStr(Page) + "," + IntToStr(PathIdx);
}

std::string TDrawingEntry::Format(int drawingNo) const
{
    using fields::Decimal;
    using fields::Flag;
    // The version field is fixed at 4 because both layer texts are written in hexadecimal here; an
    // entry read as version 3 is thus converted by being written.
    const std::vector<std::string> values = {
        IntToStr(drawingNo),
        IntToStr(DpiX),
        IntToStr(DpiY),
        IntToStr(SizeX),
        IntToStr(SizeY),
        IntToStr(Rotation),
        IntToStr(Units),
        EntryText(Scale),
        Decimal(Factor),
        IntToStr(Style), // 10
        IntToStr(LineStyle),
        IntToStr(PointStyle),
        IntToStr(LineColor),
        IntToStr(LineWidth),
        IntToStr(FillStyle),
        IntToStr(Rounding),
        Flag(RoundUp),
        Flag(Deleted),
        IntToStr((WhiteBackground ? 2 : 0) + (ShowColors ? 1 : 0)),
        Flag(ShowThickLines), // 20
        LayerBitsToHex(LayersVisible),
        IntToStr(LayoutIndex),
        Decimal(Zoom),
        IntToStr(ZoomOrigin.X),
        IntToStr(ZoomOrigin.Y),
        IntToStr(ViewerVersion),
        IntToStr(ViewerType),
        Decimal(Acrobat_Multiplier),
        Flag(Hide),
        "4", // 30
        EntryText(Description),
        EntryText(LastTakeoffCell),
        Flag(DualScale),
        Decimal(ScaleSkew),
        EntryText(ScaleY),
        Decimal(FactorY),
        Flag(FirstOpen),
        IntToStr(PanWindowHeight),
        IntToStr(PanWindowWidth),
        Flag(DrawGrid), // 40
        Decimal(GridSize),
        LayerBitsToHex(LayersFrozen),
        Flag(EnableHatches),
    };
    return Key() + "=" + fields::Join(values);
}

std::string DefaultEntryTailText(int DpiX, int DpiY, int SizeX, int SizeY, int ViewerVersion,
                                 const TEntryDefaults& d)
{
    // Begins with a comma because the caller puts the drawing number in front. "FF" shows the
    // first eight layers, and some values differ from the defaults of a missing field, such as a
    // grid size of 10.0 instead of 0.
    return "," + IntToStr(DpiX) + "," + IntToStr(DpiY) + "," + IntToStr(SizeX) + "," +
           IntToStr(SizeY) + "," + "0,1,,0.0," + "1," + IntToStr(d.LineStyle) + "," +
           IntToStr(d.PointStyle) + "," + IntToStr(d.LineColor) + "," + IntToStr(d.LineWidth) +
           "," + IntToStr(d.FillStyle) + ",0,0,0,3,1,FF,-1,-1,0,0," + IntToStr(ViewerVersion) +
           ",0,-1,0," + "4" + ",,**," + "0,0.0,,0.0," + "1,200,200," + "0,10.0,0,1";
}

std::string EntryField(const std::string& line, int n)
{
    auto eq = line.find('=');
    if (eq == std::string::npos)
        return {};
    std::string rest = line.substr(eq + 1);
    std::string field;
    for (int i = 1; i <= n; ++i) {
        if (rest.empty() && i > 1)
            return {};
        field = NextCommaToken(rest);
    }
    return field;
}

std::string ReplaceEntryField(const std::string& line, int n, const std::string& value)
{
    auto eq = line.find('=');
    std::string head = eq == std::string::npos ? line + "=" : line.substr(0, eq + 1);
    std::string rest = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    std::vector<std::string> values;
    bool more = eq != std::string::npos;
    while (more) {
        // The comma is looked for before the token is cut, so that an empty last field is kept:
        // "A=5," holds two values.
        more = rest.find(',') != std::string::npos;
        values.push_back(NextCommaToken(rest));
    }
    // "A=5,7" with 9 for field 4 becomes "A=5,7,,9". The value goes in as given, so a free text
    // has to pass through EntryText first.
    if (static_cast<int>(values.size()) < n)
        values.resize(static_cast<size_t>(n));
    values[static_cast<size_t>(n - 1)] = value;
    return head + fields::Join(values);
}

std::string EntryText(const std::string& text)
{
    std::string out = text;
    // "=" may stay, since a line is split at its first one, which ends the key. A carriage return
    // with a line feed becomes two blanks.
    for (char& c : out) {
        if (c == ',')
            c = ';';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

} // namespace tarn
