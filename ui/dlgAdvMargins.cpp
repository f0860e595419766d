/*
 * Offers three fixed margins for the left, the top, and the right and bottom together, and rules
 * out those too small for the printer. The radio buttons are the only store of the choice: the
 * setters tick one and the getters read it back. FormShow turns the pixel offsets into inches and
 * applies them to each group, so offsets and resolution must be set before the dialog shows. That
 * step can move a choice to a larger margin, which the getters then return.
 */
#include "ui/dlgAdvMargins.h"

#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeRadioButton.h"

#include <QMetaObject>
#include <algorithm>

namespace tarn {

namespace {

constexpr int kGroupInset = 8;
constexpr int kGroupGap = 4;

TdlgAdvMargins::TMarginButtons NewMarginGroup(TTarnAdvGroupBox*& group, const char* caption,
                                              QWidget* parent)
{
    group = new TTarnAdvGroupBox(parent);
    group->SetCaption(caption);
    // The order matters: the other methods take index 0, 1 and 2 as 0.25, 0.5 and 1 inch.
    return {new TTarnAdvOfficeRadioButton("1/4\" (6.3mm)", group),
            new TTarnAdvOfficeRadioButton("1/2\" (12.7mm)", group),
            new TTarnAdvOfficeRadioButton("1\" (25mm)", group)};
}

} // namespace

TdlgAdvMargins::TdlgAdvMargins(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Page Margins");
    resize(394, 194);
    setMinimumSize(402, 225);
    PosSaver->DefaultWidth = 402;
    PosSaver->DefaultHeight = 246;
    SetINISection("Print Margin Dialog");
    SetUseINI(true);
    AlignButtonPanelBottom(49);
    rbLeft = NewMarginGroup(gbLeft, "Left", pnlDlgMain);
    rbTop = NewMarginGroup(gbTop, "Top", pnlDlgMain);
    rbRightBottom = NewMarginGroup(gbRightBottom, "Right and Bottom", pnlDlgMain);
    for (const TMarginButtons* group : {&rbLeft, &rbTop, &rbRightBottom})
        (*group)[2]->setChecked(true);
    setTabOrder(btnOK, btnCancel);
    AlignControls(this);
    PlaceGroups();
}

double TdlgAdvMargins::MarginOf(const TMarginButtons& buttons)
{
    if (buttons[0]->isChecked())
        return 0.25;
    if (!buttons[1]->isChecked() && buttons[2]->isChecked())
        return 1;
    // Also the answer when no button of the group is ticked.
    return 0.5;
}

void TdlgAdvMargins::SetMarginOf(const TMarginButtons& buttons, double value)
{
    // Ticks 1 inch first, so any value without a button of its own, such as 0.3, ends there.
    // Comparing with == works because 0.25 and 0.5 are exact in binary.
    buttons[2]->setChecked(true);
    if (value == 0.25)
        buttons[0]->setChecked(true);
    if (value == 0.5)
        buttons[1]->setChecked(true);
}

void TdlgAdvMargins::ApplyMinimum(const TMarginButtons& buttons, double m)
{
    for (TTarnAdvOfficeRadioButton* b : buttons)
        b->setEnabled(true);
    // Goes from small to large so that a choice can move twice: with m = 0.6, 1/4 moves to 1/2
    // here and on to 1 inch below.
    if (m > 0.25 && buttons[0]->isChecked())
        buttons[1]->setChecked(true);
    buttons[0]->setEnabled(m < 0.25);
    if (m > 0.5 && buttons[1]->isChecked())
        buttons[2]->setChecked(true);
    buttons[1]->setEnabled(m < 0.5);
    buttons[2]->setEnabled(m < 1);
}

void TdlgAdvMargins::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    if (PPIX * PPIY == 0) {
        // Without a resolution the divisions below are impossible. The close is queued so that it
        // runs after the showing is finished.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    const double ppiX = PPIX;
    const double ppiY = PPIY;
    ApplyMinimum(rbLeft, Offset_L / ppiX);
    ApplyMinimum(rbTop, OffSet_T / ppiY);
    // One choice serves both edges, so the larger need counts: 25 and 60 pixels at 200 per inch
    // are 0.125 and 0.3, and 0.3 applies.
    ApplyMinimum(rbRightBottom, std::max(Offset_R / ppiX, OffSet_B / ppiY));
}

void TdlgAdvMargins::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBasePanelNP::resizeEvent(event);
    PlaceGroups();
}

void TdlgAdvMargins::PlaceGroups()
{
    const QRect client = pnlDlgMain->contentsRect();
    // The 24 pixels are the inset of 8 on both sides and two gaps of 4; an area 394 wide gives
    // groups of 123.
    const int width = (client.width() - 24) / 3;
    const int height = client.height() - 12;
    int left = client.left() + kGroupInset;
    for (auto [group, buttons] : {std::pair{gbLeft, &rbLeft}, std::pair{gbTop, &rbTop},
                                  std::pair{gbRightBottom, &rbRightBottom}}) {
        group->setGeometry(left, client.top() + 6, width, height);
        int top = 24;
        for (TTarnAdvOfficeRadioButton* b : *buttons) {
            b->setGeometry(10, top, width - 20, 22);
            top += 30;
        }
        left += width + kGroupGap;
    }
}

} // namespace tarn
