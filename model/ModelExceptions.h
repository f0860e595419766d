#pragma once

#include "platform/core/Exception.h"

namespace tarn {

// A malformed takeoff text.
class eDrawListException : public Exception {
public:
    using Exception::Exception;
};

// A point or cell index out of range, or a misused cell list.
class eCellRefException : public Exception {
public:
    using Exception::Exception;
};

} // namespace tarn
