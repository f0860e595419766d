#pragma once
// Tdlg_XRefs: the external references of a CAD drawing, one row per reference under the header
// row: its file name, whether it was loaded ("Yes"/"No") and the folder it was loaded from.
// Copy puts the cells on the clipboard as tab-separated lines. The collection stays the
// caller's. Position and the widths of the first two columns are kept in
// "External References Dialog":
//
//   [External References Dialog]
//   Grid Col 0 Width=107
//   Grid Col 1 Width=64

#include "widgets/dlgAdvBasePanelNP.h"

class QTableWidget;

namespace tarn {

class TXRefCollection;

class Tdlg_XRefs : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit Tdlg_XRefs(QWidget* parent = nullptr);

    QTableWidget* sgXRefs = nullptr;
    TTarnAdvGlowButton* btnCopy = nullptr;

    const TXRefCollection* XRefCollection = nullptr;

    // The grid's cells, header row first, tab between cells and a line break after each row.
    QString CellsText() const;
    void btnCopyClick();

protected:
    void FormShow() override;
    void pnlButtonsResize(TObject* sender) override;
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;

private:
    void FillGrid();
};

} // namespace tarn
