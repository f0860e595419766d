// The multi-drawing takeoff window: creation, showing and hiding, its settings, the status
// bar texts, the drawing information box and the window messages it answers.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/TarnNumbers.h"
#include "display/PostedMessage.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/dlgShellOpenAdv.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"
#include "widgets/KeptPanelWidth.h"
#include "widgets/MRUFileList.h"
#include "widgets/ScreenInfo.h"
#include "widgets/ToolbarRows.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarn {

namespace {

// Posted by showEvent to this window, so that its work runs after the show event has been handled.
constexpr int MsgAfterShow = 0x400 + 25;
constexpr int MsgMagPanClosed = 1056;
// The same number as MsgStyleLegendRestore, which TfrmAdvDigCtrl_VB::changeEvent posts, so event()
// below sees that message first. The two constants must stay equal.
constexpr int MsgLegendRestore = 1126;

} // namespace

TfrmAdvOSTakeoffMulti::TfrmAdvOSTakeoffMulti(QWidget* parent) : TfrmAdvOSTakeoff_Base(parent)
{
    setObjectName("frmAdvOSTakeoffMulti");
    // Each run names the window after its request; until the first one it carries its own
    // caption (spelled as the product has it on this window).
    setWindowTitle("Siirvella XL Takeoff Window");
    DrawingCache.SetMaxCacheCount(8);
    SetDrawList(&TarnDrawListOS1);
    TarnDrawListOS1.SetPaintBox(&fPaintBox);
    // SetDrawList copies fUseStyles into the engine, so this assignment has to come after it to
    // hold.
    TarnDrawListOS1.UseStyles = false;
    TarnDrawListOS1.SetDrawScale(1.0);
    // The order of the Create calls counts: CreateMultiActions makes popView, which CreateViewers
    // hands to the viewer as its popup menu.
    CreateMultiActions();
    CreateObjectActions();
    CreateViewers();
    CreateDrawingActions();
    CreateCADOptions();

    BusyDialog1.SetINISection("Busy Dialog");
    BusyDialog1.SetScreenCenter(true);
    BusyDialog1.HelpFile = HelpFile;

    timScroll.OnTimer = [this](TObject*) { Guarded([this] { timScrollTimer(); }); };
    timSelect.OnTimer = [this](TObject*) { timSelect.Stop(); };

    TarnDrawListOS1.OnChangeCell = [this](TObject*) {
        Guarded([this] { TarnDrawListOS1ChangeCell(); });
    };
    TarnDrawListOS1.OnTestDrawingLoaded = [this](bool& loaded, TObject*) {
        TarnDrawListOS1TestDrawingLoaded(loaded);
    };
    // The viewer is looked up at the time of the call, so after a change of viewer the points are
    // converted by the new one without connecting the engine again.
    TarnDrawListOS1.OnGetScaledPoint = [this](double x, double y, bool, TPoint& p, TObject*) {
        p = fSelectedViewer->PointDrawingToScreen({x, y});
    };
    TarnDrawListOS1.OnClearBitMap = [this](TObject*) {
        BandOff();
        fSelectedViewer->Invalidate();
    };
    TarnDrawListOS1.OnChangeLastPoint = [this](TObject*) {
        fRubberBand = TarnDrawListOS1.LastPoint();
        UpdateActions();
    };
    TarnDrawListOS1.OnMessageBox = [this](const std::string& caption, const std::string& text,
                                          TMsgDlgType type, TMsgDlgButtons buttons, int,
                                          TMsgDlgBtn defaultButton, int& result, TObject*) {
        result = ShowMessage(caption, text, type, buttons, defaultButton);
    };
    RubberBand.OnGetScaledPoint = [this](double x, double y, TPoint& p, TObject*) {
        p = fSelectedViewer->PointDrawingToScreen({x, y});
    };

    DrawingCache.SetVectorViewer(LEADViewer);
    DrawingCache.OnStartLoad = [this](TTarnViewerType type, TObject*) {
        DrawingCacheStartLoad(type);
    };
    DrawingCache.OnChangeViewer = [this](TTarnViewerType type, TObject*) {
        DrawingCacheChangeViewer(type);
    };
    DrawingCache.OnFinishLoad = [this](int index, TObject*) { DrawingCacheFinishLoad(index); };
    DrawingCache.OnHandleCADToolbar = [this](TTarnViewerType, TObject*) {
        DrawingCacheHandleCADToolbar();
    };
    DrawingCache.OnHandlePDFToolbar = [this](TTarnViewerType, TObject*) {
        DrawingCacheHandlePDFToolbar();
    };

    // Several handlers set above use fSelectedViewer without a test, so it has to be set before
    // the engine, the rubber band or an action calls them. UpdateStatusPanels returns early until
    // then.
    fSelectedViewer = LEADViewer;
    SetMouseAction(osm_None);
    RubberBand.SetEnabled(false);
    // Stays true until showEvent clears it, once the window is about to be shown.
    fIgnoreViewChanges = true;
}

TfrmAdvOSTakeoffMulti::~TfrmAdvOSTakeoffMulti()
{
    // Set before the cache is emptied, so that code reached from there can tell that the window is
    // going away.
    fDestroying = true;
    // IsInCache returns an index, and a negative one means not found. The current drawing is
    // removed by name and page first, then Clear drops the rest.
    if (DrawingCache.IsInCache(CADFileName(), CADPage()) >= 0)
        DrawingCache.RemoveEntry(CADFileName(), CADPage());
    DrawingCache.Clear();
    fOpenDialog = nullptr;
    // The viewers' events must not reach a window that is half gone.
    for (TTarnCustomViewer* viewer : {static_cast<TTarnCustomViewer*>(LEADViewer), CADViewer()})
        if (viewer) {
            // These handlers capture this window, or the viewer along with it, and a viewer may
            // still repaint or resize while the child widgets are being torn down.
            viewer->OnDraw = nullptr;
            viewer->OnStatusChange = nullptr;
            viewer->OnSizeChange = nullptr;
            viewer->OnResize = nullptr;
        }
}

// Creates the window's own actions and spreads them over menus and toolbars, then connects them.
// It runs before the viewers and the layer panel exist, so nothing may toggle the connected
// actions until CreateViewers is done and a viewer is selected.
void TfrmAdvOSTakeoffMulti::CreateMultiActions()
{
    // The starting state is set here, before the connections at the end of the method, so it does
    // not run their handlers, which would use a panel and viewers not yet created.
    const auto checkable = [this](const char* name, const char* caption, bool checked) {
        QAction* a = AddAction(name, caption, 0, 0, true);
        a->setChecked(checked);
        return a;
    };
    actViewLayerList = checkable("actViewLayerList", "Layer List", true);
    actSelectLayers = AddAction("actSelectLayers", "Select Layers", 0, 0, true);
    // SaveFormSettings stores this state under "Hide Empty Layers", and RestoreFormSettings reads
    // it back through SetHideEmptyLayers.
    actHideEmpty = AddAction("actHideEmpty", "Hide Empty", 0, TagNotStored, true);
    actHideEmpty->setChecked(true);
    actPanWindow = checkable("actPanWindow", "&Pan Window", false);
    actMagWindow = checkable("actMagWindow", "&Magnifier Window", false);
    actDrawingComments = checkable("actDrawingComments", "Drawing Comments", true);
    actShowTakeoff = checkable("actShowTakeoff", "Show Takeoff", true);
    actAntiAliasing = checkable("actAntiAliasing", "Anti-Aliasing", true);
    actSelectEntity->setCheckable(true);
    actSnapEntityPoint->setChecked(true);

    mnuView->addSeparator();
    CreateViewMenu();
    for (QAction* action : {actViewLayerList, actHideEmpty})
        mnuView->addAction(action);
    mnuOptions->addSeparator();
    CreateOptionsMenu();
    for (QAction* action : {actSnapEntityPoint, actSelectEntity})
        mnuOptions->addAction(action);
    mnuCAD = mnuMain->addMenu("CAD");
    for (QAction* action : {actCADColor, actCADMono, ACTCADThickLines, actCADThinLines, actCADBonW,
                            actCADWonB, actLayers})
        mnuCAD->addAction(action);
    mnuVector = mnuMain->addMenu("Vector PDF");
    for (QAction* action : {actSelectEntity, actSnapEntityPoint, actSelectLayers})
        mnuVector->addAction(action);

    atbVector = addToolBar("Vector PDF");
    atbVector->setObjectName("atbVector");
    // These are the same QAction objects as in the Vector PDF menu, so checked and enabled states
    // agree in both places without further code.
    for (QAction* action : {actSnapEntityPoint, actSelectEntity, actSelectLayers})
        atbVector->addAction(action);
    atbCAD = addToolBar("CAD");
    atbCAD->setObjectName("atbCAD");
    lblLayout = new QLabel("Layout:", atbCAD);
    atbCAD->addWidget(lblLayout);
    cmbLayout = new QComboBox(atbCAD);
    cmbLayout->setObjectName("cmbLayout");
    atbCAD->addWidget(cmbLayout);
    for (QAction* action : {actCADColor, actCADMono, ACTCADThickLines, actCADThinLines})
        atbCAD->addAction(action);

    // The CAD scale panel's parts; only their texts are shown, in panel 3 of sbInfo.
    Label3 = new QLabel(this);
    Label3->hide();
    Label4 = new QLabel(this);
    Label4->hide();

    popView = new QMenu(this);
    popView->setObjectName("popView");
    for (QAction* action : {actZoom, actPan, actZoomSelection, actZoomMax})
        popView->addAction(action);

    // The viewer takes the entity options as they are switched.
    connect(actSnapEntityPoint, &QAction::toggled, this, [this](bool on) {
        Guarded([&] {
            // The test is needed because the constructor selects a viewer only near its end, after
            // these connections are made.
            if (fSelectedViewer)
                fSelectedViewer->SetEntitySnap(on);
            UpdateStatusPanels();
        });
    });
    connect(actSelectEntity, &QAction::toggled, this, [this](bool on) {
        Guarded([&] {
            if (fSelectedViewer)
                fSelectedViewer->SetSelectEntityEnable(on);
            UpdateStatusPanels();
        });
    });
    connect(actViewLayerList, &QAction::toggled, this, [this](bool on) {
        ShowLayerPanelArea();
        // The layers command is the alternative to the layer list: it is enabled only while the
        // list can be used but is switched off.
        actLayers->setEnabled(actViewLayerList->isEnabled() && !on);
    });
    connect(actHideEmpty, &QAction::toggled, this,
            [this](bool on) { Guarded([&] { LayerPanel->SetHideEmptyLayers(on); }); });
    // The handlers for the pan and magnifier windows, the takeoff while panning and the scroll
    // bars act on the viewer selected at that moment. Anti-aliasing goes to LEADViewer whichever
    // viewer is selected.
    connect(actPanWindow, &QAction::toggled, this,
            [this](bool on) { Guarded([&] { fSelectedViewer->SetPanWindowVisible(on); }); });
    connect(actMagWindow, &QAction::toggled, this,
            [this](bool on) { Guarded([&] { fSelectedViewer->SetMagWindowVisible(on); }); });
    connect(actShowTakeoff, &QAction::toggled, this,
            [this](bool on) { Guarded([&] { fSelectedViewer->SetShowTakeoffWhilePanning(on); }); });
    connect(actAntiAliasing, &QAction::toggled, this,
            [this](bool on) { Guarded([&] { LEADViewer->SetAnti_Aliasing(on); }); });
    connect(actScrollBars, &QAction::toggled, this,
            [this](bool on) { Guarded([&] { fSelectedViewer->SetViewScrollBars(on); }); });
    connect(actZoomMax, &QAction::triggered, this,
            [this] { Guarded([this] { doRestoretoFullSize(); }); });
}

// Builds the main panel as a splitter with the layer panel on the left and the viewers' area on
// the right. LayerPanel has to exist before LayerPanelWidth is called, since that method measures
// its grid.
void TfrmAdvOSTakeoffMulti::CreateViewers()
{
    auto* layout = new QHBoxLayout(pnlMain);
    layout->setContentsMargins(0, 0, 0, 0);
    splLayers = new QSplitter(Qt::Horizontal, pnlMain);
    splLayers->setObjectName("splLayers");
    layout->addWidget(splLayers);
    LayerPanel = new TTarnLayerPanel_II(splLayers);
    LayerPanel->setObjectName("LayerPanel");
    // A stored width of 0 makes LayerPanelWidth return the grid's own minimum.
    LayerPanel->setMinimumWidth(LayerPanelWidth(0));
    pnlTakeoff = new QWidget(splLayers);
    pnlTakeoff->setObjectName("pnlTakeoff");
    splLayers->addWidget(LayerPanel);
    splLayers->addWidget(pnlTakeoff);
    // Index 1 is the viewers' area, which takes the extra room when the window grows while the
    // layer panel keeps its width.
    splLayers->setStretchFactor(1, 1);
    // The 78 matches the default that RestoreFormSettings uses for "Layer Panel Width".
    fLayerPanelWidth = new TKeptPanelWidth(splLayers, LayerPanel, 78);
    auto* viewers = new QVBoxLayout(pnlTakeoff);
    viewers->setContentsMargins(0, 0, 0, 0);

    LEADViewer = new TTarnAdvVectorViewer(pnlTakeoff);
    LEADViewer->setObjectName("LEADViewer");
    viewers->addWidget(LEADViewer);
    LEADViewer->SetUseRegistry(false);
    LEADViewer->SetTakeoffCursor(1781);
    LEADViewer->SetFont(const_cast<QFont*>(&font()));
    LEADViewer->Initialize();
    LEADViewer->SetSubWindowCaption("Sirvella XL");
    LEADViewer->SetViewPopupMenu(popView);
    LEADViewer->SetViewScrollBars(true);
    ConnectViewer(LEADViewer);
    CreateCADViewer();
    WatchViewerArea();
}

// Routes a viewer's events to the window's methods. Drawing, status and resize handlers pass on
// which viewer called; the mouse handlers do not, so their methods have to find the viewer
// themselves.
void TfrmAdvOSTakeoffMulti::ConnectViewer(TTarnCustomViewer* viewer)
{
    // The takeoff is drawn inside the viewer's paint: an error is shown after it, once a run.
    viewer->OnDraw = [this, viewer](TObject*) { DrawTakeoffGuarded([&] { ViewerDraw(viewer); }); };
    viewer->OnStatusChange = [this, viewer](TObject*) {
        Guarded([&] { ViewerStatusChange(viewer); });
    };
    // Copies the handler assigned just above, so it must stay after that assignment. A change of
    // size is treated as a change of status.
    viewer->OnSizeChange = viewer->OnStatusChange;
    viewer->OnResize = [this, viewer](TObject*) { Guarded([&] { ViewerResize(viewer); }); };
    viewer->OnMouseEnter = [this](TObject*) { Guarded([&] { ViewerMouseEnter(); }); };
    viewer->OnMouseExit = [this](TObject*) { Guarded([&] { ViewerMouseExit(); }); };
    // Also a copy, so leaving and exiting both end in ViewerMouseExit.
    viewer->OnMouseLeave = viewer->OnMouseExit;
    viewer->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y, TObject*) {
        Guarded([&] { ViewerMouseDown(b, s, x, y); });
    };
    viewer->OnMouseMove = [this](TShiftState s, int x, int y, TObject*) {
        Guarded([&] { ViewerMouseMove(s, x, y); });
    };
    viewer->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y, TObject*) {
        Guarded([&] { ViewerMouseUp(b, s, x, y); });
    };
    viewer->OnIteratePoint = [this](const TFPoint& p, bool first, bool last, int type, TObject*) {
        ViewerIteratePoint(p, first, last, type);
    };
}

// Gives the engine the size of the selected viewer. It is 0 while none is selected, as in the
// constructor, where the engine gets fPaintBox before a viewer exists.
int TfrmAdvOSTakeoffMulti::TViewerPaintBox::Width() const
{
    return window_.SelectedViewer() ? window_.SelectedViewer()->width() : 0;
}

int TfrmAdvOSTakeoffMulti::TViewerPaintBox::Height() const
{
    return window_.SelectedViewer() ? window_.SelectedViewer()->height() : 0;
}

int TfrmAdvOSTakeoffMulti::LayerPanelWidth(int storedWidth) const
{
    // The panel's grid is never narrower than its colour and bulb columns, its scroll bar and
    // one default-width column, so that layer names (and the "no usable layers" text) show.
    const int iconColumn = LayerPanel->ImageList.Height() + 2;
    // With an image height of 16, a scroll bar of 17 and a default section of 100, the icon
    // columns are 18 wide and the minimum is 36 + 17 + 100 = 153. A stored width of 78 then
    // becomes 153, while 200 stays 200.
    const int gridMinimum = 2 * iconColumn + LayerPanel->Grid->ScrollBarWidth() +
                            LayerPanel->Grid->horizontalHeader()->defaultSectionSize();
    return std::max(storedWidth, gridMinimum);
}

bool TfrmAdvOSTakeoffMulti::SelectedIsCAD() const
{
    // Whatever is not LEADViewer counts as CAD, so the answer means something only after a viewer
    // has been selected.
    return fSelectedViewer != LEADViewer;
}

bool TfrmAdvOSTakeoffMulti::HideEmptyLayers() const
{
    return actHideEmpty->isChecked();
}

void TfrmAdvOSTakeoffMulti::SetHideEmptyLayers(bool value)
{
    actHideEmpty->setChecked(value);
    // The direct call is needed because QAction emits toggled only when its state changes. The
    // action starts checked, so restoring a stored true emits nothing, and the panel learns of it
    // here.
    LayerPanel->SetHideEmptyLayers(value);
}

bool TfrmAdvOSTakeoffMulti::ShowLayerPanel() const
{
    return actViewLayerList->isChecked();
}

int TfrmAdvOSTakeoffMulti::ViewBufferID() const
{
    return LEADViewer->ViewBufferID();
}

bool TfrmAdvOSTakeoffMulti::GetEnableAcrobat() const
{
    // False without an open dialog, which the destructor relies on after it clears the pointer.
    return fOpenDialog && fOpenDialog->AcrobatEnabled();
}

bool TfrmAdvOSTakeoffMulti::GetUseAcrobat() const
{
    // fUseAcrobat is the user's setting; it counts only where the open dialog reports Acrobat as
    // enabled.
    return fUseAcrobat && GetEnableAcrobat();
}

int TfrmAdvOSTakeoffMulti::GetDPI() const
{
    return fSelectedViewer->DpiX();
}

bool TfrmAdvOSTakeoffMulti::GetCADScaling() const
{
    return SelectedIsCAD();
}

bool TfrmAdvOSTakeoffMulti::IsVectorPage() const
{
    return LEADViewer->IsVector();
}

// --- Showing and hiding -------------------------------------------------------------------

// The fourteen toolbars' widths at 96 pixels per inch.
static std::vector<std::pair<QToolBar*, int>> ToolbarWidths(TfrmAdvOSTakeoffMulti& w)
{
    // These are unscaled values: showEvent scales them to the screen's resolution, and hideEvent
    // puts them back as listed. A toolbar added to the window needs an entry here to get a minimum
    // width.
    return {{w.atbMenu, 94},     {w.atbMeasurement, 310}, {w.atbScale, 139},
            {w.atbDrawing, 103}, {w.atbTakeoff, 103},     {w.atbZoom, 71},
            {w.atbStyle, 185},   {w.atbSimpleStyle, 287}, {w.atbVector, 100},
            {w.atbCAD, 200},     {w.atbRounding, 117},    {w.atbSnap, 121},
            {w.atbView, 80},     {w.atbFinish, 47}};
}

// Lays out now what is pending: the layouts asked for, then the toolbars' rows for the widths
// they have then, then the layouts that changed.
static void SettleLayout(QWidget& window)
{
    // With a null receiver this delivers the layout requests waiting for all objects, not just
    // this window's, instead of leaving them for the event loop. The toolbars' rows can then be
    // arranged from current widths.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QObject* child : window.children())
        if (auto* rows = dynamic_cast<TToolbarRows*>(child))
            rows->Arrange();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Prepares the window in a fixed order: toolbar widths and layer panel, the choice of cells to
// show, the base class, the pending layout, and last the view, which is fitted to the final area.
// Moving the fit before SettleLayout would fit it to an outdated size.
void TfrmAdvOSTakeoffMulti::showEvent(QShowEvent* event)
{
    const int dpi = ScreenMetrics().PixelsPerInch;
    // isVisibleTo(this) asks whether the bar is shown within this window, whatever the state of
    // the window itself. Hidden bars are skipped.
    for (auto [bar, width96] : ToolbarWidths(*this))
        if (bar && bar->isVisibleTo(this))
            bar->setMinimumWidth(ScaledToolbarWidth(width96, dpi));
    lblLength->setFont(lblCount->font());
    lblArea->setFont(lblCount->font());
    fScrollMode = 0;
    const TTabletAction a = fTabletAction;
    // The band is enabled for scaling, deskewing and highlighting as well as for counting, lines
    // and areas; with other tablet actions it stays off.
    RubberBand.SetEnabled(a == taScale || a == taCount || a == taContLine || a == taSecLine ||
                          a == taArea || a == taDeskew || a == taHighlight);
    fIgnoreViewChanges = false;
    ShowLayerPanelArea();
    QAction* selection = actViewTakeoffSelection;
    // Read before the item may be disabled, to know whether the view of the selection was in use.
    const bool wasChecked = selection->isChecked();
    selection->setEnabled(!TarnDrawListOS1.CellSelection.empty());
    // Without selected cells the view of the selection would have nothing to show, so it falls
    // back to showing all cells.
    if (wasChecked && !selection->isEnabled()) {
        selection->setChecked(false);
        actViewTakeoffAll->setChecked(true);
        actViewTakeoffCurrent->setChecked(false);
    }
    // This and the next line read the menu items, so they have to follow the fallback above.
    Guarded([this] { TarnDrawListOS1.SetAllCells(actViewTakeoffAll->isChecked()); });
    TarnDrawListOS1.SelectedCells = selection->isChecked();
    TfrmAdvOSTakeoff_Base::showEvent(event);
    // Fitted to the area the viewers have once the toolbars' widths, the layer panel and the
    // window's place on the screen are laid out, so the first paint is the fitted view; a view
    // shown fitted by the last window is fitted to this one's area now, not after that paint.
    // A cell's stored view kept for the viewer's first size is applied to the area laid out.
    SettleLayout(*this);
    // One of three views is chosen: a requested full-size view comes first, then a view kept for
    // after the show, else the present view is refitted. A request is cleared before it is used,
    // so it affects a single show.
    if (FRestoreAfterShow) {
        FRestoreAfterShow = false;
        Guarded([this] { doRestoretoFullSize(); });
    } else if (const auto view = std::exchange(fViewAfterShow, std::nullopt)) {
        Guarded([&] {
            // The drawing's rectangles are set up for the area just laid out before the zoom is
            // applied, as the stored point and zoom have to act on them.
            LEADViewer->InitializeDrawingRects();
            LEADViewer->ZoomAtScreen(view->first.X, view->first.Y, view->second);
        });
    } else {
        Guarded([this] { RefitToViewerArea(); });
    }
    WatchToolbarExtensions();
    // Both viewers get this window as receiver, so the messages of their magnifier and pan windows
    // arrive in event() whichever viewer is selected.
    LEADViewer->SetMagPanMessageHandle(this);
    CADViewer()->SetMagPanMessageHandle(this);
    PostMessage(this, MsgAfterShow, 0, 0);
}

// Closing the window, by its close box or by the run's end hiding it, ends a wait for the
// drawing: a viewer that never ends its load keeps no closed window waiting.
void TfrmAdvOSTakeoffMulti::closeEvent(QCloseEvent* event)
{
    EndDrawingWait();
    TfrmAdvOSTakeoff_Base::closeEvent(event);
}

void TfrmAdvOSTakeoffMulti::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, as when minimising, and leaves a wait for
    // the drawing running. Hiding by the program ends it.
    if (!event->spontaneous())
        EndDrawingWait();
    fIgnoreViewChanges = true;
    fIgnoreViewChanges = false;
    BandOff();
    TfrmAdvOSTakeoff_Base::hideEvent(event);
    Guarded([this] { fSelectedViewer->HideWindows(); });
    // Puts back the unscaled minimum widths for hidden bars too; the next showEvent scales from
    // the list again, not from the current widths.
    for (auto [bar, width96] : ToolbarWidths(*this))
        if (bar)
            bar->setMinimumWidth(width96);
}

// Only shows windows and does not hide them. An item must be both checked and enabled, so a
// disabled item keeps its check mark without opening its window.
void TfrmAdvOSTakeoffMulti::ShowMagPanWindows()
{
    const auto shown = [](const QAction* action) {
        return action->isChecked() && action->isEnabled();
    };
    if (shown(actPanWindow))
        fSelectedViewer->SetPanWindowVisible(true);
    if (shown(actMagWindow))
        fSelectedViewer->SetMagWindowVisible(true);
}

// Minimising hides the magnifier and pan windows; maximising or restoring shows them again
// as their menu items say.
void TfrmAdvOSTakeoffMulti::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        Guarded([this] {
            if (windowState() & Qt::WindowMinimized)
                fSelectedViewer->HideWindows();
            else
                ShowMagPanWindows();
        });
    // The base class still needs the event: TfrmAdvDigCtrl_VB::changeEvent hides and restores the
    // style legend on the same change of state.
    TfrmAdvOSTakeoff_Base::changeEvent(event);
}

// Maps the tablet action to the viewer's takeoff mode. Both line actions give the same mode, and
// scaling, deskewing and highlighting give none although showEvent enables the rubber band for
// them.
int TfrmAdvOSTakeoffMulti::TakeoffMode(TTabletAction action) const
{
    switch (action) {
    case taCount:
        return tm_Point;
    case taContLine:
    case taSecLine:
        return tm_Line;
    case taArea:
        return tm_Area;
    default:
        return tm_None;
    }
}

// Answers the messages posted to this window, which arrive as events with a type derived from the
// message number. Other events go on to the base class.
bool TfrmAdvOSTakeoffMulti::event(QEvent* event)
{
    if (event->type() == TPostedMessage::EventType(MsgAfterShow)) {
        Guarded([this] {
            ShowMagPanWindows();
            // Set here, after the show has been handled, from the tablet action in force when the
            // message arrives.
            fSelectedViewer->SetTakeoffMode(
                static_cast<TViewerTakeoffMode>(TakeoffMode(fTabletAction)));
        });
        return true;
    }
    if (event->type() == TPostedMessage::EventType(MsgMagPanClosed)) {
        // The user closed one of them: its item becomes unchecked.
        if (actPanWindow->isChecked())
            actPanWindow->setChecked(false);
        else if (actMagWindow->isChecked())
            actMagWindow->setChecked(false);
        return true;
    }
    if (event->type() == TPostedMessage::EventType(MsgLegendRestore)) {
        // The base class answers the message first and its result is returned. The magnifier and
        // pan windows are shown after that, whether or not it was handled.
        const bool handled = TfrmAdvOSTakeoff_Base::event(event);
        ShowMagPanWindows();
        return handled;
    }
    return TfrmAdvOSTakeoff_Base::event(event);
}

// Every end of a run: object selection is left and an edit, copy or move in progress is
// dropped before the levels below close.
void TfrmAdvOSTakeoffMulti::FormClose()
{
    Guarded([this] {
        if (SelectingLayers())
            LeaveLayerSelection();
    });
    Guarded([this] { LeaveObjectModesOnClose(); });
    TfrmAdvOSTakeoff_Base::FormClose();
}

// --- Settings ------------------------------------------------------------------------------

void TfrmAdvOSTakeoffMulti::RestoreFormSettings(TTarnSaver& saver)
{
    TfrmAdvOSTakeoff_Base::RestoreFormSettings(saver);
    LEADViewer->SetAnti_Aliasing(true);
    const bool continuous = saver.restoreBool("Continuous Panning", true);
    LEADViewer->SetPanContDisplay(continuous);
    CADViewer()->SetPanContDisplay(continuous);
    actPanWindow->setChecked(saver.restoreBool("Show Pan Window", false));
    actMagWindow->setChecked(saver.restoreBool("Show Magnifier Window", false));
    actViewLayerList->setChecked(saver.restoreBool("Show Layer Panel", true));
    fLayerPanelWidth->SetWidth(saver.restoreInteger("Layer Panel Width", 78));
    RestoreCADSettings(saver);
    LEADViewer->SetEntitySnap(saver.restoreBool("PDF Snap Entity Point", true));
    LEADViewer->SetSelectEntity(saver.restoreInteger("PDF Entity Selection Type", 2));
    LEADViewer->SetSelectEntityEnable(saver.restoreBool("PDF Entity Selection", false));
    fUseAcrobat = saver.restoreBool("Use Acrobat", false);
    fUseVector = saver.restoreBool("Use Vector PDF", true);
    // After these two steps exactly one of the two settings is on, and the vector one wins. Both
    // off or both on gives vector alone; Acrobat stays on only if it was stored on and vector was
    // stored off.
    if (!fUseAcrobat && !fUseVector)
        fUseVector = true;
    if (fUseVector)
        fUseAcrobat = false;
    // Done after the two settings have been brought into line, so the dialog gets the final choice
    // and not the stored one.
    if (fOpenDialog)
        fOpenDialog->SetEnableAcrobat(GetEnableAcrobat() && fUseAcrobat);
    actDrawingComments->setChecked(saver.restoreBool("Show Drawing Comments", true));
    fEnableAutoScroll = saver.restoreBool("Enable Auto Scroll", true);
    SetHideEmptyLayers(saver.restoreBool("Hide Empty Layers", true));
    TarnDrawListOS1.GridColor = saver.restoreInteger("Grid Color", 12639424);
    TarnDrawListOS1.NumberPoints = saver.restoreBool("Show Point Numbers", true);
    RubberBand.SetLineWidth(saver.restoreInteger("Rubberband Width", 1));
    actShowTakeoff->setChecked(saver.restoreBool("Show Takeoff While Panning", true));

    TTarnDrawingListOS& list = TarnDrawListOS1.DrawingListOS();
    // Without styles the last values used become the defaults of the drawing list, or fixed values
    // where nothing was stored. With styles the stored values are only tested for presence.
    if (!UseStyles()) {
        list.SetDefaultLineColor(saver.restoreInteger("Last Line Color", 0xFF0000));
        list.SetDefaultLineWidth(saver.restoreInteger("Last Line Width", 2));
        list.SetDefaultLineStyle(
            static_cast<TPenStyle>(saver.restoreInteger("Last Line Style", 0)));
        list.SetDefaultFillStyle(saver.restoreInteger("Last Fill Pattern", 5));
        list.SetDefaultPointStyle(
            static_cast<TVeskPointStyle>(saver.restoreInteger("Last Point Style", 0)));
    } else {
        // With styles a stored value is not applied; a missing one still sets the default.
        if (saver.restoreInteger("Last Line Color", -1) == -1)
            list.SetDefaultLineColor(0xFF0000);
        // The default of -1 marks a value that is not stored. A stored width of 4 therefore leaves
        // the list's default untouched, while a missing one sets it to 2.
        if (saver.restoreInteger("Last Line Width", -1) == -1)
            list.SetDefaultLineWidth(2);
        if (saver.restoreInteger("Last Line Style", -1) == -1)
            list.SetDefaultLineStyle(psSolid);
        if (saver.restoreInteger("Last Fill Pattern", -1) == -1)
            list.SetDefaultFillStyle(5);
        if (saver.restoreInteger("Last Point Style", -1) == -1)
            list.SetDefaultPointStyle(veskpsCross);
    }
}

void TfrmAdvOSTakeoffMulti::SaveFormSettings(TTarnSaver& saver)
{
    TfrmAdvOSTakeoff_Base::SaveFormSettings(saver);
    saver.saveBool("Antialiasing", LEADViewer->Anti_Aliasing());
    saver.saveBool("Continuous Panning", LEADViewer->PanContDisplay());
    saver.saveBool("Show Pan Window", actPanWindow->isChecked());
    saver.saveBool("Show Magnifier Window", actMagWindow->isChecked());
    saver.saveBool("Show Layer Panel", actViewLayerList->isChecked());
    // Saves the width that fLayerPanelWidth keeps, which RestoreFormSettings hands back to the
    // same object.
    saver.saveInteger("Layer Panel Width", fLayerPanelWidth->Width());
    saver.saveBool("Snap to Object", actSnapEntityPoint->isChecked());
    saver.saveBool("Use Acrobat", fUseAcrobat);
    saver.saveBool("Use Vector PDF", fUseVector);
    saver.saveBool("Show Drawing Comments", actDrawingComments->isChecked());
    SaveCADSettings(saver);
    saver.saveBool("PDF Snap Entity Point", LEADViewer->EntitySnap());
    saver.saveInteger("PDF Entity Selection Type", LEADViewer->SelectEntity());
    saver.saveBool("PDF Entity Selection", LEADViewer->SelectEntityEnable());
    saver.saveBool("Enable Auto Scroll", fEnableAutoScroll);
    saver.saveBool("Hide Empty Layers", HideEmptyLayers());
    saver.saveInteger("Grid Color", static_cast<int>(TarnDrawListOS1.GridColor));
    saver.saveBool("Show Point Numbers", TarnDrawListOS1.NumberPoints);
    saver.saveInteger("Rubberband Width", RubberBand.LineWidth());
    saver.saveBool("Show Takeoff While Panning", actShowTakeoff->isChecked());
    // While styles are in use these values are not written, so those stored by an earlier session
    // without styles remain for the next one.
    if (!UseStyles()) {
        const TTarnDrawingListOS& list = TarnDrawListOS1.DrawingListOS();
        saver.saveInteger("Last Line Color", static_cast<int>(list.DefaultLineColor()));
        saver.saveInteger("Last Line Width", list.DefaultLineWidth());
        saver.saveInteger("Last Line Style", static_cast<int>(list.DefaultLineStyle()));
        saver.saveInteger("Last Fill Pattern", list.DefaultFillStyle());
        saver.saveInteger("Last Point Style", static_cast<int>(list.DefaultPointStyle()));
    }
}

// --- Status bars and the drawing information box --------------------------------------------

void TfrmAdvOSTakeoffMulti::ShowDrawingName()
{
    const std::string name = TarnDrawListOS1.FullDrawingFileName();
    const int page = fSelectedViewer->PageNo();
    // The text is measured in the font of the panel that shows it; another font would make the
    // shortening too strong or too weak.
    const QFontMetrics metrics(sbInfo[0]->font());
    const auto width = [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text));
    };
    // Measuring and shortening are passed in as functions, so DrawingNameText can fit the text
    // without knowing the widgets.
    const auto shorten = [&](const std::string& text, int room) {
        return MinimizeName(text, room, width);
    };
    sbInfo[0]->setText(QString::fromStdString(
        DrawingNameText(name, page, fSelectedViewer->Pages(), sbInfo[0]->width(), width, shorten)));
    statusBar()->setToolTip(QString::fromStdString(name + ", Page " + std::to_string(page)));
    // IsVectorPage looks at LEADViewer whichever viewer is selected, so it is asked only when the
    // selected one is not CAD.
    sbInfo[2]->setText(QString::fromStdString(
        ViewerTypeName(TarnDrawListOS1.ViewerType(), !SelectedIsCAD() && IsVectorPage())));
}

void TfrmAdvOSTakeoffMulti::UpdateStatusPanels()
{
    // An entity option can be switched before the constructor has selected a viewer, and its
    // handler ends here.
    if (!fSelectedViewer)
        return;
    // The base class fills the panels first, and the texts below then replace some of them. In the
    // opposite order its texts could overwrite these.
    TfrmAdvOSTakeoff_Base::UpdateStatusPanels();
    if (fSelectedViewer->DrawingLoaded()) {
        fSelectedViewer->UpdatePanWindow();
        sbDigitizerPanels[0]->setText(
            "Zoom: " +
            QString::fromStdString(FormatFixed(fSelectedViewer->Scale(), 2, 15, FormatSettings())));
    }
    // Selecting entities takes precedence over snapping when both are on. With neither on, the
    // panel keeps the text it had from the base class.
    if (fSelectedViewer->SupportsEntitySnap()) {
        if (fSelectedViewer->SelectEntityEnable())
            sbDigitizerPanels[1]->setText("Select Entity");
        else if (fSelectedViewer->EntitySnap())
            sbDigitizerPanels[1]->setText("Snap: Entity Pt.");
    }
}

// Collects the viewer's description and the scales and factors for both axes, and leaves the
// wording to DrawingInformationText. Without a loaded drawing it returns a fixed sentence and asks
// the engine for nothing.
std::string TfrmAdvOSTakeoffMulti::GetDrawingInformation()
{
    if (!fSelectedViewer->DrawingLoaded())
        return "No drawing loaded.";
    TDrawingInfoValues v;
    v.ViewerInfo = fSelectedViewer->DrawingInfo();
    v.Units = TarnDrawListOS1.Units();
    v.ScaleName = TarnDrawListOS1.Scale();
    v.ScaleNameY = TarnDrawListOS1.YScale();
    v.Factor = TarnDrawListOS1.Factor();
    v.AdjFactor = TarnDrawListOS1.AdjFactor();
    v.FactorY = TarnDrawListOS1.FactorY();
    v.AdjFactorY = TarnDrawListOS1.AdjFactorY();
    return DrawingInformationText(v);
}

void TfrmAdvOSTakeoffMulti::ShowDrawingInformation()
{
    // fMessageDlg is a member that outlives this call, so the wide layout is switched off again
    // below to keep it from carrying over to later messages.
    fMessageDlg.Wide = true;
    const std::string text = GetDrawingInformation();
    ShowMessage("Drawing Information", text, mtInformation, {mbOK});
    fMessageDlg.Wide = false;
    unsetCursor();
}

} // namespace tarn
