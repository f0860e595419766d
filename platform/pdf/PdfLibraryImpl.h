#pragma once
// Private to platform/pdf: the documents behind TPdfLibrary. Included only by .cpp files of
// this layer.

#include "platform/pdf/PdfLibrary.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>

#include <memory>
#include <string>
#include <vector>

namespace tarn {

struct TPdfDocumentEntry {
    int ID = 0;
    std::string FileName;
    std::string Password;
    // The file's bytes; qpdf reads from them and keeps them alive with the QPDF object.
    std::shared_ptr<const std::string> Data;
    std::shared_ptr<QPDF> Pdf;
    std::vector<QPDFObjectHandle> Pages;
    int SelectedPage = 1;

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

// Reads which groups the default configuration shows: BaseState, then ON and OFF.
std::vector<bool> DefaultGroupVisibility(const TPdfDocumentEntry& doc);

} // namespace tarn
