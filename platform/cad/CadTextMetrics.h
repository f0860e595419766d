#pragma once
// The outline font every CAD text is drawn in, and the widths of texts in it. The renderer
// draws with it and the entities' boxes (the extents, the spatial index, snapping) measure
// with it, so that a text's box holds what is drawn, also where an installed font draws the
// characters the outline font lacks (Chinese room names are twice as wide as Latin letters).

#include <QFont>
#include <QFontMetricsF>

#include <optional>
#include <string>

namespace tarn {

class TsgDXFText;

class TCadTextMetrics {
public:
    // Fonts exist only in a GUI application; without one, widths are EstimateTextWidth's.
    // Costs little: the font is set up only to measure a text no thread has measured yet.
    TCadTextMetrics();

    // The font texts are drawn in, 100 pixels high (Liberation Sans, metric-compatible with
    // Arial), and its cap height in those pixels: a text of height h is drawn at h / CapHeight.
    static QFont Font();
    double CapHeight() const { return capHeight_; }

    // The drawn width of one line of text whose cap height is `height`, in the same units.
    double Width(const std::string& utf8, double height) const;
    // A TEXT entity's line at its height and width factor.
    double Width(const TsgDXFText& text) const;

private:
    friend class TCadTextMetricsScope;
    // The width of the line in Font(): remembered for the process, as drawings repeat their
    // texts (room tags, door numbers) many times.
    double FontWidth(const std::string& utf8) const;
    // The font to measure with on this thread: the innermost scope's, or this object's own.
    const QFontMetricsF& Metrics() const;

    bool fonts_ = false;
    double capHeight_ = 72;
    // A font object is used by one thread only (Qt keeps its engines per thread).
    mutable std::optional<QFontMetricsF> metrics_;
};

// Work that measures many texts on one thread (a block's boxes) holds one, so that the texts
// not measured before share one set of the font's metrics.
class TCadTextMetricsScope {
public:
    TCadTextMetricsScope();
    ~TCadTextMetricsScope();
    TCadTextMetricsScope(const TCadTextMetricsScope&) = delete;
    TCadTextMetricsScope& operator=(const TCadTextMetricsScope&) = delete;

private:
    const TCadTextMetrics* outer_;
    TCadTextMetrics metrics_;
};

} // namespace tarn
