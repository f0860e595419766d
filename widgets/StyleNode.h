#pragma once
// TStyleNode: a node of the style-set trees (the editor's tree and the takeoff window's tree
// combo): a set (IsGroup, StyleIndex = set index) or a style with its fields. Image 0 marks
// sets, 1 styles.

#include "model/TarnBaseConst.h"
#include "platform/core/Color.h"
#include "platform/core/PenStyle.h"

#include <QStandardItem>
#include <string>

namespace tarn {

class TStyleNode : public QStandardItem {
public:
    explicit TStyleNode(const QString& caption = QString()) : QStandardItem(caption) {}

    static constexpr int NodeType = QStandardItem::UserType + 1;
    int type() const override { return NodeType; }

    TPenStyle LineStyle = psSolid;
    TVeskPointStyle PointStyle = veskpsCross;
    std::string PointText;
    TColor LineColor = 0;
    int LineWidth = 1;
    int FillStyle = 3;
    bool IsGroup = false;
    int StyleIndex = 0;
    int ImageIndex = 0;
    int SelectedIndex = 0;
};

} // namespace tarn
