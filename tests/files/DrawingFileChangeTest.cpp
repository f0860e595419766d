// A drawing's file read again for its entry: the resize that shows a replaced scan at the
// entry's resolution, and whether the file still fits the entry.

#include "files/DrawingFileChange.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// A scan read again: the file still gives the entry's resolution, or it was replaced by one of
// another resolution and is shown at the entry's.
TEST(DrawingFileChange, AReplacedScanIsShownAtItsEntrysResolution)
{
    EXPECT_EQ(std::nullopt, ReplacedRasterMultiplier(1, 150, 150));
    EXPECT_EQ(std::nullopt, ReplacedRasterMultiplier(0.5, 200, 400));
    EXPECT_EQ(std::nullopt, ReplacedRasterMultiplier(1, 150, 0));
    EXPECT_EQ(0.375, ReplacedRasterMultiplier(1, 150, 400));
    EXPECT_EQ(0.25, ReplacedRasterMultiplier(0.5, 100, 400));
}

// A file read again against its entry (resolution, width, height): a pixel of rounding is no
// change, and a drawing turned a quarter holds its size turned.
TEST(DrawingFileChange, AFileReadAgainChangedAgainstItsEntry)
{
    const struct {
        TDrawingExtent Entry, Shown;
        int Rotation;
        bool Changed;
    } cases[] = {
        {{150, 6300, 4500}, {150, 6300, 4500}, 0, false},
        {{150, 6300, 4500}, {150, 6301, 4499}, 0, false},
        {{150, 6300, 4500}, {400, 6300, 4500}, 0, true},
        {{576, 9792, 6336}, {576, 7920, 5184}, 0, true},
        {{150, 4500, 6300}, {150, 6300, 4500}, -9000, false},
        {{150, 4500, 6300}, {150, 6300, 4500}, 0, true},
        {{150, 6300, 4500}, {150, 6300, 4500}, 18000, false},
        // Turned by another angle, the entry holds the turned extents: only the resolution counts.
        {{150, 7000, 5000}, {150, 6300, 4500}, 150, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Changed, DrawingFileChanged(c.Entry, c.Shown, c.Rotation))
            << c.Shown.Dpi << " " << c.Shown.Width << " x " << c.Shown.Height << " at "
            << c.Rotation;
}

} // namespace
} // namespace tarn
