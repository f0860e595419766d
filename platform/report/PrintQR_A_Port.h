#pragma once
// TfrmPrintQR_A_Port: the letter-size report (designed at 8.5 x 11 inches with 0.5-inch
// margins). Its page set-up follows the printer: the paper's physical size, margins raised
// to the unprintable edges, right and bottom of 0 or less taking left and top, and a
// landscape page laid on the portrait paper turned a quarter turn.

#include "platform/report/PrintQRBase.h"

namespace tarn {

class TfrmPrintQR_A_Port : public TfrmPrintQRBase {
public:
    using TfrmPrintQRBase::TfrmPrintQRBase;

    // The band fills the page inside the report's margins; the image fills the band.
    void FitImageToPage() override;
    // The report's copies, colour and page from the printer and the form's margins.
    void SetupPageSize(bool bLandscape) override;
};

} // namespace tarn
