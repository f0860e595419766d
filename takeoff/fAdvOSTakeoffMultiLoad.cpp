// Loading a drawing into the multi-drawing window's viewers: the drawing cache first, then a
// loader chosen by the drawing entry's viewer type or, for a new drawing, by its file kind.
// Files are read only through the open dialog's loaders (its current-drawing buffer).

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/pdf/TarnVectorImage.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/dlgAdvSelPageL.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/core/ScopeExit.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TarnAdvDigif.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"


namespace tarn {

namespace {

// Raster pages count from 1; "no page chosen" (-1 or 0) reads the first.
int RasterPage(int page)
{
    return page < 1 ? 1 : page;
}

} // namespace

bool TfrmAdvOSTakeoffMulti::LoadDrawingFile(const std::string& sFileName, int iPage, bool)
{
    fFirstTime = true;
    const TScopeExit firstDone([this] { fFirstTime = false; });
    return ShowDrawing(sFileName, iPage);
}

bool TfrmAdvOSTakeoffMulti::LoadDrawing(const std::string& sFileName, int iPage)
{
    if (const int cached = DrawingCache.IsInCache(sFileName, iPage); cached >= 0) {
        const THourglassCursor hourglass;
        pnlTakeoff->setUpdatesEnabled(false);
        {
            fIgnoreViewChanges = true;
            const TScopeExit attend([this] { fIgnoreViewChanges = false; });
            DrawingCache.DeCacheDrawing(cached);
        }
        pnlTakeoff->setUpdatesEnabled(true);
        return true;
    }
    pnlTakeoff->setUpdatesEnabled(false);
    int page = iPage;
    bool result = false;
    try {
        result = LoadDwg(sFileName, sFileName, iPage, page);
    } catch (...) {
        pnlTakeoff->setUpdatesEnabled(true);
        throw;
    }
    if (result) {
        if (TarnDrawListOS1.ViewerType() == tv_Vector) {
            LEADViewer->VectorImage()->QuickPDFToBitmap(true);
            HandlePDFLayers();
            // Only the parsed page tells a vector PDF from a PDF picture.
            ShowDrawingName();
        } else if (TarnDrawListOS1.ViewerType() == tv_CAD) {
            HandleCADLayers();
        }
    }
    pnlTakeoff->setUpdatesEnabled(true);
    return result;
}

bool TfrmAdvOSTakeoffMulti::LoadBlank(const std::string& sFileName, const std::string& sBlankName,
                                      int iPage)
{
    int loadPage = 1;
    return LoadDwg(sFileName, sBlankName, iPage, loadPage);
}

bool TfrmAdvOSTakeoffMulti::LoadDwg(const std::string& sDisplayName, const std::string& sLoadName,
                                    int iDisplayPage, int& iLoadPage)
{
    const THourglassCursor hourglass;
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    fFileType = DrawingFileType(sLoadName);
    // A drawing of the project keeps its entry under its own name, also when a blank sheet
    // stands in for it.
    engine.DrawingListOS().SetDrawingIndex(-1);
    engine.setFileInfo(sDisplayName, iDisplayPage, true);
    const bool noIndex = engine.DrawingIndex() == -1;
    const bool known = !(noIndex && fFirstTime);
    if (noIndex && !fMultiOpen) {
        engine.setFileInfo(sDisplayName, iDisplayPage, false);
        engine.setFileInfo(sDisplayName, iDisplayPage, true);
        if (fOpenDialog)
            engine.SetAcrobat_Multiplier(fOpenDialog->Buffer().AcrobatMultiplier());
    }

    fIgnoreViewChanges = true;
    const TDwgLoader loader =
        ChooseLoader(known, engine.ViewerType(), fFileType, fUseVector, GetUseAcrobat());
    if (known && engine.ViewerType() == tv_Default)
        engine.SetViewerType(DefaultViewerType(fFileType, fUseVector, GetUseAcrobat()));
    bool result = false;
    switch (loader) {
    case TDwgLoader::Raster:
        result = LoadRasterDrawing(sDisplayName, sLoadName, iDisplayPage, iLoadPage, false);
        break;
    case TDwgLoader::RasterPDFEngine:
        result = LoadRasterDrawing(sDisplayName, sLoadName, iDisplayPage, iLoadPage, true);
        break;
    case TDwgLoader::Vector:
        result = LoadVectorDrawing(sDisplayName, sLoadName, iDisplayPage, iLoadPage);
        break;
    case TDwgLoader::VectorFit:
        result = LoadVectorDrawing(sDisplayName, sLoadName, iDisplayPage, iLoadPage);
        engine.SetZoom(-1);
        break;
    case TDwgLoader::AcrobatToVector:
        // Acrobat is absent here: the drawing continues as a vector PDF, without a question.
        fUseVector = true;
        fUseAcrobat = false;
        if (fOpenDialog)
            fOpenDialog->SetEnableAcrobat(false);
        result = LoadVectorDrawing(sDisplayName, sLoadName, iDisplayPage, iLoadPage);
        engine.SetZoom(-1);
        engine.SetViewerType(tv_Vector);
        LEADViewer->RestoreToFullSize();
        break;
    case TDwgLoader::CAD:
    case TDwgLoader::CADReload:
        result = LoadCADDrawing(sDisplayName, sLoadName, iDisplayPage, iLoadPage,
                                loader == TDwgLoader::CADReload);
        break;
    case TDwgLoader::UnknownType:
        if (!SuppressLoadMessages)
            ShowMessage("Open Drawing", UnknownFileTypeText(ExtractFileExt(sLoadName)), mtError,
                        {mbOK});
        break;
    case TDwgLoader::UnexpectedViewer:
        ShowMessage("Open Drawing", UnexpectedViewerText(sLoadName), mtError, {mbOK});
        break;
    }

    if (result) {
        const bool reloaded = fOpenDialog && fOpenDialog->Buffer().Reloaded();
        if (!reloaded) {
            engine.SetDpiX(fSelectedViewer->DpiX());
            engine.SetDpiY(fSelectedViewer->DpiY());
            engine.SetSizeX(fSelectedViewer->SizeX());
            engine.SetSizeY(fSelectedViewer->SizeY());
        }
        if (engine.ViewerType() == tv_CAD) {
            TTarnDrawingListOS& list = engine.DrawingListOS();
            if (fFirstTime)
                list.SetLayersFrozen(CADFrozenLayers());
            else
                FreezeCADLayers(list.LayersFrozen());
        }
        // A drawing read afresh from its file comes unturned and is turned by its stored
        // rotation again; one the open dialog kept in memory is shown as it already is.
        if (reloaded && engine.Rotation() != 0)
            RotateDrawing(engine.Rotation());
        else
            fSelectedViewer->SetRotation(engine.Rotation());
        BandOff();
        fSelectedViewer->ChangeBuffer();
        fIgnoreViewChanges = false;
        if (engine.Zoom() == -1 || engine.ViewerVersion() < 4) {
            doRestoretoFullSize();
            engine.SetViewerVersion(4);
        } else {
            ApplyStoredView();
        }
    }
    fIgnoreViewChanges = false;
    fSelectedViewer->SetDrawingIndex(engine.DrawingIndex());
    return result;
}

void TfrmAdvOSTakeoffMulti::ApplyStoredView()
{
    const TTarnAdvDrawListN& engine = TarnDrawListOS1;
    if (SelectedIsCAD()) {
        ApplyStoredCADView();
        return;
    }
    // Before the window is first shown the viewer has no size of its own yet: a view applied
    // then lands elsewhere and would be written back as the cell's.
    if (!isVisible() && !LEADViewer->Resized()) {
        fViewAfterShow = {engine.ZoomOrigin(), engine.Zoom()};
        FRestoreAfterShow = false;
        return;
    }
    fViewAfterShow.reset();
    if (LEADViewer->Resized())
        LEADViewer->InitializeDrawingRects();
    LEADViewer->ZoomAtScreen(engine.ZoomOrigin().X, engine.ZoomOrigin().Y, engine.Zoom());
}

bool TfrmAdvOSTakeoffMulti::LoadRasterDrawing(const std::string& sDisplayName,
                                              const std::string& sLoadName, int iDisplayPage,
                                              int& iLoadPage, bool bPDFEngine)
{
    const THourglassCursor hourglass;
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    TTarnVectorImage& image = buffer.LeadImage();
    const bool isPDF = fFileType == bsft_PDF;
    // The viewer reports how the load ends, also a first load that fails.
    LEADViewer->SetLEADImage(&image);

    // The page read through the raster library, resized as the entry says.
    const auto fit = [&](int page) {
        buffer.SetUsePDFEngine(bPDFEngine);
        if (!buffer.LoadLead(sLoadName, RasterPage(page)))
            return false;
        double multiplier = -1;
        const bool firstOpening = fFirstTime || engine.DrawingListOS().FirstOpen();
        if (!firstOpening) {
            multiplier = ReopenMultiplier(engine.Acrobat_Multiplier(), isPDF, engine.DpiX(),
                                          image.BitmapXRes());
            buffer.ResizeTIF(multiplier, false);
        } else {
            buffer.ResizeTIF(multiplier, false);
            engine.SetAcrobat_Multiplier(multiplier);
        }
        return true;
    };
    if (!fit(iLoadPage))
        return false;
    if (buffer.LoadedDrawing() != sLoadName || buffer.LoadedPage() != RasterPage(iLoadPage))
        return false;

    const TTarnViewerType type = bPDFEngine && isPDF ? tv_RasterPDF_L : tv_Raster;
    engine.SetViewerType(type);
    LEADViewer->SetViewerType(type);
    SetSelectedViewer(LEADViewer);

    if (iLoadPage == -1 && image.InfoTotalPages() > 1) {
        TdlgAdvSelPageL dialog(this);
        dialog.HelpFile = HelpFile;
        dialog.FileName = sLoadName;
        dialog.SetNumPages(image.InfoTotalPages());
        if (ExecModal(dialog) == mrOk)
            image.GetFileInfo(sLoadName, 1);
        iLoadPage = dialog.PageNo();
        if (!fit(iLoadPage))
            return false;
    }

    LEADViewer->SetLEADImage(&image);
    image.SetDoNotParse(false);
    LEADViewer->SetRotation(0);
    LEADViewer->SetDrawingLoaded(true);
    LEADViewer->SetFullFileName(sDisplayName);
    LEADViewer->SetPageNo(RasterPage(iLoadPage));
    TTarnDrawingListOS& list = engine.DrawingListOS();
    list.SetSizeX(LEADViewer->SizeX());
    list.SetSizeY(LEADViewer->SizeY());
    list.SetDpiX(LEADViewer->DpiX());
    list.SetDpiY(LEADViewer->DpiY());
    list.SetFirstOpen(false);
    engine.GridStart = {0, 0};
    engine.GridEnd = {static_cast<double>(LEADViewer->SizeX()),
                      static_cast<double>(LEADViewer->SizeY())};
    fHaveSaved = false;
    fPaletteModified = false;
    actAntiAliasing->setChecked(LEADViewer->Anti_Aliasing());
    LEADViewer->UpdateDrawingBitmap();
    LEADViewer->InitializeDrawingRects();
    ShowDrawingName();
    image.SetMaxZoom(LargestZoom(image.BitmapWidth(), image.BitmapHeight()));
    fUseAutoScale = true;
    (void)iDisplayPage;
    return true;
}

bool TfrmAdvOSTakeoffMulti::LoadVectorDrawing(const std::string& sDisplayName,
                                              const std::string& sLoadName, int iDisplayPage,
                                              int& iLoadPage)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    TTarnVectorImage& image = buffer.LeadImage();
    LEADViewer->SetLEADImage(&image);
    try {
        int resolution = -1;
        if (fFirstTime || engine.DrawingListOS().FirstOpen()) {
            buffer.SetAcrobatMultiplier(-1);
        } else {
            engine.SetAcrobat_Multiplier(buffer.AcrobatMultiplier());
            resolution = engine.DpiX();
        }
        if (buffer.LoadVector(sLoadName, iLoadPage, resolution) != 1)
            return false;
        if (!fMultiOpen) {
            TTarnDrawingListOS& list = engine.DrawingListOS();
            list.SetAcrobat_Multiplier(buffer.AcrobatMultiplier());
            list.SetSizeX(image.BitmapWidth());
            list.SetSizeY(image.BitmapHeight());
            list.SetDpiX(buffer.DPI());
            list.SetDpiY(buffer.DPI());
            list.SetViewerType(tv_Vector);
            list.SetFirstOpen(false);
        }
        LEADViewer->SetEnableResizeTimer(false);
        LEADViewer->SetLEADImage(&image);
        image.SetDoNotParse(false);
        LEADViewer->SetRotation(0);
        LEADViewer->SetDrawingLoaded(true);
        LEADViewer->SetFullFileName(sDisplayName);
        LEADViewer->SetPageNo(iLoadPage);
        LEADViewer->SetViewerType(tv_Vector);
        LEADViewer->SetSnapMatrixValid(false);
        LEADViewer->UpdateDrawingBitmap();
        LEADViewer->InitializeDrawingRects();
        LEADViewer->SetEnableResizeTimer(true);
        image.SetMaxZoom(LargestZoom(image.BitmapWidth(), image.BitmapHeight()));
        engine.GridStart = {0, 0};
        engine.GridEnd = {static_cast<double>(LEADViewer->SizeX()),
                          static_cast<double>(LEADViewer->SizeY())};
        SetSelectedViewer(LEADViewer);
        fUseAutoScale = true;
        ShowDrawingName();
        (void)iDisplayPage;
        return true;
    } catch (const std::exception&) {
        LEADViewer->SetEnableResizeTimer(true);
        return false;
    }
}

bool TfrmAdvOSTakeoffMulti::IsDrawingResized() const
{
    return fFileType == bsft_LEAD && TarnDrawListOS1.Acrobat_Multiplier() != 1;
}

void TfrmAdvOSTakeoffMulti::SetGridFromViewer()
{
    if (SelectedIsCAD()) {
        SetCADGridFromPicture();
        return;
    }
    TarnDrawListOS1.GridStart = {0, 0};
    TarnDrawListOS1.GridEnd = {static_cast<double>(LEADViewer->SizeX()),
                               static_cast<double>(LEADViewer->SizeY())};
}

// --- Drawing cache events --------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::DrawingCacheChangeViewer(TTarnViewerType viewerType)
{
    SetSelectedViewer(viewerType == tv_CAD ? CADViewer() : LEADViewer);
    fSelectedViewer->SetViewerType(viewerType);
    fSelectedViewer->SetDrawingLoaded(true);
}

void TfrmAdvOSTakeoffMulti::DrawingCacheFinishLoad(int drawingIndex)
{
    SetGridFromViewer();
    fSelectedViewer->SetDrawingIndex(drawingIndex);
    TarnDrawListOS1.SetDrawingIndex(drawingIndex);
    // The cache kept the picture as it was shown, turned by the drawing's rotation; the viewer
    // still holds the turn of the drawing it showed before, which closing the run would store.
    fSelectedViewer->SetRotation(TarnDrawListOS1.Rotation());
    fSelectedViewer->SetFullFileName(TarnDrawListOS1.FullDrawingFileName());
    if (TarnDrawListOS1.Zoom() == -1)
        doRestoretoFullSize();
    else
        ApplyStoredView();
    ShowDrawingName();
}

void TfrmAdvOSTakeoffMulti::DrawingCacheHandleCADToolbar()
{
    ShowCADTools(true);
    ShowVectorTools(false);
    HandleCADLayers();
}

void TfrmAdvOSTakeoffMulti::DrawingCacheHandlePDFToolbar()
{
    ShowCADTools(false);
    ShowVectorTools(IsVectorPage());
    HandlePDFLayers();
}

} // namespace tarn
