/*
 * Lists a viewer's layers in a grid and keeps three things in step: the viewer's layer state, the
 * row images and a text with one position per layer. HandleCADLayers and HandlePDFLayers fill
 * fOCGArray and the grid together. Afterwards fOCGArray keeps the fill order while the grid is
 * sorted, so a click maps display row to data row and an update goes back through DisplayRowOf.
 * Clicks fetch the text by callback, change it and hand it back; the menu methods work on their
 * caller's text. While the help cursor is on, a click asks for help instead of acting.
 */
#include "display/layers/TarnLayerPanel_II.h"

#include "Components/oem/TarnNumbers.h"
#include "display/cad/TarnCADLayers.h"
#include "display/layers/LayerBusyCursor.h"
#include "display/layers/LayerImages.h"
#include "display/layers/LayerSeries.h"
#include "display/layers/LayerTexts.h"
#include "display/layers/PDFPageLayers.h"
#include "display/layers/TarnAdvLayers_II.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/AlignLayout.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvLabel.h"

#include <QResizeEvent>
#include <algorithm>

namespace tarn {
namespace {

// The button is a square two pixels larger than the image height, so an image 16 high gives 18.
// LayoutButtons later moves the buttons but never resizes them. The parent owns the button.
TTarnAdvGlowButton* PanelButton(QWidget* parent, const char* hint, const TImageList& images,
                                int image)
{
    auto* b = new TTarnAdvGlowButton(QString(), parent);
    const int side = images.Height() + 2;
    b->resize(side, side);
    b->setToolTip(hint);
    b->setIcon(QIcon(QPixmap::fromImage(images.Image(image))));
    b->setIconSize(QSize(images.Width(), images.Height()));
    return b;
}

bool Listed(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

TTarnLayerPanel_II::TTarnLayerPanel_II(QWidget* parent) : TAdvPanel(parent)
{
    resize(80, 300);
    setMinimumWidth(80);
    setFrameShape(QFrame::NoFrame);
    SetBevel(bvNone);
    // Loaded before anything else is built, because the heights of the caption, the button bar and
    // the grid rows, and the button sizes, all come from the image height.
    LoadLayerImages(ImageList, 5);
    const int h = ImageList.Height();

    pnlCaption = new TAdvPanel(this);
    pnlCaption->SetBevel(bvNone);
    pnlCaption->resize(width(), h + 2);
    SetAlign(pnlCaption, alTop);
    // The bare caption area has no click callback of its own; eventFilter picks up the mouse
    // release there for the help mode.
    pnlCaption->installEventFilter(this);
    lblCaption = new TTarnAdvLabel(pnlCaption);
    lblCaption->setFont(font());
    lblCaption->SetCaption("Layers");
    lblCaption->SetAutoSize(true);
    lblCaption->move(3, 0);
    lblCaption->OnClick = [this](TObject*) { Guarded([this] { HelpInstead(); }); };
    btnClose = PanelButton(pnlCaption, "Close Layer Panel", ImageList, liClosePanel);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // HelpInstead comes first in the condition, so a click made with the help cursor never
            // closes the panel.
            if (!HelpInstead() && OnCloseClick)
                OnCloseClick(this);
        });
    });

    pnlButtons = new TAdvPanel(this);
    pnlButtons->SetBevel(bvNone);
    pnlButtons->resize(width(), h + 6);
    SetAlign(pnlButtons, alTop);
    btnShowAll = PanelButton(pnlButtons, "Show All Layers", ImageList, liBulbOn);
    btnHideAll = PanelButton(pnlButtons, "Hide All Layers", ImageList, liBulbOff);
    btnFreezeAll = PanelButton(pnlButtons, "Freeze All Layers", ImageList, liFrozen);
    btnThawAll = PanelButton(pnlButtons, "Thaw All Layers", ImageList, liThawed);
    connect(btnShowAll, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (HelpInstead() || !fViewer)
                return;
            // The rows and the stored text are changed before the callback, so its receiver sees
            // the finished state.
            ShowClick(true);
            if (OnShowAllClick)
                OnShowAllClick(this);
        });
    });
    connect(btnHideAll, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (HelpInstead() || !fViewer)
                return;
            ShowClick(false);
            if (OnShowNoneClick)
                OnShowNoneClick(this);
        });
    });
    // The capture writes freeze = freeze because a structured binding cannot be captured by its
    // plain name in C++17.
    for (auto [button, freeze] : {std::pair{btnFreezeAll, true}, std::pair{btnThawAll, false}})
        connect(button, &QPushButton::clicked, this, [this, freeze = freeze] {
            Guarded([&] {
                if (HelpInstead() || !IsCADViewer(fViewer.data()))
                    return;
                FreezeClick(freeze);
                if (OnShowAllClick)
                    OnShowAllClick(this);
            });
        });

    // This notice and the grid are both aligned to the client area. PrepareRows shows one and
    // hides the other, so they never compete for the space.
    pnlNoLayers = new TAdvPanel(this);
    pnlNoLayers->SetBevel(bvNone);
    SetAlign(pnlNoLayers, alClient);
    lblNoLayers = new TTarnAdvLabel(pnlNoLayers);
    lblNoLayers->setFont(font());
    lblNoLayers->setWordWrap(true);
    lblNoLayers->SetCaption("This drawing has no usable layers");
    lblNoLayers->move(8, 16);
    lblNoLayers->resize(std::max(40, width() - 16), 60);
    lblNoLayers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNoLayers->OnClick = [this](TObject*) { Guarded([this] { HelpInstead(); }); };

    Grid = new TTarnLayerGrid(this);
    Grid->hide();
    SetAlign(Grid, alClient);
    Grid->SetImages(&ImageList);
    Grid->SetColCount(3);
    Grid->SetDefaultRowHeight(h + 2);
    // Colour and bulb cells are as wide as the rows are high. SizeNameColumn counts on the columns
    // before the name all having the width of column 0.
    Grid->setColumnWidth(0, h + 2);
    Grid->setColumnWidth(1, h + 2);
    Grid->NameColumn = 2;
    Grid->OnClickCell = [this](int row, int col) { Guarded([&] { GridClickCell(row, col); }); };
    // The names' room changes with the rows' area, also when the grid is laid out after the
    // panel (a grid shown again) or a scroll bar comes or goes.
    Grid->OnRowsAreaResize = [this] { SizeNameColumn(); };
    // Alignment comes first: the two calls after it read the widths it sets.
    AlignControls(this);
    LayoutButtons();
    SizeNameColumn();
}

// The grid is a child widget and is destroyed after this body has run. It must not call back into
// the panel or draw from its image list by then, so the callbacks and the image pointer are
// cleared here.
TTarnLayerPanel_II::~TTarnLayerPanel_II()
{
    fOCGArray.clear();
    fViewer = nullptr;
    Grid->OnClickCell = nullptr;
    Grid->OnRowsAreaResize = nullptr;
    Grid->SetImages(nullptr);
}

// False for a null viewer, so callers need no test of their own.
bool TTarnLayerPanel_II::IsCADViewer(TTarnCustomViewer* viewer) const
{
    return viewer && viewer->ViewerType() == tv_CAD;
}

// True means that the click is used up, even when no help handler is set; the callers then return
// without acting.
bool TTarnLayerPanel_II::HelpInstead()
{
    if (ScreenCursor() != crHelp)
        return false;
    if (OnHelpClick)
        OnHelpClick(this);
    return true;
}

// ---- Binding and filling ----------------------------------------------------------------------

void TTarnLayerPanel_II::SetViewer(TTarnCustomViewer* Value)
{
    if (!Value)
        return;
    fViewer = Value;
    const bool cad = IsCADViewer(Value);
    btnFreezeAll->setVisible(cad);
    btnThawAll->setVisible(cad);
    // Going from four columns to three drops the last one, and column 2 turns from snowflake to
    // name. Its images are removed first, or they would be drawn beneath the names.
    if (Grid->ColCount() == 4)
        for (int r = 0; r < Grid->RowCount(); ++r)
            Grid->SetCellImage(2, r, -1);
    Grid->SetColCount(cad ? 4 : 3);
    Grid->NameColumn = NameColumn();
    if (cad)
        Grid->setColumnWidth(2, Grid->columnWidth(0));
    SizeNameColumn();
    LayoutButtons();
}

// Empties the array and the grid together, since a data row is an index into fOCGArray. fCleared
// stays set until FinishFill has run.
void TTarnLayerPanel_II::Clear()
{
    fOCGArray.clear();
    PrepareRows(0);
    fCleared = true;
}

// Sets the row count for a fill and shows either the grid or the notice. Returns false for no
// rows, and the caller then stops. Otherwise the caller must add exactly count rows, or the grid
// and fOCGArray would differ in length.
bool TTarnLayerPanel_II::PrepareRows(int count)
{
    Grid->SetRowCount(count);
    fOCGArray.reserve(static_cast<size_t>(count));
    const bool any = count > 0;
    Grid->setVisible(any);
    pnlNoLayers->setVisible(!any);
    btnShowAll->setEnabled(any);
    btnHideAll->setEnabled(any);
    // Aligned again after the visibility has changed, and before the notice is measured, as its
    // text height depends on the panel's width.
    AlignControls(this);
    LayoutNoLayersText();
    return any;
}

// Must be called with data = 0, 1, 2 and so on, before the sort: the entry is appended, so its
// index equals data only in that order, and the display row still equals the data row.
void TTarnLayerPanel_II::AddRow(int data, TColor color, const std::string& name, bool visible,
                                bool frozen, int ocg, int layer)
{
    Grid->SetRowData(data, data);
    Grid->SetCellSquare(0, data, color);
    Grid->SetCellImage(1, data, visible ? liBulbOn : liBulbOff);
    if (Grid->ColCount() >= 4)
        Grid->SetCellImage(2, data, frozen ? liFrozen : liThawed);
    Grid->SetCellText(NameColumn(), data, name);
    fOCGArray.push_back({ocg, layer});
}

// Sorting rearranges the display rows and leaves fOCGArray alone. From here on a data row must go
// through DisplayRowOf before it is used as a grid row.
void TTarnLayerPanel_II::FinishFill()
{
    // Sorted first: the rows' heights follow their names.
    Grid->SortByColumn(NameColumn());
    SizeNameColumn();
    fCleared = false;
}

// Works in two passes: the first decides which layers get a row and counts them, the second sets
// the viewer and fills the rows. AShow counts only together with AShowHideAll; otherwise the text
// decides. Apart from ExtendLayerText nothing here writes to AVisibility, so a forced state is not
// recorded in it.
void TTarnLayerPanel_II::HandleCADLayers(TTarnCustomViewer* AViewer, std::string& AVisibility,
                                         bool AShowHideAll, bool AShow)
{
    SetViewer(AViewer);
    if (!AViewer)
        return;
    const int layers = AViewer->LayerCount();
    ExtendLayerText(AVisibility, layers);
    Clear();
    std::vector<bool> listed(static_cast<size_t>(layers));
    int count = 0;
    for (int i = 0; i < layers; ++i) {
        listed[static_cast<size_t>(i)] = !fHideEmptyLayers || AViewer->getHasEntities(i);
        count += listed[static_cast<size_t>(i)] ? 1 : 0;
    }
    // With nothing to list the method ends here, before the series, and no layer's visibility is
    // touched.
    if (!PrepareRows(count))
        return;
    ITarnCADLayers* cad = CADLayersOf(AViewer);
    RunLayerSeries(AViewer, [&] {
        int row = 0;
        for (int i = 0; i < layers; ++i) {
            // An empty layer gets no row and is hidden in the viewer. row advances for listed
            // layers alone: if 0 and 2 of three layers are listed, they become data rows 0 and 1
            // with the entries {0, 1} and {2, 3}.
            if (!listed[static_cast<size_t>(i)]) {
                AViewer->setLayerVisible(i, false);
                continue;
            }
            // The text counts from 1, so layer 0 is read at position 1. The same i + 1 is stored
            // as the entry's Layer.
            const bool visible = AShowHideAll ? AShow : LayerCharOn(AVisibility, i + 1, true);
            AViewer->setLayerVisible(i, visible);
            AddRow(row++, AViewer->getLayerColor(i), AViewer->getLayerName(i), visible,
                   cad && cad->getIsFrozen(i), i, i + 1);
        }
    });
    FinishFill();
}

// Lists the layers of one page. Without a page source it returns before SetViewer, leaving viewer,
// rows and text as they were.
void TTarnLayerPanel_II::HandlePDFLayers(TTarnCustomViewer* AViewer, std::string& AVisibility,
                                         bool AShowHideAll, bool AShow)
{
    TPDFPageLayers pages(AViewer);
    if (!pages.HasPageSource())
        return;
    SetViewer(AViewer);
    Clear();
    // Page counts from 1 and the page lists from 0: page 3 becomes 2, and both 0 and 1 become 0.
    const int p = std::max(Page - 1, 0);
    ExtendLayerText(AVisibility, AViewer->LayerCount());
    std::vector<int> entries;
    // Collects places in the page's list, not layer numbers, because Layer, OCG and Name are all
    // looked up by that place.
    for (int k = 0; k < pages.Count(p); ++k)
        if (AViewer->getHasEntities(pages.Layer(p, k)))
            entries.push_back(k);
    if (!PrepareRows(static_cast<int>(entries.size())))
        return;
    bool changed = false;
    int row = 0;
    for (int k : entries) {
        // A PDF layer has two numbers. n serves for entities, colour and the text (position n +
        // 1), ocg for visibility in the viewer. Both go into the entry.
        const int n = pages.Layer(p, k);
        const int ocg = pages.OCG(p, k);
        const bool visible = AShowHideAll ? AShow : LayerCharOn(AVisibility, n + 1, true);
        // Layers already in the wanted state are skipped, so the text is written and the snap
        // handler called only if something really changed.
        if (AViewer->getLayerVisible(ocg) != visible) {
            SetLayerChar(AVisibility, n + 1, visible);
            AViewer->setLayerVisible(ocg, visible);
            changed = true;
        }
        AddRow(row++, AViewer->getLayerColor(n), pages.Name(p, k), visible, false, ocg, n);
    }
    FinishFill();
    if (changed) {
        if (OnInvalidateSnapMatrix)
            OnInvalidateSnapMatrix(this);
        AViewer->SetPaintInhibit(true);
        AViewer->SetPaintInhibit(false);
    }
    AViewer->Invalidate();
}

// ---- Rows -------------------------------------------------------------------------------------

int TTarnLayerPanel_II::DisplayRowOf(int data) const
{
    for (int r = 0; r < Grid->RowCount(); ++r)
        if (Grid->RealRowIndex(r) == data)
            return r;
    return -1;
}

// A row outside the grid falls back to the first. An empty grid has no current row to set.
void TTarnLayerPanel_II::SetCurrentRow(int displayRow)
{
    if (Grid->RowCount() == 0)
        return;
    if (displayRow < 0 || displayRow >= Grid->RowCount())
        displayRow = 0;
    Grid->SetCurrentCell(NameColumn(), displayRow);
}

// Changes viewer, bulb and text in one go so that they cannot drift apart. Entries hold Layer
// counted from 1 for CAD and from 0 for PDF: the fifth layer has Layer 5 or 4, and both lead to
// position 5. The wrong pdf flag would write to a neighbouring layer. data must be a valid index.
void TTarnLayerPanel_II::ShowRow(TTarnCustomViewer* viewer, int data, bool show, std::string& text,
                                 bool pdf)
{
    const TOCGArrayEntry& e = fOCGArray[static_cast<size_t>(data)];
    viewer->setLayerVisible(e.OCG, show);
    Grid->SetCellImage(1, DisplayRowOf(data), show ? liBulbOn : liBulbOff);
    SetLayerChar(text, pdf ? e.Layer + 1 : e.Layer, show);
}

// Sets viewer and snowflake but not the freeze text, which the caller writes where it keeps one.
// For CAD grids only: in a PDF grid column 2 holds the names.
void TTarnLayerPanel_II::FreezeRow(TTarnCustomViewer* viewer, int data, bool freeze)
{
    if (ITarnCADLayers* cad = CADLayersOf(viewer))
        cad->FreezeLayer(fOCGArray[static_cast<size_t>(data)].OCG, freeze);
    Grid->SetCellImage(2, DisplayRowOf(data), freeze ? liFrozen : liThawed);
}

// Applies the text, or one state for all, to the rows already listed; nothing is added, removed or
// sorted. The text is written back row by row, so after a forced state it holds the new values.
void TTarnLayerPanel_II::UpdateRows(std::string& AVisibility, bool AShowHideAll, bool AShow)
{
    TTarnCustomViewer* viewer = fViewer.data();
    if (!viewer)
        return;
    ExtendLayerText(AVisibility, viewer->LayerCount());
    if (IsCADViewer(viewer)) {
        if (fOCGArray.empty())
            return;
        ITarnCADLayers* cad = CADLayersOf(viewer);
        RunLayerSeries(viewer, [&] {
            for (int data = 0; data < static_cast<int>(fOCGArray.size()); ++data) {
                const TOCGArrayEntry& e = fOCGArray[static_cast<size_t>(data)];
                const bool frozen = cad && cad->getIsFrozen(e.OCG);
                // The dialog may have frozen or thawed layers: the snowflakes follow.
                if (Grid->ColCount() >= 4)
                    Grid->SetCellImage(2, DisplayRowOf(data), frozen ? liFrozen : liThawed);
                // A frozen layer keeps its visibility, its bulb and its place in the text, even
                // under Show All or Hide All.
                if (frozen)
                    continue;
                ShowRow(viewer, data,
                        AShowHideAll ? AShow : LayerCharOn(AVisibility, e.Layer, true), AVisibility,
                        false);
            }
        });
        return;
    }
    if (!TPDFPageLayers(viewer).HasPageSource())
        return;
    TLayerBusyCursor busy;
    if (fOCGArray.empty())
        return;
    RunWithoutPaint(viewer, [&] {
        for (int data = 0; data < static_cast<int>(fOCGArray.size()); ++data) {
            const TOCGArrayEntry& e = fOCGArray[static_cast<size_t>(data)];
            // The condition after the colon includes the ||: a PDF entry with Layer 0 is shown
            // whatever the text says, and ShowRow then marks it as on. A forced Hide All still
            // hides it.
            const bool show =
                AShowHideAll ? AShow : LayerCharOn(AVisibility, e.Layer + 1, true) || e.Layer == 0;
            ShowRow(viewer, data, show, AVisibility, true);
        }
        // Called once after all rows, while painting is still held back; the redraw follows when
        // the block is done.
        if (OnInvalidateSnapMatrix)
            OnInvalidateSnapMatrix(this);
    });
    viewer->Invalidate();
}

// ---- Whole-panel actions ----------------------------------------------------------------------

void TTarnLayerPanel_II::ShowClick(bool AShow)
{
    if (!fViewer)
        return;
    TLayerBusyCursor busy;
    std::string text;
    if (OnGetLayerVisibility)
        OnGetLayerVisibility(text, this);
    UpdateRows(text, true, AShow);
    if (OnUpdateLayerVisibility)
        OnUpdateLayerVisibility(text, this);
    SetCurrentRow(0);
}

// The counterpart of ShowClick for the freeze text, where an "on" position means frozen. Does
// nothing unless the viewer offers CAD layers. Visibility and its text are not touched.
void TTarnLayerPanel_II::FreezeClick(bool AFreeze)
{
    TTarnCustomViewer* viewer = fViewer.data();
    ITarnCADLayers* cad = CADLayersOf(viewer);
    if (!cad)
        return;
    TLayerBusyCursor busy;
    std::string text;
    if (OnGetLayerFreeze)
        OnGetLayerFreeze(text, this);
    ExtendLayerText(text, viewer->LayerCount());
    RunLayerSeries(viewer, [&] {
        for (int data = 0; data < static_cast<int>(fOCGArray.size()); ++data) {
            FreezeRow(viewer, data, AFreeze);
            SetLayerChar(text, fOCGArray[static_cast<size_t>(data)].Layer, AFreeze);
        }
    });
    SetCurrentRow(0);
    if (OnUpdateLayerFreeze)
        OnUpdateLayerFreeze(text, this);
}

void TTarnLayerPanel_II::SetHideEmptyLayers(bool Value)
{
    TTarnCustomViewer* viewer = fViewer.data();
    // Without a viewer there is nothing to refill; empty layers of a PDF page are never
    // listed, whatever this says.
    if (!viewer || viewer->ViewerType() == tv_Vector || Value == fHideEmptyLayers)
        return;
    // Stored before the refill, because HandleCADLayers reads it to decide which layers get a row.
    fHideEmptyLayers = Value;
    TLayerBusyCursor busy;
    std::string text;
    if (OnGetLayerVisibility)
        OnGetLayerVisibility(text, this);
    // The refill takes each listed layer's state from the text instead of forcing one. The text is
    // a local copy and is not handed back.
    if (IsCADViewer(viewer))
        HandleCADLayers(viewer, text, false, false);
}

// Runs the modal dialog on copies of the entries and the text, while the viewer itself is shared.
// The panel's own bulbs and text therefore have to be brought up to date, or back, once it has
// ended.
void TTarnLayerPanel_II::ShowDialog()
{
    std::string before;
    if (OnGetLayerVisibility)
        OnGetLayerVisibility(before, this);
    TfrmAdvLayers_II dialog(this);
    dialog.SetAppColor(AppColor);
    dialog.SetINIFile(INIFile);
    dialog.SetINISection(INISection);
    dialog.SetRegKey(RegKey);
    dialog.SetTheme(Theme);
    dialog.SetUseINI(UseINI);
    dialog.HelpFile = HelpFile;
    dialog.HelpContext = DialogHelpContext;
    dialog.HideEmptyLayers = fHideEmptyLayers;
    dialog.LayersVisible = before;
    dialog.Page = Page;
    dialog.SetOCGArray(fOCGArray);
    dialog.IsCAD = IsCADViewer(fViewer.data());
    dialog.Viewer = fViewer.data();
    const int result = ExecModal(dialog);
    if (result == mrOk) {
        // After OK the dialog's text is applied to the panel's rows and then stored through the
        // callback. In the other case nothing is stored, since the owner still holds the old text.
        std::string text = dialog.LayersVisible;
        UpdateRows(text, false, false);
        if (OnUpdateLayerVisibility)
            OnUpdateLayerVisibility(text, this);
    } else {
        // Back to the text the dialog started from: its visibility changes are undone.
        UpdateRows(before, false, false);
    }
}

// Handles a click by display row: column 1 switches visibility, column 2 of a CAD grid switches
// freezing, and other columns just make the row current.
void TTarnLayerPanel_II::GridClickCell(int ARow, int ACol)
{
    if (HelpInstead())
        return;
    TTarnCustomViewer* viewer = fViewer.data();
    if (!viewer)
        return;
    TLayerBusyCursor busy;
    const int data = Grid->RealRowIndex(ARow);
    if (data < 0 || data >= static_cast<int>(fOCGArray.size()))
        return;
    // A copy, not a reference: it stays usable if one of the callbacks below causes the array to
    // be refilled.
    const TOCGArrayEntry e = fOCGArray[static_cast<size_t>(data)];
    const bool cadViewer = IsCADViewer(viewer);
    ITarnCADLayers* cad = CADLayersOf(viewer);
    if (ACol == 1) {
        std::string text;
        if (OnGetLayerVisibility)
            OnGetLayerVisibility(text, this);
        ExtendLayerText(text, viewer->LayerCount());
        // The new state is the opposite of what the viewer shows now, not of what the text says,
        // so a text that lags behind cannot turn the click into a no-op.
        const bool show = !viewer->getLayerVisible(e.OCG);
        if (cadViewer) {
            // A frozen layer keeps its state.
            if (!(cad && cad->getIsFrozen(e.OCG))) {
                ShowRow(viewer, data, show, text, false);
                if (cad)
                    cad->UpdateLayout();
            }
        } else {
            // The PDF branch holds painting back during the change and asks for one redraw
            // afterwards.
            RunWithoutPaint(viewer, [&] { ShowRow(viewer, data, show, text, true); });
            viewer->Invalidate();
        }
        if (OnUpdateLayerVisibility)
            OnUpdateLayerVisibility(text, this);
        // Reports the state read back from the viewer, so a click on a frozen CAD layer reports
        // its unchanged state. The layer number counts from 1 for CAD and from 0 for PDF, as
        // stored in the entry.
        if (OnLayerClick)
            OnLayerClick(e.Layer, viewer->getLayerVisible(e.OCG), this);
    } else if (ACol == 2 && cadViewer && cad) {
        std::string text;
        if (OnGetLayerFreeze)
            OnGetLayerFreeze(text, this);
        ExtendLayerText(text, viewer->LayerCount());
        const bool freeze = !cad->getIsFrozen(e.OCG);
        RunLayerSeries(viewer, [&] {
            FreezeRow(viewer, data, freeze);
            // FreezeRow leaves the text alone, so the position is written here, inside the same
            // series.
            SetLayerChar(text, e.Layer, freeze);
        });
        if (OnUpdateLayerFreeze)
            OnUpdateLayerFreeze(text, this);
    }
    SetCurrentRow(ARow);
}

// ---- The layer menu ---------------------------------------------------------------------------

void TTarnLayerPanel_II::ApplyVisibility(TTarnCustomViewer* AViewer, std::string& AVisibility,
                                         bool pdf,
                                         const std::function<bool(const TOCGArrayEntry&)>& visible)
{
    // Gives every listed row a state: those the predicate picks are shown, the others hidden.
    // Unlike UpdateRows it does not skip frozen layers. Layers without a row keep their state.
    ExtendLayerText(AVisibility, AViewer->LayerCount());
    RunLayerSeries(AViewer, [&] {
        for (int data = 0; data < static_cast<int>(fOCGArray.size()); ++data)
            ShowRow(AViewer, data, visible(fOCGArray[static_cast<size_t>(data)]), AVisibility, pdf);
    });
}

namespace {

// The display row of the first row (in display order) that `named` picks; 0 when none.
int FirstNamedRow(const TTarnLayerGrid& grid, const TOCGArray& rows,
                  const std::function<bool(const TOCGArrayEntry&)>& named)
{
    for (int r = 0; r < grid.RowCount(); ++r) {
        const int data = grid.RealRowIndex(r);
        // The array and the grid are checked against each other, so a row without an entry is
        // passed over.
        if (data >= 0 && data < static_cast<int>(rows.size()) &&
            named(rows[static_cast<size_t>(data)]))
            return r;
    }
    return 0;
}

} // namespace

// Hides one layer and leaves the others as they are. ALayer counts from 0 while a CAD entry's
// Layer counts from 1, so ALayer 4 matches the entry with Layer 5. With no match nothing is hidden
// and the first row becomes current.
void TTarnLayerPanel_II::HideLayerCAD(TTarnCustomViewer* AViewer, int ALayer,
                                      std::string& AVisibility)
{
    if (!AViewer || AViewer->LayerCount() == 0)
        return;
    auto named = [ALayer](const TOCGArrayEntry& e) { return e.Layer == ALayer + 1; };
    ExtendLayerText(AVisibility, AViewer->LayerCount());
    for (int data = 0; data < static_cast<int>(fOCGArray.size()); ++data)
        if (named(fOCGArray[static_cast<size_t>(data)]))
            ShowRow(AViewer, data, false, AVisibility, false);
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray, named));
}

// ALayer is compared directly here, since PDF entries store Layer counted from 0; ShowRow adds the
// 1 for the text.
void TTarnLayerPanel_II::HideLayerPDF(TTarnCustomViewer* AViewer, int ALayer,
                                      std::string& AVisibility)
{
    if (!AViewer)
        return;
    auto named = [ALayer](const TOCGArrayEntry& e) { return e.Layer == ALayer; };
    ExtendLayerText(AVisibility, AViewer->LayerCount());
    for (int data = 0; data < static_cast<int>(fOCGArray.size()); ++data)
        if (named(fOCGArray[static_cast<size_t>(data)]))
            ShowRow(AViewer, data, false, AVisibility, true);
    AViewer->InvalidateControl();
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray, named));
}

// The predicate that finds the row also serves as its visibility: the named layer is shown, even
// if it was hidden before, and the other rows are hidden. If no row matches, all rows end up
// hidden.
void TTarnLayerPanel_II::HideOtherLayersCAD(TTarnCustomViewer* AViewer, int ALayer,
                                            std::string& AVisibility)
{
    if (!AViewer || AViewer->LayerCount() == 0)
        return;
    auto named = [ALayer](const TOCGArrayEntry& e) { return e.Layer == ALayer + 1; };
    ApplyVisibility(AViewer, AVisibility, false, named);
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray, named));
}

void TTarnLayerPanel_II::HideOtherLayersPDF(TTarnCustomViewer* AViewer, int ALayer,
                                            std::string& AVisibility)
{
    if (!AViewer)
        return;
    auto named = [ALayer](const TOCGArrayEntry& e) { return e.Layer == ALayer; };
    ApplyVisibility(AViewer, AVisibility, true, named);
    AViewer->InvalidateControl();
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray, named));
}

// The list holds layer numbers counted from 0, which CAD entries keep in OCG. Listed rows are
// hidden and the remaining rows are shown, including those that were hidden before. The first
// hidden row becomes current.
void TTarnLayerPanel_II::HideLayerListCAD(TTarnCustomViewer* AViewer,
                                          const std::vector<int>& ALayers, std::string& AVisibility)
{
    if (!AViewer || AViewer->LayerCount() == 0)
        return;
    ApplyVisibility(AViewer, AVisibility, false,
                    [&](const TOCGArrayEntry& e) { return !Listed(ALayers, e.OCG); });
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray,
                                [&](const TOCGArrayEntry& e) { return Listed(ALayers, e.OCG); }));
}

void TTarnLayerPanel_II::HideLayerListPDF(TTarnCustomViewer* AViewer,
                                          const std::vector<int>& ALayers, std::string& AVisibility)
{
    if (!AViewer)
        return;
    // PDF lists are compared with Layer; the OCG of a PDF entry is the separate number used for
    // the viewer's visibility calls.
    ApplyVisibility(AViewer, AVisibility, true,
                    [&](const TOCGArrayEntry& e) { return !Listed(ALayers, e.Layer); });
    AViewer->InvalidateControl();
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray,
                                [&](const TOCGArrayEntry& e) { return Listed(ALayers, e.Layer); }));
}

// Shows the listed layers and hides the rest of the rows, so an empty list hides them all.
void TTarnLayerPanel_II::ShowLayerListCAD(TTarnCustomViewer* AViewer,
                                          const std::vector<int>& ALayers, std::string& AVisibility)
{
    if (!AViewer || AViewer->LayerCount() == 0)
        return;
    auto named = [&](const TOCGArrayEntry& e) { return Listed(ALayers, e.OCG); };
    ApplyVisibility(AViewer, AVisibility, false, named);
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray, named));
}

// The same rule for a PDF page, matched by Layer, with a redraw requested once all rows are set.
void TTarnLayerPanel_II::ShowLayerListPDF(TTarnCustomViewer* AViewer,
                                          const std::vector<int>& ALayers, std::string& AVisibility)
{
    if (!AViewer)
        return;
    auto named = [&](const TOCGArrayEntry& e) { return Listed(ALayers, e.Layer); };
    ApplyVisibility(AViewer, AVisibility, true, named);
    AViewer->InvalidateControl();
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray, named));
}

void TTarnLayerPanel_II::FreezeLayerCAD(TTarnCustomViewer* AViewer, int ALayer,
                                        std::string& AFrozen)
{
    FreezeByLayerCAD(AViewer, ALayer, AFrozen, false);
}

void TTarnLayerPanel_II::FreezeOtherLayersCAD(TTarnCustomViewer* AViewer, int ALayer,
                                              std::string& AFrozen)
{
    FreezeByLayerCAD(AViewer, ALayer, AFrozen, true);
}

// Freezes either the named layer or all rows but that one; it never thaws, so rows that are not
// picked keep their state.
void TTarnLayerPanel_II::FreezeByLayerCAD(TTarnCustomViewer* AViewer, int ALayer,
                                          std::string& AFrozen, bool AOthers)
{
    ITarnCADLayers* cad = CADLayersOf(AViewer);
    if (!cad || AViewer->LayerCount() == 0)
        return;
    auto named = [ALayer](const TOCGArrayEntry& e) { return e.OCG == ALayer; };
    ExtendLayerText(AFrozen, AViewer->LayerCount());
    // The comparison with AOthers flips the choice. With ALayer 2 and rows for the layers 0 to 3,
    // false picks layer 2 and true picks 0, 1 and 3. Layer 2 is then written at position 3 of the
    // text.
    for (int data = 0; data < static_cast<int>(fOCGArray.size()); ++data)
        if (named(fOCGArray[static_cast<size_t>(data)]) != AOthers) {
            FreezeRow(AViewer, data, true);
            SetLayerChar(AFrozen, fOCGArray[static_cast<size_t>(data)].Layer, true);
        }
    // Called once after the loop rather than for each layer.
    cad->UpdateLayout();
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray, named));
}

void TTarnLayerPanel_II::FreezeLayerListCAD(TTarnCustomViewer* AViewer,
                                            const std::vector<int>& ALayers, std::string&)
{
    FreezeListedCAD(AViewer, ALayers, true);
}

// The listed layers are thawed, as the layer menu that calls this expects; the others keep
// their state.
void TTarnLayerPanel_II::ThawLayerListCAD(TTarnCustomViewer* AViewer,
                                          const std::vector<int>& ALayers, std::string&)
{
    FreezeListedCAD(AViewer, ALayers, false);
}

// Sets the listed rows to one freeze state and leaves the others alone, so an empty list changes
// no layer. The row of the first listed layer becomes current.
void TTarnLayerPanel_II::FreezeListedCAD(TTarnCustomViewer* AViewer,
                                         const std::vector<int>& ALayers, bool AFreeze)
{
    ITarnCADLayers* cad = CADLayersOf(AViewer);
    if (!cad || AViewer->LayerCount() == 0)
        return;
    auto named = [&](const TOCGArrayEntry& e) { return Listed(ALayers, e.OCG); };
    // BeginUpdate and EndUpdate must stay paired: do not add a return between them.
    AViewer->BeginUpdate();
    for (int data = 0; data < static_cast<int>(fOCGArray.size()); ++data)
        if (named(fOCGArray[static_cast<size_t>(data)]))
            FreezeRow(AViewer, data, AFreeze);
    AViewer->EndUpdate();
    cad->UpdateLayout();
    SetCurrentRow(FirstNamedRow(*Grid, fOCGArray, named));
}

// ---- Layout and style -------------------------------------------------------------------------

void TTarnLayerPanel_II::LayoutButtons()
{
    const int w = pnlButtons->width();
    const int h = ImageList.Height();
    const int bw = btnShowAll->width();
    const int top = (pnlButtons->height() - btnShowAll->height()) / 2;
    if (IsCADViewer(fViewer.data())) {
        // The gap is what the width leaves, at most 4. With w = 80, h = 16 and buttons of 18 it is
        // 8 / 5 = 1.6, rounded to 2. Show All then starts at 20, Hide All at 0, Freeze All at 42
        // and Thaw All at 62, which ends exactly at 80. The double gap in the middle separates the
        // two pairs.
        const int g = static_cast<int>(Round(std::min((w - 4.0 * h - 8) / 5, 4.0)));
        btnShowAll->move(w / 2 - bw - g, top);
        btnHideAll->move(btnShowAll->x() - bw - g, top);
        btnFreezeAll->move(btnShowAll->x() + bw + 2 * g, top);
        btnThawAll->move(btnFreezeAll->x() + bw + g, top);
    } else {
        // Two buttons around the middle: with w = 80 and h = 16 the gap is capped at 4, Show All
        // starts at 42 and Hide All at 20, ending at 38.
        const int g = static_cast<int>(Round(std::min((w - 2.0 * h - 4) / 3, 4.0)));
        btnShowAll->move(w / 2 + g / 2, top);
        btnHideAll->move(btnShowAll->x() - bw - g, top);
    }
    btnClose->move(pnlCaption->width() - btnClose->width() - 1, 0);
}

// The names take the panel's width but for the scroll bar's when the rows need one.
void TTarnLayerPanel_II::SizeNameColumn()
{
    const int col = NameColumn();
    if (Grid->ColCount() < 3)
        return;
    // Measured from the grid's outer width, so the scroll bar has to be taken off separately. At
    // 80 pixels with three CAD columns of 18 before the name, 26 remain, or 11 beside a scroll bar
    // of 15. The result never drops below 1.
    const int width = Grid->width() - col * Grid->columnWidth(0);
    Grid->setColumnWidth(col,
                         std::max(1, Grid->AllRowsFit() ? width : width - Grid->ScrollBarWidth()));
}

void TTarnLayerPanel_II::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the three calls below can work with the new sizes.
    TAdvPanel::resizeEvent(event);
    LayoutButtons();
    SizeNameColumn();
    LayoutNoLayersText();
}

// The text wraps, so its height follows from the width. 16 pixels are left for the margins, 8 on
// each side: a panel of 80 gives 64, and the width stays at 40 or more.
void TTarnLayerPanel_II::LayoutNoLayersText()
{
    const int width = std::max(40, pnlNoLayers->width() - 16);
    lblNoLayers->resize(width, lblNoLayers->heightForWidth(width));
}

bool TTarnLayerPanel_II::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlCaption && event->type() == QEvent::MouseButtonRelease)
        Guarded([this] { HelpInstead(); });
    // The release is passed on even after it has asked for help, so the caption's normal handling
    // goes on.
    return TAdvPanel::eventFilter(watched, event);
}

void TTarnLayerPanel_II::ShowHandlerError(const std::string& message)
{
    ShowErrorMessage(message);
}

void TTarnLayerPanel_II::SetComponentStyle(TTMSStyle AStyle)
{
    fStyle = AStyle;
    for (TTarnAdvGlowButton* b : {btnClose, btnShowAll, btnHideAll, btnFreezeAll, btnThawAll})
        b->SetComponentStyle(AStyle);
    switch (AStyle) {
    case tsOffice2016White:
        lblCaption->SetFontColor(0x505050);
        break;
    case tsOffice2016Gray:
        lblCaption->SetFontColor(0x424242);
        break;
    case tsOffice2016Black:
        lblCaption->SetFontColor(0xA6A6A6);
        break;
    default:
        lblCaption->SetFontColor(clWindowText);
        break;
    }
    // The grid takes the same style, which replaces the palette its cells are drawn with.
    Grid->SetComponentStyle(AStyle);
}

void TTarnLayerPanel_II::SetStyle(TAdvTarnStyle AStyle)
{
    // The two enumerations list Office 2003 Olive and Silver the other way round.
    const int position = AStyle == 1 ? 2 : AStyle == 2 ? 1 : static_cast<int>(AStyle);
    // Positions past the end of the TMS list fall back to tsWindows10 instead of being cast to a
    // value outside the enumeration.
    Grid->SetComponentStyle(position < TMSStyleCount ? static_cast<TTMSStyle>(position)
                                                     : tsWindows10);
    Grid->viewport()->repaint();
}

// Null is stored too, but leaves the caption and the button bar looking as they did.
void TTarnLayerPanel_II::SetPanelStyler(TAdvPanelStyler* Value)
{
    fPanelStyler = Value;
    if (!Value)
        return;
    pnlCaption->SetComponentStyle(Value->Style());
    pnlButtons->SetComponentStyle(Value->Style());
}

} // namespace tarn
