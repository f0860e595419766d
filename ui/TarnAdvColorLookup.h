#pragma once
// TTarnAdvColorLookup: an edit that shows a colour by its name with a swatch, and opens the
// colour dialog from its button. Typing a colour name selects that colour; leaving the edit
// writes the selected colour's name back. An assigned OnButtonClick runs instead of the
// dialog; OnChange and OnExit run after the lookup's own handling.

#include "platform/core/Color.h"
#include "ui/AdvEditBtn.h"
#include "ui/SelectColorDlg.h"

#include <QPointer>
#include <string>

namespace tarn {

class TTarnAdvColorLookup : public TAdvEditBtn {
    Q_OBJECT
public:
    explicit TTarnAdvColorLookup(QWidget* parent = nullptr);

    // Not owned; forgotten when it is destroyed.
    TSelectColorDlg* SelectColorDialog() const { return selectColorDialog_.data(); }
    void SetSelectColorDialog(TSelectColorDlg* dialog);

    TColor SelectedColor() const { return fSelectedColor; }
    // Stores the colour; the name and the text become ColorToName of it.
    virtual void SetSelectedColor(TColor color);
    const std::string& SelectedColorName() const { return fSelectedColorName; }
    // Without the change handling: the colour, and as name and text AName or, when it is
    // empty, ColorToName of the colour.
    void SetSelection(TColor AColor, const std::string& AName);
    // Border colour of the style, then a repaint.
    void SetStyle(TTMSStyle AStyle);

    // The swatch, in control pixels.
    QRect SwatchRect() const;

protected:
    void ButtonClick() override;
    void TextChange() override;
    void TextExit() override;
    void PaintOver(QPainter& painter) override;
    int ReservedRight() const override;

private:
    void SetTextInhibited(const std::string& text);

    TColor fSelectedColor = clBlack;
    std::string fSelectedColorName = "Black";
    QPointer<TSelectColorDlg> selectColorDialog_;
    bool fInhibitChange = false;
    bool inTextChange_ = false;
};

} // namespace tarn
