#pragma once
// TdlgAdvBaseNP: the base form of every dialog. It carries the styled main panel with OK and
// Cancel (Cancel, not OK, is the default button: Enter without a focused button cancels), the
// form and panel stylers, the position saver and context help.
//
// Showing restores the position (the saver's Restoring event corrects fixed-size dialogs
// whose stored size no longer matches their design), then FormShow and, on the first
// activation, the stored placement is applied; closing runs FormCloseQuery and saves, adding
// "Height Adjusted" and "Last Screen Pixels per Inch" to the dialog's section.
//
// Form handlers are virtual; a derived form calls the base handler first and then adds its
// own. Creation work of each level runs in that level's constructor. An exception raised while
// the form is shown or closed, or by one of its handlers, is shown by the form itself (its
// message handler, else the system's message box); only a form whose caller reports its
// errors keeps them for that caller (ErrorsToCaller, TakePendingException).

#include "model/TarnBaseConst.h"
#include "platform/core/Object.h"
#include "widgets/ActivationLatch.h"
#include "widgets/AdvGlowButton.h"
#include "widgets/FormTypes.h"
#include "widgets/HandlerGuard.h"
#include "widgets/TMSStyle.h"

#include <QDialog>
#include <exception>
#include <string>

namespace tarn {

class TAdvFormStyler;
class TAdvPanel;
class TAdvPanelStyler;
class TFormPosSaver;
class TTarnAdvGlowButton;
class TTarnAdvGroupBox;

class TdlgAdvBaseNP : public QDialog, public TObject, public IModalForm, public THandlerHost {
    Q_OBJECT
public:
    explicit TdlgAdvBaseNP(QWidget* parent = nullptr);
    ~TdlgAdvBaseNP() override;

    TAdvPanel* pnlDialog;
    TTarnAdvGroupBox* pnlDlgMain;
    TTarnAdvGlowButton* btnOK;
    TTarnAdvGlowButton* btnCancel;
    TAdvFormStyler* afsDialog;
    TAdvPanelStyler* apsDialog;
    TFormPosSaver* PosSaver;

    TColor AppColor() const;
    // Handed to the form styler only when it differs from the styler's colour.
    void SetAppColor(TColor color);
    TAdvFormStyler* DialogFormStyler() const { return afsDialog; }
    TTMSStyle Theme() const;
    void SetTheme(TTMSStyle style);

    std::string INIFile() const;
    std::string INISection() const;
    std::string RegKey() const;
    bool UseINI() const;
    virtual void SetINIFile(const std::string& fileName);
    virtual void SetRegKey(const std::string& key);
    virtual void SetUseINI(bool useIni);
    virtual void SetINISection(const std::string& section);

    // Whether the controls show their hints (tool tips).
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    TTarnMessageDialogEvent OnMessageEvent;
    int HelpContext = 0;
    std::string HelpFile;
    TFormBorderStyle BorderStyle = bsDialog;

    // Asks the owner to show a message; 0 when no handler is assigned.
    int DoMessage(const std::string& caption, const std::string& text, TMsgDlgType type,
                  TMsgDlgButtons buttons, int helpContext, TMsgDlgBtn defaultButton);
    void SetDialogCaption(const std::string& caption);

    int ModalResult() const override { return modalResult_; }
    void SetModalResult(int result) override;
    // Closes with `result` unless FormCloseQuery refuses.
    void done(int result) override;
    // Escape and the window's close box: Cancel.
    void reject() override;

    // Shows the help topic of a context (0: the table of contents); false without a help file.
    bool FormHelp(int context);
    // A new screen resolution: size constraints scaled by newDpi ÷ screen pixels per inch, the
    // window moved to the suggested rectangle, and the controls, laid out for the resolution
    // the form had so far (the screen's when it was made), rescaled for newDpi.
    void HandleDpiChanged(int newDpi, const QRect& suggested);

    bool Activated() const { return fActivated; }
    bool HeightAdjusted() const { return fHeightAdjusted; }
    TTMSStyle CurrentStyle() const { return fCurrentStyle; }
    int LastDPI() const { return FLastDPI; }

    // What a form whose caller reports its errors (ErrorsToCaller) kept, handed over once;
    // the caller inspects it, it is never raised across a handler.
    std::exception_ptr TakePendingException();

protected:
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormCloseQuery(bool& canClose);
    virtual void PosSaverRestoring(TObject* sender);
    virtual void PosSaverSaving(TObject* sender);
    // The style changed; derived forms restyle their own controls here.
    virtual void afsDialogChange(TObject* sender);

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Shows an exception a handler of this form caught; one raised while the form is shown
    // also ends the run (with Cancel).
    void CaptureException(std::exception_ptr error);
    // An error message: to the form's message handler, else the system's message box.
    void ShowHandlerError(const std::string& message) override;

    // Set by a form whose caller reports its errors its own way (the open dialog): they are
    // kept for it instead of being shown.
    bool ErrorsToCaller = false;
    bool fWin8Style = false;
    TTMSStyle fCurrentStyle = tsCustom;
    bool fHeightAdjusted = false;
    bool fActivated = false;
    int FLastDPI = 0;

private:
    void FormCreate();

    int modalResult_ = 0;
    // The resolution, in pixels per inch, the controls are laid out for.
    int controlsDpi_ = 96;
    TActivationLatch activation_;
    bool showHint_ = true;
    bool screenHooked_ = false;
    // Whether restoring the stored placement failed; it is not applied then.
    bool restoreFailed_ = false;
    std::exception_ptr pending_;
};

} // namespace tarn
