// Menus, status bar layout and the close question of the on-screen takeoff window: the Zoom,
// Snap Angle, Snap Grid and Cursor menus, the File menu's save items, the panel widths of the
// status bars and the save question for a changed drawing.

#include "takeoff/fAdvOSTakeoff_Base.h"

#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/dlgAdvSaveDrawing.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QStatusBar>

#include <algorithm>

namespace tarn {

void TfrmAdvOSTakeoff_Base::CreateOnScreenMenus()
{
    mnuFile->insertAction(actClose, actFileSave);
    mnuFile->insertAction(actClose, actFileSaveAs);
    mnuHelpDigitizerInfo->setVisible(false);
    mnuFillStyle->setText("F&ill Style...");

    // The snap menus mirror the combos item by item.
    using Setter = void (TfrmAdvOSTakeoff_Base::*)(int);
    const auto mirror = [this](const char* title, QComboBox* combo, int count, Setter setter) {
        QMenu* menu = mnuOptions->addMenu(title);
        auto* group = new QActionGroup(menu);
        for (int i = 0; i < count; ++i) {
            QAction* item = menu->addAction(i < combo->count() ? combo->itemText(i) : QString());
            item->setCheckable(true);
            group->addAction(item);
            connect(item, &QAction::triggered, this,
                    [this, i, setter] { Guarded([&] { (this->*setter)(i); }); });
        }
        connect(menu, &QMenu::aboutToShow, this, [menu, combo] {
            const QList<QAction*> items = menu->actions();
            for (qsizetype i = 0; i < items.size(); ++i)
                items[i]->setChecked(i == combo->currentIndex());
        });
        return menu;
    };
    mnuSnapAngle = mirror("Snap Angle", cmbSnapAngle, 4, &TfrmAdvOSTakeoff_Base::SetSnapAngle);
    // "None" and the four grid sizes of the units.
    mnuSnapGrid = mirror("Snap Grid", cmbSnapGrid, 5, &TfrmAdvOSTakeoff_Base::SetSnapGrid);
    RelabelSnapGridMenu();
    mnuCursor = mnuOptions->addMenu("Cursor");
    for (QAction* action : {actCursorCrossBox, actCursorShadowCross, actCursorThinCross})
        mnuCursor->addAction(action);
    connect(mnuOptions, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { OptionsMenuPopup(); }); });
}

// The grid menu takes the combo's captions; units without grid sizes leave only "None".
void TfrmAdvOSTakeoff_Base::RelabelSnapGridMenu()
{
    if (mnuSnapGrid == nullptr)
        return;
    const QList<QAction*> items = mnuSnapGrid->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool present = i < cmbSnapGrid->count();
        items[i]->setVisible(present);
        if (present)
            items[i]->setText(cmbSnapGrid->itemText(static_cast<int>(i)));
    }
}

void TfrmAdvOSTakeoff_Base::OptionsMenuPopup()
{
    mnuSnapAngle->menuAction()->setCheckable(true);
    mnuSnapGrid->menuAction()->setCheckable(true);
    mnuSnapAngle->menuAction()->setChecked(SnapAngle() > 0);
    mnuSnapGrid->menuAction()->setChecked(SnapGrid() > 0);
    const bool enabled = cmbSnapAngle->isEnabled() && (fRunning || fMouseAction != osm_None);
    mnuSnapAngle->setEnabled(enabled);
    mnuSnapGrid->setEnabled(enabled);
    RelabelSnapGridMenu();
}

void TfrmAdvOSTakeoff_Base::MainMenuPopup()
{
    TfrmAdvDigCtrl_VB::MainMenuPopup();
    RelabelSnapGridMenu();
}

// sbDigitizer: every panel but the last one width div (panels + 2), the last three times that,
// which the bar's stretch factors give whatever the texts. sbInfo: panel 3 holds the longest
// scale and factor text, panel 2 a viewer type name, panel 1 twice that, panel 0 the rest.
// In a bar too narrow for these to leave the drawing name as much room as panel 1 has (a
// window a few hundred pixels wide) an empty panel 1 (no style name shown) gives the name its
// room; a style name keeps it, and panel 3 then gives the name what its own text leaves unused,
// never less than that text. Sizes follow the bars' widths and the texts of panels 1 and 3
// without ever widening the window.
void TfrmAdvOSTakeoff_Base::LayoutStatusPanels()
{
    const int n = static_cast<int>(sbDigitizerPanels.size());
    for (int i = 0; i < n; ++i) {
        QLabel* panel = sbDigitizerPanels[static_cast<size_t>(i)];
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        panel->setMinimumWidth(0);
    }
    const QFontMetrics metrics(sbInfo[3]->font());
    const int longest = metrics.horizontalAdvance("Scale: millimeter (Metric) Factor: 125.0000WWW");
    const int type = metrics.horizontalAdvance("Raster (PDF)W");
    const int bar = statusBar()->width();
    const bool nameNarrow = bar - longest - type < 4 * type;
    const bool styleShown = !(nameNarrow && sbInfo[1]->text().isEmpty());
    const int scaleText = metrics.horizontalAdvance(sbInfo[3]->text() + "W");
    const int scaleRoom = bar - type - (styleShown ? 2 * type : 0) - 2 * type;
    sbInfo[3]->setFixedWidth(std::max(scaleText, std::min(longest, scaleRoom)));
    sbInfo[2]->setFixedWidth(type);
    sbInfo[1]->setFixedWidth(2 * type);
    sbInfo[1]->setVisible(styleShown);
    sbInfo[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sbInfo[0]->setMinimumWidth(0);
}

void TfrmAdvOSTakeoff_Base::ShowStyleName()
{
    TfrmAdvDigCtrl_VB::ShowStyleName();
    LayoutStatusPanels();
}

bool TfrmAdvOSTakeoff_Base::eventFilter(QObject* watched, QEvent* event)
{
    // A panel's new text asks the bar for a new layout: the scale panel's width follows it.
    if (watched == statusBar() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        LayoutStatusPanels();
    return TfrmAdvDigCtrl_VB::eventFilter(watched, event);
}

bool TfrmAdvOSTakeoff_Base::ConfirmCloseWithChanges()
{
    const bool changed = Rotation() != 0 || IsDrawingResized();
    if (fTabletAction != taNone || !CanSaveDrawing() || !changed)
        return true;
    if (!ShowClosePrompt)
        return !AlwaysSaveChanges || SaveDrawingAs();
    Tdlg_AdvSaveDrawing dialog(this);
    dialog.SetINIFile(Saver().IniName());
    dialog.SetUseINI(!Saver().UseRegistry());
    dialog.HelpFile = HelpFile;
    dialog.setFont(font());
    dialog.SetAlwaysSave(AlwaysSaveChanges);
    dialog.SetShowAgain(ShowClosePrompt);
    const int answer = WhileBusy([&] { return ExecModal(dialog); });
    if (answer == mrOk) {
        if (!SaveDrawingAs())
            return false;
    } else if (answer != mrCancel) {
        return false;
    }
    ShowClosePrompt = dialog.ShowAgain();
    AlwaysSaveChanges = dialog.AlwaysSave();
    return true;
}

} // namespace tarn
