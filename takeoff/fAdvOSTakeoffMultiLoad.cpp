// Loading a drawing into the multi-drawing window's viewers: the drawing cache first, then a
// loader chosen by the drawing entry's viewer type or, for a new drawing, by its file kind.
// Files are read only through the open dialog's loaders (its current-drawing buffer).

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/pdf/TarnVectorImage.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/DrawingFileChange.h"
#include "files/dlgAdvSelPageL.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/core/ScopeExit.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TarnAdvDigif.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace tarn {

namespace {

// Raster pages count from 1; "no page chosen" (-1 or 0) reads the first.
int RasterPage(int page)
{
    return page < 1 ? 1 : page;
}

} // namespace

void TfrmAdvOSTakeoffMulti::InitDrawingData()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    engine.DrawingListOS().Empty();
    engine.UsingBlank_or_NameChanged = false;
    // The CAD viewer's graphic may stand in the cache too: it is the viewer's to release.
    if (DrawingCache.IsInCache(CADFileName(), CADPage()) >= 0)
        DrawingCache.RemoveEntry(CADFileName(), CADPage());
    DrawingCache.Clear();
    for (TTarnCustomViewer* viewer : {static_cast<TTarnCustomViewer*>(LEADViewer), CADViewer()}) {
        viewer->SetDrawingLoaded(false);
        viewer->SetDrawingIndex(-1);
    }
    if (fOpenDialog)
        fOpenDialog->Buffer().Forget();
}

bool TfrmAdvOSTakeoffMulti::LoadDrawingFile(const std::string& sFileName, int iPage, bool bPreview)
{
    // Only a drawing the open dialog just chose (previewed) is opened for the first time; a
    // run's start that shows its drawing again, or the manager's rotation of one, shows a known
    // drawing, whose entry its takeoffs were measured on.
    fFirstTime = bPreview;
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
            // A page the load turned by its stored angle keeps its turned pixels: it is only
            // parsed, not drawn afresh.
            LEADViewer->VectorImage()->QuickPDFToBitmap(LEADViewer->Rotation() == 0);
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

std::string TfrmAdvOSTakeoffMulti::BlankSheetFile(const std::string& sheet) const
{
    // Beside the help file, as an installed control keeps them; else where this build made them
    // or where it installs them.
    const std::string besideHelp = IncludeTrailingPathDelimiter(ExtractFilePath(HelpFile)) + sheet;
    for (const std::string& file : {besideHelp, std::string(TARN_BUILT_BLANK_SHEETS "/") + sheet,
                                    std::string(TARN_INSTALLED_BLANK_SHEETS "/") + sheet})
        if (QFileInfo(QString::fromStdString(file)).isFile())
            return file;
    return besideHelp;
}

bool TfrmAdvOSTakeoffMulti::LoadBlank(const std::string& sFileName, const std::string& sBlankName,
                                      int iPage)
{
    // The blank is a raster sheet whatever kind of drawing it stands in for, and it is read as
    // one. The drawing's entry keeps what its own file gave it (kind, resolution, size,
    // multiplier), so that the cells on it keep their quantities and texts.
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    engine.setFileInfo(sFileName, iPage, true);
    TTarnDrawingListOS& list = engine.DrawingListOS();
    const int drawing = list.DrawingNo();
    const std::string entry = drawing >= 0 ? list.getDrawingInfo(drawing) : std::string();
    bool loaded = false;
    {
        const QScopedValueRollback blank(fLoadingBlank, true);
        int loadPage = 1;
        loaded = LoadDwg(sFileName, sBlankName, iPage, loadPage);
    }
    if (drawing < 0 || engine.DrawingListOS().DrawingNo() != drawing)
        return loaded;
    list.setDrawingInfo(drawing, entry);
    engine.SetDrawingIndex(drawing);
    if (loaded) {
        // Points are measured in the resolution the drawing's own viewer gives, not the blank's.
        const TTarnCustomViewer* own = list.ViewerType() == tv_CAD ? CADViewer() : nullptr;
        LEADViewer->SetDpiX(own ? own->DpiX() : list.DpiX());
        LEADViewer->SetDpiY(own ? own->DpiY() : list.DpiY());
    }
    return loaded;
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
    const TDwgLoader loader = fLoadingBlank ? TDwgLoader::Raster
                                            : ChooseLoader(known, engine.ViewerType(), fFileType,
                                                           fUseVector, GetUseAcrobat());
    if (known && engine.ViewerType() == tv_Default)
        engine.SetViewerType(DefaultViewerType(fFileType, fUseVector, GetUseAcrobat()));
    const bool entryTakesFile = EntryTakesFile();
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
        // A CAD drawing's size is its layout's, in its own units, whatever the file.
        if (!reloaded && (entryTakesFile || engine.ViewerType() == tv_CAD)) {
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
        // A drawing read afresh from its file comes unturned; one the open dialog kept in
        // memory is as it was last shown, unless that page is unturned (the dialog's preview
        // read it again).
        ShowStoredTurn(SelectedIsCAD() ? reloaded : reloaded || !PageTurned(), entryTakesFile);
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

    const bool entryTakesFile = EntryTakesFile();
    // The page read through the raster library, resized as the entry says.
    const auto fit = [&](int page) {
        buffer.SetUsePDFEngine(bPDFEngine);
        if (!buffer.LoadLead(sLoadName, RasterPage(page)))
            return false;
        if (fLoadingBlank) {
            // A blank sheet is shown at its own size; the entry keeps its drawing's multiplier.
            double multiplier = -1;
            buffer.ResizeTIF(multiplier, false);
        } else {
            FitPageToEntry(sLoadName, isPDF, entryTakesFile, true);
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
    if (entryTakesFile) {
        list.SetSizeX(LEADViewer->SizeX());
        list.SetSizeY(LEADViewer->SizeY());
        list.SetDpiX(LEADViewer->DpiX());
        list.SetDpiY(LEADViewer->DpiY());
    }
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
    const bool entryTakesFile = EntryTakesFile();
    try {
        int resolution = -1;
        if (FirstOpening()) {
            buffer.SetAcrobatMultiplier(-1);
        } else {
            engine.SetAcrobat_Multiplier(buffer.AcrobatMultiplier());
            resolution = engine.DpiX();
        }
        if (buffer.LoadVector(sLoadName, iLoadPage, resolution) != 1)
            return false;
        if (resolution != -1 && buffer.Reloaded()) {
            const TDrawingExtent shown{buffer.DPI(), image.BitmapWidth(), image.BitmapHeight()};
            TellIfFileChanged(sLoadName, shown, shown, false);
        }
        if (!fMultiOpen) {
            TTarnDrawingListOS& list = engine.DrawingListOS();
            list.SetAcrobat_Multiplier(buffer.AcrobatMultiplier());
            if (entryTakesFile) {
                list.SetSizeX(image.BitmapWidth());
                list.SetSizeY(image.BitmapHeight());
                list.SetDpiX(buffer.DPI());
                list.SetDpiY(buffer.DPI());
            }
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

void TfrmAdvOSTakeoffMulti::FitPageToEntry(const std::string& fileName, bool isPDF,
                                           bool entryTakesFile, bool tellChange)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TDrawingBuffer& buffer = fOpenDialog->Buffer();
    double multiplier = -1;
    if (entryTakesFile) {
        buffer.ResizeTIF(multiplier, false);
        engine.SetAcrobat_Multiplier(multiplier);
        return;
    }
    const TDrawingExtent read = ImageExtent(buffer.LeadImage());
    multiplier = ReopenMultiplier(engine.Acrobat_Multiplier(), isPDF, engine.DpiX(), read.Dpi);
    // Only a file read now is what lies under the name; one kept in memory is resized.
    const bool fromFile = buffer.Reloaded();
    const std::optional<double> kept =
        !isPDF && fromFile ? ReplacedRasterMultiplier(multiplier, engine.DpiX(), read.Dpi)
                           : std::nullopt;
    if (kept)
        multiplier = *kept;
    buffer.ResizeTIF(multiplier, false);
    if (fromFile && tellChange)
        TellIfFileChanged(fileName, read, ImageExtent(buffer.LeadImage()), kept.has_value());
}

void TfrmAdvOSTakeoffMulti::TellIfFileChanged(const std::string& fileName,
                                              const TDrawingExtent& read,
                                              const TDrawingExtent& shown, bool resolutionChanged)
{
    const TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const TDrawingExtent entry{engine.DpiX(), engine.SizeX(), engine.SizeY()};
    if (const std::optional<std::string> text = DrawingChangedMessage(
            fileName, entry, engine.Rotation(), read, shown, resolutionChanged))
        ShowMessage(kDrawingChangedCaption, *text, mtWarning, {mbOK});
}

bool TfrmAdvOSTakeoffMulti::FirstOpening() const
{
    return fFirstTime || TarnDrawListOS1.DrawingListOS().FirstOpen();
}

bool TfrmAdvOSTakeoffMulti::EntryTakesFile() const
{
    return EntryTakesFileExtent(FirstOpening(), TarnDrawListOS1.DpiX());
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

bool TfrmAdvOSTakeoffMulti::PageTurned() const
{
    return fOpenDialog && fOpenDialog->Buffer().LeadImage().TurnSinceRead() != 0;
}

void TfrmAdvOSTakeoffMulti::ShowStoredTurn(bool unturned, bool entryTakesFile)
{
    const int stored = TarnDrawListOS1.Rotation();
    if (!unturned || stored == 0) {
        fSelectedViewer->SetRotation(stored);
        return;
    }
    fSelectedViewer->SetRotation(0);
    const QScopedValueRollback storedTurn(fShowingStoredTurn, true);
    const QScopedValueRollback size(fStoredTurnTakesSize, entryTakesFile);
    RotateDrawing(stored);
}

void TfrmAdvOSTakeoffMulti::DrawingCacheStartLoad(TTarnViewerType viewerType)
{
    // A raster or PDF page comes back by being copied over the open dialog's image, which the
    // raster viewer shows: the image no longer holds the file the dialog read last, so the next
    // load of that file must read it again rather than take this copy (and its resolution and
    // size) for it.
    if (viewerType != tv_CAD && fOpenDialog)
        fOpenDialog->Buffer().SetLEADBufferContents(fo_None);
}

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
    // The cache kept the picture as it was shown, turned by the drawing's rotation, but a
    // vector page comes back drawn afresh, unturned; the viewer still holds the turn of the
    // drawing it showed before, which closing the run would store.
    ShowStoredTurn(!SelectedIsCAD() && !PageTurned(), false);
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
