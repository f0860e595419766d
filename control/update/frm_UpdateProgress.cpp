/*
 * Shows the progress of a download and records a wish to cancel it. The downloader feeds the
 * setters, and SetProgress runs the event loop so that a click can set the flag behind Cancel().
 * That flag is not reset, so a form serves one download. Vertical layout is done on show from the
 * font height, horizontal layout on each resize.
 */
#include "control/update/frm_UpdateProgress.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/core/MsgDlg.h"
#include "widgets/FormStyler.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvLabel.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace tarn {

namespace {

constexpr int kProgressMargin = 8;
// The system's glow-button size; on show the width becomes 2.3 times the height.
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 33;

} // namespace

Tfrm_UpdateProgress::Tfrm_UpdateProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName("frm_UpdateProgress");
    setWindowTitle("Download Progress");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblFileName = new TTarnAdvLabel(this);
    lblFileName->move(kProgressMargin, kProgressMargin);
    lblProgress = new TTarnAdvLabel(this);
    pbDownload = new QProgressBar(this);
    pbDownload->setTextVisible(false);
    pbDownload->setMinimum(0);
    pbDownload->setValue(0);
    btnCancel = new TTarnAdvGlowButton("Cancel", this);
    btnCancel->SetModalResult(mrCancel);
    // Sized as designed, not left to the size hint that showing would give it.
    btnCancel->resize(kButtonWidth, kButtonHeight);
    connect(btnCancel, &QPushButton::clicked, this, [this] { fCancel = true; });
    afsProgress = new TAdvFormStyler(this);
}

void Tfrm_UpdateProgress::SetFileName(const std::string& fileName)
{
    lblFileName->setText(QString::fromStdString(fileName));
    lblFileName->adjustSize();
}

// A maximum of 0 would turn the bar into Qt's busy indicator; without a known size the default of
// 100 stays.
void Tfrm_UpdateProgress::SetFileSize(int kilobytes)
{
    if (kilobytes > 0)
        pbDownload->setMaximum(kilobytes);
}

// With a maximum of 30000, a value of 30001 is shown as 30000. Other event handlers can run before
// this method returns, so callers must expect their state to change.
void Tfrm_UpdateProgress::SetProgress(int kilobytes)
{
    // The bar keeps its position within its range; the line shows that position.
    pbDownload->setValue(std::clamp(kilobytes, pbDownload->minimum(), pbDownload->maximum()));
    lblProgress->setText(
        QString("Downloaded %1 of %2 KB.").arg(pbDownload->value()).arg(pbDownload->maximum()));
    lblProgress->adjustSize();
    QCoreApplication::processEvents();
}

void Tfrm_UpdateProgress::showEvent(QShowEvent* event)
{
    const int h = lblFileName->fontMetrics().height();
    const int buttonHeight = btnCancel->height();
    // A height of 33 gives 75.9, rounded to 76. The height is kept, so showing the form again does
    // not widen the button further.
    btnCancel->resize(static_cast<int>(Round(2.3 * buttonHeight)), buttonHeight);
    // For a font height of 16 the lines start at 8 and 32, the bar at 56 and a 33 high button at
    // 96, which makes the form 96 + 33 + 8 = 137 high.
    lblFileName->move(kProgressMargin, kProgressMargin);
    lblProgress->move(kProgressMargin, h + 16);
    pbDownload->setGeometry(kProgressMargin, 2 * h + 24, pbDownload->width(), 2 * h);
    btnCancel->move(btnCancel->x(), 4 * h + 32);
    const int width = ScreenMetrics().PixelsPerInch < 96 ? 300 : 400;
    setFixedSize(width, 4 * h + buttonHeight + 40);
    CentreWindow(*this, ApplicationMainForm());
    // The native window is needed for the signal, and the flag keeps a second show from connecting
    // twice.
    if (QWindow* w = windowHandle(); w != nullptr && !screenHooked_) {
        screenHooked_ = true;
        connect(w, &QWindow::screenChanged, this, [this](QScreen* screen) {
            if (screen != nullptr)
                HandleDpiChanged(geometry());
        });
    }
    QDialog::showEvent(event);
}

void Tfrm_UpdateProgress::HandleDpiChanged(const QRect& suggested)
{
    // Moves the fixed limits as well; a plain resize could not leave the size set on show.
    setFixedSize(suggested.size());
    move(suggested.topLeft());
}

void Tfrm_UpdateProgress::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

void Tfrm_UpdateProgress::ArrangeControls()
{
    pbDownload->resize(width() - 2 * kProgressMargin, pbDownload->height());
    btnCancel->move((width() - btnCancel->width()) / 2, btnCancel->y());
}

} // namespace tarn
