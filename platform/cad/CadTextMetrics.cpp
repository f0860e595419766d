#include "platform/cad/CadTextMetrics.h"

#include "platform/cad/CadEntities.h"
#include "platform/cad/CadText.h"

#include <QGuiApplication>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace tarn {
namespace {

// The metrics of the innermost scope of this thread; it lives on the thread's stack.
thread_local const TCadTextMetrics* scopedTextMetrics = nullptr;

// Widths of lines in the text font, for every thread. A line is measured as a whole, as the
// renderer lays it out: the font kerns pairs ("AV") and joins letters, so the width of a line
// is not the sum of its characters' widths. A line is kept from its second measure on (a bit
// a hash marks the lines met once): drawings repeat their room tags and numbers many times,
// while keeping lines met only once would cost more than it saves. Shards keep the threads
// that bound a drawing's parts from waiting on one another; a full shard starts again, which
// bounds the memory.
class TTextWidthCache {
public:
    static TTextWidthCache& Instance()
    {
        static TTextWidthCache cache;
        return cache;
    }

    static size_t Hash(const std::string& line) { return std::hash<std::string>{}(line); }

    // Whether a line of this hash was met before (or another line of the same bits); marks it.
    bool MetBefore(size_t hash)
    {
        std::atomic<uint64_t>& word = met_[(hash / 64) % met_.size()];
        const uint64_t bit = uint64_t{1} << (hash % 64);
        if ((word.load(std::memory_order_relaxed) & bit) != 0)
            return true;
        word.fetch_or(bit, std::memory_order_relaxed);
        return false;
    }

    std::optional<double> Find(const std::string& line, size_t hash)
    {
        TShard& shard = ShardOf(hash);
        const std::lock_guard lock(shard.Lock);
        const auto it = shard.Widths.find(line);
        if (it == shard.Widths.end())
            return std::nullopt;
        return it->second;
    }

    void Keep(const std::string& line, size_t hash, double width)
    {
        if (line.size() > LongestKept)
            return;
        TShard& shard = ShardOf(hash);
        const std::lock_guard lock(shard.Lock);
        if (shard.Widths.size() >= EntriesPerShard)
            shard.Widths.clear();
        shard.Widths.emplace(line, width);
    }

private:
    static constexpr size_t Shards = 64;
    static constexpr size_t EntriesPerShard = 2048;
    static constexpr size_t LongestKept = 256;

    // A shard to a cache line of its own, so that threads on different shards do not meet.
    struct alignas(64) TShard {
        std::mutex Lock;
        std::unordered_map<std::string, double> Widths;
    };

    // The shard takes the hash's high bits (the map and the marks use the low ones).
    TShard& ShardOf(size_t hash) { return shards_[(hash >> (sizeof(size_t) * 8 - 6)) % Shards]; }

    std::array<TShard, Shards> shards_;
    std::array<std::atomic<uint64_t>, 16384> met_{}; // 2^20 bits
};

// The font's cap height is the same on every thread: found once.
double TextFontCapHeight()
{
    static const double capHeight = [] {
        const double h = QFontMetricsF(TCadTextMetrics::Font()).capHeight();
        return h > 0 ? h : 72.0;
    }();
    return capHeight;
}

} // namespace

TCadTextMetrics::TCadTextMetrics()
{
    if (scopedTextMetrics != nullptr) {
        fonts_ = scopedTextMetrics->fonts_;
        capHeight_ = scopedTextMetrics->capHeight_;
        return;
    }
    // Boxes are also asked for by readers and tools that run without a GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    fonts_ = true;
    capHeight_ = TextFontCapHeight();
}

TCadTextMetricsScope::TCadTextMetricsScope() : outer_(scopedTextMetrics)
{
    scopedTextMetrics = &metrics_;
}

TCadTextMetricsScope::~TCadTextMetricsScope()
{
    scopedTextMetrics = outer_;
}

QFont TCadTextMetrics::Font()
{
    // Characters Liberation Sans lacks are drawn and measured in an installed font that has
    // them, which Qt finds through fontconfig; scripts/install-deps installs one for CJK.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(100);
    return f;
}

const QFontMetricsF& TCadTextMetrics::Metrics() const
{
    const TCadTextMetrics* owner = scopedTextMetrics != nullptr ? scopedTextMetrics : this;
    if (!owner->metrics_)
        owner->metrics_.emplace(Font());
    return *owner->metrics_;
}

double TCadTextMetrics::FontWidth(const std::string& utf8) const
{
    TTextWidthCache& cache = TTextWidthCache::Instance();
    const size_t hash = TTextWidthCache::Hash(utf8);
    const bool metBefore = cache.MetBefore(hash);
    if (metBefore)
        if (const std::optional<double> known = cache.Find(utf8, hash))
            return *known;
    const double width = Metrics().horizontalAdvance(QString::fromStdString(utf8));
    if (metBefore)
        cache.Keep(utf8, hash, width);
    return width;
}

double TCadTextMetrics::Width(const std::string& utf8, double height) const
{
    if (!fonts_)
        return EstimateTextWidth(utf8, height, 1);
    return FontWidth(utf8) * height / capHeight_;
}

double TCadTextMetrics::Width(const TsgDXFText& text) const
{
    return Width(text.Text, text.Height) * WidthFactorOf(text);
}

} // namespace tarn
