#pragma once
// TAdvStyleLegendDlg: the takeoff window's handle on its floating style legend. The legend
// window exists from StyleLegendOpen until StyleLegendHide or StyleLegendClose; the other
// operations do nothing without it. Closing the window saves its place: the owner hides it
// on its normal path; a component destroyed with the window shown only frees it.

#include "ui/dlgAdvStyleLegend.h"
#include "widgets/TarnAdvBaseDlgNP.h"

#include <QPointer>

namespace tarn {

class TTarnCustomCellList;
class TTarnCustomStyleSet;

class TAdvStyleLegendDlg : public TTarnAdvBaseDlgNP {
public:
    explicit TAdvStyleLegendDlg(QWidget* owner = nullptr);
    ~TAdvStyleLegendDlg() override;

    // The style set the rows are read from (not owned; forgotten when it is destroyed).
    TTarnCustomStyleSet* Styleset() const { return styleset_; }
    void SetStyleset(TTarnCustomStyleSet* styleset);
    // A legend window exists.
    bool LegendVisible() const { return !legend_.isNull(); }
    TdlgAdvStyleLegend* Legend() const { return legend_.data(); }
    // Raised after "Close" closed the legend.
    TNotifyEvent OnDialogClose;

    // Creates the window when there is none (a child of `owner`, else of this component's
    // owner), adds the rows of the cell list and shows it modeless.
    void StyleLegendOpen(TTarnCustomCellList* cellList, QWidget* owner = nullptr);
    // Adds rows for styles not shown yet.
    void StyleLegendRefresh(TTarnCustomCellList* cellList);
    // Frees the rows and forgets the styles shown, so the next open or refresh lists every
    // style of the cells again.
    void StyleLegendClear();
    // Closes and frees the window.
    void StyleLegendHide();
    // Closes the window and lets go of it (its owner frees it).
    void StyleLegendClose();
    // A minimised window comes back to its normal state.
    void StyleLegendRestore();

private:
    TTarnCustomStyleSet* styleset_ = nullptr;
    QPointer<TdlgAdvStyleLegend> legend_;
};

} // namespace tarn
