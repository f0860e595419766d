/*
 * Runs a modal title form around the component's own fields: captions and entries go in, the base
 * class shows the form, and the entries come back only on mrOk. The form is created and freed
 * within a single call, so TitleForm is of use only during it.
 */
#include "ui/AdvTitleDlg.h"

#include "platform/qt/QtConvert.h"
#include "ui/frmAdvTitle.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include <QLabel>

namespace tarn {

TAdvTitleDlg::TAdvTitleDlg(QWidget* owner) : TTarnAdvBaseDlgNP(owner)
{
    Caption = "Testing";
    HelpContext = 1270;
}

TfrmAdvTitle* TAdvTitleDlg::TitleForm() const
{
    return static_cast<TfrmAdvTitle*>(Form());
}

int TAdvTitleDlg::Execute_Int()
{
    // Set before InitDialog and TitleForm, which work on the current form.
    fForm = new TfrmAdvTitle(Owner());
    int result = mrCancel;
    try {
        InitDialog();
        TfrmAdvTitle* form = TitleForm();
        form->Label1->setText(ToQString(ProjectCaption));
        form->Label2->setText(ToQString(LocationCaption));
        form->Label3->setText(ToQString(MeasurementCaption));
        for (QLabel* label : {form->Label1, form->Label2, form->Label3})
            label->adjustSize();
        form->Edit1->setText(ToQString(Project));
        form->Edit2->setText(ToQString(Location));
        form->Edit3->setText(ToQString(Measurement));
        form->btnHelp->setVisible(ShowHelpButton);
        form->cbOnlyShowNew->setChecked(OnlyShowNew);
        result = TTarnAdvBaseDlgNP::Execute_Int();
        // The edits must be read here, before FreeForm destroys them.
        if (result == mrOk) {
            Project = FromQString(form->Edit1->text());
            Location = FromQString(form->Edit2->text());
            Measurement = FromQString(form->Edit3->text());
            OnlyShowNew = form->cbOnlyShowNew->isChecked();
        }
    } catch (...) {
        // An exception frees the form too, then travels on to the caller.
        FreeForm();
        throw;
    }
    FreeForm();
    return result;
}

} // namespace tarn
