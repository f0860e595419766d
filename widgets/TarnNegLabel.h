#pragma once
// TTarnNegLabel: a label that shows negative values in its own colours: the owner sets the
// label's colour to NegativeColor (red), and the text is then drawn in NegativeFontColor
// (yellow); with any other colour the text takes PositiveFontColor, which follows the font's
// colour. The caption is drawn like a label's: "&" marks the accelerator, long text wraps or
// ends in an ellipsis, a disabled label's text is drawn twice, offset by one pixel.

#include "platform/core/Color.h"
#include "widgets/TarnCustomLabel.h"

namespace tarn {

class TTarnNegLabel : public TTarnCustomLabel {
    Q_OBJECT
public:
    explicit TTarnNegLabel(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor NegativeColor() const { return negativeColor_; }
    void SetNegativeColor(TColor color);
    TColor NegativeFontColor() const { return negativeFontColor_; }
    void SetNegativeFontColor(TColor color);
    TColor PositiveFontColor() const { return positiveFontColor_; }
    void SetPositiveFontColor(TColor color);
    // The font's colour; it also becomes the positive font colour.
    void SetFontColor(TColor color);
    bool EndEllipsis = false;

    // The colour the caption is drawn in now.
    TColor TextColor() const;
    // After the label is set up: width and height scaled by screen pixels per inch ÷ 96.
    void Loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_;
    TColor negativeColor_ = clRed;
    TColor negativeFontColor_ = clYellow;
    TColor positiveFontColor_ = clWindowText;
};

} // namespace tarn
