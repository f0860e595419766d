// The on-screen manager's drawing actions: hiding and showing drawings, loading, scaling,
// rotating and describing them.

#include "files/dlgAdvDwgMgr_OS.h"

#include "display/TarnCustomViewer.h"
#include "files/DwgMgrRules.h"
#include "model/TarnBaseConst.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include <QAction>
#include <QListWidget>
#include <QScopedValueRollback>

namespace tarn {

// ---- Drawing actions --------------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::SetHiddenFlags(const std::string& caption, const std::string& question,
                                      bool hide)
{
    // Any answer but Yes leaves the list and the preview as they are.
    if (ShowMessage(caption, question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
        return;
    // The selected drawing is shown again after the changes, once changes are let through; on
    // an error too, before it is reported.
    try {
        SetHiddenFlagsOf(hide);
    } catch (...) {
        ShowSelectedDrawing(false);
        throw;
    }
    ShowSelectedDrawing(false);
}

// Works by moving the list's drawing index, because SetHide acts on the entry the index stands on;
// the index is put back at the end.
void TdlgAdvDwgMgr_OS::SetHiddenFlagsOf(bool hide)
{
    // ShowSelectedDrawing gives up early while fInhibitChanges is set. The guard restores the flag
    // on return or on an exception, so the caller's own ShowSelectedDrawing finds it as it was.
    const QScopedValueRollback suppress(fInhibitChanges, true);
    fSkipSave = true;
    const int cursor = fList->DrawingNo();
    for (int i = 0; i < fList->Count(); ++i) {
        // Hiding spares drawings with takeoff cells.
        const bool change = hide ? CellCountOf(i) == 0 : fList->getHidden(i);
        // With cell counts 0, 3 and 0, Hide All hides the first and third drawing. Show All
        // touches just the entries that are hidden now.
        if (!change)
            continue;
        fList->SetDrawingIndex(i);
        fList->SetHide(hide);
    }
    fList->SetDrawingIndex(cursor);
    RefreshDrawingList();
}

void TdlgAdvDwgMgr_OS::actDeleteAllExecute()
{
    SetHiddenFlags("Hide All",
                   "This action will check (hide) all shown drawings. Do you want to hide all "
                   "drawings?",
                   true);
}

void TdlgAdvDwgMgr_OS::actUndeleteAllExecute()
{
    SetHiddenFlags("Show All",
                   "This action will uncheck (show) all hidden drawings. Do you want to show "
                   "all drawings?",
                   false);
}

void TdlgAdvDwgMgr_OS::actShowHiddenExecute()
{
    // The check mark already has its new state, while the list rows still follow the old one. The
    // row is therefore translated before RefreshDrawingList rebuilds the rows. With drawing 1
    // hidden, visible row 1 is drawing 2 and becomes row 2 once hidden drawings are shown; in the
    // other direction, a hidden drawing falls back to row 0.
    const bool nowShown = Action("actShowHidden")->isChecked();
    int item = CurrentItem();
    if (item >= 0) {
        if (nowShown)
            item = fList->VisibleToAbsolute(item);
        else
            item = fList->getHidden(ItemDrawing(item))
                       ? 0
                       : fList->AbsoluteToVisible(ItemDrawing(item));
    } else {
        item = 0;
    }
    RefreshDrawingList();
    if (item >= 0 && item < lbDrawings->count())
        SetCurrentItem(item);
    if (lbDrawings->count() > 0 && isVisible())
        ShowSelectedDrawing(false);
    Action("actDeleteAll")->setEnabled(nowShown && lbDrawings->count() > 0);
}

void TdlgAdvDwgMgr_OS::actOpenDrawingExecute()
{
    if (fPendingDrawing >= 0) {
        StorePendingComments();
        SaveDrawingChanges(fPendingDrawing);
    }
    // The handler reports nothing back, so added drawings are recognised by a larger count: 3
    // before and 5 after means entries 3 and 4 are new. An unchanged count ends the action here.
    const int n = fList->Count();
    if (OnOpenDrawing)
        OnOpenDrawing(this);
    if (fList->Count() <= n)
        return;
    const bool dual = cbUseDualScales->isChecked() && rgDualScales->ItemIndex() == 0;
    for (int i = n; i < fList->Count(); ++i) {
        fList->SetDrawingIndex(i);
        fList->SetDualScale(dual);
        fList->SetUnits(DefaultUnits());
        fList->SetRounding(DefaultLengthRounding());
        fList->SetRoundUp(DefaultRoundUp());
        fList->SetShowColors(DefaultCADColor());
        fList->SetShowThickLines(DefaultCADThickLines());
        fList->SetWhiteBackground(DefaultCADBonW());
        fList->SetEnableHatches(true);
        SetCellCount(i, 0);
    }
    fDrawingIndex = n;
    RefreshDrawingList();
    const int item = Action("actShowHidden")->isChecked() ? n : AbsoluteToVisible(n);
    if (item >= 0 && item < lbDrawings->count())
        SetCurrentItem(item);
    // Comments and page changes of the former drawing were already stored above, so the next show
    // must not offer to save the page again.
    fSkipSave = true;
    ShowSelectedDrawing(false);
}

void TdlgAdvDwgMgr_OS::actScaleDrawingExecute()
{
    fSkipSave = true;
    const int item = CurrentItem();
    if (OnScaleDrawing)
        OnScaleDrawing(UnitsFromIndex(rgUnits->ItemIndex()), this);
    const bool showHidden = Action("actShowHidden")->isChecked();
    const int drawing = showHidden ? item : VisibleToAbsolute(item);
    fList->SetDrawingIndex(drawing);
    // The handler has scaled the current drawing; its units and factors are read here and copied
    // to the other selected rows.
    const bool dual = fList->DualScale_Dwg();
    const int units = fList->Units_Dwg();
    const std::string scaleX = fList->Scale_Dwg();
    const double factorX = fList->Factor_Dwg();
    // A single scale counts for both axes, so the copies get the X values as Y too.
    const std::string scaleY = dual ? fList->ScaleY_Dwg() : scaleX;
    const double factorY = dual ? fList->FactorY_Dwg() : factorX;
    for (QListWidgetItem* selected : lbDrawings->selectedItems()) {
        const int row = lbDrawings->row(selected);
        if (row == item)
            continue;
        fList->SetDrawingIndex(showHidden ? row : VisibleToAbsolute(row));
        fList->SetUnits(units);
        fList->SetDualScale(dual);
        fList->SetScale(scaleX);
        fList->SetFactor(factorX);
        fList->SetScaleY(scaleY);
        fList->SetFactorY(factorY);
    }
    fDrawingIndex = drawing;
    RefreshDrawingList();
    SetCurrentItem(item);
    ShowSelectedDrawing(false);
}

void TdlgAdvDwgMgr_OS::actRotateDrawingExecute()
{
    const int item = CurrentItem();
    if (OnRotateDrawing)
        OnRotateDrawing(this);
    fList->PurgePhantoms();
    RefreshDrawingList();
    SetCurrentItem(item);
    fSkipSave = true;
    // Without Reload the drawing already shown would just get its old viewer back, and the new
    // rotation would not appear.
    ShowSelectedDrawing(true);
}

void TdlgAdvDwgMgr_OS::actDrawingInfoExecute()
{
    std::string text = "No drawing loaded.";
    if (fSelectedViewer && fSelectedViewer->DrawingLoaded())
        text = fSelectedViewer->DrawingInfo();
    // Wide stays set on MessageDlg until it is changed, so it is cleared again for later messages.
    MessageDlg.Wide = true;
    ShowMessage("Drawing Information", text, mtInformation, TMsgDlgButtons{mbOK});
    MessageDlg.Wide = false;
    SetScreenCursor(crDefault);
}

} // namespace tarn
