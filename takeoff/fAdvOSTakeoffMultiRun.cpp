// One run of the multi-drawing window: the viewer set-up, the drawing shown for the engine
// (from the cache, a relocated file or a blank sheet), the waits for the viewer, the engine's
// and the viewers' events, and the close, cancel and close-area additions.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/SelectionRadius.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/dlgAdvNoFile.h"
#include "files/dlgAdvUpdateDrawing.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TakeoffFigure.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"
#include "widgets/BoundedWait.h"
#include "widgets/ScreenInfo.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>
#include <chrono>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace tarn {

namespace {

// Runs `refit`, queued, whenever the watched area is resized (or gets another of `events`):
// the layouts of its parts have settled by then. It keeps its own state, so events that come
// while the window is being destroyed touch nothing of the window.
class TViewerAreaWatch : public QObject {
public:
    // The area becomes the parent of the watch, so a bare `new` is enough: Qt deletes the watch
    // together with the area.
    TViewerAreaWatch(QWidget* area, std::function<void()> refit,
                     std::initializer_list<QEvent::Type> events = {QEvent::Resize})
        : QObject(area), refit_(std::move(refit)), events_(events)
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The watch itself is the context of the queued call, so Qt drops a call still waiting
        // when the watch is destroyed. The event is passed on below, not consumed, and the area
        // handles it as usual.
        if (std::find(events_.begin(), events_.end(), event->type()) != events_.end())
            QMetaObject::invokeMethod(this, refit_, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> refit_;
    std::vector<QEvent::Type> events_;
};

} // namespace

// --- Viewer set-up ---------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::ShowCADTools(bool show)
{
    atbCAD->setVisible(show);
    mnuCAD->menuAction()->setVisible(show);
    for (QAction* action : {actCADColor, actCADMono, ACTCADThickLines, actCADThinLines})
        action->setEnabled(show);
    lblLayout->setEnabled(show);
}

void TfrmAdvOSTakeoffMulti::ShowVectorTools(bool show)
{
    atbVector->setVisible(show);
    mnuVector->menuAction()->setVisible(show);
}

void TfrmAdvOSTakeoffMulti::SetSelectedViewer(TTarnCustomViewer* viewer)
{
    // Every viewer other than LEADViewer is treated as the CAD viewer. The pointer is used without
    // a test further down, so it must not be null.
    const bool cad = viewer != LEADViewer;
    LEADViewer->setVisible(!cad);
    CADViewer()->setVisible(cad);
    ShowCADTools(cad);
    const bool vector = TarnDrawListOS1.ViewerType() == tv_Vector && IsVectorPage();
    ShowVectorTools(!cad && vector);

    QAction* layerList = actViewLayerList;
    // Layers need a CAD drawing or a tv_Vector entry, whereas the vector toolbar above also asks
    // for IsVectorPage(). The layer action itself goes off while the layer list is checked.
    const bool layers = cad || TarnDrawListOS1.ViewerType() == tv_Vector;
    layerList->setEnabled(layers);
    actSelectLayers->setEnabled(layers);
    actLayers->setEnabled(layers && !layerList->isChecked());

    fSelectedViewer = viewer;
    if (LayerPanel->Viewer() != viewer)
        LayerPanel->SetViewer(viewer);
    viewer->setProperty("helpContext", cad ? 7260 : 6870);
    ShowLayerPanelArea();
    actSelectEntity->setEnabled(actLayers->isEnabled() || layers);
    actSnapEntityPoint->setEnabled(actLayers->isEnabled() || layers);

    viewer->SetShowTakeoffWhilePanning(actShowTakeoff->isChecked());
    viewer->show();
    {
        // The check marks follow what the viewer already does. With signals blocked, setting them
        // does not run the actions' handlers, which would otherwise act on the viewer again.
        const QSignalBlocker snapBlock(actSnapEntityPoint);
        const QSignalBlocker selectBlock(actSelectEntity);
        actSelectEntity->setChecked(viewer->SelectEntityEnable());
        actSnapEntityPoint->setChecked(viewer->EntitySnap());
    }
    // The blockers are gone by now on purpose: trigger() has to run the handler, so that an option
    // the viewer cannot support is switched off through the normal path and not just unchecked.
    if (!viewer->SupportsEntitySnap()) {
        if (actSnapEntityPoint->isChecked())
            actSnapEntityPoint->trigger();
        else if (actSelectEntity->isChecked())
            actSelectEntity->trigger();
    }
    viewer->raise();
    viewer->SetDithering(false);
    viewer->setAllTools(toolTakeoff, toolZoom, toolPan, toolTakeoff);
    viewer->SetViewScrollBars(actScrollBars->isChecked());
    // The pan window size belongs to the current drawing in the list. FinishTakeoffInput, for a
    // scale run, and actCloseExecute write it back there.
    viewer->SetPanWindowHeight(TarnDrawListOS1.DrawingListOS().PanWindowHeight());
    viewer->SetPanWindowWidth(TarnDrawListOS1.DrawingListOS().PanWindowWidth());
    TarnDrawListOS1.SetIsCAD(cad);
    fMoveDelta = cad ? 0.01 : 10.0;
    viewer->SetViewPopupMenu(popView);
    actScrollBars->setEnabled(viewer->Enable_ScrollBars());
}

// --- Run -------------------------------------------------------------------------------------

int TfrmAdvOSTakeoffMulti::StartFunction(const std::string& sCaption, TTabletAction tAction)
{
    // Selecting the same viewer again sets the tools afresh from the drawing's kind. The lines
    // below can just narrow those states, so without this call an action disabled by a taNone run
    // would stay disabled in the next one.
    SetSelectedViewer(fSelectedViewer);
    atbVector->setVisible(atbVector->isVisibleTo(this) && tAction != taNone);
    LayerPanel->setVisible(LayerPanelShown(tAction));
    for (QAction* action : {actSelectLayers, actLayers, actViewLayerList})
        action->setEnabled(action->isEnabled() && tAction != taNone);
    // These runs pick points by snapping to entities, so snapping is forced on and entity
    // selection off. The user's settings must be read before they are overwritten; ScaleFinish
    // brings them back through RestoreEntityOptions.
    if (tAction == taScale || tAction == taDeskew || tAction == taRotateDeskew) {
        FSnapToEntityPoint = fSelectedViewer->EntitySnap();
        FSelectEntity = fSelectedViewer->SelectEntityEnable();
        fSelectedViewer->SetSelectEntityEnable(false);
        fSelectedViewer->SetEntitySnap(true);
        const QSignalBlocker snapBlock(actSnapEntityPoint);
        const QSignalBlocker selectBlock(actSelectEntity);
        actSelectEntity->setChecked(false);
        actSnapEntityPoint->setChecked(true);
    }
    CheckTakeoffSize();
    return TfrmAdvOSTakeoff_Base::StartFunction(sCaption, tAction);
}

int TfrmAdvOSTakeoffMulti::StartScaleFunction()
{
    fSelectedViewer->show();
    // The result of this call is dropped; the caller gets the result of the window run below.
    TfrmAdvOSTakeoff_Base::StartScaleFunction();
    RestoreSettings();
    return RunTakeoffWindow();
}

int TfrmAdvOSTakeoffMulti::RunTakeoffWindow()
{
    // While this is set, ViewerStatusChange returns at once, so view changes during the set-up do
    // not overwrite the stored zoom and origin. PrepareRun clears it.
    fIgnoreViewChanges = true;
    return TfrmAdvOSTakeoff_Base::RunTakeoffWindow();
}

void TfrmAdvOSTakeoffMulti::PrepareRun()
{
    TfrmAdvOSTakeoff_Base::PrepareRun();
    if (SelectedIsCAD()) {
        ApplyCADDisplayOptions();
        Label4->setText(lblScale->text());
        Label3->setText(QString::fromStdString(
            CADFactorText(TarnDrawListOS1.Units(), TarnDrawListOS1.Factor(),
                          TarnDrawListOS1.DualScale(), TarnDrawListOS1.FactorY())));
        // The toolbar shows the panel's figure, the one the CAD scale dialog shows, not the
        // takeoff factor behind it.
        lblFactor->setText(Label3->text());
        sbInfo[3]->setText(Label4->text() + "  " + Label3->text());
    }
    const bool input = fTabletAction != taNone;
    for (QAction* action : {actPanWindow, actMagWindow, actSnapEntityPoint, actSelectEntity})
        action->setEnabled(input);
    // Each trigger flips the check mark, so two leave it as it was, but the handlers run and hand
    // the option to the viewer once more. This has to follow the enabling above, as a disabled
    // action ignores trigger().
    for (QAction* a : {actSnapEntityPoint, actSelectEntity}) {
        if (a->isEnabled() && a->isChecked()) {
            a->trigger();
            a->trigger();
        }
    }
    fSelectedViewer->HideWindows();
    ShowDrawingTools();
    fMouseBusy = false;
    RestoreTakeoffCursor();
    // Cleared after the set-up above, so that view changes count from here on as real ones.
    fIgnoreViewChanges = false;
    BandOff();
}

// A scale run ends here, not through Close: the drawing keeps its pan window size all the same.
void TfrmAdvOSTakeoffMulti::FinishTakeoffInput()
{
    if (fTabletAction == taScale) {
        TarnDrawListOS1.DrawingListOS().SetPanWindowHeight(fSelectedViewer->PanWindowHeight());
        TarnDrawListOS1.DrawingListOS().SetPanWindowWidth(fSelectedViewer->PanWindowWidth());
    }
    TfrmAdvOSTakeoff_Base::FinishTakeoffInput();
}

void TfrmAdvOSTakeoffMulti::ScaleFinish()
{
    RestoreEntityOptions();
    TfrmAdvOSTakeoff_Base::ScaleFinish();
}

void TfrmAdvOSTakeoffMulti::RestoreEntityOptions()
{
    // The viewer gets the saved values as they are, but the check marks show them just when the
    // viewer supports entity snapping. The saved values are those StartFunction stored at the
    // start of a scale or deskew run.
    fSelectedViewer->SetEntitySnap(FSnapToEntityPoint);
    fSelectedViewer->SetSelectEntityEnable(FSelectEntity);
    const bool supports = fSelectedViewer->SupportsEntitySnap();
    const QSignalBlocker snapBlock(actSnapEntityPoint);
    const QSignalBlocker selectBlock(actSelectEntity);
    actSnapEntityPoint->setChecked(FSnapToEntityPoint && supports);
    actSelectEntity->setChecked(FSelectEntity && supports);
}

void TfrmAdvOSTakeoffMulti::RestoreView()
{
    // The full view comes first, both as the starting point for a stored zoom and as the whole
    // result when the zoom is -1. That value marks a fitted drawing: ViewerDraw and ViewChanged
    // store it while fRestoring is set.
    doRestoretoFullSize();
    if (TarnDrawListOS1.Zoom() == -1)
        return;
    if (SelectedIsCAD())
        ApplyStoredCADView();
    else
        fSelectedViewer->ZoomAtScreen(TarnDrawListOS1.ZoomOrigin().X,
                                      TarnDrawListOS1.ZoomOrigin().Y, TarnDrawListOS1.Zoom());
}

void TfrmAdvOSTakeoffMulti::doRestoretoFullSize()
{
    fViewAfterShow.reset();
    // A hidden window has no settled area to fit to, so the wish is just noted in
    // FRestoreAfterShow.
    if (!isVisible()) {
        FRestoreAfterShow = true;
        return;
    }
    // Viewer events raised by the fit see this flag and store zoom -1 instead of the scale, so the
    // cell remembers "fitted" and not one window's figure. The rollback resets the flag even when
    // the fit throws.
    const QScopedValueRollback restoring(fRestoring, true);
    if (SelectedIsCAD())
        RefitCADView();
    else
        LEADViewer->RestoreToFullSize();
    // Kept for RefitToViewerArea, which compares the scale with it to tell a fitted drawing from a
    // zoomed one.
    fFitScale = fSelectedViewer->Scale();
}

// Whatever changes the viewers' area (the layer panel opening or closing beside them, the
// toolbars taking another row, the window resized), a drawing shown fitted is fitted to the
// area they have then.
void TfrmAdvOSTakeoffMulti::WatchViewerArea()
{
    new TViewerAreaWatch(pnlTakeoff, [this] { Guarded([this] { RefitToViewerArea(); }); });
    // The drawing name shown is shortened to its panel again whenever the panel's width or
    // font changes, whatever the view does meanwhile.
    QLabel* name = sbInfo[0];
    new TViewerAreaWatch(name,
                         [this, name] {
                             Guarded([this, name] {
                                 if (!name->text().isEmpty())
                                     ShowDrawingName();
                             });
                         },
                         {QEvent::Resize, QEvent::FontChange});
}

void TfrmAdvOSTakeoffMulti::RefitToViewerArea()
{
    // A cell keeps its zoom to four significant figures: the fit of a window before this one,
    // stored with a cell and applied again, still counts as the fit.
    const double scale = fSelectedViewer->Scale();
    // Rounding to four significant figures shifts a value by at most 5 in 10000, hence the
    // tolerance. With a fit of 37.4583, a stored 37.46 is off by 0.0017, within 0.0187, and is
    // fitted again; a zoom of 37.5 is off by 0.0417 and is left alone. The fRestoring test keeps a
    // fit in progress from starting another.
    if (isVisible() && !fRestoring && fSelectedViewer->DrawingLoaded() &&
        std::abs(scale - fFitScale) <= std::abs(fFitScale) * 5e-4)
        doRestoretoFullSize();
}

void TfrmAdvOSTakeoffMulti::SetViewerTools(QAction* action, TOSMouseAction mouseAction,
                                           int toolNumber)
{
    TfrmAdvOSTakeoff_Base::SetViewerTools(action, mouseAction, toolNumber);
    // A checked action puts its tool in all four places; unchecking it brings back the usual mix
    // of takeoff, zoom and pan.
    if (action->isChecked())
        fSelectedViewer->setAllTools(toolNumber, toolNumber, toolNumber, toolNumber);
    else
        fSelectedViewer->setAllTools(toolTakeoff, toolZoom, toolPan, toolZoom);
}

void TfrmAdvOSTakeoffMulti::ZoomAt(int X, int Y, double Zoom)
{
    fSelectedViewer->ZoomAtScreen(X, Y, Zoom);
}

// The viewer ends every load loaded or with a load error; until then the application's events
// run, so its timers and the viewer's own events go on. A window without a drawing has nothing
// to wait for, and a window closed meanwhile no longer waits. A viewer that never ends its load
// would keep the run waiting for ever, with no window a person could close: after
// DrawingWaitSeconds the wait gives up, says so once, and the run ends as cancelled.
bool TfrmAdvOSTakeoffMulti::WaitForDrawing()
{
    // A load error or an empty file name also ends the wait as done, so true means there is
    // nothing left to wait for, not that a drawing is loaded.
    TBoundedWait wait([this] {
        return fSelectedViewer->DrawingLoaded() || fSelectedViewer->DrawingLoadError() ||
               GetFileName().empty();
    });
    // EndDrawingWait reaches this local object through the pointer. The rollback puts the former
    // value back on every way out, so the pointer does not outlive the wait, and an outer wait
    // becomes reachable again after an inner one.
    const QScopedValueRollback waiting(fDrawingWait, &wait);
    switch (wait.Run(std::chrono::seconds(DrawingWaitSeconds))) {
    case TWaitEnd::Done:
        return true;
    case TWaitEnd::Ended:
        // Ended from outside, the wait returns false without a message; just the timeout below
        // speaks up.
        return false;
    case TWaitEnd::TimedOut:
        break;
    }
    ShowMessage("Open Drawing", DrawingWaitGivenUpText(GetFileName(), DrawingWaitSeconds), mtError,
                {mbOK});
    return false;
}

void TfrmAdvOSTakeoffMulti::EndDrawingWait()
{
    if (fDrawingWait != nullptr)
        fDrawingWait->End();
}

void TfrmAdvOSTakeoffMulti::AfterDrawingLoaded()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    // A PDF whose entry still has no viewer type gets a definite one: Acrobat when the viewer
    // version is not 1 and Acrobat is in use, else raster. The engine and the viewer must agree on
    // it before ConvertPDF runs.
    if (fFileType == bsft_PDF && engine.ViewerType() == tv_Default) {
        engine.SetViewerType(engine.ViewerVersion() != 1 && GetUseAcrobat() ? tv_Acrobat
                                                                            : tv_Raster);
        LEADViewer->SetViewerType(engine.ViewerType());
        engine.ConvertPDF();
    }
    SnapAngleChanged();
    SnapGridChanged();
    if (!atbMeasurement->isVisibleTo(this)) {
        atbVector->setProperty("compact", false);
        atbCAD->setProperty("compact", false);
    }
}

int TfrmAdvOSTakeoffMulti::OpenTabletContext()
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const int dpiX = fSelectedViewer->DpiX();
    const int dpiY = fSelectedViewer->DpiY();
    // A drawing without a resolution borrows the screen's and is measured in inches, even when the
    // units are metric.
    if (dpiX == 0 || dpiY == 0) {
        const int screen = ScreenMetrics().PixelsPerInch;
        engine.XAxis()->axUnits = 1;
        engine.SetXRes(screen);
        engine.SetYRes(screen);
    } else if (Units() == 2) {
        // Metric axes count dots per centimetre: 300 dpi becomes 300 / 2.54, about 118.11.
        engine.XAxis()->axUnits = 2;
        engine.SetXRes(dpiX / 2.54);
        engine.SetYRes(dpiY / 2.54);
    } else {
        engine.XAxis()->axUnits = 1;
        engine.SetXRes(dpiX);
        engine.SetYRes(dpiY);
    }
    engine.YAxis()->axUnits = engine.XAxis()->axUnits;
    SetTabletOpen(true);
    return 1;
}

bool TfrmAdvOSTakeoffMulti::ViewerShowsEngineDrawing(TTarnCustomViewer* viewer) const
{
    // The index is compared too, since two entries of the list may name the same file and page.
    return viewer->DrawingLoaded() && viewer->DrawingIndex() == TarnDrawListOS1.DrawingIndex() &&
           viewer->FullFileName() == TarnDrawListOS1.FullDrawingFileName() &&
           viewer->PageNo() == TarnDrawListOS1.Page();
}

bool TfrmAdvOSTakeoffMulti::GetDrawingLoaded() const
{
    const TTarnAdvDrawListN& engine = TarnDrawListOS1;
    if (!fSelectedViewer || engine.FullDrawingFileName().empty() ||
        !fSelectedViewer->DrawingLoaded())
        return false;
    // After a blank sheet or a relocated file the viewer's file name may rightly differ from the
    // engine's, so the flag stands in for the comparison of name and page.
    const bool loaded = engine.UsingBlank_or_NameChanged ||
                        (fSelectedViewer->FullFileName() == engine.FullDrawingFileName() &&
                         fSelectedViewer->PageNo() == engine.Page());
    // Asking has a side effect: a positive answer also refreshes the drawing name panel, which is
    // why constness is cast away here.
    if (loaded)
        const_cast<TfrmAdvOSTakeoffMulti*>(this)->ShowDrawingName();
    return loaded;
}

bool TfrmAdvOSTakeoffMulti::ShowDrawing(const std::string& sFileName, int iPage)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    RestoreSettings();
    fDwgFileUpdateType = -1;
    const TbsFileType kind = DrawingFileType(sFileName);
    TTarnCustomViewer* target = kind == bsft_CAD || kind == bsft_CAD2 ? CADViewer() : LEADViewer;
    if (target == fSelectedViewer) {
        // The requested file and page are already on screen, so nothing is loaded; just the view
        // changes to that of the current cell.
        if (ViewerShowsEngineDrawing(target) && target->FullFileName() == sFileName &&
            target->PageNo() == iPage) {
            if (target == LEADViewer)
                HandlePDFLayers();
            // The drawing shows the view of the cell shown before; this cell has its own.
            if (engine.Zoom() == -1)
                doRestoretoFullSize();
            else
                ApplyStoredView();
            return true;
        }
        // The viewer is about to lose another drawing of the list, so that one is offered to the
        // cache first. CAD drawings are left out, as are drawings whose file or page no longer
        // matches their entry.
        if (target->DrawingLoaded() && target->DrawingIndex() != engine.DrawingIndex() &&
            target->DrawingIndex() >= 0) {
            const int current = engine.DrawingIndex();
            // The list answers for the engine's current index, so the index moves to the old
            // drawing while its viewer type is read and must be put back afterwards.
            engine.SetDrawingIndex(target->DrawingIndex());
            TTarnDrawingListOS& list = engine.DrawingListOS();
            if (target->FullFileName() == list.getDrawingFilePathName(target->DrawingIndex()) &&
                target->PageNo() == list.getPage(target->DrawingIndex()) &&
                list.ViewerType() != tv_CAD)
                DrawingCache.CacheDrawing(target->FullFileName(), list.ViewerType(),
                                          target->DrawingIndex(), target->PageNo());
            engine.SetDrawingIndex(current);
        }
    }
    const TTabletAction action = fTabletAction;
    // During the load the action is taNone, so a paint that comes in between draws no takeoff over
    // a half-changed drawing. It is put back for the missing-file dialog below and cleared again
    // before the load goes on.
    fTabletAction = taNone;
    std::string name = sFileName;
    int page = iPage;
    if (!QFileInfo::exists(QString::fromStdString(name))) {
        fTabletAction = action;
        TdlgAdvNoFile noFile(this);
        noFile.SetINIFile(fSaver->IniName());
        noFile.HelpFile = HelpFile;
        noFile.SetFileName(name + ", Page " + std::to_string(page));
        const int answer = ExecModal(noFile);
        // Answer 1 looks for the file elsewhere, 5 puts a blank sheet in its place, and any other
        // answer gives up with the action already restored.
        if (answer == 1) {
            if (!BrowseForMissing(name, page))
                return false;
        } else if (answer == 5) {
            const TTarnDrawingListOS& list = engine.DrawingListOS();
            // Must be set before the window asks GetDrawingLoaded, which would otherwise reject
            // the blank sheet for its different name.
            engine.UsingBlank_or_NameChanged = true;
            if (!LoadBlank(name,
                           BlankSheetFile(BlankSheetName(list.SizeX(), list.SizeY(), list.DpiX(),
                                                         list.DpiY())),
                           page))
                return false;
            fTabletAction = action;
            return true;
        } else {
            return false;
        }
        fTabletAction = taNone;
    }
    if (action != taNone)
        engine.setFileInfo(name, page, false);
    if (!LoadDrawing(name, page))
        return false;
    fTabletAction = action;
    return true;
}

bool TfrmAdvOSTakeoffMulti::BrowseForMissing(std::string& name, int& page)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    if (!fOpenDialog)
        return false;
    // `name` and `page` change just at the end, so after a false return the caller still holds the
    // missing drawing's own values.
    fOpenDialog->SetDialogCaption("Locate Drawing: " + ExtractFileName(name) + ", Page " +
                                  std::to_string(page));
    std::string chosen;
    int chosenPage = page;
    if (!BrowseDrawingFile(name, page, chosen, chosenPage) || chosen.empty())
        return false;
    // A different name or page means another drawing, and the entry is replaced. The same name and
    // page, compared without regard to case ("Plan.PDF" equals "plan.pdf"), means the file has
    // moved, and the user is asked how far to update the paths. fDwgFileUpdateType records the
    // outcome; ShowDrawing starts it at -1.
    if (LowerCase(ExtractFileName(chosen)) != LowerCase(ExtractFileName(name)) ||
        chosenPage != page) {
        engine.ReplaceDrawingFileInfo(name, chosen, page, chosenPage, engine.ViewerType());
        fDwgFileUpdateType = 0;
    } else {
        TdlgAdvUpdateDrawing update(this);
        update.SetINIFile(fSaver->IniName());
        update.SetAllDrawings(engine.PathCount() == 1);
        if (ExecModal(update) != mrOk)
            return false;
        engine.UpdateDrawingPaths(chosen, chosenPage, update.updateType());
        fDwgFileUpdateType = update.updateType();
    }
    engine.UsingBlank_or_NameChanged = true;
    fOpenDialog->Buffer().SetLoadedPage(-1);
    name = chosen;
    page = chosenPage;
    return true;
}

void TfrmAdvOSTakeoffMulti::CheckTakeoffSize()
{
    // The length checked is that of the compressed takeoff, so it is compressed anew on each call;
    // up to 75 percent nothing is shown.
    const std::string text = TakeoffSizeText(TarnDrawListOS1.compressDrawing().size());
    if (!text.empty())
        ShowMessage("Takeoff Size", text, mtWarning, {mbOK});
}

// --- Engine events ---------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::TarnDrawListOS1TestDrawingLoaded(bool& loaded)
{
    const TTabletAction action = fTabletAction;
    fTabletAction = taNone;
    // The engine goes on whatever the load did; an error of it is shown here, once.
    bool shown = false;
    // Success and a reported error both put the action back. A plain false without an error leaves
    // it at taNone, and ViewerDraw then paints no takeoff.
    if (!Guarded([&] {
            shown = ShowDrawing(TarnDrawListOS1.FullDrawingFileName(), TarnDrawListOS1.Page());
        }) ||
        shown)
        fTabletAction = action;
    // The engine is told what the viewer really holds, not what ShowDrawing returned.
    loaded = GetDrawingLoaded();
}

void TfrmAdvOSTakeoffMulti::TarnDrawListOS1ChangeCell()
{
    RefreshStyleControls();
    // A cell without a drawing skips the wait. If the wait is ended or times out, the rest is left
    // undone, as it reads from the loaded drawing.
    if (!TarnDrawListOS1.FullDrawingFileName().empty() && !WaitForDrawing())
        return;
    // After a failed load the CAD viewer may still hold another file or page, so the display
    // options and layout are applied just when both match the cell.
    if (SelectedIsCAD() && CADFileName() == TarnDrawListOS1.FullDrawingFileName() &&
        CADPage() == TarnDrawListOS1.Page()) {
        ApplyCADDisplayOptions();
        if (fOpenDialog)
            SelectLayout(fOpenDialog->Buffer().LoadedPageCAD());
    }
    OpenTabletContext();
}

// --- Viewer events ---------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::PaintOnViewer(const std::function<void()>& draw)
{
    // Already painting (a point added while the rubber band is drawn): one painter per device.
    if (TarnDrawListOS1.DrawCanvas()) {
        // The nested call draws on the outer call's canvas and leaves the clearing of it to that
        // call.
        draw();
        return;
    }
    QPaintDevice* device = fSelectedViewer->DrawCanvas();
    if (!device)
        return;
    TarnDrawListOS1.Annotation().Zoom = AnnotationZoom();
    DrawingComments.Zoom = TarnDrawListOS1.Annotation().Zoom;
    TPainterCanvas canvas(*device);
    TarnDrawListOS1.SetDrawCanvas(&canvas);
    RubberBand.SetCanvas(&canvas);
    // The engine and the rubber band hold pointers to a canvas that lives on this stack. They must
    // be cleared on both ways out, or the next paint would take the dead canvas for one in
    // progress.
    try {
        draw();
    } catch (...) {
        TarnDrawListOS1.SetDrawCanvas(nullptr);
        RubberBand.SetCanvas(nullptr);
        throw;
    }
    TarnDrawListOS1.SetDrawCanvas(nullptr);
    RubberBand.SetCanvas(nullptr);
}

void TfrmAdvOSTakeoffMulti::ViewerDraw(TTarnCustomViewer* viewer)
{
    if (viewer != fSelectedViewer)
        return;
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    engine.SetZoom(fRestoring ? -1 : viewer->Scale());
    // An object being edited is drawn whatever the action is, after the rubber band has been taken
    // off, and the drawing comments are left out.
    if (engine.EditObject()) {
        BandOff();
        PaintOnViewer([&] { engine.Draw(); });
        return;
    }
    PaintOnViewer([&] {
        if (actDrawingComments->isChecked())
            DrawDrawingComments(*viewer);
        // For the other actions, taNone and scaling among them, the engine's takeoff is not
        // painted; the comments above still are.
        switch (fTabletAction) {
        case taCount:
        case taContLine:
        case taSecLine:
        case taArea:
        case taPrint:
        case taAnnotate:
        case taHighlight:
        case taSelectLayer:
        case taCopyObject:
        case taMoveObject:
            engine.Draw();
            break;
        default:
            break;
        }
    });
}

void TfrmAdvOSTakeoffMulti::ViewerStatusChange(TTarnCustomViewer* viewer)
{
    if (fDestroying || fIgnoreViewChanges || viewer != fSelectedViewer)
        return;
    BandOff();
    ViewChanged();
    TakeSelectRadius();
    // Zooming to a selection works once: the view change it causes switches the tool off again.
    if (actZoomSelection->isChecked())
        actZoomSelection->trigger();
}

void TfrmAdvOSTakeoffMulti::TakeSelectRadius()
{
    TarnDrawListOS1.SelectRadius = SelectionRadius(*fSelectedViewer);
}

double TfrmAdvOSTakeoffMulti::AnnotationZoom() const
{
    // The qualifier is needed, as the member of the same name hides the free function and the call
    // would otherwise not find it.
    return tarn::AnnotationZoom(*fSelectedViewer, SelectedIsCAD());
}

void TfrmAdvOSTakeoffMulti::HitTest(TTarnRealPoint p)
{
    // The radius depends on the viewer's current state, so it is taken afresh before the base
    // looks for a hit.
    TakeSelectRadius();
    TfrmAdvOSTakeoff_Base::HitTest(p);
}

void TfrmAdvOSTakeoffMulti::ViewerResize(TTarnCustomViewer* viewer)
{
    if (!isVisible() || viewer != fSelectedViewer)
        return;
    // The stored view is laid out again while the viewer is not yet marked as resized; the mark
    // set at the end makes later resizes skip this. A stored zoom is applied from the full view,
    // after the drawing's rectangles are worked out for the new size.
    if (viewer == LEADViewer && !LEADViewer->Resized()) {
        if (TarnDrawListOS1.Zoom() == -1) {
            doRestoretoFullSize();
        } else {
            LEADViewer->InitializeDrawingRects();
            LEADViewer->RestoreToFullSize();
            LEADViewer->ZoomAtScreen(TarnDrawListOS1.ZoomOrigin().X, TarnDrawListOS1.ZoomOrigin().Y,
                                     TarnDrawListOS1.Zoom());
        }
    }
    viewer->SetResized(true);
}

void TfrmAdvOSTakeoffMulti::ViewChanged()
{
    if (fIgnoreSizeChange)
        return;
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    const double scale = fSelectedViewer->Scale();
    engine.SetZoom(fRestoring ? -1 : scale);
    // The draw scale is the inverse of the percentage, so 50 percent gives 2. A viewer without a
    // positive scale keeps the former value, which avoids dividing by zero.
    if (scale > 0)
        engine.SetDrawScale(100 / scale);
    engine.SetOrgX(fSelectedViewer->OriginX());
    engine.SetOrgY(fSelectedViewer->OriginY());
    engine.SetZoomOrigin(fSelectedViewer->ZoomOrigin());
    UpdateStatusPanels();
}

// --- Close, cancel and close area ------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::actCloseExecute()
{
    EndObjectModes(true);
    for (QAction* action : {actZoom, actPan, actZoomSelection})
        action->setChecked(false);
    ResetMouseAction();
    // Rotation and pan window size are read from the viewer before the base closes the run, so
    // that they are in the engine by then.
    TarnDrawListOS1.SetRotation(fSelectedViewer->Rotation());
    TarnDrawListOS1.DrawingListOS().SetPanWindowHeight(fSelectedViewer->PanWindowHeight());
    TarnDrawListOS1.DrawingListOS().SetPanWindowWidth(fSelectedViewer->PanWindowWidth());
    TfrmAdvOSTakeoff_Base::actCloseExecute();
}

void TfrmAdvOSTakeoffMulti::actCancelExecute()
{
    EndObjectModes(false);
    TfrmAdvOSTakeoff_Base::actCancelExecute();
}

void TfrmAdvOSTakeoffMulti::actCloseArea_EndLineExecute()
{
    // With the first point still to come or a figure half drawn there is nothing to close, and the
    // size check is skipped too.
    if (GetFirstPoint() || IsUnfinishedFigureAction(LastDrawAction()))
        return;
    if (MouseAction() == osm_Draw) {
        TfrmAdvOSTakeoff_Base::actCloseArea_EndLineExecute();
        if (fTabletAction == taArea) {
            // A closed area no longer follows the pointer, so the rubber band goes and the viewer
            // repaints with the finished shape.
            BandOff();
            fSelectedViewer->Invalidate();
        }
    }
    // Checked after the base has ended the figure, so the new points count towards the size.
    CheckTakeoffSize();
}

} // namespace tarn
