/*
 * Builds the colour dialog and moves one selected colour between its controls. Grid clicks take a
 * listed entry straight to ShowSelection, while the circle, strip, slider and edits work out a
 * colour and pass it to ApplyPickedColor, which first looks for it in both lists. The selected
 * colour is the shared state: the edits, the cross and the strip's indicator are refreshed from
 * it, so ShowSelection has to run before UpdateRGBEdits and ShowColorPosition. Typed values go
 * through a short timer, and fInhibitRGB keeps the dialog's own writes to the edits from starting
 * it. On showing, the settings are restored first and FormShow then fits the height to the panel;
 * on saving, an open panel is folded away before the height is stored again.
 */
#include "ui/dlgColorSelect.h"

#include "Components/oem/TarnNumbers.h"
#include "display/AdvTrackBar.h"
#include "display/ViewerTimer.h"
#include "model/GKernel.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/ColorGrid.h"
#include "ui/DialogParts.h"
#include "ui/HSVLibrary.h"
#include "ui/PaintBox.h"
#include "ui/dlgCloseColors.h"
#include "widgets/AdvPanel.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvSpinEdit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace tarn {

namespace {

// The same amount is added when the panel opens and taken off when it closes, and FormShow uses it
// too, so the collapsed height comes back unchanged.
constexpr int kAdditionalPanelHeight = 200;
// The disc covers pixels 8 to 136 of the 144-pixel picture, and its middle is 8 + 64 = 72. Size,
// offset, centre and radius have to change together, or the clicks no longer match the drawing.
constexpr int kCircleSize = 129;
constexpr int kCircleOffset = 8;
// The disc's centre and radius in Image1's pixels.
constexpr TPoint kCircleCentre{72, 72};
constexpr int kCircleRadius = 64;
// The strip picks black left of this column and white right of kStripWhiteFrom.
constexpr int kStripBlackBefore = 8;
constexpr int kStripWhiteFrom = 136;

TTarnAdvGlowButton* MakeColorButton(const char* text, QWidget* parent, const QRect& r)
{
    auto* button = new TTarnAdvGlowButton(QString::fromUtf8(text), parent);
    button->setGeometry(r);
    return button;
}

// The range 0 to 255 matters to Timer1Timer, which multiplies and adds the three values: a larger
// one would spill into the next channel.
TTarnAdvSpinEdit* MakeChannelEdit(QWidget* parent, int x, int y)
{
    auto* edit = new TTarnAdvSpinEdit(parent);
    edit->setRange(0, 255);
    edit->setGeometry(x, y, 64, 22);
    return edit;
}

// A rectangle in the colour with a black outline over the picture less one pixel.
void PaintSwatch(QImage& picture, TColor color)
{
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(ToQColor(color));
    painter.drawRect(0, 0, picture.width() - 2, picture.height() - 2);
}

} // namespace

// The controls are children of the panels, which own and delete them. The handlers are wired once
// the controls exist, and the drawing calls at the end need both pictures, the name label and the
// swatch in place.
Tdlg_SelectColor::Tdlg_SelectColor(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Select Color");
    SetSizeableDialog(*this, true);
    BorderStyle = bsSizeable;
    PosSaver->DefaultWidth = 556;
    PosSaver->DefaultHeight = 342;
    resize(559, 511 - kAdditionalPanelHeight);
    setMinimumSize(556, 316);
    setMaximumWidth(577);
    AlignButtonPanelBottom(49);

    Label9 = MakeFormLabel("Selected Color:", pnlDlgMain, 16, 19);
    imgSelected = new TImagePicture(113, 24, pnlDlgMain);
    imgSelected->move(104, 14);
    lblColorName = MakeFormLabel("", pnlDlgMain, 226, 19);
    lblColorName->resize(196, lblColorName->height());
    agbMore = MakeColorButton("More Colors", pnlDlgMain, QRect(430, 12, 110, 30));
    agbMore->setCheckable(true);

    Label7 = MakeFormLabel("Standard:", pnlDlgMain, 16, 64);
    DrawGrid1 = new TColorGrid(StandardColorColumns, StandardColorRows, pnlDlgMain);
    DrawGrid1->move(16, 82);
    std::vector<TColor> standard;
    for (const TTarnColorEntry& e : StandardColors())
        standard.push_back(e.Color);
    DrawGrid1->SetColors(standard);
    Label8 = MakeFormLabel("Additional:", pnlDlgMain, 226, 64);
    DrawGrid2 = new TColorGrid(8, 2, pnlDlgMain);
    // The size is copied from the first grid, so DrawGrid1 has to be created and given its columns
    // and rows before this.
    DrawGrid2->setGeometry(226, 82, DrawGrid1->width(), DrawGrid1->height());
    agbAddAdditional = MakeColorButton("Add to Additional", pnlDlgMain, QRect(430, 82, 110, 30));
    // Stays off until ApplyPickedColor accepts a colour that is in neither list.
    agbAddAdditional->setEnabled(false);
    agbDeleteAdditional =
        MakeColorButton("Delete Additional", pnlDlgMain, QRect(430, 120, 110, 30));

    pnlAdditional = new TAdvPanel(pnlDlgMain);
    pnlAdditional->resize(pnlAdditional->width(), kAdditionalPanelHeight);
    pnlAdditional->SetColor(clWhite);
    SetAlign(pnlAdditional, alBottom);
    Image1 = new TImagePicture(144, 144, pnlAdditional);
    Image1->move(16, 28);
    MakeFormLabel("V", pnlAdditional, 174, 8);
    tbValue = new TAdvTrackBar(pnlAdditional);
    tbValue->setOrientation(Qt::Vertical);
    tbValue->SetRange(0, 255);
    tbValue->SetPosition(255);
    tbValue->setGeometry(166, 28, 24, 144);
    MakeFormLabel("1.0", pnlAdditional, 194, 28);
    auto* zero = MakeFormLabel("0.0", pnlAdditional, 194, 0);
    // The label's height is known once it exists. Its lower edge then sits at 172, level with the
    // slider's lower end (28 + 144).
    zero->move(194, 172 - zero->height());
    Image3 = new TImagePicture(144, 24, pnlAdditional);
    Image3->move(226, 28);
    MakeFormLabel("Red:", pnlAdditional, 226, 74);
    seRed = MakeChannelEdit(pnlAdditional, 276, 70);
    MakeFormLabel("Green:", pnlAdditional, 226, 104);
    seGreen = MakeChannelEdit(pnlAdditional, 276, 100);
    MakeFormLabel("Blue:", pnlAdditional, 226, 134);
    seBlue = MakeChannelEdit(pnlAdditional, 276, 130);
    agbShowCloseColors =
        MakeColorButton("Show Close Colors", pnlAdditional, QRect(430, 28, 110, 30));
    agbShowCloseColors->setEnabled(false);
    lblHue = MakeFormLabel("", pnlAdditional, 360, 74);
    lblSat = MakeFormLabel("", pnlAdditional, 360, 104);
    lblHue->hide();
    lblSat->hide();
    pnlAdditional->hide();

    // Not started here: RGBChange starts it after an edit has changed.
    Timer1 = std::make_unique<TViewerTimer>(10);
    Timer1->OnTimer = [this](TObject*) { Guarded([&] { Timer1Timer(); }); };

    DrawGrid1->OnSelectCell = [this](int col, int row) {
        Guarded([&] { DrawGrid1Click(col, row); });
    };
    DrawGrid2->OnSelectCell = [this](int col, int row) {
        Guarded([&] { DrawGrid2Click(col, row); });
    };
    Image1->OnMouseUp = [this](Qt::MouseButton b, QPoint p) {
        Guarded([&] { Image1MouseUp(b, p); });
    };
    Image3->OnMouseUp = [this](Qt::MouseButton b, QPoint p) {
        Guarded([&] { Image3MouseUp(b, p); });
    };
    Image1->OnMouseDown = [this](Qt::MouseButton, QPoint) { Guarded([&] { DropFocus(); }); };
    Image3->OnMouseDown = [this](Qt::MouseButton, QPoint) { Guarded([&] { DropFocus(); }); };
    // valueChanged is also emitted when the code calls setValue, not just when the user types;
    // RGBChange tells the two apart by fInhibitRGB.
    for (TTarnAdvSpinEdit* edit : {seRed, seGreen, seBlue})
        connect(edit, &QSpinBox::valueChanged, this, [this] { Guarded([&] { RGBChange(); }); });
    connect(agbAddAdditional, &QPushButton::clicked, this,
            [this] { Guarded([&] { agbAddAdditionalClick(); }); });
    connect(agbDeleteAdditional, &QPushButton::clicked, this,
            [this] { agbDeleteAdditionalClick(); });
    connect(agbShowCloseColors, &QPushButton::clicked, this,
            [this] { Guarded([&] { agbShowCloseColorsClick(); }); });
    connect(agbMore, &QPushButton::clicked, this, [this] { Guarded([&] { agbMoreClick(); }); });
    pnlDialog->installEventFilter(this);
    pnlDlgMain->installEventFilter(this);
    // Any release on the value slider takes its position: a drag of the handle as well as a
    // click on its track, which pages the slider without a drag.
    tbValue->installEventFilter(this);

    fAdditionalColors.clear();
    fWasExpanded = true;
    fActivated = false;
    AlignControls(this);
    // 255 matches the slider's starting position, so circle and slider agree from the start.
    DrawColorCircle(255, std::nullopt);
    DrawValueStrip(std::nullopt);
    ShowSelection(fSelectedColor, fSelectedColorName);
}

// Defined here because Timer1 is a unique_ptr to a type the header only declares; its deletion
// needs the full type.
Tdlg_SelectColor::~Tdlg_SelectColor() = default;

bool Tdlg_SelectColor::Expanded() const
{
    return agbMore->isChecked();
}

void Tdlg_SelectColor::SetExpanded(bool value)
{
    // setChecked does not emit clicked, so agbMoreClick does not run and the panel has to be
    // handled below. Before the form is showing, the button's state is all that changes; FormShow
    // then acts on it.
    agbMore->setChecked(value);
    if (!isVisible() || pnlAdditional->isVisible() == value)
        return;
    ShowPanel(value);
    if (value)
        UpdateRGBEdits();
    else {
        agbAddAdditional->setEnabled(false);
        agbShowCloseColors->setEnabled(false);
    }
}

void Tdlg_SelectColor::ShowPanel(bool show)
{
    // Without this check a repeated call would change the form's height a second time.
    if (pnlAdditional->isVisible() == show)
        return;
    const int delta = show ? kAdditionalPanelHeight : -kAdditionalPanelHeight;
    pnlAdditional->setVisible(show);
    resize(width(), height() + delta);
    AlignControls(this);
}

// Writes one entry as, for example, "3381759, RGB: 255, 153, 51", ended by a carriage return and a
// line feed. SetAdditionalColors reads the same form back.
std::string Tdlg_SelectColor::AdditionalColors() const
{
    std::string text;
    for (const TTarnColorEntry& e : fAdditionalColors)
        text += std::to_string(e.Color) + ", " + e.ColorName + "\r\n";
    return text;
}

void Tdlg_SelectColor::SetAdditionalColors(const std::string& text)
{
    fAdditionalColors.clear();
    for (const std::string& line : SplitTextLines(text)) {
        // The first comma ends the number, so further commas stay in the name: "3381759, RGB: 255,
        // 153, 51" gives the name "RGB: 255, 153, 51". A line without a comma is skipped.
        const size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        // The name follows ", " as AdditionalColors writes it; the blank is no part of it.
        std::string name = line.substr(comma + 1);
        if (!name.empty() && name.front() == ' ')
            name.erase(0, 1);
        fAdditionalColors.push_back({name, StrToIntDef(line.substr(0, comma), 0)});
        // Lines after the 128th entry are dropped. Equal colours are not merged; a later search
        // finds the first of them.
        if (static_cast<int>(fAdditionalColors.size()) == MaxAdditionalColors)
            break;
    }
    UpdateAdditionalGrid();
}

void Tdlg_SelectColor::UpdateAdditionalGrid()
{
    std::vector<TColor> colors;
    for (const TTarnColorEntry& e : fAdditionalColors)
        colors.push_back(e.Color);
    // Rounds up to full rows of eight: 17 colours need (17 + 7) / 8 = 3 rows. The grid keeps two
    // rows even when the list is empty.
    const int rows = static_cast<int>((colors.size() + 7) / 8);
    DrawGrid2->SetRowCount(std::max(2, rows));
    DrawGrid2->SetColors(std::move(colors));
}

// Turns a list index into a cell, so index 10 is column 2 of row 1. The grid clicks do the
// reverse; for DrawGrid1 this works as long as StandardColorColumns is 8.
void Tdlg_SelectColor::SelectGridCell(TColorGrid* grid, int index)
{
    grid->SelectCell(index % 8, index / 8);
    grid->setFocus();
}

// Searches the standard colours first, then the additional ones. A match takes the stored entry's
// name, not the computed one. Callers use the result to decide whether to mark the clicked spot,
// and refresh the edits themselves.
bool Tdlg_SelectColor::ApplyPickedColor(TColor color)
{
    if (const int index = StandardColorIndex(color); index >= 0) {
        DoMessage("Select Color", "This color is in the standard color array.", mtInformation,
                  TMsgDlgButtons{mbOK}, 0, mbOK);
        const TTarnColorEntry& e = StandardColors()[static_cast<size_t>(index)];
        ShowSelection(e.Color, e.ColorName);
        SelectGridCell(DrawGrid1, index);
        return false;
    }
    for (size_t i = 0; i < fAdditionalColors.size(); ++i) {
        if (fAdditionalColors[i].Color != color)
            continue;
        DoMessage("Select Color", "This color is in the additional color array.", mtInformation,
                  TMsgDlgButtons{mbOK}, 0, mbOK);
        ShowSelection(fAdditionalColors[i].Color, fAdditionalColors[i].ColorName);
        SelectGridCell(DrawGrid2, static_cast<int>(i));
        return false;
    }
    ShowSelection(color, ColorToName(color));
    // A full list leaves the button off, though the colour can still be selected and its close
    // colours shown.
    agbAddAdditional->setEnabled(static_cast<int>(fAdditionalColors.size()) < MaxAdditionalColors);
    agbShowCloseColors->setEnabled(true);
    return true;
}

// Stores the colour as well as showing it. The edits, circle and strip are left alone; the caller
// refreshes them when needed.
void Tdlg_SelectColor::ShowSelection(TColor color, const std::string& name)
{
    fSelectedColor = color;
    fSelectedColorName = name;
    lblColorName->setText(ToQString(name));
    PaintSwatch(imgSelected->Picture(), color);
    imgSelected->update();
}

void Tdlg_SelectColor::UpdateRGBEdits()
{
    // setValue emits valueChanged at once, so the flag has to cover all three calls. Without it
    // the timer would start and treat the refreshed values as a new pick.
    fInhibitRGB = true;
    seRed->setValue(GetRValue(fSelectedColor));
    seGreen->setValue(GetGValue(fSelectedColor));
    seBlue->setValue(GetBValue(fSelectedColor));
    fInhibitRGB = false;
}

void Tdlg_SelectColor::ShowColorPosition()
{
    if (!isVisible() || !Expanded())
        return;
    const int red = GetRValue(fSelectedColor);
    // Equal channels mean a grey, which has no hue to place on the circle, so the strip gets the
    // mark. Red 128 gives 128 / 255 * 144 = 72.3, column 72. The slider keeps its position.
    if (red == GetGValue(fSelectedColor) && red == GetBValue(fSelectedColor)) {
        DrawColorCircle(tbValue->Position(), std::nullopt);
        DrawValueStrip(static_cast<int>(Round(red / 255.0 * Image3->width())));
        return;
    }
    DrawValueStrip(std::nullopt);
    const THSV hsv = RGBToHSV(ColorToRGBTriple(fSelectedColor));
    tbValue->SetPosition(hsv.Value);
    // Picture rows count downwards, so the angle is taken from 360 to make hues run
    // counter-clockwise. A fully saturated hue of 90 gives sin = -1 and the row 71.5 - 63.5 = 8,
    // the disc's top.
    const double theta = (360 - hsv.Hue) / 360.0 * 2 * std::numbers::pi;
    const double rho = ((Image1->width() - 17) / 2.0) * hsv.Saturation / 255;
    const double middle = (Image1->width() - 1) / 2.0;
    const QPoint cross(static_cast<int>(Round(middle + rho * std::cos(theta))),
                       static_cast<int>(Round(middle + rho * std::sin(theta))));
    DrawColorCircle(tbValue->Position(), cross);
}

void Tdlg_SelectColor::DrawColorCircle(int value, std::optional<QPoint> cross)
{
    QImage& picture = Image1->Picture();
    const QColor window = ToQColor(clWindow);
    {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), window);
        painter.setPen(Qt::black);
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        painter.drawImage(kCircleOffset, kCircleOffset,
                          MakeColorCircle(kCircleSize, value, clWindow));
        if (cross) {
            // The cross is white on a dark disc and black on a bright one, so it stays visible.
            painter.setPen(value < 128 ? Qt::white : Qt::black);
            painter.drawLine(cross->x() - 4, cross->y(), cross->x() + 4, cross->y());
            painter.drawLine(cross->x(), cross->y() - 4, cross->x(), cross->y() + 4);
        }
    }
    Image1->update();
}

void Tdlg_SelectColor::DrawValueStrip(std::optional<int> indicator)
{
    QImage& picture = Image3->Picture();
    const int w = picture.width();
    const int h = picture.height();
    {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), ToQColor(clWindow));
        painter.fillRect(0, 0, w / 2, h, Qt::black);
        // In the 144 by 24 picture the greys fill columns 8 to 128; black lies to their left and
        // the window colour to their right.
        painter.drawImage(QRect(8, 1, w - 15 - 8, h - 2 - 1), MakeGreyStrip(128, h - 2));
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        if (indicator) {
            painter.setPen(*indicator < w / 2 ? Qt::white : Qt::black);
            painter.drawLine(*indicator, 1, *indicator, h - 2);
        }
    }
    Image3->update();
}

void Tdlg_SelectColor::DrawGrid1Click(int col, int row)
{
    const int index = col + row * StandardColorColumns;
    // A cell past the end of the list selects nothing and leaves the buttons as they are.
    if (index < 0 || index >= static_cast<int>(StandardColors().size()))
        return;
    agbAddAdditional->setEnabled(false);
    agbShowCloseColors->setEnabled(false);
    const TTarnColorEntry& e = StandardColors()[static_cast<size_t>(index)];
    ShowSelection(e.Color, e.ColorName);
    UpdateRGBEdits();
    ShowColorPosition();
}

void Tdlg_SelectColor::DrawGrid2Click(int col, int row)
{
    const int index = row * 8 + col;
    // The grid shows at least 16 cells. With five entries, a click on cell 7 ends here.
    if (index < 0 || index >= static_cast<int>(fAdditionalColors.size()))
        return;
    agbAddAdditional->setEnabled(false);
    agbShowCloseColors->setEnabled(false);
    const TTarnColorEntry& e = fAdditionalColors[static_cast<size_t>(index)];
    ShowSelection(e.Color, e.ColorName);
    UpdateRGBEdits();
    ShowColorPosition();
}

void Tdlg_SelectColor::Image1MouseUp(Qt::MouseButton button, QPoint pos)
{
    // The distance test also keeps the position inside the picture: 72 plus or minus 64 stays
    // within 0 to 143, as the pixel read below needs.
    if (button != Qt::LeftButton ||
        PointDistance(TPoint{pos.x(), pos.y()}, kCircleCentre) > kCircleRadius)
        return;
    // Redrawn without the cross first; otherwise a click on the old cross would pick its black or
    // white.
    DrawColorCircle(tbValue->Position(), std::nullopt);
    const QRgb pixel = Image1->Picture().pixel(pos);
    if (ApplyPickedColor(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)))) {
        DrawColorCircle(tbValue->Position(), pos);
        DrawValueStrip(std::nullopt);
    }
    UpdateRGBEdits();
}

void Tdlg_SelectColor::Image3MouseUp(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::LeftButton)
        return;
    // Removes the old indicator before a pixel is read, for the same reason as on the circle.
    DrawValueStrip(std::nullopt);
    TColor color = clBlack;
    if (pos.x() > kStripWhiteFrom) {
        color = clWhite;
    } else if (pos.x() >= kStripBlackBefore) {
        // The mouse may be released above or below the strip, so the row is clamped. The column is
        // already between 8 and 136 here.
        const QRgb pixel = Image3->Picture().pixel(
            pos.x(), std::clamp(pos.y(), 0, Image3->Picture().height() - 1));
        color = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    }
    if (ApplyPickedColor(color)) {
        DrawValueStrip(pos.x());
        DrawColorCircle(tbValue->Position(), std::nullopt);
    }
    UpdateRGBEdits();
}

// Keeps hue and saturation and replaces the value by the slider's position. ShowColorPosition
// comes last because it works from the colour just stored.
void Tdlg_SelectColor::tbValueMouseUp()
{
    const THSV hsv = RGBToHSV(ColorToRGBTriple(fSelectedColor));
    ApplyPickedColor(RGBTripleToColor(HSVToRGB(hsv.Hue, hsv.Saturation, tbValue->Position())));
    UpdateRGBEdits();
    ShowColorPosition();
}

void Tdlg_SelectColor::RGBChange()
{
    if (fInhibitRGB)
        return;
    // Each change starts the wait again, so a quick run of changes leads to one ApplyPickedColor
    // call and at most one message.
    Timer1->SetInterval(5);
    Timer1->Stop();
    Timer1->Start();
}

void Tdlg_SelectColor::Timer1Timer()
{
    Timer1->Stop();
    // Red is the lowest byte: 255, 153 and 51 give 51 * 65536 + 153 * 256 + 255 = 3381759.
    ApplyPickedColor(seBlue->value() * 65536 + seGreen->value() * 256 + seRed->value());
}

void Tdlg_SelectColor::agbAddAdditionalClick()
{
    if (static_cast<int>(fAdditionalColors.size()) >= MaxAdditionalColors)
        return;
    // No search for duplicates is needed: the button is enabled when ApplyPickedColor finds the
    // colour in neither list, and it goes off again below.
    fAdditionalColors.push_back({fSelectedColorName, fSelectedColor});
    UpdateAdditionalGrid();
    SelectGridCell(DrawGrid2, static_cast<int>(fAdditionalColors.size()) - 1);
    agbAddAdditional->setEnabled(false);
    agbShowCloseColors->setEnabled(false);
}

void Tdlg_SelectColor::agbDeleteAdditionalClick()
{
    agbAddAdditional->setEnabled(false);
    const int index = DrawGrid2->Row() * 8 + DrawGrid2->Col();
    if (index < static_cast<int>(fAdditionalColors.size()))
        fAdditionalColors.erase(fAdditionalColors.begin() + index);
    UpdateAdditionalGrid();
    // The cell no longer holds an entry when the last one was deleted: of nine entries, deleting
    // index 8 leaves eight, so the first cell is selected.
    if (index >= static_cast<int>(fAdditionalColors.size()))
        DrawGrid2->SelectCell(0, 0);
    DrawGrid2->update();
}

void Tdlg_SelectColor::agbShowCloseColorsClick()
{
    const std::vector<TTarnCloseColorEntry> close = FindCloseColors(fSelectedColor);
    if (close.empty()) {
        DoMessage("Select Color", "No close colors found.", mtInformation, TMsgDlgButtons{mbOK}, 0,
                  mbOK);
        return;
    }
    Tfrm_CloseColors form(this);
    form.setFont(font());
    form.HelpFile = HelpFile;
    form.SetTheme(Theme());
    form.SetINIFile(INIFile());
    // Its own section keeps this dialog's position apart from the settings of the colour dialog.
    form.SetINISection("Alternate Color Dialog");
    form.SetUseINI(true);
    form.OnMessageEvent = OnMessageEvent;
    form.SetDialogCaption("Select Alternate Color");
    form.SetSelectedColor(fSelectedColor);
    form.SetSelectedColorName(fSelectedColorName);
    for (const TTarnCloseColorEntry& e : close)
        form.AddColor(e.ColorName, e.Color);
    const int result = ExecModal(form);
    if (result != mrOk)
        return;
    ShowSelection(form.AlternateColor(), form.AlternateColorName());
    // The edits must hold the alternate colour first, because Timer1Timer builds its colour from
    // them and not from the selection.
    UpdateRGBEdits();
    Timer1Timer();
}

void Tdlg_SelectColor::agbMoreClick()
{
    if (!isVisible())
        return;
    // A checkable button has already changed state when clicked arrives, so isChecked gives the
    // new state.
    ShowPanel(agbMore->isChecked());
    if (agbMore->isChecked()) {
        UpdateRGBEdits();
        ShowColorPosition();
    } else {
        agbAddAdditional->setEnabled(false);
        agbShowCloseColors->setEnabled(false);
    }
}

void Tdlg_SelectColor::pnlDialogDblClick()
{
    DoMessage("Window Size",
              "Width: " + std::to_string(width()) + "\n" + "Height: " + std::to_string(height()),
              mtInformation, TMsgDlgButtons{mbOK}, 0, mbOK);
}

void Tdlg_SelectColor::DropFocus()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// The filter sees the release before the slider does. Both cases still go on to the base class, so
// the widgets get their events as usual.
bool Tdlg_SelectColor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == pnlDialog || watched == pnlDlgMain))
        Guarded([this] { pnlDialogDblClick(); });
    if (event->type() == QEvent::MouseButtonRelease && watched == tbValue)
        Guarded([this] { tbValueMouseUp(); });
    return TdlgAdvBasePanelNP::eventFilter(watched, event);
}

// Called while the form is shown, after the position was restored; the stored size is
// always the collapsed one, so a form shown expanded grows by the panel.
void Tdlg_SelectColor::FormShow()
{
    // A form restored at its collapsed height but shown with "More Colors" down grows by 200; the
    // opposite case takes 200 off.
    if (Expanded() != fWasExpanded) {
        pnlAdditional->setVisible(Expanded());
        PosSaver->AdjustWindowHeight(Expanded() ? kAdditionalPanelHeight : -kAdditionalPanelHeight);
    }
    pnlAdditional->setVisible(Expanded());
    AlignControls(this);
    if (const int index = StandardColorIndex(fSelectedColor); index >= 0) {
        SelectGridCell(DrawGrid1, index);
    } else {
        for (size_t i = 0; i < fAdditionalColors.size(); ++i)
            if (fAdditionalColors[i].Color == fSelectedColor) {
                SelectGridCell(DrawGrid2, static_cast<int>(i));
                break;
            }
    }
    // The setters for the colour and its name store values without painting, so the label and
    // swatch catch up here.
    ShowSelection(fSelectedColor, fSelectedColorName);
    TdlgAdvBasePanelNP::FormShow();
}

void Tdlg_SelectColor::PosSaverRestoring(TObject* sender)
{
    TdlgAdvBasePanelNP::PosSaverRestoring(sender);
    // Without a stored position the form opens at its default size, the collapsed one.
    fWasExpanded = !PosSaver->FirstRestore() && PosSaver->restoreBool("Was Expanded", true);
    // A damaged count never makes the dialog read more entries than it can hold.
    const int count =
        std::clamp(PosSaver->restoreInteger("Alternate Colors", 0), 0, MaxAdditionalColors);
    // The stored list replaces whatever the caller set before the restore.
    fAdditionalColors.clear();
    for (int n = 0; n < count; ++n) {
        const std::string key = std::to_string(n);
        const TColor color = PosSaver->restoreInteger("Alternate Color " + key, 0);
        fAdditionalColors.push_back(
            {PosSaver->restoreString("Alternate Color Name " + key, ""), color});
    }
    UpdateAdditionalGrid();
}

void Tdlg_SelectColor::PosSaverSaving(TObject* sender)
{
    TdlgAdvBasePanelNP::PosSaverSaving(sender);
    if (agbMore->isChecked()) {
        agbMore->setChecked(false);
        ShowPanel(false);
        agbAddAdditional->setEnabled(false);
        agbShowCloseColors->setEnabled(false);
        // The position was written before this event: store the collapsed height instead.
        PosSaver->saveInteger("Height", ScaledRound(static_cast<double>(PosSaver->PixelsPerInch) /
                                                        ScreenMetrics().PixelsPerInch,
                                                    geometry().height()));
    }
    // The button was released above if it was down, so the stored flag agrees with the collapsed
    // height.
    PosSaver->saveBool("Was Expanded", agbMore->isChecked());
    PosSaver->saveBool("Height Adjusted", false);
    if (ModalResult() != mrOk)
        return;
    // The count limits what is read back; numbered entries at or above it are not read.
    PosSaver->saveInteger("Alternate Colors", static_cast<int>(fAdditionalColors.size()));
    for (size_t n = 0; n < fAdditionalColors.size(); ++n) {
        const std::string key = std::to_string(n);
        PosSaver->saveInteger("Alternate Color " + key, fAdditionalColors[n].Color);
        PosSaver->saveString("Alternate Color Name " + key, fAdditionalColors[n].ColorName);
    }
}

} // namespace tarn
