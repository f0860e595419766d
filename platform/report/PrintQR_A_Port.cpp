#include "platform/report/PrintQR_A_Port.h"

#include "platform/report/PrinterDevice.h"

#include <algorithm>
#include <cmath>

namespace tarn {

void TfrmPrintQR_A_Port::SetupPageSize(bool bLandscape)
{
    const TPrinterCaps& caps = PrinterCaps();
    QuickRep1.Copies = caps.Copies;
    QuickRep1.Color = caps.Color;
    const double ppiX = std::max(1, caps.PixelsPerInchX);
    const double ppiY = std::max(1, caps.PixelsPerInchY);
    const double offsetLeft = caps.PhysicalOffsetX / ppiX;
    const double offsetTop = caps.PhysicalOffsetY / ppiY;
    // The unprintable edges bound the page's own top and left, which in landscape are the
    // paper's left and top.
    MarginTop = std::max(MarginTop, bLandscape ? offsetLeft : offsetTop);
    MarginLeft = std::max(MarginLeft, bLandscape ? offsetTop : offsetLeft);
    if (MarginRight <= 0)
        MarginRight = MarginLeft;
    if (MarginBottom <= 0)
        MarginBottom = MarginTop;
    QuickRep1.PageLength = caps.PhysicalHeight / ppiY;
    QuickRep1.PageWidth = caps.PhysicalWidth / ppiX;
    if (bLandscape) {
        // The page turned a quarter turn on the portrait paper: its right edge lies along the
        // paper's top.
        QuickRep1.TopMargin = MarginRight;
        QuickRep1.LeftMargin = MarginTop;
        QuickRep1.BottomMargin = MarginLeft;
        QuickRep1.RightMargin = MarginBottom;
    } else {
        QuickRep1.TopMargin = MarginTop;
        QuickRep1.LeftMargin = MarginLeft;
        QuickRep1.BottomMargin = MarginBottom;
        QuickRep1.RightMargin = MarginRight;
    }
}

void TfrmPrintQR_A_Port::FitImageToPage()
{
    QuickRep1.BandHeight = QuickRep1.PageLength - QuickRep1.TopMargin - QuickRep1.BottomMargin;
    QuickRep1.BandWidth = QuickRep1.PageWidth - QuickRep1.LeftMargin - QuickRep1.RightMargin;
    const int ppi = QuickRep1.PixelsPerInch;
    QRImage1.Width = std::max(0, static_cast<int>(std::lround(QuickRep1.BandWidth * ppi)));
    QRImage1.Height = std::max(0, static_cast<int>(std::lround(QuickRep1.BandHeight * ppi)));
}

} // namespace tarn
