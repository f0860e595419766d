#pragma once
// The tiles of one PDF page rendered at one zoom, kept while the view pans. Coordinates are
// pixels of the page scaled to the zoom shown (origin at the page's top left corner); the page
// is cut into squares of the cache's tile side from that origin, the last row and column
// clipped to the page.
//
// A viewer asks which part of its visible rectangle has no tiles yet (Missing), renders that
// rectangle in one call to the PDF library (the library reads the whole page for every call,
// so one call for all missing tiles costs one such read), hands the pixels over (Store) and
// paints the visible rectangle from the tiles (Paint). Tiles of another page, zoom or layer
// visibility are dropped at once (Select); beyond the memory of MaxTiles tiles of TileSize,
// those painted longest ago go after a paint (never those of the view painted).
//
// The tiles of one Store are views into the pixels handed over, which stay alive while any of
// them is held: storing copies nothing. Tiles left alone in a mostly dropped render are copied
// out, so that a few old tiles never keep a whole render alive.
//
// Threads: one thread at a time (the user-interface thread in the viewer).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class QPainter;

namespace tarn {

class TPdfTileCache {
public:
    // The tile side unless the owner chooses another.
    static constexpr int TileSize = 256;
    // The memory kept: as much as 256 tiles of 256 x 256 at 32 bits, 64 MB, a 4K screen's
    // view and a ring around it, whatever the tile side.
    static constexpr int MaxTiles = 256;

    // tileSide: smaller tiles keep the first render of a view closer to the view's own size,
    // at the cost of more tiles to look up and paint.
    explicit TPdfTileCache(int tileSide = TileSize);

    // What the tiles show: a page of a document at a scaled size and a visibility count.
    struct TKey {
        int Document = -1;
        int Page = 0;
        QSize Scaled;
        int Visibility = -1;
        friend bool operator==(const TKey&, const TKey&) = default;
    };

    // Keeps the tiles when key is what they show, else drops them all.
    void Select(const TKey& key);
    // The smallest rectangle, made of whole tiles clipped to the page, that covers every tile
    // of visible (scaled page pixels) not held yet; empty when all are held.
    QRect Missing(const QRect& visible) const;
    // Takes the tiles of area (a rectangle Missing answered) from pixels, which hold exactly
    // that area; pixels is shared, not copied.
    void Store(const QRect& area, const QImage& pixels);
    // Paints the held tiles' pixels of visible (scaled page pixels) with the page's top left
    // corner at origin on the painter's device; nothing outside visible is touched.
    void Paint(QPainter& painter, QPoint origin, const QRect& visible);
    // Drops every tile.
    void Clear();

    const TKey& Key() const { return key_; }
    int TileSide() const { return side_; }
    int TileCount() const { return static_cast<int>(tiles_.size()); }
    // Bytes of the renders the tiles hold (a render counts whole while any tile uses it).
    qint64 HeldBytes() const { return heldBytes_; }
    // Calls of Store since the tiles were last dropped: how many renders the view needed.
    int StoreCount() const { return stores_; }

private:
    // The pixels of one Store, and the page pixels its tiles still show.
    struct TRender {
        QImage Pixels;
        QPoint At; // the page pixel of Pixels' top left corner
        qint64 LiveArea = 0;
    };
    struct TTile {
        std::shared_ptr<TRender> Source;
        uint64_t LastPainted = 0;
    };
    using TIndex = std::pair<int, int>; // column, row

    QRect TileRect(TIndex index) const;
    // Holds tile for index, letting go of the render it showed before.
    void Put(TIndex index, TTile tile);
    // The tile no longer shows its render's pixels.
    void Release(TIndex index, const TTile& tile);
    // Drops the tiles painted longest ago until the renders fit the memory allowed, then
    // copies out the tiles of renders that are mostly dropped.
    void Shrink();

    int side_;
    TKey key_;
    std::map<TIndex, TTile> tiles_;
    qint64 heldBytes_ = 0;
    uint64_t clock_ = 0;
    int stores_ = 0;
};

} // namespace tarn
