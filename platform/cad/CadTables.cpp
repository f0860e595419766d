/*
 * Works out what drawing needs from named objects: pattern lengths, colours, view rectangles,
 * pictures and the bounds of blocks. A block fills its caches on first use: Index() and the list
 * getters go through BoundEntities(), which for big blocks first calls Box() and
 * BoundPlacedBlocks() so that worker threads find shared bounds ready. The const getters fill
 * these caches without a lock, so a first call must finish before other threads ask.
 */
#include "platform/cad/CadTables.h"

#include "platform/cad/CadParallel.h"
#include "platform/cad/CadTextMetrics.h"
#include "platform/cad/TsgDXFConverter.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarn {

// Gaps are negative, so a plain sum would shrink the length: a dash of 12 and a gap of -6 make 18,
// not 6.
double TsgDXFLineType::Length() const
{
    double total = 0;
    for (double d : Pattern)
        total += std::fabs(d);
    return total;
}

TColor TsgDXFLayer::ColorValue() const
{
    return IsTrueColor(Color) ? (Color & 0x00FFFFFF) : IndexToColor(Color);
}

TsgDXFBlock::TsgDXFBlock() = default;
TsgDXFBlock::~TsgDXFBlock() = default;

const std::vector<std::unique_ptr<TsgDXFEntity>>& TsgDXFBlock::DrawnEntities() const
{
    if (XRef)
        return XRef->ModelLayout().Block->Entities;
    return Entities;
}

namespace {

TCadBox BoxOf(const std::vector<std::unique_ptr<TsgDXFEntity>>& entities, size_t from, size_t to)
{
    const TCadTextMetricsScope measuring;
    TCadBox b;
    // Invisible entities do not widen the block; BoundEntities() makes no such exception.
    for (size_t i = from; i < to; ++i)
        if (!entities[i]->Invisible)
            b.Add(entities[i]->Box());
    return b;
}

} // namespace

void TsgDXFBlock::BoundPlacedBlocks() const
{
    std::vector<const TsgDXFBlock*> placed;
    // The cast relies on inserts and dimensions both being TsgDXFInsert. This block is left out,
    // as its own bounds are under way or already found by the caller.
    for (const auto& e : DrawnEntities())
        if (e->Kind() == ekInsert || e->Kind() == ekDimension)
            if (const TsgDXFBlock* block = static_cast<const TsgDXFInsert&>(*e).Block)
                if (block != this && (placed.empty() || placed.back() != block))
                    placed.push_back(block);
    std::sort(placed.begin(), placed.end());
    placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
    for (const TsgDXFBlock* block : placed)
        block->Box();
}

const TCadBox& TsgDXFBlock::Box() const
{
    // A nested call through an insert of this block gets box_ as it stands, which ends the
    // recursion.
    if (boxValid_ || computing_)
        return box_;
    computing_ = true;
    const auto& entities = DrawnEntities();
    const size_t threads = CadThreads();
    TCadBox b;
    if (entities.size() < CadBoxInPartsFrom || threads < 2) {
        b = BoxOf(entities, 0, entities.size());
    } else {
        // The bounds of the blocks placed here are shared by the parts: found first. Each
        // entity is then bounded by one thread; the union of the parts' bounds is the same
        // in any order (non-finite values are left out).
        BoundPlacedBlocks();
        std::vector<TCadBox> parts(std::min<size_t>(4 * threads, 64));
        const size_t count = parts.size();
        const auto part = [&](size_t k) {
            parts[k] =
                BoxOf(entities, entities.size() * k / count, entities.size() * (k + 1) / count);
        };
        RunInParts(count, part, threads);
        for (const TCadBox& p : parts)
            b.Add(p);
    }
    // Written only once the parts are done, since an insert of this block may read box_ while they
    // run.
    box_ = b;
    boxValid_ = true;
    computing_ = false;
    return box_;
}

namespace {

// How a block's entities are split among threads: the parts and where part k starts.
struct TEntityParts {
    size_t Entities, Count;
    // Neighbouring parts share a bound, so nothing is skipped or taken twice: 10 entities in 4
    // parts start at 0, 2, 5 and 7, and From(4) is 10.
    size_t From(size_t k) const { return Entities * k / Count; }
};

TEntityParts EntityPartsOf(size_t entities, bool inParts)
{
    return {entities, inParts ? std::min<size_t>(4 * CadThreads(), 64) : 1};
}

bool BoundInParts(size_t entities)
{
    return entities >= CadBoxInPartsFrom && CadThreads() >= 2;
}

template <typename Work> void RunEntityParts(const TEntityParts& parts, Work&& work)
{
    if (parts.Count > 1)
        RunInParts(parts.Count, work);
    else
        work(0);
}

} // namespace

void TsgDXFBlock::BoundEntities() const
{
    if (boxesValid_)
        return;
    const auto& entities = DrawnEntities();
    boxes_.assign(entities.size(), TCadBox{});
    const bool inParts = BoundInParts(entities.size());
    if (inParts) {
        // Each entity is bounded by one thread, after this block and the blocks its inserts
        // place (an insert of the block itself asks for this block's bounds).
        Box();
        BoundPlacedBlocks();
    }
    const TEntityParts parts = EntityPartsOf(entities.size(), inParts);
    // One list per part avoids sharing between threads; joined in part order, they keep the
    // positions ascending.
    std::vector<std::vector<uint32_t>> unbounded(parts.Count);
    RunEntityParts(parts, [&](size_t k) {
        const TCadTextMetricsScope measuring;
        for (size_t i = parts.From(k); i < parts.From(k + 1); ++i) {
            if (entities[i]->Unbounded())
                unbounded[k].push_back(static_cast<uint32_t>(i));
            else
                boxes_[i] = entities[i]->Box();
        }
    });
    unbounded_.clear();
    for (const std::vector<uint32_t>& part : unbounded)
        unbounded_.insert(unbounded_.end(), part.begin(), part.end());
    boxesValid_ = true;
}

const TCadSpatialIndex& TsgDXFBlock::Index() const
{
    if (indexValid_)
        return index_;
    BoundEntities();
    // The items in the order of the entities, each part writing its own stretch (unbounded
    // entities have the empty box).
    const TEntityParts parts = EntityPartsOf(boxes_.size(), BoundInParts(boxes_.size()));
    // Part k writes its count into slot k + 1, and the running sum turns counts into starts: 5, 0
    // and 7 valid boxes give 0, 5, 5, 12, so the third part fills items 5 to 11 and 12 is the
    // total.
    std::vector<size_t> firstItem(parts.Count + 1, 0);
    RunEntityParts(parts, [&](size_t k) {
        size_t valid = 0;
        for (size_t i = parts.From(k); i < parts.From(k + 1); ++i)
            valid += boxes_[i].Valid();
        firstItem[k + 1] = valid;
    });
    for (size_t k = 0; k < parts.Count; ++k)
        firstItem[k + 1] += firstItem[k];
    TCadSpatialIndex::Items items(firstItem[parts.Count]);
    RunEntityParts(parts, [&](size_t k) {
        size_t out = firstItem[k];
        for (size_t i = parts.From(k); i < parts.From(k + 1); ++i)
            if (boxes_[i].Valid())
                items[out++] = TCadSpatialIndex::MakeItem(boxes_[i], static_cast<uint32_t>(i));
    });
    index_.Build(std::move(items));
    indexValid_ = true;
    return index_;
}

const std::vector<uint32_t>& TsgDXFBlock::UnboundedEntities() const
{
    BoundEntities();
    return unbounded_;
}

const TLargeVector<TCadBox>& TsgDXFBlock::EntityBoxes() const
{
    BoundEntities();
    return boxes_;
}

// Drops this block's caches only: a block that places this one keeps its own bounds until its
// Changed() is called.
void TsgDXFBlock::Changed()
{
    boxValid_ = false;
    boxesValid_ = false;
    indexValid_ = false;
    index_.Clear();
    unbounded_.clear();
    boxes_.clear();
}

// Y grows upwards, so the top is the centre plus half the height: centre (10, 5), height 4 and
// ratio 2 give left 6, top 7, right 14, bottom 3. ViewTwist is not applied.
TFRect TsgDXFVport::ViewRect() const
{
    double hw = ViewHeight * ViewAspectRatio / 2;
    double hh = ViewHeight / 2;
    return MakeFRect(ViewCenter.X - hw, ViewCenter.Y + hh, ViewCenter.X + hw, ViewCenter.Y - hh);
}

// Defined here because unique_ptr needs the full QImage type to delete it, and the header only
// declares that class.
TsgDXFImageDef::TsgDXFImageDef() = default;
TsgDXFImageDef::~TsgDXFImageDef() = default;

bool TsgDXFImageDef::Loaded() const
{
    return picture_ && !picture_->isNull();
}

bool TsgDXFImageDef::Loads(const std::string& baseFolder)
{
    std::string name = FileName;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    std::filesystem::path path(name);
    if (path.is_relative() && !baseFolder.empty())
        path = std::filesystem::path(baseFolder) / path;
    return !name.empty() && LoadFrom(path.string());
}

bool TsgDXFImageDef::LoadFrom(const std::string& path)
{
    // Cleared first, so that every failure below leaves nothing loaded; a pointer taken earlier
    // from Picture() ends here.
    picture_.reset();
    loadedPath_.clear();
    std::error_code ec;
    // With ec, a file system error counts as no file instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    QImageReader reader(QString::fromStdString(path));
    auto image = std::make_unique<QImage>(reader.read());
    if (image->isNull())
        return false;
    picture_ = std::move(image);
    loadedPath_ = std::filesystem::path(path).lexically_normal().string();
    return true;
}

} // namespace tarn
