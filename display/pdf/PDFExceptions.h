#pragma once
// Exceptions of the PDF page source and the content interpreter; the message is the text
// users see.

#include "platform/core/Exception.h"

namespace tarn {

// The PDF page source cannot work ("QuickPDF not assigned").
class ePDFException : public Exception {
public:
    using Exception::Exception;
};

// Malformed page content that ends the interpretation (an inline image without its end).
class ePDFContentError : public Exception {
public:
    using Exception::Exception;
};

} // namespace tarn
