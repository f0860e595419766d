#pragma once
// TdlgAdvFillStyle: picks an area fill style from a grid of samples. Fill styles: 0 solid,
// 1 none, 2 to 53 hatches. The grid shows 8 x 7 cells numbered row by row from 0: cell 0 no
// fill, cells 1 to 52 the hatches, cell 53 solid, cells 54 and 55 no choice; a click on cell c
// gives fill style 1 (c = 0), c + 1 (1 to 52) or 0 (c = 53). Its owners create it, set
// FillPattern and LineColor, run it modally and read FillPattern after OK.

#include "platform/core/Color.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <QFrame>
#include <QPoint>
#include <optional>

class QLabel;

namespace tarn {

class TPaintBox;

class TdlgAdvFillStyle : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvFillStyle(QWidget* parent = nullptr);

    static constexpr int GridColumns = 8;
    static constexpr int GridRows = 7;
    // Posted to itself once shown, and after the pending events have run.
    static constexpr int ShownMessage = 0x400 + 25;
    static constexpr int SampleMessage = 0x400 + 26;

    TPaintBox* PaintBox1 = nullptr;
    QLabel* lblSelected = nullptr;
    QFrame* Panel2 = nullptr;
    TPaintBox* PaintBox2 = nullptr;

    int FillPattern() const { return fillPattern_; }
    // Stores the index and redraws the sample at once.
    void SetFillPattern(int pattern);
    TColor LineColor = clBlack;

    // The fill style a grid cell gives; none for cells 54, 55 and outside the grid.
    static std::optional<int> FillStyleOfCell(int cell);
    // The grid cell under a pixel of PaintBox1; none outside the 8 x 7 cells.
    std::optional<int> CellAt(QPoint pos) const;
    // PaintBox1 pixels of a cell's fill (inside its 1-pixel margin).
    QRect CellFillRect(int cell) const;
    // Picks the cell under the last mouse position.
    void PaintBox1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void pnlButtonsResize(TObject* sender) override;

private:
    void PaintGrid(QPainter& painter);
    void PaintSample(QPainter& painter);
    void PlaceGrid();

    int fillPattern_ = 1;
    QPoint lastMouse_{-1, -1};
};

} // namespace tarn
