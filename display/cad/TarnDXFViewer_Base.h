#pragma once
// TTarnDXFViewer_Base: the CAD viewer with its drawing. It shows a CAD graphic that another
// window has loaded (SetFileNamePaged), keeps the layers' visibility and freezing in the
// drawing database (where every window showing the drawing sees them), switches layouts,
// counts entities per layer, snaps to and selects the entity under the pointer and reports
// its points, describes the drawing, and lists its external references.
//
// Layer texts that travel with a CAD drawing, one character per layer in table order (layer
// i at position i + 1): visibility "1" shown, anything else hidden, missing "1"; frozen "1"
// frozen, "0" thawed, missing "0". For example "101" shows layers 0 and 2 and hides layer 1.
//
// Coordinates: drawing points are rotated drawing coordinates of the current layout (Y up);
// entity points are mapped from their block by the transform the snap found them with.

#include "display/cad/CadEntityPoints.h"
#include "display/cad/TarnCADLayers.h"
#include "display/cad/TarnCustomDXFViewer.h"
#include "display/cad/XRefCollection.h"

#include "widgets/FormStyler.h"

#include <QPointer>
#include <chrono>
#include <memory>
#include <vector>

namespace tarn {

class TTarnDXFViewer_Base : public TTarnCustomDXFViewer, public ITarnCADLayers {
    Q_OBJECT
public:
    explicit TTarnDXFViewer_Base(QWidget* parent = nullptr);
    ~TTarnDXFViewer_Base() override;

    // Shows a graphic loaded elsewhere (none empties the viewer); the same file, page and
    // graphic again do nothing. The view is not fitted: the owner calls RestoreToFullSize.
    void SetFileNamePaged(const std::string& AFileName, int APage,
                          std::shared_ptr<TGraphic> ACADGraphic);
    // Reads the file itself and shows it (the interface's loading; callers normally hand
    // over a graphic). Read errors reach the caller.
    void setFileNamePaged(const std::string& newFileName, int newPage) override;

    // ---- Layers ----------------------------------------------------------------------------
    int LayerCount() override;
    std::string getLayerName(int Index) override;
    bool getLayerVisible(int Index) override;
    void setLayerVisible(int Index, bool value) override;
    TColor getLayerColor(int Index) override;
    bool getHasEntities(int ALayer) override;
    void UpdateLayersVisible(std::string& AVisibility) override;
    std::string CreateFrozenLayerString();
    // Sets every layer from its character when any differs ("1" frozen, missing "0").
    void FreezeLayers(const std::string& ALayersFrozen);
    void FreezeLayer(int ALayer, bool AFreeze) override;
    bool getIsFrozen(int Index) override;
    void UpdateLayout() override;
    bool LayerChangeInhibit() const override { return FLayerChangeInhibit; }
    void SetLayerChangeInhibit(bool Value) override;
    void RestoreLayerChangeInhibit(bool Value) override { FLayerChangeInhibit = Value; }
    TsgDXFLayer* getLayer(int Index);
    // The layer's position in the table; -1 for a layer of another drawing.
    int getLayerIndex(const TsgDXFLayer* ALayer);
    // Entities counted per layer of the current layout at the last opening or layout change.
    const std::vector<int>& EntitiesByLayer() const { return FEntitiesByLayer; }

    // ---- Layouts ---------------------------------------------------------------------------
    int LayoutCount() override;
    int DefaultLayoutIndex() override;
    TsgDXFLayout* getLayouts(int Index) override;
    TsgDXFLayout* CurrentLayout() override;
    // Shows another layout (one of the same name is ignored) and chooses its first view.
    void ChangeLayout(TsgDXFLayout* newLayout) override;

    // ---- Display ---------------------------------------------------------------------------
    bool DisplayColor() override;
    void SetDisplayColor(bool Value) override;
    bool DisplayWeighted() override;
    void SetDisplayWeighted(bool Value) override;
    bool DisplayWhiteBackground() const;
    void SetDisplayWhiteBackground(bool Value);
    bool EnableHatches() const;
    void SetEnableHatches(bool Value);
    bool CustomDraw() const;
    void SetCustomDraw(bool Value);
    void DrawRect(QPainter& theCanvas, const TFRect& SourceRect, const TRect& DestRect,
                  bool Rotated) override;
    // Sets the iteration matrix from the rotation (quarter turns only).
    void LoadMatrix();
    const TsgCADIterate& CADParams() const { return fCADParams; }
    const std::shared_ptr<TGraphic>& CADGraphic() const;
    TsgCADImage* CADImage() const;
    QPointer<TAdvFormStyler> FormStyler() const { return fFormStyler; }
    virtual void SetFormStyler(TAdvFormStyler* Value) { fFormStyler = Value; }
    bool ShowElevation() const { return FShowElevation; }
    void SetShowElevation(bool Value) { FShowElevation = Value; }

    // ---- Entities --------------------------------------------------------------------------
    TsgDXFEntity* SelectedEntity() const { return fClosestPt.Entity; }
    const TFClosestPoint& ClosestPoint() const { return fClosestPt; }
    int EntitiesCount();
    std::string EntityType() override;
    int EntityCount() override;
    TFPoint GetDrawingCoords(int ACoordX, int ACoordY, std::string& AUnits) override;
    TFPoint GetDrawingCoordsAt(const TTarnRealPoint& APoint, std::string& AUnits) override;
    void IterateEntityPoints() override;
    void ResetSelectedEntity(bool APaint) override;
    bool SupportsEntitySnap() const override { return true; }
    void SetEntitySnap(bool Value) override;
    void SetSelectEntityEnable(bool Value) override;
    void SetTakeoffMode(TViewerTakeoffMode Value) override;

    // ---- Drawing ---------------------------------------------------------------------------
    std::string DrawingInfo() override;
    const TXRefCollection& ExternalReferences();
    // The database's reference search folders, each on a line of its own.
    std::string XRefSearchPaths();
    double FitScale() override { return 1; }
    TFRect DrawingRectangle() const override;
    TTarnRealPoint DrawingExtents() const override;
    TTarnRealPoint DrawingOrigin() const override;
    TPoint ViewerSize() const override;

    // ---- View ------------------------------------------------------------------------------
    void SetRotation(int Value) override;
    void ResetDrawing() override;
    void SetPaintInhibit(bool Value) override;
    void Invalidate() override;
    void InvalidateControl() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void DoAutoScroll(TTarnScrollMode AScrollMode) override;

protected:
    // Brings the navigator's snap mask in line with EntitySnap and SelectEntityEnable.
    void UpdateSnapMask();
    // Counts the entities of the current layout per layer, block contents included.
    void CountEntitiesByLayer();
    // Draws the selection of an entity through the selection events (drawn twice, it is
    // erased); nothing unless all three events are assigned and its layer is shown.
    void DrawSelection(const TFClosestPoint& entity);
    // Keeps the navigator's last snap as the closest entity point (selecting its entity when
    // entity selection is on) and answers `result`, the point the navigator gave.
    TFPoint TakeSnap(const TFPoint& result);

    TsgCADIterate fCADParams;
    TFClosestPoint fClosestPt;
    TFClosestPoint fLastEntity;
    bool fDisplayWeighted = true;
    bool FLayerChangeInhibit = false;
    QPointer<TAdvFormStyler> fFormStyler;
    bool FShowElevation = true;
    TXRefCollection fXRefCollection;
    std::vector<int> FEntitiesByLayer;
    int fEntityCount = 0;
    // When the shown image last began drawing; shared with the image's draw event.
    std::shared_ptr<std::chrono::steady_clock::time_point> fDrawStart;
};

} // namespace tarn
