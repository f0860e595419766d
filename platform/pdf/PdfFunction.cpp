/*
 * Parses a PDF function object, or a calculator program given as text, into an Impl and evaluates
 * it for a list of inputs. Loading checks or replaces the parameter arrays whose lengths
 * evaluation relies on, and hands the finished Impl to impl_ only after these checks, so a failed
 * load leaves the function invalid. Evaluate clips the given inputs to Domain, branches on Type
 * and keeps the results within Range. A stitching function owns complete sub-functions, so both
 * loading and evaluation recurse through them.
 */
#include "platform/pdf/PdfFunction.h"

#include "platform/pdf/PdfCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarn {

namespace {

// Stitching functions may nest; a deeper chain is taken as malformed (and stops cycles).
constexpr int MaxFunctionDepth = 8;
// Sampled functions interpolate over 2^m corners; more inputs than this are refused.
constexpr int MaxSampledInputs = 8;

std::vector<double> NumberArray(const TPdfObject& array)
{
    std::vector<double> values;
    int n = array.Count();
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.push_back(array.Item(i).Number());
    return values;
}

// Maps x linearly from one interval to another without clipping. An interval of zero width gives
// ymin instead of dividing by zero, as when two neighbouring stitching bounds are equal.
double Interpolate(double x, double xmin, double xmax, double ymin, double ymax)
{
    if (xmax == xmin)
        return ymin;
    return ymin + (x - xmin) * (ymax - ymin) / (xmax - xmin);
}

// The bounds may come in either order; std::clamp needs them ascending, so they are sorted first.
double ClipTo(double x, double a, double b)
{
    double lo = std::min(a, b), hi = std::max(a, b);
    return std::clamp(x, lo, hi);
}

} // namespace

struct TPdfFunction::Impl {
    int Type = -1;
    std::vector<double> Domain;
    std::vector<double> Range;
    // Type 0
    std::vector<int> Size;
    int BitsPerSample = 0;
    std::vector<double> Encode;
    std::vector<double> Decode;
    std::vector<double> Samples; // raw sample values, outputs innermost
    // Type 2
    std::vector<double> C0{0};
    // With the default C0 of 0 this gives a single output equal to x to the power N.
    std::vector<double> C1{1};
    double N = 1;
    // Type 3
    std::vector<TPdfFunction> Functions;
    // Holds one value fewer than Functions: only the inner borders, since Domain supplies the
    // outer two.
    std::vector<double> Bounds;
    // Type 4
    TPdfCalculator Calculator;

    int Inputs() const { return static_cast<int>(Domain.size() / 2); }
    // The result count comes from Range when there is one. Only types 2 and 3 may load without a
    // Range, and they take it from their coefficients or their first sub-function.
    int Outputs() const
    {
        if (!Range.empty())
            return static_cast<int>(Range.size() / 2);
        if (Type == 2)
            return static_cast<int>(std::min(C0.size(), C1.size()));
        if (Type == 3 && !Functions.empty())
            return Functions.front().OutputCount();
        return 0;
    }

    std::vector<double> EvalSampled(const std::vector<double>& x) const;
    std::vector<double> EvalStitching(double x) const;
};

std::vector<double> TPdfFunction::Impl::EvalSampled(const std::vector<double>& x) const
{
    const int m = Inputs();
    const int n = Outputs();
    std::vector<double> e(m);
    std::vector<int> lo(m), hi(m);
    std::vector<double> frac(m);
    for (int i = 0; i < m; ++i) {
        // A missing input arrives from Evaluate as a plain 0, so the clip here also brings that
        // one into the domain.
        double v = ClipTo(x[i], Domain[2 * i], Domain[2 * i + 1]);
        double enc =
            Interpolate(v, Domain[2 * i], Domain[2 * i + 1], Encode[2 * i], Encode[2 * i + 1]);
        enc = std::clamp(enc, 0.0, static_cast<double>(Size[i] - 1));
        lo[i] = static_cast<int>(std::floor(enc));
        // At the last sample there is no upper neighbour, so hi equals lo: with Size 4 and enc 3,
        // both are 3 and frac is 0.
        hi[i] = std::min(lo[i] + 1, Size[i] - 1);
        frac[i] = enc - lo[i];
    }
    std::vector<double> out(n, 0.0);
    // The largest raw sample value, such as 255 for 8 bits; computed in floating point, so 32 bits
    // need no wide integer shift.
    const double maxSample = std::ldexp(1.0, BitsPerSample) - 1;
    // Multilinear interpolation over the 2^m corners around the point.
    for (int corner = 0; corner < (1 << m); ++corner) {
        double weight = 1;
        size_t index = 0, stride = 1;
        for (int i = 0; i < m; ++i) {
            // Bit i of corner chooses the upper or lower neighbour along input i.
            bool up = (corner >> i) & 1;
            weight *= up ? frac[i] : 1 - frac[i];
            // The first input varies fastest. With Size 2 and 3, grid point (1, 2) has index 1 + 2
            // * 2 = 5; with three outputs its values are Samples[15] to Samples[17].
            index += static_cast<size_t>(up ? hi[i] : lo[i]) * stride;
            stride *= static_cast<size_t>(Size[i]);
        }
        if (weight == 0)
            continue;
        for (int j = 0; j < n; ++j)
            out[j] += weight * Samples[index * n + j];
    }
    for (int j = 0; j < n; ++j) {
        double r = Interpolate(out[j], 0, maxSample, Decode[2 * j], Decode[2 * j + 1]);
        out[j] = ClipTo(r, Range[2 * j], Range[2 * j + 1]);
    }
    return out;
}

std::vector<double> TPdfFunction::Impl::EvalStitching(double x) const
{
    const int k = static_cast<int>(Functions.size());
    double v = ClipTo(x, Domain[0], Domain[1]);
    int i = 0;
    // A value equal to a bound belongs to the interval above it. With Domain 0 to 1 and Bounds
    // 0.5, an input of 0.5 selects the second function and is encoded to Encode[2]. The last
    // interval includes the domain's end, and a single function never reads Bounds.
    while (i < k - 1 && v >= Bounds[i])
        ++i;
    double low = i == 0 ? Domain[0] : Bounds[i - 1];
    double high = i == k - 1 ? Domain[1] : Bounds[i];
    double enc = Interpolate(v, low, high, Encode[2 * i], Encode[2 * i + 1]);
    return Functions[i].Evaluate({enc});
}

// The special members are defined here because unique_ptr needs the complete Impl to destroy it.
TPdfFunction::TPdfFunction() = default;
TPdfFunction::~TPdfFunction() = default;
TPdfFunction::TPdfFunction(TPdfFunction&&) noexcept = default;
TPdfFunction& TPdfFunction::operator=(TPdfFunction&&) noexcept = default;

bool TPdfFunction::Load(const TPdfObject& function)
{
    return LoadAtDepth(function, 0);
}

bool TPdfFunction::LoadAtDepth(const TPdfObject& function, int depth)
{
    impl_.reset();
    // The outermost function has depth 0, so up to eight levels of sub-functions may lie below it.
    if (depth > MaxFunctionDepth || (!function.IsDictionary() && !function.IsStream()))
        return false;
    auto f = std::make_unique<Impl>();
    f->Type = static_cast<int>(function.Key("FunctionType").Number());
    f->Domain = NumberArray(function.Key("Domain"));
    f->Range = NumberArray(function.Key("Range"));
    if (f->Domain.size() < 2 || f->Domain.size() % 2 != 0 || f->Range.size() % 2 != 0)
        return false;
    const int m = f->Inputs();

    switch (f->Type) {
    case 0: {
        if (!function.IsStream() || f->Range.empty())
            return false;
        for (double s : NumberArray(function.Key("Size")))
            f->Size.push_back(static_cast<int>(s));
        f->BitsPerSample = static_cast<int>(function.Key("BitsPerSample").Number());
        static constexpr int allowedBits[] = {1, 2, 4, 8, 12, 16, 24, 32};
        if (m > MaxSampledInputs || static_cast<int>(f->Size.size()) != m ||
            std::find(std::begin(allowedBits), std::end(allowedBits), f->BitsPerSample) ==
                std::end(allowedBits))
            return false;
        size_t count = 1;
        for (int s : f->Size) {
            if (s < 1 || s > (1 << 20))
                return false;
            // Testing after each factor keeps the product from overflowing: count is at most 2^26
            // before a multiplication by at most 2^20.
            count *= static_cast<size_t>(s);
            if (count > (size_t{1} << 26))
                return false;
        }
        f->Encode = NumberArray(function.Key("Encode"));
        // Without a usable Encode each input spans its whole sample grid, so a Size of 4 gives the
        // pair 0 and 3.
        if (f->Encode.size() != static_cast<size_t>(2 * m)) {
            f->Encode.clear();
            for (int s : f->Size) {
                f->Encode.push_back(0);
                f->Encode.push_back(s - 1);
            }
        }
        const int n = f->Outputs();
        f->Decode = NumberArray(function.Key("Decode"));
        if (f->Decode.size() != static_cast<size_t>(2 * n))
            f->Decode = f->Range;
        std::string data = function.StreamData();
        size_t values = count * static_cast<size_t>(n);
        size_t bitsNeeded = values * static_cast<size_t>(f->BitsPerSample);
        // Data that is too short is refused here, because the bit reader below does no bounds
        // check; surplus bytes are ignored.
        if (data.size() * 8 < bitsNeeded)
            return false;
        f->Samples.resize(values);
        size_t bitPos = 0;
        for (size_t i = 0; i < values; ++i) {
            uint64_t v = 0;
            // Samples are packed highest bit first with no padding between them, so they may
            // straddle bytes. At 12 bits, the bytes AB CD EF begin with the sample ABC, and the
            // next one starts in the middle of CD.
            for (int b = 0; b < f->BitsPerSample; ++b, ++bitPos) {
                auto byte = static_cast<unsigned char>(data[bitPos / 8]);
                v = (v << 1) | ((byte >> (7 - bitPos % 8)) & 1u);
            }
            f->Samples[i] = static_cast<double>(v);
        }
        break;
    }
    case 2: {
        if (m != 1)
            return false;
        TPdfObject c0 = function.Key("C0"), c1 = function.Key("C1");
        if (c0.IsArray())
            f->C0 = NumberArray(c0);
        if (c1.IsArray())
            f->C1 = NumberArray(c1);
        if (f->C0.size() != f->C1.size() || f->C0.empty())
            return false;
        f->N = function.Key("N").Number();
        break;
    }
    case 3: {
        if (m != 1)
            return false;
        TPdfObject functions = function.Key("Functions");
        int k = functions.Count();
        if (k < 1)
            return false;
        for (int i = 0; i < k; ++i) {
            TPdfFunction sub;
            // Stitching passes exactly one encoded value on, so a sub-function with more inputs is
            // refused. The increased depth is what ends a cycle of functions that refer to each
            // other.
            if (!sub.LoadAtDepth(functions.Item(i), depth + 1) || sub.InputCount() != 1)
                return false;
            f->Functions.push_back(std::move(sub));
        }
        f->Bounds = NumberArray(function.Key("Bounds"));
        f->Encode = NumberArray(function.Key("Encode"));
        if (f->Bounds.size() != static_cast<size_t>(k - 1) ||
            f->Encode.size() != static_cast<size_t>(2 * k))
            return false;
        break;
    }
    case 4: {
        // Range is required because it alone tells how many results the program has to deliver.
        if (!function.IsStream() || f->Range.empty() ||
            !f->Calculator.Compile(function.StreamData()))
            return false;
        break;
    }
    default:
        return false;
    }
    impl_ = std::move(f);
    return true;
}

bool TPdfFunction::LoadCalculator(const std::string& program, const std::vector<double>& domain,
                                  const std::vector<double>& range)
{
    // As in LoadAtDepth, the old function is dropped first, so it does not survive a failed load.
    impl_.reset();
    auto f = std::make_unique<Impl>();
    f->Type = 4;
    f->Domain = domain;
    f->Range = range;
    if (domain.size() < 2 || domain.size() % 2 != 0 || range.empty() || range.size() % 2 != 0 ||
        !f->Calculator.Compile(program))
        return false;
    impl_ = std::move(f);
    return true;
}

bool TPdfFunction::Valid() const
{
    return impl_ != nullptr;
}

int TPdfFunction::InputCount() const
{
    return impl_ ? impl_->Inputs() : 0;
}

int TPdfFunction::OutputCount() const
{
    return impl_ ? impl_->Outputs() : 0;
}

std::vector<double> TPdfFunction::Evaluate(const std::vector<double>& inputs) const
{
    if (!impl_)
        return {};
    const Impl& f = *impl_;
    const int m = f.Inputs();
    std::vector<double> x(m, 0.0);
    for (int i = 0; i < m && i < static_cast<int>(inputs.size()); ++i)
        x[i] = ClipTo(inputs[i], f.Domain[2 * i], f.Domain[2 * i + 1]);

    std::vector<double> out;
    switch (f.Type) {
    case 0:
        return f.EvalSampled(x);
    case 2: {
        double p = std::pow(x[0], f.N);
        out.resize(f.C0.size());
        // A power that is not finite, such as 0 to the power -1, counts as 0 and yields C0.
        // Otherwise, C0 = 0, C1 = 1, N = 2 and an input of 0.5 give 0.25.
        for (size_t j = 0; j < out.size(); ++j)
            out[j] = f.C0[j] + (std::isfinite(p) ? p : 0) * (f.C1[j] - f.C0[j]);
        break;
    }
    case 3:
        out = f.EvalStitching(x[0]);
        break;
    case 4:
        // A program that fails to run gives zeros, which the loop below still moves into Range.
        if (!f.Calculator.Run(x, f.Outputs(), out))
            out.assign(f.Outputs(), 0.0);
        break;
    default:
        break;
    }
    // Without a Range the loop does nothing. Sampled functions returned earlier, already clipped
    // by EvalSampled.
    for (size_t j = 0; j < out.size() && 2 * j + 1 < f.Range.size(); ++j)
        out[j] = ClipTo(out[j], f.Range[2 * j], f.Range[2 * j + 1]);
    return out;
}

} // namespace tarn
