/*
 * Runs the about form: Execute hands a new one to RunForm, and InitDialog passes it the box's
 * texts, version reader and double-click handler.
 */
#include "ui/TarnAdvAboutBox_Base.h"

#include "ui/TarnAdvAbout_Base_Dlg.h"

namespace tarn {

TTarnAdvAboutBox_Base::TTarnAdvAboutBox_Base(QWidget* owner) : TTarnAdvBaseDlgNP(owner)
{
    Caption = "About";
    SetINISection("About Box");
}

TTarnAdvAbout_Base_Dlg* TTarnAdvAboutBox_Base::AboutForm() const
{
    return static_cast<TTarnAdvAbout_Base_Dlg*>(Form());
}

void TTarnAdvAboutBox_Base::InitDialog()
{
    TTarnAdvBaseDlgNP::InitDialog();
    TTarnAdvAbout_Base_Dlg* form = AboutForm();
    if (form == nullptr)
        return;
    form->SetCopyRight(CopyRight);
    form->ExeName = ExeName;
    form->XLAName = XLAName;
    form->VersionReader = VersionReader;
    // OnDoubleClick is looked up at each click, so a later assignment counts, and the sender is
    // this box, not the form.
    form->OnDoubleClick = [this](TObject*) {
        if (OnDoubleClick)
            OnDoubleClick(this);
    };
}

bool TTarnAdvAboutBox_Base::Execute()
{
    return RunForm(new TTarnAdvAbout_Base_Dlg(Owner()), {});
}

} // namespace tarn
