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
    // Within a TCadTextMetricsScope of this thread it is a copy of the scope's, which costs
    // little.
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
    struct TFontMetrics {
        QFont Font;
        QFontMetricsF Metrics;
    };
    std::optional<TFontMetrics> font_;
    double capHeight_ = 72;
};

// Work that bounds many entities on one thread (a block's boxes) holds one: setting up the
// font's metrics costs more than measuring a short text.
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
