// Style sets in the takeoff window (styles in use): the Style menu built from the style-set
// file, choosing a style for the current takeoff, its name in the status bar and the
// style-set editor behind Edit Styles.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "display/TarnCursors.h"
#include "ui/AdvStyleLegendDlg.h"
#include "ui/TarnAdvStylePalette.h"
#include "ui/TarnStyleExample.h"
#include "ui/dlgAdvStyleLegend.h"
#include "ui/dlgAdvStyleSet.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/StyleNode.h"
#include "widgets/TarnAdvTreeCombo.h"
#include "widgets/dlgAdvBaseNP.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace tarn {

void TfrmAdvDigCtrl_VB::CreateStyleSetMenu()
{
    fStyleSet = std::make_unique<TTarnAdvStyleSet>(this);
    fStyleSet->EditorFactory = MakeStyleSetEditor;
    fStyleSet->ChangeStylesAction = actChangeStyles;
    fStyleSet->OnMessage = MessageEvent();
    fStyleSet->OnStyleMenuClick = [this](int styleIndex, TObject*) {
        Guarded([&] {
            SelectStyle(styleIndex);
            ApplySelectedStyle();
            RefreshStyleLegend();
        });
    };
    fStyleSet->SelectColorDialog = fSelectColorDlg.get();
    fStyleLegend->SetStyleset(fStyleSet.get());
    mnuStyle = mnuMain->addMenu("Style");
    mnuStyle->setObjectName("mnuStyle");
    // Owned by the window: rebuilding the menu frees only the menu's own items.
    mnuStyleLegend = new QAction("Style Legend", this);
    mnuStyle->addAction(mnuStyleLegend);
    mnuStyleLegend->setCheckable(true);
    OnTriggered(mnuStyleLegend, [this] {
        ShowStyleLegend = mnuStyleLegend->isChecked();
        if (!ShowStyleLegend)
            fStyleLegend->StyleLegendHide();
        else if (fRunning && IsMeasuringAction(fTabletAction))
            OpenStyleLegend();
    });
    connect(mnuStyle, &QMenu::aboutToShow, this,
            [this] { mnuStyleLegend->setChecked(ShowStyleLegend); });
    Connect(actChangeStyles, &TfrmAdvDigCtrl_VB::actChangeStylesExecute);
}

void TfrmAdvDigCtrl_VB::SetInternalStyleFile(const std::string& fileName)
{
    fInternalStyleFile = fileName;
    if (fStyleSet->StyleFile != fileName) {
        fStyleSet->StyleFile = fileName;
        fStyleSet->LoadStyleSets();
    }
    ReloadStyles();
}

void TfrmAdvDigCtrl_VB::ReloadStyles()
{
    fStyleSet->CreateMenu(mnuStyle);
    // The legend item stays the menu's last item.
    mnuStyle->removeAction(mnuStyleLegend);
    mnuStyle->addAction(mnuStyleLegend);
    fStyleSet->CreateListTree(*cmbStyle);
    fStyleSet->CreatePalette(*AdvStylePalette);
    if (fSelectedStyle >= 0)
        SelectStyleNode(fSelectedStyle);
    if (!pnlPalette->isHidden())
        PlacePalette();
}

bool TfrmAdvDigCtrl_VB::SelectStyle(int styleIndex)
{
    std::vector<std::pair<std::string, int>> entries;
    fStyleSet->CreateList(entries);
    bool found = false;
    for (size_t i = 0; i < entries.size() && !found; ++i)
        found = entries[i].second == styleIndex && fStyleSet->SetList().Count() > 0 &&
                fStyleSet->SetList().Lines[i].rfind("  ", 0) == 0;
    if (found) {
        fStyleSet->SetStyleIndex(styleIndex);
        fSelectedStyle = styleIndex;
        SelectStyleNode(styleIndex);
    } else {
        // No style stays selected from before: applying it would give a cell whose style is
        // gone the number and look of the cell shown last.
        fSelectedStyle = -1;
        cmbStyle->Select(nullptr);
        AdvStylePalette->SetSelectedStyle(-1);
    }
    ShowStyleName();
    return found;
}

void TfrmAdvDigCtrl_VB::ShowStyleName()
{
    // A style's name is stored after the two blanks that mark a style line.
    sbInfo[1]->setText(fUseStyles && fSelectedStyle >= 0
                           ? QString::fromStdString(fStyleSet->StyleName()).trimmed()
                           : QString());
}

void TfrmAdvDigCtrl_VB::ApplySelectedStyle()
{
    // The example shows only while the tree's chosen node is a style.
    QStandardItem* node = cmbStyle->Selected();
    const bool style = node != nullptr && node->type() == TStyleNode::NodeType &&
                       !static_cast<TStyleNode*>(node)->IsGroup;
    SetToolbarWidgetVisible(StyleExample, style);
    if (style) {
        fSelectedStyle = static_cast<TStyleNode*>(node)->StyleIndex;
        fStyleSet->SetStyleIndex(fSelectedStyle);
        LoadStyleExample();
    }
    if (fSelectedStyle < 0 || !fDrawList)
        return;
    fStyleSet->SetStyleIndex(fSelectedStyle);
    fDrawList->SetStyle(fSelectedStyle);
    GuardedStoredPoints([this] { fDrawList->Draw(); });
}

void TfrmAdvDigCtrl_VB::actChangeStylesExecute()
{
    const int before = fSelectedStyle;
    fStyleSet->HelpFile = HelpFile;
    if (!WhileBusy([this] { return int(fStyleSet->Execute()); }))
        return;
    {
        const TScopedScreenCursor hourglass(crHourGlass);
        ReloadStyles();
    }
    if (!SelectStyle(fStyleSet->StyleIndex()) && !SelectStyle(before))
        SelectStyle(0);
    ApplySelectedStyle();
}

} // namespace tarn
