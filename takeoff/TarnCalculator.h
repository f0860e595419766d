#pragma once
// TTarnCalculator: the arithmetic of the calculator drop-down, without widgets. Keys are
// the digits, the decimal separator ('.' or ','), '+', '-', '*', '/', '=' , 'C' (clear),
// '\b' (remove the last digit) and '~' (change the sign). Operators apply from left to
// right as a pocket calculator does: 2 + 3 * 4 = gives 20. A division by zero shows
// "Error" until the next clear or digit.

#include <string>

namespace tarn {

class TTarnCalculator {
public:
    // Starts over showing `value`.
    void Reset(double value);
    // Applies one key; false for a key the calculator does not know.
    bool Key(char key);

    // The display in the process-wide format settings.
    std::string Display() const;
    // The value shown; 0 while the display shows an error.
    double Value() const;
    bool Error() const { return error_; }

private:
    void ApplyPending();
    double Entry() const;

    std::string entry_ = "0";
    double accumulator_ = 0;
    char pending_ = 0;
    bool fresh_ = true;
    bool error_ = false;
};

} // namespace tarn
