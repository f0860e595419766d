#pragma once
// TTarnAdvMessageDlg: the system's message box. Every question, warning and error goes
// through TarnMessageDlg, which shows the box modally (answered by the scripted answer source
// when one is active) and returns the modal result: 1 OK, 2 Cancel (also the close box),
// 6 Yes, 7 No. Non-visual parts ask for messages through TTarnMessageDialogEvent, whose
// handler on the owning form forwards here.

#include "model/TarnBaseConst.h"
#include "platform/core/Object.h"
#include "widgets/dlgAdvMessage.h"

#include <QPointer>
#include <string>

class QFont;
class QWidget;

namespace tarn {

class TAdvFormStyler;

class TTarnAdvMessageDlg : public TObject {
public:
    // `owner` becomes the parent of the box.
    explicit TTarnAdvMessageDlg(QWidget* owner = nullptr);
    ~TTarnAdvMessageDlg() override;
    TTarnAdvMessageDlg(const TTarnAdvMessageDlg&) = delete;
    TTarnAdvMessageDlg& operator=(const TTarnAdvMessageDlg&) = delete;

    // Overwritten by every call.
    std::string Caption;
    QPointer<TAdvFormStyler> FormStyler;
    TColor AppColor = 0;
    TMsgDlgButtons ButtonSet;
    TMsgDlgBtn DefaultButton = mbClose;
    TMsgDlgType DialogType = mtWarning;
    const QFont* Font = nullptr;
    int HelpContext = 0;
    std::string HelpFile;
    std::string Message;
    bool ShowHints = false;
    // Stays set for later calls.
    bool Wide = false;

    int TarnMessageDlg(const std::string& caption, const std::string& message,
                       TMsgDlgType dialogType, TMsgDlgButtons buttonSet, int helpContext,
                       TMsgDlgBtn defaultButton = mbClose);

    // The box while it is shown.
    TdlgAdvMessage* Form() const { return form_.data(); }

protected:
    virtual void InitDialog();

private:
    QPointer<QWidget> owner_;
    QPointer<TdlgAdvMessage> form_;
};

} // namespace tarn
