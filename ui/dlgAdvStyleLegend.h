#pragma once
// TdlgAdvStyleLegend: the floating style legend of the takeoff window, a modeless tool window
// that stays on top. It shows one row per style used by the takeoff items of a cell list,
// each style once, in the order the items first use it: a sample and the style's name.

#include "widgets/dlgAdvBasePanelNP.h"

#include <string>
#include <vector>

class QScrollArea;

namespace tarn {

class TTarnCustomCellList;
class TTarnCustomStyleSet;
class TTarnStyleExample;

class TdlgAdvStyleLegend : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvStyleLegend(QWidget* parent = nullptr);
    ~TdlgAdvStyleLegend() override;

    static constexpr int RowHeight = 74;
    static constexpr int RowGap = 5;
    static constexpr int SampleWidth = 112;

    QScrollArea* sbLegend = nullptr;

    // The style set the rows are read from (not owned; forgotten when it is destroyed).
    TTarnCustomStyleSet* Styleset() const { return styleset_; }
    void SetStyleset(TTarnCustomStyleSet* styleset);
    // Runs when "Close" is pressed; without it the window just closes.
    TNotifyEvent OnCloseDialog;

    // Adds a row for each style of the cells that is not shown yet; the style set's selected
    // style and the cell list's current cell are the same afterwards.
    void RefreshStyles(TTarnCustomCellList* cellList);
    // Frees every row and forgets the shown styles, so the next refresh lists them again.
    void ClearRows();

    // The style numbers shown, each followed by ";" ("11;1;").
    std::string ShownStyles() const;
    // The rows, top to bottom (each row's property "styleIndex" is its style).
    std::vector<QWidget*> Rows() const;
    TTarnStyleExample* RowSample(int row) const;
    std::string RowCaption(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddRow(int styleIndex);
    void btnCloseClick();

    TTarnCustomStyleSet* styleset_ = nullptr;
    QWidget* rowsHost_ = nullptr;
    std::vector<QWidget*> rows_;
    std::vector<int> shown_;
};

} // namespace tarn
