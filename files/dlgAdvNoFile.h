#pragma once
// TdlgAdvNoFile: "File Does Not Exist", asked when a drawing of the project is reopened and its
// file is missing. Modal results: 1 Browse (locate the file), 5 Blank (load an empty sheet in
// its place), 2 Cancel. The caller names the settings section.

#include "widgets/dlgAdvBasePanelNP.h"

#include <string>

namespace tarn {

class TTarnAdvLabel;

class TdlgAdvNoFile : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvNoFile(QWidget* parent = nullptr);

    TTarnAdvLabel* lblFileName = nullptr;
    TTarnAdvLabel* lblInstructions = nullptr;
    TTarnAdvGlowButton* btnBrowse = nullptr;
    TTarnAdvGlowButton* btnBlank = nullptr;

    const std::string& FileName() const { return fFileName; }
    void SetFileName(const std::string& value);
    bool ShowBlank() const { return fShowBlank; }
    // Shows or hides Blank and says what the shown buttons do.
    void SetShowBlank(bool value);

protected:
    void FormShow() override;
    void pnlButtonsResize(TObject* sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutMainPanel();
    void PublishTexts();

    std::string fFileName;
    // Starts false so that the constructor's SetShowBlank(true) takes effect.
    bool fShowBlank = false;
};

} // namespace tarn
