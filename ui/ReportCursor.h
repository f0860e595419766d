#pragma once
// The screen cursor of printing (platform/report/ScreenCursor.h) shown on this application's
// windows: the hourglass as the application's override cursor, the default cursor by taking
// back the override that printing set.

namespace tarn {

// Installs the hook; the host calls it once after creating its QApplication.
void InstallReportCursor();

} // namespace tarn
