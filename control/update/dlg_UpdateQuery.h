#pragma once
// TfrmUpdateQuery: "Update Available", the question when to install an update. UpdateRequest
// after OK is 0 "Now", 1 "When Workbook Closes" (IsToskary: "When Program Closes") or
// 2 "Next Time"; there is no Cancel button, the close box ends the dialog with Cancel.
//
// The position is kept in section "Update Query", centred on the application by default.
// Every resize lays the dialog out again: OK centred, the group 32 pixels narrower than the
// panel, the question above it at the group's width.

#include "widgets/dlgAdvBaseNP.h"

#include <string>

namespace tarn {

class TTarnAdvLabel;
class TTarnAdvOfficeRadioGroup;

class TfrmUpdateQuery : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TfrmUpdateQuery(QWidget* parent = nullptr);

    TTarnAdvLabel* lblUpdate;
    TTarnAdvOfficeRadioGroup* rgUpdate;

    std::string UpdateText() const;
    void SetUpdateText(const std::string& text);
    int UpdateRequest() const;
    // Values other than 0 to 2 are ignored.
    void SetUpdateRequest(int value);
    bool IsToskary() const { return fIsToskary; }
    void SetIsToskary(bool value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeControls();

    bool fIsToskary = false;
};

} // namespace tarn
