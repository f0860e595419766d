// One run at the on-screen level of the takeoff window: its start with the drawing and the
// toolbars, the two-point scale and its question, the finish of deskew input, the keys that end
// a run and the save question when a changed drawing is closed.

#include "takeoff/fAdvOSTakeoff_Base.h"

#include "display/PostedMessage.h"
#include "model/PointList.h"
#include "takeoff/TakeoffFigure.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace tarn {

namespace {

// Carries one takeoff run from its start to its end. StartFunction makes sure a drawing is shown
// and then hands over to StartScaleFunction or to the first level's run; PrepareRun sets the
// toolbars and posts the scale question, which event() turns into AskScaleQuestion. A deskew that
// interrupts measuring passes through KeepRunForDeskew, FinishTakeoffInput and ResumeDeskewedRun
// in that order, with fDeskewedRun holding the run in between. Zoom, origin, rotation, file and
// page live in fDrawList, and their accessors here do without it when it is null.
constexpr int MsgRedraw = 0x464;
constexpr int MsgScaleQuestion = 0x465;

} // namespace
// --- Run ------------------------------------------------------------------------------

int TfrmAdvOSTakeoff_Base::StartFunction(const std::string& sCaption, TTabletAction tAction)
{
    fStoredPointErrorShown = false;
    // A run kept by an earlier deskew must not be resumed at the end of this one.
    fDeskewedRun.reset();
    sbDigitizer->setSizeGripEnabled(true);
    sbInfo[3]->clear();
    if (tAction != taNone && !GetDrawingLoaded()) {
        // Read before the load and written back after it, so the view kept for this drawing
        // outlasts whatever zoom the load sets.
        const TPoint origin = ZoomOrigin();
        const double zoom = Zoom();
        if (!LoadDrawingFile(GetFileName(), GetPageNo(), false))
            return 3;
        SetZoomOrigin(origin);
        SetZoom(zoom);
        RestoreView();
    }
    // A count has no current distance to show, so its label and edit stay hidden while area and
    // length are shown for every action.
    const bool current = tAction != taCount;
    for (QWidget* w : std::initializer_list<QWidget*>{lblArea, Edit3, lblLength, Edit2})
        SetToolbarWidgetVisible(w, true);
    SetToolbarWidgetVisible(lblCurrent, current);
    SetToolbarWidgetVisible(Edit4, current);

    if (!WaitForDrawing())
        return mrCancel;
    AfterDrawingLoaded();
    // OptionsMenuPopup also reads the enabled state of cmbSnapAngle, so this switches both snap
    // menus as well as the combos.
    cmbSnapAngle->setEnabled(tAction != taNone);
    cmbSnapGrid->setEnabled(tAction != taNone);
    if (tAction == taScale || tAction == taDeskew)
        RubberBand.SetLineColor(255);

    // The scale run leaves here, so it neither selects a cell nor reaches the first level's
    // StartFunction; the caption has to be set by hand for that reason.
    if (tAction == taScale) {
        setWindowTitle(QString::fromStdString(sCaption));
        return StartScaleFunction();
    }
    if (tAction != taNone) {
        // A run without a cell (a rotate/deskew run) stays on the drawing it shows.
        if (fDrawList && fDrawList->CellRef() == "**")
            fDrawList->SelectDrawingNoCellEntry();
        else if (fDrawList)
            fDrawList->ChangeSRC(fDrawList->SRC());
        OpenTabletContext();
    }
    return TfrmAdvDigCtrl_VB::StartFunction(sCaption, tAction);
}

// Answers true so that StartFunction carries on at a level that has no drawing files; an override
// that answers false ends the start.
bool TfrmAdvOSTakeoff_Base::LoadDrawingFile(const std::string&, int, bool)
{
    return true;
}

void TfrmAdvOSTakeoff_Base::setFileInfo(const std::string& fileName, int page)
{
    if (fDrawList)
        fDrawList->setFileInfo(fileName, page, false);
}

std::string TfrmAdvOSTakeoff_Base::GetFileName() const
{
    return fDrawList ? fDrawList->FullDrawingFileName() : std::string();
}

int TfrmAdvOSTakeoff_Base::GetPageNo() const
{
    return fDrawList ? fDrawList->Page() : 0;
}

// Without a drawing list the answer is -1, the value that stands for fitting the drawing, not 0.
double TfrmAdvOSTakeoff_Base::Zoom() const
{
    return fDrawList ? fDrawList->Zoom() : -1;
}

void TfrmAdvOSTakeoff_Base::SetZoom(double value)
{
    if (fDrawList)
        fDrawList->SetZoom(value);
}

TPoint TfrmAdvOSTakeoff_Base::ZoomOrigin() const
{
    return fDrawList ? fDrawList->ZoomOrigin() : TPoint{};
}

void TfrmAdvOSTakeoff_Base::SetZoomOrigin(const TPoint& value)
{
    if (fDrawList)
        fDrawList->SetZoomOrigin(value);
}

double TfrmAdvOSTakeoff_Base::OrgX() const
{
    return fDrawList ? fDrawList->OrgX() : 0;
}

void TfrmAdvOSTakeoff_Base::SetOrgX(double value)
{
    if (fDrawList)
        fDrawList->SetOrgX(value);
}

double TfrmAdvOSTakeoff_Base::OrgY() const
{
    return fDrawList ? fDrawList->OrgY() : 0;
}

void TfrmAdvOSTakeoff_Base::SetOrgY(double value)
{
    if (fDrawList)
        fDrawList->SetOrgY(value);
}

int TfrmAdvOSTakeoff_Base::Rotation() const
{
    return fDrawList ? fDrawList->Rotation() : 0;
}

void TfrmAdvOSTakeoff_Base::SetRotation(int value)
{
    if (fDrawList)
        fDrawList->SetRotation(value);
}

void TfrmAdvOSTakeoff_Base::actCloseExecute()
{
    BandOff();
    if (fDrawList)
        fDrawList->UsingBlank_or_NameChanged = false;
    // Can stop the close only in a taNone run; for any other action ConfirmCloseWithChanges
    // answers true at once, so End finishes a measuring run without a question.
    if (!ConfirmCloseWithChanges())
        return;
    TfrmAdvDigCtrl_VB::actCloseExecute();
}

// Unlike actCloseExecute, this never asks about saving a changed drawing.
void TfrmAdvOSTakeoff_Base::actCancelExecute()
{
    BandOff();
    if (fDrawList)
        fDrawList->UsingBlank_or_NameChanged = false;
    TfrmAdvDigCtrl_VB::actCancelExecute();
}

int TfrmAdvOSTakeoff_Base::StartScaleFunction()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    fScaleState = 1;
    SetTabletAction(taScale);
    // Empties only the current point list, so the scale's two points are the first ones in it.
    if (fDrawList)
        if (TTarnPointList* list = fDrawList->CurrentList())
            list->Clear();
    StartPointInput();
    OpenTabletContext();
    fButton = ba_NoButton;
    return 1;
}

void TfrmAdvOSTakeoff_Base::PrepareRun()
{
    TfrmAdvDigCtrl_VB::PrepareRun();
    // Saving is offered only while no takeoff runs, the same condition under which
    // ConfirmCloseWithChanges asks.
    actFileSave->setEnabled(fTabletAction == taNone);
    actFileSaveAs->setEnabled(fTabletAction == taNone);
    ResetMouseAction();
    for (QAction* action : {actZoom, actPan, actZoomSelection})
        action->setChecked(false);
    sbDigitizer->setSizeGripEnabled(true);
    // Scale and rotate/deskew runs hide both toolbars whatever the settings say; a count with
    // ShowSnapToolbar false and ShowViewToolbar true shows only the view toolbar.
    const bool measurement =
        fTabletAction != taNone && fTabletAction != taScale && fTabletAction != taRotateDeskew;
    atbSnap->setVisible(measurement && ShowSnapToolbar);
    atbView->setVisible(measurement && ShowViewToolbar);
    ReloadSnapGrid();
    UpdateStatusPanels();
    if (fTabletAction == taScale)
        PostMessage(this, MsgScaleQuestion, 0, 0);
}

void TfrmAdvOSTakeoff_Base::FinishTakeoffInput()
{
    if (fTabletAction == taDeskew && GetTabletOpen()) {
        // Input is closed before processEvents, so a second finish arriving there fails the
        // GetTabletOpen test and does not enter this branch again.
        SetTabletOpen(false);
        mnuEdit->setEnabled(false);
        QCoreApplication::processEvents();
        fTabletAction = taNone;
        SetMouseAction(osm_None);
        RestoreEntityOptions();
        if (fDrawList) {
            TTarnPointList* list = fDrawList->CurrentList();
            // With fewer than two points there is no line to level: the drawing is not turned, but
            // the points are still cleared and a kept run still resumes.
            if (list && list->Count() >= 2) {
                DeskewFromPoints(fDrawList->MakeRXY(list->Get(0)),
                                 fDrawList->MakeRXY(list->Get(1)));
                SetPrompt("");
            }
            // Only the two points go: the engine's Clear would empty the project's drawings.
            if (TTarnPointList* points = fDrawList->CurrentList())
                points->Clear();
        }
        fButton = ba_NoButton;
        // Resuming puts the kept action back in fTabletAction, so the nested call below goes past
        // the deskew branch to the first level's finish.
        if (fDeskewedRun) {
            ResumeDeskewedRun();
            // OK before the second point ends the run as its own kind ends.
            if (fClosing)
                FinishTakeoffInput();
        }
        return;
    }
    TfrmAdvDigCtrl_VB::FinishTakeoffInput();
}

// Has to be called while the measuring action and its cell are still current, since both are read
// from there. Without a drawing list or a measuring action nothing is kept, and the deskew then
// ends in taNone.
void TfrmAdvOSTakeoff_Base::KeepRunForDeskew()
{
    if (!fDrawList || !IsMeasuringAction(fTabletAction))
        return;
    fDeskewedRun = TDeskewedRun{fTabletAction, fDrawList->SRC(), GetFirstPoint(), LastDrawAction()};
}

void TfrmAdvOSTakeoff_Base::TakeOpenFigure()
{
    TTarnPointList* points = fDrawList ? fDrawList->CurrentList() : nullptr;
    // While a run is still kept, the current list holds the deskew's points and not the figure's,
    // so nothing may be taken from it yet.
    if (fDeskewedRun || !points || points->Count() == 0 || GetFirstPoint())
        return;
    fRubberBand = fDrawList->LastPoint();
    // Searches backwards for the start of the latest figure. With a finished figure at indexes 0
    // to 3, a daMove at 4 and a line point at 5, the anchor is point 5 and the search stops at 4,
    // which becomes the first point.
    for (int i = points->Count() - 1; i >= 0; --i) {
        const TDrawAction action = points->ActionAt(i);
        if (action == daMove || action == daNegMove || action == daHighlightStart) {
            const TTarnRealPoint first = points->ParsePoint(points->Get(i));
            fFirst_X = first.X;
            fFirst_Y = first.Y;
            return;
        }
    }
}

void TfrmAdvOSTakeoff_Base::ResumeDeskewedRun()
{
    // Copied because the reset destroys the original, and the reset must come before
    // TakeOpenFigure, which returns early while a run is kept.
    const TDeskewedRun run = *fDeskewedRun;
    fDeskewedRun.reset();
    // The cell comes back first, as TakeOpenFigure and ReCalculate work on its points.
    fDrawList->ChangeSRC(run.SRC);
    fTabletAction = run.Action;
    mnuEdit->setEnabled(true);
    StartPointInput();
    // Set after StartPointInput so that the kept state is the one that stands; TakeOpenFigure then
    // relies on it to tell whether a figure is open.
    SetFirstPoint(run.FirstPoint);
    TakeOpenFigure();
    ResetMouseAction();
    UpdateStatusPanels();
    ShowDrawActionPrompt(run.LastAction);
    GuardedStoredPoints([&] { ReCalculate(run.Action); });
    UpdateActions();
}

void TfrmAdvOSTakeoff_Base::AskScaleQuestion()
{
    const int answer = ShowMessage("Scale", "Digitize 2 points a known distance apart.",
                                   mtConfirmation, mbOKCancel);
    if (answer == mrOk) {
        fScaleState = 1;
        StartPointInput();
        OpenTabletContext();
        SetMouseAction(osm_Draw);
    } else {
        // Declining the question ends the whole scale run as cancelled.
        SetModalResult(mrCancel);
    }
}

// End and Ctrl+F4 close with OK, Alt+F4 exits with Cancel, whatever shortcuts the actions
// carry: the window sees these keys first.
void TfrmAdvOSTakeoff_Base::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_End || (event->key() == Qt::Key_F4 && (ctrl || alt))) {
        event->accept();
        Guarded([&] {
            // The qualified calls bypass virtual dispatch, so an override of these actions in a
            // derived class is not run by the keys.
            if (event->key() == Qt::Key_End || ctrl)
                TfrmAdvOSTakeoff_Base::actCloseExecute();
            // Alt+F4 without a run is still accepted above, so it does nothing instead of reaching
            // the first level.
            if (event->key() == Qt::Key_F4 && alt && fRunning)
                TfrmAdvOSTakeoff_Base::actCancelExecute();
        });
        return;
    }
    TfrmAdvDigCtrl_VB::keyPressEvent(event);
}

bool TfrmAdvOSTakeoff_Base::event(QEvent* event)
{
    // Accepting a ShortcutOverride makes Qt deliver the key as a normal key press instead of
    // triggering a shortcut, which is how keyPressEvent gets End and F4 before the actions do.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool mod = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_End || (key->key() == Qt::Key_F4 && mod)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == TPostedMessage::EventType(MsgScaleQuestion)) {
        Guarded([this] { AskScaleQuestion(); });
        return true;
    }
    if (event->type() == TPostedMessage::EventType(MsgRedraw)) {
        Guarded([this] {
            // A deskew or taNone skips the redraw, but the status panels are refreshed in either
            // case.
            if (fDrawList && fTabletAction != taNone && fTabletAction != taDeskew)
                fDrawList->Draw();
            UpdateStatusPanels();
        });
        return true;
    }
    return TfrmAdvDigCtrl_VB::event(event);
}

} // namespace tarn
