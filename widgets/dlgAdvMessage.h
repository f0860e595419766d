#pragma once
// TdlgAdvMessage: the form of the system's message box: a type icon, the text wrapped beside
// it, and up to four buttons (Yes, No, OK, Cancel) right-aligned on a bottom panel. The box
// grows with its text and never shrinks below its design size; it stays on top and opens
// centred on the application's main form.

#include "platform/core/MsgDlg.h"
#include "platform/core/Object.h"
#include "widgets/TMSStyle.h"

#include <QDialog>
#include <string>

class QLabel;

namespace tarn {

class TAdvFormStyler;
class TAdvGlowButton;
class TAdvPanel;
class TTarnAdvGroupBox;

class TdlgAdvMessage : public QDialog, public TObject {
    Q_OBJECT
public:
    explicit TdlgAdvMessage(QWidget* parent = nullptr);

    TAdvPanel* pnlDialog;
    TTarnAdvGroupBox* pnlDlgMain;
    TTarnAdvGroupBox* pnlButtons;
    QLabel* Image1;
    QLabel* Label1;
    TAdvGlowButton* btnYes;
    TAdvGlowButton* btnNo;
    TAdvGlowButton* btnCancel;
    TAdvGlowButton* btnOK;
    TAdvFormStyler* afsDialog;

    TColor AppColor() const;
    void SetAppColor(TColor color);
    TAdvFormStyler* DialogFormStyler() const { return afsDialog; }
    TTMSStyle Theme() const;
    void SetTheme(TTMSStyle style);
    int HelpContext = 0;
    std::string HelpFile;
    void SetShowHint(bool show) { showHint_ = show; }
    bool ShowHint() const { return showHint_; }

    TMsgDlgButtons ButtonSet() const { return FButtonSet; }
    // Shows the buttons of the set, laid out from the right: Cancel, OK, No, Yes.
    void SetButtonSet(TMsgDlgButtons buttons);
    TMsgDlgBtn DefaultButton() const { return FDefaultButton; }
    // mbClose (or any button without a box button) leaves every button without the default.
    void SetDefaultButton(TMsgDlgBtn button);
    TMsgDlgType DialogType() const { return FDialogType; }
    void SetDialogType(TMsgDlgType type) { FDialogType = type; }
    bool Wide() const { return FWide; }
    // Wide: the screen width up to 750 pixels; otherwise the minimum width.
    void SetWide(bool wide);
    const std::string& Message() const { return FMessage; }
    // Sets the text and makes the box tall enough for its wrapped lines (at least four; a
    // shorter text starts lower, beside the icon).
    void SetMessage(const std::string& message);

    // The icon shown: 0 error, 1 information, 2 the other types.
    int IconIndex() const;
    // Lays the label and the visible buttons out for the current width.
    void FormResize();
    // A new screen resolution: size constraints scaled, the window moved to `suggested`.
    void HandleDpiChanged(int newDpi, const QRect& suggested);
    // Escape: Cancel, when the box offers it.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormCloseQuery(bool& canClose);

    TMsgDlgType FDialogType = mtWarning;
    std::string FMessage;
    TMsgDlgButtons FButtonSet;
    TMsgDlgBtn FDefaultButton = mbClose;
    bool FWide = false;
    bool fActivated = false;
    bool fWin8Style = false;
    TTMSStyle fCurrentStyle = tsCustom;
    bool showHint_ = true;
};

} // namespace tarn
