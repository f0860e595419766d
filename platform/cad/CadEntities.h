#pragma once
// The entities of a CAD drawing database. Every point is in world coordinates of the
// block that holds the entity (drawing units, Y up); readers convert object coordinates
// (extrusion directions) on loading, so only circles and arcs keep an extrusion (the plane
// they lie in). Angles are in degrees counter-clockwise unless a name says radians.
// An entity belongs to exactly one block (or compound entity) that owns it.

#include "platform/cad/CadColors.h"
#include "platform/cad/CadGeometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarn {

class TsgDXFLayer;
class TsgDXFBlock;
class TsgDXFImageDef;
class TsgDXFLineType;

enum TsgEntityKind : uint8_t {
    ekPoint,
    ekLine,
    ekSolid,
    ekCircle,
    ekArc,
    ekEllipse,
    ekPolyline,
    ekLWPolyline,
    ekSpline,
    ekText,
    ekAttrib,
    ekMText,
    ekPolyPolygon,
    ekCurvePolygon,
    ekHatch,
    ekGradientPolygon,
    ekInsert,
    ekDimension,
    ekLeader,
    ekViewport,
    ekImage,
    ekProxy,
    ekMLine,
    ekMLeader,
    ekTolerance,
    ekWipeout,
    ekXLine,
    ekRay,
    ekAttDef
};

// Line weights in hundredths of a millimetre, or one of these.
constexpr int16_t LineWeightByLayer = -1;
constexpr int16_t LineWeightByBlock = -2;
constexpr int16_t LineWeightDefault = -3;

class TsgDXFEntity {
public:
    virtual ~TsgDXFEntity() = default;
    virtual TsgEntityKind Kind() const = 0;
    // Bounds in the coordinates of the owning block; invalid when the entity has no extent.
    virtual TCadBox Box() const = 0;
    virtual std::unique_ptr<TsgDXFEntity> Clone() const = 0;
    // Endless entities (construction lines, rays) have no box; they are drawn and snapped
    // clipped to the drawing's extents and kept out of them.
    virtual bool Unbounded() const { return false; }

    TsgDXFLayer* Layer = nullptr;
    // None: the layer's line type.
    TsgDXFLineType* LineType = nullptr;
    int32_t Color = ColorByLayer;
    float LineTypeScale = 1;
    int16_t LineWeight = LineWeightByLayer;
    bool Invisible = false;
};

// CRTP helper for Kind and Clone.
template <typename Derived, TsgEntityKind K, typename Base = TsgDXFEntity>
class TsgEntityOf : public Base {
public:
    TsgEntityKind Kind() const override { return K; }
    std::unique_ptr<TsgDXFEntity> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class TsgDXFPoint : public TsgEntityOf<TsgDXFPoint, ekPoint> {
public:
    TCadBox Box() const override;
    TFPoint Point;
};

class TsgDXFLine : public TsgEntityOf<TsgDXFLine, ekLine> {
public:
    TCadBox Box() const override;
    TFPoint Point;
    TFPoint Point1;
};

// A filled triangle or quadrilateral. Points are in file order; the outline runs
// Point, Point1, Point3, Point2.
class TsgDXFSolid : public TsgEntityOf<TsgDXFSolid, ekSolid> {
public:
    TCadBox Box() const override;
    std::array<TFPoint, 4> Corners() const { return {Point, Point1, Point3, Point2}; }
    TFPoint Point, Point1, Point2, Point3;
};

// A full circle in the plane whose normal is Extrusion, through Center.
class TsgDXFCircle : public TsgEntityOf<TsgDXFCircle, ekCircle> {
public:
    TCadBox Box() const override;
    // The point at an angle (degrees) of the circle's own plane: Center + cos * u + sin * v
    // with the vectors u and v of Axes.
    TFPoint PointAt(double degrees) const;
    void Axes(TFPoint& u, TFPoint& v) const;
    // The fixed polyline approximation that selection and point iteration use.
    virtual std::vector<TFPoint> Approximation() const;
    TFPoint Center;
    double Radius = 0;
    TFPoint Extrusion{0, 0, 1};
};

class TsgDXFArc : public TsgEntityOf<TsgDXFArc, ekArc, TsgDXFCircle> {
public:
    TCadBox Box() const override;
    std::vector<TFPoint> Approximation() const override;
    // Counter-clockwise sweep from StartAngle to EndAngle, in (0, 360].
    double SweepDegrees() const;
    double StartAngle = 0;
    double EndAngle = 0;
};

class TsgDXFEllipse : public TsgEntityOf<TsgDXFEllipse, ekEllipse> {
public:
    TCadBox Box() const override;
    // Computed once and kept until a field it depends on changes; the reference stays valid
    // until then.
    const std::vector<TFPoint>& Approximation() const;
    bool IsFull() const;
    TFPoint Center;
    TFPoint MajorAxis{1, 0, 0}; // end of the major axis, relative to Center
    double Ratio = 1;           // minor to major
    double StartParam = 0;      // radians
    double EndParam = 2 * Pi;   // radians

private:
    mutable std::vector<TFPoint> approximation_;
    mutable std::array<double, 9> approximationOf_{};
};

struct TsgPolyVertex {
    TFPoint Point;
    double Bulge = 0;
    friend bool operator==(const TsgPolyVertex&, const TsgPolyVertex&) = default;
};

// Old-style polyline (POLYLINE/VERTEX): 2D or 3D, or a polygon mesh or polyface mesh.
class TsgDXFPolyline : public TsgEntityOf<TsgDXFPolyline, ekPolyline> {
public:
    static constexpr int FlagClosed = 1;
    static constexpr int Flag3D = 8;
    static constexpr int FlagMesh = 16;
    static constexpr int FlagPolyface = 64;

    TCadBox Box() const override;
    bool Closed() const { return (Flags & FlagClosed) != 0; }
    // The outline with bulges turned into arcs of `arcSegments` pieces per half turn.
    std::vector<TFPoint> Outline(int arcSegments) const;
    // The same with each arc cut into as many pieces as `segmentsFor` answers for it.
    std::vector<TFPoint> Outline(const std::function<int(const TBulgeArc&)>& segmentsFor) const;

    std::vector<TsgPolyVertex> Vertices;
    int Flags = 0;
    double ConstWidth = 0;
    // Polyface faces: up to four vertex numbers from 1 (negative: edge hidden, 0: unused).
    std::vector<std::array<int32_t, 4>> Faces;
    int MeshM = 0; // polygon mesh vertex counts
    int MeshN = 0;
};

class TsgDXFLWPolyline : public TsgEntityOf<TsgDXFLWPolyline, ekLWPolyline, TsgDXFPolyline> {};

class TsgDXFSpline : public TsgEntityOf<TsgDXFSpline, ekSpline> {
public:
    static constexpr int FlagClosed = 1;
    static constexpr int FlagPeriodic = 2;
    static constexpr int FlagRational = 4;

    TCadBox Box() const override;
    // Points along the curve: the B-spline of the control points, or the fit points joined
    // when there are no control points.
    std::vector<TFPoint> Curve(int segmentsPerSpan) const;

    int Degree = 3;
    int Flags = 0;
    std::vector<double> Knots;
    std::vector<TFPoint> ControlPoints;
    std::vector<double> Weights;
    std::vector<TFPoint> FitPoints;
};

// Single-line text. Text holds the text as shown (UTF-8, control codes resolved).
class TsgDXFText : public TsgEntityOf<TsgDXFText, ekText> {
public:
    TCadBox Box() const override;
    // Where the text's reference corner lies and the text direction; see TextLayout.
    bool UsesAlignPoint() const { return HAlign != 0 || VAlign != 0; }

    TFPoint Point;  // first alignment point (group 10)
    TFPoint Point1; // second alignment point (group 11), used when aligned
    double Height = 1;
    double Rotation = 0;
    double WidthFactor = 1;
    double Oblique = 0;
    int HAlign = 0;        // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    int VAlign = 0;        // 0 baseline, 1 bottom, 2 middle, 3 top
    bool Mirrored = false; // written backwards
    bool UpsideDown = false;
    std::string Text;
    std::string Style;
};

class TsgDXFAttrib : public TsgEntityOf<TsgDXFAttrib, ekAttrib, TsgDXFText> {
public:
    std::string Tag;
};

// An attribute definition. Text holds what it shows: its tag outside block definitions, its
// value inside one when the attribute is constant (every insert shows it). Inside a block a
// definition that is not constant is the template of the inserts' attributes and is
// invisible.
class TsgDXFAttDef : public TsgEntityOf<TsgDXFAttDef, ekAttDef, TsgDXFAttrib> {
public:
    std::string Prompt;
    std::string Value;
    bool Constant = false;
};

// Multi-line text. Text keeps the formatting codes; Lines() gives what is shown.
class TsgDXFMText : public TsgEntityOf<TsgDXFMText, ekMText> {
public:
    TCadBox Box() const override;
    std::vector<std::string> Lines() const;

    TFPoint Point;
    double Height = 1;
    double RefWidth = 0;
    int Attachment = 1; // 1-9: top left ... bottom right
    double Rotation = 0;
    double LineSpacing = 1;
    std::string Text;
    std::string Style;
};

// Filled closed loops (even-odd), world coordinates; the first loop is the outer one.
class TsgCADPolyPolygon : public TsgEntityOf<TsgCADPolyPolygon, ekPolyPolygon> {
public:
    TCadBox Box() const override;
    std::vector<std::vector<TFPoint>> Boundaries;
};

// A polygon whose loops were built from lines, arcs, ellipses and splines.
class TsgCADCurvePolygon
    : public TsgEntityOf<TsgCADCurvePolygon, ekCurvePolygon, TsgCADPolyPolygon> {};

struct THatchPatternLine {
    double Angle = 0; // degrees
    TFPoint Base;
    TFPoint Offset;
    std::vector<double> Dashes; // positive drawn, negative gap, 0 a dot
};

class TsgCADHatch : public TsgEntityOf<TsgCADHatch, ekHatch, TsgCADCurvePolygon> {
public:
    std::string PatternName;
    bool SolidFill = false;
    // Pattern lines already scaled and rotated into world coordinates.
    std::vector<THatchPatternLine> PatternLines;
};

class TsgCADGradientPolygon
    : public TsgEntityOf<TsgCADGradientPolygon, ekGradientPolygon, TsgCADCurvePolygon> {
public:
    TColor Color1 = clBlack;
    TColor Color2 = clWhite;
    double Angle = 0;
    std::string GradientName;
};

// A block placed with a transform; with columns and rows it is an array of placements.
class TsgDXFInsert : public TsgEntityOf<TsgDXFInsert, ekInsert> {
public:
    TCadBox Box() const override;
    // Block coordinates to the coordinates of the block holding the insert.
    TFMatrix Matrix(int column = 0, int row = 0) const;

    TsgDXFBlock* Block = nullptr;
    TFPoint Point;
    TFPoint Scale{1, 1, 1};
    double Angle = 0;
    TFPoint Extrusion{0, 0, 1};
    int ColCount = 1;
    int RowCount = 1;
    double ColSpacing = 0;
    double RowSpacing = 0;
    std::vector<TsgDXFAttrib> Attribs;
};

// Drawn through its block, whose geometry is already in world coordinates.
class TsgDXFDimension : public TsgEntityOf<TsgDXFDimension, ekDimension, TsgDXFInsert> {};

class TsgDXFLeader : public TsgEntityOf<TsgDXFLeader, ekLeader> {
public:
    TCadBox Box() const override;
    std::vector<TFPoint> Points;
    bool ArrowHead = true;
    double ArrowSize = 0.18;
    bool Spline = false;
};

// A window of a paper-space layout onto model space.
class TsgDXFViewport : public TsgEntityOf<TsgDXFViewport, ekViewport> {
public:
    TCadBox Box() const override;
    // Model coordinates to paper coordinates.
    TFMatrix ModelToPaper() const;
    // The paper-space viewport of a layout (number 1) is not a view of model space.
    bool ShowsModel() const { return Id != 1 && Status != 0 && ViewHeight > 0 && Height > 0; }

    TFPoint PaperCenter;
    double Width = 0;
    double Height = 0;
    TFPoint ViewCenter; // model space
    TFPoint ViewTarget;
    double ViewHeight = 0;
    double TwistAngle = 0;
    int Id = 0;
    int Status = 1;
    std::vector<TsgDXFLayer*> FrozenLayers;
};

// A raster image placed by its lower-left corner and the vectors of one pixel.
class TsgDXFImageEnt : public TsgEntityOf<TsgDXFImageEnt, ekImage> {
public:
    TCadBox Box() const override;
    TFPoint Point;
    TFPoint UVector{1, 0, 0};
    TFPoint VVector{0, 1, 0};
    double SizeU = 0; // pixels
    double SizeV = 0;
    TsgDXFImageDef* ImageDef = nullptr;
};

// An entity drawn as simpler entities (its items) in the coordinates of its own block. An
// item's colour "by layer" or "by block" is the owner's colour; drawing and snapping treat
// the items as parts of the owner.
class TsgDXFCompound : public TsgDXFEntity {
public:
    TsgDXFCompound() = default;
    TsgDXFCompound(const TsgDXFCompound& other);
    TsgDXFCompound& operator=(const TsgDXFCompound&) = delete;
    TCadBox Box() const override;
    std::vector<std::unique_ptr<TsgDXFEntity>> Items;
};

// The compound view of an entity made of items; none for other kinds.
const TsgDXFCompound* AsCompound(const TsgDXFEntity& e);

// An object of an application the reader does not know, carried as its drawing: lines,
// polylines, circles and texts.
class TsgDXFProxy : public TsgEntityOf<TsgDXFProxy, ekProxy, TsgDXFCompound> {};

// A multi-line: one polyline per element of its style, with the style's caps and fill.
class TsgDXFMLine : public TsgEntityOf<TsgDXFMLine, ekMLine, TsgDXFCompound> {};

// A multileader's leader lines, arrowheads, landings and text; block content is read as an
// insert of its own next to it.
class TsgDXFMLeader : public TsgEntityOf<TsgDXFMLeader, ekMLeader, TsgDXFCompound> {};

// A feature control frame: the frame's lines and the texts of its cells.
class TsgDXFTolerance : public TsgEntityOf<TsgDXFTolerance, ekTolerance, TsgDXFCompound> {};

// A polygon filled with the background colour over what lies below it in drawing order;
// its outline is drawn when Frame is set.
class TsgDXFWipeout : public TsgEntityOf<TsgDXFWipeout, ekWipeout> {
public:
    TCadBox Box() const override;
    std::vector<TFPoint> Boundary; // closed implicitly
    bool Frame = true;
};

// A construction line through Point along Direction, endless both ways; a ray starts at
// Point. Neither has a box (see Unbounded).
class TsgDXFXLine : public TsgEntityOf<TsgDXFXLine, ekXLine> {
public:
    TCadBox Box() const override { return {}; }
    bool Unbounded() const override { return true; }
    // The part inside `box` of the line carried by `toBox` into the box's coordinates; false
    // when it misses the box.
    bool ClippedTo(const TCadBox& box, const TFMatrix& toBox, TFPoint& a, TFPoint& b) const;
    TFPoint Point;
    TFPoint Direction{1, 0, 0};
};

class TsgDXFRay : public TsgEntityOf<TsgDXFRay, ekRay, TsgDXFXLine> {};

// Number of pieces of the approximation of a full circle used for selection and points.
constexpr int NumberOfPartsInCircle = 48;

} // namespace tarn
