#pragma once

#include "Components/oem/OemErrors.h"
#include "platform/core/Exception.h"

#include <string>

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

// Raised by the engine's print path for a missing handler ("OnGetCADPoint event not
// assigned"); declared with the drawing list.
class eMyException : public Exception {
public:
    using Exception::Exception;
};

// The string list's own index error: "List index out of bounds (5)".
class EStringListError : public Exception {
public:
    using Exception::Exception;
    static EStringListError IndexOutOfBounds(int index)
    {
        return EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    }
};

// The generic list's index error, "Argument out of range".
class EArgumentOutOfRangeException : public Exception {
public:
    EArgumentOutOfRangeException() : Exception("Argument out of range") {}
};

} // namespace tarn
