// Widths of CAD texts are the font's own measure of each whole line, however often a line is
// measured, on whichever thread, within a measuring scope or not.

#include "platform/cad/CadEntities.h"
#include "platform/cad/CadText.h"
#include "platform/cad/CadTextMetrics.h"

#include <QFontMetricsF>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tarn {
namespace {

// The width the renderer's font gives the whole line at cap height `height`.
double FontLineWidth(const std::string& utf8, double height)
{
    const QFontMetricsF metrics(TCadTextMetrics::Font());
    return metrics.horizontalAdvance(QString::fromStdString(utf8)) * height / metrics.capHeight();
}

// Kerned pairs, a ligature, combining and fallback-font (CJK) characters, a line too long to
// be remembered, and the empty line.
std::vector<std::string> MeasuredLines()
{
    return {"AV",
            "To Yo",
            "ROOM 101",
            "office",
            "e\xCC\x81",
            "\xE5\x8A\x9E\xE5\x85\xAC\xE5\xAE\xA4 3",
            std::string(300, 'W') + "AVA",
            ""};
}

TEST(CadTextMetricsTest, WidthsAreTheFontsMeasureOfTheWholeLineEveryTimeOnEveryThread)
{
    const std::vector<std::string> lines = MeasuredLines();
    const std::vector<double> heights = {250, 2.5, 0.1};
    std::vector<std::vector<double>> expected;
    for (const std::string& line : lines) {
        expected.emplace_back();
        for (double h : heights)
            expected.back().push_back(FontLineWidth(line, h));
    }
    const auto measureAll = [&](const char* how) {
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < lines.size(); ++i)
                for (size_t j = 0; j < heights.size(); ++j)
                    EXPECT_EQ(expected[i][j], TCadTextMetrics().Width(lines[i], heights[j]))
                        << how << ", pass " << pass << ": \"" << lines[i] << "\" at "
                        << heights[j];
    };
    measureAll("alone");
    {
        const TCadTextMetricsScope scope;
        measureAll("in a scope");
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            const TCadTextMetricsScope scope;
            measureAll("on a worker thread");
        });
    for (std::thread& t : threads)
        t.join();

    // A kerned pair is narrower than its letters apart: lines are not summed per character.
    EXPECT_LT(TCadTextMetrics().Width("AV", 100),
              TCadTextMetrics().Width("A", 100) + TCadTextMetrics().Width("V", 100));
}

// A TEXT entity's box takes its width factor and its line's width, the same with lines measured
// before and lines not.
TEST(CadTextMetricsTest, TextBoxesTakeTheLinesWidthAtTheirWidthFactor)
{
    for (const char* value : {"DOOR 7", "DOOR 8 AV"})
        for (double factor : {1.0, 0.8}) {
            TsgDXFText text;
            text.Text = value;
            text.Height = 200;
            text.WidthFactor = factor;
            const double width = FontLineWidth(value, 200) * factor;
            EXPECT_EQ(width, TCadTextMetrics().Width(text)) << value << " " << factor;
            const TCadBox box = text.Box(), placed = PlaceText(text, width).Box();
            EXPECT_EQ(placed.Left, box.Left) << value << " " << factor;
            EXPECT_EQ(placed.Right, box.Right) << value << " " << factor;
        }
}

} // namespace
} // namespace tarn
