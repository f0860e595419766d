// The takeoff window's first level: construction, toolbars and menus, the properties the
// controller uses, the enabling of actions and the measurement, scale and rounding displays.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "Components/oem/TarnNumbers.h"
#include "model/PointList.h"
#include "takeoff/TakeoffRunRules.h"
#include "ui/AdvStyleLegendDlg.h"
#include "ui/SelectColorDlg.h"
#include "ui/dlgAdvStyleLegend.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/FormStyler.h"
#include "widgets/HandlerGuard.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvSpinEdit.h"
#include "widgets/ToolbarRows.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace tarn {

namespace {

// The bar is the label's Qt parent and frees it. addWidget also wraps the label in an action of
// the bar, which is why ApplyActionStates can grey out labels by walking the bar's actions.
QLabel* AddLabel(QToolBar* bar, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), bar);
    label->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(label);
    return label;
}

// Makes a display field: a person cannot type in it, and its text comes from ShowContLength,
// ShowSecLength, ShowArea, ShowSegmentLength and ReCalculate.
QLineEdit* AddEdit(QToolBar* bar, const char* name)
{
    auto* edit = new TTarnAdvEdit(bar);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(90);
    bar->addWidget(edit);
    return edit;
}

} // namespace

// The order of the steps matters. Actions come first because toolbars and menus add them by
// pointer; toolbars come before menus because CreateMenus puts its buttons on atbMenu and its
// rounding items drive cmbRounding. A virtual call made directly in here runs this level's
// version, never a derived override.
TfrmAdvDigCtrl_VB::TfrmAdvDigCtrl_VB(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmAdvDigCtrl_VB");
    fSaver = new TFormPosSaver(this);
    fSaver->SetIniSection("Main");
    // The window restores on its first run and saves on every close itself.
    fSaver->SetHookShowClose(false);
    fSaver->DefaultWidth = 1200;
    fSaver->DefaultHeight = 800;
    resize(1200, 800);
    // The lambdas call the virtual settings methods only when the saver fires them, so once the
    // window is fully built a derived level's override runs and its own settings are included.
    fSaver->Restoring = [this](TObject*) { RestoreFormSettings(*fSaver); };
    fSaver->Saving = [this](TObject*) { SaveFormSettings(*fSaver); };
    fShortcutSaver = new TTarnSaver(this);
    fShortcutSaver->SetIniSection("Keyboard Shortcuts");
    fShortcutSaver->Restoring = [this](TObject*) { RestoreShortcuts(*fShortcutSaver); };
    fShortcutSaver->Saving = [this](TObject*) { SaveShortcuts(*fShortcutSaver); };
    AnnotateDlg.SetINISection("Main Annotation Dialog");
    AnnotateDlg.OnMessageEvent = MessageEvent();
    fSelectColorDlg = std::make_unique<TSelectColorDlg>(this);
    fSelectColorDlg->OnMessageEvent = MessageEvent();
    fStyleLegend = std::make_unique<TAdvStyleLegendDlg>(this);
    // Keeps the option in step with the dialog: once the legend is closed, ShowStyleLegend no
    // longer claims that it is wanted.
    fStyleLegend->OnDialogClose = [this](TObject*) { ShowStyleLegend = false; };

    fActionList = new TActionList(this);
    // Sets the act... members. They are null until this returns, so nothing that adds an action to
    // a bar or a menu may move above it.
    CreateActions();
    CreateToolbars();
    // The toolbars take as many rows as the window's width needs: every button stays in reach.
    new TToolbarRows(this);
    CreateMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The palette's dock is a strip left of the main panel; the palette opens over it.
    auto* row = new QWidget(central);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    pnlPaletteDock = new QFrame(row);
    pnlPaletteDock->setObjectName("pnlPaletteDock");
    pnlPaletteDock->setFixedWidth(8);
    pnlPaletteDock->setToolTip("Style Palette");
    pnlPaletteDock->hide();
    rowLayout->addWidget(pnlPaletteDock);
    pnlMain = new QWidget(row);
    pnlMain->setObjectName("pnlMain");
    pnlMain->setMinimumSize(400, 300);
    rowLayout->addWidget(pnlMain, 1);
    layout->addWidget(row, 1);
    setCentralWidget(central);
    CreatePalette();

    // Panel 0 has stretch 1 and takes the spare width; the other three are as wide as their text.
    // Other methods address panels by index, for example RefreshScaleLabels writes sbInfo[3], so
    // the count must not drop below four.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(statusBar());
        panel->setObjectName(QString("sbInfo%1").arg(i));
        statusBar()->addWidget(panel, i == 0 ? 1 : 0);
        sbInfo.push_back(panel);
    }
    SetSelectionColor(fSelectionColor);
    // Comes last because FormStylerChange works on the edits, combos and buttons, which have to
    // exist by then.
    fFormStyler = new TAdvFormStyler(this);
    fFormStyler->OnChange = [this](TObject*) { Guarded([this] { FormStylerChange(); }); };
    fFormStyler->Apply();
}

TfrmAdvDigCtrl_VB::~TfrmAdvDigCtrl_VB() = default;

void TfrmAdvDigCtrl_VB::CreateToolbars()
{
    atbMeasurement = addToolBar("Measurement");
    atbMeasurement->setObjectName("atbMeasurement");
    lblCount = AddLabel(atbMeasurement, "Count:");
    Edit1 = AddEdit(atbMeasurement, "Edit1");
    lblLength = AddLabel(atbMeasurement, "Length:");
    Edit2 = AddEdit(atbMeasurement, "Edit2");
    lblArea = AddLabel(atbMeasurement, "Area:");
    Edit3 = AddEdit(atbMeasurement, "Edit3");

    atbFinish = addToolBar("Finish");
    atbFinish->setObjectName("atbFinish");
    atbFinish->addAction(actClose);
    atbFinish->addAction(actCancel);
    atbFinish->addAction(actTOHelp);

    atbTakeoff = addToolBar("Takeoff");
    atbTakeoff->setObjectName("atbTakeoff");
    for (QAction* action : {actAnnotate, actHighlight, actNegative, actResumeDrawing, actArc,
                            actCircle, actRectangle, actDeleteLast, actSelectObject})
        atbTakeoff->addAction(action);

    addToolBarBreak();
    atbRounding = addToolBar("Rounding");
    atbRounding->setObjectName("atbRounding");
    AddLabel(atbRounding, "Length Rounding:");
    cmbRounding = new TTarnAdvRoundingCombo(atbRounding);
    cmbRounding->setObjectName("cmbRounding");
    atbRounding->addWidget(cmbRounding);
    cbRoundUp = new QCheckBox("Round Up", atbRounding);
    cbRoundUp->setObjectName("cbRoundUp");
    atbRounding->addWidget(cbRoundUp);
    // Two flags keep this handler quiet. fInhibitChanges is set while RefreshRounding fills the
    // list from the engine, and fRoundingMenuBusy while a menu item moves the index and then calls
    // ApplyRounding itself; without the second, one menu click would apply the rounding twice.
    connect(cmbRounding, &QComboBox::currentIndexChanged, this, [this] {
        if (!fInhibitChanges && !fRoundingMenuBusy)
            Guarded([this] { ApplyRounding(); });
    });
    // The menu's Round Up item only toggles this box, so both ways of changing the option arrive
    // here and reach the engine through ApplyRoundUp.
    connect(cbRoundUp, &QCheckBox::toggled, this, [this] {
        if (!fInhibitChanges)
            Guarded([this] { ApplyRoundUp(); });
    });

    atbScale = addToolBar("Scale");
    atbScale->setObjectName("atbScale");
    lblScale = AddLabel(atbScale, "");
    lblScale->setObjectName("lblScale");
    lblFactor = AddLabel(atbScale, "");
    lblFactor->setObjectName("lblFactor");

    atbSimpleStyle = addToolBar("Style");
    atbSimpleStyle->setObjectName("atbSimpleStyle");
    AddLabel(atbSimpleStyle, "Color:");
    cmbColor = new TTarnAdvComboBox(atbSimpleStyle);
    cmbColor->setObjectName("cmbColor");
    atbSimpleStyle->addWidget(cmbColor);
    AddLabel(atbSimpleStyle, "Width:");
    seWidth = new TTarnAdvSpinEdit(atbSimpleStyle);
    seWidth->setObjectName("seWidth");
    seWidth->setRange(1, 20);
    atbSimpleStyle->addWidget(seWidth);
    AddLabel(atbSimpleStyle, "Line:");
    cmbLineStyle = new TTarnAdvComboBox(atbSimpleStyle);
    cmbLineStyle->setObjectName("cmbLineStyle");
    atbSimpleStyle->addWidget(cmbLineStyle);
    AddLabel(atbSimpleStyle, "Point:");
    cmbPointStyle = new TTarnAdvComboBox(atbSimpleStyle);
    cmbPointStyle->setObjectName("cmbPointStyle");
    // The position of an item is the engine's point style number: RefreshStyleControls casts
    // PointStyle() to an index and the handler below passes the index to ChangePointStyle.
    // Reordering or inserting items would change what a choice means.
    for (const char* item : {"Cross", "X", "Box", "Circle", "Triangle", "Diamond", "Box Cross",
                             "Box X", "Circle Cross", "Circle X", "Diamond Cross", "Diamond X"})
        cmbPointStyle->addItem(item);
    atbSimpleStyle->addWidget(cmbPointStyle);
    AddLabel(atbSimpleStyle, "Fill:");
    cmbFill = new TTarnAdvComboBox(atbSimpleStyle);
    cmbFill->setObjectName("cmbFill");
    cmbFill->addItem("Solid");
    cmbFill->addItem("None");
    // The index is the fill style number, so captions run one behind: index 2 reads "Hatch 1" and
    // index 53 reads "Hatch 52". With Solid at 0 and None at 1 the list has 54 entries.
    for (int i = 2; i <= 53; ++i)
        cmbFill->addItem(QString("Hatch %1").arg(i - 1));
    atbSimpleStyle->addWidget(cmbFill);

    // A user change of a control writes to the engine; a refresh of the controls does not.
    connect(cmbColor, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the list is cleared or when the engine's colour is not in it; there
        // is no item data to write then. The colour is taken from the item's data, not from its
        // position.
        if (!fInhibitChanges && index >= 0)
            Guarded(
                [&] { ChangeLineColor(static_cast<TColor>(cmbColor->itemData(index).toInt())); });
    });
    // No index test is needed here, since a spin box always holds a value in its range, 1 to 20.
    connect(seWidth, &QSpinBox::valueChanged, this, [this](int value) {
        if (!fInhibitChanges)
            Guarded([&] { ChangeLineWidth(value); });
    });
    connect(cmbLineStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fInhibitChanges && index >= 0)
            Guarded([&] { ChangeLineStyle(index); });
    });
    connect(cmbPointStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fInhibitChanges && index >= 0)
            Guarded([&] { ChangePointStyle(index); });
    });
    connect(cmbFill, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fInhibitChanges && index >= 0)
            Guarded([&] { ChangeFillStyle(index); });
    });

    CreateStyleToolbar();

    atbView = addToolBar("View");
    atbView->setObjectName("atbView");
    AddLabel(atbView, "Takeoff:");
    atbView->addAction(actViewTakeoffAll);
    atbView->addAction(actViewTakeoffCurrent);

    atbMenu = addToolBar("Menu");
    atbMenu->setObjectName("atbMenu");
}

// Menus and toolbars share the same action objects, so the enabled and checked states set by
// ApplyActionStates show in both places without further code. The menus belong to the window;
// setMenu on a button does not take ownership.
void TfrmAdvDigCtrl_VB::CreateMenus()
{
    mnuMain = new QMenu("Menu", this);
    mnuEdit = mnuMain->addMenu("Edit");
    for (QAction* action : {actCloseArea_EndLine, actStopTakeoff, actNegative, actArc, actCircle,
                            actRectangle, actAnnotate, actHighlight, actDeleteLast, actDeleteAll,
                            actSelectObject, actResumeDrawing})
        mnuEdit->addAction(action);
    mnuView = mnuMain->addMenu("View");
    QMenu* takeoff = mnuView->addMenu("Takeoff");
    takeoff->addAction(actViewTakeoffAll);
    takeoff->addAction(actViewTakeoffCurrent);
    mnuOptions = mnuMain->addMenu("Options");
    mnuRounding = mnuOptions->addMenu("Length Rounding");
    auto* roundingGroup = new QActionGroup(this);
    // Item i stands for entry i of cmbRounding. Only the first caption is fixed here;
    // RelabelRoundingMenu copies the others from the combo once a list of units has been loaded,
    // and hides items 5 to 7 for units without feet and inches.
    for (int i = 0; i < 8; ++i) {
        QAction* item = mnuRounding->addAction(i == 0 ? "None" : "");
        item->setCheckable(true);
        roundingGroup->addAction(item);
        RoundingItems.push_back(item);
        connect(item, &QAction::triggered, this, [this, i] {
            if (fRoundingMenuBusy)
                return;
            // Raised before the index changes so that the combo's own handler stays out. It is
            // lowered after Guarded, which lets no exception out, so an error cannot leave the
            // menu blocked.
            fRoundingMenuBusy = true;
            Guarded([&] {
                for (QAction* a : RoundingItems)
                    a->setChecked(false);
                RoundingItems[static_cast<size_t>(i)]->setChecked(true);
                cmbRounding->setCurrentIndex(i);
                // Called directly because setCurrentIndex emits nothing when the index stays the
                // same; choosing the current item again still applies it.
                ApplyRounding();
            });
            fRoundingMenuBusy = false;
        });
    }
    // This item is not put into RoundingItems, so the loops that uncheck, relabel or hide the
    // rounding steps leave it alone. Code outside this function can find it by its object name.
    QAction* roundUp = mnuRounding->addAction("Round Up");
    roundUp->setCheckable(true);
    roundUp->setObjectName("mnuRoundUp");
    // Uses triggered rather than toggled: triggered comes from a user's click, so the setChecked
    // call made when the menu opens does not run back into the box.
    connect(roundUp, &QAction::triggered, this,
            [this](bool checked) { cbRoundUp->setChecked(checked); });
    // The check marks are worked out from the box and the engine each time the menu opens, because
    // the rounding can change without a click here. If the engine's code matches no item, the
    // optional is empty and every step ends unchecked. Without an engine the steps keep their
    // marks.
    connect(mnuRounding, &QMenu::aboutToShow, this, [this, roundUp] {
        Guarded([&] {
            roundUp->setChecked(cbRoundUp->isChecked());
            if (!fDrawList)
                return;
            const auto item = RoundingMenuItemOfCode(Units(), fDrawList->Rounding());
            for (size_t i = 0; i < RoundingItems.size(); ++i)
                RoundingItems[i]->setChecked(item && static_cast<size_t>(*item) == i);
        });
    });
    connect(mnuOptions, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { CheckStyleItems(); }); });
    mnuEditShortcuts = mnuOptions->addAction("Edit Keyboard Shortcuts...");
    OnTriggered(mnuEditShortcuts, [this] { EditKeyboardShortcuts(); });
    mnuSelectionColor = mnuOptions->addAction("Selection Color...");
    OnTriggered(mnuSelectionColor, [this] { ChooseSelectionColor(); });
    CreateStyleSetMenu();
    CreateSimpleStyleMenu();
    mnuHelp = mnuMain->addMenu("Help");
    // The table holds pointers to members, not the handlers themselves. The handler is looked up
    // at the moment of the click, so a host may assign or replace it long after the menus were
    // built.
    const std::pair<const char*, std::function<void(TObject*)> TfrmAdvDigCtrl_VB::*> help[] = {
        {"&Contents...", &TfrmAdvDigCtrl_VB::OnHelpContents},
        {"&Index...", &TfrmAdvDigCtrl_VB::OnHelpIndex},
        {"&Digitizer Info...", &TfrmAdvDigCtrl_VB::OnHelpDigitizerInfo},
    };
    for (const auto& [caption, event] : help) {
        QAction* item = mnuHelp->addAction(caption);
        if (event == &TfrmAdvDigCtrl_VB::OnHelpDigitizerInfo)
            mnuHelpDigitizerInfo = item;
        // The event is copied into the lambda, since the table is gone by the time of a click.
        // Testing it first matters because calling an empty std::function throws.
        connect(item, &QAction::triggered, this, [this, event = event] {
            if (this->*event)
                Guarded([&] { (this->*event)(nullptr); });
        });
    }
    mnuHelp->addAction(actTOHelp);
    connect(mnuHelp->addAction("&About..."), &QAction::triggered, this, [this] {
        if (OnHelpAbout)
            Guarded([&] { OnHelpAbout(nullptr); });
    });
    mnu1200x900 = mnuHelp->addAction("1200 X 900");
    mnu1200x900->setVisible(false);
    connect(mnu1200x900, &QAction::triggered, this, [this] { resize(1200, 900); });
    connect(mnuMain, &QMenu::aboutToShow, this, [this] { Guarded([this] { MainMenuPopup(); }); });

    // The pager's application button, in front of the Menu button, opens the File menu.
    btnFile = new QToolButton(atbMenu);
    btnFile->setObjectName("btnFile");
    btnFile->setText("File");
    btnFile->setPopupMode(QToolButton::InstantPopup);
    btnFile->setAutoFillBackground(true);
    atbMenu->addWidget(btnFile);
    btnMenu = new QToolButton(atbMenu);
    btnMenu->setObjectName("btnMenu");
    btnMenu->setText("Menu");
    btnMenu->setMenu(mnuMain);
    btnMenu->setPopupMode(QToolButton::InstantPopup);
    btnMenu->setAutoFillBackground(true);
    atbMenu->addWidget(btnMenu);
    btnHelpCursor = new QToolButton(atbMenu);
    btnHelpCursor->setObjectName("btnHelpCursor");
    btnHelpCursor->setText("?");
    btnHelpCursor->setToolTip("Help on an item of the window");
    btnHelpCursor->setCheckable(true);
    connect(btnHelpCursor, &QToolButton::clicked, this, [this](bool on) { SetHelpCursor(on); });
    atbMenu->addWidget(btnHelpCursor);

    mnuFile = new QMenu("File", this);
    mnuFile->addAction(actClose);
    mnuFile->addAction(actCancel);
    btnFile->setMenu(mnuFile);

    // The viewer's context menu mixes shared actions with two items of its own. popMove and
    // popCancel are connected directly rather than through OnTriggered, so the help cursor does
    // not divert them, and they are not entered in the action list.
    mnuPopup = new QMenu(this);
    for (QAction* action :
         {actCloseArea_EndLine, actStopTakeoff, actNegative, actArc, actCircle, actRectangle,
          actAnnotate, actHighlight, actDeleteLast, actDeleteAll, actSelectObject, actTOEdit})
        mnuPopup->addAction(action);
    popMove = mnuPopup->addAction("Move");
    popMove->setObjectName("popMove");
    mnuPopup->addAction(actToDelSelObj);
    popCancel = mnuPopup->addAction("Cancel");
    popCancel->setObjectName("popCancel");
    connect(popMove, &QAction::triggered, this, [this] { Guarded([this] { PopupMoveClick(); }); });
    connect(popCancel, &QAction::triggered, this,
            [this] { Guarded([this] { PopupCancelClick(); }); });
    connect(mnuPopup, &QMenu::aboutToShow, this, [this] { Guarded([this] { PopupMenuPopup(); }); });
}

// Expects the widget to be a direct child of its toolbar. One with any other parent is simply
// shown or hidden.
void TfrmAdvDigCtrl_VB::SetToolbarWidgetVisible(QWidget* widget, bool visible)
{
    auto* bar = qobject_cast<QToolBar*>(widget->parentWidget());
    if (bar == nullptr) {
        widget->setVisible(visible);
        return;
    }
    // The toolbar's layout decides visibility from the action that wraps the widget, so calling
    // setVisible on the widget itself would not last.
    for (QAction* action : bar->actions())
        if (bar->widgetForAction(action) == widget)
            action->setVisible(visible);
}

// --- Guarded handlers and messages -------------------------------------------------------

void TfrmAdvDigCtrl_VB::ShowHandlerError(const std::string& message)
{
    ShowMessage("", message, mtError, {mbOK});
}

// Both branches share fStoredPointErrorShown, so an error already shown from a paint also silences
// a later one from measuring, and the other way round. Inside a paint the deferred branch is
// required, because a message box must not open while the window is painting.
void TfrmAdvDigCtrl_VB::GuardedStoredPoints(const std::function<void()>& body, bool deferred)
{
    const TErrorReport report = [this](const std::string& message) { ShowHandlerError(message); };
    if (deferred) {
        RunPaintHandler(*this, fStoredPointErrorShown, body, report);
        return;
    }
    RunHandler(body, [this, &report](const std::string& message) {
        // std::exchange sets the flag before the message opens. If the box causes a repaint that
        // fails on the same points, the flag is already true and no second box appears. Of three
        // failing calls in a row, the first reports and the other two stay silent.
        if (!std::exchange(fStoredPointErrorShown, true))
            report(message);
    });
}

void TfrmAdvDigCtrl_VB::DrawTakeoffGuarded(const std::function<void()>& draw)
{
    GuardedStoredPoints(draw, true);
}

// The returned function holds a bare pointer to the window, so whatever stores it must not call it
// after the window is gone. The answer goes back through the result reference; the unnamed integer
// and the sender are not used.
TTarnMessageDialogEvent TfrmAdvDigCtrl_VB::MessageEvent()
{
    return [this](const std::string& caption, const std::string& text, TMsgDlgType type,
                  TMsgDlgButtons buttons, int, TMsgDlgBtn defaultButton, int& result,
                  TObject*) { result = ShowMessage(caption, text, type, buttons, defaultButton); };
}

int TfrmAdvDigCtrl_VB::ShowMessage(const std::string& caption, const std::string& text,
                                   TMsgDlgType type, TMsgDlgButtons buttons,
                                   TMsgDlgBtn defaultButton)
{
    return fMessageDlg.TarnMessageDlg(caption, text, type, buttons, 0, defaultButton);
}

// --- Properties ----------------------------------------------------------------------

void TfrmAdvDigCtrl_VB::SetTabletAction(TTabletAction value)
{
    // Stored before UpdateActions, because CurrentState reads this field as the run's action. The
    // other way round, the buttons would show the states of the previous action.
    fTabletAction = value;
    UpdateActions();
    if (!fDrawList)
        return;
    // Drawing stored points can fail (a coordinate no number rounds); that is reported and
    // the window goes on.
    GuardedStoredPoints([&] {
        // Printing gets a preview instead of a drawing, and taNone draws nothing at all.
        if (value == taPrint)
            fDrawList->Preview();
        else if (value != taNone)
            fDrawList->Draw();
    });
}

// Without an engine the units count as 1, for which RelabelRoundingMenu offers all eight rounding
// items.
int TfrmAdvDigCtrl_VB::Units() const
{
    return fDrawList ? fDrawList->Units() : 1;
}

void TfrmAdvDigCtrl_VB::SetUnits(int value)
{
    // The engine has to take the value first: ShowUnits ends in RelabelRoundingMenu, which asks
    // the engine for its units instead of using the argument. In reverse order the new list would
    // be paired with the visibility of the old units.
    if (fDrawList)
        fDrawList->SetUnits(value);
    ShowUnits(value);
}

void TfrmAdvDigCtrl_VB::ShowUnits(int value)
{
    // The list is loaded first because the menu captions are copied from the combo's entries.
    cmbRounding->LoadList(value);
    RelabelRoundingMenu();
}

void TfrmAdvDigCtrl_VB::RelabelRoundingMenu()
{
    const bool feetInch = Units() == 1 || Units() == 3;
    for (size_t i = 0; i < RoundingItems.size(); ++i) {
        // For units 1 and 3 all eight items show; for units 2, say, items 0 to 4 show and 5 to 7
        // are hidden.
        const bool visible = i < 5 || feetInch;
        RoundingItems[i]->setVisible(visible);
        // The count test keeps a caption from being blanked when the combo has fewer entries than
        // the menu, since itemText gives an empty text beyond the end.
        if (visible && static_cast<int>(i) < cmbRounding->count())
            RoundingItems[i]->setText(cmbRounding->itemText(static_cast<int>(i)));
    }
}

void TfrmAdvDigCtrl_VB::SetAdjFactor(double value)
{
    if (!fDrawList)
        return;
    fDrawList->SetAdjFactor(value);
    // With a single scale one value serves both directions: setting 8 here makes both factors 8,
    // and a later SetAdjFactorY(4) is ignored. With a dual scale each setter changes only its own
    // direction.
    if (!fDrawList->DualScale())
        fDrawList->SetAdjFactorY(value);
}

void TfrmAdvDigCtrl_VB::SetAdjFactorY(double value)
{
    if (fDrawList && fDrawList->DualScale())
        fDrawList->SetAdjFactorY(value);
}

double TfrmAdvDigCtrl_VB::digCount() const
{
    return fDrawList ? fDrawList->digCount() : 0;
}

double TfrmAdvDigCtrl_VB::digLength() const
{
    return fDrawList ? fDrawList->digLength() : 0;
}

double TfrmAdvDigCtrl_VB::digArea() const
{
    return fDrawList ? fDrawList->digArea() : 0;
}

bool TfrmAdvDigCtrl_VB::AllCells() const
{
    return actViewTakeoffAll->isChecked();
}

// Changes only the two check marks, always to opposite values. The engine is told by the Execute
// handlers, so a caller that sets this option directly has to pass it on to the engine itself.
void TfrmAdvDigCtrl_VB::SetAllCells(bool value)
{
    actViewTakeoffAll->setChecked(value);
    actViewTakeoffCurrent->setChecked(!value);
}

bool TfrmAdvDigCtrl_VB::TakeoffCurrent() const
{
    return actViewTakeoffCurrent->isChecked();
}

void TfrmAdvDigCtrl_VB::SetTakeoffCurrent(bool value)
{
    actViewTakeoffCurrent->setChecked(value);
    actViewTakeoffAll->setChecked(!value);
}

// ShareStyles and AllowWriting are plain fields copied to the style set here, so they must be set
// before this call; changing them later does not reach the style set until the next call.
void TfrmAdvDigCtrl_VB::SetUseStyles(bool value)
{
    fUseStyles = value;
    fStyleSet->ShareStyles = ShareStyles;
    fStyleSet->AllowWriting = AllowWriting;
    // Example: with styles in use, ShareStyles true and AllowWriting false, the result is true &&
    // (false || false), so editing is off. Private styles can be edited whatever AllowWriting
    // says.
    actChangeStyles->setEnabled(value && (!ShareStyles || AllowWriting));
    if (fDrawList) {
        fDrawList->UseStyles = value;
        fDrawList->SetStyleControl(fStyleSet.get());
    }
    // Outside a run PrepareRun decides; during one the toolbars follow at once.
    if (fRunning) {
        // The measurement bar's visibility tells whether this run shows measuring controls at all.
        // If it does, exactly one of the two style bars is shown; if not, both are hidden.
        const bool measurement = atbMeasurement->isVisible();
        atbStyle->setVisible(measurement && value);
        atbSimpleStyle->setVisible(measurement && !value);
        UpdateStylePalette();
    }
    ShowStyleName();
}

void TfrmAdvDigCtrl_VB::actViewTakeoffAllExecute()
{
    SetAllCells(true);
    if (fDrawList) {
        // The engine has to know the new choice before it draws, or the picture would still follow
        // the old one.
        SetDrawListAllCells(*fDrawList, true);
        fDrawList->Draw();
    }
}

void TfrmAdvDigCtrl_VB::actViewTakeoffCurrentExecute()
{
    SetTakeoffCurrent(true);
    if (fDrawList) {
        SetDrawListAllCells(*fDrawList, false);
        fDrawList->Draw();
    }
}

// --- Action states ---------------------------------------------------------------------

// Lines of the current point list (the engine's own counter is not lowered by deletions).
int TfrmAdvDigCtrl_VB::PointCount() const
{
    TTarnPointList* list = fDrawList ? fDrawList->CurrentList() : nullptr;
    return list ? list->Count() : 0;
}

TDrawAction TfrmAdvDigCtrl_VB::LastDrawAction() const
{
    return fDrawList ? fDrawList->LastDrawAction() : daNone;
}

// Collects everything the action rules depend on into one value. Run is the window's action while
// CellKind is the kind of the engine's current cell; the two can differ, so they are kept apart.
// Without an engine the cell's fields keep the defaults of TTakeoffState.
TTakeoffState TfrmAdvDigCtrl_VB::CurrentState() const
{
    TTakeoffState s;
    s.Run = fTabletAction;
    if (fDrawList) {
        s.CellKind = fDrawList->TabletAction();
        s.RealCell = fDrawList->SRC() != "**";
        s.HaveList = fDrawList->CurrentList() != nullptr;
        s.PointCount = PointCount();
        s.LastAction = fDrawList->LastDrawAction();
        s.Negative = fDrawList->Negative;
    }
    s.Selecting = actSelectObject->isChecked();
    s.FirstPoint = GetFirstPoint();
    s.EditMenuEnabled = mnuEdit->isEnabled();
    s.HighlightChecked = actHighlight->isChecked();
    return s;
}

void TfrmAdvDigCtrl_VB::ApplyActionStates(const TTakeoffActionStates& a)
{
    QAction* select = actSelectObject;
    // Switching the selection off must also clear the engine's ShowPoints, because the check mark
    // is read back from the engine just below and would otherwise return.
    if (a.SwitchSelectionOff) {
        select->setChecked(false);
        if (fDrawList)
            fDrawList->SetShowPoints(false);
    }
    select->setEnabled(a.SelectObjectEnabled);
    if (fDrawList)
        select->setChecked(fDrawList->ShowPoints());
    // An empty optional means that the rules have no opinion, and the action keeps the state it
    // had.
    if (a.CloseAreaEnabled)
        actCloseArea_EndLine->setEnabled(*a.CloseAreaEnabled);
    actDeleteLast->setEnabled(a.DeleteLastEnabled);
    actArc->setEnabled(a.ArcEnabled);
    actCircle->setEnabled(a.CircleEnabled);
    actRectangle->setEnabled(a.RectangleEnabled);
    actNegative->setEnabled(a.NegativeEnabled);
    // The rules have no entry of their own for actPositive; it is available exactly when
    // actNegative is.
    actPositive->setEnabled(a.NegativeEnabled);
    actAnnotate->setEnabled(a.CommentEnabled);
    actHighlight->setEnabled(a.HighlightEnabled);
    // Walks the actions of each bar, which include the wrappers around labels, edits and combos,
    // so a whole bar is greyed out at once. This also touches Edit Styles, so its own rule has to
    // be applied after the loop.
    for (QToolBar* bar : {atbMeasurement, atbScale, atbSimpleStyle, atbStyle})
        for (QAction* item : bar->actions())
            item->setEnabled(a.MeasuringControlsEnabled);
    // Edit Styles sits on the Style toolbar but keeps its own rule: shared styles are edited
    // only where writing them is allowed.
    actChangeStyles->setEnabled(a.MeasuringControlsEnabled && fUseStyles &&
                                (!ShareStyles || AllowWriting));
    for (QAction* item : atbRounding->actions())
        item->setEnabled(a.RoundingControlsEnabled);
}

// Takes a snapshot, lets the rules decide and applies the answer. Nothing here watches for
// changes, so code that changes a value read by CurrentState has to call this afterwards.
void TfrmAdvDigCtrl_VB::UpdateActions()
{
    ApplyActionStates(TakeoffActionStates(CurrentState()));
}

// --- Measurements ------------------------------------------------------------------------

void TfrmAdvDigCtrl_VB::ShowContLength()
{
    // Calculates before reading, since the strings describe the engine's last calculation. The
    // engine is used without a test here and in the three methods below, so callers check it
    // first. Edit3 gets the segment length, which ShowArea later replaces for an area.
    fDrawList->CalcContLength();
    Edit1->setText(QString::fromStdString(fDrawList->digCountString()));
    Edit2->setText(QString::fromStdString(fDrawList->digLengthString()));
    Edit3->setText(QString::fromStdString(fDrawList->digSegmentString()));
}

void TfrmAdvDigCtrl_VB::ShowSecLength()
{
    fDrawList->CalcSecLength();
    Edit1->setText(QString::fromStdString(fDrawList->digCountString()));
    Edit2->setText(QString::fromStdString(fDrawList->digLengthString()));
    Edit3->setText(QString::fromStdString(fDrawList->digSegmentString()));
}

// Writes only Edit3; count and perimeter have to be shown by ShowContLength beforehand. The
// engine's result code is handed back unchanged.
int TfrmAdvDigCtrl_VB::ShowArea(bool showErrors)
{
    const int result = fDrawList->CalcArea(showErrors);
    Edit3->setText(QString::fromStdString(fDrawList->digAreaString()));
    return result;
}

void TfrmAdvDigCtrl_VB::ShowSegmentLength(int index, bool negative)
{
    fDrawList->PointSegmentLength(index, negative);
    Edit3->setText(QString::fromStdString(fDrawList->digSegmentString()));
}

void TfrmAdvDigCtrl_VB::ReCalculate(TTabletAction action)
{
    if (!fDrawList)
        return;
    switch (action) {
    case taCount:
        fDrawList->CalcCount();
        break;
    case taContLine:
        ShowContLength();
        break;
    case taSecLine:
        ShowSecLength();
        break;
    case taArea:
        // The order is fixed: ShowContLength puts a segment length in Edit3, and ShowArea then
        // overwrites it with the area. Swapped, the field would end up showing the segment.
        ShowContLength();
        ShowArea(true);
        break;
    default:
        break;
    }
    // Runs for every action, so the count is shown again even for one that calculates nothing. For
    // taCount this is the only field that changes.
    Edit1->setText(QString::fromStdString(fDrawList->digCountString()));
}

// Measures again and answers with the one figure that matters for the cell's kind: count, length
// or area. A result of 0 can also mean that there is no engine or that the kind is not a measuring
// one.
double TfrmAdvDigCtrl_VB::ReScale()
{
    if (!fDrawList)
        return 0;
    if (fDrawList->CurrentList() == nullptr)
        fDrawList->ChangeSRC(fDrawList->SRC());
    // Goes by the engine's cell, not by fTabletAction, so the result fits the cell whatever the
    // window is doing.
    const TTabletAction kind = fDrawList->TabletAction();
    ReCalculate(kind);
    switch (kind) {
    case taCount:
        return fDrawList->digCount();
    case taContLine:
    case taSecLine:
        return fDrawList->digLength();
    case taArea:
        return fDrawList->digArea();
    default:
        return 0;
    }
}

// Builds the texts once and shows them on the Scale toolbar and in status panel 3, so the two
// cannot disagree. It has to be called again whenever the engine's scale, factor or units change.
void TfrmAdvDigCtrl_VB::RefreshScaleLabels()
{
    if (!fDrawList)
        return;
    const TScaleLabels labels = MakeScaleLabels(
        fDrawList->Scale(), fDrawList->Factor(), fDrawList->DualScale(), fDrawList->YScale(),
        fDrawList->FactorY(), fDrawList->Units(), FormatSettings());
    lblScale->setText(QString::fromStdString(labels.Scale));
    lblFactor->setText(QString::fromStdString(labels.Factor));
    sbInfo[3]->setText(QString::fromStdString(labels.Panel()));
}

// --- Rounding and style controls ----------------------------------------------------------

void TfrmAdvDigCtrl_VB::ApplyRounding()
{
    // The flag is tested here as well as in the combo's handler because the menu items call this
    // method directly.
    if (fInhibitChanges || !fDrawList)
        return;
    fDrawList->SetRounding(cmbRounding->Rounding());
    if (fTabletAction == taContLine)
        ShowContLength();
    else if (fTabletAction == taSecLine)
        ShowSecLength();
    else if (fTabletAction == taArea) {
        // As in ReCalculate, the area goes last because both calls write Edit3. Here ShowArea gets
        // false, so changing the rounding does not ask the engine to show its area errors.
        ShowContLength();
        ShowArea(false);
    }
}

void TfrmAdvDigCtrl_VB::ApplyRoundUp()
{
    if (!fDrawList)
        return;
    fDrawList->SetRoundUp(cbRoundUp->isChecked());
    if (fTabletAction == taContLine || fTabletAction == taArea)
        ShowContLength();
    else if (fTabletAction == taSecLine)
        ShowSecLength();
}

void TfrmAdvDigCtrl_VB::RefreshRounding()
{
    if (!fDrawList)
        return;
    // The old value is put back instead of false, so that a caller which has already blocked
    // changes stays blocked after this returns.
    const bool inhibit = fInhibitChanges;
    fInhibitChanges = true;
    // Loads the list for the engine's units before SetRounding picks an entry from it. ShowUnits
    // is used rather than SetUnits because a refresh must not write to the engine.
    ShowUnits(fDrawList->Units());
    cmbRounding->SetRounding(fDrawList->Rounding());
    cbRoundUp->setChecked(fDrawList->RoundUp());
    fInhibitChanges = inhibit;
}

void TfrmAdvDigCtrl_VB::RefreshStyleControls()
{
    if (!fDrawList)
        return;
    // Needed because clear and the first addItem both move a combo's current index. Without the
    // flag, adding "Black" to the emptied list would select it and write black into the takeoff
    // being shown.
    fInhibitChanges = true;
    cmbColor->clear();
    cmbColor->addItem("Black", 0);
    cmbColor->addItem("Red", 255);
    // Looks the colour up by item data: 255 finds "Red" at index 1, while a colour that is not
    // listed, such as 65280, gives -1 and leaves the combo with no selection.
    const int color = cmbColor->findData(static_cast<int>(fDrawList->LineColor()));
    cmbColor->setCurrentIndex(color);
    // The box limits what it shows to its range: an engine width of 25 appears as 20, and the
    // engine keeps 25 because changes are blocked.
    seWidth->setValue(fDrawList->LineWidth());
    cmbLineStyle->clear();
    for (const char* item : {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"})
        cmbLineStyle->addItem(item);
    // The five entries stand in the order of the pen style values, so the engine's style serves
    // directly as the index.
    cmbLineStyle->setCurrentIndex(static_cast<int>(fDrawList->LineStyle()));
    cmbPointStyle->setCurrentIndex(static_cast<int>(fDrawList->PointStyle()));
    cmbFill->setCurrentIndex(fDrawList->FillStyle());
    fInhibitChanges = false;
    // Follows the reset of the flag because RefreshRounding raises and restores the flag itself.
    RefreshRounding();
}

} // namespace tarn
