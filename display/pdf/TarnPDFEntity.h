#pragma once
// One element of a PDF page's vector content as the viewer selects and snaps to it, and the
// containers in which a page's entities travel: per layer, per page, per document.
// Coordinates are page pixels: the pixel grid of the page rendered at the parse resolution,
// origin top left, y downwards.

#include "model/TarnBaseConst.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarn {

struct TTarnEntityPoint {
    TTarnRealPoint Point;
    TTarnEntityPointType PointType = ept_Move;
    friend bool operator==(const TTarnEntityPoint&, const TTarnEntityPoint&) = default;
};
using TTarnObjPointArray = std::vector<TTarnEntityPoint>;

enum TTarnPDFEntityType : uint8_t {
    pde_Unknown,
    pde_Point,
    pde_Line,
    pde_PolyLine,
    pde_Polygon,
    pde_Text,
    pde_ClipPath,
    pde_SaveState,
    pde_Image,
    pde_XObject
};

enum TPDFUnderlineStyle : uint8_t { usNone, usSingle, usDouble, usStrikeout, usOver };
enum TPDFHighlightStyle : uint8_t { hsNone, hsSquare, hsRounded };
enum TPDFFillMode : uint8_t { pfUnknown, pfWinding, pfAlternate };

// Every field the emitting operator does not set is zero or empty.
struct TTarnPDFEntity {
    TTarnPDFEntity() = default;
    // An entity as the page parser starts one: its kind, layer and number, and the current
    // colours and line width; no point selected, every other field zero or empty. Built in
    // place, it skips zero-filling the whole record first, which a page of thousands of
    // short texts would feel.
    TTarnPDFEntity(TTarnPDFEntityType type, int layer, int number, double lineWidth,
                   TColor fillColor, const std::string& fillColorSpace, TColor strokeColor,
                   const std::string& strokeColorSpace);

    TTarnObjPointArray fPath; // page pixels; one point for a text entity
    double FLineWidth = 0;    // user-space units, not transformed
    int FLayer = 0;
    int FEntityNumber = 0; // emission order within the page, across layers
    int FSelectedPoint = 0;
    TTarnPDFEntityType FEntityType = pde_Unknown;
    std::string FText;
    TPDFUnderlineStyle FTextUnderline = usNone;
    TPDFHighlightStyle FTextHighlight = hsNone;
    int FTextMode = 0;
    std::string FTextFont; // "/F1" or "12 0 R"
    double FTextSize = 0;
    double FTextScaling = 0; // percent
    int FTextRotation = 0;   // whole degrees
    TPDFFillMode FFillMode = pfUnknown;
    TColor FFillColor = 0;
    std::string FFillColorSpace;
    std::string FStrokeColorSpace;
    TColor FStrokeColor = 0;

    // Copies every field; the path becomes an array of this entity's own.
    void CopyEntity(const TTarnPDFEntity& Value);
    // Joins newPath at the nearer end: after this path when its last point is nearer to
    // newPath's first point than this path's first point is to newPath's last point (its
    // moves then become lines), else before it (this path's moves become lines).
    void AddPath(const TTarnObjPointArray& newPath);
};

using TTarnPDFEntityArray = std::vector<TTarnPDFEntity>;
// Indexed by layer; index 0 is never filled.
using TTarnPDFEntityArrayByLayer = std::vector<TTarnPDFEntityArray>;

// Where entity number n of a page sits: its layer and its index within the layer.
struct TEntityLocation {
    int Layer = 0;
    int Index = 0;
};

// One parsed page as the store and the page parser share it: the entities by layer, and
// the location of each entity by its number so a lookup by number costs O(1).
struct TParsedPage {
    TTarnPDFEntityArrayByLayer Layers;
    std::vector<TEntityLocation> ByNumber;
    // By layer number: the page's content named that layer's group (the page's layer list
    // as a bit set, for filters by visibility).
    std::vector<bool> LayerUsed;

    int EntityCount() const { return static_cast<int>(ByNumber.size()); }
    // Builds ByNumber from Layers.
    void IndexEntities();
};
using TParsedPagePtr = std::shared_ptr<const TParsedPage>;

} // namespace tarn
