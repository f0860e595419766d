#include "display/cad/TarnAdvCMagPan_Base.h"

#include "Components/oem/TarnNumbers.h"
#include "display/cad/CadWindowMessages.h"
#include "model/TarnScreenConst.h"
#include "ui/base/AdvPanel.h"
#include "ui/base/AlignLayout.h"
#include "ui/base/FormPosSaver.h"
#include "ui/base/TarnAdvGlowButton.h"
#include "ui/base/TarnAdvGroupBox.h"
#include "ui/base/TarnAdvLabel.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QSlider>
#include <cmath>

namespace tarn {

// ---- Form -------------------------------------------------------------------------------------

TfrmAdvCMagPan_Base::TfrmAdvCMagPan_Base(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    BorderStyle = bsSizeToolWin;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    UpdateBorderIcons();
    resize(262, 188);
    btnOK->hide();
    btnCancel->hide();

    Panel1 = new TAdvPanel(pnlDialog);
    Panel1->SetColor(clWhite);
    Panel1->resize(Panel1->width(), 26);
    SetAlign(Panel1, alBottom);
    Label1 = new TTarnAdvLabel(Panel1);
    Label1->SetCaption("Zoom:");
    Label1->SetAutoSize(true);
    Label1->move(8, 6);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setToolTip(QString());
    Panel1->installEventFilter(this);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int) { TrackBar1Change(); });

    PaintBox1 = new TTarnsgImage(pnlDlgMain);
    PaintBox1->Navigator()->Color = clWhite;
    PaintBox1->SetShowScrollBars(false);
    PaintBox1->hide();
    SetAlign(PaintBox1, alClient);
    AlignControls(this);

    timResize.OnTimer = [this](TObject*) { TimerElapsed(); };
    timResize.Start();

    fZoomChange = true;
    TrackBar1->setMaximum(100);
    TrackBar1->setMinimum(1);
    SetTrackBarPosition(10);
    fZoomChange = false;
    Panel1Resize();
}

TfrmAdvCMagPan_Base::~TfrmAdvCMagPan_Base()
{
    timResize.OnTimer = nullptr;
    timResize.Stop();
}

void TfrmAdvCMagPan_Base::UpdateBorderIcons()
{
    Qt::WindowFlags flags =
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (FAllowCloseButton)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const bool shown = isVisible();
    setWindowFlags(flags);
    // Changing the flags hides a shown window.
    if (shown)
        show();
}

void TfrmAdvCMagPan_Base::SetAllowCloseButton(bool Value)
{
    if (FAllowCloseButton == Value)
        return;
    FAllowCloseButton = Value;
    UpdateBorderIcons();
}

bool TfrmAdvCMagPan_Base::ShowTrackBar() const
{
    return !Panel1->isHidden();
}

void TfrmAdvCMagPan_Base::SetShowTrackBar(bool Value)
{
    Panel1->setVisible(Value);
    AlignControls(this);
}

void TfrmAdvCMagPan_Base::SetInitialScale(double Value)
{
    FInitialScale = Value;
    FMinScale = Value / 5;
    FScaleFactor = (10 * Value - Value / 5) / 100;
}

double TfrmAdvCMagPan_Base::TrackBarPosition() const
{
    return TrackBar1->value();
}

void TfrmAdvCMagPan_Base::SetTrackBarPosition(double Value)
{
    if (Value < 0)
        TrackBar1->setValue(1);
    else if (Value > 100)
        TrackBar1->setValue(100);
    else
        TrackBar1->setValue(static_cast<int>(Round(Value)));
}

double TfrmAdvCMagPan_Base::Zoom() const
{
    return TrackBar1->value() * FScaleFactor + FMinScale;
}

void TfrmAdvCMagPan_Base::SetZoom(double Value)
{
    if (fZoomChange)
        return;
    // Before the viewer has told its scale (a new pan window receives its zoom first) no
    // position stands for a zoom: the track bar stays.
    if (FScaleFactor == 0 || !std::isfinite(Value))
        return;
    fZoomChange = true;
    SetTrackBarPosition(static_cast<double>(Round((Value - FMinScale) / FScaleFactor)));
    fZoomChange = false;
}

QPaintDevice* TfrmAdvCMagPan_Base::HDC() const
{
    return PaintBox1->Canvas();
}

void TfrmAdvCMagPan_Base::SetCADGraphic(std::shared_ptr<TGraphic> Value)
{
    PaintBox1->BeginUpdate();
    struct TEnd {
        TTarnsgImage* Panel;
        ~TEnd() { Panel->EndUpdate(); }
    } end{PaintBox1};
    TTarnCustomNav* nav = PaintBox1->Navigator();
    SetAlign(PaintBox1, alClient);
    nav->SetGraphic(nullptr);
    nav->VportOpened = false;
    if (!Value)
        return;
    nav->Clear();
    nav->SetGraphic(std::move(Value));
    TsgCADImage* image = PaintBox1->Image();
    if (!image)
        return;
    if (DrawingFileType(FFileName) == bsft_CAD2 && FPage >= 0 && FPage < image->LayoutsCount())
        image->SetCurrentLayout(image->Layouts(FPage));
    PaintBox1->OpenDrawing();
    image->IsShowLineWeight = true;
    image->DrawMode = dmNormal;
    image->UseWinEllipse = true;
    image->BackgroundColor = clWhite;
    image->CustomDraw = false;
    const TFRect r = nav->ViewingRect();
    fDrawingHeight = static_cast<double>(Round(r.TopLeft.Y - r.BottomRight.Y));
    fDrawingWidth = static_cast<double>(Round(r.BottomRight.X - r.TopLeft.X));
    timResize.Stop();
    timResize.SetInterval(1000);
    timResize.Start();
}

void TfrmAdvCMagPan_Base::FormShow()
{
    TdlgAdvBaseNP::FormShow();
    fHaveShown = true;
    FProgramClose = false;
    PostWindowMessage(this, wmCMagPanStart);
}

void TfrmAdvCMagPan_Base::DeferredStart()
{
    fZoomChange = true;
    if (PaintBox1->Navigator()->Graphic())
        FitView();
    FMaxZoom = PaintBox1->Navigator()->InitScale() * 50;
    PaintBox1->show();
    AlignControls(this);
    fZoomChange = false;
}

// Sizes here are client sizes on both sides, so the saved size is applied as it stands.
void TfrmAdvCMagPan_Base::FormActivate()
{
    if (FSavedWidth != -1 && FSavedHeight != -1) {
        PosSaver->SetWindowHeight(FSavedHeight);
        PosSaver->SetWindowWidth(FSavedWidth);
    }
    TdlgAdvBaseNP::FormActivate();
    PosSaver->UsePlacement = false;
}

void TfrmAdvCMagPan_Base::FormCloseQuery(bool& canClose)
{
    FSavedHeight = height();
    FSavedWidth = width();
    TdlgAdvBaseNP::FormCloseQuery(canClose);
    PosSaver->UsePlacement = true;
}

//   [Pan Window]
//   Magnifier Zoom=10
void TfrmAdvCMagPan_Base::PosSaverRestoring(TObject* sender)
{
    TdlgAdvBaseNP::PosSaverRestoring(sender);
    SetTrackBarPosition(PosSaver->restoreInteger("Magnifier Zoom", 10));
}

void TfrmAdvCMagPan_Base::PosSaverSaving(TObject* sender)
{
    TdlgAdvBaseNP::PosSaverSaving(sender);
    PosSaver->saveInteger("Magnifier Zoom", TrackBar1->value());
}

void TfrmAdvCMagPan_Base::done(int result)
{
    const bool wasVisible = isVisible();
    TdlgAdvBaseNP::done(result);
    if (wasVisible && !isVisible())
        FormClose();
}

void TfrmAdvCMagPan_Base::FormClose()
{
    if (OnClose)
        OnClose(this);
    if (!FProgramClose)
        PostWindowMessage(FMessageHandle, wmMagPanClosed);
}

void TfrmAdvCMagPan_Base::TimerElapsed()
{
    // The frame is still being dragged while the left button is down.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        timResize.Stop();
        timResize.Start();
        return;
    }
    timResize.Stop();
    ResizeFinished();
}

void TfrmAdvCMagPan_Base::Panel1Resize()
{
    const int left = Label1->width() + 16;
    TrackBar1->setGeometry(left, 2, std::max(0, Panel1->width() - left - 8),
                           std::max(0, Panel1->height() - 4));
    TrackBar1->setTickInterval(Panel1->width() >= 240 ? 5 : 10);
}

bool TfrmAdvCMagPan_Base::event(QEvent* event)
{
    if (event->type() == WindowMessageType(wmCMagPanStart)) {
        DeferredStart();
        return true;
    }
    return TdlgAdvBaseNP::event(event);
}

bool TfrmAdvCMagPan_Base::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        Panel1Resize();
    return TdlgAdvBaseNP::eventFilter(watched, event);
}

void TfrmAdvCMagPan_Base::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBaseNP::resizeEvent(event);
    timResize.Stop();
    timResize.SetInterval(1000);
    timResize.Start();
    if (!fResizing) {
        timResize.Stop();
        timResize.Start();
    }
}

// ---- Component --------------------------------------------------------------------------------

TTarnAdvCMagPan_Base::TTarnAdvCMagPan_Base(QWidget* owner) : TTarnAdvBaseDlgNP(owner) {}

TTarnAdvCMagPan_Base::~TTarnAdvCMagPan_Base()
{
    // The flavours free their form in HideWindow; what is left goes with the base.
    if (PanWindow())
        PanWindow()->SetProgramClose(true);
}

TfrmAdvCMagPan_Base* TTarnAdvCMagPan_Base::PanWindow() const
{
    return static_cast<TfrmAdvCMagPan_Base*>(fForm.data());
}

void TTarnAdvCMagPan_Base::SetVisible(bool Value)
{
    if (Value)
        ShowWindow();
    else if (PanWindow())
        HideWindow();
}

void TTarnAdvCMagPan_Base::AdoptForm(TfrmAdvCMagPan_Base* form)
{
    fForm = form;
}

void TTarnAdvCMagPan_Base::ShowWindow()
{
    TfrmAdvCMagPan_Base* form = PanWindow();
    if (!form)
        return;
    InitDialog();
    form->SetAllowCloseButton(FAllowCloseButton);
    form->SetMessageHandle(FMessageHandle);
    form->SetInvertVertical(fInvertVertical);
}

void TTarnAdvCMagPan_Base::HideWindow()
{
    TfrmAdvCMagPan_Base* form = PanWindow();
    if (form && form->HaveShown())
        form->SetProgramClose(true);
}

void TTarnAdvCMagPan_Base::FreeWindow()
{
    TfrmAdvCMagPan_Base* form = PanWindow();
    if (!form)
        return;
    form->SetProgramClose(true);
    form->close();
    FreeForm();
}

void TTarnAdvCMagPan_Base::InitDialog()
{
    TTarnAdvBaseDlgNP::InitDialog();
    if (TfrmAdvCMagPan_Base* form = PanWindow()) {
        form->SetSavedHeight(FSavedHeight);
        form->SetSavedWidth(FSavedWidth);
        // A window given no settings file (or registry key) keeps no settings, instead of
        // failing to restore them when it is shown.
        form->PosSaver->SetEnabled(GetUseRegistry() ? !GetRegKey().empty() : !GetINIFile().empty());
    }
}

void TTarnAdvCMagPan_Base::CloseWindow()
{
    TfrmAdvCMagPan_Base* form = PanWindow();
    if (!form || !form->HaveShown())
        return;
    FSavedHeight = form->SavedHeight();
    FSavedWidth = form->SavedWidth();
    form->SetProgramClose(true);
    form->close();
}

void TTarnAdvCMagPan_Base::Restore()
{
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
}

void TTarnAdvCMagPan_Base::Minimize()
{
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
}

bool TTarnAdvCMagPan_Base::HaveShown() const
{
    return PanWindow() && PanWindow()->HaveShown();
}

void TTarnAdvCMagPan_Base::SetAllowCloseButton(bool Value)
{
    FAllowCloseButton = Value;
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->SetAllowCloseButton(Value);
}

void TTarnAdvCMagPan_Base::SetMessageHandle(QObject* Value)
{
    FMessageHandle = Value;
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->SetMessageHandle(Value);
}

int TTarnAdvCMagPan_Base::SavedHeight() const
{
    return PanWindow() ? PanWindow()->SavedHeight() : FSavedHeight;
}

int TTarnAdvCMagPan_Base::SavedWidth() const
{
    return PanWindow() ? PanWindow()->SavedWidth() : FSavedWidth;
}

const std::shared_ptr<TGraphic>& TTarnAdvCMagPan_Base::CADGraphic() const
{
    static const std::shared_ptr<TGraphic> none;
    return PanWindow() ? PanWindow()->CADGraphic() : none;
}

void TTarnAdvCMagPan_Base::SetCADGraphic(std::shared_ptr<TGraphic> Value)
{
    FCADGraphic = std::move(Value);
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->SetCADGraphic(FCADGraphic);
}

void TTarnAdvCMagPan_Base::SetFileName(const std::string& Value)
{
    FFileName = Value;
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->SetFileName(Value);
}

void TTarnAdvCMagPan_Base::SetPage(int Value)
{
    FPage = Value;
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->SetPage(Value);
}

void TTarnAdvCMagPan_Base::SetInitialScale(double Value)
{
    FInitialScale = Value;
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->SetInitialScale(Value);
}

double TTarnAdvCMagPan_Base::Zoom() const
{
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        fZoom = form->Zoom();
    return fZoom;
}

void TTarnAdvCMagPan_Base::SetZoom(double Value)
{
    fZoom = Value;
    if (TfrmAdvCMagPan_Base* form = PanWindow())
        form->SetZoom(Value);
}

double TTarnAdvCMagPan_Base::MaxZoom() const
{
    return PanWindow() ? PanWindow()->MaxZoom() : -1;
}

QPaintDevice* TTarnAdvCMagPan_Base::HDC() const
{
    return PanWindow() ? PanWindow()->HDC() : nullptr;
}

} // namespace tarn
