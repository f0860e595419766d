/*
 * Turns the printing code's cursor requests into Qt's override cursor.
 */
#include "ui/ReportCursor.h"

#include "platform/report/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tarn {

void InstallReportCursor()
{
    SetScreenCursorHook([hourGlass = false](TScreenCursor cursor) mutable {
        const bool wanted = cursor == TScreenCursor::HourGlass;
        // Qt stacks override cursors, so repeated requests are dropped to keep each set paired
        // with one restore.
        if (wanted == hourGlass)
            return;
        hourGlass = wanted;
        if (wanted)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

} // namespace tarn
