/*
 * Builds the window from nested panels and turns Qt's show, activation, close and key events into
 * steps of the work object it inherits. Showing it posts the start of the work, which then
 * occupies the interface thread, so the status and gauge updates process messages themselves to
 * appear meanwhile. The geometry rests in LayoutControls, which uses the controls without null
 * tests and so must not run before the constructor has created them.
 */
#include "widgets/BusyForm.h"

#include "platform/qt/QtConvert.h"
#include "widgets/Hourglass.h"
#include "widgets/ScreenInfo.h"

#include "platform/core/MsgDlg.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace tarn {

namespace {

constexpr int kBusyBorder = 8;
constexpr int kBusyCancelRowHeight = 49;
constexpr int kBusyGaugeRowHeight = 17;
constexpr int kBusyGlyph = 64;

} // namespace

TdlgBusy::TdlgBusy(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      TBusyWork(*this, *this)
{
    setWindowTitle("Calculating");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    QFont f("Tahoma");
    f.setPixelSize(11);
    setFont(f);

    mainPanel_ = new QFrame(this);
    mainPanel_->setObjectName("pnlMain");
    mainPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A lowered panel's lit edges (right and bottom) are drawn in the light colour, which on
    // the white window would not show.
    QPalette mp = mainPanel_->palette();
    mp.setColor(QPalette::Light, QColor(192, 192, 192));
    mainPanel_->setPalette(mp);
    hourglass_ = new THourglassView(mainPanel_);
    pleaseWait_ = new QLabel("Please wait.", mainPanel_);
    pleaseWait_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label3_ = new QLabel(mainPanel_);
    label3_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label3_->setWordWrap(true);
    panel1_ = new QFrame(mainPanel_);
    NewGauge(panel1_);
    QPalette gp = gauge1_->palette();
    gp.setColor(QPalette::Highlight, ToQColor(clNavy));
    gauge1_->setPalette(gp);
    panel1_->hide();

    panel2_ = new QFrame(this);
    btnCancel_ = new QPushButton("Cancel", panel2_);
    btnCancel_->setAutoDefault(false);
    NewCancelLabel(panel2_);
    connect(btnCancel_, &QPushButton::clicked, this, &TdlgBusy::CancelClick);

    // The main panel gets 396 by 225 inside the border, so the window is 412 by 241. The layout is
    // called directly because Qt defers the resize event of a hidden window.
    resize(396 + 2 * kBusyBorder, 225 + 2 * kBusyBorder);
    LayoutControls();
}

void TdlgBusy::PlaceWindow()
{
    CentreWindow(*this, ScreenCenter ? nullptr : ApplicationMainForm());
}

// The plain window shows every step of the gauge at once.
void TdlgBusy::ProgressChanged()
{
    ProcessMessages();
}

bool TdlgBusy::ProgressVisible() const
{
    // isHidden rather than isVisible, so the answer is right even while the window itself is not
    // on screen.
    return !panel1_->isHidden();
}

void TdlgBusy::SetProgressVisible(bool value)
{
    panel1_->setVisible(value);
    LayoutControls();
}

void TdlgBusy::SetCancelVisible(bool value)
{
    // The height changes only on a real change of value, so repeated calls do not add up: 241
    // becomes 290 with the row and 241 again without it.
    if (value != cancelVisible_) {
        cancelVisible_ = value;
        panel2_->setVisible(value);
        resize(width(), height() + (value ? kBusyCancelRowHeight : -kBusyCancelRowHeight));
        LayoutControls();
    }
    // Done even when the value is unchanged: a run after a cancelled one must show the button
    // again in place of the "Cancelling" label.
    lblCancel_->hide();
    btnCancel_->show();
}

void TdlgBusy::SetStatusMessage(const std::string& text)
{
    label3_->setText(ToQString(text));
    label3_->setGeometry(0, label3_->y(), mainPanel_->contentsRect().width(), label3_->height());
    ProcessMessages();
}

void TdlgBusy::CancelClick()
{
    MarkCancelled(*btnCancel_);
}

void TdlgBusy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activation_.Shown();
    FormActivate();
}

bool TdlgBusy::event(QEvent* event)
{
    if (activation_.Activates(*event, isVisible()))
        FormActivate();
    return QDialog::event(event);
}

// Every activation: a window whose work has not started yet gets its start message.
void TdlgBusy::FormActivate()
{
    lblCancel_->hide();
    // Showing and activation may both come here before the work starts; PostStart ignores a
    // request while one is pending, so the work starts once.
    if (!Executing())
        PostStart();
}

void TdlgBusy::closeEvent(QCloseEvent* event)
{
    // QDialog's own handler would call reject, which here only presses Cancel, so the window is
    // ended directly with mrCancel.
    event->accept();
    done(mrCancel);
}

void TdlgBusy::reject()
{
    // Once Cancel has been pressed its button is hidden, so a second Escape does nothing.
    if (btnCancel_->isVisibleTo(this) && cancelVisible_)
        btnCancel_->click();
}

void TdlgBusy::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

void TdlgBusy::LayoutControls()
{
    const QRect client = rect().adjusted(kBusyBorder, kBusyBorder, -kBusyBorder, -kBusyBorder);
    // One past the last row, so heights are plain differences. With the Cancel row in a window 290
    // high, bottom goes from 282 to 233 and the main panel keeps its 225 pixels.
    int bottom = client.bottom() + 1;
    if (cancelVisible_) {
        panel2_->setGeometry(client.left(), bottom - kBusyCancelRowHeight, client.width(),
                             kBusyCancelRowHeight);
        bottom -= kBusyCancelRowHeight;
        const int bw = 75;
        const int bh = 25;
        btnCancel_->setGeometry((client.width() - bw) / 2, (kBusyCancelRowHeight - bh) / 2, bw, bh);
        lblCancel_->setGeometry(0, 0, client.width(), kBusyCancelRowHeight);
    }
    mainPanel_->setGeometry(client.left(), client.top(), client.width(), bottom - client.top());
    const QRect inner = mainPanel_->contentsRect();
    const int w = inner.width();
    hourglass_->setGeometry(inner.left() + (w - kBusyGlyph) / 2, inner.top() + 8, kBusyGlyph,
                            kBusyGlyph);
    pleaseWait_->setGeometry(inner.left(), 8 + kBusyGlyph + 4, w, 18);
    const int gaugeTop = inner.bottom() + 1 - kBusyGaugeRowHeight - 8;
    const int statusTop = pleaseWait_->geometry().bottom() + 5;
    // The status text reaches down to the gauge when that is shown, otherwise almost to the
    // panel's bottom edge; SetProgressVisible therefore lays out again.
    const int statusBottom = panel1_->isHidden() ? inner.bottom() - 4 : gaugeTop - 4;
    label3_->setGeometry(inner.left(), statusTop, w, std::max(0, statusBottom - statusTop));
    panel1_->setGeometry(inner.left() + 8, gaugeTop, std::max(0, w - 16), kBusyGaugeRowHeight);
    gauge1_->setGeometry(0, 0, panel1_->width(), kBusyGaugeRowHeight);
}

} // namespace tarn
