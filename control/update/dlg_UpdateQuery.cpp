/*
 * Builds the dialog that asks when to install an update and lays it out to fit its width. The
 * constructor creates the controls with their vertical positions, and ArrangeControls later
 * derives the horizontal layout from the panel, after a resize or a new text. Resizing the radio
 * group in turn makes it share out its columns again. The answer is held nowhere but in the
 * group's item index.
 */
#include "control/update/dlg_UpdateQuery.h"

#include "ui/DialogControls.h"
#include "ui/DialogDefaults.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include <QRadioButton>
#include <QVariant>
#include <algorithm>

namespace tarn {

namespace {

constexpr int kQueryClientWidth = 378;
constexpr int kQueryClientHeight = 238;
constexpr int kQueryMargin = 16;
constexpr int kQuestionTop = 24;
constexpr int kGroupTop = 112;
constexpr int kGroupHeight = 57;
constexpr int kButtonTop = 184;

// The three answers side by side in columns as wide as their captions need, so that "When
// Workbook Closes" is not cut off where fonts are wider than the dialog was drawn for.
class TUpdateRadioGroup : public TTarnAdvOfficeRadioGroup {
public:
    using TTarnAdvOfficeRadioGroup::TTarnAdvOfficeRadioGroup;

    // Wide enough: captions of 50, 150 and 70 in an area of 300 leave 30 spare, so the columns
    // become 60, 160 and 80. Too narrow: in 240 they shrink in proportion to 44, 133 and 62;
    // rounding down keeps the sum inside the area.
    void ArrangeByCaptions()
    {
        const int count = static_cast<int>(Items().size());
        // Without items there is nothing to place, and the division by count below would fail.
        if (count == 0)
            return;
        const QRect area = contentsRect().adjusted(8, 2, -4, -2);
        int needed = 0;
        for (int i = 0; i < count; ++i)
            needed += Button(i)->sizeHint().width();
        const int spare = std::max(0, area.width() - needed) / count;
        int left = area.left();
        for (int i = 0; i < count; ++i) {
            const int hint = Button(i)->sizeHint().width();
            const int width = needed > area.width() ? hint * area.width() / needed : hint + spare;
            Button(i)->setGeometry(left, area.top(), width, area.height());
            left += width;
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The base handler goes first, so that the column widths set here are the ones that
        // remain.
        TTarnAdvOfficeRadioGroup::resizeEvent(event);
        ArrangeByCaptions();
    }
};

} // namespace

TfrmUpdateQuery::TfrmUpdateQuery(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    ApplyDialogDefaults(*this, {"frmUpdateQuery",
                                "Update Available",
                                kQueryClientWidth,
                                kQueryClientHeight,
                                "Update Query",
                                {}});
    setMinimumSize(kQueryClientWidth, kQueryClientHeight);
    PosSaver->DefaultCenter = true;
    PosSaver->ApplicationCenter = true;

    lblUpdate = NewWrappedText({}, pnlDlgMain, {kQueryMargin, kQuestionTop, 345, 64});
    rgUpdate = new TUpdateRadioGroup(pnlDlgMain);
    rgUpdate->SetCaption("Update");
    rgUpdate->SetColumns(3);
    rgUpdate->SetItems({"Now", "When Workbook Closes", "Next Time"});
    rgUpdate->SetItemIndex(0);
    rgUpdate->setGeometry(kQueryMargin, kGroupTop, 345, kGroupHeight);
    // Qt holds back the resize event of a widget that is not yet visible, so the columns are set
    // directly. The cast relies on rgUpdate being the TUpdateRadioGroup created above.
    static_cast<TUpdateRadioGroup*>(rgUpdate)->ArrangeByCaptions();

    // With Cancel hidden, OK must be the default button so that Enter confirms the chosen answer.
    btnCancel->hide();
    btnCancel->setDefault(false);
    btnOK->setDefault(true);
    btnOK->move(btnOK->x(), kButtonTop);
    setTabOrder(rgUpdate, btnOK);
    ArrangeControls();
}

std::string TfrmUpdateQuery::UpdateText() const
{
    return lblUpdate->text().toStdString();
}

void TfrmUpdateQuery::SetUpdateText(const std::string& text)
{
    lblUpdate->setText(QString::fromStdString(text));
    // Scripted answers see the question as a message box's text.
    setProperty("tarnMessage", lblUpdate->text());
    ArrangeControls();
}

int TfrmUpdateQuery::UpdateRequest() const
{
    return rgUpdate->ItemIndex();
}

void TfrmUpdateQuery::SetUpdateRequest(int value)
{
    if (value >= 0 && value <= 2)
        rgUpdate->SetItemIndex(value);
}

void TfrmUpdateQuery::SetIsToskary(bool value)
{
    fIsToskary = value;
    QStringList items = rgUpdate->Items();
    items[1] = value ? "When Program Closes" : "When Workbook Closes";
    // Read before the captions are replaced and set again afterwards, so the user's choice
    // survives the change of wording.
    const int chosen = rgUpdate->ItemIndex();
    rgUpdate->SetItems(items);
    rgUpdate->SetItemIndex(chosen);
    // New captions need other widths although the group's size is unchanged, so no resize event
    // would do this.
    static_cast<TUpdateRadioGroup*>(rgUpdate)->ArrangeByCaptions();
}

void TfrmUpdateQuery::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBaseNP::resizeEvent(event);
    ArrangeControls();
}

// A panel 378 wide gives a group of 378 - 32 = 346. The group must be sized before the label,
// which copies its width; with the group at 112 and the label at 24, the label is 112 - 24 - 24 =
// 64 high.
void TfrmUpdateQuery::ArrangeControls()
{
    const int width = pnlDlgMain->contentsRect().width();
    btnOK->move((width - btnOK->width()) / 2, btnOK->y());
    rgUpdate->setGeometry(rgUpdate->x(), rgUpdate->y(), width - 2 * kQueryMargin,
                          rgUpdate->height());
    lblUpdate->setGeometry(lblUpdate->x(), lblUpdate->y(), rgUpdate->width(),
                           rgUpdate->y() - kQuestionTop - lblUpdate->y());
}

} // namespace tarn
