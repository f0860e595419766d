#pragma once
// Events of the scale dialogs. Unlike most events of the system these pass the sender first.

#include "platform/core/Object.h"

#include <functional>
#include <string>

namespace tarn {

// The host measures the scale on the drawing and writes the result into the open scale form
// it gets as Sender; 1 means it did.
using TDigScaleClickEvent = std::function<int(TObject* Sender)>;
// Raised after an accepted scale dialog.
using TDigScaleChangeEvent = std::function<void(TObject* Sender, const std::string& newScale,
                                                double newFactor, int newUnits)>;
// Raised when the user changes the units.
using TDigUnitChangeEvent = std::function<void(TObject* Sender, int newUnits)>;

} // namespace tarn
