/*
 * Builds the comment form and keeps its text, line style, width, colour and font in step with the
 * controls. User actions and panel resizes arrive through lambdas that run the handlers inside
 * Guarded, and pnlStyleResize places both the style controls and the memo. The line colour is held
 * in several places at once: lineColor_, the annotation font, the memo's palette and the colour
 * lookup. AnnotateRect and ApplyChosenFont both go through WithCanvas, which uses the supplied
 * canvas or makes a temporary one.
 */
#include "ui/dlgAdvAnnotate.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/DialogParts.h"
#include "ui/FontConvert.h"
#include "ui/SelectColorDlg.h"
#include "ui/TarnAdvColorLookup.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/HelpGlyph.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvSpinEdit.h"

#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace tarn {

namespace {

constexpr int kMemoMarginSide = 24;

std::string JoinMemoLines(const QString& text)
{
    // The memo separates lines with a bare LF, so "a", LF, "b" leaves here with CR LF between the
    // two; SetText does the reverse.
    return FromQString(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

} // namespace

TdlgAdvAnnotate::TdlgAdvAnnotate(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Comment Properties");
    BorderStyle = bsSizeable;
    SetSizeableDialog(*this, false);
    resize(332, 329);
    setMinimumSize(340, 360);
    PosSaver->DefaultWidth = 340;
    PosSaver->DefaultHeight = 360;
    AlignButtonPanelBottom(49);
    btnOK->resize(68, 30);
    btnCancel->resize(68, 30);
    // The button carries no result of its own; btnOKClick picks mrOk or mrCancel from the text.
    btnOK->SetModalResult(mrNone);
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([&] { btnOKClick(); }); });

    btnHelp = new TTarnAdvGlowButton("Help", pnlButtons);
    btnHelp->resize(68, 30);
    btnHelp->setIcon(HelpGlyph());
    btnHelp->setIconSize(btnOK->iconSize());
    connect(btnHelp, &QPushButton::clicked, this, [this] { Guarded([&] { btnHelpClick(); }); });
    btnTestText = new TTarnAdvGlowButton("Test Text", pnlButtons);
    btnTestText->resize(68, 30);
    btnTestText->hide();

    pnlStyle = new TTarnAdvGroupBox(pnlDlgMain);
    pnlStyle->SetBorder(false);
    pnlStyle->resize(pnlStyle->width(), 117);
    SetAlign(pnlStyle, alTop);
    lblLineStyle = MakeFormLabel("Line Style:", pnlStyle);
    cmbLineStyle = new TTarnAdvComboBox(pnlStyle);
    cmbLineStyle->setToolTip("Select Line Style");
    // The order of the items matters: LineStyle casts the item's index straight to TPenStyle.
    cmbLineStyle->addItems(LineStyleNames());
    lblLineWidth = MakeFormLabel("Line Width:", pnlStyle);
    seLineWidth = new TTarnAdvSpinEdit(pnlStyle);
    seLineWidth->setRange(1, 8);
    lblColor = MakeFormLabel("Color:", pnlStyle);
    cmbLineColor = new TTarnAdvColorLookup(pnlStyle);
    cmbLineColor->OnChange = [this](TObject*) { Guarded([&] { cmbLineColorChange(); }); };
    btnFont = new TTarnAdvGlowButton("Font...", pnlStyle);
    btnFont->resize(75, 25);
    connect(btnFont, &QPushButton::clicked, this, [this] { Guarded([&] { btnFontClick(); }); });
    lblText = MakeFormLabel("Text:", pnlStyle);
    pnlStyle->OnResize = [this](TObject*) { Guarded([&] { pnlStyleResize(); }); };

    memAnnotate = new QPlainTextEdit(pnlDlgMain);
    // The memo's size depends on the main panel as well as on the style panel, so a resize of
    // either runs the same layout.
    pnlDlgMain->OnResize = [this](TObject*) { Guarded([&] { pnlStyleResize(); }); };

    setTabOrder(btnOK, btnCancel);
    annotateFont_ = FromQFont(font(), lineColor_);
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
    // Run once by hand now that the memo exists, because earlier calls return without placing
    // anything.
    pnlStyleResize();
}

TdlgAdvAnnotate::~TdlgAdvAnnotate()
{
    // The child widgets outlive this destructor and are deleted later by the QWidget base. Their
    // callbacks capture this, so they are cleared here to keep a late resize or colour change from
    // reaching a form that is already partly destroyed.
    pnlStyle->OnResize = nullptr;
    pnlDlgMain->OnResize = nullptr;
    cmbLineColor->OnChange = nullptr;
}

// Returns whatever the callable returns. The scratch canvas exists only during the call, so the
// callable must not keep a reference to it. One pixel is enough because the callers only measure
// text or look up a font family, and draw nothing.
template <class F> auto TdlgAdvAnnotate::WithCanvas(F&& use) const
{
    if (MeasureCanvas != nullptr)
        return use(*MeasureCanvas);
    QImage scratch(1, 1, QImage::Format_RGB32);
    TPainterCanvas canvas(scratch);
    // The cast gives the callable the same argument type in both branches, so the deduced return
    // types agree.
    return use(static_cast<TCanvas&>(canvas));
}

void TdlgAdvAnnotate::SetAnnotateFont(const TarnFont& font)
{
    annotateFont_ = font;
}

void TdlgAdvAnnotate::SetMemoColor(TColor color)
{
    QPalette p = memAnnotate->palette();
    p.setColor(QPalette::Text, ToQColor(color));
    memAnnotate->setPalette(p);
}

// Updates every copy of the colour together. cmbLineColorChange repeats the first three steps but
// leaves out the last, as there the lookup is where the colour came from.
void TdlgAdvAnnotate::SetLineColor(TColor color)
{
    lineColor_ = color;
    annotateFont_.Color = color;
    SetMemoColor(color);
    cmbLineColor->SetSelection(color, "");
}

TPenStyle TdlgAdvAnnotate::LineStyle() const
{
    const int index = cmbLineStyle->currentIndex();
    // Index -1 (nothing selected) and index 0 both mean a solid line.
    return index <= 0 ? psSolid : static_cast<TPenStyle>(index);
}

void TdlgAdvAnnotate::SetLineStyle(int style)
{
    cmbLineStyle->setCurrentIndex(style >= 1 && style <= 4 ? style : 0);
}

int TdlgAdvAnnotate::LineWidth() const
{
    return seLineWidth->value();
}

void TdlgAdvAnnotate::SetLineWidth(int width)
{
    // A width out of range is replaced, not clamped to the nearest end: 9 shows 2, not 8.
    seLineWidth->setValue(width >= 1 && width <= 8 ? width : 2);
}

void TdlgAdvAnnotate::SetTakeoffCell(bool value)
{
    takeoffCell_ = value;
    if (value)
        SetMemoColor(lineColor_);
    cmbLineColor->setVisible(!value);
    lblColor->setVisible(!value);
    // The Font button has a different place for a takeoff cell, so the row is laid out again.
    pnlStyleResize();
}

std::string TdlgAdvAnnotate::Text() const
{
    return JoinMemoLines(memAnnotate->toPlainText());
}

void TdlgAdvAnnotate::SetText(const std::string& text)
{
    memAnnotate->setPlainText(
        ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

int TdlgAdvAnnotate::Count() const
{
    // An empty document still has one block, so blockCount alone would report one line for no
    // text.
    return memAnnotate->toPlainText().isEmpty() ? 0 : memAnnotate->document()->blockCount();
}

std::string TdlgAdvAnnotate::Line(int lineNo) const
{
    if (lineNo < 0 || lineNo >= Count())
        return {};
    return FromQString(memAnnotate->document()->findBlockByNumber(lineNo).text());
}

bool TdlgAdvAnnotate::ShowHelpButton() const
{
    // isHidden reports the button's own state, so the answer is right even before the form is
    // shown; isVisible would be false until then.
    return !btnHelp->isHidden();
}

void TdlgAdvAnnotate::SetShowHelpButton(bool show)
{
    btnHelp->setVisible(show);
}

TSelectColorDlg* TdlgAdvAnnotate::SelectColorDlg() const
{
    return cmbLineColor->SelectColorDialog();
}

void TdlgAdvAnnotate::SetSelectColorDlg(TSelectColorDlg* dialog)
{
    cmbLineColor->SetSelectColorDialog(dialog);
}

// With e = trunc(form font points x Zoom) and w the line width: below 6 points the text is
// measured at the form font's size and scaled by Zoom, otherwise measured at e and widened
// by w + 2 on every side; either box is then widened by w + 2 on every side. Measured in the
// memo's face and the form font's style, sizes taken as pixels.
TRect TdlgAdvAnnotate::AnnotateRect() const
{
    const int formSize = ToCanvasFont(font()).Size();
    const int e = static_cast<int>(Trunc(formSize * Zoom));
    const int w = LineWidth();
    const std::string text = FromQString(memAnnotate->toPlainText());
    TSurfaceFont measureFont{FromQString(memAnnotate->font().family()), 0,
                             GPFontStyle(FromQFont(font(), clBlack).Style), TFontUnit::Pixel};
    TDeviceRect box;
    // Example of the small case: a form size of 9 at Zoom 0.5 gives e = 4, so the text is measured
    // at 9 and a box of 100 by 20 shrinks to 50 by 10. With w = 2 and the box at 0, the result
    // runs from -4 to 54 across.
    if (e < 6) {
        measureFont.EmSize = formSize;
        box = WithCanvas([&](TCanvas& c) { return c.MeasureString(text, measureFont, {0, 0}); });
        box.Width *= Zoom;
        box.Height *= Zoom;
    } else {
        measureFont.EmSize = e;
        box = WithCanvas([&](TCanvas& c) { return c.MeasureString(text, measureFont, {0, 0}); });
        // Example of the normal case: at w = 2 a box of 100 by 20 at 0 becomes 108 by 28 at -4.
        // The final step widens it by 4 again, so the result runs from -8 to 108 across and from
        // -8 to 28 down.
        box.X -= w + 2;
        box.Y -= w + 2;
        box.Width += 2 * w + 4;
        box.Height += 2 * w + 4;
    }
    TRect r;
    // Position and size are rounded separately, and the right and bottom edges are then built from
    // the rounded left and top.
    r.Left = static_cast<int>(Round(box.X)) - w - 2;
    r.Top = static_cast<int>(Round(box.Y)) - w - 2;
    r.Right = r.Left + static_cast<int>(Round(box.Width)) + 2 * w + 4;
    r.Bottom = r.Top + static_cast<int>(Round(box.Height)) + 2 * w + 4;
    return r;
}

void TdlgAdvAnnotate::btnOKClick()
{
    SetModalResult(memAnnotate->toPlainText().isEmpty() ? mrCancel : mrOk);
}

// Help shows its topic and leaves the comment being typed open.
void TdlgAdvAnnotate::btnHelpClick()
{
    FormHelp(HelpContext);
}

void TdlgAdvAnnotate::btnFontClick()
{
    QFontDialog dialog(ToDialogQFont(annotateFont_), this);
    dialog.setWindowTitle("Font");
    dialog.setOption(QFontDialog::ScalableFonts);
    const int result = ExecModal(dialog);
    if (result == QDialog::Accepted)
        ApplyChosenFont(FromQFont(dialog.currentFont(), lineColor_));
    else
        memAnnotate->setFocus();
}

// An unusable font is reported before anything is assigned, so the previous font and colour stay.
// The size is tested first, and the canvas is asked about the family only when the size is
// positive. Each path ends with the focus back in the memo.
void TdlgAdvAnnotate::ApplyChosenFont(const TarnFont& chosen)
{
    const bool usable = chosen.Size() > 0 &&
                        WithCanvas([&](TCanvas& c) { return c.FontFamilyExists(chosen.Name); });
    if (!usable) {
        DoMessage("Annotation Font", "The selected font is not supported. Select a different font.",
                  mtWarning, TMsgDlgButtons{mbOK}, 0, mbOK);
        memAnnotate->setFocus();
        return;
    }
    annotateFont_ = chosen;
    QFont memoFont(ToQString(chosen.Name));
    // The memo takes only the chosen face, at a fixed 12 points; the chosen size and style are
    // kept in annotateFont_ alone.
    memoFont.setPointSize(12);
    memAnnotate->setFont(memoFont);
    if (takeoffCell_) {
        // The chosen colour came in with the whole font, so it is overwritten here with the cell's
        // colour.
        annotateFont_.Color = lineColor_;
        SetMemoColor(lineColor_);
    } else {
        SetLineColor(chosen.Color);
    }
    memAnnotate->setFocus();
}

void TdlgAdvAnnotate::cmbLineColorChange()
{
    lineColor_ = cmbLineColor->SelectedColor();
    annotateFont_.Color = lineColor_;
    SetMemoColor(lineColor_);
}

void TdlgAdvAnnotate::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    memAnnotate->setFocus();
}

void TdlgAdvAnnotate::afsDialogChange(TObject* sender)
{
    TdlgAdvBasePanelNP::afsDialogChange(sender);
    StyleLineControls(Theme(), *cmbLineStyle, *seLineWidth, *cmbLineColor);
}

void TdlgAdvAnnotate::pnlButtonsResize(TObject* sender)
{
    // The base class goes first because the Help and Test Text buttons copy the vertical position
    // of OK.
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    // The constructor sets up the button panel before it creates btnHelp, so the pointer can still
    // be null here.
    if (btnHelp == nullptr)
        return;
    btnHelp->move(8, btnOK->y());
    btnTestText->move(btnHelp->x() + btnHelp->width() + 8, btnOK->y());
}

// Two rows of labelled controls: "Line Width:" starts at half the panel's width, the width
// edit as far right of the style combo as its label is of the style label, both as wide.
void TdlgAdvAnnotate::pnlStyleResize()
{
    // The memo is the last control created, so a non-null pointer means that all the controls
    // placed below exist.
    if (memAnnotate == nullptr)
        return;
    const int panelWidth = pnlStyle->width();
    const int left = kMemoMarginSide;
    lblLineStyle->move(left, 10);
    cmbLineStyle->move(left, 26);
    lblLineWidth->move(panelWidth / 2 + 4, 10);
    // With a panel 300 wide, the width label and edit start at 154 and the edit is 300 - 24 - 154
    // = 122 wide. The combo takes the same 122 and ends at 146, 8 short of the edit.
    const int editLeft = cmbLineStyle->x() + (lblLineWidth->x() - lblLineStyle->x());
    seLineWidth->setGeometry(editLeft, 26, std::max(0, panelWidth - left - editLeft), 22);
    cmbLineStyle->resize(seLineWidth->width(), 22);
    lblColor->move(left, 54);
    if (takeoffCell_)
        btnFont->move(lblLineWidth->x() - btnFont->width() / 2, 66);
    else
        btnFont->move(seLineWidth->x() + seLineWidth->width() - btnFont->width(), 66);
    // Fills the space up to the Font button, less a gap of 24: with the button at 201 the lookup
    // is 153 wide and ends at 177. The button must therefore be placed first.
    cmbLineColor->setGeometry(left, 68, std::max(0, btnFont->x() - left - left), 22);
    lblText->move(left, 99);
    // The memo sits inside margins 24, 4, 24, 8 of the main area below the style panel.
    const QRect main = pnlDlgMain->contentsRect();
    // With the style panel 117 high the memo starts at 121, and a main area 280 high leaves it 280
    // - 117 - 12 = 151. The size stops at 0 when the form is too small.
    memAnnotate->setGeometry(main.left() + kMemoMarginSide, pnlStyle->height() + 4,
                             std::max(0, main.width() - 2 * kMemoMarginSide),
                             std::max(0, main.height() - pnlStyle->height() - 4 - 8));
}

} // namespace tarn
