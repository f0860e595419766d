#include "platform/pdf/PdfLibrary.h"

#include "platform/core/LargeMemory.h"
#include "platform/pdf/PdfObjectFactory.h"
#include "platform/pdf/PdfPageGeometry.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <libdeflate.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace tarn {

// The renderer's copy of a document, opened at its first rendering.
struct TMuDocument;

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
    // The file stops before its final end marker: it was cut short, and pages may be missing.
    bool EndsEarly = false;

    // Optional content: the groups of /OCGs (ID = position + 1) and their visibility.
    std::vector<QPDFObjectHandle> Groups;
    // Each group's position in the /OCGs array, which is its layer number in the renderer.
    std::vector<int> GroupPositions;
    std::vector<bool> Visible;
    std::vector<bool> FileVisible;

    // The renderer reads the file's bytes; its layer states and page lists follow Visible
    // again when VisibilityStale. Render threads recording a page share it, so it outlives
    // the entry while they do.
    std::shared_ptr<TMuDocument> Renderer;
    bool VisibilityStale = true;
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

// Whether the file stops before the end of its last revision. Every revision ends with
// "%%EOF"; writers may pad the file after the last one with white space or NUL bytes. What
// else follows it begins an incremental update (its objects, or its cross-reference section),
// one cut short: readers drop such an update silently and show the revision before it. A file
// without "%%EOF" was cut inside its only revision. qpdf's warnings cannot tell: a duplicated
// key in a complete file gets the same damaged-file code as a table rebuilt after a cut.
bool EndsBeforeItsLastRevisionEnds(std::string_view data)
{
    const size_t marker = data.rfind("%%EOF");
    if (marker == std::string_view::npos)
        return true;
    constexpr std::string_view padding("\0\t\n\f\r ", 6);
    std::string_view tail = data.substr(marker + 5);
    while (true) {
        const size_t start = tail.find_first_not_of(padding);
        if (start == std::string_view::npos)
            return false;
        tail.remove_prefix(start);
        if (tail.front() != '%')
            break;
        // A comment line, such as the binary marker some writers open an update with.
        const size_t end = tail.find_first_of("\r\n");
        if (end == std::string_view::npos)
            return false;
        tail.remove_prefix(end);
    }
    // Compiled as C++17 under clang (see tarn_qpdf_sources): no starts_with.
    const auto opens = [tail](std::string_view keyword) {
        return tail.substr(0, keyword.size()) == keyword;
    };
    const bool objectNumber = tail.front() >= '0' && tail.front() <= '9';
    return objectNumber || opens("xref") || opens("trailer") || opens("startxref");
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
    lastErrorReason_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        const bool exists = std::filesystem::exists(fileName, ec);
        lastErrorCode_ = exists ? pdfErrCannotOpen : pdfErrFileNotFound;
        lastErrorReason_ = exists ? "It is not a file." : std::generic_category().message(ENOENT);
        return 0;
    }
    // Read in one piece at its size: a stream that grows as it reads copies a sheet set of
    // megabytes several times over, into fresh memory each time.
    errno = 0;
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    const int openError = in ? 0 : errno;
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || !in.seekg(0)) {
        lastErrorCode_ = pdfErrCannotOpen;
        lastErrorReason_ = std::generic_category().message(openError != 0 ? openError : EIO);
        return 0;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), size);
    if (in.bad()) {
        lastErrorCode_ = pdfErrCannotOpen;
        lastErrorReason_ = std::generic_category().message(EIO);
        return 0;
    }
    // A file cut while it was read is read as far as it went.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return Load(std::move(bytes), fileName, password);
}

int TPdfLibrary::LoadFromString(const std::string& data, const std::string& password)
{
    return Load(data, std::string(), password);
}

int TPdfLibrary::Load(std::string data, const std::string& fileName, const std::string& password)
{
    lastErrorReason_.clear();
    auto entry = std::make_unique<TPdfDocumentEntry>();
    entry->FileName = fileName;
    entry->Password = password;
    entry->Data = std::make_shared<const std::string>(std::move(data));
    try {
        entry->Pdf = OpenPdf(entry->Data, fileName.empty() ? "memory" : fileName, password);
        entry->Pages = entry->Pdf->getAllPages();
        entry->EndsEarly = EndsBeforeItsLastRevisionEnds(*entry->Data);
        QPDFObjectHandle groups =
            entry->Pdf->getRoot().getKey("/OCProperties").getKeyIfDict("/OCGs");
        if (groups.isArray()) {
            int position = 0;
            for (auto& g : groups.getArrayAsVector()) {
                if (g.isDictionary()) {
                    entry->Groups.push_back(g);
                    entry->GroupPositions.push_back(position);
                }
                ++position;
            }
        }
    } catch (const QPDFExc& e) {
        lastErrorCode_ = e.getErrorCode() == qpdf_e_password ? pdfErrBadPassword : pdfErrDamaged;
        lastErrorReason_ = e.getMessageDetail();
        return 0;
    } catch (const std::exception& e) {
        lastErrorCode_ = pdfErrDamaged;
        lastErrorReason_ = e.what();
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

bool TPdfLibrary::DocumentEndsEarly() const
{
    return impl_->Selected != nullptr && impl_->Selected->EndsEarly;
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
        impl_->Selected->VisibilityStale = true;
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

// ---- Rendering: MuPDF. One context family for the process; every thread draws with a
// clone of its own, the clones sharing the font and image caches under the locks below.

namespace {

void QuietMuPdf(void*, const char*) {}

struct TMuPdfBase {
    std::mutex Locks[FZ_LOCK_MAX];
    fz_locks_context LockCalls{};
    fz_context* Context = nullptr;

    TMuPdfBase()
    {
        LockCalls.user = Locks;
        LockCalls.lock = [](void* user, int lock) { static_cast<std::mutex*>(user)[lock].lock(); };
        LockCalls.unlock = [](void* user, int lock) {
            static_cast<std::mutex*>(user)[lock].unlock();
        };
        Context = fz_new_context(nullptr, &LockCalls, FZ_STORE_DEFAULT);
        if (!Context)
            return;
        fz_set_error_callback(Context, QuietMuPdf, nullptr);
        fz_set_warning_callback(Context, QuietMuPdf, nullptr);
        // Hairlines keep one device pixel at every zoom, so thin drawing lines do not fade.
        fz_set_graphics_min_line_width(Context, 1.0f);
        fz_try(Context)
        {
            fz_register_document_handlers(Context);
        }
        fz_catch(Context) {}
    }
};

// The process's base context. It lives as long as the process: clones of it may be dropped
// by threads that end after static objects are gone.
fz_context* BaseMuPdfContext()
{
    static TMuPdfBase* base = new TMuPdfBase();
    return base->Context;
}

struct TThreadMuPdfContext {
    fz_context* Context = nullptr;
    TThreadMuPdfContext()
    {
        if (fz_context* base = BaseMuPdfContext()) {
            Context = fz_clone_context(base);
            if (Context) {
                fz_set_error_callback(Context, QuietMuPdf, nullptr);
                fz_set_warning_callback(Context, QuietMuPdf, nullptr);
            }
        }
    }
    ~TThreadMuPdfContext()
    {
        if (Context)
            fz_drop_context(Context);
    }
};

// This thread's context; null when MuPDF could not start.
fz_context* MuPdf()
{
    thread_local TThreadMuPdfContext context;
    return context.Context;
}

// The lists a document keeps: a dense sheet's list takes tens of megabytes.
constexpr size_t KeptPageLists = 6;

} // namespace

struct TPdfRenderStop::Impl {
    fz_cookie Cookie{};
};

TPdfRenderStop::TPdfRenderStop() : impl_(std::make_unique<Impl>()) {}
TPdfRenderStop::~TPdfRenderStop() = default;

// MuPDF polls the cookie's plain int as it draws, while another thread stops it. The
// compiler's atomic built-ins stand in for std::atomic_ref, which is C++20: clang compiles this
// file as C++17 (tarn_qpdf_sources).
void TPdfRenderStop::Stop()
{
    __atomic_store_n(&impl_->Cookie.abort, 1, __ATOMIC_RELAXED);
}

bool TPdfRenderStop::Stopped() const
{
    return __atomic_load_n(&impl_->Cookie.abort, __ATOMIC_RELAXED) != 0;
}

struct TPdfPageList::Impl {
    fz_display_list* List = nullptr;
    fz_rect Bounds{};
    ~Impl()
    {
        if (List)
            if (fz_context* ctx = MuPdf())
                fz_drop_display_list(ctx, List);
    }
};

TPdfPageList::TPdfPageList(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TPdfPageList::~TPdfPageList() = default;

namespace {

// Draws rows [top, top + rows) of clip (page image coordinates) from list into bits, the
// memory of row top. False with error when MuPDF fails.
bool DrawRows(fz_display_list* list, fz_matrix ctm, QRect clip, int top, int rows, uchar* bits,
              qsizetype bytesPerLine, bool paperIsWhite, fz_cookie* cookie, std::string& error)
{
    fz_context* ctx = MuPdf();
    if (!ctx) {
        error = "The renderer cannot start";
        return false;
    }
    fz_pixmap* pix = nullptr;
    fz_device* dev = nullptr;
    bool failed = false;
    fz_var(pix);
    fz_var(dev);
    fz_try(ctx)
    {
        // The pixmap is the caller's memory: blue, green, red, alpha bytes are RGB32 pixels
        // once the paper is opaque white.
        pix = fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), clip.width(), rows, nullptr, 1,
                                      static_cast<int>(bytesPerLine), bits);
        pix->x = clip.left();
        pix->y = top;
        if (!paperIsWhite)
            fz_clear_pixmap_with_value(ctx, pix, 255);
        dev = fz_new_draw_device(ctx, fz_identity, pix);
        fz_run_display_list(ctx, list, dev, ctm,
                            fz_make_rect(static_cast<float>(clip.left()), static_cast<float>(top),
                                         static_cast<float>(clip.left() + clip.width()),
                                         static_cast<float>(top + rows)),
                            cookie);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, dev);
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx)
    {
        failed = true;
    }
    if (failed) {
        error = std::string("The renderer failed to draw the page: ") + fz_caught_message(ctx);
        return false;
    }
    return true;
}

// A render of at least this many pixels is drawn as full-width bands on threads of its own.
constexpr qint64 BandedPixels = 4 << 20;
constexpr int MostBands = 4;
// Each band of a page-sized render is drawn a few rows at a time, so that the device's own
// buffers (transparency groups, soft masks) stay small and in the cache instead of the size of
// the whole render.
constexpr qint64 StripBytes = 4 << 20;

} // namespace

namespace {

// Where the bands of a render go: into the caller's memory, or through a thread's own strip
// memory to a taker.
struct TBandTarget {
    uchar* Bits = nullptr; // the clip's memory, or null to hand strips to Take
    qsizetype BytesPerLine = 0;
    bool PaperIsWhite = false;
    const TPdfPageList::TStripTaker* Take = nullptr;
};

// A strip buffer of its thread, reused for every strip it draws. Strips of a huge page or more
// take large pages: a few faults instead of one every 4 KiB.
class TStripMemory {
public:
    explicit TStripMemory(size_t bytes)
        : bytes_(bytes), large_(bytes >= (size_t{2} << 20)),
          base_(large_ ? MapLargeBlock(bytes) : std::malloc(bytes))
    {
    }
    ~TStripMemory()
    {
        if (large_)
            UnmapLargeBlock(base_, bytes_);
        else
            std::free(base_);
    }
    TStripMemory(const TStripMemory&) = delete;
    TStripMemory& operator=(const TStripMemory&) = delete;
    uchar* Bits() const { return static_cast<uchar*>(base_); }

private:
    size_t bytes_;
    bool large_;
    void* base_;
};

bool DrawBands(fz_display_list* list, fz_rect b, QSize pageSize, QRect clip,
               const TBandTarget& target, std::string& error, TPdfRenderStop* stop)
{
    if (pageSize.isEmpty() || clip.isEmpty() || b.x1 <= b.x0 || b.y1 <= b.y0) {
        error = "Invalid page size";
        return false;
    }
    const float sx = static_cast<float>(pageSize.width()) / (b.x1 - b.x0);
    const float sy = static_cast<float>(pageSize.height()) / (b.y1 - b.y0);
    // The whole page's transform for every clip and band: a clip is where the pixmap lies on
    // the page image, so a clip's pixels are the page's own to the last bit.
    const fz_matrix ctm = fz_concat(fz_translate(-b.x0, -b.y0), fz_scale(sx, sy));
    const int h = clip.height();
    int stripRows =
        static_cast<int>(std::clamp<qint64>(StripBytes / (qint64(clip.width()) * 4), 16, h));
    int bands = 1;
    if (qint64(clip.width()) * h >= BandedPixels)
        bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MostBands);
    bands = std::min(bands, (h + stripRows - 1) / stripRows);
    // A render one thread draws into the caller's memory (a view) is drawn in one pass: every
    // strip walks the whole list and flattens the paths crossing it again, and a view's second
    // walk cost nearly as much as the first.
    if (bands == 1 && !target.Take && qint64(clip.width()) * h < BandedPixels)
        stripRows = h;

    std::mutex errorLock;
    bool failed = false;
    auto fail = [&](const std::string& why) {
        std::lock_guard lock(errorLock);
        if (!failed)
            error = why;
        failed = true;
    };
    // One band: its strips top to bottom, stopping at the first failure or stop.
    auto drawBand = [&](int band) {
        const int first = clip.top() + h * band / bands, end = clip.top() + h * (band + 1) / bands;
        // A thread's own cookie: MuPDF writes its progress there. The stop is read between
        // strips, and within a strip when one thread draws.
        fz_cookie own{};
        fz_cookie* cookie = bands == 1 && stop ? &stop->impl().Cookie : &own;
        const qsizetype stripLine = qsizetype(clip.width()) * 4;
        std::optional<TStripMemory> strip;
        if (target.Take) {
            strip.emplace(static_cast<size_t>(stripLine) * static_cast<size_t>(stripRows));
            if (!strip->Bits()) {
                fail("Not enough memory to draw the page");
                return;
            }
        }
        for (int top = first; top < end; top += stripRows) {
            if (stop && stop->Stopped())
                return;
            std::string bandError;
            const int rows = std::min(stripRows, end - top);
            uchar* bits = target.Take ? strip->Bits()
                                      : target.Bits + (top - clip.top()) * target.BytesPerLine;
            const qsizetype line = target.Take ? stripLine : target.BytesPerLine;
            if (!DrawRows(list, ctm, clip, top, rows, bits, line,
                          target.PaperIsWhite && !target.Take, cookie, bandError)) {
                fail(bandError);
                return;
            }
            if (target.Take && !(*target.Take)(top - clip.top(), rows, bits, line)) {
                fail("Stopped");
                return;
            }
            std::lock_guard lock(errorLock);
            if (failed)
                return;
        }
    };
    std::vector<std::thread> threads;
    for (int band = 1; band < bands; ++band)
        threads.emplace_back(drawBand, band);
    drawBand(0);
    for (auto& t : threads)
        t.join();
    if (failed)
        return false;
    if (stop && stop->Stopped()) {
        error = "Stopped";
        return false;
    }
    return true;
}

} // namespace

bool TPdfPageList::Draw(QSize pageSize, QRect clip, uchar* bits, qsizetype bytesPerLine,
                        std::string& error, TPdfRenderStop* stop, bool paperIsWhite) const
{
    TBandTarget target;
    target.Bits = bits;
    target.BytesPerLine = bytesPerLine;
    target.PaperIsWhite = paperIsWhite;
    return DrawBands(impl_->List, impl_->Bounds, pageSize, clip, target, error, stop);
}

namespace {

void PackRgb888Plain(const uchar* rgb32, uchar* rgb888, int x, int width)
{
    const auto* in = reinterpret_cast<const quint32*>(rgb32);
    for (uchar* out = rgb888 + 3 * x; x < width; ++x, out += 3) {
        const quint32 p = in[x]; // 0xffRRGGBB
        out[0] = static_cast<uchar>(p >> 16);
        out[1] = static_cast<uchar>(p >> 8);
        out[2] = static_cast<uchar>(p);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels a step with one byte shuffle: a page's packing costs a fifth of the plain loop's.
__attribute__((target("ssse3"))) void PackRgb888Ssse3(const uchar* rgb32, uchar* rgb888, int width)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    // Each step stores 16 bytes for 12: the last 4 are the next step's, so the row must hold
    // them (x + 6 <= width keeps 3 * x + 16 within 3 * width).
    for (; x + 6 <= width; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb32 + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb888 + 3 * x), _mm_shuffle_epi8(four, order));
    }
    PackRgb888Plain(rgb32, rgb888, x, width);
}
#endif

} // namespace

void PackRgb888(const uchar* rgb32, uchar* rgb888, int width)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        PackRgb888Ssse3(rgb32, rgb888, width);
        return;
    }
#endif
    PackRgb888Plain(rgb32, rgb888, 0, width);
}

bool TPdfPageList::DrawRgb888(QSize pageSize, QRect clip, uchar* bits, qsizetype bytesPerLine,
                              std::string& error, TPdfRenderStop* stop) const
{
    const int width = clip.width();
    return DrawStrips(
        pageSize, clip,
        [&](int firstRow, int rows, const uchar* strip, qsizetype stripLine) {
            for (int y = 0; y < rows; ++y)
                PackRgb888(strip + y * stripLine, bits + (firstRow + y) * bytesPerLine, width);
            return true;
        },
        error, stop);
}

bool TPdfPageList::DrawStrips(QSize pageSize, QRect clip, const TStripTaker& take,
                              std::string& error, TPdfRenderStop* stop) const
{
    TBandTarget target;
    target.Take = &take;
    return DrawBands(impl_->List, impl_->Bounds, pageSize, clip, target, error, stop);
}

struct TMuDocument {
    // The bytes the renderer reads, kept as long as it may read them.
    std::shared_ptr<const std::string> Data;
    fz_document* Document = nullptr;
    int PageCount = 0;
    // Page lists by page number - 1, and the pages whose lists are kept, last used last.
    std::vector<TPdfPageListPtr> Lists;
    std::deque<int> Kept;
    // The document is one MuPDF object: one thread at a time loads and records its pages.
    std::mutex Lock;
};

namespace {

void DropMuDocument(TMuDocument* doc)
{
    if (doc->Document)
        if (fz_context* ctx = MuPdf())
            fz_drop_document(ctx, doc->Document);
    delete doc;
}

bool OpenRenderer(TPdfDocumentEntry& doc, std::string& error)
{
    fz_context* ctx = MuPdf();
    if (!ctx) {
        error = "The renderer cannot start";
        return false;
    }
    fz_stream* stream = nullptr;
    fz_document* document = nullptr;
    int pages = 0;
    bool failed = false, locked = false;
    fz_var(stream);
    fz_var(document);
    fz_var(pages);
    fz_var(locked);
    fz_try(ctx)
    {
        // The renderer reads the bytes qpdf reads; they live as long as the entry does.
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(doc.Data->data()),
                                doc.Data->size());
        document = fz_open_document_with_stream(ctx, "application/pdf", stream);
        if (fz_needs_password(ctx, document) &&
            !fz_authenticate_password(ctx, document, doc.Password.c_str()))
            locked = true;
        else
            pages = fz_count_pages(ctx, document);
    }
    fz_always(ctx)
    {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        failed = true;
    }
    if (failed || locked) {
        if (document)
            fz_drop_document(ctx, document);
        error = locked ? "The renderer cannot open the document with the password"
                       : std::string("The renderer cannot read the document: ") +
                             fz_caught_message(ctx);
        return false;
    }
    std::shared_ptr<TMuDocument> mu(new TMuDocument(), DropMuDocument);
    mu->Data = doc.Data;
    mu->Document = document;
    mu->PageCount = pages;
    mu->Lists.resize(static_cast<size_t>(std::max(pages, 0)));
    doc.Renderer = std::move(mu);
    doc.VisibilityStale = true;
    return true;
}

// Hands the groups' visibility to the renderer's layer states. Lists recorded before show
// the old states, so they go.
bool ApplyVisibility(TPdfDocumentEntry& doc, std::string& error)
{
    fz_context* ctx = MuPdf();
    bool failed = false;
    TMuDocument& mu = *doc.Renderer;
    // A render thread may be recording a page: the states change between recordings.
    std::lock_guard lock(mu.Lock);
    pdf_document* pdf = pdf_specifics(ctx, mu.Document);
    if (pdf && !doc.Groups.empty()) {
        const int layers = pdf_count_layers(ctx, pdf);
        fz_try(ctx)
        {
            for (size_t i = 0; i < doc.Groups.size(); ++i)
                if (doc.GroupPositions[i] < layers)
                    pdf_enable_layer(ctx, pdf, doc.GroupPositions[i], doc.Visible[i] ? 1 : 0);
        }
        fz_catch(ctx)
        {
            failed = true;
        }
    }
    if (failed) {
        error = std::string("Cannot apply layer visibility: ") + fz_caught_message(ctx);
        return false;
    }
    std::fill(mu.Lists.begin(), mu.Lists.end(), nullptr);
    mu.Kept.clear();
    doc.VisibilityStale = false;
    return true;
}

bool PrepareRenderer(TPdfDocumentEntry& doc, std::string& error)
{
    if (!doc.Renderer && !OpenRenderer(doc, error))
        return false;
    return !doc.VisibilityStale || ApplyVisibility(doc, error);
}

TPdfPageListPtr RecordPage(TMuDocument& mu, int pageNumber, std::string& error,
                           bool* recorded = nullptr)
{
    fz_context* ctx = MuPdf();
    if (recorded)
        *recorded = false;
    if (!ctx) {
        error = "The renderer cannot start";
        return nullptr;
    }
    std::lock_guard lock(mu.Lock);
    TPdfPageListPtr& slot = mu.Lists[static_cast<size_t>(pageNumber - 1)];
    if (slot) {
        mu.Kept.erase(std::find(mu.Kept.begin(), mu.Kept.end(), pageNumber));
        mu.Kept.push_back(pageNumber);
        return slot;
    }
    if (recorded)
        *recorded = true;
    auto impl = std::make_unique<TPdfPageList::Impl>();
    fz_page* page = nullptr;
    fz_display_list* list = nullptr;
    fz_rect bounds{};
    bool failed = false;
    fz_var(page);
    fz_var(list);
    fz_var(bounds);
    fz_try(ctx)
    {
        page = fz_load_page(ctx, mu.Document, pageNumber - 1);
        bounds = fz_bound_page(ctx, page);
        // The page's content, then its annotations and form fields, as a viewer shows them.
        list = fz_new_display_list_from_page(ctx, page);
    }
    fz_always(ctx)
    {
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx)
    {
        failed = true;
    }
    if (failed) {
        error = std::string("The renderer failed to read the page: ") + fz_caught_message(ctx);
        return nullptr;
    }
    impl->List = list;
    impl->Bounds = bounds;
    slot = std::make_shared<const TPdfPageList>(std::move(impl));
    mu.Kept.push_back(pageNumber);
    while (mu.Kept.size() > KeptPageLists) {
        mu.Lists[static_cast<size_t>(mu.Kept.front() - 1)].reset();
        mu.Kept.pop_front();
    }
    return slot;
}

} // namespace

struct TPdfPageDrawing::Impl {
    std::shared_ptr<TMuDocument> Document;
    int Page = 0;
};

TPdfPageDrawing::TPdfPageDrawing(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TPdfPageDrawing::~TPdfPageDrawing() = default;

TPdfPageListPtr TPdfPageDrawing::List(std::string& error, bool* recorded) const
{
    return RecordPage(*impl_->Document, impl_->Page, error, recorded);
}

bool TPdfLibrary::CheckRenderPage(int pageNumber)
{
    lastRenderError_.clear();
    TPdfDocumentEntry* doc = impl_->Selected;
    if (!doc) {
        lastRenderError_ = "No document selected";
        return false;
    }
    if (!PrepareRenderer(*doc, lastRenderError_))
        return false;
    if (pageNumber < 1 || pageNumber > doc->Renderer->PageCount) {
        lastRenderError_ = "Invalid page number";
        return false;
    }
    return true;
}

int TPdfLibrary::RenderCheck(int pageNumber)
{
    return CheckRenderPage(pageNumber) ? 1 : 0;
}

TPdfPageListPtr TPdfLibrary::PageList(int pageNumber)
{
    if (!CheckRenderPage(pageNumber))
        return nullptr;
    return RecordPage(*impl_->Selected->Renderer, pageNumber, lastRenderError_);
}

TPdfPageDrawingPtr TPdfLibrary::PageDrawing(int pageNumber)
{
    if (!CheckRenderPage(pageNumber))
        return nullptr;
    auto impl = std::make_unique<TPdfPageDrawing::Impl>();
    impl->Document = impl_->Selected->Renderer;
    impl->Page = pageNumber;
    return std::make_shared<const TPdfPageDrawing>(std::move(impl));
}

} // namespace tarn
