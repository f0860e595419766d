#pragma once
// TTarnStyleExample: the panel that shows a style's sample on screen (style editor, style
// legend). Its look is the sample painter's (model/StyleExample.h), painted in the paint
// event through the same canvas calls the printed legend uses. Painting fires OnPaint, whose
// handler copies a style in and calls showExample (the editor), or is PaintStyle (the legend).
// The font comes from the parent.

#include "model/StyleExample.h"
#include "platform/core/Object.h"

#include <QFrame>

namespace tarn {

class TTarnStyleExample : public QFrame, public TStyleExample, public TObject {
    Q_OBJECT
public:
    explicit TTarnStyleExample(QWidget* parent = nullptr);
    ~TTarnStyleExample() override;

    // Raised by every paint after the panel has painted itself.
    TNotifyEvent OnPaint;

    // Paints the whole control from the style values: at once inside a paint event, else by
    // asking for one.
    void showExample();
    void PaintStyle() { showExample(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The canvas of the paint event under way.
    TCanvas* paintCanvas_ = nullptr;
    bool paintErrorShown_ = false;
};

} // namespace tarn
