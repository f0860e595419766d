/*
 * Turns pointer positions into drawing points snapped to the page's entities and tracks the entity
 * found. BuildSnapMatrix fills fSnapMatrix from the parsed page; SnapAt asks it for the nearest
 * point, stores the hit in fClosestPt and moves the highlight, whose state is fLastEntity. An
 * owner copies the hit with SetWorkingEntity, may extend it with AddSelectedPath and reads it
 * through IterateEntityPoints. A changed view or layer marks the matrix stale; it is filled again
 * once the view settles or when GetDrawingCoordsAt needs it. The layer and page queries forward to
 * fVectorImage or its library, with a neutral answer when there is none.
 */
#include "display/takeoff/TarnVectorEntityViewer.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/TarnCursors.h"
#include "platform/core/ScopeExit.h"
#include "widgets/ScreenInfo.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

// Number 0 is a valid entity, so "none" is marked by -1, set explicitly after the reset; HasEntity
// relies on it.
void ForgetEntity(TTarnPDFEntity& e)
{
    e = TTarnPDFEntity{};
    e.FEntityNumber = -1;
}

bool HasEntity(const TTarnPDFEntity& e)
{
    return e.FEntityNumber >= 0;
}

// SnapAt passes over these points when it picks the selected one, since they shape a curve and
// need not lie on it.
bool IsControlPoint(const TTarnEntityPoint& p)
{
    return p.PointType == ept_Curve2 || p.PointType == ept_Curve3;
}

TFPoint ToFPoint(const TTarnRealPoint& p)
{
    return {p.X, p.Y, 0};
}

constexpr TTarnPDFEntitySet kShapes = EntityKind(pde_Point) | EntityKind(pde_Line) |
                                      EntityKind(pde_PolyLine) | EntityKind(pde_Polygon);

} // namespace

// The snap reaches half an inch on the screen: at 96 pixels per inch the radius is 48.
TTarnVectorEntityViewer::TTarnVectorEntityViewer(QWidget* parent) : TTarnVectorViewer_Base(parent)
{
    fSnapMatrix.SetFindRadius(ScreenMetrics().PixelsPerInch / 2);
    ForgetEntity(fClosestPt.Entity);
    ForgetEntity(fLastEntity);
    ForgetEntity(fWorkingEntity);
}

TTarnVectorEntityViewer::~TTarnVectorEntityViewer() = default;

// The cast gives null for a source that is not a TTarnVectorImage, and the methods below then act
// as for a page without entities or layers.
void TTarnVectorEntityViewer::SetLEADImage(TTarnLEADImage* Value)
{
    TTarnVectorViewer_Base::SetLEADImage(Value);
    fVectorImage = dynamic_cast<TTarnVectorImage*>(Value);
}

TTarnPDFLibrary* TTarnVectorEntityViewer::Library() const
{
    return fVectorImage ? fVectorImage->QuickPDF : nullptr;
}

// Library() is null without fVectorImage, so one test covers both pointers. The document and page
// numbers are checked against the stored sizes before they serve as indexes.
TParsedPagePtr TTarnVectorEntityViewer::ParsedPage() const
{
    TTarnPDFLibrary* lib = Library();
    if (!lib)
        return nullptr;
    const int doc = lib->FindDocument(fVectorImage->PDFDocument());
    if (doc < 0 || doc >= static_cast<int>(lib->Store().size()))
        return nullptr;
    const TParsedPages& pages = lib->Store()[doc].ParseResults;
    const int page = fVectorImage->Page();
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return nullptr;
    return pages[page];
}

// ---- Snapping --------------------------------------------------------------------------------

void TTarnVectorEntityViewer::SnapMatrixInvalid()
{
    fSnapMatrix.SetValid(false);
}

void TTarnVectorEntityViewer::PanZoomSettled()
{
    if (IsVector() && !fSnapMatrix.Valid() && !fGetting)
        BuildSnapMatrix();
}

// For SelectEntity 2 the takeoff mode decides: tm_Area, for example, takes polylines and polygons
// but no single lines. A value not handled here keeps fEntitySet, the kinds of the last fill, so
// GetDrawingCoordsAt sees no change of kinds.
TTarnPDFEntitySet TTarnVectorEntityViewer::EntitySetNow() const
{
    switch (SelectEntity()) {
    case 0:
    case 1:
        return kShapes;
    case 2:
        switch (TakeoffMode()) {
        case tm_None:
            return kShapes | EntityKind(pde_Text);
        case tm_Line:
            return EntityKind(pde_Line) | EntityKind(pde_PolyLine) | EntityKind(pde_Polygon);
        case tm_Point:
            return EntityKind(pde_Point);
        case tm_Area:
            return EntityKind(pde_PolyLine) | EntityKind(pde_Polygon);
        case tm_SelectLayer:
            return kShapes;
        }
        break;
    case 3:
        return kShapes | EntityKind(pde_Text);
    default:
        break;
    }
    return fEntitySet;
}

// Once past the guard, each way out leaves the matrix valid, even without a parsed page: it is
// then empty, and snaps find nothing until it is marked stale and filled again.
void TTarnVectorEntityViewer::BuildSnapMatrix()
{
    // This test has to come before the TScopeExit: a nested call that got past it would clear
    // fGetting while the outer fill is still running.
    if (fGetting || !IsVector() || !fVectorImage || !Library())
        return;
    const TCursor cursor = ScreenCursor();
    SetScreenCursor(crHourGlass);
    const TScopeExit end([this, cursor] {
        fGetting = false;
        fSnapMatrix.SetValid(true);
        SetScreenCursor(cursor);
    });
    fGetting = true;
    // Resize also empties the cells and marks the matrix invalid, so the valid flag can only be
    // set after it, at scope exit.
    fSnapMatrix.Resize(width() - 1, height() - 1);
    fEntitySet = EntitySetNow();

    // Layers of the page's list whose group is shown.
    const int p = std::max(fVectorImage->Page() - 1, 0);
    // p counts from 0 as the layer queries expect, so page 1 reads list 0.
    std::vector<bool> enabled = VisibleSnapLayers(
        GetPageLayerCount(p), [this, p](int L) { return GetPageLayerLayer(p, L); },
        [this, p](int L) { return GetPageLayerOCG(p, L); },
        [this](int group) { return fVectorImage->getLayerVisible(group); });

    TParsedPagePtr page = ParsedPage();
    if (!page)
        return;
    // Panning, zooming and layer changes can reuse the index of the same parsed page, and only the
    // fill is repeated; a different page pointer builds a new index.
    if (page != fIndexedPage || !fPageIndex) {
        fPageIndex = std::make_shared<const TSnapPointIndex>(*page);
        fIndexedPage = page;
    }
    fSnapMatrix.Fill(fPageIndex, Geometry(), std::move(enabled), fEntitySet);
}

TFPoint TTarnVectorEntityViewer::GetDrawingCoords(int ACoordX, int ACoordY, std::string& AUnits)
{
    return SnapAt({ACoordX, ACoordY}, PointScreenToDrawing({ACoordX, ACoordY}), AUnits);
}

TFPoint TTarnVectorEntityViewer::GetDrawingCoordsAt(const TTarnRealPoint& APoint,
                                                    std::string& AUnits)
{
    // The point is placed by what the view shows now: cells of a former view (a zoom, a fit
    // or another page not yet settled) would move it onto a point it is nowhere near, and
    // points of other kinds (found for the run before or another selection type) are not
    // what this run snaps to.
    if (!fSnapMatrix.Valid() || fEntitySet != EntitySetNow())
        BuildSnapMatrix();
    return SnapAt(PointDrawingToScreen(APoint), APoint, AUnits);
}

// Without a snap only fClosestPt.Entity is cleared while X and Y keep their former values, so they
// are current only while Entity is set. A cell whose entity the library does not return counts as
// no snap, and the result is C.
TFPoint TTarnVectorEntityViewer::SnapAt(TPoint cell, const TTarnRealPoint& C, std::string& AUnits)
{
    AUnits.clear();
    const TTarnSnapMatrixEntry E = fSnapMatrix.FindClosest(cell.X, cell.Y);
    TFPoint result{E.DrawingPoint.X, E.DrawingPoint.Y, 0};
    if (E.Layer == -1) {
        ForgetEntity(fClosestPt.Entity);
        result.X = C.X;
        result.Y = C.Y;
    } else {
        fClosestPt.X = E.DrawingPoint.X;
        fClosestPt.Y = E.DrawingPoint.Y;
        TTarnPDFEntity found;
        if (Library() && Library()->GetEntity(E.Layer, E.EntityNo, found)) {
            fClosestPt.Entity = found;
            // The path point nearest to the pointer; the first of equally near ones.
            int nearest = -1;
            double best = 0;
            for (size_t i = 0; i < found.fPath.size(); ++i) {
                // Control points are skipped but keep their place in the count: in a path of Move,
                // Curve2, Curve3 and Curve4 the selected index can only be 0 or 3.
                if (IsControlPoint(found.fPath[i]))
                    continue;
                const double dx = found.fPath[i].Point.X - C.X;
                const double dy = found.fPath[i].Point.Y - C.Y;
                const double d = std::sqrt(dx * dx + dy * dy);
                // The strict comparison settles ties: with path points at X 0 and 10 and C halfway
                // at 5, both are 5 away and index 0 stays.
                if (nearest == -1 || d < best) {
                    nearest = static_cast<int>(i);
                    best = d;
                }
            }
            fClosestPt.Entity.FSelectedPoint = nearest;
        } else {
            ForgetEntity(fClosestPt.Entity);
            result.X = C.X;
            result.Y = C.Y;
        }
    }

    const TTarnPDFEntity& now = fClosestPt.Entity;
    // An unchanged snap must not draw, as a second drawing would erase the highlight. Going from
    // entity 7 to 9, the first call below erases 7 and the second draws 9; going from 7 to none,
    // the second call does nothing because DrawSelectedEntity ignores an empty entity.
    if (fLastEntity.FEntityNumber != now.FEntityNumber ||
        (TakeoffMode() == tm_Point && fLastEntity.FSelectedPoint != now.FSelectedPoint)) {
        if (HasEntity(fLastEntity)) {
            DrawSelectedEntity(fLastEntity);
            ForgetEntity(fLastEntity);
        }
        if (SelectEntityEnable()) {
            fLastEntity = now;
            DrawSelectedEntity(fLastEntity);
        }
    }
    return result;
}

// Nothing is drawn unless all three events are set. In tm_Point only the selected point is drawn,
// so erasing it takes an entity with the same FSelectedPoint; that is why SnapAt keeps a full copy
// in fLastEntity.
void TTarnVectorEntityViewer::DrawSelectedEntity(const TTarnPDFEntity& theEntity)
{
    if (!OnDrawSelectedPoint || !OnDrawSelectedLine || !OnDrawSelectedCurve ||
        !HasEntity(theEntity))
        return;
    const TTarnObjPointArray& path = theEntity.fPath;
    if (TakeoffMode() == tm_Point) {
        const int i = theEntity.FSelectedPoint;
        if (i >= 0 && i < static_cast<int>(path.size()))
            OnDrawSelectedPoint(ToFPoint(path[i].Point), this);
        return;
    }
    // P0 is where the next segment starts; A0 and A1 hold the control points until the curve's end
    // arrives. Move (0,0), Curve2 (0,5), Curve3 (5,10), Curve4 (10,10) gives one curve call with
    // start (0,0), end (10,10), then the controls (0,5) and (5,10).
    TFPoint P0, A0, A1;
    for (const TTarnEntityPoint& p : path) {
        const TFPoint pt = ToFPoint(p.Point);
        if (theEntity.FEntityType == pde_Point) {
            OnDrawSelectedPoint(pt, this);
            continue;
        }
        switch (p.PointType) {
        case ept_Move:
            P0 = pt;
            break;
        case ept_Line:
            OnDrawSelectedLine(P0, pt, this);
            P0 = pt;
            break;
        case ept_Curve2:
            A0 = pt;
            break;
        case ept_Curve3:
            A1 = pt;
            break;
        case ept_Curve4:
            OnDrawSelectedCurve(P0, pt, A0, A1, this);
            P0 = pt;
            break;
        // These types draw nothing and leave P0 alone, so a line after them starts at the last
        // move or segment end.
        case ept_Arc2:
        case ept_Arc3:
        case ept_Rect:
            break;
        }
    }
}

// Reads the copy in fWorkingEntity, so later snaps do not change what is reported. Text entities
// report nothing.
void TTarnVectorEntityViewer::IterateEntityPoints()
{
    if (!HasEntity(fWorkingEntity) || !OnIteratePoint)
        return;
    const TTarnObjPointArray& path = fWorkingEntity.fPath;
    const auto report = [this, &path](size_t i, bool first, bool last) {
        OnIteratePoint(ToFPoint(path[i].Point), first, last, static_cast<int>(path[i].PointType),
                       this);
    };
    switch (fWorkingEntity.FEntityType) {
    case pde_Point:
        if (!path.empty())
            report(0, true, true);
        break;
    case pde_Line:
    case pde_PolyLine:
    case pde_Polygon:
        // The selected point stands for the whole entity here, first and last at once; an index of
        // -1 reports nothing.
        if (TakeoffMode() == tm_Point) {
            const int i = fWorkingEntity.FSelectedPoint;
            if (i >= 0 && i < static_cast<int>(path.size()))
                report(static_cast<size_t>(i), true, true);
        } else {
            // A path of three points reports first on point 0 and last on point 2; a path of one
            // reports both together. Control points are included, and the type argument lets the
            // receiver tell them apart.
            for (size_t i = 0; i < path.size(); ++i)
                report(i, i == 0, i + 1 == path.size());
        }
        break;
    default:
        break;
    }
}

// Erasing means drawing once more, which relies on fClosestPt.Entity being the entity highlighted.
// With APaint false the state is cleared and nothing is drawn. Without a selected entity
// fLastEntity stays as it is.
void TTarnVectorEntityViewer::ResetSelectedEntity(bool APaint)
{
    if (!HasEntity(fClosestPt.Entity))
        return;
    if (APaint)
        DrawSelectedEntity(fClosestPt.Entity);
    ForgetEntity(fClosestPt.Entity);
    ForgetEntity(fLastEntity);
}

// Polylines and polygons count path points, a curve's control points included. A line answers 2
// whatever its path holds, and text answers 0.
int TTarnVectorEntityViewer::EntityCount()
{
    const TTarnPDFEntity& e = fClosestPt.Entity;
    switch (e.FEntityType) {
    case pde_Point:
        return 1;
    case pde_Line:
        return 2;
    case pde_PolyLine:
    case pde_Polygon:
        return static_cast<int>(e.fPath.size());
    default:
        return 0;
    }
}

std::string TTarnVectorEntityViewer::EntityType()
{
    const TTarnPDFEntity& e = fClosestPt.Entity;
    if (!HasEntity(e))
        return "No Entity Selected";
    switch (e.FEntityType) {
    case pde_Point:
        return "Point Entity";
    case pde_Line:
        return "Line Entity";
    case pde_PolyLine:
        return "Polyline Entity";
    case pde_Polygon:
        return "Polygon Entity";
    case pde_Text:
        return "Text Entity";
    default:
        return "Unknown Entity";
    }
}

bool TTarnVectorEntityViewer::SupportsEntitySnap() const
{
    return fVectorImage && ViewerType() == tv_Vector && fVectorImage->PDFDocument() > 0 &&
           fVectorImage->IsVector();
}

// The fEntitySnap setting takes effect only while the page source has at least one layer.
bool TTarnVectorEntityViewer::EntitySnap() const
{
    return fEntitySnap && fVectorImage && fVectorImage->LayerCount() > 0;
}

// This override leaves the snap matrix alone; GetDrawingCoordsAt notices that the new mode wants
// other kinds by comparing fEntitySet with EntitySetNow.
void TTarnVectorEntityViewer::SetTakeoffMode(TViewerTakeoffMode Value)
{
    TTarnVectorViewer_Base::SetTakeoffMode(Value);
    ForgetEntity(fLastEntity);
}

// The highlight is forgotten rather than erased, so the next snap does not draw the old entity
// again over the renewed picture.
void TTarnVectorEntityViewer::InvalidateControl()
{
    ForgetEntity(fLastEntity);
    TTarnVectorViewer_Base::InvalidateControl();
}

// ---- Layers ----------------------------------------------------------------------------------

int TTarnVectorEntityViewer::LayerCount()
{
    return fVectorImage ? fVectorImage->LayerCount() : 0;
}

std::string TTarnVectorEntityViewer::getLayerName(int Index)
{
    return fVectorImage ? fVectorImage->getLayerName(Index) : std::string();
}

bool TTarnVectorEntityViewer::getLayerVisible(int Layer)
{
    return fVectorImage && fVectorImage->getLayerVisible(Layer);
}

// Setting a layer to the state it already has returns early and so spares the matrix a new fill.
void TTarnVectorEntityViewer::setLayerVisible(int Layer, bool Value)
{
    if (!fVectorImage || Value == getLayerVisible(Layer))
        return;
    // Marked stale before the change, so anything the change sets off already finds the matrix
    // invalid.
    fSnapMatrix.SetValid(false);
    fVectorImage->setLayerVisible(Layer, Value);
}

TColor TTarnVectorEntityViewer::getLayerColor(int Layer)
{
    return Library() ? Library()->getLayerColor(Layer) : 0;
}

bool TTarnVectorEntityViewer::getHasEntities(int ALayer)
{
    if (!fVectorImage || !Library())
        return false;
    return Library()->HasEntities(ALayer, fVectorImage->Page(), fVectorImage->DocumentIndex());
}

// With three layers and the text "10", two characters are appended to give "1011": layer 1 is
// hidden, layers 2 and 3 are shown. Character 0 is not read, and a character other than '1' hides
// its layer. The caller's string keeps the extension.
void TTarnVectorEntityViewer::UpdateLayersVisible(std::string& AVisibility)
{
    const int count = LayerCount();
    if (static_cast<int>(AVisibility.size()) < count + 1)
        AVisibility.append(static_cast<size_t>(count + 1) - AVisibility.size(), '1');
    // Layer numbers are turned into group IDs, because setLayerVisible goes by the group. Without
    // a page source count is 0 and fVectorImage is not touched.
    for (int n = 1; n <= count; ++n)
        setLayerVisible(fVectorImage->GetPDFOCGItemID(n),
                        AVisibility[static_cast<size_t>(n)] == '1');
}

std::string TTarnVectorEntityViewer::DrawingInfo()
{
    const int page = PageNo();
    const int c = GetPageLayerCount(page - 1);
    // IsVector() is true only with a page source, so fVectorImage can be used below wherever
    // vector holds.
    const bool vector = IsVector() && c > 0;
    std::string info;
    if (AddFileInfo())
        info += "File: " + FileName() + ", Page: " + IntToStr(page) + "\n\n";
    info += ViewerTypeName(ViewerType(), vector) + "\n\n";
    info += TTarnVectorViewer_Base::DrawingInfo();
    if (vector) {
        const int entities = fVectorImage->GetPageEntityCount(page - 1);
        info += "\nLayers:   " + IntToStr(c) + "\nEntities: " + IntToStr(entities) + "\n";
    }
    return info;
}

// ---- Entity selection --------------------------------------------------------------------------

void TTarnVectorEntityViewer::SetWorkingEntity()
{
    fWorkingEntity = fClosestPt.Entity;
}

void TTarnVectorEntityViewer::AddSelectedPath()
{
    fWorkingEntity.AddPath(fClosestPt.Entity.fPath);
}

// Begins a new selection: the list gathered by NextEntity is dropped, and with no highlight
// remembered the next snap draws its entity afresh.
void TTarnVectorEntityViewer::SetFirstEntity(int Value)
{
    fFirstEntity = Value;
    fEntityList.clear();
    ForgetEntity(fLastEntity);
}

// Replaces the remembered highlight without drawing. The next snap to another entity will draw
// Value to erase it, so it should be what the screen shows.
void TTarnVectorEntityViewer::SetLastEntity(const TTarnPDFEntity& Value)
{
    fLastEntity = Value;
    fEntityList.clear();
}

// With fLastEntity forgotten, even a snap to the same entity counts as a change and highlights it
// again.
void TTarnVectorEntityViewer::NextEntity(int Value)
{
    fEntityList.push_back(Value);
    ForgetEntity(fLastEntity);
}

// fClosestPt and fWorkingEntity are kept, so the last snap and the entity being reported survive
// this reset.
void TTarnVectorEntityViewer::ResetEntitySelection()
{
    fEntityList.clear();
    fFirstEntity = -1;
    ForgetEntity(fLastEntity);
}

// ---- Page source -------------------------------------------------------------------------------

bool TTarnVectorEntityViewer::HasLayers() const
{
    return fVectorImage && fVectorImage->LayerCount() > 1;
}

bool TTarnVectorEntityViewer::IsVector() const
{
    return fVectorImage && fVectorImage->IsVector();
}

int TTarnVectorEntityViewer::PDFDocument() const
{
    return fVectorImage ? fVectorImage->PDFDocument() : -1;
}

void TTarnVectorEntityViewer::SetPDFDocument(int Value)
{
    if (fVectorImage)
        fVectorImage->SetPDFDocument(Value);
}

bool TTarnVectorEntityViewer::PDFPaintInhibit() const
{
    return fVectorImage && fVectorImage->PDFPaintInhibit();
}

void TTarnVectorEntityViewer::SetPDFPaintInhibit(bool Value)
{
    if (fVectorImage)
        fVectorImage->SetPDFPaintInhibit(Value);
}

// The matrix is only marked stale here; the fill follows when the view settles or a point is
// taken.
void TTarnVectorEntityViewer::RunPDFLayerChange(const std::function<void()>& changes)
{
    SetPDFPaintInhibit(true);
    // Runs on both ways out. On an error it is the only cleanup, and it must not throw, since a
    // second exception during unwinding would end the program.
    const TScopeExit restore([this]() noexcept {
        SetSnapMatrixValid(false);
        if (fVectorImage)
            fVectorImage->RestorePDFPaintInhibit(false);
    });
    changes();
    // Marked after the changes as well, since a fill made while they ran could describe layers
    // that have changed since.
    SetSnapMatrixValid(false);
    // The flag is cleared before Invalidate, so the repaint asked for is not held back by it.
    SetPDFPaintInhibit(false);
    Invalidate();
}

int TTarnVectorEntityViewer::GetPageLayerCount(int APage) const
{
    return Library() ? Library()->GetPageLayerCount(APage) : 0;
}

int TTarnVectorEntityViewer::GetPageLayerLayer(int APage, int ALayer) const
{
    return Library() ? Library()->GetPageLayerLayer(APage, ALayer) : -1;
}

std::string TTarnVectorEntityViewer::GetPageLayerName(int APage, int ALayer) const
{
    return Library() ? Library()->GetPageLayerName(APage, ALayer) : std::string();
}

int TTarnVectorEntityViewer::GetPageLayerOCG(int APage, int ALayer) const
{
    return Library() ? Library()->GetPageLayerOCG(APage, ALayer) : -1;
}

int TTarnVectorEntityViewer::GetPDFOCGItemID(int Layer) const
{
    return Library() ? Library()->GetLayerOCG(Layer) : -1;
}

void TTarnVectorEntityViewer::DeleteDrawing(const std::string& AFileName, int APage)
{
    if (fVectorImage && LowerCase(ExtractFileExt(AFileName)) == ".pdf")
        fVectorImage->DeleteDrawing(AFileName, APage);
}

} // namespace tarn
