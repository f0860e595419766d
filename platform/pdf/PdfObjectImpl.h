#pragma once
// Private to platform/pdf: the qpdf handle behind TPdfObject. Included only by .cpp files of
// this layer.

#include "platform/pdf/PdfObject.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>

namespace tarn {

struct TPdfObject::Impl {
    std::shared_ptr<QPDF> Document;
    // qpdf's accessors are not const; the handle itself is never reseated.
    mutable QPDFObjectHandle Object;
};

// Wraps a qpdf handle of the given document.
TPdfObject MakePdfObject(const std::shared_ptr<QPDF>& document, QPDFObjectHandle object);

} // namespace tarn
