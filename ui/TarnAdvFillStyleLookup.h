#pragma once
// TTarnAdvFillStyleLookup: an edit that shows a fill style as a sample over its edit area and
// opens the fill-style dialog from its button. A typed number from 1 to 52 becomes the
// selected fill. An assigned OnButtonClick runs instead of the dialog; OnChange and OnExit run
// after the lookup's own handling.

#include "platform/core/Color.h"
#include "ui/AdvEditBtn.h"
#include "ui/dlgAdvFillStyle.h"

#include <QPointer>

namespace tarn {

class TTarnAdvFillStyleLookup : public TAdvEditBtn {
    Q_OBJECT
public:
    explicit TTarnAdvFillStyleLookup(QWidget* parent = nullptr);

    // Not owned; forgotten when it is destroyed.
    TdlgAdvFillStyle* SelectFillDialog() const { return selectFillDialog_.data(); }
    void SetSelectFillDialog(TdlgAdvFillStyle* dialog) { selectFillDialog_ = dialog; }

    int SelectedFill() const { return fSelectedFill; }
    void SetSelectedFill(int fill);
    TColor FillColor() const { return fFillColor; }
    void SetFillColor(TColor color);
    // SelectedFill without the change handling.
    void SetSelection(int AFill);
    // Border colour of the style, then a repaint.
    void SetStyle(TTMSStyle AStyle);

    // Control pixels the sample covers: the edit area left of the button, 2 pixels in.
    QRect SampleRect() const;

protected:
    void ButtonClick() override;
    void TextChange() override;
    void PaintOver(QPainter& painter) override;

private:
    QPointer<TdlgAdvFillStyle> selectFillDialog_;
    int fSelectedFill = 1;
    TColor fFillColor = clBlack;
    bool fInhibitChange = false;
};

} // namespace tarn
