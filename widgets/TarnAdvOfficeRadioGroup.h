#pragma once
// TTarnAdvOfficeRadioGroup: a styled group box of radio buttons, one per item, laid out in
// columns; ItemIndex is the checked item (-1 for none).

#include "widgets/TarnAdvGroupBox.h"

#include <QStringList>
#include <vector>

class QRadioButton;

namespace tarn {

class TTarnAdvOfficeRadioGroup : public TTarnAdvGroupBox {
    Q_OBJECT
public:
    explicit TTarnAdvOfficeRadioGroup(QWidget* parent = nullptr);

    const QStringList& Items() const { return items_; }
    void SetItems(const QStringList& items);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;

    // Raised when the user checks another item.
    TNotifyEvent OnClick;

    void SetComponentStyle(TTMSStyle style) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeButtons();

    QStringList items_;
    int columns_ = 1;
    std::vector<QRadioButton*> buttons_;
};

} // namespace tarn
