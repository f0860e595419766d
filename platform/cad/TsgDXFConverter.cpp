/*
 * Keeps the tables of a drawing, works out how entities look inside nested inserts, and walks
 * them. Layers, blocks and line types are owned by vectors and looked up through maps keyed by
 * NameKey. TsgCADIterate answers for one step of a walk, falling back from an entity to its layer
 * or to the insert around it. IterateBlock goes down through inserts with one step budget per
 * walk. AddEntity and DeleteEntity end by dropping what the blocks have cached, so it is computed
 * again from the changed entities.
 */
#include "platform/cad/TsgDXFConverter.h"

#include <algorithm>

namespace tarn {
namespace {

// Table names compare without regard to ASCII case.
std::string NameKey(std::string_view name)
{
    std::string key(name);
    // Only A to Z change, whatever the locale; the bytes of accented letters stay, so names
    // differing in the case of those remain different.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool SameName(std::string_view a, std::string_view b)
{
    return NameKey(a) == NameKey(b);
}

bool IsInsertKind(const TsgDXFEntity& e)
{
    return e.Kind() == ekInsert || e.Kind() == ekDimension;
}

// Sets Used on the layers of the entity, of a compound's items at every depth and of an insert's
// attributes. Nothing here clears a flag, so it outlasts the deletion of the entity.
void MarkUsed(TsgDXFEntity& e)
{
    if (e.Layer)
        e.Layer->Used = true;
    if (const TsgDXFCompound* compound = AsCompound(e))
        for (const auto& item : compound->Items)
            MarkUsed(*item);
    if (e.Kind() == ekInsert)
        for (TsgDXFAttrib& a : static_cast<TsgDXFInsert&>(e).Attribs)
            MarkUsed(a);
}

} // namespace

// Inside an insert, an entity on layer 0 or without a layer counts as being on the insert's layer:
// a line on 0 in a block inserted on Walls is treated as on Walls. Colour, weight, line type and
// visibility all build on this.
TsgDXFLayer* TsgCADIterate::EntityLayer(const TsgDXFEntity& entity) const
{
    if (Insert && InsertLayer && (!entity.Layer || entity.Layer->IsLayerZero))
        return InsertLayer;
    return entity.Layer;
}

// By-block takes the colour of the insert, or 7 outside one. By-layer goes through EntityLayer, so
// a layer 0 entity takes the colour of the insert's layer.
int32_t TsgCADIterate::EntityColor(const TsgDXFEntity& entity) const
{
    if (entity.Color == ColorByBlock)
        return Insert ? InsertColor : 7;
    if (entity.Color == ColorByLayer) {
        const TsgDXFLayer* layer = EntityLayer(entity);
        if (!layer)
            return 7;
        return layer->Color;
    }
    return entity.Color;
}

int16_t TsgCADIterate::EntityLineWeight(const TsgDXFEntity& entity) const
{
    if (entity.LineWeight == LineWeightByBlock)
        return Insert ? InsertLineWeight : LineWeightDefault;
    if (entity.LineWeight == LineWeightByLayer) {
        const TsgDXFLayer* layer = EntityLayer(entity);
        return layer ? layer->LineWeight : LineWeightDefault;
    }
    return entity.LineWeight;
}

// Null in the entity means by layer. By-block is tested after the layer lookup, so a layer whose
// own type is by-block is resolved as well. Continuous also gives null: callers get a pattern or
// nothing.
const TsgDXFLineType* TsgCADIterate::EntityLineType(const TsgDXFEntity& entity) const
{
    const TsgDXFLineType* lt = entity.LineType;
    if (!lt) {
        const TsgDXFLayer* layer = EntityLayer(entity);
        lt = layer ? layer->LineType : nullptr;
    }
    if (lt && lt->ByBlock)
        lt = Insert ? InsertLineType : nullptr;
    return lt && !lt->Continuous() ? lt : nullptr;
}

// True when an outer step places the same block with an equal matrix and the same inherited layer,
// colour, weight and line type, so going further down would only repeat it. Insert must not be
// null here.
bool TsgCADIterate::RepeatsOuterPlacement() const
{
    for (const TsgCADIterate* p = Outer; p; p = p->Outer)
        if (p->Insert && p->Insert->Block == Insert->Block && p->Matrix == Matrix &&
            p->InsertLayer == InsertLayer && p->InsertColor == InsertColor &&
            p->InsertLineWeight == InsertLineWeight && p->InsertLineType == InsertLineType)
            return true;
    return false;
}

// Starts at this step itself, unlike RepeatsOuterPlacement, which starts at Outer.
bool TsgCADIterate::WithinPlacementOf(const TsgDXFBlock* block) const
{
    for (const TsgCADIterate* p = this; p; p = p->Outer)
        if (p->Insert && p->Insert->Block == block)
            return true;
    return false;
}

// A frozen insert layer hides the contents at every depth. An insert layer that is only off hides
// just the entities that take it over through EntityLayer.
bool TsgCADIterate::EntityVisible(const TsgDXFEntity& entity) const
{
    if (entity.Invisible)
        return false;
    for (const TsgCADIterate* step = this; step && step->Insert; step = step->Outer)
        if (step->InsertLayer && step->InsertLayer->Frozen)
            return false;
    const TsgDXFLayer* layer = EntityLayer(entity);
    return !layer || (layer->Visible && !layer->Frozen);
}

// The order matters: layer 0 must be the first layer, because Layer0 returns the front, and the
// model layout the first layout, because SortLayouts leaves that position alone.
TsgDXFConverter::TsgDXFConverter()
{
    TsgDXFLayer& zero = LayerByName("0");
    zero.IsLayerZero = true;
    byBlockLineType_ = &LineTypeByName("ByBlock");
    byBlockLineType_->ByBlock = true;
    TsgDXFBlock& model = BlockByName("*Model_Space");
    auto layout = std::make_unique<TsgDXFLayout>();
    layout->Name = "Model";
    layout->Model = true;
    layout->Block = &model;
    layouts_.push_back(std::move(layout));
}

TsgDXFConverter::~TsgDXFConverter() = default;

int TsgDXFConverter::LayerIndex(const TsgDXFLayer* layer) const
{
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].get() == layer)
            return static_cast<int>(i);
    return -1;
}

TsgDXFLayer* TsgDXFConverter::FindLayer(std::string_view name) const
{
    auto it = layerNames_.find(NameKey(name));
    return it == layerNames_.end() ? nullptr : it->second;
}

TsgDXFLayer& TsgDXFConverter::LayerByName(std::string_view name)
{
    if (TsgDXFLayer* l = FindLayer(name))
        return *l;
    auto layer = std::make_unique<TsgDXFLayer>();
    layer->Name = std::string(name);
    return AdoptLayer(std::move(layer));
}

TsgDXFLayer& TsgDXFConverter::Layer0() const
{
    return *layers_.front();
}

TsgDXFLayer& TsgDXFConverter::AdoptLayer(std::unique_ptr<TsgDXFLayer> layer)
{
    layerNames_.emplace(NameKey(layer->Name), layer.get());
    layers_.push_back(std::move(layer));
    return *layers_.back();
}

// Entities still point to the extracted layers, so the caller has to keep them alive. layers_ is
// empty afterwards, and a layer 0 has to be adopted first before Layer0 is used again.
std::vector<std::unique_ptr<TsgDXFLayer>> TsgDXFConverter::ExtractLayers()
{
    layerNames_.clear();
    return std::move(layers_);
}

TsgDXFBlock* TsgDXFConverter::FindBlock(std::string_view name) const
{
    auto it = blockNames_.find(NameKey(name));
    return it == blockNames_.end() ? nullptr : it->second;
}

// An unknown name gets a new empty block, so a block can be referred to before it is filled.
TsgDXFBlock& TsgDXFConverter::BlockByName(std::string_view name)
{
    if (TsgDXFBlock* b = FindBlock(name))
        return *b;
    auto block = std::make_unique<TsgDXFBlock>();
    block->Name = std::string(name);
    blockNames_.emplace(NameKey(name), block.get());
    blocks_.push_back(std::move(block));
    return *blocks_.back();
}

TsgDXFLayout& TsgDXFConverter::AddLayout(const std::string& name, TsgDXFBlock& block, int tabOrder)
{
    auto layout = std::make_unique<TsgDXFLayout>();
    layout->Name = name;
    layout->Block = &block;
    layout->TabOrder = tabOrder;
    layouts_.push_back(std::move(layout));
    return *layouts_.back();
}

TsgDXFLayout* TsgDXFConverter::FindLayout(std::string_view name) const
{
    for (const auto& l : layouts_)
        if (SameName(l->Name, name))
            return l.get();
    return nullptr;
}

void TsgDXFConverter::SortLayouts()
{
    // The default is remembered by address, as sorting changes positions. With tab orders 3 and 1
    // after the model and default index 1, the default becomes 2. Equal tab orders keep their
    // order.
    TsgDXFLayout* def = &Layouts(defaultLayout_);
    std::stable_sort(layouts_.begin() + 1, layouts_.end(),
                     [](const auto& a, const auto& b) { return a->TabOrder < b->TabOrder; });
    for (size_t i = 0; i < layouts_.size(); ++i)
        if (layouts_[i].get() == def)
            defaultLayout_ = static_cast<int>(i);
}

void TsgDXFConverter::SetDefaultLayoutIndex(int index)
{
    if (index >= 0 && index < LayoutsCount())
        defaultLayout_ = index;
}

TsgDXFLineType* TsgDXFConverter::FindLineType(std::string_view name) const
{
    auto it = lineTypeNames_.find(NameKey(name));
    return it == lineTypeNames_.end() ? nullptr : it->second;
}

TsgDXFLineType& TsgDXFConverter::LineTypeByName(std::string_view name)
{
    if (TsgDXFLineType* lt = FindLineType(name))
        return *lt;
    auto lt = std::make_unique<TsgDXFLineType>();
    lt->Name = std::string(name);
    lineTypeNames_.emplace(NameKey(name), lt.get());
    lineTypes_.push_back(std::move(lt));
    return *lineTypes_.back();
}

TsgDXFVport* TsgDXFConverter::ActiveVPort() const
{
    for (const auto& v : vports_)
        if (SameName(v->Name, "*ACTIVE"))
            return v.get();
    return nullptr;
}

TsgDXFVport& TsgDXFConverter::AddVPort(const std::string& name)
{
    auto v = std::make_unique<TsgDXFVport>();
    v->Name = name;
    vports_.push_back(std::move(v));
    return *vports_.back();
}

TsgDXFImageDef& TsgDXFConverter::AddImageDef()
{
    imageDefs_.push_back(std::make_unique<TsgDXFImageDef>());
    return *imageDefs_.back();
}

// Depth first: an insert is handed to proc before its contents, and with AutoInsert off the
// contents are left out. The steps are shared by all levels, so they limit the whole walk and not
// each block.
void TsgDXFConverter::IterateBlock(const TsgDXFBlock& block, const TsgCADIterate& params,
                                   const TsgIterateProc& proc, TCadWalkSteps& steps,
                                   bool nested) const
{
    for (const auto& entity : block.DrawnEntities()) {
        if (!steps.Take(nested))
            return;
        proc(*entity, params);
        if (!AutoInsert || !IsInsertKind(*entity))
            continue;
        ForEachPlacement(static_cast<const TsgDXFInsert&>(*entity), params, nested, steps,
                         [&](const TsgCADIterate& inner, bool innerNested) {
                             IterateBlock(*inner.Insert->Block, inner, proc, steps, innerNested);
                         });
    }
}

void TsgDXFConverter::Iterate(const TsgDXFBlock& block, const TsgCADIterate& params,
                              const TsgIterateProc& proc) const
{
    TCadWalkSteps steps;
    IterateBlock(block, params, proc, steps, false);
}

void TsgDXFConverter::Iterate(const TsgDXFLayout& layout, const TsgCADIterate& params,
                              const TsgIterateProc& proc) const
{
    if (layout.Block)
        Iterate(*layout.Block, params, proc);
}

// The layer is filled in first so that Loads can mark it, and OnCreate runs before Loads so that
// what the handler changes is counted too. layout.Block must be set.
TsgDXFEntity& TsgDXFConverter::AddEntity(const TsgDXFLayout& layout,
                                         std::unique_ptr<TsgDXFEntity> entity)
{
    TsgDXFEntity& e = *entity;
    if (!e.Layer)
        e.Layer = &Layer0();
    layout.Block->Entities.push_back(std::move(entity));
    if (OnCreate)
        OnCreate(e);
    Loads(e);
    return e;
}

// Compares addresses only. On success the entity is destroyed, so the caller's pointer must not be
// used again.
bool TsgDXFConverter::DeleteEntity(const TsgDXFLayout& layout, const TsgDXFEntity* entity)
{
    auto& list = layout.Block->Entities;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == entity; });
    if (it == list.end())
        return false;
    list.erase(it);
    DropCaches();
    return true;
}

void TsgDXFConverter::Loads(TsgDXFEntity& entity)
{
    MarkUsed(entity);
    DropCaches();
}

void TsgDXFConverter::DropCaches()
{
    // All blocks are told, since a change in one can also alter the box of a block that inserts
    // it.
    for (const auto& b : blocks_)
        b->Changed();
}

void TsgDXFConverter::MarkUsedLayers()
{
    for (const auto& b : blocks_)
        for (const auto& e : b->Entities)
            MarkUsed(*e);
}

TCadBox TsgDXFConverter::LayoutBox(const TsgDXFLayout& layout) const
{
    if (!layout.Block)
        return {};
    return layout.Block->Box();
}

} // namespace tarn
