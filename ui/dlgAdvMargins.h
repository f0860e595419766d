#pragma once
// TdlgAdvMargins: the page margins of the print preview. Each of "Left", "Top" and "Right and
// Bottom" offers 1/4, 1/2 and 1 inch; a choice the printer cannot print (its unprintable edge
// in printer pixels over its pixels per inch reaches it) is disabled when the dialog shows.
// The preview creates it, sets the margins, offsets and resolution, runs it modally and reads
// the margins after OK.

#include "widgets/dlgAdvBasePanelNP.h"

#include <array>

namespace tarn {

class TTarnAdvGroupBox;
class TTarnAdvOfficeRadioButton;

class TdlgAdvMargins : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvMargins(QWidget* parent = nullptr);

    // The 1/4-inch, 1/2-inch and 1-inch buttons of a group.
    using TMarginButtons = std::array<TTarnAdvOfficeRadioButton*, 3>;

    TTarnAdvGroupBox* gbLeft;
    TTarnAdvGroupBox* gbTop;
    TTarnAdvGroupBox* gbRightBottom;
    TMarginButtons rbLeft;
    TMarginButtons rbTop;
    TMarginButtons rbRightBottom;

    // Inches: 0.25 and 0.5 select their button, every other value 1 inch.
    double Margin_L() const { return MarginOf(rbLeft); }
    void SetMargin_L(double value) { SetMarginOf(rbLeft, value); }
    double Margin_T() const { return MarginOf(rbTop); }
    void SetMargin_T(double value) { SetMarginOf(rbTop, value); }
    // Right and bottom share the "Right and Bottom" group.
    double Margin_R() const { return MarginOf(rbRightBottom); }
    void SetMargin_R(double value) { SetMarginOf(rbRightBottom, value); }
    double Margin_B() const { return MarginOf(rbRightBottom); }
    void SetMargin_B(double value) { SetMarginOf(rbRightBottom, value); }

    // The printer's unprintable edges in printer pixels.
    int Offset_L = 25;
    int OffSet_T = 25;
    int Offset_R = 25;
    int OffSet_B = 25;
    // The printer's pixels per inch; 0 closes the dialog as soon as it shows.
    int PPIX = 200;
    int PPIY = 200;

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static double MarginOf(const TMarginButtons& buttons);
    static void SetMarginOf(const TMarginButtons& buttons, double value);
    // Disables what lies inside the printer's minimum m (inches), moving the choice out.
    static void ApplyMinimum(const TMarginButtons& buttons, double m);
    void PlaceGroups();
};

} // namespace tarn
