/*
 * Answers questions about screen size and work areas, and uses the answers to place, fit and
 * rescale windows. Metrics come from Qt unless a replacement is in force, and that one shared slot
 * is consulted by both ScreenMetrics and ScreenWorkAreas, so the placing and scaling functions
 * built on them follow it too. The main form and the help file name are likewise kept for the
 * whole process, behind accessor functions. Nothing here takes a lock, and the widget calls belong
 * on the GUI thread.
 */
#include "widgets/ScreenInfo.h"

#include "Components/oem/TarnNumbers.h"
#include "widgets/AlignLayout.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace tarn {

namespace {

std::optional<TScreenMetrics>& ReplacedMetrics()
{
    static std::optional<TScreenMetrics> metrics;
    return metrics;
}

// The QPointer turns null when the form is destroyed, so ApplicationMainForm then returns none
// instead of a dangling pointer.
QPointer<QWidget>& MainFormPointer()
{
    static QPointer<QWidget> form;
    return form;
}

} // namespace

TScreenMetrics ScreenMetrics()
{
    if (ReplacedMetrics())
        return *ReplacedMetrics();
    TScreenMetrics m;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the defaults of the struct apply: 96 pixels per inch and 1024 by 768.
    if (screen == nullptr)
        return m;
    m.PixelsPerInch = static_cast<int>(std::lround(screen->logicalDotsPerInch()));
    const QRect g = screen->geometry();
    m.Width = g.width();
    m.Height = g.height();
    const QRect a = screen->availableGeometry();
    // Right and bottom are exclusive edges. A width of 1920 from 0 gives 1920, where
    // QRect::right() would give 1919.
    m.WorkArea = {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
    return m;
}

// The metrics in force before are saved, so scopes can nest as long as they end in reverse order.
ScopedScreenMetrics::ScopedScreenMetrics(const TScreenMetrics& metrics)
    : hadSaved_(ReplacedMetrics().has_value()), saved_(ReplacedMetrics().value_or(TScreenMetrics{}))
{
    ReplacedMetrics() = metrics;
}

ScopedScreenMetrics::~ScopedScreenMetrics()
{
    if (hadSaved_)
        ReplacedMetrics() = saved_;
    else
        ReplacedMetrics().reset();
}

QWidget* ApplicationMainForm()
{
    return MainFormPointer().data();
}

void SetApplicationMainForm(QWidget* form)
{
    MainFormPointer() = form;
}

std::vector<TRect> ScreenWorkAreas()
{
    if (ReplacedMetrics())
        return {ReplacedMetrics()->WorkArea};
    std::vector<TRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto add = [&areas](const QScreen* screen) {
        const QRect a = screen->availableGeometry();
        areas.push_back({a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    };
    if (primary != nullptr)
        add(primary);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            add(screen);
    return areas;
}

void KeepFrameOnScreen(QWidget& window)
{
    const std::vector<TRect> areas = ScreenWorkAreas();
    if (areas.empty())
        return;
    const QRect frame = window.frameGeometry();
    const auto toQRect = [](const TRect& r) {
        return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    };
    // The first area is the primary screen's and stays chosen when nothing overlaps. Only a
    // strictly larger overlap replaces the choice, so a tie goes to the earlier screen.
    QRect area = toQRect(areas.front());
    long long overlap = 0;
    for (const TRect& r : areas) {
        const QRect common = toQRect(r).intersected(frame);
        const long long size = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (size > overlap) {
            overlap = size;
            area = toQRect(r);
        }
    }
    // A frame larger than the area is shrunk to it, as far as the window's minimum size allows.
    const QSize border = frame.size() - window.size();
    // Resizing works on the window without its frame, so the border comes off first: in an area of
    // 1280 by 720 with a border of 10 by 40, the window may take 1270 by 680.
    const QSize fitting(std::min(window.width(), area.width() - border.width()),
                        std::min(window.height(), area.height() - border.height()));
    if (fitting != window.size())
        window.resize(fitting.expandedTo(window.minimumSize()));
    // Read again after the resize, since the minimum size may have kept the window larger than
    // asked.
    const QSize size = window.size() + border;
    // Within the area where the frame fits, else at its left or top edge.
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        // A frame of 600 starting at 1500 in an area from 0 to 1920 moves to 1320. Testing the
        // length first also keeps the upper bound of the clamp from falling below the lower one,
        // which std::clamp does not allow.
        return length >= areaLength ? areaStart
                                    : std::clamp(start, areaStart, areaStart + areaLength - length);
    };
    const int left = fit(frame.left(), size.width(), area.left(), area.width());
    const int top = fit(frame.top(), size.height(), area.top(), area.height());
    if (left != frame.left() || top != frame.top())
        window.move(left, top);
}

void CentreWindow(QWidget& window, const QWidget* over)
{
    const int w = window.width();
    const int h = window.height();
    if (over != nullptr) {
        const QRect m = over->frameGeometry();
        // With a frame at 100 that is 800 wide, a window of 300 goes to 350. A window wider than
        // the frame sticks out equally on both sides.
        window.move(m.left() + (m.width() - w) / 2, m.top() + (m.height() - h) / 2);
    } else {
        const TScreenMetrics screen = ScreenMetrics();
        window.move((screen.Width - w) / 2, (screen.Height - h) / 2);
    }
}

int ScaledRound(double r, int value)
{
    return static_cast<int>(Round(r * value));
}

void ScaleForDpi(QWidget& window, int newDpi, const QRect& suggested)
{
    const double r = static_cast<double>(newDpi) / ScreenMetrics().PixelsPerInch;
    auto scaled = [r](int v) { return ScaledRound(r, v); };
    // QWIDGETSIZE_MAX is Qt's mark for no maximum; scaling it down would turn it into a real
    // limit.
    if (window.maximumHeight() < QWIDGETSIZE_MAX)
        window.setMaximumHeight(scaled(window.maximumHeight()));
    if (window.maximumWidth() < QWIDGETSIZE_MAX)
        window.setMaximumWidth(scaled(window.maximumWidth()));
    window.setMinimumHeight(scaled(window.minimumHeight()));
    window.setMinimumWidth(scaled(window.minimumWidth()));
    // The geometry comes last because Qt holds it within the size constraints, which must already
    // be the new ones.
    window.setGeometry(suggested);
}

namespace {

// Every child control of `parent`, parents before their children, without owned windows.
void CollectControls(QWidget& parent, std::vector<QWidget*>& controls)
{
    // Owned windows are skipped together with everything inside them.
    for (QObject* o : parent.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || w->isWindow())
            continue;
        controls.push_back(w);
        CollectControls(*w, controls);
    }
}

} // namespace

void ScaleControlsForDpi(QWidget& form, int fromDpi, int toDpi)
{
    if (fromDpi <= 0 || toDpi <= 0 || fromDpi == toDpi)
        return;
    auto scaled = [fromDpi, toDpi](int v) { return MulDiv(v, toDpi, fromDpi); };
    auto scaledSize = [&scaled](QSize s) {
        return QSize(s.width() < QWIDGETSIZE_MAX ? scaled(s.width()) : QWIDGETSIZE_MAX,
                     s.height() < QWIDGETSIZE_MAX ? scaled(s.height()) : QWIDGETSIZE_MAX);
    };
    // Everything is worked out from the layout as it stands before anything is set: a
    // parent's new size or font reaches its children (resize handlers, inherited fonts),
    // which must not be scaled twice.
    struct Scaled {
        QWidget* control;
        QSize minimum;
        QSize maximum;
        QRect geometry;
        int borderWidth;
        QSize iconSize;
    };
    std::vector<QWidget*> controls;
    CollectControls(form, controls);
    std::vector<Scaled> plan;
    for (QWidget* w : controls) {
        const QRect g = w->geometry();
        const auto* button = qobject_cast<QAbstractButton*>(w);
        plan.push_back({w, scaledSize(w->minimumSize()), scaledSize(w->maximumSize()),
                        QRect(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height())),
                        scaled(GetBorderWidth(w)),
                        button != nullptr ? scaledSize(button->iconSize()) : QSize()});
    }
    std::vector<std::pair<QWidget*, QFont>> fonts;
    // The form joins only after the plan is built, so its font is scaled but its bounds are not.
    controls.insert(controls.begin(), &form);
    for (QWidget* w : controls)
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pixelSize() > 0) {
            QFont f = w->font();
            f.setPixelSize(std::max(1, scaled(f.pixelSize())));
            fonts.emplace_back(w, f);
        }

    for (auto& [w, f] : fonts)
        w->setFont(f);
    for (const Scaled& s : plan) {
        // The bound that moves away from the other goes first, so they never cross.
        if (toDpi > fromDpi) {
            // From 96 to 144, bounds of 100 and 120 become 150 and 180; setting the minimum first
            // would put 150 above the old maximum of 120.
            s.control->setMaximumSize(s.maximum);
            s.control->setMinimumSize(s.minimum);
        } else {
            s.control->setMinimumSize(s.minimum);
            s.control->setMaximumSize(s.maximum);
        }
        s.control->setGeometry(s.geometry);
        if (s.borderWidth > 0)
            SetBorderWidthOf(s.control, s.borderWidth);
        if (auto* button = qobject_cast<QAbstractButton*>(s.control))
            button->setIconSize(s.iconSize);
    }
    // Aligned controls are laid out once the planned sizes and borders are all in place.
    AlignControls(&form);
}

namespace {

std::string& HelpFileName()
{
    static std::string name;
    return name;
}

} // namespace

const std::string& ApplicationHelpFile()
{
    return HelpFileName();
}

void SetApplicationHelpFile(const std::string& fileName)
{
    HelpFileName() = fileName;
}

void ProcessMessages()
{
    // Handlers run inside this call, so widgets and state may have changed by the time it returns.
    QCoreApplication::processEvents();
}

} // namespace tarn
