#include "ui/base/ScreenInfo.h"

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
    if (screen == nullptr)
        return m;
    m.PixelsPerInch = static_cast<int>(std::lround(screen->logicalDotsPerInch()));
    const QRect g = screen->geometry();
    m.Width = g.width();
    m.Height = g.height();
    const QRect a = screen->availableGeometry();
    m.WorkArea = {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
    return m;
}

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
