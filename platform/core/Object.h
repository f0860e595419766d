#pragma once
// Base of objects that raise events: every event passes its sender last.

#include <functional>

namespace tarn {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

} // namespace tarn
