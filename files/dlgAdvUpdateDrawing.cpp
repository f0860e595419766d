/*
 * Offers two or three ways of applying a new drawing path and reports the choice as an item index.
 * The radio group is the sole store of this state: its item count stands for AllDrawings and its
 * index for updateType.
 */
#include "files/dlgAdvUpdateDrawing.h"

#include "ui/DialogDefaults.h"
#include "widgets/AlignLayout.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

namespace tarn {

namespace {

constexpr int kUpdateButtonPanel = 49;
const char* const kAllDrawingsItem = "Change path for all drawings";

} // namespace

TdlgAdvUpdateDrawing::TdlgAdvUpdateDrawing(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    ApplyDialogDefaults(*this, {"dlg_AdvUpdateDrawing", "Update Drawing Location", 250, 200,
                                "Update Drawing Location Dialog",
                                "software\\quorvan\\SirvellaXL\\update drawing location"});
    setMinimumSize(250, 200);
    AlignButtonPanelBottom(kUpdateButtonPanel);
    btnOK->move(btnOK->x(), 8);
    btnCancel->move(btnCancel->x(), 8);
    setTabOrder(btnOK, btnCancel);

    rgUpdateType = new TTarnAdvOfficeRadioGroup(pnlDlgMain);
    rgUpdateType->SetCaption("Update");
    // The third item is offered only with AllDrawings.
    rgUpdateType->SetItems({"This drawing only", "All drawings with the same path"});
    rgUpdateType->SetItemIndex(1);
    SetBorderWidthOf(pnlDlgMain, 8);
    SetAlign(rgUpdateType, alClient);
    AlignControls(this);
}

int TdlgAdvUpdateDrawing::updateType() const
{
    return rgUpdateType->ItemIndex();
}

void TdlgAdvUpdateDrawing::setUpdateType(int value)
{
    // The bound follows the current list, so 2 is accepted only after SetAllDrawings(true).
    if (value < 0 || value >= rgUpdateType->Items().size())
        return;
    rgUpdateType->SetItemIndex(value);
}

bool TdlgAdvUpdateDrawing::AllDrawings() const
{
    return rgUpdateType->Items().size() == 3;
}

void TdlgAdvUpdateDrawing::SetAllDrawings(bool value)
{
    QStringList items = rgUpdateType->Items();
    // Read before the items are replaced, so that the choice can be put back afterwards.
    const int chosen = rgUpdateType->ItemIndex();
    if (value && items.size() < 3)
        items.append(kAllDrawingsItem);
    else if (!value && items.size() > 2)
        items.removeAt(2);
    else
        return;
    rgUpdateType->SetItems(items);
    // Removing the third item while it was chosen gives 2 < 2, which is false, so the index
    // becomes -1 and names no option; a choice of 0 or 1 is kept.
    rgUpdateType->SetItemIndex(chosen < items.size() ? chosen : -1);
}

} // namespace tarn
