#pragma once
// Rewrites of a PDF through qpdf, for the layer's own sources only: every stream stored
// uncompressed, and the pages of one PDF appended to another.
// qpdf stays in UncompressedPdf.cpp, which clang compiles as C++17 (see tarn_qpdf_sources).

#include <QByteArray>

namespace tarn {

QByteArray UncompressedPdf(const QByteArray& pdf);
// The document with the pages of `pages` after its own, its streams compressed (Flate) or
// uncompressed. Throws std::exception on a damaged PDF.
QByteArray PdfWithPagesAppended(const QByteArray& document, const QByteArray& pages, bool compress);

} // namespace tarn
