#include "platform/pdf/PdfLibrary.h"

#include "platform/pdf/PdfLibraryImpl.h"
#include "platform/pdf/PdfObjectImpl.h"
#include "platform/pdf/PdfPageGeometry.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFExc.hh>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarn {

namespace {

// "Order" arrays nest only a few levels; deeper nesting is a cycle in a damaged file.
constexpr int MaxOrderDepth = 32;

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

std::string TPdfLibrary::GetPageContentToString() const
{
    QPDFObjectHandle page = impl_->SelectedPageObject();
    if (!page.isInitialized())
        return {};
    std::string content;
    auto append = [&](QPDFObjectHandle stream) {
        if (!stream.isStream())
            return;
        try {
            std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
            if (!content.empty())
                content += '\n';
            content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        } catch (const std::exception&) {
            // A stream that cannot be decoded contributes nothing; the others still count.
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
    return MakePdfObject(impl_->Selected->Pdf, impl_->Selected->Groups[groupID - 1])
        .Key("Name")
        .TextValue();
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
            entry.ItemLabel = item.Key("Name").TextValue();
        } else if (item.IsString()) {
            entry.ItemType = 2;
            entry.ItemLabel = item.TextValue();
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

} // namespace tarn
