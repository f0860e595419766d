#pragma once
// TComboBoxEx: a combo box whose items carry an indent, a picture number and an object (an
// integer), drawn indented with their picture from an image list.

#include <QComboBox>
#include <QImage>
#include <optional>
#include <vector>

namespace tarn {

class TComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBoxEx(QWidget* parent = nullptr);

    std::vector<QImage> Images;
    // Pixels per indent level.
    int IndentWidth = 10;

    void AddItem(const QString& caption, int indent, int imageIndex, std::optional<int> object);
    int ItemIndent(int index) const;
    int ItemImageIndex(int index) const;
    std::optional<int> ItemObject(int index) const;
};

} // namespace tarn
