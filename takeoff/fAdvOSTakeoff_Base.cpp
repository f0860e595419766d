// The on-screen level of the takeoff window: pointing-device input, snapping, the elastic line,
// the status bar, the scale question, its keys, actions and settings.

#include "takeoff/fAdvOSTakeoff_Base.h"

#include "Components/oem/TarnNumbers.h"
#include "display/PostedMessage.h"
#include "platform/shell/SoundPlayer.h"
#include "takeoff/PointSound.h"
#include "takeoff/TakeoffFigure.h"
#include "takeoff/TakeoffSnap.h"
#include "ui/ShortCutKeys.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvTreeCombo.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>

namespace tarn {

TfrmAdvOSTakeoff_Base::TfrmAdvOSTakeoff_Base(QWidget* parent) : TfrmAdvDigCtrl_VB(parent)
{
    setObjectName("frmAdvOSTakeoff_Base");
    // The actions come first because the toolbars and menus below are filled with them.
    CreateOnScreenActions();

    lblCurrent = new QLabel("Current:", atbMeasurement);
    lblCurrent->setContentsMargins(4, 0, 4, 0);
    atbMeasurement->addWidget(lblCurrent);
    Edit4 = new TTarnAdvEdit(atbMeasurement);
    Edit4->setObjectName("Edit4");
    Edit4->setReadOnly(true);
    Edit4->setAlignment(Qt::AlignRight);
    Edit4->setFixedWidth(90);
    atbMeasurement->addWidget(Edit4);

    atbZoom = addToolBar("Zoom");
    atbZoom->setObjectName("atbZoom");
    mnuZoom = new QMenu("Zoom", this);
    mnuMain->insertMenu(mnuOptions->menuAction(), mnuZoom);
    QAction* popDeleteLast = actDeleteLast;
    // The toolbar, the menu and the popup share the same QAction objects, so checked and enabled
    // states agree in all three places.
    for (QAction* action : {actZoom, actZoomSelection, actZoomMax, actPan, actZoomPanOff}) {
        atbZoom->addAction(action);
        mnuZoom->addAction(action);
        // Each action goes directly before the same "delete last" entry, so the popup keeps the
        // order of the list.
        mnuPopup->insertAction(popDeleteLast, action);
    }
    mnuView->addAction(actScrollBars);

    atbSnap = addToolBar("Snap");
    atbSnap->setObjectName("atbSnap");
    atbSnap->addWidget(new QLabel("Snap Angle:", atbSnap));
    cmbSnapAngle = new TTarnAdvComboBox(atbSnap);
    cmbSnapAngle->setObjectName("cmbSnapAngle");
    for (const std::string& item : SnapAngleItems())
        cmbSnapAngle->addItem(QString::fromStdString(item));
    atbSnap->addWidget(cmbSnapAngle);
    atbSnap->addWidget(new QLabel("Grid:", atbSnap));
    cmbSnapGrid = new TTarnAdvComboBox(atbSnap);
    cmbSnapGrid->setObjectName("cmbSnapGrid");
    atbSnap->addWidget(cmbSnapGrid);
    ReloadSnapGrid();
    // Connected only after both combos exist and are filled. Adding the first item changes the
    // current index, and the handlers use the other combo and the status panels, which are created
    // further down.
    connect(cmbSnapAngle, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { SnapAngleChanged(); }); });
    connect(cmbSnapGrid, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { SnapGridChanged(); }); });
    connect(cmbRounding, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([&] { UpdateStatusPanels(); }); });
    connect(cbRoundUp, &QCheckBox::toggled, this,
            [this] { Guarded([&] { UpdateStatusPanels(); }); });

    sbDigitizer = new QStatusBar(centralWidget());
    sbDigitizer->setObjectName("sbDigitizer");
    sbDigitizer->setSizeGripEnabled(false);
    // Panel 1 shows snapping, panel 2 rounding and panel 3 the prompt; UpdateStatusPanels and
    // SetPrompt address them by these positions. The prompt gets stretch 3 against 1 for each of
    // the others, so it takes half of the shared width (3 of 6).
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(sbDigitizer);
        panel->setObjectName(QString("sbDigitizer%1").arg(i));
        sbDigitizer->addWidget(panel, i == 3 ? 3 : 1);
        sbDigitizerPanels.push_back(panel);
    }
    centralWidget()->layout()->addWidget(sbDigitizer);
    RubberBand.SetEnabled(true);
    CreateOnScreenMenus();
    LayoutStatusPanels();
    statusBar()->installEventFilter(this);
}

TfrmAdvOSTakeoff_Base::~TfrmAdvOSTakeoff_Base() = default;

void TfrmAdvOSTakeoff_Base::CreateOnScreenActions()
{
    const auto cursor = [this](const char* name, const char* caption, int tag) {
        QAction* a = AddAction(name, caption, 0, tag, true);
        Group(2)->addAction(a);
        // Remembers the tag of the cursor the user picked last; it is captured by value because
        // the helper's arguments do not outlive the call.
        OnTriggered(a, [this, tag] { fLastCursor = tag; });
        return a;
    };
    actCursorShadowCross = cursor("actCursorShadowCross", "Shadow Cross", 1781);
    actCursorThinCross = cursor("actCursorThinCross", "Thin Cross", 1782);
    actCursorThinCross->setChecked(true);
    actCursorCrossBox = cursor("actCursorCrossBox", "Cross/Box", 1783);
    actScrollBars = AddAction("actScrollBars", "Scroll Bars", 0, TagNotStored, true);
    actScrollBars->setChecked(true);
    Group(35)->addAction(actScrollBars);
    actZoomPanOff = AddAction("actZoomPanOff", "Zoom and Pan Off", scCtrl | scAlt | 'Z', 0);
    actZoom = AddAction("actZoom", "Zoom", 0, 0, true);
    Group(31)->addAction(actZoom);
    actZoomSelection = AddAction("actZoomSelection", "Zoom to Selection", scAlt | 'S', 0, true);
    Group(36)->addAction(actZoomSelection);
    actZoomMax = AddAction("actZoomMax", "Restore to Full Size", scAlt | 'F', 0);
    actPan = AddAction("actPan", "Pan", 0, 0, true);
    Group(32)->addAction(actPan);
    actSnapEntityPoint = AddAction("actSnapEntityPoint", "Snap to Entity Pt.", 0, 0, true);
    actCADColor = AddAction("actCADColor", "Color", 0, TagNotStored);
    actCADMono = AddAction("actCADMono", "Monochrome", 0, TagNotStored);
    ACTCADThickLines = AddAction("ACTCADThickLines", "Thick Lines", 0, TagNotStored);
    actCADThinLines = AddAction("actCADThinLines", "Thin Lines", 0, TagNotStored);
    actLayers = AddAction("actLayers", "Layers...", 0, TagNotStored);
    actCADBonW = AddAction("actCADBonW", "Black on White", 0, TagNotStored);
    actCADWonB = AddAction("actCADWonB", "White on Black", 0, TagNotStored);
    actFileSave = AddAction("actFileSave", "Save...", scCtrl | 'S', -1);
    actFileSaveAs = AddAction("actFileSaveAs", "Save As...", 0, 0);
    actSelectEntity = AddAction("actSelectEntity", "Select Entity", 0, 0);
    actViewTakeoffSelection =
        AddAction("actViewTakeoffSelection", "Selection", 0, TagNotStored, true);
    Group(33)->addAction(actViewTakeoffSelection);

    // Zoom, Pan and Zoom to Selection sit in different groups (31, 32 and 36), so no group
    // unchecks one for another. Each handler clears the other two itself before it switches the
    // mouse mode.
    OnTriggered(actZoom, [this] {
        actPan->setChecked(false);
        actZoomSelection->setChecked(false);
        SetViewerTools(actZoom, osm_ZoomOut, 1);
    });
    OnTriggered(actPan, [this] {
        actZoom->setChecked(false);
        actZoomSelection->setChecked(false);
        SetViewerTools(actPan, osm_Pan, 3);
    });
    OnTriggered(actZoomSelection, [this] {
        actZoom->setChecked(false);
        actPan->setChecked(false);
        SetViewerTools(actZoomSelection, osm_ZoomSel, 2);
    });
    OnTriggered(actZoomPanOff, [this] {
        for (QAction* action : {actZoom, actPan, actZoomSelection})
            action->setChecked(false);
        // No tool is checked any more, so the pointer goes straight back to what the current
        // takeoff action needs.
        ResetMouseAction();
    });
}

void TfrmAdvOSTakeoff_Base::SetViewerTools(QAction* action, TOSMouseAction mouseAction, int)
{
    // The action has already toggled when this runs: checked means the tool was just switched on,
    // unchecked means it was switched off and takeoff input resumes.
    if (action->isChecked())
        SetMouseAction(mouseAction);
    else
        ResetMouseAction();
}

void TfrmAdvOSTakeoff_Base::ResetMouseAction()
{
    // Drawing resumes only if a takeoff action is active, and for taScale only in scale state 1.
    // With taScale and state 0 the result is osm_None, and ButtonEvent then ignores the pointer.
    const bool draw = fTabletAction != taNone && (fTabletAction != taScale || fScaleState == 1);
    SetMouseAction(draw ? osm_Draw : osm_None);
}

double TfrmAdvOSTakeoff_Base::Resolution() const
{
    // Gives 0 without a draw list; TrackPoint passes this value on to the grid spacing.
    return fDrawList ? fDrawList->XRes() : 0;
}

// --- Snapping and status ---------------------------------------------------------------

void TfrmAdvOSTakeoff_Base::ReloadSnapGrid()
{
    // Taken before clear(), which resets the current index to -1.
    const int index = cmbSnapGrid->currentIndex();
    const std::vector<std::string> items = SnapGridItems(Units());
    // Restoring a non-zero grid below fires SnapGridChanged. The flag keeps that from setting the
    // snap angle to 0; the status panels are still refreshed.
    fLoadingSnap = true;
    cmbSnapGrid->clear();
    for (const std::string& item : items)
        cmbSnapGrid->addItem(QString::fromStdString(item));
    // The choice is kept by position, not by text, since the wording changes with the units. An
    // index beyond the new list, or -1 from an empty combo, becomes 0: index 5 in a list of 4
    // gives 0.
    cmbSnapGrid->setCurrentIndex(index > 0 && index < cmbSnapGrid->count() ? index : 0);
    fLoadingSnap = false;
    RelabelSnapGridMenu();
}

void TfrmAdvOSTakeoff_Base::ShowUnits(int value)
{
    TfrmAdvDigCtrl_VB::ShowUnits(value);
    // The grid choices are built from the units, so the list has to be rebuilt when these change.
    ReloadSnapGrid();
}

int TfrmAdvOSTakeoff_Base::SnapAngle() const
{
    return cmbSnapAngle->currentIndex();
}

void TfrmAdvOSTakeoff_Base::SetSnapAngle(int index)
{
    // Goes through the combo, so a change to a non-zero angle also runs SnapAngleChanged and
    // switches grid snapping off.
    cmbSnapAngle->setCurrentIndex(index);
}

int TfrmAdvOSTakeoff_Base::SnapGrid() const
{
    return cmbSnapGrid->currentIndex();
}

void TfrmAdvOSTakeoff_Base::SetSnapGrid(int index)
{
    cmbSnapGrid->setCurrentIndex(index);
}

void TfrmAdvOSTakeoff_Base::SnapAngleChanged()
{
    // Angle and grid snapping exclude each other, and index 0 means off. Choosing angle 2 while
    // grid 3 is set puts the grid at 0; that fires SnapGridChanged, which sees 0 and leaves the
    // angle alone, so the two handlers do not chase each other.
    if (!fLoadingSnap && SnapAngle() > 0)
        cmbSnapGrid->setCurrentIndex(0);
    UpdateStatusPanels();
}

void TfrmAdvOSTakeoff_Base::SnapGridChanged()
{
    // The mirror of SnapAngleChanged: a grid picked by the user clears the angle, while one
    // restored by ReloadSnapGrid does not.
    if (!fLoadingSnap && SnapGrid() > 0)
        cmbSnapAngle->setCurrentIndex(0);
    UpdateStatusPanels();
}

void TfrmAdvOSTakeoff_Base::UpdateStatusPanels()
{
    // Without a drawing, panels 1 to 3 are emptied, the prompt included; panel 0 is left as it is.
    if (!GetDrawingLoaded()) {
        for (size_t i = 1; i < sbDigitizerPanels.size(); ++i)
            sbDigitizerPanels[i]->clear();
        return;
    }
    sbDigitizerPanels[1]->setText(
        QString::fromStdString(SnapStatusText(SnapAngle(), SnapGrid(), Units())));
    sbDigitizerPanels[2]->setText(QString::fromStdString(
        RoundStatusText(cmbRounding->currentText().toStdString(), cbRoundUp->isChecked())));
}

void TfrmAdvOSTakeoff_Base::SetPrompt(const std::string& text)
{
    TfrmAdvDigCtrl_VB::SetPrompt(text);
    // While highlighting, this panel shows a fixed word, but the base class still gets the real
    // prompt text.
    sbDigitizerPanels[3]->setText(fTabletAction == taHighlight ? QString("Highlighting")
                                                               : QString::fromStdString(text));
}

TTarnRealPoint TfrmAdvOSTakeoff_Base::TrackPoint(TTarnRealPoint p)
{
    // GetFirstPoint() is true while the figure still waits for its first point, so its negation
    // means there is a point to snap and stretch from.
    const bool figureOpen = !GetFirstPoint();
    const TTabletAction a = fTabletAction;
    if (figureOpen && (a == taContLine || a == taSecLine || a == taArea || a == taHighlight)) {
        // Snapping is measured from fRubberBand, the last pressed or added point. A disabled combo
        // counts as off even if its index is not 0, and the angle is tried before the grid.
        if (SnapAngle() > 0 && cmbSnapAngle->isEnabled())
            p = SnapToAngle(fRubberBand, p, SnapAngle());
        else if (SnapGrid() > 0 && cmbSnapGrid->isEnabled())
            p = SnapToGrid(fRubberBand, p, SnapGridSpacing(Units(), SnapGrid(), Resolution()));
    }
    // Scaling and deskewing get the elastic line but are left out of the snapping above, so their
    // points stay where the pointer is.
    if (figureOpen && (a == taScale || a == taContLine || a == taSecLine || a == taArea ||
                       a == taDeskew || a == taHighlight))
        DrawRubberBand(p);
    return p;
}

void TfrmAdvOSTakeoff_Base::RefreshStyleControls()
{
    const bool red = fTabletAction == taScale || fTabletAction == taDeskew;
    RubberBand.SetLineColor(red ? 255 : LineColor());
    // A style the list does not have falls back to style 0, as does the case without a draw list.
    if (!SelectStyle(fDrawList ? fDrawList->Style() : 0))
        SelectStyle(0);
    // Applied only when styles are in use and the combo has rows.
    if (fUseStyles && cmbStyle->Model()->rowCount() > 0)
        ApplySelectedStyle();
    TfrmAdvDigCtrl_VB::RefreshStyleControls();
}

void TfrmAdvOSTakeoff_Base::DrawRubberBand(TTarnRealPoint p)
{
    const bool red = fTabletAction == taScale || fTabletAction == taDeskew;
    RubberBand.SetLineColor(red ? 255 : (fDrawList ? fDrawList->LineColor() : 0));
    // Area and highlight also pass the figure's first point, since these shapes close back to it.
    // Lines pass the pointer twice instead.
    if (fTabletAction == taArea || fTabletAction == taHighlight)
        RubberBand.Rubberband(fRubberBand, p, {fFirst_X, fFirst_Y}, true, false, 2);
    else if (fTabletAction == taScale || fTabletAction == taDeskew) {
        // An odd count means the first point of a pair is set and the second is awaited. After one
        // point the line follows the pointer; after two there is nothing left to stretch.
        if (PointCount() % 2 == 1)
            RubberBand.Rubberband(fRubberBand, p, p, true, false, 1);
    } else
        RubberBand.Rubberband(fRubberBand, p, p, true, false, 1);
}

void TfrmAdvOSTakeoff_Base::BandOff()
{
    RubberBand.BandOff();
}

// --- Pointing device ------------------------------------------------------------------------

void TfrmAdvOSTakeoff_Base::ButtonEvent(TButtonAction button, TTarnRealPoint p)
{
    // While zooming, panning or idle the event is dropped before anything is recorded, so the last
    // button action still describes the last drawing event.
    if (fMouseAction != osm_Draw)
        return;
    // Has to be read before it is overwritten: HandleButton compares the two to tell a new press
    // from a repeated one.
    const TButtonAction previous = GetLastButtonAction();
    SetLastButtonAction(button);
    // The engine's cursor is taken away first and follows the pointer on every way out. Drawing
    // it can fail, so it is drawn on both ways out here, never from a destructor.
    SetTakeoffCursor(-1, -1);
    try {
        HandleButton(button, previous, p);
    } catch (...) {
        SetTakeoffCursor(p.X, p.Y);
        throw;
    }
    SetTakeoffCursor(p.X, p.Y);
}

void TfrmAdvOSTakeoff_Base::ClickAt(TTarnRealPoint p)
{
    // Plays a full click: hover, press, release. The hover makes the press count as a new one and,
    // in normal drawing, resets fOld_X and fOld_Y; the release leaves the state ready for the next
    // press.
    ButtonEvent(ba_NoButton, p);
    ButtonEvent(ba_Point, p);
    ButtonEvent(ba_NoAction, p);
}

void TfrmAdvOSTakeoff_Base::HitTest(TTarnRealPoint p)
{
    // Needs a draw list; HandleButton checks for one before it calls this.
    fDrawList->TestPoint(p.X, p.Y);
}

void TfrmAdvOSTakeoff_Base::HandleButton(TButtonAction button, TButtonAction previous,
                                         TTarnRealPoint p)
{
    // While the figures' points are shown for selection, hover, press and release only hit-test,
    // and any other button ends the selection. taMovePoint is let through because its press must
    // reach the code below to place the chosen point.
    if (fDrawList && fDrawList->ShowPoints() && fTabletAction != taMovePoint) {
        if (button == ba_NoAction || button == ba_NoButton || button == ba_Point) {
            HitTest(p);
        } else {
            fDrawList->SetShowPoints(false);
            actSelectObject->setChecked(false);
            RestoreTakeoffCursor();
        }
        return;
    }
    if (button == ba_Point) {
        // The elastic line goes before the figure changes; the next hover draws it again from the
        // new point.
        BandOff();
        Edit4->setText("0.0");
        // One press places the point and ends the selection. It returns before the switch, so no
        // new takeoff point is added.
        if (fTabletAction == taMovePoint) {
            MoveSelectedPoint(p.X, p.Y);
            if (fDrawList)
                fDrawList->SetShowPoints(false);
            actSelectObject->setChecked(false);
            UpdateActions();
            return;
        }
        switch (fTabletAction) {
        case taScale:
        case taCount:
        case taSecLine:
        case taDeskew:
        case taCopyObject:
        case taMoveObject:
            // A single point per press: repeated presses without a release add nothing.
            if (previous == ba_NoAction || previous == ba_NoButton)
                AddTakeoffPoint(p.X, p.Y, false);
            break;
        default:
            // The remaining actions add points for as long as the button is held, but only after a
            // move of more than fMoveDelta along either axis. With a delta of 5, say, and the last
            // point at (100, 100), a press at (104, 103) is skipped and one at (106, 100) is
            // added.
            if (std::abs(p.X - fOld_X) > fMoveDelta || std::abs(p.Y - fOld_Y) > fMoveDelta) {
                AddTakeoffPoint(p.X, p.Y, false);
                // The reference moves only when a point is added, so a slow drag in tiny steps
                // still adds up and passes the threshold in the end.
                fOld_X = p.X;
                fOld_Y = p.Y;
            }
            break;
        }
        // Also runs when the press added no point. For deskew this is what sets the start of the
        // elastic line, since AddTakeoffPoint returns early there without doing so.
        fRubberBand = p;
    } else if (button == ba_NoButton) {
        TrackPoint(p);
        // Forgets the last held position, so the next press is not measured against the end of an
        // earlier drag.
        fOld_X = -1;
        fOld_Y = -1;
        ShowCurrentDistance(p);
    }
}

// "Current:" shows the distance from the figure's last point to the hovered one, as the
// segment would measure.
void TfrmAdvOSTakeoff_Base::ShowCurrentDistance(TTarnRealPoint p)
{
    const bool lineOrArea =
        fTabletAction == taContLine || fTabletAction == taSecLine || fTabletAction == taArea;
    // Leaves the field unchanged unless a line or area is open with at least one point.
    if (!fDrawList || !lineOrArea || PointCount() == 0 || GetFirstPoint())
        return;
    // Both ends go through PointRXY before the distance is taken, so they are in the same
    // coordinates.
    const double d = fDrawList->DualDistance(fDrawList->PointRXY(fDrawList->LastPoint()),
                                             fDrawList->PointRXY(p));
    Edit4->setText(
        QString::fromStdString(FormatFixed(d, fDrawList->NumDecimals, 16, FormatSettings())));
}

void TfrmAdvOSTakeoff_Base::AddTakeoffPoint(double x, double y, bool closing)
{
    // Picking a layer places no points, so neither the sound nor the base class is reached.
    if (fTabletAction == taSelectLayer)
        return;
    PlayPointSound(SoundPlayer(), SoundAction, SoundFile);
    // Deskew points are reference marks, not part of a figure, so they go directly to the draw
    // list and skip the base class.
    if (fTabletAction == taDeskew) {
        fDrawList->AddPoint(x, y, daMove);
        SetPrompt("Digitize second point on horizontal line.");
        // Posted, not called directly, so the deskew itself starts after the handling of this
        // press has finished.
        if (PointCount() >= 2)
            PostMessage(this, WM_USER + 13, 0, 0);
        // Marks the figure as open, which lets TrackPoint stretch the line towards the second
        // point.
        SetFirstPoint(false);
        return;
    }
    TfrmAdvDigCtrl_VB::AddTakeoffPoint(x, y, closing);
    // Snapping and the elastic line continue from the added point, including points that did not
    // come through HandleButton.
    fRubberBand = {x, y};
    UpdateActions();
}

void TfrmAdvOSTakeoff_Base::UpdateActions()
{
    TfrmAdvDigCtrl_VB::UpdateActions();
    const bool measuring = IsMeasuringAction(fTabletAction);
    // TrackPoint checks these states, so disabling the combos suspends snapping without losing the
    // chosen index; it applies again once a measuring action is active.
    cmbSnapAngle->setEnabled(measuring);
    cmbSnapGrid->setEnabled(measuring);
}

void TfrmAdvOSTakeoff_Base::actDeleteLastExecute()
{
    // The line is taken off first, since it may start at the very point about to be removed.
    BandOff();
    TfrmAdvDigCtrl_VB::actDeleteLastExecute();
}

void TfrmAdvOSTakeoff_Base::actDeleteAllExecute()
{
    BandOff();
    TfrmAdvDigCtrl_VB::actDeleteAllExecute();
}

void TfrmAdvOSTakeoff_Base::PopupCancelClick()
{
    TfrmAdvDigCtrl_VB::PopupCancelClick();
    RestoreTakeoffCursor();
}

void TfrmAdvOSTakeoff_Base::actCloseArea_EndLineExecute()
{
    // There is nothing to close before the first point or while the last draw action is
    // unfinished, and a click meant for zoom or pan must not end the figure.
    if (GetFirstPoint() || IsUnfinishedFigureAction(LastDrawAction()) || fMouseAction != osm_Draw)
        return;
    BandOff();
    TfrmAdvDigCtrl_VB::actCloseArea_EndLineExecute();
}

// --- Settings ---------------------------------------------------------------------------

int TfrmAdvOSTakeoff_Base::CursorStyle() const
{
    // Gives 1 for the shadow cross, 2 for the thin cross and 0 for cross/box. SetCursorStyle uses
    // the same numbers, but the "Cursor n" settings keys are numbered differently.
    if (actCursorShadowCross->isChecked())
        return 1;
    if (actCursorThinCross->isChecked())
        return 2;
    return 0;
}

void TfrmAdvOSTakeoff_Base::SetCursorStyle(int value)
{
    // Any value other than 1 or 2 selects the cross/box, not just 0.
    QAction* cursor = value == 1   ? actCursorShadowCross
                      : value == 2 ? actCursorThinCross
                                   : actCursorCrossBox;
    cursor->setChecked(true);
}

bool TfrmAdvOSTakeoff_Base::EnableScrollBars() const
{
    return actScrollBars->isChecked();
}

void TfrmAdvOSTakeoff_Base::RestoreFormSettings(TTarnSaver& saver)
{
    TfrmAdvDigCtrl_VB::RestoreFormSettings(saver);
    ShowSnapToolbar = saver.restoreBool("Show Snap Toolbar", false);
    // The View toolbar fits beside the others on screens at least 1280 pixels wide.
    ShowViewToolbar = saver.restoreBool("Show View Toolbar", ScreenMetrics().Width >= 1280);
    // The list must fit the current units before the stored grid index is checked against its
    // count.
    ReloadSnapGrid();
    const int angle = saver.restoreInteger("Snap Angle", 0);
    // An index outside the list is ignored, and 0 leaves the combo as it is.
    if (angle > 0 && angle < cmbSnapAngle->count())
        cmbSnapAngle->setCurrentIndex(angle);
    const int grid = saver.restoreInteger("Snap Grid", 0);
    // Applied after the angle: if both stored values are above 0, the change handler sets the
    // angle back to 0 and the grid wins.
    if (grid > 0 && grid < cmbSnapGrid->count())
        cmbSnapGrid->setCurrentIndex(grid);
    actScrollBars->setChecked(saver.restoreBool("Scroll Bars", true));
    // Key 1 is the cross/box, key 2 the shadow cross and key 3 the thin cross. Keep this mapping
    // in line with SaveFormSettings, or stored cursors change their meaning.
    const bool c1 = saver.restoreBool("Cursor 1", false);
    const bool c2 = saver.restoreBool("Cursor 2", false);
    const bool c3 = saver.restoreBool("Cursor 3", true);
    actCursorCrossBox->setChecked(c1);
    actCursorShadowCross->setChecked(c2);
    // Falls back to the thin cross when none of the three is stored as true, so one cursor is
    // always chosen.
    actCursorThinCross->setChecked(c3 || (!c1 && !c2));
    ScalePrompt = saver.restoreBool("Prompt for Scale", true);
    ShowClosePrompt = saver.restoreBool("Show Close Save Prompt", true);
    AlwaysSaveChanges = saver.restoreBool("Always Save Changes", false);
    DrawingFilePath = saver.restoreString("Drawing File Path", DefaultDrawingFilePath);
    // The key has to stay spelled exactly as in SaveFormSettings, or a stored value is no longer
    // found and the default applies.
    MultiPreview = saver.restoreBool("Multiiple Drawing Preview", false);
    SuppressAcrobat = saver.restoreBool("Suppress Acrobat Messages", false);
    SuppressAcceptDrawing = saver.restoreBool("Suppress Accept Drawing Dialog", false);
    SuppressScaleMessage = saver.restoreBool("Suppress Print Scale Warning", false);
    // Only a stored true changes anything; otherwise the view chosen before this point stays. The
    // other two view items are cleared by hand.
    if (saver.restoreBool("Takeoff View Selection", false)) {
        actViewTakeoffSelection->setChecked(true);
        actViewTakeoffAll->setChecked(false);
        actViewTakeoffCurrent->setChecked(false);
    }
    SoundAction = saver.restoreInteger("Takeoff Point Sound", 0);
    SoundFile = saver.restoreString("Takeoff Sound File", "");
}

void TfrmAdvOSTakeoff_Base::SaveFormSettings(TTarnSaver& saver)
{
    // The base class writes its part first, in the same order as on restoring. Each key below must
    // match its counterpart in RestoreFormSettings.
    TfrmAdvDigCtrl_VB::SaveFormSettings(saver);
    saver.saveBool("Show Snap Toolbar", ShowSnapToolbar);
    saver.saveBool("Show View Toolbar", ShowViewToolbar);
    // Snap choices are stored as list positions, so reordering the items would change what a saved
    // setting means.
    saver.saveInteger("Snap Angle", SnapAngle());
    saver.saveInteger("Snap Grid", SnapGrid());
    saver.saveBool("Scroll Bars", EnableScrollBars());
    saver.saveBool("Cursor 1", actCursorCrossBox->isChecked());
    saver.saveBool("Cursor 2", actCursorShadowCross->isChecked());
    saver.saveBool("Cursor 3", actCursorThinCross->isChecked());
    saver.saveBool("Prompt for Scale", ScalePrompt);
    saver.saveBool("Show Close Save Prompt", ShowClosePrompt);
    saver.saveBool("Always Save Changes", AlwaysSaveChanges);
    saver.saveString("Drawing File Path", DrawingFilePath);
    saver.saveBool("Multiiple Drawing Preview", MultiPreview);
    saver.saveBool("Suppress Acrobat Messages", SuppressAcrobat);
    saver.saveBool("Suppress Accept Drawing Dialog", SuppressAcceptDrawing);
    saver.saveBool("Suppress Print Scale Warning", SuppressScaleMessage);
    saver.saveBool("Takeoff View Selection", actViewTakeoffSelection->isChecked());
    saver.saveInteger("Takeoff Point Sound", SoundAction);
    saver.saveString("Takeoff Sound File", SoundFile);
}

} // namespace tarn
