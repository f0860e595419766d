// Rendering of TPdfLibrary: Qt PDF over the document's bytes, with the group visibility
// written into the default optional-content configuration first.

#include "platform/pdf/PdfLibrary.h"

#include "platform/pdf/PdfLibraryImpl.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFWriter.hh>

#include <QPdfDocumentRenderOptions>

namespace tarn {

namespace {

// The bytes the renderer reads: the file itself while every group shows as the file says,
// otherwise a copy whose default configuration lists every group under /ON or /OFF.
QByteArray RenderBytesFor(TPdfDocumentEntry& doc)
{
    if (doc.Visible == doc.FileVisible)
        return QByteArray::fromRawData(doc.Data->data(), static_cast<qsizetype>(doc.Data->size()));

    QPDFObjectHandle props = doc.Pdf->getRoot().getKey("/OCProperties");
    QPDFObjectHandle config = props.getKey("/D");
    QPDFObjectHandle written = QPDFObjectHandle::newDictionary();
    if (config.isDictionary())
        written = config.shallowCopy();
    QPDFObjectHandle on = QPDFObjectHandle::newArray();
    QPDFObjectHandle off = QPDFObjectHandle::newArray();
    for (size_t i = 0; i < doc.Groups.size(); ++i)
        (doc.Visible[i] ? on : off).appendItem(doc.Groups[i]);
    written.replaceKey("/BaseState", QPDFObjectHandle::newName("/ON"));
    written.replaceKey("/ON", on);
    written.replaceKey("/OFF", off);
    // Automatic states by usage would override the states written here.
    written.removeKey("/AS");
    props.replaceKey("/D", written);

    QByteArray bytes;
    try {
        QPDFWriter writer(*doc.Pdf);
        writer.setOutputMemory();
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.write();
        std::unique_ptr<Buffer> out(writer.getBuffer());
        bytes = QByteArray(reinterpret_cast<const char*>(out->getBuffer()),
                           static_cast<qsizetype>(out->getSize()));
    } catch (const std::exception&) {
        bytes.clear();
    }
    // The document model keeps the configuration of the file.
    if (config.isInitialized() && !config.isNull())
        props.replaceKey("/D", config);
    else
        props.removeKey("/D");
    return bytes;
}

// The renderer leaves unpainted pixels transparent; the page is white paper. Blending row by
// row is many times faster than a painter on pages of tens of millions of pixels.
QImage OnWhitePaper(const QImage& rendered)
{
    QImage source = rendered.format() == QImage::Format_ARGB32
                        ? rendered
                        : rendered.convertToFormat(QImage::Format_ARGB32);
    QImage paper(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(paper.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = in[x];
            const unsigned a = qAlpha(p);
            if (a == 255) {
                out[x] = p;
            } else {
                const unsigned white = 255 * (255 - a);
                out[x] = qRgb(static_cast<int>((qRed(p) * a + white + 127) / 255),
                              static_cast<int>((qGreen(p) * a + white + 127) / 255),
                              static_cast<int>((qBlue(p) * a + white + 127) / 255));
            }
        }
    }
    return paper;
}

bool PrepareRenderer(TPdfDocumentEntry& doc, std::string& error)
{
    if (doc.Renderer && !doc.RendererStale)
        return true;
    doc.Renderer.reset();
    doc.RenderBuffer.reset();
    try {
        doc.RenderBytes = RenderBytesFor(doc);
    } catch (const std::exception& e) {
        error = std::string("Cannot apply layer visibility: ") + e.what();
        return false;
    }
    if (doc.RenderBytes.isEmpty()) {
        error = "Cannot apply layer visibility";
        return false;
    }
    doc.RenderBuffer = std::make_unique<QBuffer>(&doc.RenderBytes);
    doc.RenderBuffer->open(QIODevice::ReadOnly);
    doc.Renderer = std::make_unique<QPdfDocument>();
    if (!doc.Password.empty())
        doc.Renderer->setPassword(QString::fromStdString(doc.Password));
    doc.Renderer->load(doc.RenderBuffer.get());
    if (doc.Renderer->status() != QPdfDocument::Status::Ready) {
        error = "The renderer cannot read the document";
        doc.Renderer.reset();
        doc.RenderBuffer.reset();
        return false;
    }
    doc.RendererStale = false;
    return true;
}

} // namespace

int TPdfLibrary::RenderCheck(int pageNumber)
{
    lastRenderError_.clear();
    TPdfDocumentEntry* doc = impl_->Selected;
    if (!doc) {
        lastRenderError_ = "No document selected";
        return 0;
    }
    if (!PrepareRenderer(*doc, lastRenderError_))
        return 0;
    if (pageNumber < 1 || pageNumber > doc->Renderer->pageCount()) {
        lastRenderError_ = "Invalid page number";
        return 0;
    }
    return 1;
}

int TPdfLibrary::RenderPage(int pageNumber, QSize pageSize, QRect clip, QImage& result)
{
    lastRenderError_.clear();
    TPdfDocumentEntry* doc = impl_->Selected;
    if (!doc) {
        lastRenderError_ = "No document selected";
        return 0;
    }
    if (pageNumber < 1 || pageNumber > static_cast<int>(doc->Pages.size())) {
        lastRenderError_ = "Invalid page number";
        return 0;
    }
    if (pageSize.isEmpty()) {
        lastRenderError_ = "Invalid page size";
        return 0;
    }
    if (!PrepareRenderer(*doc, lastRenderError_))
        return 0;

    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    QImage rendered;
    if (clip.isEmpty()) {
        rendered = doc->Renderer->render(pageNumber - 1, pageSize, options);
    } else {
        // The renderer scales a clip by (clip width - 1) / image width (it takes the clip's
        // inclusive right edge); a clip one pixel larger than the image makes that the page
        // scale itself, so a clip's pixels equal the whole page's.
        options.setScaledSize(pageSize);
        options.setScaledClipRect(
            QRect(clip.left(), clip.top(), clip.width() + 1, clip.height() + 1));
        rendered = doc->Renderer->render(pageNumber - 1, clip.size(), options);
    }
    if (rendered.isNull()) {
        lastRenderError_ = "The renderer failed to draw the page";
        return 0;
    }
    result = OnWhitePaper(rendered);
    return 1;
}

} // namespace tarn
