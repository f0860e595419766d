#pragma once
// TdlgAdvUpdateDrawing: "Update Drawing Location", asked when the user located a moved drawing
// file: updateType after OK is 0 (this drawing only), 1 (all drawings with the same path) or
// 2 (change the path of all drawings, offered only with AllDrawings).
//
// Position kept in "Update Drawing Location Dialog" (registry key
// "software\quorvan\SirvellaXL\update drawing location" in registry mode).

#include "widgets/dlgAdvBasePanelNP.h"

namespace tarn {

class TTarnAdvOfficeRadioGroup;

class TdlgAdvUpdateDrawing : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvUpdateDrawing(QWidget* parent = nullptr);

    TTarnAdvOfficeRadioGroup* rgUpdateType = nullptr;

    int updateType() const;
    // A value outside the items offered is ignored.
    void setUpdateType(int value);
    // True exactly when the third item is offered.
    bool AllDrawings() const;
    void SetAllDrawings(bool value);
};

} // namespace tarn
