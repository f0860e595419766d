#pragma once
// The layer names of a grid as a person reads them: every row one line high, so no name is
// broken over two lines, and every name whole in its cell's tooltip.

#include "display/layers/TarnLayerGrid.h"

#include <string>
#include <vector>

namespace tarn::test {

// The names shown otherwise, each with what is wrong with it; empty when all are right.
inline std::vector<std::string> LayerNamesNotOnOneLine(const TTarnLayerGrid& grid)
{
    std::vector<std::string> wrong;
    const int col = grid.NameColumn;
    for (int r = 0; r < grid.RowCount(); ++r) {
        const std::string name = grid.CellText(col, r);
        if (grid.rowHeight(r) != grid.DefaultRowHeight())
            wrong.push_back(name + ": a row " + std::to_string(grid.rowHeight(r)) +
                            " high, one line is " + std::to_string(grid.DefaultRowHeight()));
        const QString tip = grid.model()->index(r, col).data(Qt::ToolTipRole).toString();
        if (tip.toStdString() != name)
            wrong.push_back(name + ": the tooltip says \"" + tip.toStdString() + "\"");
    }
    return wrong;
}

} // namespace tarn::test
