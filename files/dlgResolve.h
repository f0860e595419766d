#pragma once
// TdlgResolve: asks where a missing file of a CAD drawing is: an external reference or image
// (XRef true) or a font. Browse opens a nested drawing open dialog that accepts only a file of
// the missing name, starting in the drawing's folder (BasePath); modal result 1 then leaves
// the path to use in FileName (relative to BasePath when that is shorter). Ignore and Ignore
// All close with 2; IgnoreAll tells which. Position kept in "DWG Resolve Dialog", the nested
// dialog's settings in "DWG Resolve Open Dialog".

#include "widgets/dlgAdvBasePanelNP.h"

#include <string>

class QLabel;

namespace tarn {

class TdlgResolve : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgResolve(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    TTarnAdvGlowButton* btnIgnoreAll = nullptr;

    // In: the missing file as the drawing names it; out after OK: the path to use.
    std::string FileName;
    bool XRef = true;
    std::string BasePath;
    bool IgnoreAll = false;
    // The file-name and folder parts of FileName, taken when the form is shown.
    const std::string& FName() const { return fName; }
    const std::string& FPath() const { return fPath; }
    // Takes those parts and words the caption and the question for them; showing does it
    // too. A caller that lets a script answer the question runs it first, since the script
    // knows the question by its caption and text before the form is shown.
    void NameMissingFile();

    // The nested dialog's file types for the missing file.
    std::string BrowseFilter() const;
    void btnOKClick();
    void btnIgnoreAllClick();

protected:
    void FormShow() override;
    void pnlButtonsResize(TObject* sender) override;

private:
    std::string fName;
    std::string fPath;
};

} // namespace tarn
