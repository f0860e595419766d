#pragma once
// TTarnAdvMagPan_Base: the non-visual half shared by every magnifier and pan window. It owns
// the window's form only while the window is shown: a flavour's ShowWindow creates the form,
// copies the settings in (InitDialog) and shows it; HideWindow closes and frees it.
//
// SavedWidth/SavedHeight (-1 at creation) are handed to each new form; while a form exists
// they read its current size. Flavours override ShowWindow and HideWindow.
//
// Hiding closes the form, which saves its place and size: that is the owner's step
// (HideWindow, Visible := false) on its normal path, where a failing save is reported. A
// component destroyed with its window shown only frees the form (ReleaseWindow): nothing is
// saved, closed or posted; each flavour does so first in its destructor, while the events
// the form was given still have their component.

#include "widgets/TarnAdvBaseDlgNP.h"

#include <QPointer>

namespace tarn {

class TfrmAdvMagPan_Base;

class TTarnAdvMagPan_Base : public TTarnAdvBaseDlgNP {
public:
    // owner: the viewer; it becomes the parent of the forms.
    explicit TTarnAdvMagPan_Base(QWidget* owner = nullptr);
    ~TTarnAdvMagPan_Base() override;

    // The form while it exists.
    TfrmAdvMagPan_Base* PanWindow() const;
    bool HaveShown() const;

    bool AllowCloseButton() const { return FAllowCloseButton; }
    void SetAllowCloseButton(bool Value);
    // Where the form reports a close by the user.
    QObject* MessageHandle() const { return FMessageHandle.data(); }
    void SetMessageHandle(QObject* Value);
    int SavedHeight() const;
    int SavedWidth() const;
    void SetSavedHeight(int Value) { FSavedHeight = Value; }
    void SetSavedWidth(int Value) { FSavedWidth = Value; }

    // The form exists.
    bool Visible() const { return PanWindow() != nullptr; }
    // true: ShowWindow; false: HideWindow when the form exists.
    void SetVisible(bool Value);

    virtual void ShowWindow();
    virtual void HideWindow();
    void InitDialog() override;
    // Keeps the form's size as the saved size and closes the form without reporting it; the
    // form stays allocated.
    void CloseWindow();
    // The form's window state: normal, minimised.
    void Restore();
    void Minimize();

protected:
    // Frees the form without closing it (no save, no close message).
    void ReleaseWindow();

    int FSavedHeight = -1;
    int FSavedWidth = -1;
    bool FAllowCloseButton = false;
    QPointer<QObject> FMessageHandle;
};

} // namespace tarn
