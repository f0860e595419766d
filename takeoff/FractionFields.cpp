/*
 * Turns two number edits into one quotient; zero is tested before dividing, so 3 over 4 gives 0.75
 * and 3 over 0 gives nullopt.
 */
#include "takeoff/FractionFields.h"

#include "ui/TarnAdvFloatEdit.h"

namespace tarn {

std::optional<double> FractionValue(const TTarnAdvFloatEdit& numerator,
                                    const TTarnAdvFloatEdit& denominator)
{
    double over = 0;
    double under = 0;
    if (!numerator.TryFloatValue(over) || !denominator.TryFloatValue(under) || under == 0)
        return std::nullopt;
    return over / under;
}

} // namespace tarn
