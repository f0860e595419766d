#include "display/pdf/PDFTileCache.h"

#include <QPainter>

#include <algorithm>

namespace tarn {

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
    stores_ = 0;
}

QRect TPdfTileCache::TileRect(TIndex index) const
{
    return QRect(index.first * TileSize, index.second * TileSize, TileSize, TileSize)
        .intersected(QRect(QPoint(0, 0), key_.Scaled));
}

QRect TPdfTileCache::Missing(const QRect& visible) const
{
    const QRect onPage = visible.intersected(QRect(QPoint(0, 0), key_.Scaled));
    QRect missing;
    if (onPage.isEmpty())
        return missing;
    for (int row = onPage.top() / TileSize; row <= onPage.bottom() / TileSize; ++row)
        for (int col = onPage.left() / TileSize; col <= onPage.right() / TileSize; ++col)
            if (!tiles_.count({col, row}))
                missing |= TileRect({col, row});
    return missing;
}

void TPdfTileCache::Store(const QRect& area, const QImage& pixels)
{
    if (area.isEmpty() || pixels.size() != area.size())
        return;
    ++stores_;
    for (int row = area.top() / TileSize; row <= area.bottom() / TileSize; ++row) {
        for (int col = area.left() / TileSize; col <= area.right() / TileSize; ++col) {
            const QRect tile = TileRect({col, row});
            if (!area.contains(tile))
                continue;
            tiles_[{col, row}] = TTile{pixels.copy(tile.translated(-area.topLeft())), clock_};
        }
    }
}

void TPdfTileCache::Paint(QPainter& painter, QPoint origin, const QRect& visible)
{
    const QRect onPage = visible.intersected(QRect(QPoint(0, 0), key_.Scaled));
    if (onPage.isEmpty())
        return;
    ++clock_;
    int painted = 0;
    for (int row = onPage.top() / TileSize; row <= onPage.bottom() / TileSize; ++row) {
        for (int col = onPage.left() / TileSize; col <= onPage.right() / TileSize; ++col) {
            auto found = tiles_.find({col, row});
            if (found == tiles_.end())
                continue;
            found->second.LastPainted = clock_;
            ++painted;
            const QRect tile = TileRect({col, row});
            const QRect part = tile.intersected(onPage);
            painter.drawImage(part.translated(origin), found->second.Pixels,
                              part.translated(-tile.topLeft()));
        }
    }
    // The tiles of the view itself stay, however large the screen.
    while (static_cast<int>(tiles_.size()) > std::max(MaxTiles, painted))
        DropOldest();
}

void TPdfTileCache::DropOldest()
{
    auto oldest = std::min_element(tiles_.begin(), tiles_.end(), [](const auto& a, const auto& b) {
        return a.second.LastPainted < b.second.LastPainted;
    });
    if (oldest != tiles_.end())
        tiles_.erase(oldest);
}

} // namespace tarn
