/*
 * Reads the primary screen's metrics, centres and rescales windows by them, and keeps the
 * application's main form and help file name. The kept values live in function-local statics,
 * created on first use and reached through small accessor functions. CentreWindow without an owner
 * and ScaleForDpi both ask ScreenMetrics, so a ScopedScreenMetrics object changes their results
 * for as long as it lives.
 */
#include "ui/base/ScreenInfo.h"

#include "Components/oem/TarnNumbers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <optional>

namespace tarn {

namespace {

std::optional<TScreenMetrics>& ReplacedMetrics()
{
    static std::optional<TScreenMetrics> metrics;
    return metrics;
}

QPointer<QWidget>& MainFormPointer()
{
    // QPointer turns null when the widget is destroyed, so ApplicationMainForm never returns a
    // dangling pointer.
    static QPointer<QWidget> form;
    return form;
}

} // namespace

TScreenMetrics ScreenMetrics()
{
    // A replacement is returned whole; nothing from the real screen is mixed into it.
    if (ReplacedMetrics())
        return *ReplacedMetrics();
    TScreenMetrics m;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return m;
    m.PixelsPerInch = static_cast<int>(std::lround(screen->logicalDotsPerInch()));
    const QRect g = screen->geometry();
    m.Width = g.width();
    m.Height = g.height();
    const QRect a = screen->availableGeometry();
    // The right and bottom edges are exclusive: a work area starting at 0 and 1920 wide ends at
    // 1920, whereas QRect::right() would give 1919.
    m.WorkArea = {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
    return m;
}

// The earlier replacement is saved before the new one is set, so scopes can nest, provided they
// end in reverse order.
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

void CentreWindow(QWidget& window, const QWidget* over)
{
    const int w = window.width();
    const int h = window.height();
    if (over != nullptr) {
        const QRect m = over->frameGeometry();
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
    // QWIDGETSIZE_MAX means no limit, so it is left alone instead of being scaled into a real one.
    // Going from 96 to 144 DPI gives r = 1.5, and a limit of 200 becomes 300.
    if (window.maximumHeight() < QWIDGETSIZE_MAX)
        window.setMaximumHeight(scaled(window.maximumHeight()));
    if (window.maximumWidth() < QWIDGETSIZE_MAX)
        window.setMaximumWidth(scaled(window.maximumWidth()));
    window.setMinimumHeight(scaled(window.minimumHeight()));
    window.setMinimumWidth(scaled(window.minimumWidth()));
    // Set last because Qt holds the size within the minimum and maximum, which must already be the
    // scaled ones.
    window.setGeometry(suggested);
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
    QCoreApplication::processEvents();
}

} // namespace tarn
