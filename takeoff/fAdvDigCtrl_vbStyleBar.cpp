// The style tools of the takeoff window while styles are in use: the Style toolbar (Edit
// Styles, the style example and the style tree), the style palette that opens over its dock
// at the left of the main panel and hides itself again, and the floating style legend.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "display/PostedMessage.h"
#include "model/TarnBaseConst.h"
#include "ui/AdvStyleLegendDlg.h"
#include "ui/TarnAdvStylePalette.h"
#include "ui/TarnStyleExample.h"
#include "ui/dlgAdvStyleLegend.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/StyleNode.h"
#include "widgets/TarnAdvTreeCombo.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarn {

namespace {

// The legend comes back one message cycle after the window was restored.
constexpr int MsgStyleLegendRestore = 1126;
// The hide runs in two phases: a single wait of 2000 ms, then a narrowing every 30 ms.
// StartPaletteAutoHide takes about a sixteenth of the removable width as the step. For a palette
// 200 wide with a hide button 20 wide the step is 180 / 16 = 11, and the 17th tick (200 - 187 =
// 13, below 21) hides the panel, about half a second after the wait.
constexpr int PaletteHideDelayMs = 2000;
constexpr int PaletteShrinkStepMs = 30;

// The style node the tree combo shows, nullptr for none or for a set.
TStyleNode* SelectedStyleNode(const TTarnAdvTreeCombo& combo)
{
    QStandardItem* item = combo.Selected();
    // The type test has to stand before the static_cast below, which is valid only for items that
    // report NodeType.
    if (item == nullptr || item->type() != TStyleNode::NodeType)
        return nullptr;
    auto* node = static_cast<TStyleNode*>(item);
    return node->IsGroup ? nullptr : node;
}

// Searches depth first and returns the first style with this index, or nullptr. A group is not
// returned itself even if its StyleIndex matches, but its children are searched, as are those of
// items of other types.
TStyleNode* FindStyleNode(QStandardItem* parent, int styleIndex)
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* item = parent->child(row);
        if (item->type() == TStyleNode::NodeType) {
            auto* node = static_cast<TStyleNode*>(item);
            if (!node->IsGroup && node->StyleIndex == styleIndex)
                return node;
        }
        if (TStyleNode* found = FindStyleNode(item, styleIndex))
            return found;
    }
    return nullptr;
}

} // namespace

void TfrmAdvDigCtrl_VB::CreateStyleToolbar()
{
    atbStyle = addToolBar("Style Sets");
    atbStyle->setObjectName("atbStyle");
    atbStyle->addAction(actChangeStyles);
    StyleExample = new TTarnStyleExample(atbStyle);
    StyleExample->setObjectName("StyleExample");
    StyleExample->setFixedSize(64, 28);
    StyleExample->setFrameShape(QFrame::Box);
    StyleExample->OnPaint = [this](TObject*) { StyleExample->PaintStyle(); };
    atbStyle->addWidget(StyleExample);
    // The example stays hidden until ApplySelectedStyle finds a style, not a group, selected in
    // the tree.
    SetToolbarWidgetVisible(StyleExample, false);
    cmbStyle = new TTarnAdvTreeCombo(atbStyle);
    cmbStyle->setObjectName("cmbStyle");
    cmbStyle->setMinimumWidth(180);
    atbStyle->addWidget(cmbStyle);
    // A click in the tree chooses the node (the combo's own handler runs first) and closes
    // the list, which applies the chosen style.
    connect(cmbStyle->Tree(), &QTreeView::clicked, this, [this] {
        // The order matters: StyleComboChange moves the style set and fSelectedStyle to the
        // clicked node, and ApplySelectedStyle then writes that style to the engine and redraws. A
        // click on a group leaves fSelectedStyle as it was.
        Guarded([this] {
            StyleComboChange();
            ApplySelectedStyle();
        });
    });
    atbStyle->setVisible(false);
}

void TfrmAdvDigCtrl_VB::CreatePalette()
{
    QWidget* host = pnlPaletteDock->parentWidget();
    // The palette is a sibling of the dock and is not put into the host's layout here, so
    // PlacePalette has to set its geometry by hand.
    pnlPalette = new QFrame(host);
    pnlPalette->setObjectName("pnlPalette");
    pnlPalette->setFrameShape(QFrame::StyledPanel);
    pnlPalette->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(pnlPalette);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(4, 0, 0, 0);
    header->addWidget(new QLabel("Styles", pnlPalette), 1);
    QAction* autoHide = actStyleAutohidePalette;
    autoHide->setCheckable(true);
    auto* autoHideButton = new QToolButton(pnlPalette);
    autoHideButton->setObjectName("btnPaletteAutoHide");
    autoHideButton->setText("Auto");
    autoHideButton->setToolTip(autoHide->text());
    autoHideButton->setCheckable(true);
    // The buttons run the actions but keep their short captions.
    connect(autoHideButton, &QToolButton::clicked, autoHide, &QAction::trigger);
    // The state also flows back from the action to the button, so a setChecked on the action, as
    // in UpdateStylePalette, shows on the button too.
    connect(autoHide, &QAction::toggled, autoHideButton, &QToolButton::setChecked);
    header->addWidget(autoHideButton);
    btnPaletteHide = new QToolButton(pnlPalette);
    btnPaletteHide->setObjectName("btnPaletteHide");
    btnPaletteHide->setToolTip(actStyleHidePalette->text());
    connect(btnPaletteHide, &QToolButton::clicked, actStyleHidePalette, &QAction::trigger);
    btnPaletteHide->setText(QString::fromUtf8("\u00D7"));
    header->addWidget(btnPaletteHide);
    layout->addLayout(header);
    AdvStylePalette = new TTarnADVStylePalette(pnlPalette);
    AdvStylePalette->setObjectName("AdvStylePalette");
    layout->addWidget(AdvStylePalette, 1);
    pnlPalette->hide();
    AdvStylePalette->OnStyleSelect = [this](int styleIndex, TObject*) {
        Guarded([&] { PaletteStyleSelect(styleIndex); });
    };
    AdvStylePalette->OnGroupSelect = [this](TObject*) {
        Guarded([this] { PaletteGroupSelect(); });
    };
    // The filter brings the dock's Enter and Resize events to eventFilter, which reopens the
    // palette and keeps it fitted to the dock.
    pnlPaletteDock->installEventFilter(this);

    fPaletteDelay = new QTimer(this);
    fPaletteDelay->setSingleShot(true);
    fPaletteDelay->setInterval(PaletteHideDelayMs);
    fPaletteShrink = new QTimer(this);
    fPaletteShrink->setInterval(PaletteShrinkStepMs);
    connect(fPaletteDelay, &QTimer::timeout, this, [this] { fPaletteShrink->start(); });
    connect(fPaletteShrink, &QTimer::timeout, this, [this] {
        const int width = pnlPalette->width() - fWidthDelta;
        // The panel stops shrinking before it gets narrower than its hide button plus one pixel.
        // It is then hidden and set back to its full geometry.
        if (width < btnPaletteHide->width() + 1) {
            fPaletteShrink->stop();
            pnlPalette->hide();
            PlacePalette();
            return;
        }
        pnlPalette->resize(width, pnlPalette->height());
    });

    OnTriggered(actStyleShowPalette, [this] { ShowPalette(); });
    OnTriggered(actStyleHidePalette, [this] { HidePalette(); });
    OnTriggered(autoHide, [this, autoHide] {
        // A checkable QAction has changed its state before it emits triggered, so isChecked() is
        // already the new value. Switching off also ends a hide in progress, because ShowPalette
        // stops both timers.
        AutoHideStylePalette = autoHide->isChecked();
        if (AutoHideStylePalette)
            StartPaletteAutoHide();
        else
            ShowPalette();
    });
}

int TfrmAdvDigCtrl_VB::PaletteWidth() const
{
    // Adds the width of a vertical scroll bar to what the style set asks for: 16 and 150 give 166.
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent) + fStyleSet->StylePaletteWidth();
}

// Over the dock: its position and height, the palette's width.
void TfrmAdvDigCtrl_VB::PlacePalette()
{
    // The dock's x and y can be used unchanged because both widgets have the same parent.
    pnlPalette->setGeometry(pnlPaletteDock->x(), pnlPaletteDock->y(), PaletteWidth(),
                            pnlPaletteDock->height());
}

// The dock shows only when the option is on, styles are in use, there is an engine and its tablet
// action is a measuring one. With auto-hide the palette starts hidden while the dock stays, so
// that the mouse entering the dock can open it.
void TfrmAdvDigCtrl_VB::UpdateStylePalette()
{
    const bool dock = ShowStylePalette && fUseStyles && fDrawList != nullptr &&
                      IsMeasuringAction(fDrawList->TabletAction());
    pnlPaletteDock->setVisible(dock);
    actStyleAutohidePalette->setChecked(AutoHideStylePalette);
    if (!dock || AutoHideStylePalette) {
        fPaletteDelay->stop();
        fPaletteShrink->stop();
        pnlPalette->hide();
    } else {
        ShowPalette();
    }
}

void TfrmAdvDigCtrl_VB::ShowPalette()
{
    // Both timers stop first; a shrink still running would go on narrowing the palette just shown.
    fPaletteDelay->stop();
    fPaletteShrink->stop();
    pnlPaletteDock->show();
    // The dock gets its place in the layout before the palette takes its position.
    if (pnlPaletteDock->parentWidget()->layout() != nullptr)
        pnlPaletteDock->parentWidget()->layout()->activate();
    PlacePalette();
    pnlPalette->show();
    pnlPalette->raise();
    // A negative fSelectedStyle means that no style is chosen, and the palette's own selection is
    // then left alone.
    if (fSelectedStyle >= 0)
        AdvStylePalette->SetSelectedStyle(fSelectedStyle);
}

void TfrmAdvDigCtrl_VB::HidePalette()
{
    fPaletteDelay->stop();
    fPaletteShrink->stop();
    pnlPalette->hide();
    // Hiding the palette can put the mouse pointer on the dock beneath it, which would reopen the
    // palette at once. The flag makes eventFilter ignore the next Enter and is cleared by it, so
    // the one after that opens the palette again.
    fDockNoReopen = true;
}

// Starts the countdown unless the palette is hidden, auto-hide is off or a hide is already under
// way, so repeated calls neither restart the wait nor change the step.
void TfrmAdvDigCtrl_VB::StartPaletteAutoHide()
{
    if (pnlPalette->isHidden() || !AutoHideStylePalette || fPaletteShrink->isActive() ||
        fPaletteDelay->isActive())
        return;
    // At least one pixel a step, so that the palette always ends hidden.
    fWidthDelta = std::max(1, (pnlPalette->width() - btnPaletteHide->width()) / 16);
    fPaletteDelay->start();
}

bool TfrmAdvDigCtrl_VB::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the tool tip of a watched widget. SetShowHint installs this filter
    // on the window's child widgets.
    if (event->type() == QEvent::ToolTip && !fShowHint)
        return true;
    if (watched == pnlPaletteDock) {
        if (event->type() == QEvent::Enter) {
            if (AutoHideStylePalette && pnlPalette->isHidden() && !fDockNoReopen)
                Guarded([this] { ShowPalette(); });
            fDockNoReopen = false;
        } else if (event->type() == QEvent::Resize && !pnlPalette->isHidden()) {
            PlacePalette();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// SelectStyle looks the index up in the style list. An index it does not find leaves
// fSelectedStyle at -1, and ApplySelectedStyle then has no style to write to the engine.
void TfrmAdvDigCtrl_VB::PaletteStyleSelect(int styleIndex)
{
    fStyleSet->SetStyleIndex(styleIndex);
    SelectStyle(styleIndex);
    ApplySelectedStyle();
}

void TfrmAdvDigCtrl_VB::PaletteGroupSelect()
{
    // The palette's width is worked out again, since it depends on StylePaletteWidth().
    PlacePalette();
}

// Updates the window's own state and displays but not the engine, which is left to
// ApplySelectedStyle. For a group or an empty selection the last style stays chosen, and the
// displays are refreshed from it.
void TfrmAdvDigCtrl_VB::StyleComboChange()
{
    if (TStyleNode* node = SelectedStyleNode(*cmbStyle)) {
        fStyleSet->SetStyleIndex(node->StyleIndex);
        fSelectedStyle = node->StyleIndex;
    }
    LoadStyleExample();
    ShowStyleName();
    RefreshStyleLegend();
}

// The example takes the style set's selected style and repaints.
void TfrmAdvDigCtrl_VB::LoadStyleExample()
{
    // Reads whatever style the set has selected, so a caller must call SetStyleIndex first to show
    // another one.
    const TTarnAdvStyleSet& set = *fStyleSet;
    StyleExample->FillStyle = set.FillStyle();
    StyleExample->LineColor = set.LineColor();
    StyleExample->LineStyle = set.LineStyle();
    StyleExample->LineWidth = set.LineWidth();
    StyleExample->PointStyle = set.PointStyle();
    StyleExample->PointText = set.PointText();
    StyleExample->update();
}

// --- Legend -----------------------------------------------------------------------------

void TfrmAdvDigCtrl_VB::OpenStyleLegend()
{
    if (fDrawList == nullptr)
        return;
    fStyleLegend->StyleLegendClear();
    fStyleLegend->StyleLegendOpen(fDrawList->CurrentCells(), pnlMain);
}

void TfrmAdvDigCtrl_VB::RefreshStyleLegend()
{
    if (fDrawList != nullptr)
        fStyleLegend->StyleLegendRefresh(fDrawList->CurrentCells());
}

// Hiding the window frees the legend; minimising (a hide the system sends) only hides it.
void TfrmAdvDigCtrl_VB::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        Guarded([this] { fStyleLegend->StyleLegendHide(); });
    QMainWindow::hideEvent(event);
}

// Minimised, the legend hides; restored or maximised, a legend that is open comes back one
// message cycle later.
void TfrmAdvDigCtrl_VB::changeEvent(QEvent* event)
{
    // LegendVisible() stands for a legend that is open, even while its window is hidden by
    // minimising; the restore relies on that difference.
    if (event->type() == QEvent::WindowStateChange && fStyleLegend->LegendVisible()) {
        if (windowState() & Qt::WindowMinimized)
            fStyleLegend->Legend()->hide();
        else
            PostMessage(this, MsgStyleLegendRestore, 0, 0);
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Guarded([this] { FormStylerChange(); });
    QMainWindow::changeEvent(event);
}

bool TfrmAdvDigCtrl_VB::StyleLegendMessage(QEvent* event)
{
    if (event->type() != TPostedMessage::EventType(MsgStyleLegendRestore))
        return false;
    // The state is tested again because the legend may have been closed or the window minimised
    // between posting and arrival. The message counts as handled in either case.
    if (fStyleLegend->LegendVisible() && !(windowState() & Qt::WindowMinimized)) {
        fStyleLegend->Legend()->show();
        fStyleLegend->StyleLegendRestore();
    }
    return true;
}

// --- Style selection ---------------------------------------------------------------------

void TfrmAdvDigCtrl_VB::SelectStyleNode(int styleIndex)
{
    // If the tree has no such style its selection stays as it was, while the palette is given the
    // index regardless.
    TStyleNode* node = FindStyleNode(cmbStyle->Model()->invisibleRootItem(), styleIndex);
    if (node != nullptr)
        cmbStyle->Select(node);
    AdvStylePalette->SetSelectedStyle(styleIndex);
}

} // namespace tarn
