/*
 * Holds a pocket calculator's state: the typed text in entry_, the running result in accumulator_
 * and the operator awaiting its right operand in pending_. An operator or '=' makes ApplyPending
 * combine accumulator and entry, and the result becomes the new entry. fresh_ marks a shown value
 * that the next digit replaces.
 */
#include "takeoff/TarnCalculator.h"

#include "Components/oem/TarnNumbers.h"

namespace tarn {

namespace {

// The entry is kept with '.' and shown with the user's separator.
std::string CalcEntryText(double value)
{
    return FloatToStr(value, TFormatSettings::Invariant());
}

} // namespace

void TTarnCalculator::Reset(double value)
{
    entry_ = CalcEntryText(value);
    accumulator_ = 0;
    pending_ = 0;
    fresh_ = true;
    error_ = false;
}

// An entry may end with the separator while being typed ("12.").
double TTarnCalculator::Entry() const
{
    std::string text = entry_;
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return StrToFloatDef(text, 0, TFormatSettings::Invariant());
}

void TTarnCalculator::ApplyPending()
{
    // For 2 + 3 * 4 = the '+' stores 2, the '*' makes it 5 and the '=' makes it 20.
    const double operand = Entry();
    switch (pending_) {
    case '+':
        accumulator_ += operand;
        break;
    case '-':
        accumulator_ -= operand;
        break;
    case '*':
        accumulator_ *= operand;
        break;
    case '/':
        if (operand == 0) {
            error_ = true;
            accumulator_ = 0;
        } else {
            accumulator_ /= operand;
        }
        break;
    default:
        accumulator_ = operand;
        break;
    }
    pending_ = 0;
    entry_ = error_ ? "0" : CalcEntryText(accumulator_);
}

bool TTarnCalculator::Key(char key)
{
    if (key == 'C' || key == 'c') {
        Reset(0);
        return true;
    }
    if (key >= '0' && key <= '9') {
        // A lone "0" is replaced too, so 0 then 5 reads "5" and not "05".
        if (fresh_ || error_ || entry_ == "0")
            entry_.clear();
        error_ = false;
        fresh_ = false;
        entry_ += key;
        return true;
    }
    if (key == '.' || key == ',') {
        if (fresh_ || error_) {
            entry_ = "0";
            fresh_ = false;
            error_ = false;
        }
        if (entry_.find('.') == std::string::npos)
            entry_ += '.';
        return true;
    }
    // These keys are known but do nothing during an error, so they still answer true.
    if (error_)
        return key == '\b' || key == '~' || key == '=' || key == '+' || key == '-' || key == '*' ||
               key == '/';
    switch (key) {
    case '\b':
        if (!fresh_) {
            entry_.pop_back();
            // Removing the 5 from "-5" leaves a bare sign, which becomes "0".
            if (entry_.empty() || entry_ == "-")
                entry_ = "0";
        }
        return true;
    case '~':
        if (entry_ != "0")
            entry_ = entry_[0] == '-' ? entry_.substr(1) : "-" + entry_;
        return true;
    case '+':
    case '-':
    case '*':
    case '/':
        // A second operator in a row only replaces the first: 2 + * 3 = gives 6.
        if (!fresh_ || pending_ == 0)
            ApplyPending();
        pending_ = key;
        fresh_ = true;
        return true;
    case '=':
        // Straight after an operator the shown value serves as the operand, so 5 + = gives 10.
        ApplyPending();
        fresh_ = true;
        return true;
    default:
        return false;
    }
}

std::string TTarnCalculator::Display() const
{
    if (error_)
        return "Error";
    std::string shown = entry_;
    for (char& c : shown)
        if (c == '.')
            c = FormatSettings().DecimalSeparator;
    return shown;
}

double TTarnCalculator::Value() const
{
    return error_ ? 0 : Entry();
}

} // namespace tarn
