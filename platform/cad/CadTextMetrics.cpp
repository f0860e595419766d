#include "platform/cad/CadTextMetrics.h"

#include "platform/cad/CadEntities.h"
#include "platform/cad/CadText.h"

#include <QGuiApplication>
#include <QString>

namespace tarn {
namespace {

// The metrics of the innermost scope of this thread; it lives on the thread's stack.
thread_local const TCadTextMetrics* scopedTextMetrics = nullptr;

} // namespace

TCadTextMetrics::TCadTextMetrics()
{
    if (scopedTextMetrics != nullptr) {
        *this = *scopedTextMetrics;
        return;
    }
    // Boxes are also asked for by readers and tools that run without a GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    QFont font = Font();
    font_.emplace(TFontMetrics{font, QFontMetricsF(font)});
    if (font_->Metrics.capHeight() > 0)
        capHeight_ = font_->Metrics.capHeight();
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

double TCadTextMetrics::Width(const std::string& utf8, double height) const
{
    if (!font_)
        return EstimateTextWidth(utf8, height, 1);
    return font_->Metrics.horizontalAdvance(QString::fromStdString(utf8)) * height / capHeight_;
}

double TCadTextMetrics::Width(const TsgDXFText& text) const
{
    return Width(text.Text, text.Height) * (text.WidthFactor > 0 ? text.WidthFactor : 1);
}

} // namespace tarn
