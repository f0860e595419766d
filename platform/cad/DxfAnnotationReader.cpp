// Entity records of DXF files that later CAD programs added: multileaders, multi-lines,
// tables, wipeouts, tolerance frames, construction lines and rays, and attribute
// definitions. A RAY record reads, one group a line pair:
//   0 / RAY / 8 / Axes / 10 / 0.0 / 20 / 0.0 / 30 / 0.0 / 11 / 1.0 / 21 / 0.0 / 31 / 0.0
#include "platform/cad/CadText.h"
#include "platform/cad/DxfParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarn {
namespace {

// The point of the first group `xCode` and the Y and Z groups right after it (records that
// repeat the codes further on, such as a table's cells, keep their own values there).
TFPoint FirstPoint(const std::vector<TDxfGroup>& groups, int xCode, TFPoint def = {})
{
    // Position counts as well as code: Y is read from the next group and Z from the one after
    // that. A coordinate not found there keeps its value from def.
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].Code != xCode)
            continue;
        TFPoint p = def;
        p.X = groups[i].AsDouble();
        if (i + 1 < groups.size() && groups[i + 1].Code == xCode + 10)
            p.Y = groups[i + 1].AsDouble();
        if (i + 2 < groups.size() && groups[i + 2].Code == xCode + 20)
            p.Z = groups[i + 2].AsDouble();
        return p;
    }
    return def;
}

double Dot(const TFPoint& a, const TFPoint& b)
{
    // Z is left out, as the offsets of multi-lines are measured in the XY plane.
    return a.X * b.X + a.Y * b.Y;
}

TFPoint Add(const TFPoint& a, const TFPoint& b, double k = 1)
{
    return {a.X + b.X * k, a.Y + b.Y * k, a.Z + b.Z * k};
}

// Sets a coordinate of a point from its X, Y or Z group (codes x, x + 10, x + 20).
void SetCoordinate(TFPoint& p, const TDxfGroup& g, int xCode)
{
    // Whatever is neither X nor Y is stored as Z, so callers must check the code first, mostly
    // through IsCoordinate.
    if (g.Code == xCode)
        p.X = g.AsDouble();
    else if (g.Code == xCode + 10)
        p.Y = g.AsDouble();
    else
        p.Z = g.AsDouble();
}

bool IsCoordinate(int code, int xCode)
{
    return code == xCode || code == xCode + 10 || code == xCode + 20;
}

std::unique_ptr<TsgDXFLine> MakeLineItem(const TFPoint& a, const TFPoint& b)
{
    // Layer and colour keep their defaults; a caller that needs the entity's layer sets it
    // afterwards, as the caps of multi-lines do.
    auto l = std::make_unique<TsgDXFLine>();
    l->Point = a;
    l->Point1 = b;
    return l;
}

// Geometric tolerance symbols of the "gdt" font, by the letter that stands for them, as
// characters that common fonts hold (several symbols have no character of their own there).
std::string GdtSymbol(char c)
{
    switch (c) {
    case 'a':
        return "\u2220"; // angularity
    case 'b':
        return "\u22A5"; // perpendicularity
    case 'c':
        return "\u23E5"; // flatness
    case 'd':
        return "\u2313"; // profile of a surface
    case 'e':
        return "\u25CB"; // circularity
    case 'f':
        return "\u2225"; // parallelism
    case 'g':
        return "/\u25CB/"; // cylindricity
    case 'h':
        return "\u2197"; // circular run-out
    case 'i':
        return "\u2261"; // symmetry
    case 'j':
        return "\u2295"; // position
    case 'k':
        return "\u2312"; // profile of a line
    case 'l':
        return "(L)"; // least material condition
    case 'm':
        return "(M)"; // maximum material condition
    case 'n':
        return "\u2300"; // diameter
    case 'p':
        return "(P)"; // projected tolerance zone
    case 'r':
        return "\u25CE"; // concentricity
    case 's':
        return "(S)"; // regardless of feature size
    case 't':
        return "\u2197\u2197"; // total run-out
    case 'u':
        return "\u2014"; // straightness
    default:
        return std::string(1, c);
    }
}

// A tolerance value: "{\Fgdt;j}%%v{\Fgdt;n}0.5{\Fgdt;m}%%vA^JSecond row" holds rows split by
// "^J" and cells split by "%%v"; symbols are letters of the "gdt" font.
std::vector<std::vector<std::string>> ToleranceCells(std::string_view value)
{
    // Symbols are replaced first, in a pass of their own: MTextLines would drop the font switch
    // and the braces and leave a bare "j" where the position sign belongs.
    std::string text;
    constexpr std::string_view Gdt = "{\\Fgdt;";
    for (size_t i = 0; i < value.size();) {
        if (value.substr(i, Gdt.size()) == Gdt) {
            // A group that is not closed runs to the end of the value.
            size_t end = value.find('}', i);
            if (end == std::string_view::npos)
                end = value.size();
            for (char c : value.substr(i + Gdt.size(), end - i - Gdt.size()))
                text += GdtSymbol(c);
            i = std::min(value.size(), end + 1);
            continue;
        }
        text += value[i++];
    }
    // The parts below are views into text, which therefore must not change until the rows are
    // built.
    std::vector<std::vector<std::string>> rows;
    auto split = [](std::string_view s, std::string_view by) {
        std::vector<std::string_view> parts;
        size_t from = 0;
        // Text after the last separator is a part too, so n separators give n + 1 parts and an
        // empty value gives one empty part.
        for (size_t at; (at = s.find(by, from)) != std::string_view::npos; from = at + by.size())
            parts.push_back(s.substr(from, at - from));
        parts.push_back(s.substr(from));
        return parts;
    };
    for (std::string_view row : split(text, "^J")) {
        std::vector<std::string> cells;
        for (std::string_view cell : split(row, "%%v")) {
            // Removes the remaining formatting codes and turns codes such as "%%c" into
            // characters; just the first line of a cell is kept. The split at "%%v" has to come
            // first, as MTextLines would leave that code in the text.
            std::string shown = MTextLines(cell).front();
            // Empty cells take no place in the frame: "A%%v%%vB" gives two cells, and a row of
            // nothing but separators is dropped.
            if (!shown.empty())
                cells.push_back(std::move(shown));
        }
        if (!cells.empty())
            rows.push_back(std::move(cells));
    }
    return rows;
}

int32_t ElementColor(int index)
{
    // DXF colour numbers 256 and 0 stand for the layer's and the block's colour; other numbers
    // pass through as palette indexes.
    if (index == 256)
        return ColorByLayer;
    if (index == 0)
        return ColorByBlock;
    return index;
}

} // namespace

bool TDxfParser::IsLayoutBlock(const TsgDXFBlock& block) const
{
    if (&block == db_.ModelLayout().Block)
        return true;
    // Both names are twelve characters long, so cutting there also matches numbered layouts such
    // as "*Paper_Space3", and lower case makes the test blind to spelling.
    std::string name = block.Name.substr(0, 12);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "*paper_space" || name == "*model_space";
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeAnnotation(const TRecord& r, TsgDXFBlock& target)
{
    // Only attribute definitions look at the target block. A type that none of the tests matches
    // gives a null pointer, as does a table without a block name.
    std::string_view t = r.Type;
    if (t == "XLINE" || t == "RAY")
        return MakeXLine(r, t == "RAY");
    if (t == "ATTDEF")
        return MakeAttDef(r, target);
    if (t == "WIPEOUT")
        return MakeWipeout(r);
    if (t == "ACAD_TABLE")
        return MakeTable(r);
    if (t == "TOLERANCE")
        return MakeTolerance(r);
    if (t == "MLINE")
        return MakeMLine(r);
    if (t == "MULTILEADER" || t == "MLEADER")
        return MakeMLeader(r);
    return nullptr;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeXLine(const TRecord& r, bool ray)
{
    // A ray is built as a subtype of the construction line, so both share the point and direction
    // read below.
    std::unique_ptr<TsgDXFXLine> e;
    if (ray)
        e = std::make_unique<TsgDXFRay>();
    else
        e = std::make_unique<TsgDXFXLine>();
    e->Point = r.Point(10);
    // A record without a direction runs along the X axis.
    e->Direction = r.Point(11, {1, 0, 0});
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeAttDef(const TRecord& r, TsgDXFBlock& target)
{
    auto e = std::make_unique<TsgDXFAttDef>();
    FillText(r, *e);
    // The default text is saved before Text may be replaced by the tag further down; the other
    // order would lose it in a layout.
    e->Value = e->Text;
    e->Tag = Str(r.Text(2));
    e->Prompt = Str(r.Text(3));
    const int flags = r.Int(70);
    e->Constant = (flags & 2) != 0;
    // Placed directly in a layout, the definition shows its tag, as no insert supplies a value
    // there. Inside a block, flags 2 leave it visible, while 0 (not constant) and 3 (constant but
    // hidden) make it invisible.
    if (IsLayoutBlock(target)) {
        e->Text = e->Tag;
    } else {
        // In a block definition only a constant attribute shows (its value, in every insert);
        // the others are shown by the inserts' own attributes.
        e->Invisible = !e->Constant || (flags & 1) != 0;
    }
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeWipeout(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFWipeout>();
    // u and v are the steps in the drawing for one pixel along the image's width and height, and
    // the sizes count pixels.
    const TFPoint origin = r.Point(10);
    const TFPoint u = r.Point(11, {1, 0, 0});
    const TFPoint v = r.Point(12, {0, 1, 0});
    const double sizeU = r.Double(13, 1);
    const double sizeV = r.Double(23, 1);
    std::vector<TFPoint> clip;
    // A corner opens with its X group 14, and group 24 completes the latest one; a 24 before the
    // first 14 is passed over.
    for (const TDxfGroup& g : r.Groups) {
        if (g.Code == 14)
            clip.push_back({g.AsDouble(), 0, 0});
        else if (g.Code == 24 && !clip.empty())
            clip.back().Y = g.AsDouble();
    }
    // The clip outline is in pixels of the image, the origin at the centre of the top left
    // pixel and Y running down; a rectangle is given by two corners.
    if (clip.size() == 2 || r.Int(71) == 1) {
        // Corners (0, 0) and (4, 3) become (0, 0), (4, 0), (4, 3), (0, 3), in order round the
        // rectangle so that the outline does not cross itself.
        if (clip.size() >= 2)
            clip = {clip[0], {clip[1].X, clip[0].Y, 0}, clip[1], {clip[0].X, clip[1].Y, 0}};
    }
    // Without a usable outline the whole image is covered. The half pixels come from counting at
    // pixel centres: a 10 pixel side runs from -0.5 to 9.5.
    if (clip.size() < 3)
        clip = {{-0.5, -0.5, 0},
                {sizeU - 0.5, -0.5, 0},
                {sizeU - 0.5, sizeV - 0.5, 0},
                {-0.5, sizeV - 0.5, 0}};
    // A closing point equal to the first is dropped, so the boundary does not hold it twice.
    if (clip.size() > 3 && clip.front() == clip.back())
        clip.pop_back();
    // Turns Y round, since v runs up from the origin. With sizeV 10, an outline Y of -0.5 gives 10
    // steps along v, the top edge, and 9.5 gives none.
    for (const TFPoint& c : clip)
        e->Boundary.push_back(Add(Add(origin, u, c.X + 0.5), v, sizeV - 0.5 - c.Y));
    // The list only points at the entity, which the returned pointer owns; the address stays the
    // same when that pointer is moved.
    wipeouts_.push_back(e.get());
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeTable(const TRecord& r)
{
    // Drawn through its anonymous block, as an insert at the table's corner.
    std::string name = DecodeDxfName(Str(r.Text(2)));
    // Without a block name there is nothing to draw the table from, so no entity is made.
    if (name.empty())
        return nullptr;
    auto e = std::make_unique<TsgDXFInsert>();
    e->Point = FirstPoint(r.Groups, 10);
    const TFPoint dir = FirstPoint(r.Groups, 11, {1, 0, 0});
    // A zero direction has no angle; the insert then keeps its default.
    if (dir.X != 0 || dir.Y != 0)
        e->Angle = std::atan2(dir.Y, dir.X) * 180 / Pi;
    // The block is noted by name beside the insert and is not looked up here. The list does not
    // own the insert.
    insertBlocks_.emplace_back(e.get(), std::move(name));
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeTolerance(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFTolerance>();
    const double h = db_.DimTextHeight * db_.DimScale;
    const double gap = db_.DimGap * db_.DimScale;
    // Without a positive text height the frame has no size; the entity is returned with no items.
    if (!(h > 0))
        return e;
    // The gap is taken without its sign, because a negative one in the dimension settings is a
    // flag for a boxed text. Height 2.5 and gap 0.625 give rows of 3.75.
    const double rowHeight = h + 2 * std::fabs(gap);
    const TFPoint origin = r.Point(10);
    const TFPoint dir = r.Point(11, {1, 0, 0});
    const double angle = (dir.X != 0 || dir.Y != 0) ? std::atan2(dir.Y, dir.X) : 0;
    // Frame coordinates: X along the direction from the insertion point, which sits at the
    // middle of the first row's left edge; rows run downwards.
    const TFMatrix toWorld =
        FMatMultiply(FMatRotateZ(angle * 180 / Pi), FMatTranslate(origin.X, origin.Y, origin.Z));
    // Everything below is laid out unrotated and goes through this transform, so the lines need no
    // angle of their own; the texts get theirs as Rotation.
    auto at = [&](double x, double y) { return FMatTransform(toWorld, {x, y, 0}); };
    const auto rows = ToleranceCells(Str(r.Text(1)));
    for (size_t row = 0; row < rows.size(); ++row) {
        // With rows of 3.75 the first spans 1.875 to -1.875 and the second starts at -1.875, so
        // neighbouring rows share an edge.
        const double top = rowHeight / 2 - static_cast<double>(row) * rowHeight;
        const double bottom = top - rowHeight;
        double x = 0;
        // The row's left edge is drawn once here; each cell then adds its top, bottom and right
        // edges.
        e->Items.push_back(MakeLineItem(at(0, top), at(0, bottom)));
        for (const std::string& cell : rows[row]) {
            auto text = std::make_unique<TsgDXFText>();
            text->Text = cell;
            text->Height = h;
            text->Rotation = angle * 180 / Pi;
            // Half the spare height equals the gap, so the text stands the same distance from the
            // bottom edge as from the left one.
            text->Point = at(x + std::fabs(gap), bottom + (rowHeight - h) / 2);
            text->Point1 = text->Point;
            // A cell is at least square: symbols are wider than letters.
            const double width =
                std::max(EstimateTextWidth(cell, h, 1) + 2 * std::fabs(gap), rowHeight);
            e->Items.push_back(std::move(text));
            e->Items.push_back(MakeLineItem(at(x, top), at(x + width, top)));
            e->Items.push_back(MakeLineItem(at(x, bottom), at(x + width, bottom)));
            // Advancing first makes x the cell's right edge for the line below and the left edge
            // of the next cell.
            x += width;
            e->Items.push_back(MakeLineItem(at(x, top), at(x, bottom)));
        }
    }
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeMLine(const TRecord& r)
{
    // Collects the record without making any geometry: the data is stored in mlines_ beside a
    // pointer to the entity, and BuildMLine makes the items from such data and the styles gathered
    // by ReadMLineStyle.
    auto e = std::make_unique<TsgDXFMLine>();
    TMLineData d;
    d.StyleName = DecodeDxfName(Str(r.Text(2)));
    if (const TDxfGroup* h = r.Find(340))
        d.Style = h->AsHandle();
    d.Scale = r.Double(40, 1);
    d.Justification = r.Int(70);
    d.Flags = r.Int(71);
    // Order carries the meaning: group 11 opens a vertex and the groups after it belong to that
    // vertex. Codes met before the first 11 are skipped, so the header's values cannot land in a
    // vertex.
    for (const TDxfGroup& g : r.Groups) {
        if (g.Code == 11) {
            d.Vertices.push_back({});
            d.Vertices.back().Point.X = g.AsDouble();
        } else if (d.Vertices.empty()) {
            continue;
        } else if (IsCoordinate(g.Code, 11)) {
            SetCoordinate(d.Vertices.back().Point, g, 11);
        } else if (IsCoordinate(g.Code, 12)) {
            SetCoordinate(d.Vertices.back().Direction, g, 12);
        } else if (IsCoordinate(g.Code, 13)) {
            SetCoordinate(d.Vertices.back().Miter, g, 13);
        } else if (g.Code == 74) {
            // Opens the next element with an empty offset, which the first 41 after it fills: 74,
            // 41 = 0.5, 41 = 0 stores 0.5 and ignores the 0. An element without a 41 stays empty,
            // and BuildMLine falls back to the style's offset.
            d.Vertices.back().Offsets.push_back(std::nullopt);
        } else if (g.Code == 41 && !d.Vertices.back().Offsets.empty() &&
                   !d.Vertices.back().Offsets.back()) {
            // The first parameter of an element is its distance along the miter; the others
            // are breaks, which are not drawn.
            d.Vertices.back().Offsets.back() = g.AsDouble();
        }
    }
    mlines_.emplace_back(e.get(), std::move(d));
    return e;
}

void TDxfParser::ReadMLineStyle(const TRecord& r)
{
    TMLineStyle style;
    style.Name = DecodeDxfName(Str(r.Text(2)));
    // Group 62 means the fill colour before the element count (group 71) and an element's colour
    // after it, so this switch decides which one is set.
    bool elements = false;
    // Groups 71, 49 = 0.5, 62 = 1, 49 = -0.5 give two elements: the first with colour 1, the
    // second by layer, as no 62 follows it.
    for (const TDxfGroup& g : r.Groups) {
        if (g.Code == 70 && !elements)
            style.Flags = g.AsInt();
        else if (g.Code == 62 && !elements)
            style.FillColor = ElementColor(g.AsInt());
        else if (g.Code == 71)
            elements = true;
        else if (g.Code == 49 && elements)
            style.Elements.push_back({g.AsDouble(), ColorByLayer});
        else if (g.Code == 62 && !style.Elements.empty())
            style.Elements.back().Color = ElementColor(g.AsInt());
    }
    // A style without a handle is stored under 0, which BuildMLine does not accept as a match by
    // handle; it can still be found by name.
    const TDxfGroup* h = r.Find(5);
    mlineStyles_.push_back({h ? h->AsHandle() : 0, std::move(style)});
}

void TDxfParser::BuildMLine(TsgDXFMLine& e, const TMLineData& d) const
{
    // The style by handle, else by name, else the standard one: two lines half a unit
    // either side.
    const TMLineStyle* style = nullptr;
    // A match by handle replaces a match by name found earlier, while a name counts only as long
    // as nothing was found. The result therefore does not depend on the order of the styles.
    for (const auto& [handle, s] : mlineStyles_)
        if ((d.Style != 0 && handle == d.Style) || (!style && s.Name == d.StyleName))
            style = &s;
    TMLineStyle standard;
    standard.Elements = {{0.5, ColorByLayer}, {-0.5, ColorByLayer}};
    // From here on the style has at least one element, which the reads of Elements[0] below depend
    // on.
    if (!style || style->Elements.empty())
        style = &standard;
    const size_t n = d.Vertices.size();
    const size_t count = style->Elements.size();
    // A single vertex makes no segment, so the entity stays without items.
    if (n < 2)
        return;
    // Finds the outer offsets for the justification. With 0.5 and -0.5, justification 0 shifts by
    // -0.5 and puts the elements at 0 and -1; justification 2 shifts by 0.5 and puts them at 1 and
    // 0.
    double top = style->Elements[0].Offset, bottom = top;
    for (const auto& el : style->Elements) {
        top = std::max(top, el.Offset);
        bottom = std::min(bottom, el.Offset);
    }
    // Justification 0 puts the vertices on the top element, 2 on the bottom one.
    const double shift = d.Justification == 0 ? -top : d.Justification == 2 ? -bottom : 0;
    const bool closed = (d.Flags & 2) != 0;
    // Gives the point of element k at vertex v. An offset recorded in the drawing is a distance
    // along the miter and is used as it is, without shift or scale.
    auto elementPoint = [&](size_t v, size_t k) {
        const TMLineVertex& vx = d.Vertices[v];
        if (k < vx.Offsets.size() && vx.Offsets[k])
            return Add(vx.Point, vx.Miter, *vx.Offsets[k]);
        // Without parameters: the style's offset, measured square to the segment.
        const TFPoint normal{-vx.Direction.Y, vx.Direction.X, 0};
        // How far one miter vector leads away from the segment. At a right-angled corner a unit
        // miter gives about 0.707, so an offset of 1 goes 1.414 along it and still lies 1 from the
        // segment. A miter parallel to the segment would divide by zero, so the normal takes its
        // place.
        const double along = Dot(vx.Miter, normal);
        const double offset = (style->Elements[k].Offset + shift) * d.Scale;
        return std::fabs(along) > 1e-9 ? Add(vx.Point, vx.Miter, offset / along)
                                       : Add(vx.Point, normal, offset);
    };
    // The points are kept apart from the polylines, which are moved into the entity, because the
    // fill and the caps need them again.
    std::vector<std::vector<TFPoint>> lines(count);
    for (size_t k = 0; k < count; ++k) {
        auto p = std::make_unique<TsgDXFPolyline>();
        p->Flags = closed ? TsgDXFPolyline::FlagClosed : 0;
        for (size_t v = 0; v < n; ++v) {
            lines[k].push_back(elementPoint(v, k));
            p->Vertices.push_back({lines[k].back(), 0});
        }
        p->Color = style->Elements[k].Color;
        p->Layer = e.Layer;
        e.Items.push_back(std::move(p));
    }
    // The style may list its elements in whatever order, so the outer two are searched for. With
    // equal offsets the first one stays, and hi equals lo when there is no width between them.
    size_t hi = 0, lo = 0;
    for (size_t k = 0; k < count; ++k) {
        if (style->Elements[k].Offset > style->Elements[hi].Offset)
            hi = k;
        if (style->Elements[k].Offset < style->Elements[lo].Offset)
            lo = k;
    }
    if ((style->Flags & TMLineStyle::Fill) != 0) {
        auto fill = std::make_unique<TsgCADPolyPolygon>();
        // Runs forward along the top element and back along the bottom one; without the reversal
        // the outline would cross itself.
        std::vector<TFPoint> loop = lines[hi];
        loop.insert(loop.end(), lines[lo].rbegin(), lines[lo].rend());
        fill->Boundaries.push_back(std::move(loop));
        fill->Color = style->FillColor;
        fill->Layer = e.Layer;
        // Goes in front of the element lines already in Items.
        e.Items.insert(e.Items.begin(), std::move(fill));
    }
    // A closed line has no ends, and with no distance between the outer elements there is nothing
    // to join.
    if (closed || hi == lo)
        return;
    // Caps join the outer elements: square as a line, round as a half circle bulging
    // outwards.
    auto cap = [&](size_t v, bool square, bool round, double bulge) {
        if (square) {
            e.Items.push_back(MakeLineItem(lines[hi][v], lines[lo][v]));
            e.Items.back()->Layer = e.Layer;
        }
        // A bulge of 1 is a half circle turning left from the first point to the second, and -1
        // turns right. For a line running right, going from the top element to the bottom one, 1
        // swells to the left at the start and -1 to the right at the end.
        if (round) {
            auto arc = std::make_unique<TsgDXFPolyline>();
            arc->Vertices = {{lines[hi][v], bulge}, {lines[lo][v], 0}};
            arc->Layer = e.Layer;
            e.Items.push_back(std::move(arc));
        }
    };
    // Bits 4 and 8 of the line's own flags suppress the caps at the start and at the end, whatever
    // the style asks for.
    if ((d.Flags & 4) == 0)
        cap(0, (style->Flags & TMLineStyle::StartSquare) != 0,
            (style->Flags & TMLineStyle::StartRound) != 0, 1);
    if ((d.Flags & 8) == 0)
        cap(n - 1, (style->Flags & TMLineStyle::EndSquare) != 0,
            (style->Flags & TMLineStyle::EndRound) != 0, -1);
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeMLeader(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFMLeader>();
    // Groups of the context data are read by where they stand: in a leader line, in a
    // leader, in the context or after it (the same codes mean different things there).
    enum { Outside, Context, Leader, LeaderLine, After } where = Outside;
    double arrowSize = 0;
    double textHeight = 0;
    std::string text;
    TFPoint textPoint, textDirection{1, 0, 0};
    double textWidth = 0;
    int attachment = 1;
    bool hasBlock = false;
    uint64_t blockRecord = 0;
    TFPoint blockPoint, blockScale{1, 1, 1};
    double blockRotation = 0;
    bool dogleg = true;
    int lineType = 1;
    // One leader of the record: its lines share a landing point, from which the dogleg runs on.
    // Landing is optional so that a missing one differs from a landing at the origin.
    struct TBranch {
        std::vector<std::vector<TFPoint>> Lines;
        std::optional<TFPoint> Landing;
        TFPoint DoglegVector;
        double DoglegLength = 0;
    };
    std::vector<TBranch> branches;
    for (const TDxfGroup& g : r.Groups) {
        const int c = g.Code;
        // The markers are tested before the data and skip the switch, since their codes also carry
        // values: 304 opens a line inside a leader but holds text in the context. Each one counts
        // only in its proper state, except this one, which opens the context from wherever it
        // stands.
        if (c == 300 && g.Text == "CONTEXT_DATA{") {
            where = Context;
            continue;
        }
        if (c == 302 && g.Text == "LEADER{" && where == Context) {
            where = Leader;
            // The Leader and LeaderLine states are first entered by adding a branch and a line, so
            // the back() calls below find an element.
            branches.emplace_back();
            continue;
        }
        if (c == 304 && g.Text == "LEADER_LINE{" && where == Leader) {
            where = LeaderLine;
            branches.back().Lines.emplace_back();
            continue;
        }
        if (c == 305 && where == LeaderLine) {
            where = Leader;
            continue;
        }
        if (c == 303 && where == Leader) {
            where = Context;
            continue;
        }
        if (c == 301 && where == Context) {
            where = After;
            continue;
        }
        switch (where) {
        case LeaderLine:
            // Group 10 opens a point and 20 and 30 complete it; without a point they are ignored.
            if (c == 10)
                branches.back().Lines.back().push_back({g.AsDouble(), 0, 0});
            else if ((c == 20 || c == 30) && !branches.back().Lines.back().empty())
                SetCoordinate(branches.back().Lines.back().back(), g, 10);
            break;
        case Leader:
            // The first coordinate creates the landing and the others fill it, in whichever order
            // they come.
            if (IsCoordinate(c, 10)) {
                if (!branches.back().Landing)
                    branches.back().Landing = TFPoint{};
                SetCoordinate(*branches.back().Landing, g, 10);
            } else if (IsCoordinate(c, 11)) {
                SetCoordinate(branches.back().DoglegVector, g, 11);
            } else if (c == 40) {
                branches.back().DoglegLength = g.AsDouble();
            }
            break;
        case Context:
            if (c == 41)
                textHeight = g.AsDouble();
            else if (c == 140)
                arrowSize = g.AsDouble();
            else if (c == 304)
                text += g.Text;
            else if (IsCoordinate(c, 12))
                SetCoordinate(textPoint, g, 12);
            else if (IsCoordinate(c, 13))
                SetCoordinate(textDirection, g, 13);
            else if (c == 43)
                textWidth = g.AsDouble();
            else if (c == 171)
                attachment = g.AsInt();
            else if (c == 296)
                hasBlock = g.AsInt() != 0;
            else if (c == 341)
                blockRecord = g.AsHandle();
            else if (IsCoordinate(c, 15))
                SetCoordinate(blockPoint, g, 15);
            else if (IsCoordinate(c, 16))
                SetCoordinate(blockScale, g, 16);
            else if (c == 46)
                blockRotation = g.AsDouble();
            break;
        case After:
            // The arrow size after the context, group 42, is used only when the context gave no
            // positive one.
            if (c == 170)
                lineType = g.AsInt();
            else if (c == 291)
                dogleg = g.AsInt() != 0;
            else if (c == 42 && arrowSize <= 0)
                arrowSize = g.AsDouble();
            break;
        case Outside:
            break;
        }
    }
    for (const TBranch& b : branches) {
        // Line type 0 hides the leader lines but not the dogleg, which has its own switch below.
        if (lineType != 0) {
            for (const auto& line : b.Lines) {
                auto leader = std::make_unique<TsgDXFLeader>();
                leader->Points = line;
                // Ending every line at the landing makes the lines of a branch meet there. One
                // recorded point plus the landing is enough to draw; a point without a landing is
                // dropped by the size test.
                if (b.Landing)
                    leader->Points.push_back(*b.Landing);
                leader->ArrowSize = arrowSize;
                leader->ArrowHead = arrowSize > 0;
                if (leader->Points.size() >= 2)
                    e->Items.push_back(std::move(leader));
            }
        }
        // A landing at (10, 5) with vector (1, 0) and length 2 gives a line to (12, 5).
        if (b.Landing && dogleg && b.DoglegLength > 0)
            e->Items.push_back(
                MakeLineItem(*b.Landing, Add(*b.Landing, b.DoglegVector, b.DoglegLength)));
    }
    if (!text.empty() && textHeight > 0) {
        auto m = std::make_unique<TsgDXFMText>();
        m->Point = textPoint;
        m->Height = textHeight;
        m->RefWidth = textWidth;
        // An attachment outside 1 to 9 becomes 1, the top left in PlaceMText.
        m->Attachment = attachment >= 1 && attachment <= 9 ? attachment : 1;
        // The text's angle comes from its direction vector; the default (1, 0) gives 0 degrees.
        m->Rotation = std::atan2(textDirection.Y, textDirection.X) * 180 / Pi;
        m->Text = Str(text);
        e->Items.push_back(std::move(m));
    }
    // The block is given by the handle of its record, so the names must be known by now; an
    // unknown handle adds no insert and the rest of the leader is kept.
    if (hasBlock && blockRecord != 0) {
        auto name = blockRecordNames_.find(blockRecord);
        if (name != blockRecordNames_.end()) {
            auto insert = std::make_unique<TsgDXFInsert>();
            insert->Point = blockPoint;
            insert->Scale = blockScale;
            // The context holds this rotation in radians, while inserts take degrees.
            insert->Angle = blockRotation * 180 / Pi;
            // The pointer has to be noted before the move below, which leaves insert empty. The
            // insert does not go into the leader's items but is handed over through companion_,
            // which owns it.
            insertBlocks_.emplace_back(insert.get(), name->second);
            companion_ = std::move(insert);
        }
    }
    return e;
}

} // namespace tarn
