#pragma once
// TTarnAdvStyleComboBox: a combo box of point or line styles that draws each item as its
// text (up to the first tab) with the item's picture at the right end, taken from an image
// list (picture number = item index + ImageOffset). An item named "Custom" has no picture.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QComboBox>
#include <QImage>
#include <functional>
#include <vector>

namespace tarn {

class TAdvPanelStyler;

class TTarnAdvStyleComboBox : public QComboBox, public ITMSStyle {
    Q_OBJECT
public:
    explicit TTarnAdvStyleComboBox(QWidget* parent = nullptr);

    std::vector<QImage> ImageList;
    int ImageOffset = 0;
    TAdvPanelStyler* Styler = nullptr;
    // When set, draws the items instead.
    std::function<void(int index, QPainter& painter, const QRect& rect, bool selected)> OnDrawItem;
    TColor BorderColor() const { return borderColor_; }

    // Draws item `index` into `rect`; used for the list and the closed box alike.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const;

    void SetComponentStyle(TTMSStyle style) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor borderColor_ = RGB(226, 227, 228);
};

} // namespace tarn
