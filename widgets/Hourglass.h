#pragma once
// The hourglass picture of the busy windows, drawn rather than loaded so that it scales.

#include <QTimer>
#include <QWidget>

class QPainter;
class QRect;

namespace tarn {

// Draws an hourglass into the rectangle; `phase` (0 to 7) moves the sand, 0 is the resting
// picture.
void PaintHourglass(QPainter& painter, const QRect& rect, int phase);

// A control showing the hourglass; animated, it steps the sand while it is shown.
class THourglassView : public QWidget {
    Q_OBJECT
public:
    explicit THourglassView(QWidget* parent = nullptr);
    void SetAnimated(bool animated);
    int Phase() const { return phase_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    bool animated_ = false;
    int phase_ = 0;
};

} // namespace tarn
