#pragma once
// TVeskAdvAbout_Dlg: the product's about box form. Below the base form's version it shows up
// to two version lines, each hidden until filled: line 1 for the add-in (XLAName), line 2 for
// the control's running module (ExeName).

#include "ui/TarnAdvAbout_Base_Dlg.h"

namespace tarn {

class TVeskAdvAbout_Dlg : public TTarnAdvAbout_Base_Dlg {
    Q_OBJECT
public:
    explicit TVeskAdvAbout_Dlg(QWidget* parent = nullptr);

    QLabel* lblP1 = nullptr;
    QLabel* lblV1 = nullptr;
    QLabel* lblP2 = nullptr;
    QLabel* lblV2 = nullptr;
    QLabel* lblAddress1 = nullptr;
    QLabel* lblAddress2 = nullptr;
    QLabel* lblAddress3 = nullptr;
    TPaintBox* MakerPicture = nullptr;

    // The add-in's version as the host gives it.
    std::string XLAVersion;

protected:
    void FormShow() override;
    void FormActivate() override;
    // The base layout, then OK ending 4 pixels left of Panel1's middle.
    void PlaceControls() override;

private:
    void ShowLine(QLabel* caption, QLabel* value, const std::string& captionText,
                  const std::string& valueText);
};

} // namespace tarn
