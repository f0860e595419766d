/*
 * Connects a drawing viewer to its magnifier and pan windows. The constructor installs handlers
 * that capture the viewer, so painting, zooming and panning asked for in a sub-window come back
 * here and act on the main view. In the other direction, the update methods push the current
 * centre, visible rectangle and zoom to the windows. Names, message targets and visibility are
 * passed on to both, and each method that uses a window first tests that it is there.
 */
#include "display/takeoff/TarnAdvVectorViewer.h"

#include "Components/oem/TarnNumbers.h"
#include "widgets/FormStyler.h"

namespace tarn {

TTarnAdvVectorViewer::TTarnAdvVectorViewer(QWidget* parent) : TTarnVectorEntityViewer(parent)
{
    FMagWindow = std::make_unique<TTarnAdvLMag>(this);
    FMagWindow->Caption = SubWindowCaption() + " Mag Window";
    ConfigureSubWindow(*FMagWindow, "Mag Window");

    FPanWindow = std::make_unique<TTarnAdvLPan>(this);
    FPanWindow->Caption = SubWindowCaption() + " Pan Window";
    ConfigureSubWindow(*FPanWindow, "Pan Window");
    FPanWindow->SetOnZoom([this](int Zoom, TObject*) {
        // The centre is read before zooming and given back to ZoomCenter, so the same drawing
        // point stays in the middle.
        const TPoint c = Center();
        ZoomCenter(c.X, c.Y, Zoom);
    });
    FPanWindow->SetOnPan([this](const TPoint& PanOrigin, TObject*) {
        PanTo({static_cast<double>(PanOrigin.X), static_cast<double>(PanOrigin.Y)});
    });
    FPanWindow->SetOnStartPan([this](TObject*) { fPanInProgress = true; });
    FPanWindow->SetOnStopPan([this](TObject*) { fPanInProgress = false; });
}

// The windows go first: their forms must not outlive the events that refer to this viewer.
TTarnAdvVectorViewer::~TTarnAdvVectorViewer()
{
    FMagWindow.reset();
    FPanWindow.reset();
}

// Gives both windows the same look, paint source and INI file; only the section keeps their saved
// settings apart. The paint handler captures this viewer, so a window set up here must not outlive
// it.
void TTarnAdvVectorViewer::ConfigureSubWindow(TTarnAdvLMagPan_Base& window,
                                              const std::string& section)
{
    // The cast gives null when the viewer's styler is not a TAdvFormStyler.
    window.FormStyler = qobject_cast<TAdvFormStyler*>(FormStyler());
    window.SetFont(Font());
    window.AppColor = AppColor();
    window.HelpContext = 0;
    window.SetINISection(section);
    window.SetINIFile(ININame());
    window.SetUseINI(true);
    window.SetUseRegistry(false);
    window.SetAllowCloseButton(true);
    window.SetOnPaintDrawing([this](QPainter& Canvas, const TRect& SrcRect, const TRect& DestRect,
                                    TObject*) { PaintDrawing(Canvas, SrcRect, DestRect); });
}

void TTarnAdvVectorViewer::PaintDrawing(QPainter& Canvas, const TRect& SrcRect,
                                        const TRect& DestRect)
{
    // Without a page source nothing is painted.
    if (TTarnLEADImage* source = LEADImage())
        source->PaintCanvas(Canvas, SrcRect, DestRect, DestRect);
}

void TTarnAdvVectorViewer::SetMagWindowVisible(bool Value)
{
    if (!FMagWindow)
        return;
    // The caption is built again at each change, since SubWindowCaption may give another text than
    // it did at construction.
    FMagWindow->Caption = SubWindowCaption() + " Mag Window";
    FMagWindow->SetVisible(Value);
    // Follows SetVisible because hiding empties the window's drawing rectangle; a window shown
    // again needs the current one.
    if (Value)
        FMagWindow->SetDrawingRect(DrawingRect());
}

double TTarnAdvVectorViewer::MagWindowZoom()
{
    // Reading the zoom always throws, so callers must not poll this as an ordinary property.
    throw eVectorViewerException("Function not yet implimented");
}

void TTarnAdvVectorViewer::SetMagWindowZoom(double)
{
    throw eVectorViewerException("Function not yet imlimented");
}

bool TTarnAdvVectorViewer::PanWindowVisible()
{
    return FPanWindow && FPanWindow->Visible();
}

void TTarnAdvVectorViewer::SetPanWindowVisible(bool Value)
{
    if (!FPanWindow)
        return;
    FPanWindow->Caption = SubWindowCaption() + " Pan Window";
    FPanWindow->SetVisible(Value);
    if (Value) {
        FPanWindow->SetDrawingRect(DrawingRect());
        // A new form starts from the component's stored pan rectangle; this replaces it at once
        // with what the viewer shows now.
        UpdatePanWindow();
    }
}

int TTarnAdvVectorViewer::PanWindowHeight()
{
    return FPanWindow ? FPanWindow->SavedHeight() : -1;
}

void TTarnAdvVectorViewer::SetPanWindowHeight(int Value)
{
    if (FPanWindow)
        FPanWindow->SetSavedHeight(Value);
}

int TTarnAdvVectorViewer::PanWindowWidth()
{
    return FPanWindow ? FPanWindow->SavedWidth() : -1;
}

void TTarnAdvVectorViewer::SetPanWindowWidth(int Value)
{
    if (FPanWindow)
        FPanWindow->SetSavedWidth(Value);
}

void TTarnAdvVectorViewer::HideWindows()
{
    // AllowShowHide guards hiding and restoring alike, so when it refuses, both windows stay as
    // they are. CloseWindows does not ask it.
    if (!AllowShowHide())
        return;
    if (FMagWindow)
        FMagWindow->SetVisible(false);
    if (FPanWindow)
        FPanWindow->SetVisible(false);
}

void TTarnAdvVectorViewer::RestoreWindows()
{
    if (!AllowShowHide())
        return;
    if (FPanWindow)
        FPanWindow->Restore();
    if (FMagWindow)
        FMagWindow->Restore();
}

void TTarnAdvVectorViewer::CloseWindows()
{
    // The two pointers have different types; the casts give the list one common type, and a null
    // pointer stays null.
    for (TTarnAdvLMagPan_Base* window : {static_cast<TTarnAdvLMagPan_Base*>(FMagWindow.get()),
                                         static_cast<TTarnAdvLMagPan_Base*>(FPanWindow.get())}) {
        if (!window)
            continue;
        window->CloseWindow();
        window->SetVisible(false);
    }
}

void TTarnAdvVectorViewer::SetININame(const std::string& Value)
{
    // The base class takes the name first, then both windows follow, so that viewer and windows
    // use the same file.
    TTarnVectorEntityViewer::SetININame(Value);
    if (FMagWindow)
        FMagWindow->SetINIFile(Value);
    if (FPanWindow)
        FPanWindow->SetINIFile(Value);
}

void TTarnAdvVectorViewer::SetMagPanMessageHandle(QObject* Value)
{
    TTarnVectorEntityViewer::SetMagPanMessageHandle(Value);
    if (FMagWindow)
        FMagWindow->SetMessageHandle(Value);
    if (FPanWindow)
        FPanWindow->SetMessageHandle(Value);
}

void TTarnAdvVectorViewer::UpdateMagWindow(const TTarnRealPoint& AMagCenter)
{
    // The base class handles the point first. The magnifier ignores it while it has no form.
    TTarnVectorEntityViewer::UpdateMagWindow(AMagCenter);
    if (FMagWindow)
        FMagWindow->PanTo(AMagCenter.X, AMagCenter.Y);
}

void TTarnAdvVectorViewer::UpdatePanWindow()
{
    // The pan window takes a whole zoom number, so the scale is rounded: 66.6 is passed as 67. The
    // main view keeps its exact scale.
    if (FPanWindow)
        FPanWindow->SetPanRectZoom(PanRect(), static_cast<int>(Round(Scale())));
}

} // namespace tarn
