// The layers of the multi-drawing window: the layer panel (its events, "Layer List",
// "Layers...", "Hide Empty"), the PDF layers of the shown page, and layer-selection mode with
// its popup, which hides, shows, freezes and thaws the layer of a picked entity or of a
// display list of layers. Every layer text the panel gives back is stored in the drawing's
// entry: the layers-visible text and, for CAD, the layers-frozen text.
//
// Layer texts: one "0"/"1" character per layer, CAD layer i at position i + 1 and PDF layer
// number n at position n + 1 (display/layers/LayerTexts.h); "1011" shows CAD layers 0, 2.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "display/TarnCursors.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/LayerBusyCursor.h"
#include "display/layers/LayerSeries.h"
#include "display/layers/LayerTexts.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "platform/core/ScopeExit.h"
#include "platform/shell/HelpViewer.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>

#include <functional>

namespace tarn {

namespace {

// Work on a viewer's layers begins when one of these is made; its end runs however the work
// ends.
using TLayerChangeScope = TScopeExit<std::function<void()>>;

// The CAD viewer's update bracket.
TLayerChangeScope CADUpdate(TTarnCustomViewer& viewer)
{
    viewer.BeginUpdate();
    return TLayerChangeScope([&viewer] { viewer.EndUpdate(); });
}

} // namespace

// --- Actions and the layer panel's events ----------------------------------------------------

void TfrmAdvOSTakeoffMulti::CreateLayerActions()
{
    QAction* layers = actLayers;
    SetActionHint(layers, "Display Layer Selection Dialog");
    layers->setProperty("helpContext", 4870);
    OnTriggered(layers, [this] { actLayersExecute(); });
    QAction* layerList = actViewLayerList;
    SetActionHint(layerList, "Show Layer List");
    OnTriggered(layerList, [this] {
        QAction* list = actViewLayerList;
        actLayers->setEnabled(list->isEnabled() && !list->isChecked());
        ShowLayerPanelArea();
    });
    QAction* selectLayers = actSelectLayers;
    selectLayers->setProperty("helpContext", 7000);
    OnTriggered(selectLayers, [this] { actSelectLayersExecute(); });
    QAction* hideEmpty = actHideEmpty;
    SetActionHint(hideEmpty, "Hide Empty Layers");
    hideEmpty->setProperty("helpContext", 7160);
    // The panel decides: it keeps its setting while it shows PDF layers.
    OnTriggered(hideEmpty, [this] {
        LayerPanel->SetHideEmptyLayers(actHideEmpty->isChecked());
        const QSignalBlocker block(actHideEmpty);
        actHideEmpty->setChecked(LayerPanel->HideEmptyLayers());
    });

    apmSelectLayer = new QMenu(this);
    apmSelectLayer->setObjectName("apmSelectLayer");
    apmSelectLayer->setProperty("helpContext", 262);
    // Each item shows the wait cursor while it runs.
    const auto item = [this](const char* name, const char* caption, std::function<void()> run) {
        QAction* a = apmSelectLayer->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
            Guarded([&run] {
                const TLayerBusyCursor busy;
                run();
            });
        });
    };
    item("apmHideOtherLayers", "Hide Other Layers", [this] { HideSelectedLayer(true); });
    item("apmHideLayer", "Hide Layer", [this] { HideSelectedLayer(false); });
    item("apmShowAll", "Show All", [this] { ShowAllLayers(); });
    item("apmFreezeOtherLayers", "Freeze Other Layers", [this] { FreezeSelectedLayer(true); });
    item("apmFreezeLayer", "Freeze Layer", [this] { FreezeSelectedLayer(false); });
    item("apmThawAllLayers", "Thaw All Layers", [this] { ThawAllLayers(); });
    apmSelectLayer->addSeparator();
    item("apmAddLayer", "Add Layer to Display List", [this] {
        if (const std::optional<int> layer = SelectedEntityLayer())
            fLayerList.push_back(*layer);
    });
    item("apmClearList", "Clear Display List", [this] { fLayerList.clear(); });
    apmSelectLayer->addSeparator();
    item("apmShowList", "Show Display List", [this] { ShowLayerList(true); });
    item("apmHideList", "Hide Display List", [this] { ShowLayerList(false); });
    item("apmThawList", "Thaw Display List", [this] { FreezeLayerList(false); });
    item("apmFreezeList", "Freeze Display List", [this] { FreezeLayerList(true); });
    apmSelectLayer->addSeparator();
    item("apmCancel", "Cancel", [this] {
        const QSignalBlocker block(actSelectLayers);
        actSelectLayers->setChecked(false);
        LeaveLayerSelection();
    });
    connect(apmSelectLayer, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { SelectLayerMenuPopup(); }); });

    ConnectLayerPanel();
}

// The drawing entry's frozen-layers text covering every CAD layer; a missing character is a
// thawed layer ("0"), so that the panel's extension (with "1") reaches only the spare place.
static std::string EntryFrozenText(const TTarnAdvDrawListN& engine, TTarnCustomViewer& viewer)
{
    std::string text = engine.DrawingListOS().LayersFrozen();
    const size_t count = static_cast<size_t>(viewer.LayerCount());
    if (text.size() < count)
        text.append(count - text.size(), '0');
    return text;
}

void TfrmAdvOSTakeoffMulti::ConnectLayerPanel()
{
    LayerPanel->OnGetLayerVisibility = [this](std::string& text, TObject*) {
        text = TarnDrawListOS1.LayersVisible();
    };
    LayerPanel->OnUpdateLayerVisibility = [this](const std::string& text, TObject*) {
        TarnDrawListOS1.SetLayersVisible(text);
    };
    LayerPanel->OnGetLayerFreeze = [this](std::string& text, TObject*) {
        text = EntryFrozenText(TarnDrawListOS1, *CADViewer());
    };
    LayerPanel->OnUpdateLayerFreeze = [this](const std::string& text, TObject*) {
        TarnDrawListOS1.DrawingListOS().SetLayersFrozen(text);
    };
    LayerPanel->OnInvalidateSnapMatrix = [this](TObject*) {
        if (fSelectedViewer == LEADViewer)
            LEADViewer->SetSnapMatrixValid(false);
    };
    const auto repaint = [this] {
        if (fSelectedViewer == LEADViewer)
            LEADViewer->Invalidate();
    };
    LayerPanel->OnLayerClick = [repaint](int, bool, TObject*) { repaint(); };
    LayerPanel->OnShowAllClick = [repaint](TObject*) { repaint(); };
    LayerPanel->OnShowNoneClick = [repaint](TObject*) { repaint(); };
    LayerPanel->OnHelpClick = [this](TObject*) {
        HelpViewer().ShowTopic(HelpFile, LayerPanel->property("helpContext").toInt());
        SetScreenCursor(crDefault);
    };
    LayerPanel->OnCloseClick = [this](TObject*) {
        Guarded([this] {
            actViewLayerList->setChecked(false);
            ShowLayerPanelArea();
        });
    };
}

void TfrmAdvOSTakeoffMulti::ShowLayerPanelArea()
{
    LayerPanel->setVisible(LayerPanelShown(fTabletAction));
}

// "Layer List" is enabled for CAD and vector-PDF drawings alone; a PDF page without usable
// layers shows the panel too, saying so, as the run's first showing of the panel does.
bool TfrmAdvOSTakeoffMulti::LayerPanelShown(TTabletAction action) const
{
    return action != taNone && actViewLayerList->isChecked() && actViewLayerList->isEnabled();
}

void TfrmAdvOSTakeoffMulti::actLayersExecute()
{
    LayerPanel->INIFile = fSaver->IniName();
    LayerPanel->INISection = "Layers Dialog";
    LayerPanel->UseINI = true;
    LayerPanel->AppColor = FormStyler()->AppColor();
    LayerPanel->Theme = Theme();
    LayerPanel->HelpFile = HelpFile;
    LayerPanel->DialogHelpContext = 4870;
    WhileBusy([this] {
        LayerPanel->ShowDialog();
        return 0;
    });
}

void TfrmAdvOSTakeoffMulti::HandlePDFLayers()
{
    if (IsVectorPage()) {
        LayerPanel->Page = LEADViewer->PageNo();
        LayerPanel->setProperty("helpContext", 2970);
        std::string visible = TarnDrawListOS1.LayersVisible();
        LayerPanel->HandlePDFLayers(LEADViewer, visible, false, true);
        TarnDrawListOS1.SetLayersVisible(visible);
        EnableLayerActions();
    } else {
        // A page without layers lists none: the rows held are the drawing's shown before.
        LayerPanel->Clear();
    }
    ShowLayerPanelArea();
}

void TfrmAdvOSTakeoffMulti::EnableLayerActions()
{
    const bool layers = LayerPanel->ButtonCount() > 0;
    actLayers->setEnabled(layers);
    actSelectLayers->setEnabled(layers);
}

// --- Layer-selection mode --------------------------------------------------------------------

bool TfrmAdvOSTakeoffMulti::SelectingLayers() const
{
    return fTabletAction == taSelectLayer;
}

void TfrmAdvOSTakeoffMulti::actSelectLayersExecute()
{
    if (actSelectLayers->isChecked()) {
        if (!SelectingLayers())
            EnterLayerSelection();
    } else if (SelectingLayers()) {
        LeaveLayerSelection();
    }
}

// The mode picks entities with the strictness of layer selection (3) and offers the layer
// popup in place of the viewer's own; what it put aside comes back when it ends.
void TfrmAdvOSTakeoffMulti::EnterLayerSelection()
{
    TTarnCustomViewer& viewer = *fSelectedViewer;
    fOldTabletAction = fTabletAction;
    fOldSelectEntity = viewer.SelectEntity();
    fOldSelectEntityEnable = actSelectEntity->isChecked();
    fOldSnapObject = actSnapEntityPoint->isChecked();
    if (TarnDrawListOS1.ShowPoints())
        ToggleSelectObject();
    for (QAction* action : {actZoom, actPan, actZoomSelection})
        action->setChecked(false);
    ResetMouseAction();
    RubberBand.SetLineColor(255);
    if (!actSelectEntity->isChecked())
        actSelectEntity->trigger();
    viewer.SetSelectEntity(3);
    viewer.SetViewPopupMenu(apmSelectLayer);
    SetTabletAction(taSelectLayer);
    fLayerList.clear();
    StartPointInput();
}

void TfrmAdvOSTakeoffMulti::LeaveLayerSelection()
{
    TTarnCustomViewer& viewer = *fSelectedViewer;
    BandOff();
    RubberBand.SetLineColor(0);
    viewer.SetViewPopupMenu(popView);
    SetTabletAction(fOldTabletAction);
    viewer.SetSelectEntity(fOldSelectEntity);
    if (!fOldSelectEntityEnable && actSelectEntity->isChecked())
        actSelectEntity->trigger();
    if (fOldSnapObject && !actSnapEntityPoint->isChecked())
        actSnapEntityPoint->trigger();
    viewer.Invalidate();
}

std::optional<int> TfrmAdvOSTakeoffMulti::SelectedEntityLayer() const
{
    if (SelectedIsCAD()) {
        const TsgDXFEntity* entity = DXFViewer->SelectedEntity();
        if (!entity || !entity->Layer)
            return std::nullopt;
        const int index = DXFViewer->getLayerIndex(entity->Layer);
        return index >= 0 ? std::optional<int>(index) : std::nullopt;
    }
    const TTarnPDFEntity entity = LEADViewer->SelectedEntity();
    return entity.FEntityNumber > 0 ? std::optional<int>(entity.FLayer) : std::nullopt;
}

void TfrmAdvOSTakeoffMulti::SelectLayerMenuPopup()
{
    const bool cad = SelectedIsCAD();
    const bool selected = cad ? DXFViewer->SelectedEntity() != nullptr
                              : LEADViewer->SelectedEntity().FEntityNumber > 0;
    const auto item = [this](const char* name) {
        return apmSelectLayer->findChild<QAction*>(name);
    };
    for (const char* name : {"apmAddLayer", "apmHideLayer", "apmHideOtherLayers"})
        item(name)->setEnabled(selected);
    for (const char* name : {"apmFreezeLayer", "apmFreezeOtherLayers"})
        item(name)->setEnabled(DXFViewer->SelectedEntity() != nullptr);
    for (const char* name :
         {"apmClearList", "apmShowList", "apmHideList", "apmThawList", "apmFreezeList"})
        item(name)->setEnabled(!fLayerList.empty());
    for (const char* name : {"apmFreezeList", "apmFreezeOtherLayers", "apmFreezeLayer",
                             "apmThawList", "apmThawAllLayers"})
        item(name)->setVisible(cad);
}

// --- The layer popup's items ------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::HideSelectedLayer(bool others)
{
    BandOff();
    std::string visible = TarnDrawListOS1.LayersVisible();
    const std::optional<int> layer = SelectedEntityLayer();
    if (!layer)
        return;
    if (SelectedIsCAD()) {
        RunCADLayerChange(DXFViewer, [&] {
            if (others)
                LayerPanel->HideOtherLayersCAD(DXFViewer, *layer, visible);
            else
                LayerPanel->HideLayerCAD(DXFViewer, *layer, visible);
        });
    } else {
        if (!others && !LEADViewer->HasLayers())
            return;
        LEADViewer->RunPDFLayerChange([&] {
            if (others)
                LayerPanel->HideOtherLayersPDF(LEADViewer, *layer, visible);
            else
                LayerPanel->HideLayerPDF(LEADViewer, *layer, visible);
        });
    }
    TarnDrawListOS1.SetLayersVisible(visible);
}

void TfrmAdvOSTakeoffMulti::ShowAllLayers()
{
    BandOff();
    fSelectedViewer->ResetSelectedEntity(false);
    LayerPanel->ShowClick(true);
}

void TfrmAdvOSTakeoffMulti::FreezeSelectedLayer(bool others)
{
    BandOff();
    const std::optional<int> layer = SelectedEntityLayer();
    if (!SelectedIsCAD() || !layer)
        return;
    std::string frozen = EntryFrozenText(TarnDrawListOS1, *DXFViewer);
    {
        const TLayerChangeScope update = CADUpdate(*DXFViewer);
        if (others)
            LayerPanel->FreezeOtherLayersCAD(DXFViewer, *layer, frozen);
        else
            LayerPanel->FreezeLayerCAD(DXFViewer, *layer, frozen);
    }
    TarnDrawListOS1.DrawingListOS().SetLayersFrozen(frozen);
}

void TfrmAdvOSTakeoffMulti::ThawAllLayers()
{
    BandOff();
    fSelectedViewer->ResetSelectedEntity(false);
    LayerPanel->FreezeClick(false);
}

void TfrmAdvOSTakeoffMulti::ShowLayerList(bool show)
{
    std::string visible = TarnDrawListOS1.LayersVisible();
    if (SelectedIsCAD()) {
        const TLayerChangeScope update = CADUpdate(*DXFViewer);
        BandOff();
        DXFViewer->ResetSelectedEntity(false);
        if (show)
            LayerPanel->ShowLayerListCAD(DXFViewer, fLayerList, visible);
        else
            LayerPanel->HideLayerListCAD(DXFViewer, fLayerList, visible);
    } else {
        LEADViewer->RunPDFLayerChange([&] {
            if (show)
                LayerPanel->ShowLayerListPDF(LEADViewer, fLayerList, visible);
            else
                LayerPanel->HideLayerListPDF(LEADViewer, fLayerList, visible);
        });
    }
    TarnDrawListOS1.SetLayersVisible(visible);
}

// The listed layers' new states go into the entry's frozen-layers text, as a single layer
// frozen from the popup does, so that they return when the drawing is shown again.
void TfrmAdvOSTakeoffMulti::FreezeLayerList(bool freeze)
{
    if (!SelectedIsCAD())
        return;
    std::string frozen = EntryFrozenText(TarnDrawListOS1, *DXFViewer);
    {
        const TLayerChangeScope update = CADUpdate(*DXFViewer);
        BandOff();
        DXFViewer->ResetSelectedEntity(false);
        if (freeze)
            LayerPanel->FreezeLayerListCAD(DXFViewer, fLayerList, frozen);
        else
            LayerPanel->ThawLayerListCAD(DXFViewer, fLayerList, frozen);
    }
    for (int layer : fLayerList)
        if (layer >= 0 && layer < DXFViewer->LayerCount())
            SetLayerChar(frozen, layer + 1, DXFViewer->getIsFrozen(layer));
    TarnDrawListOS1.DrawingListOS().SetLayersFrozen(frozen);
}

} // namespace tarn
