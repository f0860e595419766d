// Entity records of DXF files. A LINE record of the ENTITIES section reads, one group a
// line pair:
//   0 / LINE / 8 / Walls / 62 / 1 / 10 / 0.0 / 20 / 0.0 / 30 / 0.0 / 11 / 10.0 / 21 / 5.0 / 31 /
//   0.0
#include "platform/cad/CadText.h"
#include "platform/cad/DxfParser.h"
#include "platform/cad/ProxyGraphics.h"

#include <cmath>

namespace tarn {
namespace {

// Turns the groups of each entity record into a drawing object and adds it to a target block.
// AddEntity picks a Make method by record type, then ApplyCommon sets layer, colour and line type
// before the object moves into the block. Polylines and insert attributes span several records, so
// polyline_, polylineTarget_ and attribOwner_ carry state from call to call, and records must
// arrive in file order. Blocks, images and viewport layers are not looked up here; object pointers
// are queued with a name or handle. Coordinates given in an entity's own plane are turned into
// world coordinates through its extrusion normal.
TFPoint Extrusion(const std::vector<TDxfGroup>& groups)
{
    // Axes without a group keep these values, so a record that holds only 230 = -1 gives (0, 0,
    // -1).
    TFPoint n{0, 0, 1};
    for (const TDxfGroup& g : groups) {
        if (g.Code == 210)
            n.X = g.AsDouble();
        else if (g.Code == 220)
            n.Y = g.AsDouble();
        else if (g.Code == 230)
            n.Z = g.AsDouble();
    }
    return n;
}

// Accepts an upward normal of any length, since only the sign of Z is tested. X and Y must be
// exactly zero; a slight tilt already takes the path through the matrix.
bool IsDefaultExtrusion(const TFPoint& n)
{
    return n.X == 0 && n.Y == 0 && n.Z > 0;
}

// Walks the groups of a record in file order (hatch boundaries repeat their codes).
class TGroupCursor {
public:
    explicit TGroupCursor(const std::vector<TDxfGroup>& g) : g_(g) {}
    bool AtEnd() const { return i_ >= g_.size(); }
    // The -1 at the end matches no group code, so loops that test for a code such as 10 also stop
    // at the end of the record.
    int Code() const { return AtEnd() ? -1 : g_[i_].Code; }
    // Does no bounds check: call it only while AtEnd() is false.
    const TDxfGroup& Current() const { return g_[i_]; }
    void Skip() { ++i_; }
    // The value of the group at the cursor when it has this code (then consumed).
    double Num(int code, double def = 0)
    {
        // A mismatch leaves the cursor where it is, so a missing optional group yields the default
        // and the reads after it stay in step.
        if (Code() != code)
            return def;
        return g_[i_++].AsDouble();
    }
    int Int(int code, int def = 0)
    {
        if (Code() != code)
            return def;
        return g_[i_++].AsInt();
    }
    // Moves to the next group with this code; false when none is left.
    bool SeekTo(int code)
    {
        // Moves forward only and stays put if the cursor is already on the code. A failed search
        // leaves the cursor at the end, where later reads return their defaults.
        while (!AtEnd() && Code() != code)
            ++i_;
        return !AtEnd();
    }

private:
    // Held by reference, so the record's groups must outlive the cursor.
    const std::vector<TDxfGroup>& g_;
    size_t i_ = 0;
};

// Squared distance in the XY plane, enough for comparing lengths. Z is left out because the points
// of a hatch loop share one elevation.
double Dist2(const TFPoint& a, const TFPoint& b)
{
    return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

// Appends an edge's points to a loop, turned round when its end meets the loop's end.
void AppendEdge(std::vector<TFPoint>& loop, std::vector<TFPoint> edge)
{
    if (edge.empty())
        return;
    // If the loop ends at (10, 0) and the edge runs from (10, 5) to (10, 0), the distances are 0
    // to its end and 25 to its start, so it is reversed. A tie, as with a full circle, keeps the
    // edge's order, and the first edge of a loop is taken as it comes.
    if (!loop.empty() && Dist2(loop.back(), edge.back()) < Dist2(loop.back(), edge.front()))
        std::reverse(edge.begin(), edge.end());
    // The joint is stored once, but only when both points agree exactly; otherwise both are kept
    // and the outline bridges the gap.
    size_t from = (!loop.empty() && Dist2(loop.back(), edge.front()) == 0) ? 1 : 0;
    loop.insert(loop.end(), edge.begin() + static_cast<std::ptrdiff_t>(from), edge.end());
}

} // namespace

// Reads the groups that mean the same in all entity kinds. Fields whose group is absent keep the
// value the entity was created with, except the layer, which falls back to "0".
void TDxfParser::ApplyCommon(const TRecord& r, TsgDXFEntity& e)
{
    std::string_view layerName = "0";
    std::string_view lineType;
    for (const TDxfGroup& g : r.Groups) {
        switch (g.Code) {
        case 8:
            layerName = g.Text;
            break;
        case 6:
            lineType = g.Text;
            break;
        case 48:
            e.LineTypeScale = static_cast<float>(g.AsDouble());
            break;
        case 62: {
            int c = g.AsInt();
            // A true colour wins whatever the order of the groups: a 62 after a 420 is skipped
            // here, and a 420 after a 62 overwrites it. A negative index counts by its magnitude,
            // so -7 becomes 7.
            if (!IsTrueColor(e.Color))
                e.Color = c < 0 ? -c : c;
            break;
        }
        case 420:
            e.Color = MakeTrueColor(DxfTrueColorToTColor(g.AsInt()));
            break;
        case 370:
            e.LineWeight = static_cast<int16_t>(g.AsInt());
            break;
        case 60:
            e.Invisible = g.AsInt() == 1;
            break;
        default:
            break;
        }
    }
    // Runs of entities on one layer skip decoding and lookup. The comparison uses the raw text,
    // before DecodeDxfName. The null test matters after a failed lookup: the raw text then already
    // matches, yet no layer was found.
    if (!lastLayer_ || layerName != lastLayerRaw_) {
        lastLayerRaw_ = std::string(layerName);
        std::string name = DecodeDxfName(Str(layerName));
        if (name.empty())
            name = "0";
        // A part adds no layer: the order of the layer table is that of a single pass.
        lastLayer_ = part_ ? db_.FindLayer(name) : &db_.LayerByName(name);
        // When reading a part, a layer that is not in the table ends the read with an exception
        // instead of changing the table.
        if (!lastLayer_)
            throw TNotAlike{};
    }
    e.Layer = lastLayer_;
    // With no line type, or an explicit "by layer", e.LineType stays as constructed.
    if (lineType.empty() || IsByLayer(lineType))
        return;
    // Same cache as for layers, with the same rule that a part may look up a line type but not add
    // one.
    if (!lastLineType_ || lineType != lastLineTypeRaw_) {
        lastLineTypeRaw_ = std::string(lineType);
        std::string name = DecodeDxfName(Str(lineType));
        lastLineType_ = part_ ? db_.FindLineType(name) : &db_.LineTypeByName(name);
        if (!lastLineType_)
            throw TNotAlike{};
    }
    e.LineType = lastLineType_;
}

// Finishes the open polyline, if there is one, and ends the collecting of attributes. With nothing
// open it changes nothing, so AddEntity may call it both on SEQEND and before an unrelated entity.
void TDxfParser::EndSequence()
{
    if (polyline_) {
        TsgDXFPolyline& p = *polyline_;
        // Only 2D polylines store their vertices in the plane of the extrusion; 3D polylines,
        // meshes and polyfaces already hold world coordinates and must not be transformed.
        bool flat = (p.Flags & (TsgDXFPolyline::Flag3D | TsgDXFPolyline::FlagMesh |
                                TsgDXFPolyline::FlagPolyface)) == 0;
        if (flat && !IsDefaultExtrusion(polylineExtrusion_)) {
            TFMatrix ocs = FMatOCS(polylineExtrusion_);
            for (TsgPolyVertex& v : p.Vertices) {
                v.Point = FMatTransform(ocs, v.Point);
                // A normal that points down mirrors the outline as seen from above, so an arc that
                // bent left now bends right: a bulge of 1 becomes -1.
                if (polylineExtrusion_.Z < 0)
                    v.Bulge = -v.Bulge;
            }
        }
        // The polyline enters the block only now, with all its vertices. Until this point
        // polyline_ is its sole owner.
        if (polylineTarget_)
            polylineTarget_->Entities.push_back(std::move(polyline_));
        polyline_.reset();
        polylineTarget_ = nullptr;
    }
    attribOwner_ = nullptr;
}

void TDxfParser::StartPolyline(const TRecord& r, TsgDXFBlock& target)
{
    auto p = std::make_unique<TsgDXFPolyline>();
    ApplyCommon(r, *p);
    p->Flags = r.Int(70);
    p->ConstWidth = r.Double(40);
    p->MeshM = r.Int(71);
    p->MeshN = r.Int(72);
    // Kept in a member because the vertices it applies to come in later records; EndSequence uses
    // it once they are all there.
    polylineExtrusion_ = Extrusion(r.Groups);
    // The elevation of a 2D polyline is the Z of its "dummy" point.
    faceVertices_.clear();
    // For the open polyline this list just carries the header point. AddVertex reads front().Z
    // from it, so it must hold an element before the first VERTEX arrives.
    faceVertices_.push_back(r.Point(10));
    polyline_ = std::move(p);
    // Only a pointer is kept, so the block must stay alive and in place until EndSequence.
    polylineTarget_ = &target;
}

void TDxfParser::AddVertex(const TRecord& r)
{
    // Needs an open polyline; AddEntity checks this before calling.
    TsgDXFPolyline& p = *polyline_;
    int flags = r.Int(70);
    // In a polyface, flag 128 alone marks a face and 128 + 64 = 192 marks a corner position. So
    // 128 goes to Faces, while 192 falls through to Vertices.
    if ((p.Flags & TsgDXFPolyline::FlagPolyface) && (flags & 128) && !(flags & 64)) {
        // Indices are stored as read, sign included; in DXF a negative index marks a hidden edge.
        std::array<int32_t, 4> face{r.Int(71), r.Int(72), r.Int(73), r.Int(74)};
        p.Faces.push_back(face);
        return;
    }
    TsgPolyVertex v;
    v.Point = r.Point(10);
    // A 2D vertex takes its height from the polyline header, whatever Z its own record has.
    if (!(p.Flags &
          (TsgDXFPolyline::Flag3D | TsgDXFPolyline::FlagMesh | TsgDXFPolyline::FlagPolyface)))
        v.Point.Z = faceVertices_.front().Z;
    v.Bulge = r.Double(42);
    p.Vertices.push_back(v);
}

// VERTEX, SEQEND and ATTRIB continue an earlier record and return early. Any other type first
// closes what is open, then goes through create, common properties and store, in that order.
void TDxfParser::AddEntity(const TRecord& r, TsgDXFBlock& target)
{
    std::string_view t = r.Type;
    if (t == "VERTEX") {
        // A vertex without an open polyline has nowhere to go and is dropped.
        if (polyline_)
            AddVertex(r);
        return;
    }
    if (t == "SEQEND") {
        EndSequence();
        return;
    }
    if (t == "ATTRIB") {
        if (attribOwner_) {
            TsgDXFAttrib a;
            FillText(r, a);
            ApplyCommon(r, a);
            a.Tag = Str(r.Text(2));
            // Must follow ApplyCommon, which assigns Invisible from group 60. This flag can only
            // hide the attribute, never show one that group 60 hid.
            if (r.Int(70) & 1)
                a.Invisible = true;
            attribOwner_->Attribs.push_back(std::move(a));
        }
        return;
    }
    // Covers files that leave out SEQEND. It has to run before StartPolyline, which would
    // otherwise replace a polyline not yet stored in its block.
    if (polyline_ || attribOwner_)
        EndSequence();
    if (t == "POLYLINE") {
        StartPolyline(r, target);
        return;
    }
    std::unique_ptr<TsgDXFEntity> e;
    if (t == "LINE")
        e = MakeLine(r);
    else if (t == "LWPOLYLINE")
        e = MakeLWPolyline(r);
    else if (t == "ARC")
        e = MakeCircle(r, true);
    else if (t == "CIRCLE")
        e = MakeCircle(r, false);
    else if (t == "TEXT") {
        auto text = std::make_unique<TsgDXFText>();
        FillText(r, *text);
        e = std::move(text);
    } else if (t == "INSERT")
        e = MakeInsert(r, false);
    else if (t == "POINT")
        e = MakePoint(r);
    else if (t == "MTEXT")
        e = MakeMText(r);
    else if (t == "SOLID" || t == "TRACE")
        e = MakeSolid(r);
    else if (t == "3DFACE")
        e = MakeFace(r);
    else if (t == "ELLIPSE")
        e = MakeEllipse(r);
    else if (t == "SPLINE")
        e = MakeSpline(r);
    else if (t == "HATCH")
        e = MakeHatch(r);
    else if (t == "DIMENSION" || t == "ARC_DIMENSION" || t == "LARGE_RADIAL_DIMENSION")
        e = MakeInsert(r, true);
    else if (t == "LEADER")
        e = MakeLeader(r);
    else if (t == "VIEWPORT")
        e = MakeViewport(r);
    else if (t == "IMAGE")
        e = MakeImage(r);
    else
        e = MakeAnnotation(r, target);
    // Objects of applications the reader does not know are drawn from the drawing they
    // carry, when they carry one.
    if (!e)
        e = MakeProxy(r);
    // Neither a known type nor carried graphics: the record adds nothing to the block.
    if (!e)
        return;
    ApplyCommon(r, *e);
    // Parts of a compound that have no layer of their own take the layer of the whole, so this
    // must come after ApplyCommon has set e->Layer.
    if (const TsgDXFCompound* compound = AsCompound(*e))
        for (const auto& item : compound->Items)
            if (!item->Layer)
                item->Layer = e->Layer;
    // Taken before the move empties e; the object itself stays at the same address.
    TsgDXFEntity* raw = e.get();
    target.Entities.push_back(std::move(e));
    // A second object made from the same record gets the same layer, colour and line type, and
    // follows directly after the main one. Moving it out empties companion_ for the next record.
    if (companion_) {
        ApplyCommon(r, *companion_);
        target.Entities.push_back(std::move(companion_));
    }
    // Attributes follow their insert; some writers leave out the flag (group 66) that
    // announces them.
    if (t == "INSERT")
        attribOwner_ = static_cast<TsgDXFInsert*>(raw);
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakePoint(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFPoint>();
    e->Point = r.Point(10);
    return e;
}

// DXF gives both ends of a line in world coordinates, so no extrusion is applied. One pass over
// the groups collects all six numbers in whatever order they come.
std::unique_ptr<TsgDXFEntity> TDxfParser::MakeLine(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFLine>();
    for (const TDxfGroup& g : r.Groups) {
        switch (g.Code) {
        case 10:
            e->Point.X = g.AsDouble();
            break;
        case 20:
            e->Point.Y = g.AsDouble();
            break;
        case 30:
            e->Point.Z = g.AsDouble();
            break;
        case 11:
            e->Point1.X = g.AsDouble();
            break;
        case 21:
            e->Point1.Y = g.AsDouble();
            break;
        case 31:
            e->Point1.Z = g.AsDouble();
            break;
        default:
            break;
        }
    }
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeSolid(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFSolid>();
    // Corners stay in file order. In DXF the outline of a solid runs 10, 11, 13, 12, so joining
    // Point to Point3 in sequence would draw a bow tie.
    e->Point = r.Point(10);
    e->Point1 = r.Point(11);
    e->Point2 = r.Point(12);
    // A triangle repeats its third corner.
    e->Point3 = r.Find(13) ? r.Point(13) : e->Point2;
    TFPoint n = Extrusion(r.Groups);
    if (!IsDefaultExtrusion(n)) {
        TFMatrix ocs = FMatOCS(n);
        for (TFPoint* p : {&e->Point, &e->Point1, &e->Point2, &e->Point3})
            *p = FMatTransform(ocs, *p);
    }
    return e;
}

// Turns the face into a closed 3D polyline. Its corners are world coordinates in DXF, so they need
// no transformation.
std::unique_ptr<TsgDXFEntity> TDxfParser::MakeFace(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFPolyline>();
    e->Flags = TsgDXFPolyline::FlagClosed | TsgDXFPolyline::Flag3D;
    TFPoint corners[4] = {r.Point(10), r.Point(11), r.Point(12), r.Point(13)};
    // A triangle is written with its fourth corner equal to the third; leaving that one out gives
    // three vertices instead of an edge of no length.
    for (int i = 0; i < 4; ++i)
        if (i < 3 || !(corners[3] == corners[2]))
            e->Vertices.push_back({corners[i], 0});
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeCircle(const TRecord& r, bool arc)
{
    std::unique_ptr<TsgDXFCircle> e;
    if (arc) {
        auto a = std::make_unique<TsgDXFArc>();
        // Arc angles are measured in the plane of the extrusion and are not turned into world
        // angles here.
        a->StartAngle = DegreesInOneTurn(r.Double(50));
        a->EndAngle = DegreesInOneTurn(r.Double(51));
        e = std::move(a);
    } else {
        e = std::make_unique<TsgDXFCircle>();
    }
    TFPoint n = Extrusion(r.Groups);
    // A negative radius counts by its magnitude.
    e->Radius = std::fabs(r.Double(40));
    // Stored along with the world centre because the plane of the circle, and the zero direction
    // of arc angles, still depend on it.
    e->Extrusion = n;
    e->Center = FMatTransform(FMatOCS(n), r.Point(10));
    return e;
}

// Centre and major axis are world coordinates in DXF, so the extrusion only decides which way the
// parameters run.
std::unique_ptr<TsgDXFEntity> TDxfParser::MakeEllipse(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFEllipse>();
    e->Center = r.Point(10);
    e->MajorAxis = r.Point(11, {1, 0, 0});
    e->Ratio = r.Double(40, 1);
    e->StartParam = r.Double(41, 0);
    // Without groups 41 and 42 the range is 0 to 2 * Pi, a whole ellipse.
    e->EndParam = r.Double(42, 2 * Pi);
    // Seen from below the parameters run clockwise: mirror them.
    if (Extrusion(r.Groups).Z < 0) {
        // The old start is saved because the next line overwrites it. A range of 0.5 to 2 becomes
        // -2 to -0.5: the same span, with the start still before the end.
        double s = e->StartParam;
        e->StartParam = -e->EndParam;
        e->EndParam = -s;
    }
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeLWPolyline(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFLWPolyline>();
    double elevation = 0;
    for (const TDxfGroup& g : r.Groups) {
        switch (g.Code) {
        case 90:
            // The count from the file only sizes the buffer. Clamping turns a negative count into
            // 0 and caps the reservation at 1,048,576 vertices; the vertices themselves come from
            // the groups 10.
            e->Vertices.reserve(static_cast<size_t>(std::clamp(g.AsInt(), 0, 1 << 20)));
            break;
        case 70:
            // Keeps just the closed bit, so other bits of group 70 cannot be taken for flags of
            // the older polyline kinds.
            e->Flags = g.AsInt() & TsgDXFPolyline::FlagClosed;
            break;
        case 38:
            elevation = g.AsDouble();
            break;
        case 43:
            e->ConstWidth = g.AsDouble();
            break;
        case 10:
            // Each group 10 opens a vertex, and the 20 and 42 after it fill the latest one. A 20
            // or 42 before the first 10 has no vertex and is ignored.
            e->Vertices.push_back({{g.AsDouble(), 0, 0}, 0});
            break;
        case 20:
            if (!e->Vertices.empty())
                e->Vertices.back().Point.Y = g.AsDouble();
            break;
        case 42:
            if (!e->Vertices.empty())
                e->Vertices.back().Bulge = g.AsDouble();
            break;
        default:
            break;
        }
    }
    TFPoint n = Extrusion(r.Groups);
    TFMatrix ocs = FMatOCS(n);
    bool plain = IsDefaultExtrusion(n);
    for (TsgPolyVertex& v : e->Vertices) {
        // The elevation is a height in the polyline's own plane, so it must be set before the
        // transformation, not after.
        v.Point.Z = elevation;
        if (!plain) {
            v.Point = FMatTransform(ocs, v.Point);
            if (n.Z < 0)
                v.Bulge = -v.Bulge;
        }
    }
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeSpline(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFSpline>();
    // Repeated codes build the lists in file order. For points, group 10 or 11 opens an entry and
    // the Y and Z groups complete the latest one, so they count only after their X.
    for (const TDxfGroup& g : r.Groups) {
        switch (g.Code) {
        case 70:
            e->Flags = g.AsInt();
            break;
        case 71:
            e->Degree = g.AsInt();
            break;
        case 40:
            e->Knots.push_back(g.AsDouble());
            break;
        case 41:
            e->Weights.push_back(g.AsDouble());
            break;
        case 10:
            e->ControlPoints.push_back({g.AsDouble(), 0, 0});
            break;
        case 20:
            if (!e->ControlPoints.empty())
                e->ControlPoints.back().Y = g.AsDouble();
            break;
        case 30:
            if (!e->ControlPoints.empty())
                e->ControlPoints.back().Z = g.AsDouble();
            break;
        case 11:
            e->FitPoints.push_back({g.AsDouble(), 0, 0});
            break;
        case 21:
            if (!e->FitPoints.empty())
                e->FitPoints.back().Y = g.AsDouble();
            break;
        case 31:
            if (!e->FitPoints.empty())
                e->FitPoints.back().Z = g.AsDouble();
            break;
        default:
            break;
        }
    }
    return e;
}

// Shared by TEXT and ATTRIB records. It sets only the text's own fields; the caller still has to
// run ApplyCommon.
void TDxfParser::FillText(const TRecord& r, TsgDXFText& t)
{
    t.Point = r.Point(10);
    // Without an alignment point the insertion point stands in, so Point1 is usable either way.
    t.Point1 = r.Find(11) ? r.Point(11) : t.Point;
    t.Height = r.Double(40, 1);
    t.Text = DecodeDxfText(Str(r.Text(1)));
    t.Rotation = r.Double(50);
    t.WidthFactor = r.Double(41, 1);
    t.Oblique = r.Double(51);
    t.Style = Str(r.Text(7));
    int generation = r.Int(71);
    // Bit 2 of the generation flags writes the text backwards and bit 4 upside down; a value of 6
    // sets both.
    t.Mirrored = (generation & 2) != 0;
    t.UpsideDown = (generation & 4) != 0;
    t.HAlign = r.Int(72);
    // Group 73 of a text is its vertical alignment; of an attribute it is a field length,
    // and the vertical alignment is group 74.
    t.VAlign = t.Kind() == ekAttrib || t.Kind() == ekAttDef ? r.Int(74) : r.Int(73);
    TFPoint n = Extrusion(r.Groups);
    if (!IsDefaultExtrusion(n)) {
        TFMatrix ocs = FMatOCS(n);
        t.Point = FMatTransform(ocs, t.Point);
        t.Point1 = FMatTransform(ocs, t.Point1);
        // Seen from above, a downward normal flips left and right: text at 30 degrees now runs at
        // 150. Turning alone would leave the letters' tops on the wrong side, hence the toggled
        // UpsideDown.
        if (n.Z < 0) {
            t.Rotation = 180 - t.Rotation;
            t.UpsideDown = !t.UpsideDown;
        }
    }
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeMText(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFMText>();
    e->Point = r.Point(10);
    e->Height = r.Double(40, 1);
    e->RefWidth = r.Double(41);
    e->Attachment = r.Int(71, 1);
    e->LineSpacing = r.Double(44, 1);
    e->Style = Str(r.Text(7));
    // Long text is split into chunks of group 3, with the last piece in group 1. The pieces are
    // joined before Str, which so gets the whole text at once.
    std::string text;
    for (const TDxfGroup& g : r.Groups)
        if (g.Code == 3)
            text += g.Text;
    text += r.Text(1);
    e->Text = Str(text);
    // Group 50 of a multi-line text is in radians; a direction vector overrides it.
    e->Rotation = r.Double(50) * 180 / Pi;
    if (r.Find(11)) {
        TFPoint d = r.Point(11);
        // A direction without an X or Y part has no angle in the plane, so the rotation from group
        // 50 stays. A direction of (0, 1, 0) gives 90 degrees.
        if (d.X != 0 || d.Y != 0)
            e->Rotation = std::atan2(d.Y, d.X) * 180 / Pi;
    }
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeHatch(const TRecord& r)
{
    bool gradient = false;
    // The kind of object must be known before anything is stored, and the gradient mark stands
    // behind the boundaries in the record, so it is searched for in a pass of its own.
    for (const TDxfGroup& g : r.Groups)
        if (g.Code == 450 && g.AsInt() != 0)
            gradient = true;
    std::unique_ptr<TsgCADCurvePolygon> poly;
    // Exactly one of hatch and grad is set below. Both merely point into the object poly owns, and
    // the later steps test them to tell the two kinds apart.
    TsgCADHatch* hatch = nullptr;
    TsgCADGradientPolygon* grad = nullptr;
    if (gradient) {
        auto g = std::make_unique<TsgCADGradientPolygon>();
        grad = g.get();
        poly = std::move(g);
    } else {
        auto h = std::make_unique<TsgCADHatch>();
        hatch = h.get();
        poly = std::move(h);
    }
    TGroupCursor c(r.Groups);
    double elevation = 0;
    // Header groups end at 91, the loop count. Stopping there matters because codes are reused
    // with other meanings further on.
    while (!c.AtEnd() && c.Code() != 91) {
        switch (c.Code()) {
        case 30:
            elevation = c.Current().AsDouble();
            break;
        case 2:
            if (hatch)
                hatch->PatternName = Str(c.Current().Text);
            break;
        case 70:
            if (hatch)
                hatch->SolidFill = c.Current().AsInt() == 1;
            break;
        default:
            break;
        }
        c.Skip();
    }
    int loops = c.Int(91);
    // Seeking the next 92 skips whatever trails the previous loop, such as its list of source
    // objects. A count that is too high ends the reading when no 92 is left.
    for (int l = 0; l < loops && c.SeekTo(92); ++l) {
        int type = c.Int(92);
        std::vector<TFPoint> loop;
        // Bit 2 marks a loop stored as one polyline; other loops are lists of separate edges.
        if (type & 2) {
            bool hasBulge = c.Int(72) != 0;
            // The groups must be read in file order: unless 73 is consumed here, the cursor does
            // not reach the vertex count in 93.
            bool closed = c.Int(73) != 0;
            int count = c.Int(93);
            TsgDXFPolyline pl;
            pl.Flags = closed ? TsgDXFPolyline::FlagClosed : 0;
            // Stops at the first group that is not a 10, so a wrong count cannot pull in data that
            // belongs to the next part.
            for (int v = 0; v < count && c.Code() == 10; ++v) {
                TsgPolyVertex vx;
                vx.Point.X = c.Num(10);
                vx.Point.Y = c.Num(20);
                vx.Point.Z = elevation;
                if (hasBulge)
                    vx.Bulge = c.Num(42);
                pl.Vertices.push_back(vx);
            }
            // A boundary encloses an area, so the outline is closed whatever group 73 said.
            pl.Flags |= TsgDXFPolyline::FlagClosed;
            loop = pl.Outline(16);
        } else {
            int edges = c.Int(93);
            for (int k = 0; k < edges && c.SeekTo(72); ++k) {
                int edgeType = c.Int(72);
                std::vector<TFPoint> pts;
                if (edgeType == 1) {
                    // Braces evaluate their items from left to right, so X is consumed before Y.
                    // The arguments of an ordinary function call have no such fixed order, which
                    // would break the cursor reads.
                    TFPoint a{c.Num(10), c.Num(20), elevation};
                    TFPoint b{c.Num(11), c.Num(21), elevation};
                    pts = {a, b};
                } else if (edgeType == 2) {
                    TFPoint center{c.Num(10), c.Num(20), elevation};
                    double radius = c.Num(40);
                    double start = c.Num(50);
                    double end = c.Num(51);
                    bool ccw = c.Int(73, 1) != 0;
                    // Clockwise edges store their angles mirrored. A clockwise edge from 270 to 90
                    // becomes -270 to -90, a sweep of 180, which the correction below turns into
                    // -180.
                    if (!ccw) {
                        start = -start;
                        end = -end;
                    }
                    double sweep = end - start;
                    // An edge from 270 to 90 has a sweep of -180 and becomes 180. Equal angles
                    // give 0 and become 360, a whole circle.
                    if (ccw && sweep <= 0)
                        sweep += 360;
                    if (!ccw && sweep >= 0)
                        sweep -= 360;
                    sweep = SweepOfAtMostOneTurn(sweep, 360);
                    // The count allows one step per five degrees, with at least four: 90 degrees
                    // gives 18, while 10 degrees would give 2 and is raised to 4.
                    AppendArcPoints(pts, center, radius, DegToRad(start), DegToRad(sweep),
                                    std::max(4, static_cast<int>(std::fabs(sweep) / 5)));
                } else if (edgeType == 3) {
                    TFPoint center{c.Num(10), c.Num(20), elevation};
                    // The major axis is a vector from the centre, so its Z is 0 and not the
                    // elevation.
                    TFPoint major{c.Num(11), c.Num(21), 0};
                    double ratio = c.Num(40, 1);
                    double start = DegToRad(c.Num(50));
                    double end = DegToRad(c.Num(51));
                    bool ccw = c.Int(73, 1) != 0;
                    if (!ccw) {
                        start = -start;
                        end = -end;
                    }
                    double sweep = end - start;
                    if (ccw && sweep <= 0)
                        sweep += 2 * Pi;
                    if (!ccw && sweep >= 0)
                        sweep -= 2 * Pi;
                    sweep = SweepOfAtMostOneTurn(sweep, 2 * Pi);
                    // Here the sweep is in radians, with twelve steps to each: a quarter turn
                    // gives 1.57 * 12, cut to 18, and a full turn gives 75.
                    AppendEllipsePoints(pts, center, major, ratio, start, start + sweep,
                                        std::max(4, static_cast<int>(std::fabs(sweep) * 12)));
                } else if (edgeType == 4) {
                    TsgDXFSpline s;
                    s.Degree = c.Int(94, 3);
                    // The results of groups 73 and 74 are not needed; reading them moves the
                    // cursor on to the knot count in 95.
                    c.Int(73);
                    c.Int(74);
                    int knots = c.Int(95);
                    int controls = c.Int(96);
                    for (int i = 0; i < knots && c.Code() == 40; ++i)
                        s.Knots.push_back(c.Num(40));
                    for (int i = 0; i < controls && c.Code() == 10; ++i) {
                        s.ControlPoints.push_back({c.Num(10), c.Num(20), elevation});
                        // Weights are optional and follow their control point, so the code is
                        // tested to avoid storing a default for a point without one.
                        if (c.Code() == 42)
                            s.Weights.push_back(c.Num(42));
                    }
                    // A spline without fit data may be followed directly by the loop's own group
                    // 97, the count of its source objects. The test for code 11 then keeps the
                    // loop below from reading points.
                    int fits = c.Int(97);
                    for (int i = 0; i < fits && c.Code() == 11; ++i)
                        s.FitPoints.push_back({c.Num(11), c.Num(21), elevation});
                    pts = s.Curve(8);
                }
                // An edge of unknown type leaves pts empty, and AppendEdge adds nothing for it.
                AppendEdge(loop, std::move(pts));
            }
        }
        // Fewer than three points enclose no area, so such a loop is dropped.
        if (loop.size() >= 3)
            poly->Boundaries.push_back(std::move(loop));
    }
    // Pattern lines follow the boundaries, already scaled and rotated.
    if (hatch && c.SeekTo(78)) {
        int lines = c.Int(78);
        for (int i = 0; i < lines && c.Code() == 53; ++i) {
            THatchPatternLine pl;
            // Each pattern line has a fixed order of groups: 53, 43 to 46, 79, then the dashes in
            // 49. Reading them in another order would return defaults.
            pl.Angle = c.Num(53);
            pl.Base = {c.Num(43), c.Num(44), 0};
            pl.Offset = {c.Num(45), c.Num(46), 0};
            int dashes = c.Int(79);
            for (int d = 0; d < dashes && c.Code() == 49; ++d)
                pl.Dashes.push_back(c.Num(49));
            hatch->PatternLines.push_back(std::move(pl));
        }
    }
    if (grad) {
        int colors = 0;
        // The first 421 sets Color1 and later ones set Color2, so the order in the file decides
        // which end of the gradient a colour belongs to.
        for (const TDxfGroup& g : r.Groups) {
            if (g.Code == 421) {
                TColor col = DxfTrueColorToTColor(g.AsInt());
                (colors++ == 0 ? grad->Color1 : grad->Color2) = col;
            } else if (g.Code == 460) {
                grad->Angle = g.AsDouble() * 180 / Pi;
            } else if (g.Code == 470) {
                grad->GradientName = std::string(g.Text);
            }
        }
        // A gradient with a single colour blends into white.
        if (colors == 1)
            grad->Color2 = clWhite;
    }
    // Runs last, when boundaries and pattern lines are complete, so that everything is turned by
    // the same matrix.
    TFPoint n = Extrusion(r.Groups);
    if (!IsDefaultExtrusion(n)) {
        TFMatrix ocs = FMatOCS(n);
        for (auto& loop : poly->Boundaries)
            for (TFPoint& p : loop)
                p = FMatTransform(ocs, p);
        if (hatch)
            for (THatchPatternLine& pl : hatch->PatternLines) {
                // An angle cannot go through the matrix itself, so it travels as a direction: 45
                // degrees under a downward normal becomes 135. Base is a point, while Offset is a
                // vector like the direction.
                TFPoint dir = FMatTransformVector(
                    ocs, {std::cos(DegToRad(pl.Angle)), std::sin(DegToRad(pl.Angle)), 0});
                pl.Angle = std::atan2(dir.Y, dir.X) * 180 / Pi;
                pl.Base = FMatTransform(ocs, pl.Base);
                pl.Offset = FMatTransformVector(ocs, pl.Offset);
            }
    }
    return poly;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeInsert(const TRecord& r, bool dimension)
{
    std::unique_ptr<TsgDXFInsert> e;
    if (dimension)
        e = std::make_unique<TsgDXFDimension>();
    else
        e = std::make_unique<TsgDXFInsert>();
    std::string name = DecodeDxfName(Str(r.Text(2)));
    // Without a block name there is nothing to insert; AddEntity then tries MakeProxy.
    if (name.empty())
        return nullptr;
    // The block of a dimension is already drawn at its final place in DXF, so position, scale and
    // angle stay at their defaults. Several of these codes also mean something else in a dimension
    // record.
    if (!dimension) {
        e->Point = r.Point(10);
        e->Scale = {r.Double(41, 1), r.Double(42, 1), r.Double(43, 1)};
        e->Angle = r.Double(50);
        // A count of zero or less becomes 1, so the block is placed at least once.
        e->ColCount = std::max(1, r.Int(70, 1));
        e->RowCount = std::max(1, r.Int(71, 1));
        e->ColSpacing = r.Double(44);
        e->RowSpacing = r.Double(45);
        e->Extrusion = Extrusion(r.Groups);
    }
    // The block is noted by name, to be tied to the insert later. The pointer stays good when the
    // unique_ptr is moved into a block, but not if the entity is destroyed before the list is
    // used.
    insertBlocks_.emplace_back(e.get(), std::move(name));
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeLeader(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFLeader>();
    for (const TDxfGroup& g : r.Groups) {
        if (g.Code == 10)
            e->Points.push_back({g.AsDouble(), 0, 0});
        else if (g.Code == 20 && !e->Points.empty())
            e->Points.back().Y = g.AsDouble();
        else if (g.Code == 30 && !e->Points.empty())
            e->Points.back().Z = g.AsDouble();
    }
    e->ArrowHead = r.Int(71, 1) != 0;
    e->Spline = r.Int(72) == 1;
    // Computed once from the current drawing settings, so DimArrowSize and DimScale must be set
    // before leaders are read.
    e->ArrowSize = db_.DimArrowSize * db_.DimScale;
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeViewport(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFViewport>();
    e->PaperCenter = r.Point(10);
    e->Width = r.Double(40);
    e->Height = r.Double(41);
    e->Status = r.Int(68, 1);
    e->Id = r.Int(69);
    e->ViewCenter = r.Point(12);
    e->ViewTarget = r.Point(17);
    e->ViewHeight = r.Double(45);
    e->TwistAngle = r.Double(51);
    std::vector<uint64_t> frozen;
    // Layers frozen in this viewport are collected as handles and queued with it, not looked up
    // here.
    for (const TDxfGroup& g : r.Groups)
        if (g.Code == 331)
            frozen.push_back(g.AsHandle());
    if (!frozen.empty())
        viewportLayerHandles_.emplace_back(e.get(), std::move(frozen));
    // R12 keeps the view in the extended data of the application "ACAD", "MVIEW".
    if (!r.Find(45) && !r.XData.empty()) {
        // The reals in the extended data share code 1040 and are told apart by position alone:
        // twist, view height, then centre X and Y.
        int reals = 0;
        int points = 0;
        std::vector<std::string> names;
        for (const TDxfGroup& g : r.XData) {
            // The first 1010 is the view target. A second 1010 raises points to 2, so the 1020
            // that belongs to it no longer matches and cannot overwrite the target's Y.
            if (g.Code == 1010 && points++ == 0)
                e->ViewTarget.X = g.AsDouble();
            else if (g.Code == 1020 && points == 1)
                e->ViewTarget.Y = g.AsDouble();
            else if (g.Code == 1040) {
                ++reals;
                if (reals == 1)
                    e->TwistAngle = g.AsDouble();
                else if (reals == 2)
                    e->ViewHeight = g.AsDouble();
                else if (reals == 3)
                    e->ViewCenter.X = g.AsDouble();
                else if (reals == 4)
                    e->ViewCenter.Y = g.AsDouble();
            } else if (g.Code == 1003) {
                names.push_back(DecodeDxfName(Str(g.Text)));
            }
        }
        if (!names.empty())
            viewportLayerNames_.emplace_back(e.get(), std::move(names));
    }
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeImage(const TRecord& r)
{
    auto e = std::make_unique<TsgDXFImageEnt>();
    e->Point = r.Point(10);
    // In DXF these vectors span one pixel, so the drawn size is the vector times the pixel count
    // read from groups 13 and 23.
    e->UVector = r.Point(11, {1, 0, 0});
    e->VVector = r.Point(12, {0, 1, 0});
    e->SizeU = r.Double(13);
    e->SizeV = r.Double(23);
    // The picture's definition is a separate object; its handle is queued with the entity.
    if (const TDxfGroup* h = r.Find(340))
        imageRefs_.emplace_back(e.get(), h->AsHandle());
    return e;
}

std::unique_ptr<TsgDXFEntity> TDxfParser::MakeProxy(const TRecord& r)
{
    // The drawing is kept as binary chunks (group 310) after its byte count (group 92, or
    // 160 from R2010 on): raw bytes in binary files, hexadecimal text in ASCII files. The
    // object's own data follows in chunks of its own after group 93 and is not drawn.
    std::string data;
    // True only between a graphics byte count and the next group that is not a 310, so that chunks
    // after group 93 are passed over.
    bool inGraphics = false;
    for (const TDxfGroup& g : r.Groups) {
        if (g.Code == 92 || g.Code == 160) {
            // Once data has been gathered, another count starts a different run of chunks, and the
            // drawing is complete.
            if (!data.empty())
                break;
            inGraphics = true;
            continue;
        }
        if (g.Code != 310) {
            if (!data.empty())
                break;
            inGraphics = false;
            continue;
        }
        if (!inGraphics)
            continue;
        if (g.Binary) {
            data.append(g.Text);
        } else {
            std::string_view h = g.Text;
            // Two digits make a byte: "3C" gives 3 and 12, so (3 << 4) | 12 = 60. A single digit
            // left at the end is ignored.
            for (size_t i = 0; i + 1 < h.size(); i += 2) {
                // Setting bit 0x20 turns capital letters into small ones, so "C" and "c" both give
                // 12.
                auto nibble = [](char ch) { return ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10; };
                data += static_cast<char>((nibble(h[i]) << 4) | nibble(h[i + 1]));
            }
        }
    }
    // No graphics in the record: the null result makes AddEntity drop it.
    if (data.empty())
        return nullptr;
    auto e = std::make_unique<TsgDXFProxy>();
    DecodeProxyGraphics(data, ansi_, *e);
    return e;
}

} // namespace tarn
