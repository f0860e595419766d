#include "display/pdf/PDFTileCache.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tarn {
namespace {

constexpr int T = TPdfTileCache::TileSize;

// The pixels of a page whose every pixel tells its own position: red = x % 256, green =
// y % 256, blue = (x / 256) * 16 + y / 256.
QRgb PagePixel(int x, int y)
{
    return qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256);
}

QImage PagePixels(const QRect& area)
{
    QImage img(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            img.setPixel(x, y, PagePixel(area.left() + x, area.top() + y));
    return img;
}

// Renders what is missing of visible, as a viewer does; answers the rectangle rendered.
QRect Fill(TPdfTileCache& cache, const QRect& visible)
{
    const QRect missing = cache.Missing(visible);
    if (!missing.isEmpty())
        cache.Store(missing, PagePixels(missing));
    return missing;
}

TPdfTileCache::TKey Key(QSize scaled, int page = 1)
{
    return {1, page, scaled, 0};
}

// Pixels of device that differ from the page's where visible lands with origin, or from black
// elsewhere.
int WrongPixels(const QImage& device, QPoint origin, const QRect& visible)
{
    int wrong = 0;
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            const QPoint page = QPoint(x, y) - origin;
            const QRgb expected =
                visible.contains(page) ? PagePixel(page.x(), page.y()) : qRgb(0, 0, 0);
            wrong += device.pixel(x, y) != expected;
        }
    }
    return wrong;
}

TEST(PDFTileCacheTest, MissingCoversWholeTilesClippedToThePage)
{
    TPdfTileCache cache;
    cache.Select(Key(QSize(3 * T + 40, 2 * T + 10)));
    const struct {
        QRect Visible;
        QRect Missing;
    } cases[] = {
        {QRect(10, 10, 20, 20), QRect(0, 0, T, T)},
        {QRect(T - 1, 0, 2, 1), QRect(0, 0, 2 * T, T)},
        {QRect(2 * T + 5, T + 5, 500, 500), QRect(2 * T, T, T + 40, T + 10)},
        {QRect(-50, -50, 60, 60), QRect(0, 0, T, T)},
        {QRect(5000, 0, 10, 10), QRect()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache.Missing(c.Visible), c.Missing) << c.Visible.x() << "," << c.Visible.y();
}

TEST(PDFTileCacheTest, APanRendersOnlyTheTilesComingIntoView)
{
    TPdfTileCache cache;
    cache.Select(Key(QSize(10 * T, 10 * T)));
    const QRect view(100, 100, 3 * T, 2 * T);
    EXPECT_EQ(Fill(cache, view), QRect(0, 0, 4 * T, 3 * T));
    EXPECT_EQ(cache.StoreCount(), 1);
    EXPECT_TRUE(cache.Missing(view).isEmpty());
    // Panned right by less than a tile: one column more.
    EXPECT_EQ(Fill(cache, view.translated(200, 0)), QRect(4 * T, 0, T, 3 * T));
    // Panned back: nothing to render.
    EXPECT_TRUE(Fill(cache, view).isEmpty());
    EXPECT_EQ(cache.StoreCount(), 2);
}

TEST(PDFTileCacheTest, PaintShowsThePagePixelsOfTheVisibleRectangleOnly)
{
    TPdfTileCache cache;
    cache.Select(Key(QSize(3 * T, 3 * T)));
    const QRect visible(T - 30, T - 20, 100, 60); // across four tiles
    Fill(cache, visible);
    QImage device(300, 200, QImage::Format_RGB32);
    device.fill(Qt::black);
    const QPoint origin(50 - visible.left(), 40 - visible.top()); // visible lands at (50, 40)
    {
        QPainter painter(&device);
        cache.Paint(painter, origin, visible);
    }
    EXPECT_EQ(WrongPixels(device, origin, visible), 0);
}

TEST(PDFTileCacheTest, AnotherPageZoomOrVisibilityDropsTheTiles)
{
    TPdfTileCache cache;
    const QRect view(0, 0, 10, 10);
    cache.Select(Key(QSize(1000, 1000)));
    Fill(cache, view);
    cache.Select(Key(QSize(1000, 1000)));
    EXPECT_EQ(cache.TileCount(), 1);
    const TPdfTileCache::TKey others[] = {
        {2, 1, QSize(1000, 1000), 0},
        {1, 2, QSize(1000, 1000), 0},
        {1, 1, QSize(1001, 1000), 0},
        {1, 1, QSize(1000, 1000), 1},
    };
    for (const auto& key : others) {
        cache.Select(Key(QSize(1000, 1000)));
        Fill(cache, view);
        cache.Select(key);
        EXPECT_EQ(cache.TileCount(), 0);
        EXPECT_EQ(cache.StoreCount(), 0);
        EXPECT_FALSE(cache.Missing(view).isEmpty());
    }
}

TEST(PDFTileCacheTest, TilesPaintedLongestAgoGoFirstButNeverThoseInView)
{
    TPdfTileCache cache;
    cache.Select(Key(QSize(100 * T, 100 * T)));
    QImage device(10, 10, QImage::Format_RGB32);
    QPainter painter(&device);
    // One tile per view, MaxTiles + 10 views along a row.
    for (int i = 0; i < TPdfTileCache::MaxTiles + 10; ++i) {
        const QRect view((i % 100) * T, (i / 100) * T, 10, 10);
        Fill(cache, view);
        cache.Paint(painter, QPoint(), view);
    }
    EXPECT_EQ(cache.TileCount(), TPdfTileCache::MaxTiles);
    EXPECT_FALSE(cache.Missing(QRect(0, 0, 10, 10)).isEmpty()); // the first went
    EXPECT_TRUE(cache.Missing(QRect(T * 20, 0, 10, 10)).isEmpty());
    // A view larger than the whole allowance keeps all of its tiles.
    const QRect huge(0, 0, 20 * T, 20 * T);
    Fill(cache, huge);
    cache.Paint(painter, QPoint(), huge);
    EXPECT_EQ(cache.TileCount(), 400);
    EXPECT_TRUE(cache.Missing(huge).isEmpty());
}

TEST(PDFTileCacheTest, ViewsOverTilesOfSeveralRendersShowThePagePixels)
{
    // Tiles of one render are painted together; after diagonal pans a view holds tiles of
    // several renders, some stored over again, and edge tiles clipped to the page.
    for (const int side : {T, 64, 50}) {
        TPdfTileCache cache(side);
        const QSize page(7 * side + 13, 6 * side + 5);
        cache.Select(Key(page));
        const QRect views[] = {QRect(side / 2, side / 3, 3 * side, 2 * side),
                               QRect(side + side / 2, side + 7, 3 * side, 2 * side),
                               QRect(side / 4, 2 * side + 3, 7 * side, 4 * side),
                               QRect(0, 0, page.width(), page.height())};
        for (const QRect& view : views) {
            Fill(cache, view);
            QImage device(page.width() + 40, page.height() + 30, QImage::Format_RGB32);
            device.fill(Qt::black);
            const QPoint origin(20 - view.left() / 2, 10 - view.top() / 2);
            {
                QPainter painter(&device);
                cache.Paint(painter, origin, view);
            }
            EXPECT_EQ(WrongPixels(device, origin, view.intersected(QRect(QPoint(), page))), 0)
                << "side " << side << ", view at " << view.x() << "," << view.y();
        }
        EXPECT_EQ(cache.StoreCount(), 4) << side;
    }
}

TEST(PDFTileCacheTest, ATileKeptFromAMostlyDroppedRenderPaintsAndHoldsOnlyItself)
{
    for (const int side : {T, 64}) {
        TPdfTileCache cache(side);
        cache.Select(Key(QSize(200 * side, 200 * side)));
        QImage device(side, side, QImage::Format_RGB32);
        QPainter painter(&device);
        // Sixteen tiles in one render, of which the first stays in view throughout.
        const QRect kept(0, 0, side, side);
        Fill(cache, QRect(0, 0, 4 * side, 4 * side));
        const qint64 allowance = qint64(TPdfTileCache::MaxTiles) * T * T * 4;
        const qint64 tileBytes = qint64(side) * side * 4;
        for (int i = 0; i < allowance / tileBytes + 20; ++i) {
            const QRect view((i % 190 + 10) * side, (i / 190 + 10) * side, 5, 5);
            Fill(cache, view);
            cache.Paint(painter, QPoint(), view);
            cache.Paint(painter, QPoint(), kept);
        }
        painter.end();
        EXPECT_TRUE(cache.Missing(kept).isEmpty()) << side;
        EXPECT_FALSE(cache.Missing(QRect(side, 0, 1, 1)).isEmpty()) << side;
        // The render it came from is gone: every render held is one tile's size.
        EXPECT_LE(cache.HeldBytes(), allowance) << side;
        EXPECT_EQ(cache.HeldBytes(), cache.TileCount() * tileBytes) << side;

        QImage shown(side + 10, side + 10, QImage::Format_RGB32);
        shown.fill(Qt::black);
        {
            QPainter again(&shown);
            cache.Paint(again, QPoint(5, 5), kept);
        }
        EXPECT_EQ(WrongPixels(shown, QPoint(5, 5), kept), 0) << side;
    }
}

} // namespace
} // namespace tarn
