#pragma once
// TTarnCustomLabel: a label that keeps its font height apart from the font, so that repeated
// rescaling (for a change of screen resolution) does not drift: each rescale by M/D starts
// from the kept height.

#include "platform/core/Object.h"

#include <QLabel>

namespace tarn {

class TTarnCustomLabel : public QLabel, public TObject {
    Q_OBJECT
public:
    explicit TTarnCustomLabel(QWidget* parent = nullptr);

    // With AutoSize the label takes the size of its caption whenever the caption changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    void SetCaption(const QString& caption);
    // A click with the left button; the sender is the label.
    TNotifyEvent OnClick;

    // Font height in pixels as last set or rescaled.
    int CurrentFontHeight() const { return currentFontHeight_; }
    void SetFontHeight(int pixels);
    // Font height := round(M × kept height ÷ D), which becomes the kept height.
    void ChangeScale(int m, int d);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int currentFontHeight_;
    bool autoSize_ = false;
};

} // namespace tarn
