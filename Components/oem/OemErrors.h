#pragma once
// The errors of the shared number and string functions. They belong to the system's own
// exception hierarchy, so every handler of the model's errors (tarn::Exception) catches them.

#include "platform/core/Exception.h"

#include <string>
#include <string_view>

namespace tarn {

// A text that is not a whole number where one is required: "'abc' is not a valid integer
// value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError NotAnInteger(std::string_view text)
    {
        return EConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
};

// A real value that has no integer (NaN, an infinity, beyond the 64-bit range) given to
// Round or Trunc: "Invalid floating point operation".
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// A caller broke a function's precondition (a programming error): "Assertion failed: ...".
class EAssertionFailed : public Exception {
public:
    explicit EAssertionFailed(const std::string& what) : Exception("Assertion failed: " + what) {}
};

} // namespace tarn
