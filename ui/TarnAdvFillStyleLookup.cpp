/*
 * Holds a fill number, chosen by typing or in the dialog, and paints its sample over the edit
 * area. Both ways end in SetSelectedFill, which stores the number and repaints but does not
 * rewrite the edit's text.
 */
#include "ui/TarnAdvFillStyleLookup.h"

#include "Components/oem/TarnNumbers.h"
#include "model/StyleExample.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/dlgAdvFillStyle.h"

#include <QPainter>

namespace tarn {

TTarnAdvFillStyleLookup::TTarnAdvFillStyleLookup(QWidget* parent) : TAdvEditBtn(parent)
{
    PlaceButton();
}

void TTarnAdvFillStyleLookup::SetSelectedFill(int fill)
{
    fSelectedFill = fill;
    update();
}

void TTarnAdvFillStyleLookup::SetFillColor(TColor color)
{
    fFillColor = color;
    update();
}

void TTarnAdvFillStyleLookup::SetSelection(int AFill)
{
    const bool was = fInhibitChange;
    fInhibitChange = true;
    SetSelectedFill(AFill);
    fInhibitChange = was;
}

void TTarnAdvFillStyleLookup::SetStyle(TTMSStyle AStyle)
{
    SetComponentStyle(AStyle);
    update();
}

void TTarnAdvFillStyleLookup::ButtonClick()
{
    if (OnButtonClick) {
        OnButtonClick(this);
        return;
    }
    TdlgAdvFillStyle* dialog = SelectFillDialog();
    if (dialog == nullptr)
        return;
    dialog->SetFillPattern(fSelectedFill);
    const int result = ExecModal(*dialog);
    // Cancel, and OK on the same pattern, change nothing.
    if (result == mrOk && dialog->FillPattern() != fSelectedFill)
        SetSelection(dialog->FillPattern());
}

void TTarnAdvFillStyleLookup::TextChange()
{
    if (!fInhibitChange) {
        // The fallback -1 lies outside 1 to 52, so "abc" is ignored just as "60" is, and the last
        // fill stays.
        if (const int value = StrToIntDef(FromQString(text()), -1); value >= 1 && value <= 52)
            SetSelectedFill(value);
    }
    TAdvEditBtn::TextChange();
}

QRect TTarnAdvFillStyleLookup::SampleRect() const
{
    // A QRect made from two points includes both, so the - 1 stops the sample short of the
    // button's first column.
    return QRect(QPoint(rect().left(), rect().top()),
                 QPoint(ButtonRect().left() - 1, rect().bottom()))
        .adjusted(2, 2, -2, -2);
}

void TTarnAdvFillStyleLookup::PaintOver(QPainter& painter)
{
    // SetSelectedFill stores numbers unchecked, so the range is tested here: 0 to 53 are drawn,
    // and others leave the area unpainted.
    if (fSelectedFill < 0 || fSelectedFill > 53)
        return;
    TPainterCanvas canvas(painter);
    FillStyleRect(canvas, FromQRect(SampleRect()), fSelectedFill, fFillColor);
}

} // namespace tarn
