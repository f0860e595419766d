#pragma once
// TTarnAdvMagPan_Base: the non-visual half shared by every magnifier and pan window. It owns
// the window's form only while the window is shown: a flavour's ShowWindow creates the form,
// copies the settings in (InitDialog) and shows it; HideWindow closes and frees it.
//
// SavedWidth/SavedHeight (-1 at creation) are handed to each new form; while a form exists
// they read its current size. Flavours override ShowWindow and HideWindow; as C++ does not
// dispatch to a derived class from a destructor, each flavour's destructor hides its window
// itself.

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
    int FSavedHeight = -1;
    int FSavedWidth = -1;
    bool FAllowCloseButton = false;
    QPointer<QObject> FMessageHandle;
};

} // namespace tarn
