// The simple style settings of the takeoff window (styles not in use): the colour, width,
// line, point and fill controls of the Style toolbar and the Style menu with its colour and
// fill-pattern dialogs. Each writes the engine's style of the current takeoff.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "platform/shell/ScriptedAnswers.h"
#include "ui/SelectColorDlg.h"
#include "ui/dlgAdvFillStyle.h"
#include "ui/dlgColorSelect.h"
#include "widgets/dlgAdvBaseNP.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QScopedValueRollback>

namespace tarn {

namespace {

// Runs a change unless the controls are being refreshed or another change is in progress.
template <class F> void Change(bool inhibited, bool& busy, TTarnAdvDrawListOS* engine, F f)
{
    if (inhibited || busy || engine == nullptr)
        return;
    const QScopedValueRollback release(busy, true);
    f(*engine);
}

} // namespace

void TfrmAdvDigCtrl_VB::CreateSimpleStyleMenu()
{
    mnuSimpleStyle = mnuMain->addMenu("Style");
    mnuSimpleStyle->setObjectName("mnuSimpleStyle");
    mnuColor = mnuSimpleStyle->addAction("Color ...");
    OnTriggered(mnuColor, [this] { ChooseLineColor(); });
    mnuFillStyle = mnuSimpleStyle->addAction("Fill Style ...");
    OnTriggered(mnuFillStyle, [this] { ChooseFillStyle(); });

    // Items with their tags (the style each sets), in the menu's order.
    const auto submenu = [this](const char* title,
                                std::initializer_list<std::pair<const char*, int>> items,
                                void (TfrmAdvDigCtrl_VB::*change)(int)) {
        QMenu* menu = mnuSimpleStyle->addMenu(title);
        auto* group = new QActionGroup(menu);
        for (const auto& [caption, tag] : items) {
            QAction* item = menu->addAction(caption);
            item->setData(tag);
            item->setCheckable(true);
            group->addAction(item);
            OnTriggered(item, [this, change, tag = tag] {
                (this->*change)(tag);
                RefreshStyleControls();
            });
        }
        return menu;
    };
    mnuLineStyle = submenu(
        "Line Style", {{"Dash", 1}, {"Dash Dot", 3}, {"Dash Dot Dot", 4}, {"Dot", 2}, {"Solid", 0}},
        &TfrmAdvDigCtrl_VB::ChangeLineStyle);
    mnuPointStyle = submenu(
        "Point Style",
        {{"Cross", 0}, {"Circle", 3}, {"Diamond", 5}, {"Square", 2}, {"Triangle", 4}, {"X", 1}},
        &TfrmAdvDigCtrl_VB::ChangePointStyle);
    // Opening a submenu checks the item of the takeoff's current style.
    for (QMenu* menu : {mnuLineStyle, mnuPointStyle})
        connect(menu, &QMenu::aboutToShow, this,
                [this] { Guarded([this] { CheckStyleItems(); }); });

    // Widths 1 to 4, one step wider or narrower (at least 1).
    mnuLineWidth = mnuSimpleStyle->addMenu("Line Width");
    for (int width = 1; width <= 4; ++width)
        OnTriggered(mnuLineWidth->addAction(QString::number(width)), [this, width] {
            ChangeLineWidth(width);
            RefreshStyleControls();
        });
    for (const auto& [caption, step] : {std::pair{"Increase", 1}, std::pair{"Decrease", -1}})
        OnTriggered(mnuLineWidth->addAction(caption), [this, step = step] {
            if (fDrawList)
                ChangeLineWidth(std::max(1, fDrawList->LineWidth() + step));
            RefreshStyleControls();
        });
}

void TfrmAdvDigCtrl_VB::ChangeLineColor(TColor color)
{
    Change(fInhibitChanges, fbtnBusy, fDrawList,
           [color](TTarnAdvDrawListOS& e) { e.SetLineColor(color); });
}

void TfrmAdvDigCtrl_VB::ChangeLineStyle(int style)
{
    Change(fInhibitChanges, fbtnBusy, fDrawList,
           [style](TTarnAdvDrawListOS& e) { e.SetLineStyle(static_cast<TPenStyle>(style)); });
}

void TfrmAdvDigCtrl_VB::ChangePointStyle(int style)
{
    Change(fInhibitChanges, fbtnBusy, fDrawList, [style](TTarnAdvDrawListOS& e) {
        e.SetPointStyle(static_cast<TVeskPointStyle>(style));
    });
}

void TfrmAdvDigCtrl_VB::ChangeFillStyle(int style)
{
    Change(fInhibitChanges, fbtnBusy, fDrawList,
           [style](TTarnAdvDrawListOS& e) { e.SetFillStyle(style); });
}

void TfrmAdvDigCtrl_VB::ChangeLineWidth(int width)
{
    Change(fInhibitChanges, fbtnBusy, fDrawList,
           [width](TTarnAdvDrawListOS& e) { e.SetLineWidth(width); });
}

void TfrmAdvDigCtrl_VB::ChooseLineColor()
{
    if (!fDrawList || fbtnBusy)
        return;
    TSelectColorDlg& dialog = *fSelectColorDlg;
    dialog.SelectedColor = fDrawList->LineColor();
    dialog.HelpFile = HelpFile;
    if (!WhileBusy([&] { return int(dialog.Execute()); }))
        return;
    ChangeLineColor(dialog.SelectedColor);
    RefreshStyleControls();
}

void TfrmAdvDigCtrl_VB::ChooseFillStyle()
{
    if (!fDrawList || fbtnBusy)
        return;
    TdlgAdvFillStyle dialog(this);
    dialog.SetINIFile(fSaver->IniName());
    dialog.SetUseINI(!fSaver->UseRegistry());
    dialog.SetINISection("Fill Style Dialog");
    dialog.HelpFile = HelpFile;
    dialog.HelpContext = 5830;
    dialog.LineColor = fDrawList->LineColor();
    dialog.SetFillPattern(fDrawList->FillStyle());
    if (WhileBusy([&] { return ExecModal(dialog); }) != mrOk)
        return;
    ChangeFillStyle(dialog.FillPattern());
    RefreshStyleControls();
}

} // namespace tarn
