#pragma once
// TKeptPanelWidth: the width of the panel at the left of a splitter as the settings keep it.
// The splitter lays a hidden panel out at its least width and shares a new size out by its own
// rules; the width kept here (restored, or as a person last dragged it) is given back to the
// panel whenever the panel is shown and whenever the splitter changes size.

#include <QObject>

class QSplitter;
class QWidget;

namespace tarn {

class TKeptPanelWidth : public QObject {
public:
    // `panel` is the splitter's first widget; the width kept starts as `width`.
    TKeptPanelWidth(QSplitter* splitter, QWidget* panel, int width);

    int Width() const { return width_; }
    // Keeps `width`, never less than the panel's least width, and gives it to a shown panel.
    void SetWidth(int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    QSplitter* splitter_;
    QWidget* panel_;
    int width_;
};

} // namespace tarn
