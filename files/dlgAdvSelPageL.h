#pragma once
// TdlgAdvSelPageL: "SelectPage", the page chooser of a multi-page raster file with a live
// preview in an image of its own. The caller sets FileName, Bits (bits per pixel for loading;
// 0 keeps the file's) and NumPages (the page spin's maximum), and reads PageNo after OK. The
// preview shows a page only after the first change of the spin.

#include "display/TarnCursors.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <optional>
#include <string>

class QLabel;

namespace tarn {

class TTarnAdvSpinEdit;
class TTarnLEADImage;

class TdlgAdvSelPageL : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvSelPageL(QWidget* parent = nullptr);

    TTarnLEADImage* TarnLEADImage1 = nullptr;
    QLabel* Label1 = nullptr;
    TTarnAdvSpinEdit* sePage = nullptr;

    std::string FileName;
    int Bits = 0;
    int NumPages() const;
    void SetNumPages(int value);
    int PageNo() const;

    void sePageChange();

protected:
    void FormShow() override;
    void done(int result) override;
    void pnlButtonsResize(TObject* sender) override;

private:
    bool fBusy = false;
    // The default cursor while the dialog shows, over the hourglass of the load that asks.
    std::optional<TScopedScreenCursor> fShownCursor;
};

} // namespace tarn
