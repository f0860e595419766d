/*
 * Checks the four PDF function types: sampled, exponential, stitching and calculator. Most tests
 * write a function into a small document, load it from the catalog and compare its outputs with
 * values worked out by hand. The operator tests hand program text, domain and range straight to
 * LoadCalculator. A function must load successfully before its outputs mean anything; after a
 * refused load Evaluate gives an empty list.
 */
#include "platform/pdf/PdfFunction.h"
#include "platform/pdf/PdfLibrary.h"
#include "tests/platform/pdf/PdfTestFile.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::TPdfTestFile;

// Loads the catalog's /F entry of a document built from the given objects.
class PdfFunctionFile {
public:
    // The callback adds the objects it needs and returns the text for /F, either the function
    // itself or a reference such as "1 0 R". It runs before the catalog is written, because the
    // catalog includes that text.
    explicit PdfFunctionFile(const std::function<std::string(TPdfTestFile&)>& build)
    {
        TPdfTestFile f;
        std::string entry = build(f);
        int pages = f.Add("<< /Type /Pages /Kids [] /Count 0 >>");
        int catalog =
            f.Add("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R /F " + entry + " >>");
        lib.LoadFromString(f.Bytes(catalog), "");
    }
    TPdfObject Function() const { return lib.Catalog().Key("F"); }

private:
    TPdfLibrary lib;
};

// The sizes are compared first, and a mismatch leaves this helper before the loop could index past
// the shorter list. It does not end the calling test.
void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "output " << i;
}

TEST(PdfFunctionTest, ExponentialInterpolatesBetweenItsEnds)
{
    PdfFunctionFile file([](TPdfTestFile&) {
        return std::string(
            "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0.5 0 0.25] /N 2 >>");
    });
    TPdfFunction fn;
    ASSERT_TRUE(fn.Load(file.Function()));
    EXPECT_EQ(fn.InputCount(), 1);
    EXPECT_EQ(fn.OutputCount(), 4);
    // Each output is C0 + x^N * (C1 - C0). With x = 0.5 and N = 2 the factor is 0.25, which gives
    // 0.25, 0.125, 0 and 0.0625.
    ExpectValues(fn.Evaluate({0.5}), {0.25, 0.125, 0, 0.0625});
    // Inputs are clipped to the domain.
    ExpectValues(fn.Evaluate({3}), {1, 0.5, 0, 0.25});
}

TEST(PdfFunctionTest, StitchingPicksTheSubfunctionByBounds)
{
    // The bound 0.5 splits the domain, and Encode stretches each half to 0..1 for its subfunction.
    // Input 0.25 becomes 0.5 in the first, giving 0.5; input 0.75 becomes 0.5 in the second,
    // giving 1 + 0.5 * 2 = 2.
    PdfFunctionFile file([](TPdfTestFile& f) {
        int a = f.Add("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>");
        int b = f.Add("<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [3] /N 1 >>");
        return "<< /FunctionType 3 /Domain [0 1] /Functions [" + std::to_string(a) + " 0 R " +
               std::to_string(b) + " 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>";
    });
    TPdfFunction fn;
    ASSERT_TRUE(fn.Load(file.Function()));
    ExpectValues(fn.Evaluate({0.25}), {0.5});
    ExpectValues(fn.Evaluate({0.5}), {1}); // a bound belongs to the upper interval
    ExpectValues(fn.Evaluate({0.75}), {2});
}

TEST(PdfFunctionTest, SampledInterpolatesLinearlyAndDecodes)
{
    PdfFunctionFile file([](TPdfTestFile& f) {
        // The samples 0, 128 and 255 sit at inputs 0, 0.5 and 1. Input 0.25 falls halfway between
        // the first two, so it gives 64 / 255.
        int s = f.AddStream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [3] "
                            "/BitsPerSample 8 /Filter /ASCIIHexDecode",
                            "0080FF>");
        return std::to_string(s) + " 0 R";
    });
    TPdfFunction fn;
    ASSERT_TRUE(fn.Load(file.Function()));
    ExpectValues(fn.Evaluate({0}), {0});
    ExpectValues(fn.Evaluate({0.5}), {128.0 / 255});
    ExpectValues(fn.Evaluate({0.25}), {64.0 / 255});
    ExpectValues(fn.Evaluate({1}), {1});
}

TEST(PdfFunctionTest, SampledWithTwoInputsIsBilinear)
{
    // f(x, y) = x over a 2 x 2 grid, the first input varying fastest.
    PdfFunctionFile file([](TPdfTestFile& f) {
        int s = f.AddStream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] "
                            "/BitsPerSample 16 /Filter /ASCIIHexDecode",
                            "0000FFFF0000FFFF>");
        return std::to_string(s) + " 0 R";
    });
    TPdfFunction fn;
    ASSERT_TRUE(fn.Load(file.Function()));
    // The inputs differ so that a swapped sample order shows: it would give 0.9.
    ExpectValues(fn.Evaluate({0.3, 0.9}), {0.3});
}

TEST(PdfFunctionTest, MalformedFunctionsAreRefused)
{
    // In turn: C0 and C1 of different lengths, an unknown function type, a missing domain, and a
    // number in place of a function.
    for (const char* text :
         {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1] /N 1 >>",
          "<< /FunctionType 7 /Domain [0 1] >>", "<< /FunctionType 2 /N 1 >>", "42"}) {
        PdfFunctionFile file([&](TPdfTestFile&) { return std::string(text); });
        TPdfFunction fn;
        EXPECT_FALSE(fn.Load(file.Function())) << text;
        EXPECT_TRUE(fn.Evaluate({0.5}).empty());
    }
}

TEST(PdfFunctionTest, CalculatorStreamLoadsFromTheDocument)
{
    PdfFunctionFile file([](TPdfTestFile& f) {
        // One input leaves two results: dup keeps 0.8 and the copy is halved to 0.4. The two pairs
        // in Range match these two outputs.
        int s = f.AddStream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1]", "{ dup 2 div }");
        return std::to_string(s) + " 0 R";
    });
    TPdfFunction fn;
    ASSERT_TRUE(fn.Load(file.Function()));
    ExpectValues(fn.Evaluate({0.8}), {0.8, 0.4});
}

// A program with one input and one output, both limited to 0..1 by the domain and range that the
// test passes.
struct TCalcCase {
    const char* Program;
    std::vector<double> Inputs;
    std::vector<double> Expected;
};

TEST(PdfFunctionTest, CalculatorOperators)
{
    // Programs with whole-number results divide by 10, since the range would otherwise clip them
    // to 1: 7 2 idiv is 3 and gives 0.3, and 2 shifted left by 1 is 4 and gives 0.4. A leading pop
    // drops the input where it plays no part. The angle for sin is in degrees.
    const TCalcCase cases[] = {
        {"{ 2 mul }", {0.25}, {0.5}},
        {"{ 5 mul }", {0.5}, {1}}, // clipped to the range
        {"{ 1 exch sub }", {0.25}, {0.75}},
        {"{ 0.5 gt { 1 } { 0 } ifelse }", {0.7}, {1}},
        {"{ 0.5 gt { 1 } { 0 } ifelse }", {0.3}, {0}},
        {"{ dup 0.5 lt { pop 0.125 } if }", {0.25}, {0.125}},
        {"{ dup 0.5 lt { pop 0.125 } if }", {0.75}, {0.75}},
        {"{ pop 7 2 idiv 10 div }", {0}, {0.3}},
        {"{ pop 7 2 mod 10 div }", {0}, {0.1}},
        {"{ pop 30 sin }", {0}, {0.5}},
        {"{ pop 2 1 bitshift 10 div }", {0}, {0.4}},
        {"{ pop true false or { 1 } { 0 } ifelse }", {0}, {1}},
        {"{ pop 1 2 eq { 1 } { true { 0.25 } if } ifelse }", {0}, {0.25}},
        {"{ pop 0.5 floor 0.5 add }", {0}, {0.5}},
    };
    for (const auto& c : cases) {
        TPdfFunction fn;
        ASSERT_TRUE(fn.LoadCalculator(c.Program, {0, 1}, {0, 1})) << c.Program;
        ExpectValues(fn.Evaluate(c.Inputs), c.Expected);
    }
}

TEST(PdfFunctionTest, CalculatorStackOperators)
{
    TPdfFunction roll;
    // Rolling three values by one moves the top value to the bottom, so 0.3 comes first.
    ASSERT_TRUE(roll.LoadCalculator("{ 3 1 roll }", {0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 1}));
    ExpectValues(roll.Evaluate({0.1, 0.2, 0.3}), {0.3, 0.1, 0.2});
    TPdfFunction index;
    // Index counts from 0 at the top, so 2 fetches the lowest of the three values, 0.1. The result
    // has four values, hence the four pairs in the range.
    ASSERT_TRUE(index.LoadCalculator("{ 2 index }", {0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 1, 0, 1}));
    ExpectValues(index.Evaluate({0.1, 0.2, 0.3}), {0.1, 0.2, 0.3, 0.1});
    TPdfFunction copy;
    // The pair is duplicated and add uses up the copies, so the originals stay below the sum 0.75.
    ASSERT_TRUE(copy.LoadCalculator("{ 2 copy add }", {0, 1, 0, 1}, {0, 1, 0, 1, 0, 1}));
    ExpectValues(copy.Evaluate({0.25, 0.5}), {0.25, 0.5, 0.75});
}

TEST(PdfFunctionTest, BrokenCalculatorProgramsFailSafely)
{
    TPdfFunction fn;
    // Refused while loading: an unknown operator, an inner block that no if or ifelse uses, and a
    // missing closing brace.
    EXPECT_FALSE(fn.LoadCalculator("{ 1 frobnicate }", {0, 1}, {0, 1}));
    EXPECT_FALSE(fn.LoadCalculator("{ 1 { 2 } }", {0, 1}, {0, 1}));
    EXPECT_FALSE(fn.LoadCalculator("{ 1 2 add", {0, 1}, {0, 1}));
    // Stack underflow at run time gives zeros instead of failing the caller.
    ASSERT_TRUE(fn.LoadCalculator("{ pop pop }", {0, 1}, {0, 1}));
    ExpectValues(fn.Evaluate({0.5}), {0});
}

} // namespace
} // namespace tarn
