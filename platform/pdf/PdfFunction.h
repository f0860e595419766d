#pragma once
// PDF functions as colour spaces use them: sampled (type 0), exponential (type 2),
// stitching (type 3) and PostScript calculator (type 4). Inputs are clipped to the domain
// and outputs to the range, as the PDF format defines.

#include "platform/pdf/PdfObject.h"

#include <memory>
#include <string>
#include <vector>

namespace tarn {

class TPdfFunction {
public:
    TPdfFunction();
    ~TPdfFunction();
    TPdfFunction(TPdfFunction&&) noexcept;
    TPdfFunction& operator=(TPdfFunction&&) noexcept;

    // Reads a function dictionary or stream; false (and an unusable function) when the
    // object is no function of the four types or is malformed.
    bool Load(const TPdfObject& function);
    // A PostScript calculator function from its program text ("{ 2 mul }"), with the given
    // domain and range (pairs of bounds).
    bool LoadCalculator(const std::string& program, const std::vector<double>& domain,
                        const std::vector<double>& range);

    bool Valid() const;
    int InputCount() const;
    // Outputs of the function: the range's size, or for types 2 and 3 without a range the
    // size of their results.
    int OutputCount() const;

    // Missing inputs read as 0; the result has OutputCount values (zeros when not valid).
    std::vector<double> Evaluate(const std::vector<double>& inputs) const;

    struct Impl;

private:
    bool LoadAtDepth(const TPdfObject& function, int depth);
    std::unique_ptr<Impl> impl_;
};

} // namespace tarn
