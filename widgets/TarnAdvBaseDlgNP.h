#pragma once
// TTarnAdvBaseDlgNP: the non-visual half of every dialog. It carries the dialog's inputs,
// creates its form when run (a descendant's Execute does that), copies its settings into the
// form (InitDialog), shows it modally and, after OK, copies the results out; the form is
// freed again, so it exists only while the dialog runs.
//
// Modal runs go through the scripted answer source (platform/shell/ScriptedAnswers.h), so
// tests and scripts can answer them.

#include "model/TarnBaseConst.h"
#include "platform/core/Object.h"
#include "widgets/dlgAdvBaseNP.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

class QDialog;
class QFont;

namespace tarn {

class TAdvFormStyler;

class TTarnAdvBaseDlgNP : public TObject {
public:
    // `owner` becomes the parent of the dialog's form.
    explicit TTarnAdvBaseDlgNP(QWidget* owner = nullptr);
    ~TTarnAdvBaseDlgNP() override;
    TTarnAdvBaseDlgNP(const TTarnAdvBaseDlgNP&) = delete;
    TTarnAdvBaseDlgNP& operator=(const TTarnAdvBaseDlgNP&) = delete;

    std::string Caption;
    // Not owned; forgotten when it is destroyed.
    QPointer<TAdvFormStyler> FormStyler;
    TTarnMessageDialogEvent OnMessageEvent;
    TColor AppColor = 0;
    // Not owned; copied into the form at InitDialog.
    const QFont* Font() const { return font_; }
    void SetFont(const QFont* font) { font_ = font; }
    std::string HelpFile;
    bool ShowHints = false;
    int HelpContext = 0;

    virtual void SetINIFile(const std::string& fileName) { iniFile_ = fileName; }
    virtual void SetINISection(const std::string& section) { iniSection_ = section; }
    virtual std::string GetINIFile() const { return iniFile_; }
    virtual std::string GetINISection() const { return iniSection_; }
    virtual bool GetUseRegistry() const { return useRegistry_; }
    virtual void SetUseRegistry(bool value) { useRegistry_ = value; }
    virtual void SetRegKey(const std::string& key) { regKey_ = key; }
    virtual std::string GetRegKey() const { return regKey_; }
    bool UseINI() const { return !GetUseRegistry(); }
    void SetUseINI(bool value) { SetUseRegistry(!value); }

    // Copies the settings into the form (when one exists).
    virtual void InitDialog();
    // Execute_Int = 1.
    virtual bool Execute();
    // 2 (Cancel) when no form exists; otherwise InitDialog and the form's modal result.
    virtual int Execute_Int();

    TdlgAdvBaseNP* Form() const { return fForm.data(); }
    QWidget* Owner() const { return owner_.data(); }

protected:
    // Shows `form` modally as every dialog is shown: answered by the script when one is
    // active (ScriptedAnswers.h), with the arrow cursor meanwhile and the previous cursor
    // afterwards. Returns the modal result.
    static int RunModal(QDialog& form);
    // Runs `form` (taken over) as this dialog's form: Execute, then `afterOk` on OK; the form
    // is freed afterwards, also when an exception passes.
    bool RunForm(TdlgAdvBaseNP* form, const std::function<void()>& afterOk);
    void FreeForm();

    QPointer<TdlgAdvBaseNP> fForm;

private:
    QPointer<QWidget> owner_;
    const QFont* font_ = nullptr;
    std::string iniFile_;
    std::string iniSection_;
    std::string regKey_;
    bool useRegistry_ = false;
};

} // namespace tarn
