#pragma once
// The fraction calculator the scale factor and scale distance dialogs share: a numerator edit
// over a denominator edit. What the two fields read is the fraction, whatever order they were
// typed in; a denominator that is empty or 0 makes no fraction, and the dialogs refuse it.

#include "Components/oem/OemErrors.h"

#include <optional>

namespace tarn {

class TTarnAdvFloatEdit;

// Said when a dialog is ended with OK while its fraction fields hold no fraction.
inline constexpr const char* kFractionMessage =
    "Enter the fraction as a number over a denominator other than 0.";

// A distance asked for with a fraction that is none; its message is kFractionMessage.
class EFractionError : public EConvertError {
public:
    EFractionError() : EConvertError(kFractionMessage) {}
};

// numerator / denominator as the fields read now; nullopt when either holds no number or the
// denominator is 0.
std::optional<double> FractionValue(const TTarnAdvFloatEdit& numerator,
                                    const TTarnAdvFloatEdit& denominator);

} // namespace tarn
