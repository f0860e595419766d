#pragma once
// The named objects of a CAD drawing database: layers, blocks, layouts, saved viewports
// and raster image definitions. All belong to their TsgDXFConverter.

#include "platform/cad/CadEntities.h"
#include "platform/cad/CadSpatialIndex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace tarn {

class TsgDXFConverter;

// A dash pattern: lengths in drawing units, positive drawn, negative a gap, 0 a dot. The
// "by block" line type takes the pattern of the insert around the entity.
class TsgDXFLineType {
public:
    bool Continuous() const { return Pattern.empty() || Length() <= 0; }
    double Length() const;

    std::string Name;
    std::vector<double> Pattern;
    bool ByBlock = false;
};

class TsgDXFLayer {
public:
    // The layer's colour as drawn (index colours through the palette).
    TColor ColorValue() const;

    std::string Name;
    int32_t Color = 7; // index colour or true colour (CadColors.h)
    bool Visible = true;
    bool Frozen = false;
    bool Locked = false;
    // Entities of this layer exist somewhere in the drawing.
    bool Used = false;
    // Layer "0": entities on it inside a block take the layer of the block's insert.
    bool IsLayerZero = false;
    int16_t LineWeight = LineWeightDefault;
    // None: continuous.
    TsgDXFLineType* LineType = nullptr;
    uint64_t Handle = 0;
};

// Blocks of at least this many entities have their bounds added up in parts on worker
// threads. Process-wide so that tests can lower it.
inline size_t CadBoxInPartsFrom = 65536;

class TsgDXFBlock {
public:
    static constexpr int FlagAnonymous = 1;
    static constexpr int FlagXRef = 4;
    static constexpr int FlagXRefOverlay = 8;

    TsgDXFBlock();
    ~TsgDXFBlock();
    TsgDXFBlock(const TsgDXFBlock&) = delete;
    TsgDXFBlock& operator=(const TsgDXFBlock&) = delete;

    bool IsXRef() const { return (Flags & (FlagXRef | FlagXRefOverlay)) != 0; }
    // The entities drawn for this block: its own, or the loaded reference's model space.
    const std::vector<std::unique_ptr<TsgDXFEntity>>& DrawnEntities() const;
    // Bounds of DrawnEntities in block coordinates, cached until Changed().
    const TCadBox& Box() const;
    // Index over DrawnEntities (ids are positions), built on first use. Unbounded entities
    // have no box and are listed apart, in order.
    const TCadSpatialIndex& Index() const;
    bool IndexBuilt() const { return indexValid_; }
    const std::vector<uint32_t>& UnboundedEntities() const;
    // The Box() of each of DrawnEntities by position (invalid for unbounded entities), found
    // on first use: a drawing culls by these instead of bounding every entity again.
    const TLargeVector<TCadBox>& EntityBoxes() const;
    // Forget the cached bounds and index after an edit.
    void Changed();

    std::string Name;
    TFPoint BasePoint;
    int Flags = 0;
    std::string XRefPath;
    uint64_t RecordHandle = 0;
    std::vector<std::unique_ptr<TsgDXFEntity>> Entities;
    // The drawing an external reference was loaded from (none while unresolved).
    std::shared_ptr<TsgDXFConverter> XRef;
    std::string XRefResolvedPath;

private:
    // The bounds of the blocks that inserts here place, found before entities are bounded in
    // parts (the parts share them).
    void BoundPlacedBlocks() const;
    // Fills boxes_ and unbounded_.
    void BoundEntities() const;

    mutable TCadBox box_;
    mutable bool boxValid_ = false;
    mutable TCadSpatialIndex index_;
    mutable std::vector<uint32_t> unbounded_;
    mutable TLargeVector<TCadBox> boxes_;
    mutable bool boxesValid_ = false;
    mutable bool indexValid_ = false;
    // Guards against blocks that contain themselves through their inserts.
    mutable bool computing_ = false;
};

class TsgDXFLayout {
public:
    bool IsModel() const { return Model; }
    bool Empty() const { return Block == nullptr || Block->Entities.empty(); }

    std::string Name;
    bool Model = false;
    int TabOrder = 0;
    TsgDXFBlock* Block = nullptr;
    TCadBox Limits;
    uint64_t BlockRecordHandle = 0;
};

// A saved view of the model (the "*ACTIVE" entry is the view shown when the drawing was saved).
class TsgDXFVport {
public:
    // The view rectangle in drawing coordinates: ViewCenter, ViewHeight high and
    // ViewHeight * ViewAspectRatio wide.
    TFRect ViewRect() const;

    std::string Name;
    TFPoint ViewCenter;
    double ViewHeight = 0;
    double ViewAspectRatio = 1;
    double ViewTwist = 0;
    TFPoint ViewTarget;
    TFPoint ViewDirection{0, 0, 1};
};

class TsgDXFImageDef {
public:
    TsgDXFImageDef();
    ~TsgDXFImageDef();
    TsgDXFImageDef(const TsgDXFImageDef&) = delete;
    TsgDXFImageDef& operator=(const TsgDXFImageDef&) = delete;

    // Reads FileName (relative names against `baseFolder`); false leaves it not loaded.
    bool Loads(const std::string& baseFolder);
    // Reads the picture from `path` (FileName stays); false leaves it not loaded.
    bool LoadFrom(const std::string& path);
    bool Loaded() const;
    const QImage* Picture() const { return picture_.get(); }
    // The file the picture was read from, normalised; empty while not loaded.
    const std::string& LoadedPath() const { return loadedPath_; }

    std::string FileName;
    double SizeU = 0; // pixels
    double SizeV = 0;
    uint64_t Handle = 0;

private:
    std::unique_ptr<QImage> picture_;
    std::string loadedPath_;
};

} // namespace tarn
