// Options and window handling of the takeoff window's first level: the keyboard shortcut
// editor, the selection colour, the help cursor, the main menu's hidden size item, a change
// of screen resolution and a resize during a print preview.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "platform/qt/QtConvert.h"
#include "ui/AdvShortcutEditorDlg.h"
#include "ui/SelectColorDlg.h"
#include "ui/dlgAdvShortcutEditor.h"
#include "ui/dlgColorSelect.h"
#include "widgets/ScreenInfo.h"
#include "widgets/dlgAdvBaseNP.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <cmath>

namespace tarn {

void TfrmAdvDigCtrl_VB::SetHelpCursor(bool value)
{
    fHelpCursor = value;
    btnHelpCursor->setChecked(value);
    if (value)
        setCursor(Qt::WhatsThisCursor);
    else
        unsetCursor();
}

void TfrmAdvDigCtrl_VB::EditKeyboardShortcuts()
{
    TAdvShortcutEditorDlg editor(this);
    editor.ActionList = fActionList;
    editor.HelpFile = HelpFile;
    editor.SetFont(&font());
    editor.SetINIFile(fSaver->IniName());
    editor.SetUseRegistry(fSaver->UseRegistry());
    editor.OnMessageEvent = MessageEvent();
    editor.UseReservedShortCuts();
    WhileBusy([&] { return int(editor.Execute()); });
}

// The menu item shows the colour as a 20 × 20 swatch framed in the menu's text colour.
void TfrmAdvDigCtrl_VB::SetSelectionColor(TColor value)
{
    fSelectionColor = value;
    if (fDrawList)
        fDrawList->SelectionColor = value;
    if (mnuSelectionColor == nullptr)
        return;
    QPixmap swatch(20, 20);
    swatch.fill(ToQColor(value));
    QPainter painter(&swatch);
    painter.setPen(mnuOptions->palette().color(QPalette::WindowText));
    painter.drawRect(0, 0, 19, 19);
    painter.end();
    mnuSelectionColor->setIcon(QIcon(swatch));
}

void TfrmAdvDigCtrl_VB::ChooseSelectionColor()
{
    if (fSelectionColorBusy)
        return;
    const QScopedValueRollback busy(fSelectionColorBusy, true);
    // The window's colour dialog, with the settings file it shares with the window.
    TSelectColorDlg& dialog = *fSelectColorDlg;
    dialog.SelectedColor = fSelectionColor;
    dialog.HelpFile = HelpFile;
    if (WhileBusy([&] { return int(dialog.Execute()); }))
        SetSelectionColor(dialog.SelectedColor);
}

void TfrmAdvDigCtrl_VB::MainMenuPopup()
{
    mnu1200x900->setVisible(QApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    mnuEditShortcuts->setEnabled(!(fDrawList && fDrawList->ShowPoints()));
}

void TfrmAdvDigCtrl_VB::HandleDpiChanged(int newDpi, const QRect& suggested)
{
    if (newDpi <= 0 || newDpi == FCurrentDPI)
        return;
    ScaleControlsForDpi(*this, FCurrentDPI, newDpi);
    const double r = static_cast<double>(newDpi) / FCurrentDPI;
    const QSize minimum = minimumSize();
    setMinimumSize(ScaledRound(r, minimum.width()), ScaledRound(r, minimum.height()));
    const QSize maximum = maximumSize();
    if (maximum.width() < QWIDGETSIZE_MAX && maximum.height() < QWIDGETSIZE_MAX)
        setMaximumSize(ScaledRound(r, maximum.width()), ScaledRound(r, maximum.height()));
    setGeometry(suggested);
    FCurrentDPI = newDpi;
}

void TfrmAdvDigCtrl_VB::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A stored placement gives the client area; the frame around it may reach off the screen
    // (the caption bar above it), or the screen may be gone since it was saved.
    if (isWindow())
        KeepFrameOnScreen(*this);
    QWindow* w = windowHandle();
    if (w == nullptr || fScreenHooked)
        return;
    fScreenHooked = true;
    const auto hook = [this](QScreen* screen) {
        if (screen == nullptr)
            return;
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this](qreal dpi) {
            Guarded([&] { HandleDpiChanged(static_cast<int>(std::lround(dpi)), geometry()); });
        });
    };
    hook(w->screen());
    connect(w, &QWindow::screenChanged, this, [this, hook](QScreen* screen) {
        hook(screen);
        if (screen != nullptr)
            Guarded([&] {
                HandleDpiChanged(static_cast<int>(std::lround(screen->logicalDotsPerInch())),
                                 geometry());
            });
    });
}

void TfrmAdvDigCtrl_VB::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (fTabletAction == taPrint && fDrawList && fRunning)
        Guarded([this] { fDrawList->Preview(); });
}

} // namespace tarn
