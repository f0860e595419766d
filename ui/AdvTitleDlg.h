#pragma once
// TAdvTitleDlg: runs the report title dialog with the owner's captions and entries; after OK
// Project, Location, Measurement and OnlyShowNew hold the user's values, after Cancel they are
// unchanged. The main form uses the section "Report Title Dialog".

#include "widgets/TarnAdvBaseDlgNP.h"

#include <string>

namespace tarn {

class TfrmAdvTitle;

class TAdvTitleDlg : public TTarnAdvBaseDlgNP {
public:
    explicit TAdvTitleDlg(QWidget* owner = nullptr);

    std::string ProjectCaption = "Project:";
    std::string LocationCaption = "Location:";
    std::string MeasurementCaption = "Measurement:";
    std::string Project;
    std::string Location;
    std::string Measurement;
    bool ShowHelpButton = true;
    bool OnlyShowNew = false;

    // The form's modal result; the form exists only during the call.
    int Execute_Int() override;
    bool Execute() override { return Execute_Int() == mrOk; }
    TfrmAdvTitle* TitleForm() const;
};

} // namespace tarn
