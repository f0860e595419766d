/*
 * Edits a line's colour, style and width and, in arrow mode, the comment the arrow is tied to and
 * the point of that comment's frame it starts from. The controls hold these values, so getters and
 * setters go straight to them; the comment lines and colours are kept beside them in two lists
 * numbered like the combo. SetCommentLines clears the attachment, so it has to come before
 * SetAssociatedComment. The attachment point lives in the up-down: its clicks are wrapped through
 * a posted message, clicks in the picture set it directly, and both repaint the picture.
 */
#include "ui/dlgAdvLineStyle.h"

#include "Components/oem/TarnNumbers.h"
#include "display/PostedMessage.h"
#include "platform/qt/QtConvert.h"
#include "ui/DialogParts.h"
#include "ui/PaintBox.h"
#include "ui/TarnAdvColorLookup.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvSpinEdit.h"
#include "widgets/TarnAdvUpDown.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>

namespace tarn {

namespace {

// Height of the arrow box, and also what SetShowArrow adds to or takes from the form when that box
// comes or goes.
constexpr int kArrowPanelHeight = 190;
constexpr int kLineStyleMargin = 16;
// Keeps the comment frame away from the picture's edge; the position marker reaches 8 pixels out
// from a frame point, so it still fits.
constexpr int kFrameInset = 12;

} // namespace

TdlgAdvLineStyle::TdlgAdvLineStyle(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Arrow Properties");
    BorderStyle = bsSizeable;
    SetSizeableDialog(*this, false);
    resize(312, 370);
    setMinimumSize(330, 400);
    PosSaver->UsePlacement = false;
    PosSaver->DefaultWidth = 332;
    PosSaver->DefaultHeight = 400;
    SetINISection("Line Style Dialog");
    AlignButtonPanelBottom(49);
    btnCancel->setDefault(false);

    // The arrow box claims the bottom strip and the main box fills what is left above it.
    pnlArrow = new TTarnAdvGroupBox(pnlDlgMain);
    pnlArrow->SetBorder(false);
    pnlArrow->resize(pnlArrow->width(), kArrowPanelHeight);
    SetAlign(pnlArrow, alBottom);
    pnlMain = new TTarnAdvGroupBox(pnlDlgMain);
    pnlMain->SetBorder(false);
    SetAlign(pnlMain, alClient);

    lblStyle = MakeFormLabel("Style:", pnlMain);
    cmbLineStyle = new TTarnAdvComboBox(pnlMain);
    // LineStyle and SetLineStyle use the row number as the style, so the order of these names
    // fixes what a stored number means.
    cmbLineStyle->addItems(LineStyleNames());
    lblWidth = MakeFormLabel("Width:", pnlMain);
    seLineWidth = new TTarnAdvSpinEdit(pnlMain);
    seLineWidth->setRange(1, 8);
    lblColor = MakeFormLabel("Color:", pnlMain);
    cmbLineColor = new TTarnAdvColorLookup(pnlMain);

    cbAttach = new TTarnAdvOfficeCheckBox("Attach Arrow to Comment", pnlArrow);
    lblSelectComment = MakeFormLabel("Select Comment:", pnlArrow);
    cmbComment = new QComboBox(pnlArrow);
    lblStartPosition = MakeFormLabel("Arrow Start Postion:", pnlArrow);
    pbComment = new TPaintBox(pnlArrow);
    pbComment->resize(240, 80);
    udComment = new TTarnAdvUpDown(pnlArrow);
    // The range goes one step beyond the points 0 to 7 at each end, so that a click past an end is
    // noticeable and can be wrapped around.
    udComment->Min = -1;
    udComment->Max = 8;
    udComment->resize(17, 40);
    lblSelectComment->hide();
    cmbComment->hide();

    // Qt emits clicked for a user's click but not for setChecked, so the setters call
    // cbAttachClick themselves.
    connect(cbAttach, &QCheckBox::clicked, this, [this] { Guarded([&] { cbAttachClick(); }); });
    // Activated comes from the user's choice only; selecting a comment from code therefore leaves
    // the line colour alone.
    connect(cmbComment, &QComboBox::activated, this,
            [this] { Guarded([&] { cmbCommentCloseUp(); }); });
    udComment->OnClick = [this](TUDBtnType, TObject*) { Guarded([&] { udCommentClick(); }); };
    pbComment->OnPaint = [this](QPainter& p) { PaintPicture(p); };
    // The release handler gets no use out of its own position: the point is picked from where the
    // button went down.
    pbComment->OnMouseDown = [this](Qt::MouseButton, QPoint pos) { lastMouseDown_ = pos; };
    pbComment->OnMouseUp = [this](Qt::MouseButton button, QPoint) {
        if (button == Qt::LeftButton)
            pbCommentClick();
    };
    pnlMain->OnResize = [this](TObject*) { Guarded([&] { pnlMainResize(); }); };
    pnlArrow->OnResize = [this](TObject*) { Guarded([&] { pnlArrowResize(); }); };

    // Until the button panel is next resized: OK ending 4 pixels left of the middle.
    btnOK->move(pnlButtons->width() / 2 - 4 - btnOK->width(), 4);
    btnCancel->move(btnOK->x() + btnOK->width() + 8, 4);
    setTabOrder(btnOK, btnCancel);
    // Ends in cbAttachClick, which gives the comment controls their first visibility.
    SetCommentLines("");
    HelpContext = 6450;
    AlignControls(this);
    // The boxes have their aligned sizes by now, and both layouts compute from those sizes.
    pnlMainResize();
    pnlArrowResize();
}

TdlgAdvLineStyle::~TdlgAdvLineStyle()
{
    // The child controls are deleted by the base class, after this class's own members are gone.
    // These callbacks capture this, so they are cleared first to keep a late resize or click from
    // entering a half-destroyed form.
    pnlMain->OnResize = nullptr;
    pnlArrow->OnResize = nullptr;
    udComment->OnClick = nullptr;
}

void TdlgAdvLineStyle::SetShowArrow(bool value)
{
    // isHidden tells whether the box itself was hidden, even while the form is not on screen;
    // isVisible would be false until then.
    const bool wasShown = !pnlArrow->isHidden();
    showArrow_ = value;
    if (value) {
        setWindowTitle("Arrow Properties");
        pnlArrow->show();
        HelpContext = 6450;
        // Grows only on a real change from hidden to shown, so setting arrow mode twice does not
        // add the height twice.
        if (!wasShown)
            resize(width(), height() + kArrowPanelHeight);
    } else {
        setWindowTitle("Annotation Line Properties");
        pnlArrow->hide();
        // A form 400 high becomes 210; if the box was already hidden, the height stays as it is.
        const int shorter = height() - (wasShown ? kArrowPanelHeight : 0);
        // The minimum has to drop before the resize, because the constructor's minimum of 400
        // would otherwise hold the form at that height.
        setMinimumHeight(shorter);
        PosSaver->DefaultHeight = shorter;
        resize(width(), shorter);
        HelpContext = 6470;
    }
    AlignControls(this);
}

TColor TdlgAdvLineStyle::LineColor() const
{
    return cmbLineColor->SelectedColor();
}

void TdlgAdvLineStyle::SetLineColor(TColor color)
{
    cmbLineColor->SetSelection(color, "");
}

int TdlgAdvLineStyle::LineStyle() const
{
    return cmbLineStyle->currentIndex();
}

// A damaged stored style would otherwise select nothing and be stored back as -1.
void TdlgAdvLineStyle::SetLineStyle(int style)
{
    cmbLineStyle->setCurrentIndex(style >= 0 && style < LineStyleNames().size() ? style : 0);
}

int TdlgAdvLineStyle::LineWidth() const
{
    return seLineWidth->value();
}

void TdlgAdvLineStyle::SetLineWidth(int width)
{
    if (width >= 1 && width <= 8)
        seLineWidth->setValue(width);
}

TSelectColorDlg* TdlgAdvLineStyle::SelectColorDlg() const
{
    return cmbLineColor->SelectColorDialog();
}

void TdlgAdvLineStyle::SetSelectColorDlg(TSelectColorDlg* dialog)
{
    cmbLineColor->SetSelectColorDialog(dialog);
}

// Joins the entries as they were split, colour prefix included, and ends each with CR LF, the last
// one too. Without comments the result is empty.
std::string TdlgAdvLineStyle::CommentLines() const
{
    std::string text;
    for (const std::string& line : commentLines_)
        text += line + "\r\n";
    return text;
}

void TdlgAdvLineStyle::SetCommentLines(const std::string& lines)
{
    commentColors_.clear();
    cmbComment->clear();
    commentLines_ = SplitTextLines(lines);
    cbAttach->setChecked(false);
    // With no comments there is nothing to attach to, so the box cannot be ticked.
    cbAttach->setEnabled(!commentLines_.empty());
    for (const std::string& entry : commentLines_) {
        // Only the first comma separates, so the text may contain more: "255,Hall, north" gives
        // colour 255 and "Hall, north". An entry without a comma is shown whole and gets colour 0.
        const size_t comma = entry.find(',');
        const std::string colorText =
            comma == std::string::npos ? std::string() : entry.substr(0, comma);
        const TColor color = StrToIntDef(colorText, 0);
        // Pushed once per combo row, so a row number is also the index into the colours.
        commentColors_.push_back(color);
        cmbComment->addItem(
            ToQString(comma == std::string::npos ? entry : entry.substr(comma + 1)));
        cmbComment->setItemData(cmbComment->count() - 1, ToQColor(color), Qt::ForegroundRole);
    }
    // QComboBox selects the first item added to an empty list; this undoes it, so that no comment
    // counts as chosen.
    cmbComment->setCurrentIndex(-1);
    cbAttachClick();
}

// An index outside the list throws std::out_of_range; a negative one turns into a huge size_t and
// throws as well.
TColor TdlgAdvLineStyle::CommentColor(int index) const
{
    return commentColors_.at(static_cast<size_t>(index));
}

bool TdlgAdvLineStyle::AssociatedArrow() const
{
    return cbAttach->isChecked();
}

void TdlgAdvLineStyle::SetAssociatedArrow(bool value)
{
    cbAttach->setChecked(value);
    cbAttachClick();
}

int TdlgAdvLineStyle::AssociatedComment() const
{
    // Unticking the box leaves the combo's selection in place, so the tick decides whether it
    // counts; ticking again brings the same comment back.
    return cbAttach->isChecked() ? cmbComment->currentIndex() : -1;
}

// A number from 0 up ticks the box as well. A negative one clears the selection but leaves the
// tick as it is.
void TdlgAdvLineStyle::SetAssociatedComment(int index)
{
    if (index >= 0) {
        cbAttach->setChecked(true);
        lblSelectComment->show();
        cmbComment->show();
    }
    // A number past the end selects nothing: with three comments, 3 gives -1.
    cmbComment->setCurrentIndex(cbAttach->isChecked() && index < cmbComment->count() ? index : -1);
    UpdatePickerVisibility();
}

int TdlgAdvLineStyle::AssociatedLocation() const
{
    return udComment->Position();
}

void TdlgAdvLineStyle::SetAssociatedLocation(int location)
{
    udComment->SetPosition(location);
    // The picture reads the up-down only when it paints, so it has to be told to repaint.
    pbComment->update();
}

void TdlgAdvLineStyle::cbAttachClick()
{
    lblSelectComment->setVisible(cbAttach->isChecked());
    cmbComment->setVisible(cbAttach->isChecked());
    UpdatePickerVisibility();
}

void TdlgAdvLineStyle::UpdatePickerVisibility()
{
    // The start point can be picked only once a comment is selected in a combo that is itself
    // shown. isHidden is used because it also answers before the form is on screen.
    const bool show = !cmbComment->isHidden() && cmbComment->currentIndex() >= 0;
    lblStartPosition->setVisible(show);
    pbComment->setVisible(show);
    udComment->setVisible(show);
}

// Choosing a comment gives the line that comment's colour; the user can still pick another one
// afterwards.
void TdlgAdvLineStyle::cmbCommentCloseUp()
{
    if (const int index = cmbComment->currentIndex(); index >= 0)
        cmbLineColor->SetSelection(CommentColor(index), "");
    UpdatePickerVisibility();
}

void TdlgAdvLineStyle::udCommentClick()
{
    // Posted instead of wrapped here, so the position is corrected after the up-down has finished
    // handling its click.
    PostMessage(this, WrapMessage, 0, 0);
}

bool TdlgAdvLineStyle::event(QEvent* event)
{
    if (event->type() == TPostedMessage::EventType(WrapMessage)) {
        // Stepping up from 7 gives 8, which becomes 0; stepping down from 0 gives -1, which
        // becomes 7.
        if (udComment->Position() >= PointCount)
            udComment->SetPosition(0);
        else if (udComment->Position() < 0)
            udComment->SetPosition(PointCount - 1);
        pbComment->update();
        return true;
    }
    return TdlgAdvBasePanelNP::event(event);
}

// Computed from the picture's current size, so the points move with a resize. A picture of 240 x
// 80 has its frame from (12, 12) to (228, 68), with middles at 120 and 40; point 5 is then (228,
// 40).
QPoint TdlgAdvLineStyle::AttachmentPoint(int n) const
{
    const QRect frame = pbComment->rect();
    const int left = frame.left() + kFrameInset;
    const int top = frame.top() + kFrameInset;
    // Adds the width because QRect::right() is one pixel less than left plus width.
    const int right = frame.left() + frame.width() - kFrameInset;
    const int bottom = frame.top() + frame.height() - kFrameInset;
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    const QPoint points[PointCount] = {{left, top},    {left, midY},    {left, bottom},
                                       {midX, bottom}, {right, bottom}, {right, midY},
                                       {right, top},   {midX, top}};
    // A number outside 0 to 7 gives the nearer end of the list: -1 gives point 0 and 8 gives point
    // 7.
    return points[std::clamp(n, 0, PointCount - 1)];
}

int TdlgAdvLineStyle::NearestAttachmentPoint(QPoint pos) const
{
    int best = 0;
    // Negative means no point measured yet, so point 0 is always taken first.
    double bestDistance = -1;
    for (int n = 0; n < PointCount; ++n) {
        const QPoint d = AttachmentPoint(n) - pos;
        const double distance = std::hypot(d.x(), d.y());
        // The strict comparison keeps the earlier point on a tie: the centre (120, 40) of a 240 x
        // 80 picture is 28 pixels from points 3 and 7 and gives 3.
        if (bestDistance < 0 || distance < bestDistance) {
            best = n;
            bestDistance = distance;
        }
    }
    return best;
}

void TdlgAdvLineStyle::pbCommentClick()
{
    udComment->SetPosition(NearestAttachmentPoint(lastMouseDown_));
    pbComment->update();
}

void TdlgAdvLineStyle::PaintPicture(QPainter& painter)
{
    painter.fillRect(pbComment->rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    // Points 0 and 4 are opposite corners, which is enough to span the frame.
    painter.drawRect(QRect(AttachmentPoint(0), AttachmentPoint(4)));
    const int position = udComment->Position();
    // The up-down can stand at -1 or 8 until the posted wrap arrives; a paint in between draws the
    // frame without a marker.
    if (position < 0 || position >= PointCount)
        return;
    const QPoint p = AttachmentPoint(position);
    painter.fillRect(p.x() - 8, p.y() - 8, 16, 16, Qt::red);
}

void TdlgAdvLineStyle::afsDialogChange(TObject* sender)
{
    TdlgAdvBasePanelNP::afsDialogChange(sender);
    StyleLineControls(Theme(), *cmbLineStyle, *seLineWidth, *cmbLineColor);
}

// "Width:" starts at half the box; the width edit lies as far right of the style combo as its
// label lies right of "Style:", both as wide; the colour lookup ends with the width edit.
void TdlgAdvLineStyle::pnlMainResize()
{
    // The colour lookup is the last control made in this box, so once it exists the others do too.
    if (cmbLineColor == nullptr)
        return;
    const int boxWidth = pnlMain->width();
    lblStyle->move(kLineStyleMargin, 12);
    cmbLineStyle->move(kLineStyleMargin, 28);
    lblWidth->move(boxWidth / 2 + 4, 12);
    // In a box 320 wide the label and the edit start at 164 and the edit is 140 wide; the combo
    // takes 16 to 156, and the colour lookup is 288 wide and ends at 304 like the edit.
    const int editLeft = cmbLineStyle->x() + (lblWidth->x() - lblStyle->x());
    seLineWidth->setGeometry(editLeft, 28, std::max(0, boxWidth - kLineStyleMargin - editLeft), 22);
    cmbLineStyle->resize(seLineWidth->width(), 22);
    lblColor->move(kLineStyleMargin, 62);
    cmbLineColor->setGeometry(kLineStyleMargin, 78,
                              seLineWidth->x() + seLineWidth->width() - kLineStyleMargin, 22);
}

void TdlgAdvLineStyle::pnlArrowResize()
{
    // The up-down is the last control made in this box, so this covers the others as well.
    if (udComment == nullptr)
        return;
    const int margin = kLineStyleMargin;
    const int panelWidth = pnlArrow->width();
    cbAttach->setGeometry(margin, 8, std::max(0, panelWidth - 2 * margin), 22);
    lblSelectComment->move(margin, 36);
    cmbComment->setGeometry(margin, 52, cbAttach->width(), 22);
    lblStartPosition->move(margin, 84);
    const int pictureTop = lblStartPosition->y() + lblStartPosition->height() + 4;
    // Ends flush with the check box's right edge. It is placed before the picture, whose width is
    // what remains to its left after the left margin and a gap of two margins.
    udComment->move(cbAttach->x() + cbAttach->width() - udComment->width(), pictureTop);
    pbComment->setGeometry(margin, pictureTop, std::max(0, udComment->x() - 2 * margin - margin),
                           std::max(0, pnlArrow->height() - pictureTop - margin - 6));
}

} // namespace tarn
