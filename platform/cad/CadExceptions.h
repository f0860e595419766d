#pragma once
// Errors of the CAD layer. Messages are shown to users as they stand.

#include "platform/core/Exception.h"

namespace tarn {

// A drawing file that cannot be read: missing, malformed, or of a format this system does
// not read. The message names the file and, for malformed files, the line or byte.
class eCADReadException : public Exception {
public:
    using Exception::Exception;
};

} // namespace tarn
