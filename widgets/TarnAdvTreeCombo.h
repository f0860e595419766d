#pragma once
// TTarnAdvTreeCombo: a combo box whose drop-down is a tree. Nodes are QStandardItem objects
// (descendants such as the style nodes carry their own data); the combo owns them.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QComboBox>
#include <QStandardItem>

class QStandardItemModel;
class QTreeView;

namespace tarn {

class TTarnAdvTreeCombo : public QComboBox, public ITMSStyle {
    Q_OBJECT
public:
    explicit TTarnAdvTreeCombo(QWidget* parent = nullptr);

    QStandardItemModel* Model() const { return model_; }
    QTreeView* Tree() const { return tree_; }
    // Removes every node.
    void ClearNodes();
    // Adds a node (taken over) under `parent`, or at the top for none; returns it.
    QStandardItem* AddNode(QStandardItem* parent, QStandardItem* node);
    void ExpandAll();
    // The chosen node, none before a choice.
    QStandardItem* Selected() const { return selected_; }
    void Select(QStandardItem* node);

    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor color);
    TColor ButtonColor() const { return buttonColor_; }
    // Border from the style's border colour, drop-down button from its base colour.
    void SetStyle(TTMSStyle style);
    // The form styler does not restyle the tree combo; its owner calls SetStyle.
    void SetComponentStyle(TTMSStyle style) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStandardItemModel* model_;
    QTreeView* tree_;
    QStandardItem* selected_ = nullptr;
    TColor borderColor_ = clNone;
    TColor buttonColor_ = clNone;
};

} // namespace tarn
