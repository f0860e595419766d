/*
 * Shows a given colour and lets the user pick an alternate for it from a radio group. AddColor
 * adds to the radio items and to colors_ together, so one index serves both, and rgColorsClick
 * uses it to set the alternate's colour, name, label and swatch. Add the colours before the form
 * is shown, since FormShow picks the first one.
 */
#include "ui/dlgCloseColors.h"

#include "platform/qt/QtConvert.h"
#include "ui/DialogParts.h"
#include "ui/PaintBox.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include <QLabel>
#include <QPainter>
#include <QRadioButton>

namespace tarn {

namespace {

constexpr int kSwatchRightGap = 28;

// A 19 x 19 rectangle with a black outline in the colour, on white.
void PaintCloseSwatch(TImagePicture* picture, TColor color)
{
    QImage& image = picture->Picture();
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(ToQColor(color));
    // A one-pixel pen draws the outline through pixel 19, so the swatch covers 20 x 20 pixels and
    // the rest of the 40 wide picture stays white.
    painter.drawRect(0, 0, 19, 19);
    picture->update();
}

} // namespace

Tfrm_CloseColors::Tfrm_CloseColors(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Layers");
    SetSizeableDialog(*this, true);
    BorderStyle = bsSizeable;
    resize(307, 241);
    setMinimumSize(261, 255);
    setMaximumSize(400, 300);
    PosSaver->DefaultWidth = 261;
    PosSaver->DefaultHeight = 281;
    AlignButtonPanelBottom(49);

    Label1 = new QLabel("Selected Color:", pnlDlgMain);
    Label2 = new QLabel(pnlDlgMain);
    Image1 = new TImagePicture(40, 20, pnlDlgMain);
    Label3 = new QLabel("Alternate Color:", pnlDlgMain);
    Label4 = new QLabel(pnlDlgMain);
    Image2 = new TImagePicture(40, 20, pnlDlgMain);
    rgColors = new TTarnAdvOfficeRadioGroup(pnlDlgMain);
    rgColors->SetCaption("Alternate Colors");
    rgColors->SetColumns(2);
    rgColors->SetItems({});
    rgColors->OnClick = [this](TObject*) { rgColorsClick(rgColors->ItemIndex()); };
    AlignControls(this);
    PlaceRows();
}

// Each row: its caption above, the colour's name beside the swatch below it.
void Tfrm_CloseColors::PlaceRows()
{
    // Everything is measured from the right edge: a panel 307 wide gives right = 279, a 40 wide
    // swatch at x = 239 and a name 211 wide, which ends 4 pixels before the swatch. The max keeps
    // that width from going negative on a narrow panel.
    const int right = pnlDlgMain->width() - kSwatchRightGap;
    Label1->setGeometry(12, 8, 120, 16);
    Image1->move(right - Image1->width(), 26);
    Label2->setGeometry(24, 28, std::max(0, Image1->x() - 28), 16);
    Label3->setGeometry(12, 54, 120, 16);
    Image2->move(right - Image2->width(), 72);
    Label4->setGeometry(24, 74, std::max(0, Image2->x() - 28), 16);
    rgColors->setGeometry(8, 102, pnlDlgMain->width() - 16, pnlDlgMain->height() - 110);
}

void Tfrm_CloseColors::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBasePanelNP::resizeEvent(event);
    // The rows have no layout to move them, so they are placed again after the base class has
    // handled the new size.
    PlaceRows();
}

void Tfrm_CloseColors::SetSelectedColor(TColor color)
{
    selectedColor_ = color;
    PaintCloseSwatch(Image1, color);
}

void Tfrm_CloseColors::SetSelectedColorName(const std::string& name)
{
    selectedName_ = name;
    Label2->setText(ToQString(name));
}

// The item list is read, extended and set as a whole. Adding to one list without the other would
// pair names with the wrong colours.
void Tfrm_CloseColors::AddColor(const std::string& name, TColor color)
{
    QStringList items = rgColors->Items();
    items << ToQString(name);
    rgColors->SetItems(items);
    colors_.push_back(color);
}

void Tfrm_CloseColors::rgColorsClick(int index)
{
    // An index of -1, as when no item is chosen, leaves the previous alternate in place.
    if (index < 0 || index >= static_cast<int>(colors_.size()))
        return;
    alternateColor_ = colors_[static_cast<size_t>(index)];
    alternateName_ = FromQString(rgColors->Items().at(index));
    Label4->setText(ToQString(alternateName_));
    PaintCloseSwatch(Image2, alternateColor_);
}

void Tfrm_CloseColors::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    if (!colors_.empty()) {
        rgColors->SetItemIndex(0);
        // Called directly so that name and swatch are filled in whether or not SetItemIndex fires
        // OnClick; a second run just writes the same values. Each showing therefore starts again
        // from the first colour, and with no colours nothing is picked.
        rgColorsClick(0);
    }
}

} // namespace tarn
