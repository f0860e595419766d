#pragma once
// TFormPosSaver: the saver a form owns. Besides the form's own values it keeps the form's
// normal rectangle and state, normalised to PixelsPerInch (96) so that a window keeps its
// physical size on a screen of another resolution:
//
//   [Open Dialog]
//   Top=100
//   Left=200
//   Width=400
//   Height=300
//   WindowState=0
//
// The owner is the form (the saver's QObject parent). While HookShowClose is set the saver
// restores when the form is shown and saves when it is hidden after closing; an owner that
// can be destroyed while shown calls Unhook first. Exceptions of these hooked calls never
// cross the event loop: they go to OnHookException (or, without a handler, wait in
// TakeHookException).

#include "widgets/FormTypes.h"
#include "widgets/TarnSaver.h"
#include "widgets/WindowPlacement.h"

#include <exception>
#include <functional>

class QWidget;

namespace tarn {

class TFormPosSaver : public TTarnSaver {
    Q_OBJECT
public:
    explicit TFormPosSaver(QObject* owner = nullptr);
    ~TFormPosSaver() override;

    bool HookShowClose() const { return hookShowClose_; }
    void SetHookShowClose(bool value);
    bool UsePlacement = true;
    bool ApplicationCenter = false;
    bool DefaultCenter = false;
    // Default bounds in pixels at PixelsPerInch.
    int DefaultLeft = 0;
    int DefaultTop = 0;
    int DefaultWidth = 0;
    int DefaultHeight = 0;
    int PixelsPerInch = 96;

    // True when the last Restore found no stored position.
    bool FirstRestore() const { return firstRestore_; }
    TWindowPlacement WindowPlacement;
    TSize WindowSize() const;
    // Keeps the left and top of the normal rectangle.
    void SetWindowSize(const TSize& size);
    TWindowState WindowState() const { return windowState_; }
    // Also sets the show command (maximised moves the maximised position to (0, 0)).
    void SetWindowState(TWindowState state);

    void SetWindowWidth(int width);
    void SetWindowHeight(int height);
    void AdjustWindowHeight(int delta);
    void SetWindowPosition(const TPoint& position);

    // Takes over the owner's show and close once and, with DefaultCenter, centres the
    // default bounds. Runs by itself before the first show when the owner has not called it.
    void Loaded();
    // Stops taking over the owner's show and close.
    void Unhook();

    void Restore() override;
    void Save() override;

    std::function<void(std::exception_ptr)> OnHookException;
    std::exception_ptr TakeHookException();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* OwnerForm() const;
    void RunHooked(void (TFormPosSaver::*call)());
    // Steps shared by both modes: the rectangle from stored values scaled by r.
    void RestoreRectangle(double r, bool setMaxPosition);
    // The placement's normal bounds become `rect` kept inside the screen's work area (a window
    // only), given to the owner when the placement is not applied by the caller.
    void ApplyToOwner(const TRect& rect);
    TRect UnscaledDefaults() const;

    bool hookShowClose_ = true;
    bool hooked_ = false;
    bool loaded_ = false;
    bool firstRestore_ = false;
    TWindowState windowState_ = wsNormal;
    std::exception_ptr hookError_;
};

} // namespace tarn
