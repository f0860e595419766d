/*
 * Keeps the settings of a magnifier or pan window while its forms come and go, and passes them to
 * the form that exists. The close button and message target are stored first and then given to a
 * live form, so a later form receives them through ShowWindow. ShowWindow here does nothing until
 * a form has been created.
 */
#include "display/TarnAdvMagPan_Base.h"

#include "display/frmAdvMagPan_Base.h"

namespace tarn {

TTarnAdvMagPan_Base::TTarnAdvMagPan_Base(QWidget* owner) : TTarnAdvBaseDlgNP(owner) {}

TTarnAdvMagPan_Base::~TTarnAdvMagPan_Base()
{
    ReleaseWindow();
}

void TTarnAdvMagPan_Base::ReleaseWindow()
{
    // The flag has to be set before FreeForm, after which there is no form left to tell.
    if (TfrmAdvMagPan_Base* form = PanWindow())
        form->SetProgramClose(true);
    FreeForm();
}

TfrmAdvMagPan_Base* TTarnAdvMagPan_Base::PanWindow() const
{
    // The cast gives null both without a form and for a form of another class, so callers need a
    // single null test.
    return dynamic_cast<TfrmAdvMagPan_Base*>(Form());
}

bool TTarnAdvMagPan_Base::HaveShown() const
{
    return PanWindow() != nullptr && PanWindow()->HaveShown();
}

void TTarnAdvMagPan_Base::SetAllowCloseButton(bool Value)
{
    FAllowCloseButton = Value;
    if (TfrmAdvMagPan_Base* form = PanWindow())
        form->SetAllowCloseButton(Value);
}

void TTarnAdvMagPan_Base::SetMessageHandle(QObject* Value)
{
    FMessageHandle = Value;
    if (TfrmAdvMagPan_Base* form = PanWindow())
        form->SetMessageHandle(Value);
}

int TTarnAdvMagPan_Base::SavedHeight() const
{
    // A live form answers for itself, because FSavedHeight can lag behind until CloseWindow copies
    // the size back.
    return PanWindow() != nullptr ? PanWindow()->SavedHeight() : FSavedHeight;
}

int TTarnAdvMagPan_Base::SavedWidth() const
{
    return PanWindow() != nullptr ? PanWindow()->SavedWidth() : FSavedWidth;
}

void TTarnAdvMagPan_Base::SetVisible(bool Value)
{
    if (Value)
        ShowWindow();
    else if (PanWindow() != nullptr)
        HideWindow();
}

void TTarnAdvMagPan_Base::ShowWindow()
{
    TfrmAdvMagPan_Base* form = PanWindow();
    if (form == nullptr)
        return;
    InitDialog();
    form->SetAllowCloseButton(FAllowCloseButton);
    form->SetMessageHandle(FMessageHandle.data());
}

void TTarnAdvMagPan_Base::HideWindow()
{
    // Only marks the close as the program's own; the form is neither closed nor freed here.
    if (TfrmAdvMagPan_Base* form = PanWindow(); form != nullptr && form->HaveShown())
        form->SetProgramClose(true);
}

void TTarnAdvMagPan_Base::InitDialog()
{
    TTarnAdvBaseDlgNP::InitDialog();
    if (TfrmAdvMagPan_Base* form = PanWindow()) {
        form->SetSavedHeight(FSavedHeight);
        form->SetSavedWidth(FSavedWidth);
    }
}

void TTarnAdvMagPan_Base::CloseWindow()
{
    TfrmAdvMagPan_Base* form = PanWindow();
    if (form == nullptr || !form->HaveShown())
        return;
    // The size is taken before closing, so that InitDialog can hand it to the next form.
    FSavedHeight = form->height();
    FSavedWidth = form->width();
    form->SetProgramClose(true);
    form->close();
}

void TTarnAdvMagPan_Base::Restore()
{
    // Both bits are cleared, so a form minimised while maximised also returns to its normal size.
    if (TfrmAdvMagPan_Base* form = PanWindow())
        form->setWindowState(form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void TTarnAdvMagPan_Base::Minimize()
{
    if (TfrmAdvMagPan_Base* form = PanWindow())
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
}

} // namespace tarn
