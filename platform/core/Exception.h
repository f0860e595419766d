#pragma once
// Base of the system's exception classes; the message is the exact English text users see.

#include <stdexcept>
#include <string>

namespace tarn {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

} // namespace tarn
