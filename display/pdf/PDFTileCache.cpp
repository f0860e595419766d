/*
 * Keeps rendered pixels of one page at one scale as square tiles and paints the view from them.
 * Select drops everything when the key changes, Missing tells what still has to be rendered, Store
 * cuts a render into tiles, and Paint draws them and trims the cache when it is over budget. Tiles
 * share the image they came from, so memory is counted per render: LiveArea is the area its tiles
 * still use, and heldBytes_ must follow it.
 */
#include "display/pdf/PDFTileCache.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace tarn {

namespace {

constexpr qint64 kTileCacheBudgetBytes =
    qint64(TPdfTileCache::MaxTiles) * TPdfTileCache::TileSize * TPdfTileCache::TileSize * 4;

qint64 AreaOf(const QRect& r)
{
    return qint64(r.width()) * r.height();
}

} // namespace

// At least 1, because tile indexes are found by dividing by side_.
TPdfTileCache::TPdfTileCache(int tileSide) : side_(std::max(1, tileSide)) {}

void TPdfTileCache::Select(const TKey& key)
{
    if (key == key_)
        return;
    Clear();
    key_ = key;
}

void TPdfTileCache::Clear()
{
    tiles_.clear();
    heldBytes_ = 0;
    stores_ = 0;
}

// Tiles at the right and bottom edges are cut to the page: with side 256 and a width of 600,
// column 2 is 88 pixels wide.
QRect TPdfTileCache::TileRect(TIndex index) const
{
    return QRect(index.first * side_, index.second * side_, side_, side_)
        .intersected(QRect(QPoint(0, 0), key_.Scaled));
}

// Gives one rectangle around all missing tiles, so it may also cover tiles already held.
QRect TPdfTileCache::Missing(const QRect& visible) const
{
    const QRect onPage = visible.intersected(QRect(QPoint(0, 0), key_.Scaled));
    QRect missing;
    if (onPage.isEmpty())
        return missing;
    for (int row = onPage.top() / side_; row <= onPage.bottom() / side_; ++row)
        for (int col = onPage.left() / side_; col <= onPage.right() / side_; ++col)
            if (!tiles_.count({col, row}))
                missing |= TileRect({col, row});
    return missing;
}

// Only does the accounting; the caller then replaces or erases the tile. A render's bytes are
// given back when its last tile goes.
void TPdfTileCache::Release(TIndex index, const TTile& tile)
{
    TRender& render = *tile.Source;
    render.LiveArea -= AreaOf(TileRect(index));
    if (render.LiveArea <= 0)
        heldBytes_ -= render.Pixels.sizeInBytes();
}

void TPdfTileCache::Put(TIndex index, TTile tile)
{
    // Added before the old tile is released, so replacing a tile by one of the same render cannot
    // bring LiveArea to zero in between.
    tile.Source->LiveArea += AreaOf(TileRect(index));
    auto [at, added] = tiles_.try_emplace(index);
    if (!added)
        Release(index, at->second);
    at->second = std::move(tile);
}

void TPdfTileCache::Store(const QRect& area, const QImage& pixels)
{
    if (area.isEmpty() || pixels.size() != area.size())
        return;
    ++stores_;
    auto render = std::make_shared<TRender>(TRender{pixels, area.topLeft(), 0});
    for (int row = area.top() / side_; row <= area.bottom() / side_; ++row)
        for (int col = area.left() / side_; col <= area.right() / side_; ++col)
            if (area.contains(TileRect({col, row})))
                Put({col, row}, TTile{render, clock_});
    if (render->LiveArea > 0)
        heldBytes_ += render->Pixels.sizeInBytes();
}

void TPdfTileCache::Paint(QPainter& painter, QPoint origin, const QRect& visible)
{
    const QRect onPage = visible.intersected(QRect(QPoint(0, 0), key_.Scaled));
    if (onPage.isEmpty())
        return;
    ++clock_;
    // Neighbouring tiles of one render along a row are painted in one call.
    QRect run;
    const TRender* runSource = nullptr;
    auto flush = [&] {
        if (runSource)
            painter.drawImage(run.translated(origin), runSource->Pixels,
                              run.translated(-runSource->At));
        runSource = nullptr;
    };
    for (int row = onPage.top() / side_; row <= onPage.bottom() / side_; ++row) {
        for (int col = onPage.left() / side_; col <= onPage.right() / side_; ++col) {
            auto found = tiles_.find({col, row});
            if (found == tiles_.end()) {
                flush();
                continue;
            }
            found->second.LastPainted = clock_;
            const QRect part = TileRect({col, row}).intersected(onPage);
            // A gap or another source flushes the run, so the united parts are always one unbroken
            // strip.
            if (runSource == found->second.Source.get()) {
                run |= part;
                continue;
            }
            flush();
            runSource = found->second.Source.get();
            run = part;
        }
        flush();
    }
    if (heldBytes_ > kTileCacheBudgetBytes)
        Shrink();
}

void TPdfTileCache::Shrink()
{
    // The tiles of the view itself stay, however large the screen.
    std::vector<std::pair<uint64_t, TIndex>> unseen;
    for (const auto& [index, tile] : tiles_)
        if (tile.LastPainted != clock_)
            unseen.emplace_back(tile.LastPainted, index);
    // Longest unpainted first.
    std::sort(unseen.begin(), unseen.end());
    for (const auto& entry : unseen) {
        if (heldBytes_ <= kTileCacheBudgetBytes)
            break;
        auto found = tiles_.find(entry.second);
        Release(found->first, found->second);
        tiles_.erase(found);
    }
    // A render less than a quarter shown: its tiles get pixels of their own, and it goes.
    for (auto& [index, tile] : tiles_) {
        const TRender& source = *tile.Source;
        // A 1024 by 1024 render with three 256-pixel tiles left is split up; with four, exactly a
        // quarter, it stays.
        if (source.LiveArea * 4 >= AreaOf(source.Pixels.rect()))
            continue;
        const QRect rect = TileRect(index);
        auto own = std::make_shared<TRender>(
            TRender{source.Pixels.copy(rect.translated(-source.At)), rect.topLeft(), 0});
        heldBytes_ += own->Pixels.sizeInBytes();
        // The index already exists, so Put inserts nothing and the loop over tiles_ stays valid.
        Put(index, TTile{std::move(own), tile.LastPainted});
    }
}

} // namespace tarn
