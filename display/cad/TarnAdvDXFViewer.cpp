/*
 * Ties a CAD viewer to its own pan and magnifier windows. View changes go out through
 * UpdatePanWindow and UpdateMagWindow; requests from the pan window come back through the events
 * set in the constructor and end in TarnCPanPan and TarnCPanZoom. ChangeBuffer hands both windows
 * the same shared drawing, while each keeps its own view of it. Most setters call the base first
 * and then pass the value on, so that the windows follow the viewer's settings.
 */
#include "display/cad/TarnAdvDXFViewer.h"

#include <algorithm>

namespace tarn {

TTarnAdvDXFViewer::TTarnAdvDXFViewer(QWidget* parent)
    : TTarnDXFViewer_Base(parent), fTarnCPan(std::make_unique<TTarnAdvCPan>(this)),
      fTarnCMag(std::make_unique<TTarnAdvCMag>(this))
{
    SetViewerType(tv_CAD);
    fTarnCPan->SetInvertVertical(false);
    // The two windows use separate INI sections, which keeps their entries apart in the one file
    // that SetININame gives to both.
    fTarnCPan->SetINISection("Pan Window");
    fTarnCPan->AppColor = AppColor();
    fTarnCMag->SetInvertVertical(true);
    fTarnCMag->SetINISection("Mag Window");
    fTarnCMag->AppColor = AppColor();

    fTarnCMag->SetAllowCloseButton(true);
    fTarnCMag->SetMessageHandle(MagPanMessageHandle());
    // The pan window's ShowWindow throws unless OnPan, OnResize and OnZoom are all assigned, so
    // they are set here, before it can be shown.
    fTarnCPan->OnPan = [this](const TFPoint& p, TObject* sender) { TarnCPanPan(p, sender); };
    fTarnCPan->OnResize = [this](TObject*) { Invalidate(); };
    fTarnCPan->OnZoom = [this](double zoom, TObject*) { TarnCPanZoom(zoom); };
    fTarnCPan->SetAllowCloseButton(true);
    fTarnCPan->SetMessageHandle(MagPanMessageHandle());
}

TTarnAdvDXFViewer::~TTarnAdvDXFViewer()
{
    // The windows go first: their forms must not outlive the events that refer to this viewer.
    fTarnCPan.reset();
    fTarnCMag.reset();
}

void TTarnAdvDXFViewer::Initialize()
{
    fTarnCMag->Caption = SubWindowCaption() + " Mag. Window";
    fTarnCPan->Caption = SubWindowCaption() + " Pan Window";
    TTarnDXFViewer_Base::Initialize();
}

void TTarnAdvDXFViewer::ChangeBuffer()
{
    TTarnDXFViewer_Base::ChangeBuffer();
    // Both windows receive this same pointer, so they share one drawing with the viewer and hold
    // no copies.
    const std::shared_ptr<TGraphic> graphic = CADGraphic();
    for (TTarnAdvCMagPan_Base* window : {static_cast<TTarnAdvCMagPan_Base*>(fTarnCPan.get()),
                                         static_cast<TTarnAdvCMagPan_Base*>(fTarnCMag.get())}) {
        window->SetFileName(FileName());
        window->SetPage(PageNo());
        window->SetCADGraphic(graphic);
    }
    if (OnChangePanBuffer && fDXFImage) {
        // A changed copy is handed out: Z is cleared in it because the pan rectangle is flat, and
        // the panel's own rectangle stays as it was.
        TFRect r = fDXFImage->InitPictureRect();
        r.TopLeft.Z = 0;
        r.BottomRight.Z = 0;
        OnChangePanBuffer(r, this);
    }
}

void TTarnAdvDXFViewer::UpdatePanWindow()
{
    if (!fDXFImage)
        return;
    TTarnCustomNav* nav = fDXFImage->Navigator();
    // The panel's top left and bottom right pixels, turned into drawing points, bound the visible
    // part.
    const TTarnRealPoint p0 = fDXFImage->PointScreenToDrawing({0, 0});
    const TTarnRealPoint p1 =
        fDXFImage->PointScreenToDrawing({fDXFImage->width(), fDXFImage->height()});
    const TFRect rect = MakeFRect(p0.X, p0.Y, p1.X, p1.Y);
    // The initial scale goes first, because the pan form maps a zoom to a track bar position
    // through it and leaves the track bar alone while it is unknown. With an initial scale of 2,
    // position 50 stands for 50 * (20 - 0.4) / 100 + 0.4 = 10.2.
    fTarnCPan->SetInitialScale(nav->InitScale());
    fTarnCPan->SetZoom(nav->Scale());
    fTarnCPan->SetPanRect(rect);
    if (OnUpdatePanWindow)
        OnUpdatePanWindow(nav->Scale(), rect, this);
}

void TTarnAdvDXFViewer::UpdateMagWindow(const TTarnRealPoint& AMagCenter)
{
    fTarnCMag->PanTo(AMagCenter.X, AMagCenter.Y);
}

void TTarnAdvDXFViewer::MouseUpAt(const TTarnRealPoint& P)
{
    // The base viewer calls this at the end of a handled mouse release, after any zoom or pan, so
    // P is the drawing point under the pointer in the new view.
    UpdateMagWindow(P);
}

bool TTarnAdvDXFViewer::MagWindowVisible()
{
    return fTarnCMag->Visible();
}

void TTarnAdvDXFViewer::SetMagWindowVisible(bool Value)
{
    if (Value == fTarnCMag->Visible())
        return;
    // Set before the window is shown, since the zoom mapping of the new form depends on it.
    if (fDXFImage)
        fTarnCMag->SetInitialScale(fDXFImage->Navigator()->InitScale());
    fTarnCMag->SetVisible(Value);
}

double TTarnAdvDXFViewer::MagWindowZoom()
{
    return fTarnCMag->Zoom();
}

void TTarnAdvDXFViewer::SetMagWindowZoom(double Value)
{
    fTarnCMag->SetZoom(Value);
}

bool TTarnAdvDXFViewer::PanWindowVisible()
{
    return fTarnCPan->Visible();
}

void TTarnAdvDXFViewer::SetPanWindowVisible(bool Value)
{
    if (Value == fTarnCPan->Visible())
        return;
    // Showing needs no permission, but hiding does: without AllowShowHide a request to hide leaves
    // the window open.
    if (Value)
        fTarnCPan->SetVisible(true);
    else if (AllowShowHide())
        fTarnCPan->SetVisible(false);
    // After hiding, the component still stores the zoom and rectangle, and the next form starts
    // from them.
    UpdatePanWindow();
}

int TTarnAdvDXFViewer::PanWindowHeight()
{
    return fTarnCPan->SavedHeight();
}

// Kept on the component so that a size restored before the window is first shown is not lost.
void TTarnAdvDXFViewer::SetPanWindowHeight(int Value)
{
    fTarnCPan->SetSavedHeight(Value);
}

int TTarnAdvDXFViewer::PanWindowWidth()
{
    return fTarnCPan->SavedWidth();
}

void TTarnAdvDXFViewer::SetPanWindowWidth(int Value)
{
    fTarnCPan->SetSavedWidth(Value);
}

void TTarnAdvDXFViewer::HideWindows()
{
    if (!AllowShowHide())
        return;
    fTarnCPan->SetVisible(false);
    fTarnCMag->SetVisible(false);
}

void TTarnAdvDXFViewer::RestoreWindows()
{
    if (!AllowShowHide())
        return;
    fTarnCPan->Restore();
    fTarnCMag->Restore();
}

void TTarnAdvDXFViewer::CloseWindows()
{
    // Unlike HideWindows, this does not ask AllowShowHide.
    fTarnCPan->CloseWindow();
    fTarnCMag->CloseWindow();
}

void TTarnAdvDXFViewer::SetEntitySnap(bool Value)
{
    TTarnDXFViewer_Base::SetEntitySnap(Value);
    // Object snap in the magnifier serves two settings and stays on while either of them is.
    // Switching entity snap off while entity selection is enabled therefore leaves it on. The
    // getters are read after the base has stored the new value.
    fTarnCMag->SetObjectSnap(EntitySnap() || SelectEntityEnable());
}

void TTarnAdvDXFViewer::SetSelectEntityEnable(bool Value)
{
    TTarnDXFViewer_Base::SetSelectEntityEnable(Value);
    fTarnCMag->SetObjectSnap(EntitySnap() || SelectEntityEnable());
}

void TTarnAdvDXFViewer::SetPanContDisplay(bool Value)
{
    TTarnDXFViewer_Base::SetPanContDisplay(Value);
    fTarnCPan->SetContinuousPanning(Value);
}

void TTarnAdvDXFViewer::SetFont(QFont* Value)
{
    TTarnDXFViewer_Base::SetFont(Value);
    fTarnCPan->SetFont(Value);
    fTarnCMag->SetFont(Value);
}

void TTarnAdvDXFViewer::SetFormStyler(TAdvFormStyler* Value)
{
    TTarnDXFViewer_Base::SetFormStyler(Value);
    fTarnCPan->FormStyler = Value;
    fTarnCMag->FormStyler = Value;
}

void TTarnAdvDXFViewer::SetININame(const std::string& Value)
{
    TTarnDXFViewer_Base::SetININame(Value);
    fTarnCPan->SetINIFile(Value);
    fTarnCMag->SetINIFile(Value);
}

void TTarnAdvDXFViewer::SetUseRegistry(bool Value)
{
    TTarnDXFViewer_Base::SetUseRegistry(Value);
    fTarnCPan->SetUseRegistry(Value);
    fTarnCMag->SetUseRegistry(Value);
}

void TTarnAdvDXFViewer::SetMagPanMessageHandle(QObject* Value)
{
    TTarnDXFViewer_Base::SetMagPanMessageHandle(Value);
    fTarnCPan->SetMessageHandle(Value);
    fTarnCMag->SetMessageHandle(Value);
}

void TTarnAdvDXFViewer::SetRegistryKey(const std::string& Value)
{
    TTarnDXFViewer_Base::SetRegistryKey(Value);
    // Each window gets a subkey of its own, so their entries do not overwrite each other: a key
    // "A" gives "A\Pan Window" and "A\Mag Window".
    fTarnCPan->SetRegKey(Value + "\\Pan Window");
    fTarnCMag->SetRegKey(Value + "\\Mag Window");
}

void TTarnAdvDXFViewer::UpdateLayout()
{
    TTarnDXFViewer_Base::UpdateLayout();
    // The windows show the same drawing in panels of their own, which have to be repainted
    // separately. A window that is not shown has no form and is skipped.
    for (TTarnAdvCMagPan_Base* window : {static_cast<TTarnAdvCMagPan_Base*>(fTarnCPan.get()),
                                         static_cast<TTarnAdvCMagPan_Base*>(fTarnCMag.get())})
        if (TfrmAdvCMagPan_Base* form = window->CADWindow())
            form->PaintBox1->Invalidate();
}

void TTarnAdvDXFViewer::ZoomProject(const TTarnRealPoint& AOrigin, const TTarnRealPoint& AExtents,
                                    int ADrawingIndex)
{
    if (!fDXFImage)
        return;
    const double left = AOrigin.X, top = AOrigin.Y;
    // Drawing Y grows upwards, so the extent is subtracted: origin (100, 200) with extents (50,
    // 80) gives left 100, right 150, top 200 and bottom 120.
    const double right = AOrigin.X + AExtents.X, bottom = AOrigin.Y - AExtents.Y;
    TRect r;
    if (ADrawingIndex < 1) {
        const TPoint a = PointDrawingToScreen({left, bottom});
        const TPoint b = PointDrawingToScreen({right, top});
        r = {a.X, a.Y, b.X, b.Y};
    } else {
        // In a rotated drawing two opposite corners need not bound the rectangle on the screen, so
        // all four are converted and the box around them is taken.
        const TPoint c[] = {PointDrawingToScreen({left, top}), PointDrawingToScreen({right, top}),
                            PointDrawingToScreen({right, bottom}),
                            PointDrawingToScreen({left, bottom})};
        r = {c[0].X, c[0].Y, c[0].X, c[0].Y};
        for (const TPoint& p : c) {
            r.Left = std::min(r.Left, p.X);
            r.Right = std::max(r.Right, p.X);
            // Top takes the largest screen Y and Bottom the smallest, in line with the branch
            // above, where the lower drawing corner supplies Top. Corners at (10, 40), (10, 90),
            // (60, 90) and (60, 40) give Left 10, Right 60, Top 90 and Bottom 40.
            r.Top = std::max(r.Top, p.Y);
            r.Bottom = std::min(r.Bottom, p.Y);
        }
    }
    fDXFImage->ZoomToProject(r);
}

} // namespace tarn
