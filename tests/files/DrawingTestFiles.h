#pragma once
// Drawing files the open dialog's tests write for themselves: multi-page bilevel TIFFs and
// vector PDFs with one line per page.

#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterFile.h"

#include "tests/platform/pdf/PdfTestFile.h"
#include "tests/platform/raster/RasterTestImages.h"
#include "tests/platform/settings/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarn::testing_support {

// A bilevel TIFF of `pages` pages of w × h pixels at 200 dpi; page p has a diagonal offset by p.
inline void WriteTestTiff(const std::string& path, int w, int h, int pages)
{
    for (int p = 1; p <= pages; ++p) {
        TRasterBitmap b = test::MonoBitmap(w, h, [p](int x, int y) { return x == y + p; });
        b.XResolution = b.YResolution = 200;
        ASSERT_EQ(RASTER_SUCCESS,
                  RasterSaveFile(path, b, rffTiffG4, 0, 0, p > 1 ? RASTER_SAVE_APPEND : 0));
    }
}

// A vector PDF of `pages` pages, each with one diagonal line.
inline void WriteTestPdf(const std::string& path, int pages)
{
    std::vector<std::string> contents(pages, "0 0 m 100 100 l S");
    WriteAll(path, test::MakeTestPdf(test::Pages(contents)));
}

} // namespace tarn::testing_support
