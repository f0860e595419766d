#pragma once
// Rewrites a PDF with every stream stored uncompressed, for the layer's own sources only.
// qpdf stays in UncompressedPdf.cpp, which clang compiles as C++17 (see tarn_qpdf_sources).

#include <QByteArray>

namespace tarn {

QByteArray UncompressedPdf(const QByteArray& pdf);

} // namespace tarn
