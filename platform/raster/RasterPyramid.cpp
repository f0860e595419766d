#include "platform/raster/RasterPyramid.h"
#include "platform/qt/LargeImage.h"

#include <QList>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace tarn {

namespace {

constexpr int kMaxPyramidThreads = 8;
// Below this many pixels in the first level built, threads cost more than they save.
constexpr int64_t kParallelPixels = 256 * 256;

int RoundedMean(int64_t sum, int64_t n)
{
    return static_cast<int>((sum + n / 2) / n);
}

// Runs work(begin, end, scratch) over [0, count) in chunks handed out one at a time, on the
// calling thread and, when parallel, on helpers, so a thread slowed down by a busy machine holds
// up only the chunk it has. The rows a chunk writes are its own; scratch is scratchBytes of
// the thread's own, uninitialised. Stops early when stop (may be null) is set and then answers
// false. The first exception of any thread is rethrown here once all have stopped.
template <typename Work>
bool ParallelChunks(int count, int chunk, bool parallel, size_t scratchBytes,
                    const std::atomic<bool>* stop, const Work& work)
{
    const int chunks = (count + chunk - 1) / chunk;
    const int threads =
        parallel ? std::min(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                       kMaxPyramidThreads),
                            chunks)
                 : 1;
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto run = [&] {
        try {
            const auto scratch = std::make_unique_for_overwrite<uchar[]>(scratchBytes);
            for (int c = next++; c < chunks; c = next++) {
                if (stop && stop->load(std::memory_order_relaxed)) {
                    stopped = true;
                    break;
                }
                work(c * chunk, std::min(count, (c + 1) * chunk), scratch.get());
            }
        } catch (...) {
            next = chunks;
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(static_cast<size_t>(threads - 1));
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back(run);
    } catch (const std::exception&) {
        // No more threads to be had: the ones started and this one do the work.
    }
    run();
    for (std::thread& t : helpers)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}

// Rows of one level: the rows from firstRow on, stride bytes apart (a whole level, or the
// rows of it one band needs).
struct PlaneIn {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    int firstRow = 0;

    const uchar* Row(int y) const { return bits + static_cast<qsizetype>(y - firstRow) * stride; }
};

struct PlaneOut {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    int firstRow = 0;

    uchar* Row(int y) const { return bits + static_cast<qsizetype>(y - firstRow) * stride; }
    PlaneIn In() const { return {bits, stride, width, height, firstRow}; }
};

// A bilevel page (Format_Mono, first pixel in the high bit) read as two greys.
struct MonoPage {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    uint8_t grey0 = 0;     // colour-table entry 0
    uint8_t grey1 = 0;     // colour-table entry 1
    uint8_t full[17] = {}; // mean of a whole 4 x 4 block with n pixels of entry 1
};

MonoPage MonoPageOf(const QImage& pixels)
{
    MonoPage page;
    page.bits = pixels.constBits();
    page.stride = pixels.bytesPerLine();
    page.width = pixels.width();
    page.height = pixels.height();
    const QList<QRgb> table = pixels.colorTable();
    page.grey0 = static_cast<uint8_t>(qGray(table.value(0)));
    page.grey1 = static_cast<uint8_t>(qGray(table.value(1)));
    for (int on = 0; on <= 16; ++on)
        page.full[on] = static_cast<uint8_t>(
            RoundedMean(int64_t{page.grey0} * (16 - on) + int64_t{page.grey1} * on, 16));
    return page;
}

// Level 2 rows [r0, r1) of a bilevel page, eight bytes (sixteen blocks) of four rows at a
// time without expanding the bits. Runs of paper or of ink (most of a scan) are filled
// directly: a block all of one entry has that entry's grey whatever its size.
void ReduceMonoRows(const MonoPage& page, int r0, int r1, const PlaneOut& out)
{
    const int w = page.width;
    const int rowBytes = (w + 7) / 8;
    const int words = (rowBytes + 7) / 8;
    // The last byte of a row may hold bits past the width.
    const auto lastMask = static_cast<uint8_t>(w % 8 ? 0xFF << (8 - w % 8) : 0xFF);
    const int wholeBlocks = w / 4; // level 2 columns whose blocks are 4 pixels wide
    for (int oy = r0; oy < r1; ++oy) {
        const int rows = std::min(4, page.height - oy * 4);
        const uchar* lines[4] = {};
        for (int r = 0; r < rows; ++r)
            lines[r] = page.bits + static_cast<qsizetype>(oy * 4 + r) * page.stride;
        uchar* dst = out.Row(oy);
        for (int j = 0; j < words; ++j) {
            const int bytes = std::min(8, rowBytes - j * 8);
            const bool rowEnd = j == words - 1;
            uint64_t v[4] = {};
            uint64_t any = 0, all = ~uint64_t{0};
            // Four rows read side by side are more streams than the hardware prefetches well
            // on every machine; asking for the bytes a few words ahead keeps the loads from
            // waiting on memory.
            for (int r = 0; r < rows; ++r)
                __builtin_prefetch(lines[r] + j * 8 + 512);
            for (int r = 0; r < rows; ++r) {
                std::memcpy(&v[r], lines[r] + j * 8, static_cast<size_t>(bytes));
                if (rowEnd)
                    v[r] &= ~(uint64_t{0xFF} << (8 * (bytes - 1))) |
                            (uint64_t{lastMask} << (8 * (bytes - 1)));
                any |= v[r];
                all &= v[r];
            }
            const int x0 = j * 16, x1 = std::min(x0 + 2 * bytes, out.width);
            if (any == 0) {
                std::memset(dst + x0, page.grey0, static_cast<size_t>(x1 - x0));
                continue;
            }
            if (all == ~uint64_t{0}) {
                std::memset(dst + x0, page.grey1, static_cast<size_t>(x1 - x0));
                continue;
            }
            // Bits per nibble, then the nibbles of every byte apart: byte b of left holds the
            // count of its left four pixels over the rows, byte b of right its right four.
            uint64_t left = 0, right = 0;
            for (int r = 0; r < rows; ++r) {
                uint64_t c = v[r] - ((v[r] >> 1) & 0x5555555555555555ull);
                c = (c & 0x3333333333333333ull) + ((c >> 2) & 0x3333333333333333ull);
                right += c & 0x0F0F0F0F0F0F0F0Full;
                left += (c >> 4) & 0x0F0F0F0F0F0F0F0Full;
            }
            if (rows == 4 && x1 <= wholeBlocks) {
                for (int x = x0; x < x1; ++x) {
                    const int b = (x - x0) >> 1;
                    const uint64_t counts = (x - x0) & 1 ? right : left;
                    dst[x] = page.full[(counts >> (8 * b)) & 0xFF];
                }
                continue;
            }
            for (int x = x0; x < x1; ++x) {
                const int b = (x - x0) >> 1;
                const int on = static_cast<int>((((x - x0) & 1 ? right : left) >> (8 * b)) & 0xFF);
                const int n = rows * std::min(4, w - x * 4);
                dst[x] = static_cast<uchar>(
                    RoundedMean(int64_t{page.grey0} * (n - on) + int64_t{page.grey1} * on, n));
            }
        }
    }
}

// Level 2 rows [r0, r1) of any other bitmap, read row by row as grey (Channels 1) or as
// colour (Channels 4, B G R A in memory, the level opaque).
template <int Channels>
void ReduceRows(const TRasterBitmap& source, int r0, int r1, const PlaneOut& out)
{
    const int w = source.Width(), h = source.Height();
    std::vector<uint8_t> row(static_cast<size_t>(w) * Channels);
    std::vector<uint32_t> sums(static_cast<size_t>(out.width) * Channels);
    for (int oy = r0; oy < r1; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        const int rows = std::min(4, h - oy * 4);
        for (int r = 0; r < rows; ++r) {
            if constexpr (Channels == 1)
                source.ReadRowGrey(oy * 4 + r, 0, w, row.data());
            else
                source.ReadRowRgb(oy * 4 + r, 0, w, reinterpret_cast<QRgb*>(row.data()));
            const uint8_t* in = row.data();
            uint32_t* sum = sums.data();
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < Channels; ++c)
                    sum[(x >> 2) * Channels + c] += in[x * Channels + c];
        }
        uchar* dst = out.Row(oy);
        for (int x = 0; x < out.width; ++x) {
            const int n = rows * std::min(4, w - x * 4);
            for (int c = 0; c < Channels; ++c)
                dst[x * Channels + c] =
                    static_cast<uchar>(RoundedMean(sums[static_cast<size_t>(x * Channels + c)], n));
            if constexpr (Channels == 4)
                dst[x * 4 + 3] = 0xFF;
        }
    }
}

// Rows [r0, r1) of the level below in: each pixel the mean of a 2 x 2 block. A block cut by
// the right or bottom edge repeats its pixels, which gives the mean of the pixels it has.
template <int Channels> void HalveRows(const PlaneIn& in, int r0, int r1, const PlaneOut& out)
{
    const int pairs = in.width / 2;
    for (int oy = r0; oy < r1; ++oy) {
        const uchar* a = in.Row(oy * 2);
        const uchar* b = in.Row(std::min(oy * 2 + 1, in.height - 1));
        uchar* dst = out.Row(oy);
        for (int x = 0; x < pairs * Channels; ++x) {
            const int i = (x / Channels) * 2 * Channels + x % Channels;
            dst[x] = static_cast<uchar>((a[i] + a[i + Channels] + b[i] + b[i + Channels] + 2) >> 2);
        }
        if (in.width % 2)
            for (int c = 0; c < Channels; ++c) {
                const int i = (in.width - 1) * Channels + c;
                dst[pairs * Channels + c] = static_cast<uchar>((2 * a[i] + 2 * b[i] + 2) >> 2);
            }
    }
}

void Halve(bool grey, const PlaneIn& in, int r0, int r1, const PlaneOut& out)
{
    if (grey)
        HalveRows<1>(in, r0, r1, out);
    else
        HalveRows<4>(in, r0, r1, out);
}

// Computes `count` levels below `above` (the bitmap when above is null, the first of them then
// being level 2). made receives every level when keepAll, else only the deepest; the others
// are computed only in the rows one band needs. Levels are made in bands of rows of the
// deepest one: a band's rows of every level are computed while the rows above them are still
// in the cache. Answers false when a level's image cannot be had or stop is set.
bool ComputeLevels(const TRasterBitmap& source, bool grey, const PlaneIn* above, int count,
                   bool keepAll, bool parallel, const std::atomic<bool>* stop,
                   std::vector<QImage>& made)
{
    const QImage::Format format = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    const int channels = grey ? 1 : 4;
    const int last = count - 1;
    const int chunk = std::max(1, 32 >> last);
    std::vector<PlaneOut> planes;
    // Bytes of scratch a band needs for the levels not kept, and where each level's rows start.
    std::vector<size_t> scratchAt;
    size_t scratchBytes = 0;
    int w = above ? (above->width + 1) / 2 : (source.Width() + 3) / 4;
    int h = above ? (above->height + 1) / 2 : (source.Height() + 3) / 4;
    made.clear();
    for (int i = 0; i < count; ++i) {
        PlaneOut plane{nullptr, qsizetype{w} * channels, w, h, 0};
        scratchAt.push_back(scratchBytes);
        if (keepAll || i == last) {
            made.push_back(NewImage(w, h, format));
            if (made.back().isNull())
                return false;
            plane.bits = made.back().bits();
            plane.stride = made.back().bytesPerLine();
        } else {
            scratchBytes += static_cast<size_t>(plane.stride) * static_cast<size_t>(chunk)
                            << (last - i);
        }
        planes.push_back(plane);
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    const bool mono = !above && source.Pixels.format() == QImage::Format_Mono && grey;
    const MonoPage page = mono ? MonoPageOf(source.Pixels) : MonoPage{};
    const auto band = [&](int begin, int end, uchar* scratch) {
        PlaneIn previous;
        for (int i = 0; i < count; ++i) {
            PlaneOut out = planes[static_cast<size_t>(i)];
            const int shift = last - i;
            const int r0 = static_cast<int>(int64_t{begin} << shift);
            const int r1 = static_cast<int>(std::min<int64_t>(int64_t{end} << shift, out.height));
            if (!out.bits) {
                out.bits = scratch + scratchAt[static_cast<size_t>(i)];
                out.firstRow = r0;
            }
            if (i > 0)
                Halve(grey, previous, r0, r1, out);
            else if (above)
                Halve(grey, *above, r0, r1, out);
            else if (mono)
                ReduceMonoRows(page, r0, r1, out);
            else if (grey)
                ReduceRows<1>(source, r0, r1, out);
            else
                ReduceRows<4>(source, r0, r1, out);
            previous = out.In();
        }
    };
    return ParallelChunks(planes.back().height, chunk, parallel, scratchBytes, stop, band);
}

// ComputeLevels, answering false as well when any other memory it needs runs out.
bool BuildLevels(const TRasterBitmap& source, bool grey, const PlaneIn* above, int count,
                 bool keepAll, bool parallel, const std::atomic<bool>* stop,
                 std::vector<QImage>& made)
{
    try {
        return ComputeLevels(source, grey, above, count, keepAll, parallel, stop, made);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WorthThreads(const TRasterBitmap& source, const PlaneIn* above)
{
    const int64_t pixels = above ? int64_t{above->width} * above->height / 4
                                 : int64_t{source.Width()} * source.Height() / 16;
    return pixels >= kParallelPixels;
}

PlaneIn PlaneOf(const QImage& level)
{
    return {level.constBits(), level.bytesPerLine(), level.width(), level.height(), 0};
}

} // namespace

// The shallower levels built after the first: levels kFirstLevel..last, made from a copy of
// the bitmap (sharing its pixels) into images of its own.
struct TRasterPyramid::Worker {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    int last = 0;
    bool ok = false;
    std::vector<QImage> levels;
    std::thread thread;
};

TRasterPyramid::TRasterPyramid() = default;

TRasterPyramid::~TRasterPyramid()
{
    StopWorker();
}

void TRasterPyramid::Attach(const TRasterBitmap& bitmap)
{
    const qint64 key = bitmap.Pixels.cacheKey();
    if (source_.Allocated() && key == key_ &&
        bitmap.Pixels.colorTable() == source_.Pixels.colorTable() &&
        bitmap.BitsPerPixel == source_.BitsPerPixel)
        return;
    StopWorker();
    levels_.clear();
    source_ = bitmap;
    key_ = key;
    grey_ = bitmap.IsGreyView();
}

void TRasterPyramid::Clear()
{
    StopWorker();
    levels_.clear();
    source_ = TRasterBitmap();
    key_ = 0;
}

int TRasterPyramid::MaxLevel() const
{
    const int longer = std::max(source_.Width(), source_.Height());
    int k = 0;
    while ((1 << (k + 1)) <= longer && k < 30)
        ++k;
    return std::max(k, kFirstLevel);
}

int64_t TRasterPyramid::MemoryBytes() const
{
    int64_t total = 0;
    for (const QImage& img : levels_)
        total += img.sizeInBytes();
    return total;
}

QImage* TRasterPyramid::Built(int k)
{
    const auto index = static_cast<size_t>(k - kFirstLevel);
    return index < levels_.size() && !levels_[index].isNull() ? &levels_[index] : nullptr;
}

const QImage* TRasterPyramid::Level(int k)
{
    if (k < kFirstLevel || !source_.Allocated())
        return nullptr;
    TakeOverWorker(worker_ && k <= worker_->last && !Built(k));
    if (QImage* level = Built(k))
        return level;
    if (levels_.size() <= static_cast<size_t>(k - kFirstLevel))
        levels_.resize(static_cast<size_t>(k - kFirstLevel) + 1);
    int from = k - 1;
    while (from >= kFirstLevel && !Built(from))
        --from;
    std::vector<QImage> made;
    if (from >= kFirstLevel) {
        // The smaller levels below a built one are cheap: all of them are kept.
        const PlaneIn above = PlaneOf(*Built(from));
        if (!BuildLevels(source_, grey_, &above, k - from, true, WorthThreads(source_, &above),
                         nullptr, made))
            return nullptr;
        for (int i = 0; i < k - from; ++i)
            levels_[static_cast<size_t>(from + 1 + i - kFirstLevel)] =
                std::move(made[static_cast<size_t>(i)]);
    } else {
        if (!BuildLevels(source_, grey_, nullptr, k - kFirstLevel + 1, false,
                         WorthThreads(source_, nullptr), nullptr, made))
            return nullptr;
        levels_[static_cast<size_t>(k - kFirstLevel)] = std::move(made.back());
        if (k > kFirstLevel && !worker_)
            StartWorker(k - 1);
    }
    return Built(k);
}

void TRasterPyramid::StartWorker(int last)
{
    auto worker = std::make_unique<Worker>();
    worker->last = last;
    Worker* w = worker.get();
    try {
        worker->thread = std::thread([w, source = source_, grey = grey_] {
            w->ok = BuildLevels(source, grey, nullptr, w->last - kFirstLevel + 1, true, false,
                                &w->stop, w->levels);
            w->done = true;
        });
    } catch (const std::system_error&) {
        return; // no thread to be had: the levels are built when asked for
    }
    worker_ = std::move(worker);
}

void TRasterPyramid::TakeOverWorker(bool wait)
{
    if (!worker_ || (!wait && !worker_->done))
        return;
    worker_->thread.join();
    if (worker_->ok)
        for (size_t i = 0; i < worker_->levels.size(); ++i)
            if (i < levels_.size() && levels_[i].isNull())
                levels_[i] = std::move(worker_->levels[i]);
    worker_.reset();
}

void TRasterPyramid::StopWorker()
{
    if (!worker_)
        return;
    worker_->stop = true;
    worker_->thread.join();
    worker_.reset();
}

} // namespace tarn
