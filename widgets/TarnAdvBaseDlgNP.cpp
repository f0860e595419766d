/*
 * Runs a dialog's form on behalf of a non-visual object. RunForm takes over a form and calls
 * Execute, which goes through Execute_Int to InitDialog and then the modal loop; after OK the
 * caller's function collects the results, and the form is deleted. The form is held by a guarded
 * pointer, so one destroyed elsewhere reads as null.
 */
#include "widgets/TarnAdvBaseDlgNP.h"

#include "platform/core/ScopeExit.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/FormStyler.h"
#include "widgets/dlgAdvBaseNP.h"

#include <QGuiApplication>

namespace tarn {

TTarnAdvBaseDlgNP::TTarnAdvBaseDlgNP(QWidget* owner) : owner_(owner) {}

TTarnAdvBaseDlgNP::~TTarnAdvBaseDlgNP()
{
    font_ = nullptr;
    FormStyler = nullptr;
    FreeForm();
}

void TTarnAdvBaseDlgNP::InitDialog()
{
    TdlgAdvBaseNP* form = fForm.data();
    if (form == nullptr)
        return;
    form->HelpContext = HelpContext;
    form->HelpFile = HelpFile;
    form->SetINIFile(GetINIFile());
    form->SetAppColor(AppColor);
    form->SetINISection(GetINISection());
    form->SetRegKey(GetRegKey());
    form->SetShowHint(ShowHints);
    form->SetUseINI(!GetUseRegistry());
    form->setWindowTitle(ToQString(Caption));
    // Without a handler here the form's errors go to the system's message box.
    form->OnMessageEvent = nullptr;
    if (OnMessageEvent)
        form->OnMessageEvent = [this](const std::string& caption, const std::string& message,
                                      TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                                      TMsgDlgBtn defaultButton, int& result, TObject*) {
            // Tested again at call time, because the public handler may have been cleared since
            // the form was set up.
            if (OnMessageEvent)
                OnMessageEvent(caption, message, type, buttons, helpContext, defaultButton,
                               result, this);
        };
    if (font_ != nullptr)
        form->setFont(*font_);
    // Without a styler the form keeps the theme it already has.
    if (!FormStyler.isNull()) {
        form->DialogFormStyler()->SetEnabled(true);
        form->SetTheme(FormStyler->Style());
    }
}

bool TTarnAdvBaseDlgNP::Execute()
{
    return Execute_Int() == mrOk;
}

int TTarnAdvBaseDlgNP::Execute_Int()
{
    if (fForm.isNull())
        return mrCancel;
    InitDialog();
    return RunModal(*fForm);
}

int TTarnAdvBaseDlgNP::RunModal(QDialog& form)
{
    // The arrow while the dialog runs, the previous cursor afterwards (also on exceptions).
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const TScopeExit cursor([] { QGuiApplication::restoreOverrideCursor(); });
    return ExecModal(form);
}

bool TTarnAdvBaseDlgNP::RunForm(TdlgAdvBaseNP* form, const std::function<void()>& afterOk)
{
    fForm = form;
    bool ok = false;
    try {
        // The qualified name bypasses virtual dispatch. A descendant whose own Execute calls
        // RunForm would otherwise end up calling itself.
        ok = TTarnAdvBaseDlgNP::Execute();
        // Runs before the form is freed, so the function can still read the form's fields.
        if (ok && afterOk)
            afterOk();
    } catch (...) {
        FreeForm();
        throw;
    }
    FreeForm();
    return ok;
}

void TTarnAdvBaseDlgNP::FreeForm()
{
    // Deleting null does nothing, so a second call is harmless, as when the destructor follows
    // RunForm.
    delete fForm.data();
    fForm = nullptr;
}

} // namespace tarn
