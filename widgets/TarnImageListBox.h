#pragma once
// TTarnImageListBox: a list box that draws each item with a picture from an image list,
// which the owner chooses per item through OnGetImageIndex (a negative number leaves the
// picture's place blank).

#include "platform/core/Object.h"

#include <QImage>
#include <QListWidget>
#include <functional>
#include <vector>

namespace tarn {

using TTarnGetImageIndexEvent = std::function<void(int Index, int& ImageIndex, TObject* Sender)>;

class TTarnImageListBox : public QListWidget, public TObject {
    Q_OBJECT
public:
    explicit TTarnImageListBox(QWidget* parent = nullptr);

    std::vector<QImage> ImageList;
    // Size of the image list's pictures; the blank for a negative index has this size.
    QSize ImageSize{16, 16};
    TTarnGetImageIndexEvent OnGetImageIndex;
    // When set, draws the items instead.
    std::function<void(int index, QPainter& painter, const QRect& rect, bool selected)> OnDrawItem;

    // Draws item `index` into `rect` as the list does.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected);
};

} // namespace tarn
