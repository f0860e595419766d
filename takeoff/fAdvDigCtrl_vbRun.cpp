// One modal run of the takeoff window: its start, the checks before it may end, the finish of
// point input per action and the close handling that every end goes through.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "Components/oem/OemErrors.h"
#include "display/PostedMessage.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/FractionFields.h"
#include "takeoff/TakeoffFigure.h"
#include "takeoff/TakeoffRunRules.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "ui/AdvStyleLegendDlg.h"
#include "ui/TarnAdvFloatEdit.h"
#include "ui/dlgAdvStyleLegend.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/FormPosSaver.h"
#include "widgets/FormStyler.h"
#include "widgets/ScreenInfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QThread>
#include <QToolBar>

namespace tarn {

int TfrmAdvDigCtrl_VB::StartFunction(const std::string& sCaption, TTabletAction tAction)
{
    const bool measuring = IsMeasuringAction(tAction);
    fStoredPointErrorShown = false;
    if (fDrawList)
        SetDrawListAllCells(*fDrawList, AllCells() && (measuring || tAction == taDisplay));
    lblArea->setText(tAction == taContLine || tAction == taSecLine ? "Last:" : "Area:");
    actResumeDrawing->setEnabled(measuring);
    for (QAction* item : atbRounding->actions())
        item->setEnabled(IsLineOrAreaAction(tAction));

    setWindowTitle(QString::fromStdString(sCaption));
    int result = 0;
    SetNegative(false);

    if (fDrawList && NeedsInvalidCellQuestion(tAction, fDrawList->TabletAction())) {
        const int answer =
            ShowMessage("Invalid Cell", InvalidCellText(fDrawList->TabletAction(), tAction),
                        mtWarning, mbOKCancel);
        if (answer != mrOk)
            return 2;
        fDrawList->DeleteAll();
    }

    SetTabletAction(tAction);
    mnuEdit->setEnabled(tAction != taNone && tAction != taScale);
    if (!measuring) {
        lblScale->clear();
        lblFactor->clear();
        sbInfo[3]->clear();
    }

    if (tAction == taNone || tAction == taPrint) {
        FinishTakeoffInput();
        fModalResult = 0;
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
        lblScale->clear();
        lblFactor->clear();
    } else if (fDrawList) {
        if (tAction == taScale) {
            if (TTarnPointList* list = fDrawList->CurrentList())
                list->Clear();
        } else {
            fDrawList->SetTabletAction(tAction);
        }
        Edit1->setText(QString::fromStdString(fDrawList->digCountString()));
        Edit2->clear();
        Edit3->clear();
        // The list's lines decide, not the engine's point counter: that one follows drawing,
        // and a cell read back from its text has not been drawn yet. An empty cell measures
        // 0 whatever the cell before it measured; a continuous line too, as OK on it ends
        // with 1.
        if (PointCount() == 0) {
            if (tAction != taCount) {
                fDrawList->SetdigCount(0);
                fDrawList->SetdigLength(0);
            }
            fDrawList->SetdigArea(0);
        } else {
            // A stored point that cannot be measured is reported; the cell still opens.
            GuardedStoredPoints([&] { ReCalculate(tAction); });
        }
        result = StartPointInput();
    }
    if (result == 0) {
        UpdateActions();
        RestoreSettings();
        result = RunTakeoffWindow();
    }
    return result;
}

int TfrmAdvDigCtrl_VB::StartPointInput()
{
    SetTabletOpen(true);
    SetLastButtonAction(ba_NoButton);
    fButton = ba_NoButton;
    fOld_X = -1;
    fOld_Y = -1;
    SetFirstPoint(true);
    return 0;
}

void TfrmAdvDigCtrl_VB::PrepareRun()
{
    if (fTabletAction == taPrint && fDrawList)
        fDrawList->Preview();
    // The window outlives its runs: a run whose action has no prompt of its own (turning the
    // drawing, accepting it) shows none, not the one the run before ended with.
    SetPrompt("");
    ShowDrawActionPrompt(daNone);
    fEndingHighlight = false;
    RestoreSettings();
    actHighlight->setChecked(false);
    if (fDrawList)
        fDrawList->SetShowPoints(false);
    const bool measurement =
        fTabletAction != taNone && fTabletAction != taScale && fTabletAction != taRotateDeskew;
    atbMeasurement->setVisible(measurement);
    atbTakeoff->setVisible(measurement);
    atbScale->setVisible(fTabletAction != taNone && fTabletAction != taRotateDeskew);
    atbSimpleStyle->setVisible(measurement && !fUseStyles);
    atbStyle->setVisible(measurement && fUseStyles);
    mnuSimpleStyle->menuAction()->setVisible(measurement && !fUseStyles);
    mnuStyle->menuAction()->setVisible(measurement && fUseStyles);
    const bool measuring = IsMeasuringAction(fTabletAction);
    CheckStyleItems();
    atbRounding->setVisible(measurement && FatbRoundingVisible);
    atbView->setVisible(measurement);
    fStyleSet->HelpFile = HelpFile;
    UpdateStylePalette();
    if (ShowStyleLegend && measuring)
        OpenStyleLegend();
    UpdateActions();
    RefreshStyleControls();
    RefreshScaleLabels();
}

int TfrmAdvDigCtrl_VB::RunTakeoffWindow()
{
    fModalResult = 0;
    PrepareRun();
    setWindowModality(Qt::ApplicationModal);
    fRunning = true;
    show();
    QEventLoop loop;
    fLoop = &loop;
    fLoopLevel = QThread::currentThread()->loopLevel() + 1;
    if (fModalResult == 0)
        loop.exec();
    fLoop = nullptr;
    fRunning = false;
    return fModalResult;
}

bool TfrmAdvDigCtrl_VB::AwaitsInput() const
{
    return fRunning && fLoop != nullptr && isVisible() && !fFinishingInput &&
           QThread::currentThread()->loopLevel() == fLoopLevel;
}

void TfrmAdvDigCtrl_VB::SetModalResult(int value)
{
    fModalResult = value;
    if (value != 0 && fRunning && !fClosing)
        FormClose();
}

void TfrmAdvDigCtrl_VB::FormClose()
{
    fClosing = true;
    Guarded([this] {
        SaveSettings();
        if (fModalResult == 0 || fModalResult == mrCancel || fModalResult == mrAbort)
            fModalResult = mrCancel;
        if (GetTabletOpen() && fModalResult != mrCancel) {
            // Lets the last click be handled before the result is computed.
            QCoreApplication::processEvents();
            FinishTakeoffInput();
        }
    });
    if (fModalResult == 0)
        fModalResult = mrCancel;
    fStyleLegend->StyleLegendHide();
    fTabletAction = taNone;
    hide();
    fClosing = false;
    if (fLoop)
        fLoop->quit();
}

void TfrmAdvDigCtrl_VB::FinishTakeoffInput()
{
    if (!GetTabletOpen()) {
        SetModalResult(mrCancel);
        return;
    }
    SetTabletOpen(false);
    mnuEdit->setEnabled(false);
    switch (fTabletAction) {
    case taScale:
        ScaleFinish();
        break;
    case taCount:
        SetModalResult(mrOk);
        break;
    case taContLine:
    case taSecLine:
        SetModalResult(LineFinishResult(PointCount()));
        break;
    case taArea:
        QCoreApplication::processEvents();
        if (!GetFirstPoint())
            AddTakeoffPoint(fFirst_X, fFirst_Y, true);
        SetModalResult(ShowArea(true));
        break;
    default:
        break;
    }
    fButton = ba_NoButton;
}

// The factor is measured from the first two points of the list. Fewer than two points, or two
// at one spot, measure nothing: the run ends with Cancel and the factor stays.
void TfrmAdvDigCtrl_VB::ScaleFinish()
{
    fTabletAction = taNone;
    std::vector<TTarnRealPoint> points;
    if (TTarnPointList* list = fDrawList ? fDrawList->CurrentList() : nullptr)
        for (int i = 0; i < list->Count() && i < 2; ++i) {
            const RXYCoord p = fDrawList->MakeRXY(list->Get(i));
            points.push_back({p.X, p.Y});
        }
    const std::optional<TScaleLine> line = ScaleLineFromPoints(points);
    if (!line) {
        SetModalResult(mrCancel);
        return;
    }
    FSkew = line->Skew;
    TdlgAdvScaleDist dialog(this);
    // Its place is kept with the window's settings, like the window's other dialogs.
    dialog.SetINIFile(fSaver->IniName());
    dialog.SetUseINI(!fSaver->UseRegistry());
    dialog.HelpFile = HelpFile;
    dialog.SetUnits(fDrawList->Units());
    dialog.SetAllowMillimeters(true);
    dialog.DialogFormStyler()->SetEnabled(true);
    dialog.SetTheme(Theme());
    dialog.setFont(font());
    dialog.edDistance->clear();
    double distance = 0;
    for (;;) {
        if (ExecModal(dialog) != mrOk) {
            SetModalResult(mrCancel);
            return;
        }
        try {
            distance = dialog.Distance();
            break;
        } catch (const EFractionError& e) {
            ShowMessage("", e.what(), mtWarning, {mbOK});
        } catch (const EConvertError&) {
            ShowMessage("", kScaleNumberMessage, mtWarning, {mbOK});
        }
    }
    fDrawList->SetFactor(ScaleFactorFromDistance(distance, line->Distance, fDrawList->Units()));
    if (TTarnPointList* list = fDrawList->CurrentList())
        list->Clear();
    SetModalResult(mrOk);
}

std::string TfrmAdvDigCtrl_VB::GetTakeoffEndError()
{
    const TTakeoffEnd end =
        TakeoffEndCheck(fTabletAction, GetFirstPoint(), LastDrawAction(), PointCount());
    if (end.Kind == TTakeoffEnd::TKind::CloseFirst) {
        CloseFigure(true);
        return {};
    }
    if (end.Kind == TTakeoffEnd::TKind::Refused)
        ShowMessage(end.Caption, end.Text, mtWarning, {mbOK});
    return end.Text;
}

void TfrmAdvDigCtrl_VB::actCloseExecute()
{
    if (!GetTakeoffEndError().empty())
        return;
    if (!fbtnBusy)
        SetModalResult(mrOk);
}

void TfrmAdvDigCtrl_VB::actCancelExecute()
{
    if (!fbtnBusy)
        SetModalResult(mrCancel);
}

void TfrmAdvDigCtrl_VB::actStopTakeoffExecute()
{
    actCloseExecute();
}

void TfrmAdvDigCtrl_VB::closeEvent(QCloseEvent* event)
{
    // The close box ends the run with Cancel; the window is hidden, never destroyed.
    event->ignore();
    if (fRunning && !fClosing)
        Guarded([this] { SetModalResult(mrCancel); });
}

void TfrmAdvDigCtrl_VB::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TfrmAdvDigCtrl_VB::event(QEvent* event)
{
    if (event->type() == TPostedMessage::EventType(WM_USER + 13)) {
        const QScopedValueRollback finishing(fFinishingInput, true);
        Guarded([this] {
            QCoreApplication::processEvents();
            FinishTakeoffInput();
        });
        return true;
    }
    if (StyleLegendMessage(event))
        return true;
    bool handled = true;
    Guarded([&] { handled = QMainWindow::event(event); });
    return handled;
}

} // namespace tarn
