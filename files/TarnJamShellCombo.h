#pragma once
// TTarnJamShellCombo: the open dialog's folder combo. It lists the "Computer" view, the
// ancestors of the folder shown (indented one step per level, the folder itself last) and
// then the recently visited folders; each item carries its path ("" for "Computer").
// OnAfterPaint follows every paint of the combo. BorderColor is kept for the dialog's styler;
// the combo draws its border in the style's own way.

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "widgets/ComboBoxEx.h"

#include <QStringList>

namespace tarn {

class TTarnJamShellCombo : public TComboBoxEx {
    Q_OBJECT
public:
    explicit TTarnJamShellCombo(QWidget* parent = nullptr);

    TColor BorderColor = clNone;
    TNotifyEvent OnAfterPaint;
    // Chooses a folder: the path of the item picked by the user.
    std::function<void(const QString& path)> OnFolderChosen;

    // Fills the items for `folder` (empty: "Computer") and the recent folders, with the
    // folder's own item current.
    void ShowFolder(const QString& folder, const QStringList& recent);
    // The path of an item.
    QString ItemPath(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool filling_ = false;
};

} // namespace tarn
