#pragma once
// TRasterPyramid: reduced copies of one raster bitmap, from which a reduced view of a huge page
// is painted at the cost of the visible part.

#include "platform/raster/RasterBitmap.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarn {

// Level k is the bitmap reduced by 2^k in each direction (rounded up), as 8-bit grey for grey
// bitmaps and 32-bit colour otherwise. Level 2 holds the mean of each 4 x 4 block of the
// bitmap, every further level the mean of each 2 x 2 block of the level above (smaller blocks
// at the right and bottom edges; means round halves up). Levels 2 and up exist; level 0 is the
// bitmap itself.
//
// The first level asked for is built alone, so that the first paint of a page waits for
// nothing else; the larger levels above it are then built on a worker thread and taken over
// by the next call that finds them done or needs one of them. Every member is called on one
// thread (the user-interface thread); the worker reads its own copy of the bitmap and writes
// only images of its own.
class TRasterPyramid {
public:
    static constexpr int kFirstLevel = 2;

    TRasterPyramid();
    ~TRasterPyramid(); // stops the worker
    TRasterPyramid(const TRasterPyramid&) = delete;
    TRasterPyramid& operator=(const TRasterPyramid&) = delete;

    // Follows bitmap: the levels are dropped when its pixels differ from those attached last.
    void Attach(const TRasterBitmap& bitmap);
    void Clear();
    // The level, built when missing; null for k < kFirstLevel, when nothing is attached, or
    // when memory runs out. The pointer stays valid until the next call of any member.
    const QImage* Level(int k);
    // The deepest level worth building (the bitmap's longer side reduced to at least 1).
    int MaxLevel() const;
    // Bytes of the levels taken over so far.
    int64_t MemoryBytes() const;

private:
    struct Worker;

    QImage* Built(int k);
    void TakeOverWorker(bool wait);
    void StopWorker();
    void StartWorker(int last);

    TRasterBitmap source_;
    qint64 key_ = 0;
    bool grey_ = true;
    std::vector<QImage> levels_; // index k - kFirstLevel; a null image is a level not built
    std::unique_ptr<Worker> worker_;
};

} // namespace tarn
