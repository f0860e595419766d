// The takeoff window's colour style (its form styler and the colours the styler's change
// gives the toolbars' controls), its tool tips, and the style properties of the current
// takeoff that the controller and the level with the viewers read and write.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "platform/qt/QtConvert.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/FormStyler.h"
#include "widgets/StyleColors.h"
#include "widgets/TarnAdvTreeCombo.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

namespace tarn {

void TfrmAdvDigCtrl_VB::SetDrawList(TTarnAdvDrawListOS* engine)
{
    fDrawList = engine;
    if (fDrawList == nullptr)
        return;
    fDrawList->SetStyleControl(fStyleSet.get());
    fDrawList->UseStyles = fUseStyles;
    fDrawList->SelectionColor = fSelectionColor;
    fDrawList->OnGetPointText = [this](int styleIndex, std::string& text, TObject*) {
        text = fStyleSet->GetPointText(styleIndex);
    };
}

// --- Theme ------------------------------------------------------------------------------

TTMSStyle TfrmAdvDigCtrl_VB::Theme() const
{
    return fFormStyler->Style();
}

// The window keeps the system's frame with every style: without the toolbar pager's own
// caption bar a frameless window could not be moved or closed.
void TfrmAdvDigCtrl_VB::SetTheme(TTMSStyle value)
{
    fFormStyler->SetStyle(value);
}

void TfrmAdvDigCtrl_VB::FormStylerChange()
{
    const TTMSStyle style = fFormStyler->Style();
    ApplyStyleToChildren(this, style);
    cmbStyle->SetStyle(style);
    btnMenu->setPalette(StylePalette(style));
    // Light styles of the newest kinds show the selected menu item in the system's text
    // colour.
    QPalette menu = StylePalette(style);
    if (style == tsWindows8 || style == tsWindows10 || style == tsOffice2019White)
        menu.setColor(QPalette::HighlightedText, ToQColor(clWindowText));
    for (QMenu* m : findChildren<QMenu*>())
        m->setPalette(menu);
    const bool office2013 =
        style == tsOffice2013White || style == tsOffice2013LightGray || style == tsOffice2013Gray;
    // The application button (the File menu's) has the colour of the host's File tab.
    QPalette shape = btnFile->palette();
    const QColor shapeColor = ToQColor(office2013 ? TColor(0x467321) : TColor(0xC67200));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        shape.setColor(group, QPalette::Button, shapeColor);
        shape.setColor(group, QPalette::ButtonText, Qt::white);
    }
    btnFile->setPalette(shape);
}

void TfrmAdvDigCtrl_VB::SetShowHint(bool value)
{
    fShowHint = value;
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// --- Style of the current takeoff ---------------------------------------------------------

TColor TfrmAdvDigCtrl_VB::LineColor() const
{
    return fDrawList ? fDrawList->LineColor() : TColor(0);
}

void TfrmAdvDigCtrl_VB::SetLineColor(TColor value)
{
    if (fDrawList)
        fDrawList->SetLineColor(value);
}

TPenStyle TfrmAdvDigCtrl_VB::LineStyle() const
{
    return fDrawList ? fDrawList->LineStyle() : psSolid;
}

void TfrmAdvDigCtrl_VB::SetLineStyle(TPenStyle value)
{
    if (fDrawList)
        fDrawList->SetLineStyle(value);
}

TVeskPointStyle TfrmAdvDigCtrl_VB::PointStyle() const
{
    return fDrawList ? fDrawList->PointStyle() : veskpsCross;
}

void TfrmAdvDigCtrl_VB::SetPointStyle(TVeskPointStyle value)
{
    if (fDrawList)
        fDrawList->SetPointStyle(value);
}

int TfrmAdvDigCtrl_VB::FillStyle() const
{
    return fDrawList ? fDrawList->FillStyle() : 0;
}

void TfrmAdvDigCtrl_VB::SetFillStyle(int value)
{
    if (fDrawList)
        fDrawList->SetFillStyle(value);
}

int TfrmAdvDigCtrl_VB::LineWidth() const
{
    return fDrawList ? fDrawList->LineWidth() : 1;
}

void TfrmAdvDigCtrl_VB::SetLineWidth(int value)
{
    if (fDrawList)
        fDrawList->SetLineWidth(value);
}

int TfrmAdvDigCtrl_VB::Rounding() const
{
    return fDrawList ? fDrawList->Rounding() : 0;
}

void TfrmAdvDigCtrl_VB::SetRounding(int value)
{
    if (fDrawList)
        fDrawList->SetRounding(value);
}

bool TfrmAdvDigCtrl_VB::RoundUp() const
{
    return fDrawList != nullptr && fDrawList->RoundUp();
}

void TfrmAdvDigCtrl_VB::SetRoundUp(bool value)
{
    if (!fDrawList)
        return;
    fDrawList->SetRoundUp(value);
    const bool inhibit = fInhibitChanges;
    fInhibitChanges = true;
    cbRoundUp->setChecked(value);
    fInhibitChanges = inhibit;
}

void TfrmAdvDigCtrl_VB::CheckStyleItems()
{
    const bool measuring = IsMeasuringAction(fTabletAction);
    for (QAction* item : {mnuFillStyle, mnuLineStyle->menuAction(), mnuPointStyle->menuAction()})
        item->setEnabled(measuring);
    const int line = fDrawList ? static_cast<int>(fDrawList->LineStyle()) : -1;
    for (QAction* item : mnuLineStyle->actions())
        item->setChecked(item->data().toInt() == line);
    const int point = fDrawList ? static_cast<int>(fDrawList->PointStyle()) : -1;
    for (QAction* item : mnuPointStyle->actions())
        item->setChecked(item->data().toInt() == point);
}

} // namespace tarn
