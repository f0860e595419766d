// TTarnDXFViewer_Base: snapping, selection, entity points and the counts and texts that
// describe the drawing.

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnPaths.h"
#include "display/cad/TarnDXFViewer_Base.h"
#include "platform/cad/TsgCADImage.h"
#include "widgets/ScreenInfo.h"

#include <QScopedValueRollback>
#include <filesystem>

namespace tarn {
namespace {

// An entity without a layer counts as shown. The test looks at Visible alone, so the Frozen flag
// plays no part in it.
bool LayerShown(const TsgDXFEntity& e)
{
    return !e.Layer || e.Layer->Visible;
}

std::string Fixed1(double v)
{
    return FloatToStrF(v, TFloatFormat::ffFixed, 8, 1, FormatSettings());
}

} // namespace

// ---- Snap and selection -----------------------------------------------------------------------

void TTarnDXFViewer_Base::SetEntitySnap(bool Value)
{
    // The base setter runs first because UpdateSnapMask reads the new state back through
    // EntitySnap() and SelectEntityEnable().
    TTarnCustomDXFViewer::SetEntitySnap(Value);
    UpdateSnapMask();
}

void TTarnDXFViewer_Base::SetSelectEntityEnable(bool Value)
{
    TTarnCustomDXFViewer::SetSelectEntityEnable(Value);
    UpdateSnapMask();
}

void TTarnDXFViewer_Base::SetTakeoffMode(TViewerTakeoffMode Value)
{
    TTarnCustomDXFViewer::SetTakeoffMode(Value);
    // Forgetting the last entity makes the next snap count as a change, so TakeSnap draws the
    // selection again even when the pointer is still on the same entity. fClosestPt is kept.
    fLastEntity = {};
}

void TTarnDXFViewer_Base::UpdateSnapMask()
{
    // Without an image nothing is set, so the mask keeps its state until one of the two setters
    // runs again with a drawing in place.
    if (!CADImage())
        return;
    TTarnCustomNav* nav = fDXFImage->Navigator();
    // Snapping and selecting share one mask: it stays on until both are off. When it is already
    // on, the early return leaves the distance and the modes as they are.
    if (EntitySnap() || SelectEntityEnable()) {
        if (nav->SnapMask == EntitySnapMask)
            return;
        fDXFImage->BeginUpdate();
        // Half an inch of screen: at 96 pixels per inch the distance is 48.
        nav->SnapDistance = ScreenMetrics().PixelsPerInch / 2;
        nav->SnapHideCursor = true;
        nav->SelectionMatrixMode = smMatrixOnly;
        nav->SnapMask = EntitySnapMask;
        nav->SelectionMatrixMode = smEnabled;
        fDXFImage->EndUpdate();
    } else if (!(nav->SnapMask == TObjectSnapMask{osDisabled})) {
        nav->SnapMask = TObjectSnapMask{osDisabled};
    }
}

TFPoint TTarnDXFViewer_Base::GetDrawingCoords(int ACoordX, int ACoordY, std::string& AUnits)
{
    if (!fDXFImage) {
        AUnits.clear();
        return {};
    }
    // The argument is evaluated before TakeSnap is entered, so the LastSnap read there is the one
    // that stands after this lookup.
    return TakeSnap(fDXFImage->GetDrawingCoords(ACoordX, ACoordY, AUnits));
}

TFPoint TTarnDXFViewer_Base::GetDrawingCoordsAt(const TTarnRealPoint& APoint, std::string& AUnits)
{
    if (!fDXFImage) {
        AUnits.clear();
        return {};
    }
    return TakeSnap(fDXFImage->GetDrawingCoordsAt({APoint.X, APoint.Y, 0}, AUnits));
}

TFPoint TTarnDXFViewer_Base::TakeSnap(const TFPoint& result)
{
    TTarnCustomNav* nav = fDXFImage->Navigator();
    // With both features off, or with no CAD image, the point passes through and fClosestPt and
    // fLastEntity stay untouched.
    if (!CADImage() || !(SelectEntityEnable() || EntitySnap()))
        return result;
    // Without a snap this stays empty, so moving off an entity clears the closest point and erases
    // the old selection.
    TFClosestPoint found;
    if (const auto& snap = nav->LastSnap())
        found = *snap;
    fClosestPt = found;
    // The test compares entity pointers, so moving along one entity updates the closest point
    // without drawing its selection again. That matters because a second drawing of the same
    // selection would erase it.
    if (found.Entity != fLastEntity.Entity && SelectEntityEnable()) {
        // Erasing forgets the snapped entity too; it is put back for the new selection.
        ResetSelectedEntity(true);
        fClosestPt = found;
        if (found.Entity)
            DrawSelection(found);
    }
    // This is the point ResetSelectedEntity hands to DrawSelection when the selection has to be
    // erased, so it must follow each accepted snap.
    fLastEntity = fClosestPt;
    return result;
}

void TTarnDXFViewer_Base::ResetSelectedEntity(bool APaint)
{
    // The selection is erased by drawing it a second time, which needs fLastEntity before it is
    // cleared. With APaint false both points are just forgotten, as ChangeLayout does once the new
    // layout is in place.
    if (fLastEntity.Entity && APaint)
        DrawSelection(fLastEntity);
    fLastEntity = {};
    fClosestPt = {};
}

void TTarnDXFViewer_Base::DrawSelection(const TFClosestPoint& entity)
{
    if (!entity.Entity || !OnDrawSelectedLine || !OnDrawSelectedPoint || !OnDrawSelectedCurve ||
        !LayerShown(*entity.Entity))
        return;
    // Every kind is mapped by the transform the snap found it with, so that an entity inside
    // a block is drawn where the block places it.
    for (const TSelectionStroke& s : EntitySelectionStrokes(*entity.Entity, entity.Matrix)) {
        switch (s.Kind) {
        case skPoint:
            OnDrawSelectedPoint(s.P0, this);
            break;
        case skLine:
            OnDrawSelectedLine(s.P0, s.P1, this);
            break;
        case skCurve:
            OnDrawSelectedCurve(s.P0, s.P1, s.M, s.M, this);
            break;
        }
    }
}

void TTarnDXFViewer_Base::IterateEntityPoints()
{
    TsgDXFEntity* e = fClosestPt.Entity;
    // This is stricter than LayerShown: a frozen layer stops the iteration as well as a hidden
    // one. An entity without a layer passes.
    if (!OnIteratePoint || !e || (e->Layer && (!e->Layer->Visible || e->Layer->Frozen)))
        return;
    for (const TCadIteratedPoint& p : EntityIterationPoints(*e, fClosestPt.Matrix))
        OnIteratePoint(p.Point, p.First, p.Last, p.PointType, this);
}

std::string TTarnDXFViewer_Base::EntityType()
{
    TsgDXFEntity* e = fClosestPt.Entity;
    // The entity may be null here when nothing is snapped, so EntityKindText has to supply the
    // text for that case. The elevation is added with two decimals: a Z of 12.5 appends " -
    // 12.50".
    std::string text = EntityKindText(e);
    if (e && FShowElevation && EntityShowsElevation(*e) && LayerShown(*e))
        text += " - " + FloatToStrF(fClosestPt.Z, TFloatFormat::ffFixed, 10, 2, FormatSettings());
    return text;
}

int TTarnDXFViewer_Base::EntityCount()
{
    return fClosestPt.Entity ? EntityPointCount(*fClosestPt.Entity) : 0;
}

// ---- Counts -----------------------------------------------------------------------------------

void TTarnDXFViewer_Base::CountEntitiesByLayer()
{
    // Cleared before the image is tested, so a viewer without a drawing holds no counts and
    // getHasEntities answers false.
    FEntitiesByLayer.clear();
    TsgCADImage* image = CADImage();
    if (!image)
        return;
    TsgDXFConverter& db = image->Converter();
    const int count = db.LayersCount();
    FEntitiesByLayer.assign(static_cast<size_t>(count), 0);
    // The autoinsert flag comes back whatever happens during the iteration.
    const QScopedValueRollback insert(db.AutoInsert, true);
    // The iteration gets a copy, so whatever it does to the parameters leaves fCADParams as
    // LoadMatrix set it.
    TsgCADIterate params = fCADParams;
    db.Iterate(image->CurrentLayout(), params, [&](TsgDXFEntity& e, const TsgCADIterate& p) {
        // Inserts and proxies are containers and are not counted themselves; what they hold is
        // counted under the layer that EntityLayer gives for it.
        if (dynamic_cast<const TsgDXFInsert*>(&e) || e.Kind() == ekProxy)
            return;
        // Layer "0" (position 0) counts like any other: it often holds much of a drawing.
        const int index = db.LayerIndex(p.EntityLayer(e));
        // A layer that is not in the table has index -1 and is left out, which also keeps the
        // access inside the vector.
        if (index >= 0 && index < count)
            ++FEntitiesByLayer[static_cast<size_t>(index)];
    });
}

int TTarnDXFViewer_Base::EntitiesCount()
{
    fEntityCount = 0;
    TsgCADImage* image = CADImage();
    if (!image || !image->CurrentLayout().Block)
        return fEntityCount;
    TsgDXFConverter& db = image->Converter();
    const TsgDXFLayout& layout = image->CurrentLayout();
    // Begins with the layout's own entities and then adds the contents of its containers. An
    // insert therefore counts for itself and for its block: 10 entities, one of them inserting a
    // block with 4 drawn entities, give 14.
    fEntityCount = static_cast<int>(layout.Block->Entities.size());
    // Automatic insertion is off here, unlike in CountEntitiesByLayer, because the callback adds
    // the block contents itself and would otherwise count them twice.
    const QScopedValueRollback insert(db.AutoInsert, false);
    db.Iterate(layout, fCADParams, [&](TsgDXFEntity& e, const TsgCADIterate&) {
        if (auto* ins = dynamic_cast<const TsgDXFInsert*>(&e)) {
            if (ins->Block)
                fEntityCount += static_cast<int>(ins->Block->DrawnEntities().size());
        } else if (e.Kind() == ekProxy) {
            fEntityCount += static_cast<int>(static_cast<const TsgDXFProxy&>(e).Items.size());
        }
    });
    return fEntityCount;
}

// ---- Description ------------------------------------------------------------------------------

// Lines end with a line feed, for example:
//   File: C:\Plans\level1.dxf
//
//   CAD
//
//   Layout: Model
//     Model: True
//   Extents (drawing units)
//     ((0.0, 500.0), (1000.0, 0.0))
//     Width: 1000.0
//     Height: 500.0
//   Layers: 3
//   Entities: 12
//
std::string TTarnDXFViewer_Base::DrawingInfo()
{
    std::string info;
    if (AddFileInfo())
        info += "File: " + fFileName + "\n\n";
    info += ViewerTypeName(ViewerType(), false) + "\n\n";
    TsgCADImage* image = CADImage();
    if (!image)
        return info + "Not a DXF/DWG File\n";
    const TsgDXFLayout& layout = image->CurrentLayout();
    info += "Layout: " + layout.Name + "\n";
    info += std::string("  Model: ") + (layout.IsModel() ? "True" : "False") + "\n";
    const TFRect e = image->PureExtents();
    info += "Extents (drawing units)\n";
    info += "  ((" + Fixed1(e.TopLeft.X) + ", " + Fixed1(e.TopLeft.Y) + "), (" +
            Fixed1(e.BottomRight.X) + ", " + Fixed1(e.BottomRight.Y) + "))\n";
    // The absolute difference gives a positive size whichever corner has the larger value;
    // DrawingExtents uses the same formula.
    info += "  Width: " + Fixed1(std::fabs(e.TopLeft.X - e.BottomRight.X)) + "\n";
    info += "  Height: " + Fixed1(std::fabs(e.BottomRight.Y - e.TopLeft.Y)) + "\n";
    info += "Layers: " + IntToStr(LayerCount()) + "\n";
    info += "Entities: " + IntToStr(EntitiesCount()) + "\n\n";
    return info;
}

const TXRefCollection& TTarnDXFViewer_Base::ExternalReferences()
{
    // The list is rebuilt by each call and returned by reference, so a caller that needs the old
    // entries must copy them first.
    fXRefCollection.Clear();
    TsgCADImage* image = CADImage();
    if (!image)
        return fXRefCollection;
    const TsgDXFConverter& db = image->Converter();
    for (int i = 0; i < db.BlocksCount(); ++i) {
        const TsgDXFBlock& block = db.Blocks(i);
        if (!block.IsXRef())
            continue;
        TXRefInfo& item = fXRefCollection.Add();
        // A loaded reference shows where it was found, one that is not loaded shows the path
        // written in the drawing.
        const std::string& path = block.XRef ? block.XRefResolvedPath : block.XRefPath;
        item.FileName = ExtractFileName(path);
        item.Path = ExtractFilePath(path);
        item.Loaded = block.XRef != nullptr;
    }
    namespace fs = std::filesystem;
    // A file name without a folder gives an empty path here, and the image folders below then stay
    // as they were loaded.
    const fs::path drawingFolder = fs::path(ToNativeSeparators(FileName())).parent_path();
    for (int i = 0; i < db.ImageDefsCount(); ++i) {
        const TsgDXFImageDef& def = db.ImageDefs(i);
        TXRefInfo& item = fXRefCollection.Add();
        item.FileName = ExtractFileName(def.FileName);
        item.Loaded = def.Loaded();
        // An image that was not loaded is listed by its file name and state, with no folder filled
        // in.
        if (!item.Loaded)
            continue;
        item.Path = ExtractFilePath(def.LoadedPath());
        if (drawingFolder.empty())
            continue;
        // The folder relative to the drawing's, when that is the shorter way to write it.
        const fs::path relative = fs::path(def.LoadedPath()).lexically_relative(drawingFolder);
        // lexically_relative answers an empty path when no relative form exists, for example
        // between two drives; the full folder then stays.
        if (relative.empty())
            continue;
        const std::string folder = ExtractFilePath((fs::path(".") / relative).string());
        // For a drawing in C:\Plans and an image in C:\Plans\img, ".\img" is shorter than the full
        // folder and replaces it. A far folder that needs many ".." steps can be longer, and then
        // the full one stays.
        if (folder.size() < item.Path.size())
            item.Path = folder;
    }
    return fXRefCollection;
}

} // namespace tarn
