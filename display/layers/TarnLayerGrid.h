#pragma once
// The grid of the layer panel and the layers dialog: one row per layer, an image or a colour
// square or a text per cell, sortable by a column. Rows remember the data row they were added
// as, so after sorting every display row maps back to its data row (RealRowIndex). Cells are
// never edited; a click reports the display row and column. In the current row only the
// name cell is drawn in the highlight colours. Texts stay on one line.

#include "display/ImageList.h"
#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QTableWidget>
#include <functional>
#include <string>

namespace tarn {

class TTarnLayerGrid : public QTableWidget, public ITMSStyle {
    Q_OBJECT
public:
    explicit TTarnLayerGrid(QWidget* parent = nullptr);

    // Not owned; none draws no images.
    void SetImages(const TImageList* images);
    const TImageList* Images() const { return fImages; }

    int ColCount() const { return columnCount(); }
    void SetColCount(int count);
    int RowCount() const { return rowCount(); }
    // New rows are empty; each row's data row starts as its display row.
    void SetRowCount(int count);
    int DefaultRowHeight() const { return fRowHeight; }
    void SetDefaultRowHeight(int height);
    // The column drawn in the highlight colours for the current row.
    int NameColumn = 2;
    TColor HighlightColor = 15570276;
    TColor HighlightTextColor = clWhite;

    // The cell's tooltip is the whole text, which a narrow cell shows shortened.
    void SetCellText(int col, int row, const std::string& text);
    std::string CellText(int col, int row) const;
    // -1 removes the image.
    void SetCellImage(int col, int row, int index);
    int CellImage(int col, int row) const;
    // A filled square of the colour, centred in the cell; clNone removes it.
    void SetCellSquare(int col, int row, TColor color);
    TColor CellSquare(int col, int row) const;
    void SetRowData(int row, int dataRow);
    // The data row shown at a display row; -1 outside the grid.
    int RealRowIndex(int displayRow) const;
    // Sorts the rows by a column's text, ascending, without regard to case.
    void SortByColumn(int col);

    int CurrentRow() const { return currentRow(); }
    void SetCurrentCell(int col, int row);
    // Whether every row fits without scrolling.
    bool AllRowsFit() const;
    int ScrollBarWidth() const;

    // A click on a cell: display row and column.
    std::function<void(int ARow, int ACol)> OnClickCell;
    // The area the rows are drawn in changed size.
    std::function<void()> OnRowsAreaResize;

    void SetComponentStyle(TTMSStyle style) override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    QTableWidgetItem* Cell(int col, int row);
    const QTableWidgetItem* Cell(int col, int row) const;

    const TImageList* fImages = nullptr;
    int fRowHeight = 22;
};

} // namespace tarn
