#pragma once
// Within platform/pdf: how the library wraps qpdf objects into TPdfObject. Only forward
// declarations of qpdf here; the definitions live in PdfObject.cpp.

#include "platform/pdf/PdfObject.h"

#include <memory>

class QPDF;
class QPDFObjectHandle;

namespace tarn {

// A handle of an object of the given document; null when the qpdf handle is not initialised.
TPdfObject MakePdfObject(const std::shared_ptr<QPDF>& document, const QPDFObjectHandle& object);

} // namespace tarn
