// The on-screen manager's view tools: zoom and pan tools, scroll bars, the mouse wheel, the
// layer panel for CAD layers and vector PDF pages, layouts and hatches. What belongs to the
// drawing (layers, layout, hatches) is written into its entry at once.

#include "files/dlgAdvDwgMgr_OS.h"

#include "display/SelectionRadius.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "model/AdvDrawListN.h"
#include "platform/cad/CadTables.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnAdvToolbar.h"

#include <QAction>
#include <QComboBox>

namespace tarn {

// Reads the action's check state, so callers set that state first. With actPan checked and tool 3,
// the viewer gets 3, 3, 3, 3; unchecked, it gets the default set 0, 1, 3, 1 and the tool argument
// plays no part.
void TdlgAdvDwgMgr_OS::ApplyMouseTool(QAction* action, int tool)
{
    if (!fSelectedViewer)
        return;
    if (action->isChecked())
        fSelectedViewer->setAllTools(tool, tool, tool, tool);
    else
        fSelectedViewer->setAllTools(0, 1, 3, 1);
}

void TdlgAdvDwgMgr_OS::actZoomInOutExecute()
{
    Action("actPan")->setChecked(false);
    Action("actZoomSel")->setChecked(false);
    // actZoomSel is already unchecked here, so this call puts back the default set. The next call
    // then decides the final tools from the state of actZoomInOut, which is why it comes last.
    ApplyMouseTool(Action("actZoomSel"), 1);
    ApplyMouseTool(Action("actZoomInOut"), 1);
    if (fSelectedViewer && fSelectedViewer->SupportsZoomRectangle())
        fSelectedViewer->SetZoomRectangle(false);
}

void TdlgAdvDwgMgr_OS::actPanExecute()
{
    Action("actZoomInOut")->setChecked(false);
    Action("actZoomSel")->setChecked(false);
    ApplyMouseTool(Action("actZoomSel"), 1);
    ApplyMouseTool(Action("actPan"), 3);
    if (fSelectedViewer && fSelectedViewer->SupportsZoomRectangle())
        fSelectedViewer->SetZoomRectangle(false);
}

void TdlgAdvDwgMgr_OS::actZoomSelExecute()
{
    QAction* zoomSel = Action("actZoomSel");
    Action("actZoomInOut")->setChecked(false);
    Action("actPan")->setChecked(false);
    ApplyMouseTool(Action("actZoomInOut"), 1);
    // Must follow the reset above, which would otherwise overwrite the selection tool with the
    // default set.
    ApplyMouseTool(zoomSel, 2);
    // The rectangle follows the check state, so running this again with the action unchecked also
    // ends rectangle zooming.
    if (fSelectedViewer && fSelectedViewer->SupportsZoomRectangle())
        fSelectedViewer->SetZoomRectangle(zoomSel->isChecked());
}

void TdlgAdvDwgMgr_OS::actFitInWindowExecute()
{
    for (const char* name : {"actZoomInOut", "actPan", "actZoomSel"}) {
        QAction* toggle = Action(name);
        // trigger() flips the check and emits triggered, which setChecked() would not do. The
        // tools are switched off before the view is restored.
        if (toggle->isChecked())
            toggle->trigger();
    }
    if (fSelectedViewer)
        fSelectedViewer->RestoreToFullSize();
}

void TdlgAdvDwgMgr_OS::actScrollBarsExecute()
{
    if (fSelectedViewer)
        fSelectedViewer->SetViewScrollBars(Action("actScrollBars")->isChecked());
}

bool TdlgAdvDwgMgr_OS::ShowScrollBars() const
{
    return Action("actScrollBars")->isChecked();
}

void TdlgAdvDwgMgr_OS::SetShowScrollBars(bool value)
{
    Action("actScrollBars")->setChecked(value);
    // setChecked() does not emit triggered, so the viewer is told directly.
    if (fSelectedViewer)
        fSelectedViewer->SetViewScrollBars(value);
}

bool TdlgAdvDwgMgr_OS::HideEmptyLayers() const
{
    return Action("actHideEmpty")->isChecked();
}

void TdlgAdvDwgMgr_OS::SetHideEmptyLayers(bool value)
{
    Action("actHideEmpty")->setChecked(value);
    LayerPanel->SetHideEmptyLayers(value);
}

// Gives 1 when no viewer is selected. The tarn:: prefix is needed because this method's own name
// hides the free function; its second argument is true for every viewer except LEADViewer.
double TdlgAdvDwgMgr_OS::AnnotationZoom() const
{
    if (!fSelectedViewer)
        return 1;
    return tarn::AnnotationZoom(*fSelectedViewer,
                                fSelectedViewer != static_cast<TTarnCustomViewer*>(LEADViewer));
}

// Needs a selected viewer, since the pointer is dereferenced unchecked. Annotations and the draw
// list are given the same radius.
void TdlgAdvDwgMgr_OS::TakeSelectRadius()
{
    Annotation1.SelectionRadius = SelectionRadius(*fSelectedViewer);
    DrawList->SelectRadius = Annotation1.SelectionRadius;
}

void TdlgAdvDwgMgr_OS::ViewerStatusChange()
{
    if (!fSelectedViewer)
        return;
    TakeSelectRadius();
    // Zoom to Selection acts for one zoom only.
    QAction* zoomSel = Action("actZoomSel");
    if (zoomSel->isChecked())
        zoomSel->trigger();
}

// Returns true only when LEADViewer has been given the wheel step; on false nothing was scrolled
// here. clientPos is relative to this form, and a delta of 0 has no direction, so it is refused.
bool TdlgAdvDwgMgr_OS::RouteMouseWheel(const QPoint& clientPos, int delta)
{
    if (fSelectedViewer != static_cast<TTarnCustomViewer*>(LEADViewer) || delta == 0)
        return false;
    // Through the Drawings page, the layer-and-viewer panel and the viewer panel to the
    // viewer, each taking the point relative to itself.
    QPoint p = clientPos;
    // Every container must be visible and hold the point, so a part of the viewer lying outside
    // its panel does not react. Each local point is computed from clientPos, not from the previous
    // one: with the viewer's origin at (200, 80), clientPos (250, 100) ends as p = (50, 20).
    for (QWidget* w : {tsDrawings, pnlLayersViewer, pnlViewer, static_cast<QWidget*>(LEADViewer)}) {
        const QPoint origin = w->mapTo(this, QPoint(0, 0));
        const QPoint local = clientPos - origin;
        if (!w->isVisible() || !w->rect().contains(local))
            return false;
        p = local;
    }
    if (delta < 0)
        LEADViewer->WheelDown({p.x(), p.y()});
    else
        LEADViewer->WheelUp({p.x(), p.y()});
    return true;
}

// ---- Layers -----------------------------------------------------------------------------------

bool TdlgAdvDwgMgr_OS::LayerPanelShown() const
{
    // isHidden() reports the panel's own state, so this stays true while a parent is hidden, where
    // isVisible() would give false.
    return !LayerPanel->isHidden();
}

// Works in two steps: the list entry gives a first answer, then the selected viewer may override
// it. With DXFViewer selected and an entry still typed tv_Vector, the result is showLayers
// whatever LEADViewer holds.
void TdlgAdvDwgMgr_OS::UpdateLayerPanel()
{
    const bool showLayers = Action("actShowLayers")->isChecked();
    bool visible = false;
    if (fList->DrawingNo() >= 0) {
        switch (fList->ViewerType()) {
        case tv_CAD:
            visible = showLayers;
            break;
        case tv_Vector:
            visible = showLayers && LEADViewer->IsVector();
            break;
        default:
            break;
        }
    }
    // A CAD drawing may still carry its PDF type from another viewer: the selected viewer
    // decides.
    if (fSelectedViewer == static_cast<TTarnCustomViewer*>(DXFViewer))
        visible = showLayers;
    else if (fSelectedViewer == nullptr)
        visible = false;
    LayerPanel->setVisible(visible);
}

void TdlgAdvDwgMgr_OS::LoadCADLayers()
{
    // The panel and the viewer are brought up to date however the loading ends; showing the
    // panel can fail itself, so it runs here and not in a destructor.
    const auto update = [this] {
        UpdateLayerPanel();
        DXFViewer->InvalidateControl();
    };
    try {
        LayerPanel->SetViewer(DXFViewer);
        LayerPanel->setProperty("helpContext", 3650);
        LayerPanel->Page = fList->Page();
        // The entry's layer text goes through the panel and is written back only after the panel
        // has handled it, so an exception there leaves the entry's text and type as they were.
        std::string text = fList->LayersVisible();
        LayerPanel->HandleCADLayers(DXFViewer, text, false, false);
        fList->SetLayersVisible(text);
        fList->SetViewerType(tv_CAD);
    } catch (...) {
        update();
        throw;
    }
    update();
}

// For a page that is not vector, the entry is left untouched and only the panel's visibility is
// refreshed.
void TdlgAdvDwgMgr_OS::LoadPDFLayers(int Page)
{
    if (LEADViewer->IsVector()) {
        LayerPanel->SetViewer(LEADViewer);
        LayerPanel->setProperty("helpContext", 2970);
        LayerPanel->Page = Page;
        std::string text = fList->LayersVisible();
        LayerPanel->HandlePDFLayers(LEADViewer, text, false, false);
        fList->SetLayersVisible(text);
    }
    UpdateLayerPanel();
}

void TdlgAdvDwgMgr_OS::actShowLayersExecute()
{
    QAction* layers = Action("actLayers");
    // The layers dialog is offered only while the docked panel is available but switched off.
    layers->setEnabled(Action("actShowLayers")->isEnabled() &&
                       !Action("actShowLayers")->isChecked());
    UpdateLayerPanel();
}

void TdlgAdvDwgMgr_OS::actLayersExecute()
{
    LayerPanel->INIFile = GetINIFile();
    LayerPanel->INISection = "Layers Dialog";
    LayerPanel->UseINI = true;
    LayerPanel->Theme = Style();
    LayerPanel->AppColor = afsManager->AppColor();
    LayerPanel->ShowDialog();
}

void TdlgAdvDwgMgr_OS::actHideEmptyExecute()
{
    // The panel's own flag is what gets flipped; the action is then set to match it, whatever
    // state the click left it in.
    LayerPanel->SetHideEmptyLayers(!LayerPanel->HideEmptyLayers());
    Action("actHideEmpty")->setChecked(LayerPanel->HideEmptyLayers());
}

void TdlgAdvDwgMgr_OS::SetHatchState(bool checked)
{
    // Keeps the action from emitting toggled when its check is set from code.
    const QSignalBlocker block(Action("actCADShowHatches"));
    Action("actCADShowHatches")->setChecked(checked);
}

void TdlgAdvDwgMgr_OS::actCADShowHatchesExecute()
{
    const bool checked = Action("actCADShowHatches")->isChecked();
    SetHatchState(checked);
    // The viewer and the drawing's entry get the same value, so the stored state matches what is
    // displayed.
    DXFViewer->SetEnableHatches(checked);
    fList->SetEnableHatches(checked);
}

void TdlgAdvDwgMgr_OS::cmbLayoutsChange()
{
    if (ShowContextHelp(4860))
        return;
    const int item = cmbLayouts->currentIndex();
    // The index is -1 when the box is empty or nothing is chosen.
    if (item < 0)
        return;
    const QString name = cmbLayouts->itemText(item);
    // The layout is looked up by name, so the box's order need not match the viewer's. Null
    // layouts are skipped and the first match wins.
    for (int l = 0; l < DXFViewer->LayoutCount(); ++l) {
        TsgDXFLayout* layout = DXFViewer->getLayouts(l);
        if (layout && QString::fromStdString(layout->Name) == name) {
            DXFViewer->ChangeLayout(layout);
            break;
        }
    }
    // What is stored is the position in the combo box, not the viewer's index l.
    fList->SetLayoutIndex(item);
}

} // namespace tarn
