/*
 * Builds one radio button per item and places them in a grid inside the group box. SetItems
 * replaces the buttons, and ArrangeButtons recomputes their geometry after a change of items,
 * columns or size. buttons_ keeps the item order, so a position in it is the index that ItemIndex,
 * SetItemIndex and Button use.
 */
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include "widgets/HandlerGuard.h"
#include "widgets/StyleColors.h"
#include "widgets/TarnAdvOfficeRadioButton.h"

namespace tarn {

TTarnAdvOfficeRadioGroup::TTarnAdvOfficeRadioGroup(QWidget* parent) : TTarnAdvGroupBox(parent) {}

void TTarnAdvOfficeRadioGroup::SetItems(const QStringList& items)
{
    // The old buttons are destroyed here, so a pointer obtained from Button must not be kept
    // across this call.
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    items_ = items;
    for (const QString& item : items_) {
        auto* b = new TTarnAdvOfficeRadioButton(item, this);
        b->setAutoExclusive(true);
        // setChecked does not emit clicked, so SetItemIndex changes the choice without raising
        // OnClick.
        connect(b, &QRadioButton::clicked, this, [this] {
            if (OnClick)
                RunHandler([this] { OnClick(this); });
        });
        b->show();
        buttons_.push_back(b);
    }
    ArrangeButtons();
}

void TTarnAdvOfficeRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(1, columns);
    ArrangeButtons();
}

int TTarnAdvOfficeRadioGroup::ItemIndex() const
{
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void TTarnAdvOfficeRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // An auto-exclusive button that is checked cannot be unchecked directly, so exclusivity is
    // lifted while each one is cleared.
    for (QRadioButton* b : buttons_) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

QRadioButton* TTarnAdvOfficeRadioGroup::Button(int index) const
{
    return index >= 0 && index < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<size_t>(index)]
               : nullptr;
}

void TTarnAdvOfficeRadioGroup::SetComponentStyle(TTMSStyle style)
{
    TTarnAdvGroupBox::SetComponentStyle(style);
    // Only the styles that colour the group's text colour its buttons; under the others they
    // keep the form's text, which the form's style makes readable on its pages.
    if (style != tsOffice2019Gray && style != tsOffice2016Gray)
        return;
    for (QRadioButton* b : buttons_)
        SetWidgetFontColor(b, FontColor());
}

void TTarnAdvOfficeRadioGroup::resizeEvent(QResizeEvent* event)
{
    TTarnAdvGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TTarnAdvOfficeRadioGroup::ArrangeButtons()
{
    if (buttons_.empty())
        return;
    const QRect area = contentsRect().adjusted(8, 2, -4, -2);
    // Rounded up, and the columns fill downwards: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3
    // rows, and item 3 starts column 1.
    const int rows = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
    const int w = area.width() / columns_;
    const int h = rows > 0 ? area.height() / rows : 0;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const int col = static_cast<int>(i) / rows;
        const int row = static_cast<int>(i) % rows;
        buttons_[i]->setGeometry(area.left() + col * w, area.top() + row * h, w, h);
    }
}

} // namespace tarn
