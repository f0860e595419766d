#include "platform/pdf/PdfLibrary.h"

#include "platform/pdf/PdfObjectFactory.h"
#include "platform/pdf/PdfPageGeometry.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <libdeflate.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarn {

// One open document.
struct TPdfDocumentEntry {
    int ID = 0;
    std::string FileName;
    std::string Password;
    // The file's bytes; qpdf reads from them and keeps them alive with the QPDF object.
    std::shared_ptr<const std::string> Data;
    std::shared_ptr<QPDF> Pdf;
    std::vector<QPDFObjectHandle> Pages;
    int SelectedPage = 1;
    // qpdf warned of damage while opening (a cross-reference table it had to rebuild).
    bool Repaired = false;

    // Optional content: the groups of /OCGs (ID = position + 1) and their visibility.
    std::vector<QPDFObjectHandle> Groups;
    std::vector<bool> Visible;
    std::vector<bool> FileVisible;

    // The renderer reads the file's bytes, or a copy with the visibility written into its
    // default configuration. Rebuilt when the visibility changed since it was made.
    QByteArray RenderBytes;
    std::unique_ptr<QBuffer> RenderBuffer;
    std::unique_ptr<QPdfDocument> Renderer;
    bool RendererStale = true;
};

struct TPdfLibrary::Impl {
    std::vector<std::unique_ptr<TPdfDocumentEntry>> Documents;
    int NextID = 1;
    TPdfDocumentEntry* Selected = nullptr;

    TPdfDocumentEntry* Find(int id) const;
    QPDFObjectHandle SelectedPageObject() const;
    QPDFObjectHandle OCProperties() const;
};

namespace {

// "Order" arrays nest only a few levels; deeper nesting is a cycle in a damaged file.
constexpr int MaxOrderDepth = 32;

// A group name or order label as the layer panel shows it. Some exporters end names with a
// NUL byte (a C string written whole); the name ends at the first one.
std::string LayerLabel(const TPdfObject& text)
{
    std::string label = text.TextValue();
    if (const size_t nul = label.find('\0'); nul != std::string::npos)
        label.resize(nul);
    return label;
}

std::shared_ptr<QPDF> OpenPdf(const std::shared_ptr<const std::string>& data,
                              const std::string& description, const std::string& password)
{
    // The QPDF object reads from the bytes lazily; its deleter keeps them alive.
    std::shared_ptr<QPDF> pdf(new QPDF(), [data](QPDF* p) { delete p; });
    pdf->setSuppressWarnings(true);
    pdf->processMemoryFile(description.c_str(), data->data(), data->size(),
                           password.empty() ? nullptr : password.c_str());
    return pdf;
}

// Which groups the default configuration shows: BaseState, then ON and OFF.
std::vector<bool> DefaultGroupVisibility(const TPdfDocumentEntry& doc)
{
    std::vector<bool> visible(doc.Groups.size(), true);
    try {
        QPDFObjectHandle d = doc.Pdf->getRoot().getKey("/OCProperties").getKeyIfDict("/D");
        if (!d.isDictionary())
            return visible;
        if (d.getKey("/BaseState").isNameAndEquals("/OFF"))
            visible.assign(visible.size(), false);
        auto apply = [&](const char* key, bool value) {
            QPDFObjectHandle list = d.getKey(key);
            if (!list.isArray())
                return;
            for (auto& item : list.getArrayAsVector())
                for (size_t i = 0; i < doc.Groups.size(); ++i)
                    if (item.isIndirect() && item.getObjGen() == doc.Groups[i].getObjGen())
                        visible[i] = value;
        };
        apply("/ON", true);
        apply("/OFF", false);
    } catch (const std::exception&) {
    }
    return visible;
}

} // namespace

TPdfDocumentEntry* TPdfLibrary::Impl::Find(int id) const
{
    for (const auto& d : Documents)
        if (d->ID == id)
            return d.get();
    return nullptr;
}

QPDFObjectHandle TPdfLibrary::Impl::SelectedPageObject() const
{
    if (!Selected || Selected->SelectedPage < 1 ||
        Selected->SelectedPage > static_cast<int>(Selected->Pages.size()))
        return QPDFObjectHandle();
    return Selected->Pages[Selected->SelectedPage - 1];
}

QPDFObjectHandle TPdfLibrary::Impl::OCProperties() const
{
    if (!Selected)
        return QPDFObjectHandle();
    try {
        QPDFObjectHandle props = Selected->Pdf->getRoot().getKey("/OCProperties");
        return props.isDictionary() ? props : QPDFObjectHandle();
    } catch (const std::exception&) {
        return QPDFObjectHandle();
    }
}

TPdfLibrary::TPdfLibrary() : impl_(std::make_unique<Impl>()) {}

TPdfLibrary::~TPdfLibrary() = default;

int TPdfLibrary::LoadFromFile(const std::string& fileName, const std::string& password)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        lastErrorCode_ =
            std::filesystem::exists(fileName, ec) ? pdfErrCannotOpen : pdfErrFileNotFound;
        return 0;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        lastErrorCode_ = pdfErrCannotOpen;
        return 0;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        lastErrorCode_ = pdfErrCannotOpen;
        return 0;
    }
    return Load(std::move(bytes).str(), fileName, password);
}

int TPdfLibrary::LoadFromString(const std::string& data, const std::string& password)
{
    return Load(data, std::string(), password);
}

int TPdfLibrary::Load(std::string data, const std::string& fileName, const std::string& password)
{
    auto entry = std::make_unique<TPdfDocumentEntry>();
    entry->FileName = fileName;
    entry->Password = password;
    entry->Data = std::make_shared<const std::string>(std::move(data));
    try {
        entry->Pdf = OpenPdf(entry->Data, fileName.empty() ? "memory" : fileName, password);
        entry->Pages = entry->Pdf->getAllPages();
        for (const QPDFExc& warning : entry->Pdf->getWarnings())
            entry->Repaired = entry->Repaired || warning.getErrorCode() == qpdf_e_damaged_pdf;
        QPDFObjectHandle groups =
            entry->Pdf->getRoot().getKey("/OCProperties").getKeyIfDict("/OCGs");
        if (groups.isArray())
            for (auto& g : groups.getArrayAsVector())
                if (g.isDictionary())
                    entry->Groups.push_back(g);
    } catch (const QPDFExc& e) {
        lastErrorCode_ = e.getErrorCode() == qpdf_e_password ? pdfErrBadPassword : pdfErrDamaged;
        return 0;
    } catch (const std::exception&) {
        lastErrorCode_ = pdfErrDamaged;
        return 0;
    }
    entry->Visible = DefaultGroupVisibility(*entry);
    entry->FileVisible = entry->Visible;
    const int id = impl_->NextID++;
    entry->ID = id;
    lastErrorCode_ = 0;
    impl_->Documents.push_back(std::move(entry));
    SelectDocument(id);
    return 1;
}

int TPdfLibrary::SelectDocument(int documentID)
{
    TPdfDocumentEntry* doc = impl_->Find(documentID);
    if (!doc)
        return 0;
    impl_->Selected = doc;
    return 1;
}

int TPdfLibrary::RemoveDocument(int documentID)
{
    auto& docs = impl_->Documents;
    for (size_t i = 0; i < docs.size(); ++i) {
        if (docs[i]->ID != documentID)
            continue;
        bool wasSelected = impl_->Selected == docs[i].get();
        docs.erase(docs.begin() + static_cast<std::ptrdiff_t>(i));
        if (wasSelected)
            impl_->Selected = docs.empty() ? nullptr : docs.back().get();
        return 1;
    }
    return 0;
}

int TPdfLibrary::SelectedDocument() const
{
    return impl_->Selected ? impl_->Selected->ID : 0;
}

int TPdfLibrary::DocumentCount() const
{
    return static_cast<int>(impl_->Documents.size());
}

int TPdfLibrary::GetDocumentID(int index) const
{
    if (index < 1 || index > DocumentCount())
        return 0;
    return impl_->Documents[index - 1]->ID;
}

bool TPdfLibrary::DocumentRepaired() const
{
    return impl_->Selected != nullptr && impl_->Selected->Repaired;
}

std::string TPdfLibrary::DocumentFileName() const
{
    return impl_->Selected ? impl_->Selected->FileName : std::string();
}

int TPdfLibrary::SelectPage(int pageNumber)
{
    if (!impl_->Selected || pageNumber < 1 ||
        pageNumber > static_cast<int>(impl_->Selected->Pages.size()))
        return 0;
    impl_->Selected->SelectedPage = pageNumber;
    return 1;
}

int TPdfLibrary::SelectedPage() const
{
    return impl_->Selected ? impl_->Selected->SelectedPage : 0;
}

int TPdfLibrary::PageCount() const
{
    return impl_->Selected ? static_cast<int>(impl_->Selected->Pages.size()) : 0;
}

TPdfObject TPdfLibrary::PageDictionary() const
{
    QPDFObjectHandle page = impl_->SelectedPageObject();
    if (!page.isInitialized())
        return {};
    return MakePdfObject(impl_->Selected->Pdf, page);
}

TPdfObject TPdfLibrary::Catalog() const
{
    if (!impl_->Selected)
        return {};
    try {
        return MakePdfObject(impl_->Selected->Pdf, impl_->Selected->Pdf->getRoot());
    } catch (const std::exception&) {
        return {};
    }
}

double TPdfLibrary::PageWidth() const
{
    TPdfObject page = PageDictionary();
    return page.IsNull() ? 0 : PdfVisibleBox(page, pbCropBox).Width();
}

double TPdfLibrary::PageHeight() const
{
    TPdfObject page = PageDictionary();
    return page.IsNull() ? 0 : PdfVisibleBox(page, pbCropBox).Height();
}

int TPdfLibrary::PageRotation() const
{
    TPdfObject page = PageDictionary();
    return page.IsNull() ? 0 : PdfPageRotation(page);
}

namespace {

// Appends what qpdf pipes through it to a string: a stream's raw bytes are copied once, not
// gathered in qpdf's buffer pipeline and copied out of it again.
class TAppendPipeline final : public Pipeline {
public:
    explicit TAppendPipeline(std::string& out) : Pipeline("content", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t len) override
    {
        out_.append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override {}

private:
    std::string& out_;
};

// Appends the raw (undecoded) bytes of a stream of a file of fileBytes bytes to out; false
// (out as it was) when qpdf cannot read them.
bool AppendRawStream(QPDFObjectHandle stream, size_t fileBytes, std::string& out)
{
    const size_t start = out.size();
    // Room for the length the stream states, so the bytes are not moved as they come; a
    // length beyond the file's own is not trusted.
    QPDFObjectHandle length = stream.getDict().getKey("/Length");
    if (length.isInteger() && length.getIntValue() > 0 &&
        static_cast<unsigned long long>(length.getIntValue()) <= fileBytes)
        out.reserve(start + static_cast<size_t>(length.getIntValue()));
    TAppendPipeline pipe(out);
    if (stream.pipeStreamData(&pipe, nullptr, 0, qpdf_dl_none, true))
        return true;
    out.resize(start);
    return false;
}

void FreeContentInflater(libdeflate_decompressor* d)
{
    libdeflate_free_decompressor(d);
}

// One decompressor a thread, made at its first use; it holds no state between streams.
libdeflate_decompressor* ContentInflater()
{
    thread_local std::unique_ptr<libdeflate_decompressor, decltype(&FreeContentInflater)> inflater(
        libdeflate_alloc_decompressor(), &FreeContentInflater);
    return inflater.get();
}

// Appends the zlib-decoded bytes of data to out, decoding straight into out's buffer; true
// only when the data decodes to the end of its zlib stream, checksum included (out is then
// as it was otherwise). Bytes after the stream's end are ignored, as zlib itself does.
bool InflateAppend(std::string_view data, std::string& out)
{
    libdeflate_decompressor* inflater = ContentInflater();
    if (!inflater)
        return false;
    const size_t start = out.size();
    // The decoder needs room for the whole result at once. Content streams of drawings
    // deflate to a quarter or a fifth; a stream that needs more room is decoded again with
    // twice the room, up to the most any deflate data can expand.
    const size_t most = data.size() * 1032 + 4096;
    size_t room = std::max<size_t>(data.size() * 8, 4096);
    for (;;) {
        out.resize(start + room);
        size_t produced = 0;
        const libdeflate_result rc = libdeflate_zlib_decompress(
            inflater, data.data(), data.size(), out.data() + start, room, &produced);
        if (rc == LIBDEFLATE_SUCCESS) {
            out.resize(start + produced);
            return true;
        }
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE || room >= most) {
            out.resize(start);
            return false;
        }
        room = std::min(room * 2, most);
    }
}

// Decode parameters that leave Flate data as it inflates: none, or a predictor of 1 (the
// other parameters only shape what a predictor works on).
bool PlainFlateParameters(QPDFObjectHandle parms)
{
    if (parms.isArray() && parms.getArrayNItems() == 1)
        parms = parms.getArrayItem(0);
    if (parms.isNull())
        return true;
    if (!parms.isDictionary())
        return false;
    QPDFObjectHandle predictor = parms.getKey("/Predictor");
    return predictor.isNull() || (predictor.isInteger() && predictor.getIntValue() == 1);
}

// Appends the decoded data of a content stream to content. Streams with no filter or one
// Flate filter with plain parameters (nearly every content stream) are decoded here without
// qpdf's pipeline copies; any other stream, and any that does not decode cleanly, goes
// through qpdf, whose result stands.
void AppendDecodedStream(QPDFObjectHandle stream, bool encrypted, size_t fileBytes,
                         std::string& content)
{
    const size_t start = content.size();
    const bool separate = !content.empty();
    if (!encrypted) {
        QPDFObjectHandle dict = stream.getDict();
        QPDFObjectHandle filter = dict.getKey("/Filter");
        if (filter.isArray() && filter.getArrayNItems() == 1)
            filter = filter.getArrayItem(0);
        if ((filter.isNull() || filter.isNameAndEquals("/FlateDecode")) &&
            PlainFlateParameters(dict.getKey("/DecodeParms"))) {
            if (separate)
                content += '\n';
            if (filter.isNull()) {
                if (AppendRawStream(stream, fileBytes, content))
                    return;
            } else {
                std::string raw;
                if (AppendRawStream(stream, fileBytes, raw) && InflateAppend(raw, content))
                    return;
            }
            content.resize(start);
        }
    }
    std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    if (separate)
        content += '\n';
    content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

} // namespace

std::string TPdfLibrary::GetPageContentToString() const
{
    QPDFObjectHandle page = impl_->SelectedPageObject();
    if (!page.isInitialized())
        return {};
    const bool encrypted = impl_->Selected->Pdf->isEncrypted();
    const size_t fileBytes = impl_->Selected->Data ? impl_->Selected->Data->size() : 0;
    std::string content;
    auto append = [&](QPDFObjectHandle stream) {
        if (!stream.isStream())
            return;
        const size_t start = content.size();
        try {
            AppendDecodedStream(stream, encrypted, fileBytes, content);
        } catch (const std::exception&) {
            // A stream that cannot be decoded contributes nothing; the others still count.
            content.resize(start);
        }
    };
    try {
        QPDFObjectHandle contents = page.getKey("/Contents");
        if (contents.isArray()) {
            for (auto& item : contents.getArrayAsVector())
                append(item);
        } else {
            append(contents);
        }
    } catch (const std::exception&) {
    }
    return content;
}

int TPdfLibrary::OptionalContentGroupCount() const
{
    return impl_->Selected ? static_cast<int>(impl_->Selected->Groups.size()) : 0;
}

int TPdfLibrary::GetOptionalContentGroupID(int index) const
{
    return index >= 1 && index <= OptionalContentGroupCount() ? index : 0;
}

int TPdfLibrary::GetOptionalContentGroupIDFor(const TPdfObject& group) const
{
    if (!impl_->Selected || !group.IsIndirect())
        return 0;
    const auto& groups = impl_->Selected->Groups;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].getObjectID() == group.ObjectNumber() &&
            groups[i].getGeneration() == group.Generation())
            return static_cast<int>(i) + 1;
    return 0;
}

int TPdfLibrary::GetOptionalContentGroupObjectNumber(int groupID) const
{
    if (GetOptionalContentGroupID(groupID) == 0)
        return -1;
    const QPDFObjectHandle& g = impl_->Selected->Groups[groupID - 1];
    return g.isIndirect() ? g.getObjectID() : -1;
}

std::string TPdfLibrary::GetOptionalContentGroupName(int groupID) const
{
    if (GetOptionalContentGroupID(groupID) == 0)
        return {};
    return LayerLabel(
        MakePdfObject(impl_->Selected->Pdf, impl_->Selected->Groups[groupID - 1]).Key("Name"));
}

int TPdfLibrary::GetOptionalContentGroupVisible(int groupID) const
{
    if (GetOptionalContentGroupID(groupID) == 0)
        return 0;
    return impl_->Selected->Visible[groupID - 1] ? 1 : 0;
}

int TPdfLibrary::SetOptionalContentGroupVisible(int groupID, bool visible)
{
    if (GetOptionalContentGroupID(groupID) == 0)
        return 0;
    if (impl_->Selected->Visible[groupID - 1] != visible) {
        impl_->Selected->Visible[groupID - 1] = visible;
        impl_->Selected->RendererStale = true;
        ++visibilityChanges_;
    }
    return 1;
}

TPdfObject TPdfLibrary::GetOCGConfigDictionary(int configIndex) const
{
    QPDFObjectHandle props = impl_->OCProperties();
    if (!props.isInitialized() || configIndex < 1)
        return {};
    try {
        QPDFObjectHandle config;
        if (configIndex == 1) {
            config = props.getKey("/D");
        } else {
            QPDFObjectHandle configs = props.getKey("/Configs");
            if (configs.isArray() && configIndex - 2 < configs.getArrayNItems())
                config = configs.getArrayItem(configIndex - 2);
        }
        if (!config.isInitialized() || !config.isDictionary())
            return {};
        return MakePdfObject(impl_->Selected->Pdf, config);
    } catch (const std::exception&) {
        return {};
    }
}

int TPdfLibrary::GetOCGConfigOrderCount(int configIndex) const
{
    TPdfObject config = GetOCGConfigDictionary(configIndex);
    TPdfObject order = config.Key("Order");
    if (!order.IsArray())
        return 0;
    return static_cast<int>(BuildOCGConfigOrderItems(order, 1).size());
}

TPdfOCGConfigOrderItems TPdfLibrary::BuildOCGConfigOrderItems(const TPdfObject& order,
                                                              int level) const
{
    TPdfOCGConfigOrderItems items;
    // Depth-first flattening with an explicit stack of (array, next index, level).
    struct TFrame {
        TPdfObject Array;
        int Next;
        int Level;
    };
    std::vector<TFrame> stack;
    if (order.IsArray())
        stack.push_back({order, 0, level});
    while (!stack.empty()) {
        TFrame& top = stack.back();
        if (top.Next >= top.Array.Count()) {
            stack.pop_back();
            continue;
        }
        TPdfObject item = top.Array.Item(top.Next++);
        int itemLevel = top.Level;
        if (item.IsArray()) {
            if (static_cast<int>(stack.size()) < MaxOrderDepth)
                stack.push_back({item, 0, itemLevel + 1});
            continue;
        }
        TPdfOCGConfigOrderItem entry;
        entry.ItemLevel = itemLevel;
        if (item.IsDictionary() && item.Key("Type").IsNameEqual("OCG")) {
            entry.ItemType = 1;
            entry.ItemOCG = item;
            entry.ItemLabel = LayerLabel(item.Key("Name"));
        } else if (item.IsString()) {
            entry.ItemType = 2;
            entry.ItemLabel = LayerLabel(item);
        }
        items.push_back(std::move(entry));
    }
    return items;
}

TPdfOCGStateList TPdfLibrary::GetOCGStateList() const
{
    TPdfOCGStateList list;
    if (!impl_->Selected)
        return list;
    const auto& groups = impl_->Selected->Groups;
    for (size_t i = 0; i < groups.size(); ++i) {
        TPdfOCGState state;
        if (groups[i].isIndirect())
            state.OCGIndRef = std::to_string(groups[i].getObjectID()) + " " +
                              std::to_string(groups[i].getGeneration()) + " R";
        state.Show = impl_->Selected->FileVisible[i];
        list.push_back(std::move(state));
    }
    return list;
}

// ---- Rendering: Qt PDF over the document's bytes, with the group visibility written into
// the default optional-content configuration first.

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

// One ARGB32 pixel (not premultiplied) over white, rounded to nearest: the channel's
// (c * a + 255 * (255 - a) + 127) / 255, with the division done by shifts. Opaque pixels
// come out unchanged and transparent ones white; no branch, so the loop vectorises.
inline quint32 OverWhite(quint32 pixel)
{
    const quint32 a = pixel >> 24;
    const quint32 white = 255 * (255 - a) + 128;
    auto channel = [&](int shift) {
        const quint32 t = ((pixel >> shift) & 0xFF) * a + white;
        return ((t + (t >> 8)) >> 8) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Qt PDF renders into an image of its own making, transparent where nothing is painted, and
// takes no background colour; the page is put on white paper in that same buffer, which
// then becomes RGB32 without a copy. image is ARGB32 and not shared.
//
// A drawing is mostly bare paper and solid ink: runs of eight pixels that are all transparent
// become white without blending, and runs that are all opaque are left as they are (not even
// written back), which takes most of the pass's time off a large render.
void PutOnWhitePaper(QImage& image)
{
    constexpr int run = 8;
    const int width = image.width();
    const qsizetype stride = image.bytesPerLine();
    uchar* bits = image.bits();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(bits + y * stride);
        int x = 0;
        for (; x + run <= width; x += run) {
            quint32 all = ~0u, any = 0;
            for (int k = 0; k < run; ++k) {
                all &= row[x + k];
                any |= row[x + k];
            }
            if ((any >> 24) == 0) {
                for (int k = 0; k < run; ++k)
                    row[x + k] = 0xFFFFFFFFu;
            } else if ((all >> 24) != 0xFF) {
                for (int k = 0; k < run; ++k)
                    row[x + k] = OverWhite(row[x + k]);
            }
        }
        for (; x < width; ++x)
            row[x] = OverWhite(row[x]);
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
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
    if (rendered.format() != QImage::Format_ARGB32)
        rendered.convertTo(QImage::Format_ARGB32);
    PutOnWhitePaper(rendered);
    result = std::move(rendered);
    return 1;
}

} // namespace tarn
