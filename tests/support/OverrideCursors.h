// The application's override cursors as a test sees them: Qt shows only the top one, so the
// stack is read by taking every cursor off and putting them back in the same order.
#pragma once

#include <QCursor>
#include <QGuiApplication>

#include <vector>

namespace tarn::test {

// The shapes on Qt's override cursor stack, the bottom one first; the stack is left as it was.
inline std::vector<Qt::CursorShape> OverrideCursorShapes()
{
    std::vector<QCursor> taken;
    while (const QCursor* top = QGuiApplication::overrideCursor()) {
        taken.push_back(*top);
        QGuiApplication::restoreOverrideCursor();
    }
    std::vector<Qt::CursorShape> shapes;
    for (auto cursor = taken.rbegin(); cursor != taken.rend(); ++cursor) {
        QGuiApplication::setOverrideCursor(*cursor);
        shapes.push_back(cursor->shape());
    }
    return shapes;
}

} // namespace tarn::test
