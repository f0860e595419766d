#pragma once
// The CAD drawing database: layer table, blocks, layouts (model space and paper spaces),
// saved viewports, raster image definitions and header values, with iteration over a
// layout that applies the transforms of block inserts, extents, and the editing that
// loaders need. Readers (DxfReader, HpglReader) fill it; TsgCADImage draws it.
// Everything runs on the user-interface thread.

#include "platform/cad/CadTables.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

struct TCadWalkSteps;

// The state of one step of an iteration: how the entity's block maps to the output and
// what an entity on layer "0" or with logical colours takes from the insert around it.
struct TsgCADIterate {
    // Block coordinates of the entity to output coordinates.
    TFMatrix Matrix;
    const TsgDXFInsert* Insert = nullptr; // innermost insert being expanded, none at the top
    TsgDXFLayer* InsertLayer = nullptr;   // its resolved layer
    int32_t InsertColor = 7;              // its resolved colour (for "by block")
    int16_t InsertLineWeight = LineWeightDefault;
    const TsgDXFLineType* InsertLineType = nullptr;
    // The step of the insert around this one (none at the top): every insert layer on the
    // way down is found through it, and a frozen one hides the whole block.
    const TsgCADIterate* Outer = nullptr;
    int Depth = 0;

    // The layer the entity is drawn on: an entity on layer "0" inside a block takes the
    // insert's layer.
    TsgDXFLayer* EntityLayer(const TsgDXFEntity& entity) const;
    // Index or true colour, never "by layer" or "by block".
    int32_t EntityColor(const TsgDXFEntity& entity) const;
    // Hundredths of a millimetre, or LineWeightDefault.
    int16_t EntityLineWeight(const TsgDXFEntity& entity) const;
    // The dash pattern the entity is drawn with; none for continuous lines.
    const TsgDXFLineType* EntityLineType(const TsgDXFEntity& entity) const;
    // The entity's layer (and every insert layer above it) is shown and not frozen.
    bool EntityVisible(const TsgDXFEntity& entity) const;
    // For the step of an insert: whether it lies exactly on one of the placements it is
    // nested in (the same block under the same transform with the same inherited layer,
    // colour, line weight and line type). Walking it would only walk again, deeper down, what
    // that placement walks (a block that inserts itself in place, 2^32 copies for two such
    // inserts), and shows nothing new.
    bool RepeatsOuterPlacement() const;
    // Whether this step, or one it is nested in, is a placement of the block.
    bool WithinPlacementOf(const TsgDXFBlock* block) const;
    // For the step of an insert: whether it lies inside a placement of its own block (a
    // block placing itself, or blocks placing each other).
    bool WithinItself() const { return Outer && Outer->WithinPlacementOf(Insert->Block); }
};

using TsgIterateProc = std::function<void(TsgDXFEntity& entity, const TsgCADIterate& params)>;
// Asked for the file of an external reference the database could not find; set isResolved
// and fileName when the user found it.
using TsgCADXRefResolver =
    std::function<void(TsgDXFBlock& xref, std::string& fileName, bool& isResolved)>;
// Asked for a missing SHX font file. Texts are drawn with outline fonts here, so the
// database never needs SHX files and never raises it; owners may still bind it.
using TsgCADSHXResolver = std::function<void(const std::string& style, const std::string& bigFont,
                                             const std::vector<std::string>& fonts,
                                             std::string& shxFont, bool& isResolved)>;
using TsgEntityEvent = std::function<void(TsgDXFEntity& entity)>;

class TsgDXFConverter {
public:
    TsgDXFConverter();
    ~TsgDXFConverter();
    TsgDXFConverter(const TsgDXFConverter&) = delete;
    TsgDXFConverter& operator=(const TsgDXFConverter&) = delete;

    // Layer table, in file order; layer "0" is always present.
    int LayersCount() const { return static_cast<int>(layers_.size()); }
    TsgDXFLayer& Layers(int index) const { return *layers_.at(static_cast<size_t>(index)); }
    // Position in the table, -1 when the layer is not one of this database's.
    int LayerIndex(const TsgDXFLayer* layer) const;
    // Names compare without regard to ASCII case, as CAD programs do. A layer's Name must
    // not change once it is in the table.
    TsgDXFLayer* FindLayer(std::string_view name) const;
    TsgDXFLayer& LayerByName(std::string_view name);
    TsgDXFLayer& Layer0() const;
    // Takes over a layer created elsewhere (layers of a loaded external reference).
    TsgDXFLayer& AdoptLayer(std::unique_ptr<TsgDXFLayer> layer);
    // Gives up the whole layer table, to the drawing that refers to this one as an external
    // reference; only the entities of this database may be used afterwards.
    std::vector<std::unique_ptr<TsgDXFLayer>> ExtractLayers();

    int BlocksCount() const { return static_cast<int>(blocks_.size()); }
    TsgDXFBlock& Blocks(int index) const { return *blocks_.at(static_cast<size_t>(index)); }
    TsgDXFBlock* FindBlock(std::string_view name) const;
    TsgDXFBlock& BlockByName(std::string_view name);

    // Layouts in tab order; the model layout is always first.
    int LayoutsCount() const { return static_cast<int>(layouts_.size()); }
    TsgDXFLayout& Layouts(int index) const { return *layouts_.at(static_cast<size_t>(index)); }
    TsgDXFLayout& ModelLayout() const { return *layouts_.front(); }
    TsgDXFLayout& AddLayout(const std::string& name, TsgDXFBlock& block, int tabOrder);
    TsgDXFLayout* FindLayout(std::string_view name) const;
    // Sorts the paper layouts by tab order (model stays first).
    void SortLayouts();
    // The layout shown when the drawing was saved.
    int DefaultLayoutIndex() const { return defaultLayout_; }
    void SetDefaultLayoutIndex(int index);

    // The viewport the model was shown in when the drawing was saved; none for drawings
    // without saved views.
    TsgDXFVport* ActiveVPort() const;
    TsgDXFVport& AddVPort(const std::string& name);

    // Line types by name (without regard to case); "ByBlock" always exists.
    TsgDXFLineType* FindLineType(std::string_view name) const;
    TsgDXFLineType& LineTypeByName(std::string_view name);
    TsgDXFLineType& ByBlockLineType() const { return *byBlockLineType_; }

    int ImageDefsCount() const { return static_cast<int>(imageDefs_.size()); }
    TsgDXFImageDef& ImageDefs(int index) const
    {
        return *imageDefs_.at(static_cast<size_t>(index));
    }
    TsgDXFImageDef& AddImageDef();

    // Visits every entity of the block in order. With AutoInsert, an insert is visited
    // and then the entities of its block (every placement of an array), with the insert's
    // transform, layer and colour folded into the parameters, within the limits of every walk
    // (TCadWalkSteps, ForEachPlacement).
    void Iterate(const TsgDXFBlock& block, const TsgCADIterate& params,
                 const TsgIterateProc& proc) const;
    void Iterate(const TsgDXFLayout& layout, const TsgCADIterate& params,
                 const TsgIterateProc& proc) const;

    // Appends an entity to the layout's block, runs OnCreate and Loads; returns it.
    TsgDXFEntity& AddEntity(const TsgDXFLayout& layout, std::unique_ptr<TsgDXFEntity> entity);
    // Removes and frees an entity of the layout's block; false when it is not there.
    bool DeleteEntity(const TsgDXFLayout& layout, const TsgDXFEntity* entity);
    // Finishes an entity that was added or changed: its layer counts as used, and the
    // cached bounds and indexes of every block are dropped.
    void Loads(TsgDXFEntity& entity);
    // Marks the layers of every entity in every block as used (after reading).
    void MarkUsedLayers();

    // Bounds of what a layout shows (no margins); invalid for an empty layout.
    TCadBox LayoutBox(const TsgDXFLayout& layout) const;

    // Values of the file's header.
    std::string Version;
    TCadBox HeaderExtents;
    int InsUnits = 0;
    double DimArrowSize = 0.18;
    double DimScale = 1;
    double DimTextHeight = 0.18;
    double DimGap = 0.09;
    double LineTypeScale = 1;
    // The file the database was read from (empty for databases built in memory).
    std::string FileName;
    // The file ended before its end marker (a DXF without "EOF", cut short): what it held up
    // to there was read.
    bool Incomplete = false;

    // With AutoInsert, iteration expands block inserts.
    bool AutoInsert = false;
    // Folders searched for external references and image files.
    std::vector<std::string> XRefSearchPaths;
    TsgCADXRefResolver OnXRefResolve;
    TsgCADSHXResolver OnSHXResolve;
    // Raised for every entity AddEntity appends, before it is loaded.
    TsgEntityEvent OnCreate;

private:
    void IterateBlock(const TsgDXFBlock& block, const TsgCADIterate& params,
                      const TsgIterateProc& proc, TCadWalkSteps& steps, bool nested) const;
    void DropCaches();

    std::vector<std::unique_ptr<TsgDXFLayer>> layers_;
    std::vector<std::unique_ptr<TsgDXFBlock>> blocks_;
    std::vector<std::unique_ptr<TsgDXFLayout>> layouts_;
    std::vector<std::unique_ptr<TsgDXFVport>> vports_;
    std::vector<std::unique_ptr<TsgDXFImageDef>> imageDefs_;
    std::vector<std::unique_ptr<TsgDXFLineType>> lineTypes_;
    std::unordered_map<std::string, TsgDXFLineType*> lineTypeNames_;
    TsgDXFLineType* byBlockLineType_ = nullptr;
    // Lower-case names to table entries.
    std::unordered_map<std::string, TsgDXFLayer*> layerNames_;
    std::unordered_map<std::string, TsgDXFBlock*> blockNames_;
    int defaultLayout_ = 0;
};

// Nested inserts deeper than this are not expanded (a block that contains itself).
constexpr int MaxInsertDepth = 32;
// One walk through a drawing visits at most this many entities and array placements; what
// lies beyond is left out. Arrays of tens of thousands of rows and columns, or blocks that
// insert the next block many times over many levels, would otherwise take hours; a real
// drawing stays far below (a floor of a million entities with its blocks expanded is a few
// million). Process-wide so that tests can lower it.
inline size_t MaxWalkSteps = size_t{1} << 26;

// Steps one walk takes at most inside copies of a block placed within that same block, or
// within a block it places (A arraying B, B arraying A). Blocks cannot contain themselves in
// a sound drawing; in a damaged one each level of such copies may hold several more, and
// walking them all to the step limit takes a minute when every step measures a text.
// Process-wide so that tests can lower it.
inline size_t MaxNestedCopySteps = size_t{1} << 14;

// The steps of one walk through a drawing's blocks: entities and array placements, at most
// MaxWalkSteps in all and MaxNestedCopySteps of them inside copies of a block within itself.
// Every walk (Iterate, WalkSource) counts through one, so none can pass the limits.
struct TCadWalkSteps {
    size_t Taken = 0;
    size_t Nested = 0;
    // Takes a step; false, taking none, when the walk may take no more of that kind.
    bool Take(bool nested)
    {
        if (Taken >= MaxWalkSteps || (nested && Nested >= MaxNestedCopySteps))
            return false;
        ++Taken;
        Nested += nested ? 1 : 0;
        return true;
    }
};

// The placements of an insert's block that a walk at `params` goes into, every cell of an
// array in order, with the insert's transform, layer, colour, line weight and line type
// folded in: enter(placement, nested) for each, `nested` telling that the placement lies
// within a copy of a block within itself. Each placement is a step; none are made beyond the
// depth limit, and a placement repeating one it is nested in is left out.
template <typename Enter>
void ForEachPlacement(const TsgDXFInsert& insert, const TsgCADIterate& params, bool nested,
                      TCadWalkSteps& steps, Enter&& enter)
{
    if (!insert.Block || params.Depth >= MaxInsertDepth)
        return;
    TsgCADIterate inner;
    inner.Insert = &insert;
    inner.InsertLayer = params.EntityLayer(insert);
    inner.InsertColor = params.EntityColor(insert);
    inner.InsertLineWeight = params.EntityLineWeight(insert);
    inner.InsertLineType = params.EntityLineType(insert);
    inner.Outer = &params;
    inner.Depth = params.Depth + 1;
    nested = nested || inner.WithinItself();
    const int cols = std::max(1, insert.ColCount);
    const int rows = std::max(1, insert.RowCount);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!steps.Take(nested))
                return;
            inner.Matrix = FMatMultiply(insert.Matrix(c, r), params.Matrix);
            if (!inner.RepeatsOuterPlacement())
                enter(inner, nested);
        }
}

} // namespace tarn
