#pragma once
// Raised when a magnifier or pan window is shown without a handler it cannot work without;
// the message names the handler ("OnPan not assigned").

#include "platform/core/Exception.h"

namespace tarn {

class eTarnMissingEvent : public Exception {
public:
    using Exception::Exception;
};

} // namespace tarn
