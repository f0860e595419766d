#pragma once
// TPaintBox: a plain area that its owner paints and whose mouse buttons it hears, in control
// pixels. TImagePicture: a paint box that shows a picture the owner draws into (so a click can
// read back exactly the pixel that was drawn).

#include <QImage>
#include <QWidget>
#include <functional>

class QMouseEvent;
class QPainter;

namespace tarn {

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // Runs in the paint event with a painter on the control.
    std::function<void(QPainter& painter)> OnPaint;
    // Button presses and releases at a control pixel.
    std::function<void(Qt::MouseButton button, QPoint pos)> OnMouseDown;
    std::function<void(Qt::MouseButton button, QPoint pos)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool paintErrorShown_ = false;
};

class TImagePicture : public TPaintBox {
    Q_OBJECT
public:
    // A picture of the control's size, 24 bits per pixel.
    TImagePicture(int width, int height, QWidget* parent = nullptr);

    // Drawn at the top left; draw into it and call update().
    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace tarn
