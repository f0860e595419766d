#include "ui/AdvStyleLegendDlg.h"

#include "model/CustomStyleSet.h"
#include "ui/dlgAdvStyleLegend.h"

namespace tarn {

TAdvStyleLegendDlg::TAdvStyleLegendDlg(QWidget* owner) : TTarnAdvBaseDlgNP(owner)
{
    Caption = "Style Legend";
    // The takeoff window sets only the settings file, so the form's own section must hold.
    SetINISection("Style Legend");
}

TAdvStyleLegendDlg::~TAdvStyleLegendDlg()
{
    delete legend_.data();
    SetStyleset(nullptr);
}

void TAdvStyleLegendDlg::SetStyleset(TTarnCustomStyleSet* styleset)
{
    if (styleset_ != nullptr)
        styleset_->RemoveFreeNotification(this);
    styleset_ = styleset;
    if (styleset_ != nullptr)
        styleset_->FreeNotification(this, [this] { styleset_ = nullptr; });
    if (!legend_.isNull())
        legend_->SetStyleset(styleset_);
}

void TAdvStyleLegendDlg::StyleLegendOpen(TTarnCustomCellList* cellList, QWidget* owner)
{
    if (legend_.isNull()) {
        legend_ = new TdlgAdvStyleLegend(owner != nullptr ? owner : Owner());
        fForm = legend_.data();
        InitDialog();
        fForm = nullptr;
        legend_->SetStyleset(styleset_);
        legend_->OnCloseDialog = [this](TObject*) {
            StyleLegendClose();
            if (OnDialogClose)
                OnDialogClose(this);
        };
    }
    legend_->RefreshStyles(cellList);
    legend_->show();
}

void TAdvStyleLegendDlg::StyleLegendRefresh(TTarnCustomCellList* cellList)
{
    if (!legend_.isNull())
        legend_->RefreshStyles(cellList);
}

void TAdvStyleLegendDlg::StyleLegendClear()
{
    if (!legend_.isNull())
        legend_->ClearRows();
}

void TAdvStyleLegendDlg::StyleLegendHide()
{
    if (legend_.isNull())
        return;
    legend_->close();
    delete legend_.data();
    legend_ = nullptr;
}

void TAdvStyleLegendDlg::StyleLegendClose()
{
    if (legend_.isNull())
        return;
    TdlgAdvStyleLegend* legend = legend_.data();
    legend_ = nullptr;
    legend->close();
    // Without an owner window nothing else would free it; it may be closing from its own
    // button, so it goes once the event loop is back.
    if (legend->parent() == nullptr)
        legend->deleteLater();
}

void TAdvStyleLegendDlg::StyleLegendRestore()
{
    if (!legend_.isNull() && legend_->isMinimized())
        legend_->showNormal();
}

} // namespace tarn
