/*
 * Builds a small dialog with three labelled text entries and two check boxes, and places its
 * controls by hand instead of through a layout. The constructor creates the controls and then
 * calls PlaceControls, which runs again on show and on each resize. The state of cbUsePrevious
 * travels through PosSaver: PosSaverRestoring sets it, FormShow reads it to decide whether the
 * entries are emptied, and PosSaverSaving stores it. OK closes the form through btnOKClick, which
 * checks the first entry before it sets a modal result.
 */
#include "ui/frmAdvTitle.h"

#include "model/TarnBaseConst.h"
#include "ui/DialogParts.h"
#include "widgets/FormPosSaver.h"
#include "widgets/HelpGlyph.h"
#include "widgets/TMSStyle.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include <QLabel>

namespace tarn {

namespace {

// Settings key shared by PosSaverRestoring and PosSaverSaving. With another key, choices already
// stored are no longer found and the box falls back to checked.
constexpr const char* kTitleUsePreviousValues = "Use Previous Values";
constexpr int kTitleEditHeight = 22;

} // namespace

TfrmAdvTitle::TfrmAdvTitle(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    setWindowTitle("Testing");
    BorderStyle = bsSizeable;
    SetSizeableDialog(*this, false);
    resize(547, 196);
    setMinimumSize(555, 227);
    PosSaver->DefaultWidth = 557;
    PosSaver->DefaultHeight = 227;

    Label1 = MakeFormLabel("Project:", pnlDlgMain);
    Label2 = MakeFormLabel("Location:", pnlDlgMain);
    Label3 = MakeFormLabel("Measurement:", pnlDlgMain);
    Edit1 = new TTarnAdvEdit(pnlDlgMain);
    Edit2 = new TTarnAdvEdit(pnlDlgMain);
    Edit3 = new TTarnAdvEdit(pnlDlgMain);
    cbOnlyShowNew = new TTarnAdvOfficeCheckBox("Only Show for New Projects", pnlDlgMain);
    cbUsePrevious = new TTarnAdvOfficeCheckBox("Use Previous Values", pnlDlgMain);
    cbUsePrevious->setChecked(true);

    // With no result of its own, the button hands nothing to the form when clicked, so the form
    // stays open until btnOKClick sets mrOk. With mrOk here, the check for "|" would have to take
    // the result back.
    btnOK->SetModalResult(mrNone);
    btnOK->setDefault(true);
    btnCancel->setDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    btnHelp = new TTarnAdvGlowButton("Help", pnlDlgMain);
    btnHelp->resize(btnCancel->size());
    btnHelp->setIcon(HelpGlyph());
    btnHelp->setIconSize(btnOK->iconSize());
    connect(btnHelp, &QPushButton::clicked, this, [this] { Guarded([this] { btnHelpClick(); }); });

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, cbOnlyShowNew);
    setTabOrder(cbOnlyShowNew, cbUsePrevious);
    setTabOrder(cbUsePrevious, btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, btnHelp);
    PlaceControls();
}

void TfrmAdvTitle::btnOKClick()
{
    if (Edit1->text().contains('|')) {
        DoMessage("Title Error", "The drawing title can not contain the \"|\" character.", mtError,
                  TMsgDlgButtons{mbOK}, 0, mbOK);
        Edit1->setFocus();
        return;
    }
    SetModalResult(mrOk);
}

void TfrmAdvTitle::btnHelpClick()
{
    FormHelp(HelpContext);
}

void TfrmAdvTitle::FormShow()
{
    TdlgAdvBaseNP::FormShow();
    PlaceControls();
    // A stored choice counts here only if PosSaverRestoring has run before. When the box is
    // checked, texts put into the edits before showing are kept.
    if (!cbUsePrevious->isChecked()) {
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
    }
}

void TfrmAdvTitle::PosSaverRestoring(TObject* sender)
{
    TdlgAdvBaseNP::PosSaverRestoring(sender);
    cbUsePrevious->setChecked(PosSaver->restoreBool(kTitleUsePreviousValues, true));
}

void TfrmAdvTitle::PosSaverSaving(TObject* sender)
{
    TdlgAdvBaseNP::PosSaverSaving(sender);
    PosSaver->saveBool(kTitleUsePreviousValues, cbUsePrevious->isChecked());
}

void TfrmAdvTitle::afsDialogChange(TObject* sender)
{
    TdlgAdvBaseNP::afsDialogChange(sender);
    const TTMSStyle style = Theme();
    // The null test lets a style change arrive before the constructor has created the edits.
    for (TTarnAdvEdit* edit : {Edit1, Edit2, Edit3})
        if (edit != nullptr) {
            edit->SetStyle(style);
            edit->update();
        }
}

void TfrmAdvTitle::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBaseNP::resizeEvent(event);
    PlaceControls();
}

// Edits 11 pixels right of the widest label to 8 pixels from the right edge; the buttons on
// the bottom row; "Use Previous Values" in the right half, "Only Show for New Projects" left
// of it.
void TfrmAdvTitle::PlaceControls()
{
    // btnHelp is the last of the placed controls to be created, so once it is set the others exist
    // too. A resize that arrives earlier is ignored.
    if (btnHelp == nullptr)
        return;
    const QRect area = pnlDlgMain->contentsRect();
    const int labelLeft = area.left() + 8;
    int widest = 0;
    for (QLabel* label : {Label1, Label2, Label3})
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()));
    const int editLeft = labelLeft + widest + 11;
    // QRect::right() is the last pixel inside, hence the + 1. In an area 547 wide starting at 0,
    // with a widest label of 80, the edits start at 99 and are 440 wide; the clamp keeps a narrow
    // form from giving a negative width.
    const int editWidth = std::max(0, area.right() + 1 - 8 - editLeft);
    int top = area.top() + 12;
    for (auto [label, edit] : {std::pair{Label1, Edit1}, {Label2, Edit2}, {Label3, Edit3}}) {
        edit->setGeometry(editLeft, top, editWidth, kTitleEditHeight);
        label->move(labelLeft, top + (kTitleEditHeight - label->height()) / 2);
        top += kTitleEditHeight + 10;
    }
    const int bottom = area.bottom() + 1;
    // Cancel goes first because OK takes its position from Cancel's left edge, and both OK and
    // Help take its top.
    btnCancel->move(area.right() + 1 - 8 - btnCancel->width(), bottom - 8 - btnCancel->height());
    btnOK->move(btnCancel->x() - 8 - btnOK->width(), btnCancel->y());
    btnHelp->move(area.left() + 8, btnCancel->y());
    const int checkTop = top + 6;
    const int middle = area.left() + area.width() / 2;
    cbUsePrevious->setGeometry(middle, checkTop, std::max(0, area.right() + 1 - 8 - middle), 20);
    cbOnlyShowNew->setGeometry(labelLeft, checkTop, std::max(0, middle - labelLeft - 16), 20);
}

} // namespace tarn
