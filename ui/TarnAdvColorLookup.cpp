/*
 * Keeps a colour, its name and the edit's text in step, whichever of them changes. Typed text is
 * turned into a colour in TextChange, the dialog's choice arrives in ButtonClick, and callers use
 * SetSelectedColor or SetSelection. fInhibitChange marks text the control writes itself, so that
 * it is not parsed as typing, and inTextChange_ stops re-entry while a typed name is written back.
 */
#include "ui/TarnAdvColorLookup.h"

#include "platform/qt/QtConvert.h"
#include "ui/ColorNames.h"
#include "ui/SelectColorDlg.h"

#include <QPainter>
#include <QSignalBlocker>

namespace tarn {

TTarnAdvColorLookup::TTarnAdvColorLookup(QWidget* parent) : TAdvEditBtn(parent)
{
    SetBorderColor(StyleBorderColor(fswindows10));
    PlaceButton();
    SetTextInhibited(fSelectedColorName);
}

void TTarnAdvColorLookup::SetSelectColorDialog(TSelectColorDlg* dialog)
{
    selectColorDialog_ = dialog;
}

void TTarnAdvColorLookup::SetTextInhibited(const std::string& text)
{
    // The old value is restored, not false, so a call nested in SetSelection or ButtonClick leaves
    // the outer caller's inhibit on.
    const bool was = fInhibitChange;
    fInhibitChange = true;
    setText(ToQString(text));
    fInhibitChange = was;
}

void TTarnAdvColorLookup::SetSelectedColor(TColor color)
{
    fSelectedColor = color;
    fSelectedColorName = ColorToName(color);
    SetTextInhibited(fSelectedColorName);
    update();
}

void TTarnAdvColorLookup::SetSelection(TColor AColor, const std::string& AName)
{
    const bool was = fInhibitChange;
    fInhibitChange = true;
    // SetSelectedColor sets the name from the colour, so AName must be stored after it or it would
    // be overwritten.
    SetSelectedColor(AColor);
    fSelectedColorName = AName.empty() ? ColorToName(AColor) : AName;
    setText(ToQString(fSelectedColorName));
    fInhibitChange = was;
    update();
}

void TTarnAdvColorLookup::SetStyle(TTMSStyle AStyle)
{
    SetComponentStyle(AStyle);
    update();
}

void TTarnAdvColorLookup::ButtonClick()
{
    if (OnButtonClick) {
        OnButtonClick(this);
        return;
    }
    TSelectColorDlg* dialog = SelectColorDialog();
    if (dialog == nullptr)
        return;
    dialog->SelectedColor = fSelectedColor;
    dialog->SelectedColorName = fSelectedColorName;
    // Cancel, and OK on the colour already selected, leave colour, name and text alone.
    if (!dialog->Execute() || dialog->SelectedColor == fSelectedColor)
        return;
    const bool was = fInhibitChange;
    fInhibitChange = true;
    SetSelectedColor(dialog->SelectedColor);
    fSelectedColorName = dialog->SelectedColorName;
    setText(ToQString(fSelectedColorName));
    fInhibitChange = was;
    update();
}

void TTarnAdvColorLookup::TextChange()
{
    // Writing the colour's name back changes the text once more; the user's handler runs
    // once for the user's change.
    if (inTextChange_)
        return;
    if (!fInhibitChange) {
        inTextChange_ = true;
        // clNone counts as no match, so a half-typed name keeps the last colour and the user's
        // text.
        if (const TColor color = NameToColor(FromQString(text())); color != clNone)
            SetSelectedColor(color);
        inTextChange_ = false;
    }
    // Inhibited writes skip only the parsing above; the base handling still runs for them.
    TAdvEditBtn::TextChange();
}

void TTarnAdvColorLookup::TextExit()
{
    SetTextInhibited(ColorToName(fSelectedColor));
    TAdvEditBtn::TextExit();
}

QRect TTarnAdvColorLookup::SwatchRect() const
{
    // Leaves a square as wide as the control is high for the button, and puts the swatch to its
    // left. At 100 by 22 the inset is 18 high, right is 97 + 1 - 22 = 76, and the swatch covers 58
    // to 75; ReservedRight is then 100 - 58 + 2 = 44.
    const QRect inset = rect().adjusted(2, 2, -2, -2);
    const int right = inset.right() + 1 - height();
    const int side = inset.height();
    return {right - side, inset.top(), side, side};
}

int TTarnAdvColorLookup::ReservedRight() const
{
    return width() - SwatchRect().left() + 2;
}

void TTarnAdvColorLookup::PaintOver(QPainter& painter)
{
    painter.setPen(Qt::black);
    painter.setBrush(ToQColor(fSelectedColor));
    // An outline drawn with a one pixel pen reaches one pixel past the rectangle's size, hence the
    // - 1.
    painter.drawRect(SwatchRect().adjusted(0, 0, -1, -1));
}

} // namespace tarn
