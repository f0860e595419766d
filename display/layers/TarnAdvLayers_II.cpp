/*
 * Shows the layers of a CAD or PDF drawing in a grid and switches them from cell clicks or
 * buttons. FormShow fills the grid from fOCGArray, which must be filled before each showing
 * because closing empties it. A visibility change goes to three places that have to agree: the
 * viewer, the LayersVisible text and the bulb in the row. Handlers reach the entry of a row
 * through EntryAt, because sorting separates display order from array order. In the text a CAD
 * entry sits at position e.Layer, a PDF entry at e.Layer + 1.
 */
#include "display/layers/TarnAdvLayers_II.h"

#include "display/cad/TarnCADLayers.h"
#include "display/layers/LayerBusyCursor.h"
#include "display/layers/LayerImages.h"
#include "display/layers/LayerSeries.h"
#include "display/layers/LayerTexts.h"
#include "display/layers/PDFPageLayers.h"
#include "platform/core/ScopeExit.h"
#include "platform/qt/QtConvert.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace tarn {
namespace {

TTarnAdvGlowButton* LayersButton(QWidget* parent, const char* caption, const TImageList& images,
                                 int image)
{
    auto* b = new TTarnAdvGlowButton(caption, parent);
    b->resize(80, 32);
    if (image < images.Count()) {
        b->setIcon(QIcon(QPixmap::fromImage(images.Image(image))));
        b->setIconSize(QSize(images.Width(), images.Height()));
    }
    return b;
}

} // namespace

TfrmAdvLayers_II::TfrmAdvLayers_II(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Layers");
    BorderStyle = bsSizeable;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Existing limits would clip the resize, so they are lifted first. The later minimum of 382
    // then widens the 364 to 382, as Qt enlarges a widget that is below its minimum.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(364, 333);
    setMinimumSize(382, 305);
    PosSaver->DefaultWidth = 330;
    PosSaver->DefaultHeight = 305;
    // Has to come before the grid and the buttons, which take their row height and icons from this
    // list.
    LoadLayerImages(ImageList, 4);

    asgLayers = new TTarnLayerGrid(pnlDlgMain);
    SetAlign(asgLayers, alClient);
    asgLayers->SetColCount(3);
    asgLayers->SetImages(&ImageList);
    asgLayers->SetDefaultRowHeight(ImageList.Height() + 2);
    asgLayers->setSelectionBehavior(QAbstractItemView::SelectRows);
    asgLayers->OnClickCell = [this](int row, int col) {
        Guarded([&] { asgLayersClickCell(row, col); });
    };

    btnShowAll = LayersButton(pnlButtons, "Show All", ImageList, liBulbOn);
    btnHideAll = LayersButton(pnlButtons, "Hide All", ImageList, liBulbOff);
    btnThawAll = LayersButton(pnlButtons, "Thaw All", ImageList, liThawed);
    btnFreezeAll = LayersButton(pnlButtons, "Freeze All", ImageList, liFrozen);
    connect(btnShowAll, &QPushButton::clicked, this, [this] { Guarded([&] { ShowAll(true); }); });
    connect(btnHideAll, &QPushButton::clicked, this, [this] { Guarded([&] { ShowAll(false); }); });
    connect(btnThawAll, &QPushButton::clicked, this,
            [this] { Guarded([&] { FreezeAll(false); }); });
    connect(btnFreezeAll, &QPushButton::clicked, this,
            [this] { Guarded([&] { FreezeAll(true); }); });
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
}

TfrmAdvLayers_II::~TfrmAdvLayers_II()
{
    // Both callbacks capture this, and the widgets outlive this part of the object, so they could
    // otherwise call into it while the base class is being destroyed.
    pnlDlgMain->OnResize = nullptr;
    asgLayers->OnClickCell = nullptr;
}

const TOCGArrayEntry* TfrmAdvLayers_II::EntryAt(int displayRow) const
{
    // After a sort the third array entry may stand in the first row; the row data set in FormShow
    // leads back to it. Rows without an entry, such as the blank one FormClose leaves, give null.
    const int data = asgLayers->RealRowIndex(displayRow);
    if (data < 0 || data >= static_cast<int>(fOCGArray.size()))
        return nullptr;
    return &fOCGArray[static_cast<size_t>(data)];
}

void TfrmAdvLayers_II::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    TTarnCustomViewer* viewer = Viewer.data();
    ITarnCADLayers* cad = CADLayersOf(viewer);
    const int side = asgLayers->DefaultRowHeight();
    asgLayers->SetColCount(IsCAD ? 4 : 3);
    asgLayers->NameColumn = NameColumn();
    asgLayers->SetRowCount(static_cast<int>(fOCGArray.size()));
    asgLayers->setColumnWidth(0, side);
    asgLayers->setColumnWidth(1, side);
    if (IsCAD)
        asgLayers->setColumnWidth(2, side);
    fLongestName.clear();
    btnFreezeAll->setVisible(IsCAD);
    btnThawAll->setVisible(IsCAD);
    for (int r = 0; r < static_cast<int>(fOCGArray.size()); ++r) {
        const TOCGArrayEntry& e = fOCGArray[static_cast<size_t>(r)];
        asgLayers->SetRowData(r, r);
        // Names and colours are asked for by OCG in CAD drawings and by Layer in PDF drawings,
        // while the visibility calls below take OCG in both cases.
        const int index = IsCAD ? e.OCG : e.Layer;
        const std::string name = viewer ? viewer->getLayerName(index) : std::string();
        asgLayers->SetCellText(NameColumn(), r, name);
        asgLayers->SetCellSquare(0, r, viewer ? viewer->getLayerColor(index) : clWhite);
        // The bulb comes from the text, not from the viewer; a position past the end of the text
        // shows as off.
        asgLayers->SetCellImage(
            1, r, LayerCharOn(LayersVisible, BulbPosition(e), false) ? liBulbOn : liBulbOff);
        if (IsCAD)
            asgLayers->SetCellImage(2, r, cad && cad->getIsFrozen(e.OCG) ? liFrozen : liThawed);
        if (name.size() > fLongestName.size())
            fLongestName = name;
    }
    // Sorted only when the cells are filled, as the names decide the order; CAD rows keep the
    // order of the array.
    if (!IsCAD)
        asgLayers->SortByColumn(NameColumn());
    pnlButtonsResize(pnlButtons);
    SizeNameColumn();
    pnlDlgMain->OnResize = [this](TObject*) { Guarded([&] { SizeNameColumn(); }); };
}

void TfrmAdvLayers_II::SizeNameColumn()
{
    const int col = NameColumn();
    if (asgLayers->ColCount() <= col)
        return;
    const int text = QFontMetrics(asgLayers->font()).horizontalAdvance(ToQString(fLongestName));
    // The columns before the name are taken to share the width of column 0. With name column 2,
    // width 22 and a viewport of 300 the rest is 256; a text of 100 needs 108, so the column gets
    // 256.
    const int rest = asgLayers->viewport()->width() - col * asgLayers->columnWidth(0);
    asgLayers->setColumnWidth(col, std::max(text + 8, rest));
}

void TfrmAdvLayers_II::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    const int left = btnOK->x();
    // QRect's bottom() is the last pixel inside, so + 1 gives the edge. The buttons stack upwards
    // from it: with the edge at 300 and heights of 32, Hide All lands at 260, Show All at 224,
    // Freeze All at 184 and Thaw All at 148.
    const int bottom = pnlButtons->contentsRect().bottom() + 1;
    btnHideAll->move(left, bottom - 8 - btnHideAll->height());
    btnShowAll->move(left, btnHideAll->y() - 4 - btnShowAll->height());
    btnFreezeAll->move(left, btnShowAll->y() - 8 - btnFreezeAll->height());
    btnThawAll->move(left, btnFreezeAll->y() - 4 - btnThawAll->height());
}

void TfrmAdvLayers_II::asgLayersClickCell(int ARow, int ACol)
{
    TTarnCustomViewer* viewer = Viewer.data();
    const TOCGArrayEntry* e = EntryAt(ARow);
    if (!viewer || !e)
        return;
    TLayerBusyCursor busy;
    ITarnCADLayers* cad = IsCAD ? CADLayersOf(viewer) : nullptr;
    if (ACol == 1) {
        if (IsCAD) {
            // The bulb of a frozen layer does not react until the layer is thawed.
            if (cad && !cad->getIsFrozen(e->OCG)) {
                const bool show = !viewer->getLayerVisible(e->OCG);
                viewer->setLayerVisible(e->OCG, show);
                SetLayerChar(LayersVisible, e->Layer, show);
                asgLayers->SetCellImage(1, ARow, show ? liBulbOn : liBulbOff);
                cad->UpdateLayout();
            }
        } else {
            RunWithoutPaint(viewer, [&] {
                // The new state is the opposite of what the viewer reports, not of the bulb that
                // is drawn.
                const bool show = !viewer->getLayerVisible(e->OCG);
                viewer->setLayerVisible(e->OCG, show);
                SetLayerChar(LayersVisible, e->Layer + 1, show);
                asgLayers->SetCellImage(1, ARow, show ? liBulbOn : liBulbOff);
            });
            viewer->Invalidate();
        }
    } else if (ACol == 2 && IsCAD && cad) {
        const bool freeze = !cad->getIsFrozen(e->OCG);
        cad->FreezeLayer(e->OCG, freeze);
        asgLayers->SetCellImage(2, ARow, freeze ? liFrozen : liThawed);
        cad->UpdateLayout();
    }
    asgLayers->SetCurrentCell(NameColumn(), ARow);
}

void TfrmAdvLayers_II::ShowAll(bool AShow)
{
    TTarnCustomViewer* viewer = Viewer.data();
    if (!viewer)
        return;
    TLayerBusyCursor busy;
    if (IsCAD) {
        ITarnCADLayers* cad = CADLayersOf(viewer);
        ExtendLayerText(LayersVisible, viewer->LayerCount());
        viewer->BeginUpdate();
        // Created right after BeginUpdate, so that an exception in the loop still ends the update.
        const TScopeExit endUpdate([viewer]() noexcept { viewer->EndUpdate(); });
        for (int r = 0; r < asgLayers->RowCount(); ++r) {
            const TOCGArrayEntry* e = EntryAt(r);
            // Frozen layers are skipped, so their bulbs and their characters in the text stay as
            // they were.
            if (!e || (cad && cad->getIsFrozen(e->OCG)))
                continue;
            viewer->setLayerVisible(e->OCG, AShow);
            asgLayers->SetCellImage(1, r, AShow ? liBulbOn : liBulbOff);
            SetLayerChar(LayersVisible, e->Layer, AShow);
        }
    } else {
        // Tested before anything is changed, so without a PDF page source the text and the bulbs
        // stay as they are.
        if (!TPDFPageLayers(viewer).HasPageSource())
            return;
        RunWithoutPaint(viewer, [&] {
            ExtendLayerText(LayersVisible, viewer->LayerCount());
            for (int r = 0; r < asgLayers->RowCount(); ++r) {
                const TOCGArrayEntry* e = EntryAt(r);
                if (!e)
                    continue;
                viewer->setLayerVisible(e->OCG, AShow);
                asgLayers->SetCellImage(1, r, AShow ? liBulbOn : liBulbOff);
                SetLayerChar(LayersVisible, e->Layer + 1, AShow);
            }
        });
        viewer->Invalidate();
    }
    asgLayers->SetCurrentCell(NameColumn(), 0);
}

void TfrmAdvLayers_II::FreezeAll(bool AFreeze)
{
    TTarnCustomViewer* viewer = Viewer.data();
    ITarnCADLayers* cad = CADLayersOf(viewer);
    if (!IsCAD || !cad)
        return;
    TLayerBusyCursor busy;
    viewer->BeginUpdate();
    for (int r = 0; r < asgLayers->RowCount(); ++r)
        if (const TOCGArrayEntry* e = EntryAt(r)) {
            // Freezing leaves LayersVisible and the bulbs alone, so a thawed layer still has its
            // earlier visibility setting in the list.
            cad->FreezeLayer(e->OCG, AFreeze);
            asgLayers->SetCellImage(2, r, AFreeze ? liFrozen : liThawed);
        }
    viewer->EndUpdate();
    // Brought up to date once for the whole series instead of once per layer.
    cad->UpdateLayout();
    asgLayers->SetCurrentCell(NameColumn(), 0);
}

void TfrmAdvLayers_II::done(int result)
{
    const bool wasVisible = isVisible();
    TdlgAdvBasePanelNP::done(result);
    // The base class may keep the window open, so the list is emptied only when this call really
    // hid it.
    if (wasVisible && !isVisible())
        FormClose();
}

void TfrmAdvLayers_II::FormClose()
{
    // LayersVisible is not cleared, so the result can still be read after closing. With the array
    // empty EntryAt gives null for every row, and the blank row that remains ignores clicks.
    fOCGArray.clear();
    asgLayers->SetRowCount(1);
    asgLayers->SetRowData(0, 0);
    asgLayers->SetCellImage(1, 0, -1);
    if (asgLayers->ColCount() > 3)
        asgLayers->SetCellImage(2, 0, -1);
}

} // namespace tarn
