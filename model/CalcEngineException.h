#pragma once

#include "platform/core/Exception.h"

namespace tarn {

// Raised by the engine's measuring operations: "XRes and/or YRes is 0.".
class eTarnCalcEngineException : public Exception {
public:
    using Exception::Exception;
};

} // namespace tarn
