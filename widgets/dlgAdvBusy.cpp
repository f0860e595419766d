/*
 * Shows progress while a piece of work runs and lets the user cancel it. The constructor turns the
 * inherited button panel into a bottom bar and stacks the hourglass, status and gauge boxes in the
 * main panel; their resize callbacks lead to LayoutMain and CentreStatus. Showing the window first
 * runs the base form's show and activation handlers and then posts the start of the work. Cancel
 * marks the work as cancelled and does not close the window itself.
 */
#include "widgets/dlgAdvBusy.h"

#include "platform/qt/QtConvert.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/Hourglass.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TMSStyle.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QLabel>
#include <QProgressBar>

namespace tarn {

namespace {

constexpr int kAdvBusyButtonPanel = 49;
constexpr int kAdvBusyGlyph = 48;

} // namespace

TdlgAdvBusy::TdlgAdvBusy(QWidget* parent) : TdlgAdvBasePanelNP(parent), TBusyWork(*this, *this)
{
    setObjectName("dlgAdvBusy");
    setWindowTitle("Calculating");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    // Anything but bsDialog makes the base PosSaverRestoring return before its fixed-size
    // correction, so this window keeps its stored size.
    BorderStyle = bsSingle;
    setMinimumSize(454, 279);
    setMaximumSize(640, 480);
    resize(454, 307);
    PosSaver->DefaultWidth = 454;
    PosSaver->DefaultHeight = 307;

    // The label comes first because AlignButtonPanelBottom already reaches this class's
    // pnlButtonsResize, which positions lblCancel_.
    NewCancelLabel(pnlButtons);
    AlignButtonPanelBottom(kAdvBusyButtonPanel);
    btnOK->hide();
    // A result of 0 closes nothing, so the click is left to CancelClick.
    btnCancel->SetModalResult(0);
    btnCancel->setDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TdlgAdvBusy::CancelClick);

    outerBox_ = new TTarnAdvGroupBox(pnlDlgMain);
    SetAlign(outerBox_, alClient);
    SetBorderWidthOf(pnlDlgMain, 8);
    glassBox_ = new TTarnAdvGroupBox(outerBox_);
    glassBox_->SetBorder(false);
    glassBox_->resize(glassBox_->width(), kAdvBusyGlyph + 30);
    SetAlign(glassBox_, alTop);
    hourglass_ = new THourglassView(glassBox_);
    hourglass_->SetAnimated(true);
    pleaseWait_ = new QLabel("Please wait.", glassBox_);
    pleaseWait_->setAlignment(Qt::AlignCenter);
    statusBox_ = new TTarnAdvGroupBox(outerBox_);
    SetAlign(statusBox_, alClient);
    label3_ = new QLabel(statusBox_);
    label3_->setWordWrap(true);
    label3_->setAlignment(Qt::AlignCenter);
    gaugeRow_ = new TTarnAdvGroupBox(outerBox_);
    gaugeRow_->SetBorder(false);
    gaugeRow_->resize(gaugeRow_->width(), 25);
    SetAlign(gaugeRow_, alBottom);
    NewGauge(gaugeRow_);
    ColourGauge();
    gaugeRow_->hide();
    // Hooked only now because the layout methods use the hourglass, labels and gauge, which must
    // all exist.
    statusBox_->OnResize = [this](TObject*) { CentreStatus(); };
    glassBox_->OnResize = [this](TObject*) { LayoutMain(); };
    gaugeRow_->OnResize = [this](TObject*) { LayoutMain(); };
    AlignControls(this);
    LayoutMain();
    pnlButtonsResize(pnlButtons);
}

bool TdlgAdvBusy::ProgressVisible() const
{
    // isHidden reports the setting itself; isVisible would be false until the window is shown.
    return !gaugeRow_->isHidden();
}

void TdlgAdvBusy::SetProgressVisible(bool value)
{
    gaugeRow_->setVisible(value);
    AlignControls(this);
}

void TdlgAdvBusy::SetCancelVisible(bool value)
{
    // The test keeps a repeated call from changing the height again. Hiding the panel takes 49
    // pixels off: the minimum goes from 279 to 230 and the height from 307 to 258. The minimum
    // goes first, otherwise it would hold the height at 279.
    if (value != cancelVisible_) {
        cancelVisible_ = value;
        pnlButtons->setVisible(value);
        const int delta = value ? kAdvBusyButtonPanel : -kAdvBusyButtonPanel;
        setMinimumHeight(std::max(0, minimumHeight() + delta));
        resize(width(), height() + delta);
        AlignControls(this);
    }
    lblCancel_->hide();
    btnCancel->show();
}

void TdlgAdvBusy::SetStatusMessage(const std::string& text)
{
    if (!text.empty())
        label3_->show();
    label3_->setText(ToQString(text));
    // Centring follows the new text because the label's height depends on how it wraps.
    CentreStatus();
    ProcessMessages();
}

void TdlgAdvBusy::HideStatus()
{
    label3_->hide();
}

void TdlgAdvBusy::CentreStatus()
{
    const QRect area = statusBox_->contentsRect();
    // heightForWidth gives no positive value when the label has no width-dependent height; the
    // size hint serves then. The result is capped at the box: 26 pixels of text in a box 100 high
    // start 37 below its top.
    const int h = std::min(area.height(), label3_->heightForWidth(area.width() - 8) > 0
                                              ? label3_->heightForWidth(area.width() - 8)
                                              : label3_->sizeHint().height());
    label3_->setGeometry(area.left() + 4, area.top() + (area.height() - h) / 2, area.width() - 8,
                         h);
}

void TdlgAdvBusy::LayoutMain()
{
    const QRect g = glassBox_->contentsRect();
    hourglass_->setGeometry(g.left() + (g.width() - kAdvBusyGlyph) / 2, g.top() + 4, kAdvBusyGlyph,
                            kAdvBusyGlyph);
    // The text starts 2 pixels below the glyph, which ends at 4 + 48 = 52, and runs from 54 to 72
    // inside the box's 78.
    pleaseWait_->setGeometry(g.left(), g.top() + 6 + kAdvBusyGlyph, g.width(), 18);
    const QRect r = gaugeRow_->contentsRect();
    gauge1_->setGeometry(r.left() + 8, r.top() + 4, std::max(0, r.width() - 16), 17);
}

void TdlgAdvBusy::pnlButtonsResize(TObject* sender)
{
    // The base places Cancel at the right; it is then moved to the centre, so the order matters.
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    const QRect client = pnlButtons->contentsRect();
    btnCancel->move((client.width() - btnCancel->width()) / 2,
                    (client.height() - btnCancel->height()) / 2);
    lblCancel_->setGeometry(0, 0, client.width(), client.height());
}

void TdlgAdvBusy::CancelClick()
{
    MarkCancelled(*btnCancel);
}

// The work starts with the activation that comes with showing the window, not with later
// ones.
void TdlgAdvBusy::showEvent(QShowEvent* event)
{
    TdlgAdvBasePanelNP::showEvent(event);
    lblCancel_->hide();
    // A window shown again during a run does not start the work a second time.
    if (!Executing())
        PostStart();
}

void TdlgAdvBusy::FormActivate()
{
    TdlgAdvBasePanelNP::FormActivate();
    if (PosSaver->WindowPlacement.showCmd == SW_SHOWNORMAL)
        setWindowState(Qt::WindowNoState);
}

void TdlgAdvBusy::PosSaverRestoring(TObject* sender)
{
    TdlgAdvBasePanelNP::PosSaverRestoring(sender);
    // Set after the base handler so that a stored minimised or maximised state is dropped;
    // FormActivate relies on it.
    PosSaver->WindowPlacement.showCmd = SW_SHOWNORMAL;
}

void TdlgAdvBusy::afsDialogChange(TObject* sender)
{
    TdlgAdvBasePanelNP::afsDialogChange(sender);
    const TColor border = StyleBorderColor(ToAdvTarnStyle(Theme()));
    outerBox_->SetBorderColor(border);
    statusBox_->SetBorderColor(border);
    ColourGauge();
}

// The gauge fills in the theme's own highlight: the form styler gives the window's highlight
// the application colour, black by default, which left a full gauge a black slab.
void TdlgAdvBusy::ColourGauge()
{
    // Changes a copy of the gauge's palette, so its other colours stay as they are.
    QPalette palette = gauge1_->palette();
    palette.setColor(QPalette::Highlight, StylePalette(Theme()).color(QPalette::Highlight));
    gauge1_->setPalette(palette);
}

} // namespace tarn
