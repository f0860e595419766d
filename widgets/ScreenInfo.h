#pragma once
// The screen as forms see it: resolution, size and desktop (work) area in logical pixels,
// and the application's main form. Tests and hosts replace the metrics so that resolution-
// dependent behaviour (saved window bounds, wide message boxes) does not depend on the
// machine.

#include "platform/core/Geometry.h"

#include <string>
#include <vector>

class QRect;
class QWidget;

namespace tarn {

struct TScreenMetrics {
    int PixelsPerInch = 96;
    int Width = 1024;
    int Height = 768;
    // The desktop rectangle: the screen without task bars and panels.
    TRect WorkArea{0, 0, 1024, 768};
};

// The replaced metrics when a ScopedScreenMetrics is alive, else the primary screen's.
TScreenMetrics ScreenMetrics();

class ScopedScreenMetrics {
public:
    explicit ScopedScreenMetrics(const TScreenMetrics& metrics);
    ~ScopedScreenMetrics();
    ScopedScreenMetrics(const ScopedScreenMetrics&) = delete;
    ScopedScreenMetrics& operator=(const ScopedScreenMetrics&) = delete;

private:
    bool hadSaved_;
    TScreenMetrics saved_;
};

// The window that "centred over the application's main form" refers to; none by default.
QWidget* ApplicationMainForm();
void SetApplicationMainForm(QWidget* form);

// The work areas of the screens of the current layout, the primary screen's first; the
// replaced metrics' work area while a ScopedScreenMetrics is alive.
std::vector<TRect> ScreenWorkAreas();
// Moves a shown top-level window so that its frame, caption bar included, lies on the work
// area of the screen it overlaps most (the primary screen's when it overlaps none). A frame
// larger than that area is shrunk to it first; one the window's minimum size keeps larger
// keeps its top-left corner there.
void KeepFrameOnScreen(QWidget& window);

// Moves `window` so that it stands centred over the frame of `over`, or on the screen when
// `over` is none.
void CentreWindow(QWidget& window, const QWidget* over);
// value × r rounded half to even: a size or position at another resolution.
int ScaledRound(double r, int value);
// A new screen resolution: the size constraints of `window` scaled by newDpi ÷ the screen's
// pixels per inch (a maximum only when one is set), the window moved to `suggested`.
void ScaleForDpi(QWidget& window, int newDpi, const QRect& suggested);
// The controls inside `form` (not the form's own bounds), laid out for `fromDpi` pixels per
// inch, rescaled for `toDpi` as the class library rescales a form's controls: positions,
// sizes, size constraints, border widths, pixel-sized fonts (the form's own included) and
// button icons, each by MulDiv(value, toDpi, fromDpi). Windows owned by the form keep theirs.
void ScaleControlsForDpi(QWidget& form, int fromDpi, int toDpi);

// The application's help file, which forms hand back to help when they close.
const std::string& ApplicationHelpFile();
void SetApplicationHelpFile(const std::string& fileName);

// Lets pending window events run (the class library's ProcessMessages).
void ProcessMessages();

} // namespace tarn
