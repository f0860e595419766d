/*
 * Shows one modal message box per call. TarnMessageDlg stores its arguments in the public fields,
 * creates the form, lets InitDialog copy the fields into it, runs it and deletes it, so form_ is
 * set only during the call. Fields that are not arguments, such as HelpFile and Wide, keep what
 * the caller set beforehand.
 */
#include "widgets/TarnAdvMessageDlg.h"

#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/FormStyler.h"
#include "widgets/dlgAdvMessage.h"

#include <QGuiApplication>

namespace tarn {

TTarnAdvMessageDlg::TTarnAdvMessageDlg(QWidget* owner) : owner_(owner) {}

TTarnAdvMessageDlg::~TTarnAdvMessageDlg()
{
    delete form_.data();
}

void TTarnAdvMessageDlg::InitDialog()
{
    TdlgAdvMessage& form = *form_;
    form.SetAppColor(AppColor);
    if (Font != nullptr)
        form.setFont(*Font);
    if (!FormStyler.isNull()) {
        form.DialogFormStyler()->SetEnabled(true);
        form.SetTheme(FormStyler->Style());
    }
    form.HelpContext = HelpContext;
    form.HelpFile = HelpFile;
    form.SetShowHint(ShowHints);
    form.setWindowTitle(ToQString(Caption));
    form.SetButtonSet(ButtonSet);
    form.SetDefaultButton(DefaultButton);
    form.SetDialogType(DialogType);
    form.SetWide(Wide);
    form.SetMessage(Message);
}

int TTarnAdvMessageDlg::TarnMessageDlg(const std::string& caption, const std::string& message,
                                       TMsgDlgType dialogType, TMsgDlgButtons buttonSet,
                                       int helpContext, TMsgDlgBtn defaultButton)
{
    Caption = caption;
    Message = message;
    HelpContext = helpContext;
    DialogType = dialogType;
    ButtonSet = buttonSet;
    DefaultButton = defaultButton;
    if (form_.isNull())
        form_ = new TdlgAdvMessage(owner_.data());
    // Qt stacks override cursors, so this arrow covers a busy cursor set by the caller while the
    // box is up. Each push needs exactly one restore, which is why the throwing path has its own.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    int result = mrCancel;
    try {
        InitDialog();
        result = ExecModal(*form_);
    } catch (...) {
        delete form_.data();
        form_ = nullptr;
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    delete form_.data();
    form_ = nullptr;
    QGuiApplication::restoreOverrideCursor();
    return result;
}

} // namespace tarn
