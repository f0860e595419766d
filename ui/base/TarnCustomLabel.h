#pragma once
// TTarnCustomLabel: a label that keeps its font height apart from the font, so that repeated
// rescaling (for a change of screen resolution) does not drift: each rescale by M/D starts
// from the kept height.

#include <QLabel>

namespace tarn {

class TTarnCustomLabel : public QLabel {
    Q_OBJECT
public:
    explicit TTarnCustomLabel(QWidget* parent = nullptr);

    // Font height in pixels as last set or rescaled.
    int CurrentFontHeight() const { return currentFontHeight_; }
    void SetFontHeight(int pixels);
    // Font height := round(M × kept height ÷ D), which becomes the kept height.
    void ChangeScale(int m, int d);

private:
    int currentFontHeight_;
};

} // namespace tarn
