/*
 * Builds a small tool window around the dialog base's main area, with a zoom bar docked below it,
 * and keeps its size between showings. Closing stores the current size, and the next activation
 * hands it to the position saver before the base class places the window. Each resize event
 * restarts a one-second timer, so the timer event comes only once the size has settled.
 */
#include "display/frmAdvMagPan_Base.h"

#include "display/AdvTrackBar.h"
#include "display/PostedMessage.h"
#include "widgets/AdvPanel.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QEvent>
#include <QLabel>

namespace tarn {

namespace {

constexpr int kPanelHeight = 26;

} // namespace

TfrmAdvMagPan_Base::TfrmAdvMagPan_Base(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    BorderStyle = bsSizeToolWin;
    ApplyWindowFlags();
    setWindowTitle("Mag/Pan Window");
    btnOK->hide();
    btnCancel->hide();

    Panel1 = new TAdvPanel(pnlDialog);
    Panel1->SetColor(clWhite);
    Panel1->resize(Panel1->width(), kPanelHeight);
    SetAlign(Panel1, alBottom);
    // The main area was aligned first; aligned again it fills what the panel leaves.
    pnlDlgMain->setParent(nullptr);
    pnlDlgMain->setParent(pnlDialog);
    pnlDlgMain->show();

    Label1 = new QLabel("Zoom:", Panel1);
    Label1->adjustSize();
    Label1->move(8, (kPanelHeight - Label1->height()) / 2);
    TrackBar1 = new TAdvTrackBar(Panel1);
    TrackBar1->SetRange(0, 100);
    TrackBar1->SetFrequency(5);
    TrackBar1->setToolTip(QString());
    TrackBar1->setGeometry(Label1->width() + 16, 0, 100, kPanelHeight);
    // The filter goes in once Label1 and TrackBar1 exist, because Panel1Resize uses both.
    Panel1->installEventFilter(this);

    resize(262, 188);
    PosSaver->DefaultWidth = 262;
    PosSaver->DefaultHeight = 188;
    AlignControls(this);
    // Qt holds back the resize events of a hidden widget, so the first layout of the bar is called
    // directly.
    Panel1Resize();

    fTimResize.OnTimer = [this](TObject*) { Guarded([this] { timResizeTimer(); }); };
    fTimResize.Start();
    fHaveShown = false;
    UpdateSaverEnabled();
}

TfrmAdvMagPan_Base::~TfrmAdvMagPan_Base() = default;

QWidget* TfrmAdvMagPan_Base::MainArea() const
{
    return pnlDlgMain;
}

void TfrmAdvMagPan_Base::ApplyWindowFlags()
{
    // CustomizeWindowHint drops Qt's default title bar buttons, so a close button appears only
    // when its hint is added below.
    Qt::WindowFlags flags =
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;
    if (FAllowCloseButton)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const bool shown = isVisible();
    setWindowFlags(flags);
    // Changing the flags hides a shown window.
    if (shown)
        show();
}

void TfrmAdvMagPan_Base::SetAllowCloseButton(bool Value)
{
    FAllowCloseButton = Value;
    ApplyWindowFlags();
}

bool TfrmAdvMagPan_Base::ShowTrackBar() const
{
    // isHidden reports the panel's own state, so the answer holds even while the window itself is
    // not shown.
    return !Panel1->isHidden();
}

void TfrmAdvMagPan_Base::SetShowTrackBar(bool Value)
{
    Panel1->setVisible(Value);
    AlignControls(this);
}

void TfrmAdvMagPan_Base::SetINIFile(const std::string& fileName)
{
    TdlgAdvBaseNP::SetINIFile(fileName);
    UpdateSaverEnabled();
}

void TfrmAdvMagPan_Base::SetRegKey(const std::string& key)
{
    TdlgAdvBaseNP::SetRegKey(key);
    UpdateSaverEnabled();
}

void TfrmAdvMagPan_Base::SetUseINI(bool useIni)
{
    TdlgAdvBaseNP::SetUseINI(useIni);
    UpdateSaverEnabled();
}

void TfrmAdvMagPan_Base::UpdateSaverEnabled()
{
    // A registry key does not help in INI mode, nor a file name in registry mode, so each of the
    // three setters evaluates this again.
    PosSaver->SetEnabled(UseINI() ? !INIFile().empty() : !RegKey().empty());
}

void TfrmAdvMagPan_Base::FormShow()
{
    TdlgAdvBaseNP::FormShow();
    fHaveShown = true;
    // Cleared at each showing, so the program has to set it after the window is shown for its own
    // close to go unposted.
    FProgramClose = false;
}

// The stored size goes into the placement the first activation applies; a window placed
// from saved settings (or placed for the first time) loses the 28 pixels of its caption.
void TfrmAdvMagPan_Base::FormActivate()
{
    if (FSavedHeight != -1 && FSavedWidth != -1) {
        PosSaver->SetWindowHeight(FSavedHeight);
        PosSaver->SetWindowWidth(FSavedWidth);
        if (PosSaver->FirstRestore() || HeightAdjusted())
            PosSaver->AdjustWindowHeight(-28);
    }
    TdlgAdvBaseNP::FormActivate();
    // After one activation the placement stays off until FormCloseQuery turns it on, so switching
    // back to the window does not place it again.
    PosSaver->UsePlacement = false;
}

void TfrmAdvMagPan_Base::FormCloseQuery(bool& canClose)
{
    FSavedHeight = height();
    FSavedWidth = width();
    TdlgAdvBaseNP::FormCloseQuery(canClose);
    PosSaver->UsePlacement = true;
}

void TfrmAdvMagPan_Base::done(int result)
{
    const bool wasShown = isVisible();
    TdlgAdvBaseNP::done(result);
    // The message goes out only when this call took the window from shown to hidden; a refused
    // close or a second call posts nothing.
    if (wasShown && !isVisible() && !FProgramClose)
        PostMessage(FMessageHandle.data(), kMagPanClosedMessage, 0, 0);
}

void TfrmAdvMagPan_Base::FormResize()
{
    fTimResize.Stop();
    fTimResize.SetInterval(1000);
    fTimResize.Start();
}

void TfrmAdvMagPan_Base::timResizeTimer()
{
    fTimResize.Stop();
}

void TfrmAdvMagPan_Base::Panel1Resize()
{
    // With a label 40 wide and a panel 250 wide the bar starts at 56 and is 250 - 56 - 8 = 186
    // wide, with a tick every 5. Below a panel width of 240 the ticks are every 10.
    TrackBar1->move(Label1->width() + 16, TrackBar1->y());
    TrackBar1->resize(Panel1->width() - TrackBar1->x() - 8, TrackBar1->height());
    TrackBar1->SetFrequency(Panel1->width() >= 240 ? 5 : 10);
}

void TfrmAdvMagPan_Base::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBaseNP::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

bool TfrmAdvMagPan_Base::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        Guarded([this] { Panel1Resize(); });
    return TdlgAdvBaseNP::eventFilter(watched, event);
}

} // namespace tarn
