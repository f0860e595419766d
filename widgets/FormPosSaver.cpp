/*
 * Carries a window's normal rectangle and state between the window and the saver's store. An event
 * filter on the parent drives it: a show runs Loaded if it has not run yet and then Restore, a
 * hide runs Save. Both go through WindowPlacement, which the Restoring and Saving handlers can
 * read, and scale by the ratio between the screen's resolution and PixelsPerInch. The default
 * width and height must be set before Loaded, since centring computes from them.
 */
#include "widgets/FormPosSaver.h"

#include "Components/oem/TarnNumbers.h"
#include "widgets/ScreenInfo.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace tarn {

namespace {

TWindowState WindowStateOf(const QWidget* w)
{
    if (w == nullptr)
        return wsNormal;
    // Tested first, because a widget can carry the minimised and maximised flags together; it then
    // counts as minimised.
    if (w->windowState() & Qt::WindowMinimized)
        return wsMinimized;
    if (w->windowState() & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

// The stored or default bounds of a window as it opens: shrunk to the screen's work area when
// larger, then moved onto it, so that no part opens off the screen or under a panel.
TRect InsideWorkArea(const TRect& rc)
{
    const TRect area = ScreenMetrics().WorkArea;
    const int w = std::min(rc.Width(), area.Width());
    const int h = std::min(rc.Height(), area.Height());
    // The size is cut first, so the upper limit cannot fall below the lower one, which std::clamp
    // requires. In a work area from 0 to 1920, a window 400 wide at 1800 moves to 1520.
    const int left = std::clamp(rc.Left, area.Left, area.Right - w);
    const int top = std::clamp(rc.Top, area.Top, area.Bottom - h);
    return {left, top, left + w, top + h};
}

} // namespace

TFormPosSaver::TFormPosSaver(QObject* owner) : TTarnSaver(owner)
{
    if (OwnerForm() != nullptr) {
        OwnerForm()->installEventFilter(this);
        hooked_ = true;
    }
}

TFormPosSaver::~TFormPosSaver()
{
    Unhook();
}

QWidget* TFormPosSaver::OwnerForm() const
{
    return qobject_cast<QWidget*>(parent());
}

void TFormPosSaver::SetHookShowClose(bool value)
{
    // Clearing the flag removes the filter at once; setting it just records the wish, and the
    // filter returns when Loaded next runs.
    hookShowClose_ = value;
    if (!value)
        Unhook();
}

void TFormPosSaver::Unhook()
{
    if (hooked_ && parent() != nullptr)
        parent()->removeEventFilter(this);
    hooked_ = false;
}

void TFormPosSaver::Loaded()
{
    loaded_ = true;
    QWidget* form = OwnerForm();
    if (!hookShowClose_) {
        Unhook();
    } else if (!hooked_ && form != nullptr) {
        form->installEventFilter(this);
        hooked_ = true;
    }
    if (!DefaultCenter)
        return;
    const TScreenMetrics screen = ScreenMetrics();
    QWidget* main = ApplicationMainForm();
    if (form != nullptr && !form->isWindow() && form->parentWidget() != nullptr) {
        // A form shown inside another window (the MDI child case): centred in that window.
        const QWidget* frame = main != nullptr ? main : form->parentWidget();
        // Positions here are relative to the surrounding window, so its own x and y are not added,
        // unlike in the branch below.
        DefaultTop = (frame->height() - DefaultHeight) / 2;
        DefaultLeft = (frame->width() - DefaultWidth) / 2;
    } else if (ApplicationCenter && main != nullptr) {
        // With the main window at x 100 and 1000 wide, a default width of 400 gives a left of 100
        // + 300 = 400.
        DefaultTop = main->y() + (main->height() - DefaultHeight) / 2;
        DefaultLeft = main->x() + (main->width() - DefaultWidth) / 2;
    } else {
        DefaultTop = (screen.Height - DefaultHeight) / 2;
        DefaultLeft = (screen.Width - DefaultWidth) / 2;
    }
    // The far edge is pulled in before the near one is held at 0, so a window larger than the
    // screen starts at 0: 2000 wide on 1920 gives -80, then 0.
    if (DefaultLeft + DefaultWidth > screen.Width)
        DefaultLeft = screen.Width - DefaultWidth;
    if (DefaultLeft < 0)
        DefaultLeft = 0;
    if (DefaultTop + DefaultHeight > screen.Height)
        DefaultTop = screen.Height - DefaultHeight;
    if (DefaultTop < 0)
        DefaultTop = 0;
}

TSize TFormPosSaver::WindowSize() const
{
    return {WindowPlacement.rcNormalPosition.Width(), WindowPlacement.rcNormalPosition.Height()};
}

void TFormPosSaver::SetWindowSize(const TSize& size)
{
    TRect& r = WindowPlacement.rcNormalPosition;
    r.Right = r.Left + size.cx;
    r.Bottom = r.Top + size.cy;
}

void TFormPosSaver::SetWindowState(TWindowState state)
{
    windowState_ = state;
    switch (state) {
    case wsNormal:
        WindowPlacement.showCmd = SW_SHOWNORMAL;
        break;
    case wsMinimized:
        WindowPlacement.showCmd = SW_SHOWMINIMIZED;
        break;
    case wsMaximized:
        WindowPlacement.showCmd = SW_SHOWMAXIMIZED;
        WindowPlacement.ptMaxPosition = {0, 0};
        break;
    }
}

void TFormPosSaver::SetWindowWidth(int width)
{
    WindowPlacement.rcNormalPosition.Right = WindowPlacement.rcNormalPosition.Left + width;
}

void TFormPosSaver::SetWindowHeight(int height)
{
    WindowPlacement.rcNormalPosition.Bottom = WindowPlacement.rcNormalPosition.Top + height;
}

void TFormPosSaver::AdjustWindowHeight(int delta)
{
    WindowPlacement.rcNormalPosition.Bottom += delta;
}

void TFormPosSaver::SetWindowPosition(const TPoint& position)
{
    TRect& r = WindowPlacement.rcNormalPosition;
    // Read before the assignment below overwrites the rectangle that r refers to.
    const int w = r.Width();
    const int h = r.Height();
    r = {position.X, position.Y, position.X + w, position.Y + h};
}

TRect TFormPosSaver::UnscaledDefaults() const
{
    return {DefaultLeft, DefaultTop, DefaultLeft + DefaultWidth, DefaultTop + DefaultHeight};
}

void TFormPosSaver::ApplyToOwner(const TRect& rect)
{
    QWidget* form = OwnerForm();
    // A form inside another window keeps the bounds it has there.
    if (form == nullptr || form->isWindow())
        WindowPlacement.rcNormalPosition = InsideWorkArea(rect);
    if (!UsePlacement && form != nullptr)
        form->setGeometry(
            WindowPlacement.rcNormalPosition.Left, WindowPlacement.rcNormalPosition.Top,
            WindowPlacement.rcNormalPosition.Width(), WindowPlacement.rcNormalPosition.Height());
}

// Stored values in pixels at PixelsPerInch become pixels of this screen (r = screen ppi /
// PixelsPerInch); a window whose corner lies off the screen takes the defaults, and one that
// does not fit is shrunk to the screen and centred.
void TFormPosSaver::RestoreRectangle(double r, bool setMaxPosition)
{
    int state = restoreInteger("WindowState", 0);
    if (state < wsNormal || state > wsMaximized)
        state = wsNormal;
    windowState_ = static_cast<TWindowState>(state);
    firstRestore_ = restoreInteger("Top", -1) == -1;
    if (setMaxPosition) {
        SetWindowState(windowState_);
    } else {
        // Sets the show command without SetWindowState, so the maximised position read from the
        // window stays as it was.
        WindowPlacement.showCmd = windowState_ == wsMinimized   ? SW_SHOWMINIMIZED
                                  : windowState_ == wsMaximized ? SW_SHOWMAXIMIZED
                                                                : SW_SHOWNORMAL;
    }
    TRect rc;
    // The defaults pass through the same scaling when a value is missing. With r = 1.25 a Top of
    // 100 becomes 125 and a Width of 400 becomes 500.
    rc.Top = ScaledRound(r, restoreInteger("Top", DefaultTop));
    rc.Left = ScaledRound(r, restoreInteger("Left", DefaultLeft));
    rc.Right = rc.Left + ScaledRound(r, restoreInteger("Width", DefaultWidth));
    rc.Bottom = rc.Top + ScaledRound(r, restoreInteger("Height", DefaultHeight));
    const TScreenMetrics screen = ScreenMetrics();
    // On a screen 1920 wide a left of 2500 fails here, and the unscaled defaults replace the whole
    // rectangle.
    if (!(rc.Top >= 0 && rc.Left >= 0 && rc.Top <= screen.Height && rc.Left <= screen.Width))
        rc = UnscaledDefaults();
    // Checks the defaults too, if they were just taken. A left of 1700 with a width of 400 ends at
    // 2100, beyond 1920, so the window is centred at 760 with its width kept.
    if (!(rc.Top >= 0 && rc.Left >= 0 && rc.Right <= screen.Width && rc.Bottom <= screen.Height)) {
        const int h = std::min(rc.Height(), screen.Height);
        const int w = std::min(rc.Width(), screen.Width);
        rc.Left = (screen.Width - w) / 2;
        rc.Top = (screen.Height - h) / 2;
        rc.Right = rc.Left + w;
        rc.Bottom = rc.Top + h;
    }
    // ApplyToOwner leaves this value alone for a form inside another window, so it has to be set
    // beforehand.
    WindowPlacement.rcNormalPosition = rc;
    ApplyToOwner(rc);
}

void TFormPosSaver::Restore()
{
    if (!Enabled())
        return;
    const double r = static_cast<double>(ScreenMetrics().PixelsPerInch) / PixelsPerInch;
    WithStoreOpen([&] {
        // Starts from the window's current placement, so fields not restored below keep their
        // present values.
        WindowPlacement = GetWindowPlacement(OwnerForm());
        if (UseRegistry()) {
            RestoreRectangle(r, true);
        } else if (IniFileOpen()->ReadSection(CurrentSection()).empty()) {
            // An empty section means there is no stored position: the defaults are taken without
            // scaling.
            firstRestore_ = true;
            windowState_ = wsNormal;
            WindowPlacement.showCmd = SW_SHOWNORMAL;
            WindowPlacement.rcNormalPosition = UnscaledDefaults();
            ApplyToOwner(WindowPlacement.rcNormalPosition);
        } else {
            RestoreRectangle(r, false);
        }
        // Raised after the rectangle and state are filled in, so the handler sees the restored
        // values.
        if (Restoring)
            Restoring(this);
    });
}

void TFormPosSaver::Save()
{
    if (!Enabled())
        return;
    // The inverse of Restore's factor: with PixelsPerInch 96, a width of 600 on a screen of 144 is
    // stored as 400, and Restore multiplies it by 1.5 to 600 again.
    const double s = static_cast<double>(PixelsPerInch) / ScreenMetrics().PixelsPerInch;
    WithStoreOpen([&] {
        WindowPlacement = GetWindowPlacement(OwnerForm());
        const TRect& rc = WindowPlacement.rcNormalPosition;
        saveInteger("Top", ScaledRound(s, rc.Top));
        saveInteger("Left", ScaledRound(s, rc.Left));
        saveInteger("Width", ScaledRound(s, rc.Width()));
        saveInteger("Height", ScaledRound(s, rc.Height()));
        saveInteger("WindowState", WindowStateOf(OwnerForm()));
        if (!UseRegistry()) {
            // Overwrites the state written above with the one from the show command; other
            // commands leave the first value.
            switch (WindowPlacement.showCmd) {
            case SW_SHOWNORMAL:
                saveInteger("WindowState", wsNormal);
                break;
            case SW_SHOWMINIMIZED:
                saveInteger("WindowState", wsMinimized);
                break;
            case SW_SHOWMAXIMIZED:
                saveInteger("WindowState", wsMaximized);
                break;
            default:
                break;
            }
        }
        if (Saving)
            Saving(this);
    });
}

std::exception_ptr TFormPosSaver::TakeHookException()
{
    // Clearing the kept error makes a second call return null until another hooked call fails.
    std::exception_ptr e = hookError_;
    hookError_ = nullptr;
    return e;
}

void TFormPosSaver::RunHooked(void (TFormPosSaver::*call)())
{
    try {
        (this->*call)();
    } catch (...) {
        // Without a handler a single error is kept, and a newer one replaces it.
        if (OnHookException)
            OnHookException(std::current_exception());
        else
            hookError_ = std::current_exception();
    }
}

// Showing restores; a hide that is not the window system's own (minimising) is the form
// closing, and saves.
bool TFormPosSaver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            if (!loaded_)
                Loaded();
            if (hooked_)
                RunHooked(&TFormPosSaver::Restore);
        } else if (event->type() == QEvent::Hide && hooked_) {
            RunHooked(&TFormPosSaver::Save);
        }
    }
    return TTarnSaver::eventFilter(watched, event);
}

} // namespace tarn
