// Widget tests keep a picture of every window they show, so a person can look at the
// layout, captions and drawing after a run: <build>/screenshots/<test binary>/<name>.png.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace tarn::test {

// Grabs the widget as it is now and returns the file written (empty when it could not be).
inline QString SaveScreenshot(QWidget& widget, const QString& name)
{
    const QDir dir(QStringLiteral(TARN_SCREENSHOT_DIR));
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    const QString file = dir.filePath(name + QStringLiteral(".png"));
    return widget.grab().save(file, "PNG") ? file : QString();
}

} // namespace tarn::test
