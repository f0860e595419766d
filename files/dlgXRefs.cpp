/*
 * Shows a collection of references in a read-only table and copies the table as text. The caller
 * assigns XRefCollection before showing the dialog, because FormShow reads it then to fill the
 * rows. Copy works from the table's cells and not from the collection, so it gives what is
 * displayed. The PosSaver hooks carry the widths of the first two columns between sessions, while
 * the last column takes the remaining room.
 */
#include "files/dlgXRefs.h"

#include "display/cad/XRefCollection.h"
#include "ui/DialogDefaults.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTableWidget>

namespace tarn {

namespace {

const char* const kCol0Width = "Grid Col 0 Width";
const char* const kCol1Width = "Grid Col 1 Width";

// A cell in the form's font size.
QTableWidgetItem* XRefCell(const std::string& text, const QFont& formFont)
{
    // The item has no owner until setItem hands it to the table.
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    QFont cellFont = item->font();
    // QFont reports a pixel size of -1 when the font was set in points, so the unit in use is
    // found first and only that size is copied.
    if (formFont.pixelSize() > 0)
        cellFont.setPixelSize(formFont.pixelSize());
    else
        cellFont.setPointSizeF(formFont.pointSizeF());
    item->setFont(cellFont);
    return item;
}

} // namespace

Tdlg_XRefs::Tdlg_XRefs(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    ApplyDialogDefaults(*this,
                        {"dlg_XRefs", "dlg_XRefs", 550, 300, "External References Dialog", ""});
    setMinimumSize(550, 300);
    btnCancel->hide();
    btnCopy = new TTarnAdvGlowButton("Copy", pnlButtons);
    btnCopy->resize(btnOK->size());
    connect(btnCopy, &QPushButton::clicked, this, [this] { Guarded([this] { btnCopyClick(); }); });

    sgXRefs = new QTableWidget(0, 3, pnlDlgMain);
    sgXRefs->setHorizontalHeaderLabels({"Filename", "Loaded", "Path"});
    sgXRefs->verticalHeader()->hide();
    sgXRefs->setShowGrid(true);
    sgXRefs->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sgXRefs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgXRefs->setColumnWidth(0, 107);
    sgXRefs->setColumnWidth(1, 64);
    sgXRefs->setColumnWidth(2, 259);
    sgXRefs->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last column fills the remaining width, which is why its width is not saved.
    sgXRefs->horizontalHeader()->setStretchLastSection(true);
    SetBorderWidthOf(pnlDlgMain, 4);
    SetAlign(sgXRefs, alClient);
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
}

void Tdlg_XRefs::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    FillGrid();
    pnlButtonsResize(pnlButtons);
}

void Tdlg_XRefs::FillGrid()
{
    // Without a collection the table is left with its header only.
    const int count = XRefCollection != nullptr ? XRefCollection->Count() : 0;
    sgXRefs->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const TXRefInfo& info = XRefCollection->Items(row);
        sgXRefs->setItem(row, 0, XRefCell(info.FileName, font()));
        sgXRefs->setItem(row, 1, XRefCell(info.Loaded ? "Yes" : "No", font()));
        // The path column names where a reference was loaded from, so it stays blank for one that
        // was not loaded.
        sgXRefs->setItem(row, 2, XRefCell(info.Loaded ? info.Path : std::string(), font()));
    }
}

QString Tdlg_XRefs::CellsText() const
{
    QString text;
    for (int col = 0; col < sgXRefs->columnCount(); ++col) {
        if (col > 0)
            text += '\t';
        // The constructor sets a header item for each of the three columns, so the pointer needs
        // no test.
        text += sgXRefs->horizontalHeaderItem(col)->text();
    }
    text += '\n';
    for (int row = 0; row < sgXRefs->rowCount(); ++row) {
        for (int col = 0; col < sgXRefs->columnCount(); ++col) {
            if (col > 0)
                text += '\t';
            // A cell without an item adds no text but keeps its tab, so the columns still line up.
            // A reference that was not loaded ends in a tab: "site.dwg", tab, "No", tab.
            if (const QTableWidgetItem* item = sgXRefs->item(row, col))
                text += item->text();
        }
        text += '\n';
    }
    return text;
}

void Tdlg_XRefs::btnCopyClick()
{
    QApplication::clipboard()->setText(CellsText());
}

// Copy under OK at OK's left, its top one and a half OK heights below OK's top.
void Tdlg_XRefs::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    // The button does not exist until the constructor has made it, so an earlier resize skips
    // this. The halving is done in whole numbers: an OK button 25 high puts Copy 12 * 3 = 36 below
    // its top.
    if (btnCopy != nullptr)
        btnCopy->move(btnOK->x(), btnOK->y() + btnOK->height() / 2 * 3);
}

void Tdlg_XRefs::PosSaverRestoring(TObject* sender)
{
    TdlgAdvBasePanelNP::PosSaverRestoring(sender);
    // The current width is the fallback, so with nothing stored the constructor's 107 and 64
    // remain.
    sgXRefs->setColumnWidth(0, PosSaver->restoreInteger(kCol0Width, sgXRefs->columnWidth(0)));
    sgXRefs->setColumnWidth(1, PosSaver->restoreInteger(kCol1Width, sgXRefs->columnWidth(1)));
}

void Tdlg_XRefs::PosSaverSaving(TObject* sender)
{
    TdlgAdvBasePanelNP::PosSaverSaving(sender);
    PosSaver->saveInteger(kCol0Width, sgXRefs->columnWidth(0));
    PosSaver->saveInteger(kCol1Width, sgXRefs->columnWidth(1));
}

} // namespace tarn
