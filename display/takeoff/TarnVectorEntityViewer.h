#pragma once
// TTarnVectorEntityViewer: the vector side of the raster and PDF viewer. When the page shown
// is a PDF page whose vector entities were extracted, the viewer snaps the pointer to the
// nearest entity point, highlights the entity under the pointer through the selection events
// (the owner draws them in an inverting pen mode, so a second call erases), hands the points
// of a chosen entity to its owner one by one, and shows or hides the page's optional-content
// layers. For raster pages (no entities) the same operations fall back to the plain screen-to-
// drawing conversion.
//
// Snapping: after every change of the view the snap matrix becomes invalid; 250 ms after
// painting has settled (with EnableResizeTimer) it is filled again from the page's point
// index, which is built once per parsed page. Until then GetDrawingCoords (a pointer's
// position) snaps to what the matrix holds for the former view; GetDrawingCoordsAt (a point
// being taken) first fills the matrix for the view shown and for the kinds SelectEntity and
// TakeoffMode accept now. The page source is always a TTarnVectorImage; another
// source shows its page but snaps to nothing.
//
// Screen coordinates are client pixels of the paint box; drawing coordinates bitmap pixels.

#include "display/pdf/TarnVectorImage.h"
#include "display/raster/TarnVectorViewer_Base.h"
#include "display/takeoff/TarnSnapMatrix.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarn {

class TTarnVectorEntityViewer : public TTarnVectorViewer_Base {
    Q_OBJECT
public:
    // The last snap: the snapped drawing point and the entity it belongs to (FEntityNumber -1
    // for none).
    struct TFClosestPoint {
        double X = 0;
        double Y = 0;
        TTarnPDFEntity Entity;
    };

    explicit TTarnVectorEntityViewer(QWidget* parent = nullptr);
    ~TTarnVectorEntityViewer() override;

    // The page source; not owned.
    void SetLEADImage(TTarnLEADImage* Value) override;
    TTarnVectorImage* VectorImage() const { return fVectorImage; }

    // ---- The viewer interface ------------------------------------------------------------
    // The pointer's drawing point, snapped to the nearest entity point of the snap matrix;
    // selects (and, with SelectEntityEnable, highlights) that entity. AUnits is emptied.
    TFPoint GetDrawingCoords(int ACoordX, int ACoordY, std::string& AUnits) override;
    // The same for a drawing point, snapped through the snap matrix of the view shown now
    // (filled first when the view changed since the last fill); without a snap the point
    // itself, not the screen pixel it falls in.
    TFPoint GetDrawingCoordsAt(const TTarnRealPoint& APoint, std::string& AUnits) override;
    void IterateEntityPoints() override;
    void ResetSelectedEntity(bool APaint) override;
    int EntityCount() override;
    std::string EntityType() override;
    bool SupportsEntitySnap() const override;
    bool EntitySnap() const override;
    void SetTakeoffMode(TViewerTakeoffMode Value) override;
    void InvalidateControl() override;
    // PDF layers are numbered from 1 (Index of getLayerName); visibility goes by the group ID.
    int LayerCount() override;
    std::string getLayerName(int Index) override;
    bool getLayerVisible(int Layer) override;
    void setLayerVisible(int Layer, bool Value) override;
    TColor getLayerColor(int Layer) override;
    bool getHasEntities(int ALayer) override;
    // Character n + 1 of the text shows layer n; the text is first extended with "1" to
    // LayerCount + 1 characters.
    void UpdateLayersVisible(std::string& AVisibility) override;
    // The file and page, the viewer type, the raster lines and, for a vector page with
    // layers, the counts of layers and entities; lines end with a line feed:
    // "File: plan.pdf, Page: 2\n\nVector PDF\n\nRotation: 0.00\n...\nLayers:   3\nEntities: 41\n"
    std::string DrawingInfo() override;

    // ---- Entities --------------------------------------------------------------------------
    TTarnSnapMatrix& SnapMatrix() { return fSnapMatrix; }
    bool SnapMatrixValid() const { return fSnapMatrix.Valid(); }
    void SetSnapMatrixValid(bool Value) { fSnapMatrix.SetValid(Value); }
    // The kinds the last fill of the snap matrix accepted.
    TTarnPDFEntitySet EntitySet() const { return fEntitySet; }
    // A copy of the entity of the last snap.
    TTarnPDFEntity SelectedEntity() const { return fClosestPt.Entity; }
    const TFClosestPoint& ClosestPoint() const { return fClosestPt; }
    // The entity IterateEntityPoints reports: a copy of the selected one, extended by
    // AddSelectedPath (joined at the nearer end).
    void SetWorkingEntity();
    void AddSelectedPath();
    const TTarnPDFEntity& WorkingEntity() const { return fWorkingEntity; }
    // Kept for the owner; FirstEntity -1 at creation.
    int FirstEntity() const { return fFirstEntity; }
    void SetFirstEntity(int Value);
    // The entity highlighted on the screen.
    const TTarnPDFEntity& LastEntity() const { return fLastEntity; }
    void SetLastEntity(const TTarnPDFEntity& Value);
    void NextEntity(int Value);
    const std::vector<int>& EntityList() const { return fEntityList; }
    void ResetEntitySelection();
    // Draws (or, drawn again, erases) an entity through the selection events.
    void DrawSelectedEntity(const TTarnPDFEntity& theEntity);

    // ---- Page source -----------------------------------------------------------------------
    bool HasLayers() const;
    bool IsVector() const;
    int PDFDocument() const;
    void SetPDFDocument(int Value);
    bool PDFPaintInhibit() const;
    void SetPDFPaintInhibit(bool Value);
    // A change of the page's layers: the page is not drawn during `changes`; afterwards the
    // snap matrix is rebuilt for the layers now shown and the page is drawn once. A change
    // that ends by an error only marks the matrix stale and puts the flag back; the page is
    // drawn at its next change.
    void RunPDFLayerChange(const std::function<void()>& changes);
    // APage counted from 0; ALayer is a position in the page's layer list.
    int GetPageLayerCount(int APage) const;
    int GetPageLayerLayer(int APage, int ALayer) const;
    std::string GetPageLayerName(int APage, int ALayer) const;
    int GetPageLayerOCG(int APage, int ALayer) const;
    int GetPDFOCGItemID(int Layer) const;
    // Forwards to the page source for a ".pdf" file (extension compared without case).
    void DeleteDrawing(const std::string& AFileName, int APage);

protected:
    void SnapMatrixInvalid() override;
    void PanZoomSettled() override;
    // Fills the snap matrix for the view shown; nothing while building, without a vector
    // page or without a library.
    void BuildSnapMatrix();

private:
    TTarnPDFLibrary* Library() const;
    // The stored entities of the page shown; none when it is not parsed.
    TParsedPagePtr ParsedPage() const;
    // The kinds to accept now, from SelectEntity and TakeoffMode.
    TTarnPDFEntitySet EntitySetNow() const;
    // The snap at matrix cell `cell` for the drawing point C under it: the entity point found
    // there, else C; selects and highlights as GetDrawingCoords says.
    TFPoint SnapAt(TPoint cell, const TTarnRealPoint& C, std::string& AUnits);

    TTarnVectorImage* fVectorImage = nullptr;
    TFClosestPoint fClosestPt;
    TTarnPDFEntitySet fEntitySet = 0;
    bool fGetting = false;
    int fFirstEntity = -1;
    TTarnPDFEntity fLastEntity;
    std::vector<int> fEntityList;
    TTarnPDFEntity fWorkingEntity;
    TTarnSnapMatrix fSnapMatrix;
    // The point index of the page last filled from, and that page.
    std::shared_ptr<const TSnapPointIndex> fPageIndex;
    TParsedPagePtr fIndexedPage;
};

} // namespace tarn
