// The View menu of the multi-drawing window: the magnifier and pan windows, the style
// palette, drawing comments, point numbers, the drawing grid (its sizes, colour and the step
// stored in the drawing entry) and anti-aliasing of the raster viewer.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "display/takeoff/TarnAdvVectorViewer.h"
#include "platform/core/ScopeExit.h"
#include "takeoff/TakeoffGridMenu.h"
#include "ui/SelectColorDlg.h"
#include "widgets/ScreenInfo.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace tarn {

namespace {

void ViewItemHelp(QAction* item, int context)
{
    // Stores the help topic as a dynamic property on the action, so an item without its own widget
    // can still carry a context number.
    item->setProperty("helpContext", context);
}

} // namespace

void TfrmAdvOSTakeoffMulti::CreateViewMenu()
{
    QAction* mag = actMagWindow;
    QAction* pan = actPanWindow;
    ViewItemHelp(mag, 347);
    ViewItemHelp(pan, 348);
    mnuView->addAction(mag);
    mnuView->addAction(pan);
    // Radio items of one group that may both be off: each unchecks the other itself.
    OnTriggered(mag, [this] { MagPanWindowClick(actMagWindow, actPanWindow); });
    OnTriggered(pan, [this] { MagPanWindowClick(actPanWindow, actMagWindow); });
    mnuView->addSeparator();

    mnuStylePalette = mnuView->addAction("Style Palette");
    mnuStylePalette->setObjectName("mnuStylePalette");
    mnuStylePalette->setCheckable(true);
    // The handler flips the field and does not read the item's own check mark. ViewMenuPopup sets
    // the mark from the same field each time the menu opens, so the field is what counts.
    OnTriggered(mnuStylePalette, [this] {
        ShowStylePalette = !ShowStylePalette;
        UpdateStylePalette();
    });
    // The drawing's comments draw on the selected viewer.
    DrawingComments.OffsetScalePointEvent = [this](double x, double y, TPoint& p, TObject*) {
        // fSelectedViewer is read when the comments draw, not when this is set up, so switching
        // viewers needs no new binding. A viewer must be selected by then.
        p = fSelectedViewer->PointDrawingToScreen({x, y});
    };
    DrawingComments.SelectionColor = SelectionColor();

    QAction* comments = actDrawingComments;
    mnuView->addAction(comments);
    OnTriggered(comments, [this] { RepaintViewer(); });
    mnuPointNumbers = mnuView->addAction("Point Numbers");
    mnuPointNumbers->setObjectName("mnuPointNumbers");
    mnuPointNumbers->setCheckable(true);
    ViewItemHelp(mnuPointNumbers, 7140);
    OnTriggered(mnuPointNumbers, [this] {
        TarnDrawListOS1.NumberPoints = !TarnDrawListOS1.NumberPoints;
        RepaintViewer();
    });
    mnuView->addSeparator();

    mnuGrid = mnuView->addMenu("Grid");
    mnuGrid->setObjectName("mnuGrid");
    ViewItemHelp(mnuGrid->menuAction(), 7150);
    auto* sizes = new QActionGroup(mnuGrid);
    // A grid step of another scale leaves every item unchecked.
    sizes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto gridItem = [&](const char* caption, int tag) {
        QAction* item = mnuGrid->addAction(caption);
        item->setCheckable(true);
        item->setData(tag);
        sizes->addAction(item);
        // The tag is read from the item at click time because GridMenuPopup replaces it. Capturing
        // `tag` here would keep applying the starting size after a change of units or factor.
        // `this` and `item` are captured by value since the builder's locals are gone when the
        // click arrives.
        OnTriggered(item, [this, item] { GridItemClick(item->data().toInt()); });
        return item;
    };
    mnuGridNone = gridItem("None", 0);
    // Captions and tags are starting values only; GridMenuPopup overwrites them by position, so
    // the order here must follow the order of TGridMenuSizes::Items.
    mnuGridSize = {gridItem("1'", 100), gridItem("2'", 200), gridItem("5'", 500)};
    mnuGrid->addSeparator();
    mnuGridColor = mnuGrid->addAction("Color");
    mnuGridColor->setObjectName("mnuGridColor");
    mnuGridColor->setStatusTip("Select the grid color");
    mnuGridColor->setToolTip("Select the grid color");
    OnTriggered(mnuGridColor, [this] { ChooseGridColor(); });
    connect(mnuGrid, &QMenu::aboutToShow, this, [this] { Guarded([this] { GridMenuPopup(); }); });

    QAction* antiAliasing = actAntiAliasing;
    antiAliasing->setText("&Anti-Aliasing");
    // ViewMenuPopup refreshes the enabled state and check mark of this item but leaves its
    // visibility alone.
    antiAliasing->setVisible(false);
    ViewItemHelp(antiAliasing, 352);
    mnuView->addAction(antiAliasing);

    connect(mnuView, &QMenu::aboutToShow, this, [this] { Guarded([this] { ViewMenuPopup(); }); });
}

void TfrmAdvOSTakeoffMulti::ViewMenuPopup()
{
    QAction* antiAliasing = actAntiAliasing;
    // Whether the item is available depends on the selected viewer, while its check mark comes
    // from LEADViewer, whichever viewer is selected.
    antiAliasing->setEnabled(fSelectedViewer->Allow_Anti_Aliasing());
    antiAliasing->setChecked(LEADViewer->Anti_Aliasing());
    const TTarnViewerType type = TarnDrawListOS1.ViewerType();
    actViewLayerList->setEnabled(type == tv_CAD || type == tv_Vector);
    mnuStylePalette->setVisible(UseStyles());
    mnuStylePalette->setChecked(ShowStylePalette);
    mnuPointNumbers->setChecked(TarnDrawListOS1.NumberPoints);
}

// `clicked` has already toggled itself; the other window's item and window go off.
void TfrmAdvOSTakeoffMulti::MagPanWindowClick(QAction* clicked, QAction* other)
{
    // setChecked does not emit triggered, so the other item's click handler does not run in turn.
    // Clicking Pan with the magnifier on unchecks and hides the magnifier, then shows the pan
    // window; clicking Pan again leaves both off.
    other->setChecked(false);
    if (other == actMagWindow)
        fSelectedViewer->SetMagWindowVisible(false);
    else
        fSelectedViewer->SetPanWindowVisible(false);
    if (clicked == actPanWindow)
        fSelectedViewer->SetPanWindowVisible(clicked->isChecked());
    else
        fSelectedViewer->SetMagWindowVisible(clicked->isChecked());
    QAction* snap = actSnapEntityPoint;
    // Entity snap is set again after the windows change. An item that is checked but disabled
    // counts as off.
    fSelectedViewer->SetEntitySnap(snap->isChecked() && snap->isEnabled());
}

void TfrmAdvOSTakeoffMulti::GridMenuPopup()
{
    const int units = TarnDrawListOS1.Units();
    // Captions and tags depend on both the units and the factor, so they are worked out afresh at
    // each opening.
    const std::optional<TGridMenuSizes> sizes = GridMenuSizes(units, TarnDrawListOS1.Factor());
    const bool grid = TarnDrawListOS1.DrawGrid();
    mnuGridNone->setChecked(!grid);
    for (size_t i = 0; i < mnuGridSize.size(); ++i) {
        QAction* item = mnuGridSize[i];
        // A factor that gives no usable size leaves only "None" and "Color".
        item->setVisible(sizes.has_value());
        if (!sizes) {
            item->setChecked(false);
            // Must skip the rest: `sizes` is empty here and may not be dereferenced.
            continue;
        }
        item->setText(QString::fromStdString(sizes->Items[i].Caption));
        item->setData(sizes->Items[i].Tag);
        // With the grid off no size is checked, even if the stored step still matches one; "None"
        // carries the mark then.
        item->setChecked(grid &&
                         GridTagMatches(units, sizes->Items[i].Tag, TarnDrawListOS1.GridSize()));
    }
}

void TfrmAdvOSTakeoffMulti::GridItemClick(int tag)
{
    // Tag 0 is "None": it turns drawing off, and the step is still overwritten with what
    // GridSizeOfTag gives for 0. Tag 200 turns drawing on and stores the step for 200 in the
    // current units.
    TarnDrawListOS1.SetDrawGrid(tag != 0);
    TarnDrawListOS1.SetGridSize(GridSizeOfTag(TarnDrawListOS1.Units(), tag));
    RepaintViewer();
}

void TfrmAdvOSTakeoffMulti::ChooseGridColor()
{
    // Keeps a second dialog from opening while the window is already busy.
    if (fbtnBusy)
        return;
    TSelectColorDlg& dialog = SelectColorDlg();
    // The dialog is reached by reference and takes its starting colour from the field that later
    // returns the choice, so it is set before every run.
    dialog.SelectedColor = TarnDrawListOS1.GridColor;
    if (!WhileBusy([&] { return int(dialog.Execute()); }))
        return;
    if (dialog.SelectedColor == TarnDrawListOS1.GridColor)
        return;
    TarnDrawListOS1.GridColor = dialog.SelectedColor;
    RepaintViewer();
}

// Inside the viewer's paint: the engine's draw canvas is the viewer's.
void TfrmAdvOSTakeoffMulti::DrawDrawingComments(TTarnCustomViewer& viewer)
{
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TAnnotation& comments = DrawingComments;
    // The annotation object is a member reused by each paint, so the previous drawing's contents
    // are cleared first.
    comments.Clear();
    comments.Canvas = engine.DrawCanvas();
    comments.CADCanvas = SelectedIsCAD();
    comments.Scale = viewer.Scale();
    comments.DpiX = engine.DrawingListOS().DpiX();
    comments.ScreenPixelsPerInch = ScreenMetrics().PixelsPerInch;
    // The canvas is borrowed for this paint only. The guard drops the pointer on return and also
    // when SetText or Draw throws, so no stale canvas is kept.
    const TScopeExit release([&comments] { comments.Canvas = nullptr; });
    comments.SetText(engine.DrawingListOS().getDrawingComments(engine.DrawingIndex()));
    comments.Draw();
}

void TfrmAdvOSTakeoffMulti::RepaintViewer()
{
    // Does nothing without a viewer or while it is hidden, so menu handlers may call it at any
    // time.
    if (fSelectedViewer && fSelectedViewer->isVisible())
        fSelectedViewer->Invalidate();
}

} // namespace tarn
