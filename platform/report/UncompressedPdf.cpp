/*
 * Rewrites PDFs held in memory through qpdf: the input is parsed into a QPDF, pages are added if
 * asked, and Written turns the result back into bytes with the chosen stream mode.
 */
#include "platform/report/UncompressedPdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace tarn {

namespace {

QByteArray Written(QPDF& document, qpdf_stream_data_e mode)
{
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.setStreamDataMode(mode);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    // Copies the bytes, because the buffer is released with this function's locals.
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

} // namespace

QByteArray UncompressedPdf(const QByteArray& pdf)
{
    QPDF document;
    // The name is a label for qpdf's messages. qpdf reads from these bytes without copying them,
    // so they must last until Written is done.
    document.processMemoryFile("report", pdf.constData(), static_cast<size_t>(pdf.size()));
    return Written(document, qpdf_s_uncompress);
}

QByteArray PdfWithPagesAppended(const QByteArray& document, const QByteArray& pages, bool compress)
{
    QPDF first;
    first.processMemoryFile("document", document.constData(), static_cast<size_t>(document.size()));
    QPDF more;
    more.processMemoryFile("pages", pages.constData(), static_cast<size_t>(pages.size()));
    QPDFPageDocumentHelper target(first);
    // false puts a page after the last one, which keeps the pages in order.
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(more).getAllPages())
        target.addPage(page, false);
    return Written(first, compress ? qpdf_s_compress : qpdf_s_uncompress);
}

} // namespace tarn
