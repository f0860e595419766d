#pragma once
// TTarnScaleListBox: the list of scale or unit names. OnClick is raised for what the user
// does and only for that: every mouse click on an item, also on the item already selected,
// and every keyboard move of the selection. Selecting through SetItemIndex raises nothing.

#include "platform/core/Object.h"

#include <QListWidget>

namespace tarn {

class TTarnScaleListBox : public QListWidget, public TObject {
    Q_OBJECT
public:
    explicit TTarnScaleListBox(QWidget* parent = nullptr);

    // The selected row, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString ItemText(int index) const;
    int IndexOf(const QString& text) const;
    void SetItems(const QStringList& items);

    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tarn
