// Widget tests keep a picture of every window they show, so a person can look at the
// layout, captions and drawing after a run: <build>/screenshots/<test binary>/<name>.png.
#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tarn::test {

// Viewers that draw their pages on a render thread finish what they show first (the slot
// WaitUntilRendered), so that the picture shows the finished view, never one still arriving.
inline void FinishRenderedViews(QWidget& widget)
{
    QList<QObject*> objects = widget.findChildren<QObject*>();
    objects.prepend(&widget);
    for (QObject* object : objects)
        if (object->metaObject()->indexOfMethod("WaitUntilRendered()") >= 0)
            QMetaObject::invokeMethod(object, "WaitUntilRendered", Qt::DirectConnection);
}

// Keeps a picture that is not a window (a printed page, say) beside the screenshots; returns
// the file written (empty when it could not be).
inline QString SaveImage(const QImage& image, const QString& name)
{
    const QDir dir(QStringLiteral(TARN_SCREENSHOT_DIR));
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    const QString file = dir.filePath(name + QStringLiteral(".png"));
    return image.save(file, "PNG") ? file : QString();
}

// Grabs the widget as it is now and returns the file written (empty when it could not be).
inline QString SaveScreenshot(QWidget& widget, const QString& name)
{
    FinishRenderedViews(widget);
    return SaveImage(widget.grab().toImage(), name);
}

// Names the picture after the running test, numbered when a test shows several windows:
// "<Suite>.<Test>-1".
inline QString SaveTestScreenshot(QWidget& widget)
{
    static std::map<std::string, int> shown;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = info ? std::string(info->test_suite_name()) + "." + info->name()
                                  : std::string("outside-a-test");
    const int number = ++shown[test];
    return SaveScreenshot(widget, QString::fromStdString(test + "-" + std::to_string(number)));
}

} // namespace tarn::test
