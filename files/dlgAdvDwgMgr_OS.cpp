// The on-screen manager's creation, its settings, and the Drawings page's list and
// properties of the selected drawings.

#include "files/dlgAdvDwgMgr_OS.h"

#include "Components/oem/TarnPaths.h"
#include "display/MagPanExceptions.h"
#include "display/PostedMessage.h"
#include "display/TarnRubberband.h"
#include "display/TarnViewerMouseIF.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/DwgMgrRules.h"
#include "files/dlgShellOpenAdv.h"
#include "model/AdvDrawListN.h"
#include "model/CellListOS.h"
#include "model/TarnBaseConst.h"
#include "platform/qt/QtConvert.h"
#include "ui/ActionList.h"
#include "ui/FontConvert.h"
#include "ui/TarnAdvAnnotateDlg.h"
#include "widgets/FormPosSaver.h"
#include "widgets/KeptPanelWidth.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarn {

// Builds the whole Drawings page on top of the base window. The base constructor cannot reach
// overrides of this class, so whatever depends on this page's controls, such as ApplyStyle, is run
// here once they exist. The drawing list gets a factory instead of ready-made cell lists, so it
// can create a TTarnCellListOS whenever it needs one.
TdlgAdvDwgMgr_OS::TdlgAdvDwgMgr_OS(QWidget* parent)
    : TdlgAdvDwgMgr_Base(parent), fList(std::make_unique<TTarnDrawingListOS>(
                                      [] { return std::make_unique<TTarnCellListOS>(); })),
      fAnnotateDlg(std::make_unique<TTarnAdvAnnotateDlg>(this))
{
    setObjectName("dlgAdvDwgMgr_OS");
    // The base class works on the list through this plain pointer, while fList keeps the
    // ownership. It must be set before anything goes through DrawingList(), and it must not be
    // deleted through the base pointer.
    fDrawingList = fList.get();
    DrawList = std::make_unique<TTarnAdvDrawListN>();
    Rubberband = std::make_unique<TTarnRubberband>();
    MouseIF = std::make_unique<TTarnViewerMouseIF>();
    fAnnotateDlg->Caption = "Comment Properties";
    fAnnotateDlg->HelpContext = 6460;

    // The CAD defaults sit on the Project page, inside the base's initial settings group. The
    // boxes are themselves the storage: DefaultCADColor and its siblings read and write their
    // checked state, so a click has nothing to store and its handler only serves the help cursor.
    gbProjectCAD = new TTarnAdvGroupBox(gbInitialSettings);
    gbProjectCAD->setProperty("helpContext", 6530);
    gbProjectCAD->SetCaption("CAD");
    auto* cad = new QHBoxLayout(gbProjectCAD);
    cbProjectCADColor = new TTarnAdvOfficeCheckBox("Color", gbProjectCAD);
    cbProjectCADThick = new TTarnAdvOfficeCheckBox("Thick Lines", gbProjectCAD);
    cbProjectCADBonW = new TTarnAdvOfficeCheckBox("Black on White", gbProjectCAD);
    for (TTarnAdvOfficeCheckBox* box : {cbProjectCADColor, cbProjectCADThick, cbProjectCADBonW}) {
        box->setChecked(true);
        cad->addWidget(box);
        connect(box, &QCheckBox::clicked, this,
                [this, box] { Guarded([&] { HelpInstead(6530, box); }); });
    }
    gbInitialSettings->layout()->addWidget(gbProjectCAD);

    // The order matters. The toolbars and the popup menu look their actions up by name, and Action
    // throws std::out_of_range for one that is not there yet. CreateToolbars also needs
    // pnlDrawingsToolbars as parent, which CreateDrawingsPage makes.
    CreateActions();
    CreateDrawingsPage();
    CreateToolbars();
    CreatePopupMenu();
    ConnectViewers();

    // Annotations are held in drawing coordinates; this hook and the rubberband's below turn them
    // into screen points through the same DrawingToScreen, so both line up with the drawing shown.
    Annotation1.OffsetScalePointEvent = [this](double x, double y, TPoint& p, TObject*) {
        p = DrawingToScreen(x, y);
    };
    // A changed selection only asks the selected viewer to repaint. There may be no viewer yet,
    // because one is chosen in FormShow at the latest, hence the test.
    Annotation1.OnSelectionChange = [this](TObject*) {
        if (fSelectedViewer)
            fSelectedViewer->InvalidateControl();
    };
    Annotation1.SelectionColor = SelectionColor();
    Rubberband->OnGetScaledPoint = [this](double x, double y, TPoint& p, TObject*) {
        p = DrawingToScreen(x, y);
    };
    MouseIF->SetTakeOffCursor(crTarnTakeoff1);
    Action("actHideEmpty")->setChecked(LayerPanel->HideEmptyLayers());
    EnableAnnotationActions(false);
    // The flag starts raised and is lowered just for this one ApplyStyle call, then raised again
    // for the rest of the start-up. ApplyStyle touches the drawing toolbars and popDrawing, so it
    // cannot run earlier than this.
    fLoading = false;
    ApplyStyle();
    fLoading = true;
}

TdlgAdvDwgMgr_OS::~TdlgAdvDwgMgr_OS()
{
    // The open dialog's image outlives the manager: the viewer lets go of it first.
    if (LEADViewer)
        LEADViewer->SetLEADImage(nullptr);
    // Child widgets are deleted by the QWidget destructor, which runs after this class's own
    // members are gone. MouseIF is detached here, while both it and the viewers still exist.
    MouseIF->SetViewer(nullptr);
}

// Registers this page's actions and wires them to their handlers. Most start disabled and are
// switched on later by the methods that know the state, such as ShowDrawingProperties for zoom and
// pan, or RefreshDrawingList for the drawing info.
void TdlgAdvDwgMgr_OS::CreateActions()
{
    // Takes a member function pointer so that each action needs one line. With nullptr the action
    // is listed but left unwired, which lets the caller attach a handler of its own, as the
    // highlight shapes do below.
    auto add = [this](const char* name, const char* caption, const char* hint, TShortCut key,
                      int tag, int help, bool checkable, bool enabled,
                      void (TdlgAdvDwgMgr_OS::*handler)()) {
        QAction* a = AddAction(name, caption, hint, key, tag, help, checkable);
        a->setEnabled(enabled);
        if (handler)
            OnTrigger(a, [this, handler] { (this->*handler)(); });
        return a;
    };
    using M = TdlgAdvDwgMgr_OS;
    // These three actions already exist when this runs: the base level made them, and only their
    // handlers belong to this page. Adding them again here would put duplicates in the action
    // list.
    OnTrigger(Action("actDeleteAll"), [this] { actDeleteAllExecute(); });
    OnTrigger(Action("actUndeleteAll"), [this] { actUndeleteAllExecute(); });
    OnTrigger(Action("actScaleDrawing"), [this] { actScaleDrawingExecute(); });
    add("actFitInWindow", "Fit in Window", "Fit Dawing in Window", scAlt | 'F', 0, 6360, false,
        false, &M::actFitInWindowExecute);
    add("actAddComment", "Add Comment", "Add a Comment", scCtrl | scAlt | 'C', 0, 6310, false,
        false, &M::actAddCommentExecute);
    add("actOpenDrawing", "Load...", "Open a Drawing", scAlt | 'O', 0, 6120, false, true,
        &M::actOpenDrawingExecute);
    add("actEditObject", "Edit Object", "Edit Selected Object", 0, 0, 0, false, false,
        &M::actEditObjectExecute);
    add("actDeleteObject", "Delete Object", "Delete Selected Object", 0, 0, 0, false, false,
        &M::actDeleteObjectExecute);
    add("actSelectObject", "Select Object", "Select Object for Editing or Deletion", 0, 0, 6380,
        false, false, &M::actSelectObjectExecute);
    add("actClose", "End Arrow/Close Highlight", "", 0x0D, 0, 0, false, false, &M::actCloseExecute);
    add("actCancelAnnotation", "Cancel", "", 0, 0, 0, false, false, &M::actCancelAnnotationExecute);
    add("actAddHighlight", "Add Highlight", "Add a Highlight", scCtrl | scAlt | 'H', -1, 0, false,
        false, nullptr);
    add("actAddArrow", "Add Arrow", "Add an Arrow", scCtrl | scAlt | 'A', 0, 6300, false, false,
        &M::actAddArrowExecute);
    // One row per highlight shape. The shapes differ only in their texts, key, help topic and the
    // annotation type they start. The doubled ampersand is how Qt writes a literal one in a
    // caption, where a single one would mark a mnemonic.
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
        TShortCut Key;
        int Help;
        TAnnotationType Kind;
    } highlights[] = {
        {"actAddHighlightPolygon", "Polygon", "Add a Highlight Polygon", scCtrl | scAlt | 'P', 6340,
         at_HighlightPoly},
        {"actAddHighlightCircleCR", "Circle - Center && Radius",
         "Add a Highlight Circle - Center && Radius", scCtrl | scAlt | 'E', 6320,
         at_HighlightCtrRad},
        {"actAddHighlightCircle3Pt", "Circle - 3 Points", "Add a Highlight Circle - 3 Points",
         scAlt | 'C', 6330, at_HighlightCirc3Pt},
        {"actAddHighlightRectangle", "Rectangle", "Add a Highlight Rectangle - 3 Pts", scAlt | 'R',
         6350, at_HighlightRect},
    };
    for (const auto& h : highlights) {
        QAction* a = add(h.Name, h.Caption, h.Hint, h.Key, 0, h.Help, false, false, nullptr);
        // Copied into a local so that the handler captures the value. The table lives only until
        // this method returns, long before the action can be triggered, so capturing h by
        // reference would leave it dangling.
        const TAnnotationType kind = h.Kind;
        OnTrigger(a, [this, kind] { StartHighlight(kind); });
    }
    add("actDrawingInfo", "Info...", "Show Information About the Drawing", 0, 0, 6370, false, false,
        &M::actDrawingInfoExecute);
    add("actRotateDrawing", "Rotate...", "Rotate/Deskew Selected Drawing", scAlt | 'R', 0, 6130,
        false, false, &M::actRotateDrawingExecute);
    add("actMoveObject", "Move Point/Object", "", 0, 0, 0, false, false, &M::actMoveObjectExecute);
    QAction* showLayers = add("actShowLayers", "Show Layers", "Show Layer List", 0, 1000, 6870,
                              true, true, &M::actShowLayersExecute);
    showLayers->setChecked(true);
    add("actLayers", "Layers...", "Display Layer Selection Dialog", 0, 1000, 4870, false, false,
        &M::actLayersExecute);
    add("actZoomSel", "Zoom to Selection", "Zoom to Selection", scAlt | 'S', 0, 4430, true, false,
        &M::actZoomSelExecute);
    add("actZoomInOut", "Zoom In/Out", "Zoom In and Out", 0, 0, 4420, true, false,
        &M::actZoomInOutExecute);
    add("actPan", "Pan", "Pan", 0, 0, 4410, true, false, &M::actPanExecute);
    add("actScrollBars", "Scroll Bars", "", 0, 0, 4490, true, false, &M::actScrollBarsExecute);
    add("actHideEmpty", "Hide Empty", "", 0, 1000, 0, true, true, &M::actHideEmptyExecute);
    add("actShowHidden", "Show Hidden", "", 0, 1000, 6860, true, true, &M::actShowHiddenExecute);
    QAction* hatches = add("actCADShowHatches", "Show Hatches", "Enable/Disable Hatches", 0, 0, 0,
                           true, true, &M::actCADShowHatchesExecute);
    hatches->setChecked(true);
}

// Lays the page out as a toolbar panel above a splitter, with the list and properties on the left
// and the viewers on the right. The toolbar panel is left empty here; CreateToolbars fills it and
// ArrangeDrawingsToolbars places the bars.
void TdlgAdvDwgMgr_OS::CreateDrawingsPage()
{
    auto* page = new QVBoxLayout(tsDrawings);
    page->setContentsMargins(4, 4, 4, 4);
    pnlDrawingsToolbars = new QWidget(tsDrawings);
    pnlDrawingsToolbars->setObjectName("pnlDrawingsToolbars");
    pnlDrawingsToolbars->setMinimumHeight(52);
    page->addWidget(pnlDrawingsToolbars);
    splList = new QSplitter(Qt::Horizontal, tsDrawings);
    splList->setObjectName("splList");
    page->addWidget(splList, 1);
    auto* listPanel = new QWidget(splList);
    listPanel->setProperty("helpContext", 5910);
    CreateListPanel(listPanel);
    pnlLayersViewer = new QWidget(splList);
    CreateViewerPanel(pnlLayersViewer);
    // Only the viewer side has a stretch factor, so extra window width goes to the drawing and the
    // list panel keeps its size.
    splList->setStretchFactor(1, 1);
    // The 330 is the same default RestoreFormSettings uses when no width has been saved; change
    // both together.
    fListPanelWidth = new TKeptPanelWidth(splList, listPanel, 330);
}

// Builds the list box and, below it, the properties of the selected drawings. Nothing is filled in
// here: ShowDrawingProperties writes the values, and the click handlers send the user's changes
// back through ApplyToSelected.
void TdlgAdvDwgMgr_OS::CreateListPanel(QWidget* parent)
{
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    lbDrawings = new QListWidget(parent);
    lbDrawings->setObjectName("lbDrawings");
    lbDrawings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbDrawings->setProperty("helpContext", 6040);
    connect(lbDrawings, &QListWidget::itemClicked, this,
            [this] { Guarded([&] { lbDrawingsClick(); }); });
    // Moving through the list with the keys shows the drawing as a click does.
    lbDrawings->installEventFilter(this);
    column->addWidget(lbDrawings, 1);

    auto* props = new QWidget(parent);
    auto* grid = new QGridLayout(props);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(new QLabel("Path:", props), 0, 0);
    edPath = new QLineEdit(props);
    edPath->setProperty("helpContext", 6050);
    edPath->setObjectName("edPath");
    edPath->setReadOnly(true);
    // The filter watches for resizing, so that the shortened folder is worked out again for the
    // new width.
    edPath->installEventFilter(this);
    grid->addWidget(edPath, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Description:", props), 1, 0);
    edDescription = new QLineEdit(props);
    edDescription->setProperty("helpContext", 6060);
    edDescription->setObjectName("edDescription");
    edDescription->setToolTip(
        "Enter description of drawing for use in drawing list. Note: Commas are not allowed.");
    // The filter sees a typed comma before the edit does and can refuse it. Commas that arrive in
    // another way, such as by pasting, are removed in edDescriptionChange.
    edDescription->installEventFilter(this);
    // textChanged also fires when the program sets the text, unlike the clicked signal used for
    // the check boxes. Code that fills this field must therefore raise fInhibitChanges, or the
    // text would be written back as if the user had typed it.
    connect(edDescription, &QLineEdit::textChanged, this,
            [this] { Guarded([&] { edDescriptionChange(); }); });
    grid->addWidget(edDescription, 1, 1, 1, 2);
    cbHidden = new TTarnAdvOfficeCheckBox("  Hidden", props);
    cbHidden->setProperty("helpContext", 6070);
    cbHidden->setToolTip("Check to hide drawing");
    connect(cbHidden, &QCheckBox::clicked, this, [this] { Guarded([this] { cbHiddenClick(); }); });
    grid->addWidget(cbHidden, 2, 0);
    cbDualScale = new TTarnAdvOfficeCheckBox("  Dual Scale", props);
    cbDualScale->setProperty("helpContext", 6100);
    connect(cbDualScale, &QCheckBox::clicked, this,
            [this] { Guarded([&] { cbDualScaleClick(); }); });
    grid->addWidget(cbDualScale, 2, 1);
    rgUnits = new TTarnAdvOfficeRadioGroup(props);
    rgUnits->setProperty("helpContext", 6550);
    rgUnits->setObjectName("rgUnits");
    rgUnits->SetCaption("Scale Units");
    rgUnits->SetColumns(3);
    rgUnits->SetItems({"English Arch.", "English Eng.", "Metric"});
    // Set before OnClick is assigned, so choosing the first item cannot run rgUnitsClick while the
    // page is still being built.
    rgUnits->SetItemIndex(0);
    rgUnits->setMinimumHeight(44);
    rgUnits->OnClick = [this](TObject*) { Guarded([&] { rgUnitsClick(); }); };
    grid->addWidget(rgUnits, 3, 0, 1, 3);
    gbRounding = new TTarnAdvGroupBox(props);
    gbRounding->setProperty("helpContext", 6560);
    gbRounding->SetCaption("Rounding");
    auto* rounding = new QHBoxLayout(gbRounding);
    lblRounding = new QLabel("Length Rounding:", gbRounding);
    rounding->addWidget(lblRounding);
    cmbRounding = new TTarnAdvRoundingCombo(gbRounding);
    cmbRounding->setObjectName("cmbRounding");
    // Gives the combo a list to start with. ShowDrawingProperties and rgUnitsClick load it again
    // to match the drawing's units.
    cmbRounding->LoadList(1);
    connect(cmbRounding, &QComboBox::activated, this,
            [this] { Guarded([&] { cmbRoundingCloseUp(); }); });
    rounding->addWidget(cmbRounding, 1);
    cbRoundUp = new TTarnAdvOfficeCheckBox("Round Up", gbRounding);
    connect(cbRoundUp, &QCheckBox::clicked, this, [this] { Guarded([&] { cbRoundUpClick(); }); });
    rounding->addWidget(cbRoundUp);
    grid->addWidget(gbRounding, 4, 0, 1, 3);
    lblScale = new QLabel("Scale:", props);
    lblScale->setProperty("helpContext", 6110);
    lblScale->setObjectName("lblScale");
    lblFactor = new QLabel("Factor:", props);
    lblFactor->setProperty("helpContext", 6110);
    lblFactor->setObjectName("lblFactor");
    grid->addWidget(lblScale, 5, 0, 1, 3);
    grid->addWidget(lblFactor, 6, 0, 1, 3);
    gbCAD = new TTarnAdvGroupBox(props);
    gbCAD->setProperty("helpContext", 6570);
    gbCAD->SetCaption("CAD");
    auto* cad = new QHBoxLayout(gbCAD);
    cbColor = new TTarnAdvOfficeCheckBox("Color", gbCAD);
    cbThickLines = new TTarnAdvOfficeCheckBox("Thick Lines", gbCAD);
    cbBonW = new TTarnAdvOfficeCheckBox("Black on White", gbCAD);
    for (TTarnAdvOfficeCheckBox* box : {cbColor, cbThickLines, cbBonW}) {
        cad->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box] { Guarded([&] { cbCADClick(box); }); });
    }
    gbCAD->setVisible(false);
    grid->addWidget(gbCAD, 7, 0, 1, 3);
    column->addWidget(props);
}

// Makes the toolbars but does not position them. The CAD and vector PDF bars start hidden, and
// ArrangeDrawingsToolbars leaves a hidden bar out of the row.
void TdlgAdvDwgMgr_OS::CreateToolbars()
{
    auto bar = [this](const char* name, const char* caption,
                      std::initializer_list<const char*> actions) {
        auto* toolbar = new TTarnAdvToolbar(caption, pnlDrawingsToolbars);
        toolbar->setObjectName(name);
        for (const char* action : actions)
            toolbar->addAction(Action(action));
        // The bar is in no layout, so it has to be given its size here; PlaceToolbar puts bars
        // side by side and wraps them at the panel's edge.
        toolbar->adjustSize();
        return toolbar;
    };
    atbHidden = bar("atbHidden", "Hidden", {"actShowHidden", "actDeleteAll", "actUndeleteAll"});
    atbDrawing = bar("atbDrawing", "Drawing",
                     {"actOpenDrawing", "actScaleDrawing", "actRotateDrawing", "actDrawingInfo"});
    atbZoom = bar("atbZoom", "Zoom",
                  {"actZoomInOut", "actPan", "actScrollBars", "actZoomSel", "actFitInWindow"});
    atbAnnotate =
        bar("atbAnnotate", "Annotate/Highlight",
            {"actAddComment", "actAddArrow", "actAddHighlightPolygon", "actAddHighlightCircleCR",
             "actAddHighlightCircle3Pt", "actAddHighlightRectangle", "actSelectObject"});
    // Built by hand because the layout label and combo come before the actions, which the helper
    // above cannot do.
    atbCAD = new TTarnAdvToolbar("CAD", pnlDrawingsToolbars);
    atbCAD->setProperty("helpContext", 6840);
    atbCAD->setObjectName("atbCAD");
    lblLayouts = new QLabel("Layouts:", atbCAD);
    lblLayouts->setProperty("helpContext", 4860);
    cmbLayouts = new QComboBox(atbCAD);
    cmbLayouts->setObjectName("cmbLayouts");
    cmbLayouts->setToolTip("Select layout");
    cmbLayouts->setProperty("helpContext", 4860);
    connect(cmbLayouts, &QComboBox::activated, this,
            [this] { Guarded([this] { cmbLayoutsChange(); }); });
    atbCAD->addWidget(lblLayouts);
    atbCAD->addWidget(cmbLayouts);
    for (const char* action : {"actLayers", "actShowLayers", "actHideEmpty", "actCADShowHatches"})
        atbCAD->addAction(Action(action));
    atbCAD->setVisible(false);
    // The layer actions are the same QAction objects as on the CAD bar, so their enabled and
    // checked states agree on both bars without further code.
    atbVectorPDF = bar("atbVectorPDF", "Vector PDF", {"actLayers", "actShowLayers"});
    const std::pair<TTarnAdvToolbar*, int> toolbarTopics[] = {{atbHidden, 6810},
                                                              {atbDrawing, 6820},
                                                              {atbZoom, 7080},
                                                              {atbAnnotate, 6830},
                                                              {atbVectorPDF, 6840}};
    for (const auto& [toolbar, topic] : toolbarTopics)
        toolbar->setProperty("helpContext", topic);
    atbVectorPDF->setVisible(false);
}

// The menu reuses the toolbar actions, so enabling an action applies to both places.
// PrepareContextMenu runs each time just before the menu opens, which is the point to adjust it to
// the current state.
void TdlgAdvDwgMgr_OS::CreatePopupMenu()
{
    popDrawing = new QMenu(this);
    popDrawing->addAction(Action("actAddArrow"));
    popDrawing->addAction(Action("actAddComment"));
    popHighlight = popDrawing->addMenu("Add Highlight");
    for (const char* name : {"actAddHighlightCircleCR", "actAddHighlightCircle3Pt",
                             "actAddHighlightPolygon", "actAddHighlightRectangle"})
        popHighlight->addAction(Action(name));
    popDrawing->addSeparator();
    popDrawing->addAction(Action("actClose"));
    popDrawing->addAction(Action("actCancelAnnotation"));
    popDrawing->addSeparator();
    for (const char* name :
         {"actSelectObject", "actEditObject", "actDeleteObject", "actMoveObject"})
        popDrawing->addAction(Action(name));
    popDrawing->addSeparator();
    popDrawing->addAction(Action("actFitInWindow"));
    popDrawing->addAction(Action("actZoomSel"));
    popLayersSeparator = popDrawing->addSeparator();
    // A separate menu entry with its own check mark that passes its click on to actShowLayers. Its
    // mark is not tied to that action's, so it has to be brought in line apart from it.
    popShowLayers = popDrawing->addAction("Show Layers");
    popShowLayers->setCheckable(true);
    connect(popShowLayers, &QAction::triggered, Action("actShowLayers"), &QAction::trigger);
    connect(popDrawing, &QMenu::aboutToShow, this,
            [this] { Guarded([&] { PrepareContextMenu(); }); });
}

// ---- Settings and styles ----------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::RestoreFormSettings()
{
    // The base settings come first and this page's follow. The key names must match those in
    // SaveFormSettings letter for letter; a key that differs would give the default on every start
    // without any error.
    TdlgAdvDwgMgr_Base::RestoreFormSettings();
    fListPanelWidth->SetWidth(fSaver->restoreInteger("List Panel Size", 330));
    fLayerPanelWidth->SetWidth(fSaver->restoreInteger("Layer Panel Width", 78));
    Action("actShowLayers")->setChecked(fSaver->restoreBool("Show Layer Panel", true));
    // Restoring the choice runs the action.
    Action("actShowHidden")->setChecked(fSaver->restoreBool("Show All Drawings", true));
    actShowHiddenExecute();
}

// Writes the counterparts of what RestoreFormSettings reads, under the same keys. A new setting
// has to be added in both methods.
void TdlgAdvDwgMgr_OS::SaveFormSettings()
{
    TdlgAdvDwgMgr_Base::SaveFormSettings();
    fSaver->saveInteger("List Panel Size", fListPanelWidth->Width());
    fSaver->saveInteger("Layer Panel Width", fLayerPanelWidth->Width());
    fSaver->saveBool("Show Layer Panel", Action("actShowLayers")->isChecked());
    fSaver->saveBool("Show All Drawings", Action("actShowHidden")->isChecked());
}

// Runs after the base has restyled the window and colours what this level adds. It needs all the
// toolbars and popDrawing to exist, so it must not be called before the constructor has made them.
void TdlgAdvDwgMgr_OS::ApplyStyle()
{
    TdlgAdvDwgMgr_Base::ApplyStyle();
    const TColor bar = DwgMgrToolbarColor(fStyle);
    atbHidden->SetBarColor(bar);
    atbDrawing->SetBarColor(bar);
    // The other bars copy the colour from atbDrawing after it has been set, so they show whatever
    // that bar holds.
    for (TTarnAdvToolbar* toolbar : {atbZoom, atbAnnotate, atbCAD, atbVectorPDF})
        toolbar->SetBarColor(atbDrawing->BarColor());
    if (DwgMgrListInWindowText(fStyle)) {
        QPalette palette = lbDrawings->palette();
        palette.setColor(QPalette::Text, ToQColor(clWindowText));
        lbDrawings->setPalette(palette);
    }
    StyleMenu(popDrawing);
    // The caption strips take the style's caption colours; other styles keep their own.
    const std::optional<TDwgMgrCaptionColors> caption = DwgMgrCaptionColors(fStyle);
    if (!caption)
        return;
    for (TTarnAdvToolbar* toolbar :
         {atbSetup, atbFinish, atbHidden, atbDrawing, atbZoom, atbAnnotate, atbCAD, atbVectorPDF}) {
        QPalette palette = toolbar->palette();
        // clNone means the style has no caption background of its own, so the bar's present one
        // stays and only the text colour changes.
        if (caption->Color != clNone)
            palette.setColor(QPalette::Button, ToQColor(caption->Color));
        palette.setColor(QPalette::ButtonText, ToQColor(caption->Text));
        toolbar->setPalette(palette);
    }
}

bool TdlgAdvDwgMgr_OS::DefaultCADColor() const
{
    return cbProjectCADColor->isChecked();
}
void TdlgAdvDwgMgr_OS::SetDefaultCADColor(bool v)
{
    cbProjectCADColor->setChecked(v);
}
bool TdlgAdvDwgMgr_OS::DefaultCADThickLines() const
{
    return cbProjectCADThick->isChecked();
}
void TdlgAdvDwgMgr_OS::SetDefaultCADThickLines(bool v)
{
    cbProjectCADThick->setChecked(v);
}
bool TdlgAdvDwgMgr_OS::DefaultCADBonW() const
{
    return cbProjectCADBonW->isChecked();
}
void TdlgAdvDwgMgr_OS::SetDefaultCADBonW(bool v)
{
    cbProjectCADBonW->setChecked(v);
}

// The colour is held in three places: the base field, the draw list and the annotations. All are
// written here so that they cannot differ; a new user of the colour has to be added here too.
void TdlgAdvDwgMgr_OS::SetSelectionColor(TColor value)
{
    TdlgAdvDwgMgr_Base::SetSelectionColor(value);
    DrawList->SelectionColor = value;
    Annotation1.SelectionColor = value;
}

// Follows the row that is current in the list box, not fDrawingIndex and not the list's own
// cursor. Those can differ for a moment, for example while ApplyToSelected steps through the
// drawings.
std::string TdlgAdvDwgMgr_OS::DrawingFileName() const
{
    return fList->getDrawingAndPath(ItemDrawing(CurrentItem()));
}

int TdlgAdvDwgMgr_OS::DrawingPage() const
{
    return fList->getPage(ItemDrawing(CurrentItem()));
}

std::string TdlgAdvDwgMgr_OS::getXRefSearchPaths(int ADrawingNo) const
{
    return fList->getXRefSearchPaths(ADrawingNo);
}

void TdlgAdvDwgMgr_OS::setXRefSearchPaths(int ADrawingNo, const std::string& Value)
{
    fList->setXRefSearchPaths(ADrawingNo, Value);
}

std::string TdlgAdvDwgMgr_OS::getDrawingInfo(int DrawingNo) const
{
    return fList->getDrawingInfo(DrawingNo);
}

void TdlgAdvDwgMgr_OS::setDrawingInfo(int DrawingNo, const std::string& Value)
{
    fList->setDrawingInfo(DrawingNo, Value);
}

void TdlgAdvDwgMgr_OS::ClearDrawingList()
{
    // The flag keeps the handlers quiet while the model and the list box are out of step. The
    // rollback restores its earlier value, not simply false, so nested use works, and it does so
    // after an exception as well.
    const QScopedValueRollback suppress(fInhibitChanges, true);
    fList->Empty();
    lbDrawings->clear();
}

void TdlgAdvDwgMgr_OS::Clear()
{
    ClearDrawingList();
    DXFViewer->SetFileNamePaged("", 0, nullptr);
}

// ---- Index conversions ------------------------------------------------------------------------

int TdlgAdvDwgMgr_OS::AbsoluteToVisible(int index)
{
    // The host has to supply both conversions. RefreshDrawingList depends on them as soon as
    // hidden drawings are left out, so without them this throws instead of going on with a wrong
    // index.
    if (!OnAbsoluteToVisible)
        throw eTarnMissingEvent("OnAbsoluteToVisible not assigned");
    // The host changes the index in place through the reference. It is this method's own copy, so
    // the caller's variable stays as it was and the result is returned.
    OnAbsoluteToVisible(index, this);
    return index;
}

int TdlgAdvDwgMgr_OS::VisibleToAbsolute(int index)
{
    if (!OnVisibleToAbsolute)
        throw eTarnMissingEvent("OnVisibleToAbsolute not assigned");
    OnVisibleToAbsolute(index, this);
    return index;
}

int TdlgAdvDwgMgr_OS::CurrentItem() const
{
    return lbDrawings->currentRow();
}

void TdlgAdvDwgMgr_OS::SetCurrentItem(int item)
{
    lbDrawings->setCurrentRow(item, QItemSelectionModel::ClearAndSelect);
}

// Each row carries its drawing number in Qt::UserRole, because row and drawing differ once hidden
// drawings are left out: with drawing 1 of 0 to 3 hidden, row 1 holds drawing 2. A row that does
// not exist gives -1, so callers must allow for that.
int TdlgAdvDwgMgr_OS::ItemDrawing(int item) const
{
    const QListWidgetItem* it = lbDrawings->item(item);
    return it ? it->data(Qt::UserRole).toInt() : -1;
}

// Makes the first entry the current row and then adds the rest to the selection, which leaves the
// current row alone. For rows 4, 1 and 2, row 4 is current and all three are selected. In the
// loop, rows that do not exist are skipped.
void TdlgAdvDwgMgr_OS::SelectItems(const std::vector<int>& items)
{
    lbDrawings->clearSelection();
    if (items.empty())
        return;
    lbDrawings->setCurrentRow(items.front(), QItemSelectionModel::ClearAndSelect);
    for (int item : items)
        if (QListWidgetItem* it = lbDrawings->item(item))
            it->setSelected(true);
}

// Counts at least 1, even with nothing selected. Code that must tell an empty selection from a
// single one, such as ShowDrawingProperties, asks the list box directly.
int TdlgAdvDwgMgr_OS::SelectedCount() const
{
    return std::max(1, static_cast<int>(lbDrawings->selectedItems().size()));
}

// GetCellCount raises an exception past the end of its table, and the drawing list can be longer
// than that table. A drawing without an entry counts as having no takeoff cells, and so does -1
// for no drawing.
int TdlgAdvDwgMgr_OS::CellCountOf(int drawing) const
{
    return drawing >= 0 && drawing < CellCountSize() ? GetCellCount(drawing) : 0;
}

// ---- The list ---------------------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::RefreshDrawingList()
{
    // Clearing and refilling the list box makes it change its current row several times. The flag
    // keeps handlers from taking those steps for choices by the user until the right row is set at
    // the end.
    const QScopedValueRollback suppress(fInhibitChanges, true);
    const bool showHidden = Action("actShowHidden")->isChecked();
    lbDrawings->clear();
    const QIcon shown = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon hidden = style()->standardIcon(QStyle::SP_DialogDiscardButton);
    for (int i = 0; i < fList->Count(); ++i) {
        const bool isHidden = fList->getHidden(i);
        if (!showHidden && isHidden)
            continue;
        auto* item = new QListWidgetItem(isHidden ? hidden : shown,
                                         ToQString(fList->getDrawing_Page(i)), lbDrawings);
        // The drawing number travels with the row. ItemDrawing reads it back, which keeps the rest
        // of the page right when hidden drawings are missing from the rows.
        item->setData(Qt::UserRole, i);
    }
    int i = DrawingIndex();
    // With hidden drawings listed, row and drawing number are the same and no conversion is
    // needed. Otherwise i becomes a row: with drawing 1 of 0 to 3 hidden, drawing 3 stands in row
    // 2. A current drawing that is itself hidden has no row, so the first visible one is taken.
    if (showHidden) {
        fList->SetDrawingIndex(i);
    } else {
        i = fList->getHidden(i) ? 0 : AbsoluteToVisible(i);
        // The list's cursor needs a number in the whole list, so the row is turned back into one.
        // This also moves the cursor off a hidden drawing to the one that replaces it.
        fList->SetDrawingIndex(VisibleToAbsolute(i));
    }
    const bool any = lbDrawings->count() > 0;
    // Needs the hidden drawings on display as well as a list that is not empty, whereas the two
    // actions below only need a row.
    Action("actDeleteAll")->setEnabled(any && showHidden);
    Action("actDrawingInfo")->setEnabled(any);
    Action("actUndeleteAll")->setEnabled(any);
    // A row outside the list falls back to 0, so a drawing number left over from a longer list
    // still ends on a row if there is one.
    SetCurrentItem(i >= 0 && i < lbDrawings->count() ? i : 0);
}

// The base field must be written first, because RefreshDrawingList reads it through DrawingIndex()
// to choose the row. The row is then worked out as in the refresh: the number itself when hidden
// drawings are listed, the host's conversion otherwise.
void TdlgAdvDwgMgr_OS::SetDrawingIndex(int value)
{
    TdlgAdvDwgMgr_Base::SetDrawingIndex(value);
    RefreshDrawingList();
    const int item = Action("actShowHidden")->isChecked() ? value : AbsoluteToVisible(value);
    if (item >= 0 && item < lbDrawings->count())
        SetCurrentItem(item);
    ShowSelectedDrawing(false);
}

// Serves mouse clicks and, through the event filter, the navigation keys. fListEnterItem remembers
// the row of the last real choice; under the help cursor the list box has already moved, so the
// row is set back and the drawing shown stays the same.
void TdlgAdvDwgMgr_OS::lbDrawingsClick()
{
    if (ShowContextHelp(6040)) {
        SetCurrentItem(fListEnterItem);
        return;
    }
    fListEnterItem = CurrentItem();
    Guarded([this] { ShowSelectedDrawing(false); });
}

// ---- Properties -------------------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::UpdatePathBox()
{
    const int i = fList->DrawingNo();
    const std::string folder = ExtractFilePath(fList->getDrawingAndPath(i));
    // The tooltip holds the whole folder and is also the source ElidePathText shortens from.
    // Shortening the box's own text instead would lose more of the path with every resize.
    edPath->setToolTip(ToQString(folder));
    ElidePathText();
}

void TdlgAdvDwgMgr_OS::ElidePathText()
{
    const QFontMetrics metrics(edPath->font());
    edPath->setText(
        metrics.elidedText(edPath->toolTip(), Qt::ElideMiddle, std::max(0, edPath->width() - 4)));
}

void TdlgAdvDwgMgr_OS::DisplayScaleandFactor()
{
    // The values ending in _Dwg belong to the drawing at the list's cursor, so the cursor has to
    // stand on the drawing to be described. ApplyToSelected puts it back before its callers come
    // here.
    const int i = fList->DrawingNo();
    const TDwgMgrScaleTexts texts = DwgMgrScaleTexts(
        DrawingFileType(fList->getDrawingFileName(i)), fList->Units_Dwg(), fList->DualScale_Dwg(),
        fList->Scale_Dwg(), fList->ScaleY_Dwg(), fList->Factor_Dwg(), fList->FactorY_Dwg());
    lblScale->setText(ToQString(texts.Scale));
    lblFactor->setText(ToQString(texts.Factor));
}

// Copies the drawing at the list's cursor into the controls. The flag is raised throughout because
// setting the description fires textChanged, and the handler would otherwise store the text for
// the pending drawing, which may still be the previous one.
void TdlgAdvDwgMgr_OS::ShowDrawingProperties(bool Enable)
{
    const QScopedValueRollback suppress(fInhibitChanges, true);
    QAction* info = Action("actDrawingInfo");
    // Information about a drawing needs exactly one selected. The viewing actions in the loop
    // below take their state from this one, so they are switched off too when several drawings are
    // selected.
    info->setEnabled(Enable && lbDrawings->selectedItems().size() == 1);
    for (const char* name :
         {"actFitInWindow", "actPan", "actZoomInOut", "actZoomSel", "actScrollBars"})
        Action(name)->setEnabled(info->isEnabled());
    const int i = fList->DrawingNo();
    UpdatePathBox();
    edDescription->setText(ToQString(fList->Description()));
    lbDrawings->setToolTip(ToQString(fList->getDrawing_Page(i)));
    cbHidden->setChecked(fList->Hide());
    cbHidden->setEnabled(Enable);
    ApplyScaleRotateRule();
    // The item is remembered as well as shown: rgUnitsClick returns to it when a click only asked
    // for help. The rounding list is loaded for these units before the drawing's rounding is
    // selected in it.
    fDrawingUnitsItem = UnitsToIndex(fList->Units_Dwg());
    rgUnits->SetItemIndex(fDrawingUnitsItem);
    cmbRounding->LoadList(UnitsFromIndex(fDrawingUnitsItem));
    cmbRounding->SetRounding(fList->Rounding_Dwg());
    cbRoundUp->setChecked(fList->RoundUp_Dwg());
    cbColor->setChecked(fList->ShowColors_Dwg());
    cbThickLines->setChecked(fList->ShowThickLines_Dwg());
    cbBonW->setChecked(fList->WhiteBackground_Dwg());
    cbDualScale->setChecked(fList->DualScale_Dwg());
    DisplayScaleandFactor();
}

// Collects what the rules in DwgMgrRules decide on: whether a viewer is chosen and how many
// takeoff cells the drawing has. Rotating also depends on the file type and on the number of
// selected drawings.
void TdlgAdvDwgMgr_OS::ApplyScaleRotateRule()
{
    const int i = fList->DrawingNo();
    const bool viewer = fSelectedViewer != nullptr;
    Action("actScaleDrawing")->setEnabled(DwgMgrScaleAllowed(viewer, CellCountOf(i)));
    Action("actRotateDrawing")
        ->setEnabled(DwgMgrRotateAllowed(viewer, CellCountOf(i),
                                         DrawingFileType(fList->getDrawingFileName(i)),
                                         static_cast<int>(lbDrawings->selectedItems().size())));
}

void TdlgAdvDwgMgr_OS::EnableDrawingControls(bool E)
{
    rgUnits->setEnabled(E);
    cmbRounding->setEnabled(E);
    cbRoundUp->setEnabled(E);
    cbDualScale->setEnabled(E && cbUseDualScales->isChecked());
    // The three CAD boxes do not follow E; they depend on whether the DXF viewer is the selected
    // one. The cast brings both pointers to the same type, and the null test covers the time
    // before a viewer is chosen.
    const bool cad =
        fSelectedViewer != nullptr && fSelectedViewer == static_cast<TTarnCustomViewer*>(DXFViewer);
    for (QCheckBox* box : {cbColor, cbThickLines, cbBonW})
        box->setEnabled(cad);
}

void TdlgAdvDwgMgr_OS::UpdateDualScaleBox()
{
    cbDualScale->setEnabled(cbUseDualScales->isChecked());
}

// Runs a change once for the current drawing and once for each other selected one. The list's
// setters work on the drawing at its cursor, so the cursor is moved before each call and put back
// afterwards. With drawings 2, 5 and 7 selected and 5 current, 5 comes first and then 2 and 7.
// Drawings already changed stay changed if a later one fails.
void TdlgAdvDwgMgr_OS::ApplyToSelected(const std::function<void(int drawing)>& apply)
{
    const QScopedValueRollback skip(fSkipSave, true);
    const int current = ItemDrawing(CurrentItem());
    const int cursor = fList->DrawingNo();
    try {
        if (current >= 0) {
            fList->SetDrawingIndex(current);
            apply(current);
        }
        for (QListWidgetItem* item : lbDrawings->selectedItems()) {
            const int drawing = item->data(Qt::UserRole).toInt();
            // The current drawing has had its turn above, so it is not changed a second time when
            // it is also part of the selection.
            if (drawing == current)
                continue;
            fList->SetDrawingIndex(drawing);
            apply(drawing);
        }
    } catch (...) {
        // A change that fails leaves the list's cursor where it was.
        fList->SetDrawingIndex(cursor);
        throw;
    }
    fList->SetDrawingIndex(cursor);
    lbDrawings->viewport()->update();
}

void TdlgAdvDwgMgr_OS::rgUnitsClick()
{
    if (fInhibitChanges)
        return;
    // The group has already moved to the clicked item, so the help check must come before
    // fDrawingUnitsItem is overwritten; that field is what the group goes back to.
    if (HelpInstead(6550, rgUnits, fDrawingUnitsItem))
        return;
    fDrawingUnitsItem = rgUnits->ItemIndex();
    const int units = UnitsFromIndex(fDrawingUnitsItem);
    cmbRounding->LoadList(units);
    // The units are read once and captured by value, so every selected drawing gets the same ones
    // whatever it had before.
    ApplyToSelected([this, units](int) { fList->SetUnits(units); });
    DisplayScaleandFactor();
}

void TdlgAdvDwgMgr_OS::cmbRoundingCloseUp()
{
    if (fInhibitChanges)
        return;
    // HelpInstead handles check boxes and radio groups only, so the combo is put back by hand to
    // the rounding stored for the drawing at the list's cursor.
    if (ShowContextHelp(6560)) {
        cmbRounding->SetRounding(fList->Rounding_Dwg());
        return;
    }
    const int rounding = cmbRounding->Rounding();
    ApplyToSelected([this, rounding](int) { fList->SetRounding(rounding); });
}

void TdlgAdvDwgMgr_OS::cbRoundUpClick()
{
    if (fInhibitChanges || HelpInstead(6560, cbRoundUp))
        return;
    // Read after the help check, since that may have set the box back. From here on the state is
    // what the user chose, and it goes to all selected drawings alike, even those that had it
    // already.
    const bool v = cbRoundUp->isChecked();
    ApplyToSelected([this, v](int) { fList->SetRoundUp(v); });
}

void TdlgAdvDwgMgr_OS::cbDualScaleClick()
{
    if (fInhibitChanges || HelpInstead(6100, cbDualScale))
        return;
    const bool v = cbDualScale->isChecked();
    ApplyToSelected([this, v](int) { fList->SetDualScale(v); });
    // The scale texts depend on the dual scale setting, so they are written again once the list
    // holds the new value.
    DisplayScaleandFactor();
}

// One handler serves the three CAD boxes and tells them apart by pointer; the last branch stands
// for cbBonW. A fourth box would need a branch of its own in both chains below.
void TdlgAdvDwgMgr_OS::cbCADClick(TTarnAdvOfficeCheckBox* box)
{
    if (fInhibitChanges || HelpInstead(6570, box))
        return;
    const bool v = box->isChecked();
    ApplyToSelected([this, box, v](int) {
        if (box == cbColor)
            fList->SetShowColors(v);
        else if (box == cbThickLines)
            fList->SetShowThickLines(v);
        else
            fList->SetWhiteBackground(v);
    });
    // The list gets the setting for every selected drawing, while the viewer shows one drawing and
    // is told once, after the list has accepted the change.
    if (box == cbColor)
        DXFViewer->SetDisplayColor(v);
    else if (box == cbThickLines)
        DXFViewer->SetDisplayWeighted(v);
    else
        DXFViewer->SetDisplayWhiteBackground(v);
}

void TdlgAdvDwgMgr_OS::cbHiddenClick()
{
    if (fInhibitChanges || HelpInstead(6070, cbHidden))
        return;
    const bool v = cbHidden->isChecked();
    ApplyToSelected([this, v](int) { fList->SetHide(v); });
    // While hidden drawings are listed no row disappears, so rebuilding the list is enough to show
    // the new icon. Only when they are left out does another drawing have to take over.
    if (Action("actShowHidden")->isChecked()) {
        cbHidden->setEnabled(true);
        RefreshDrawingList();
        return;
    }
    // Taken before the list is cleared, as the row is lost with it. The row, not the drawing
    // number, decides what comes next, so the selection stays in place when its drawing goes.
    const int position = CurrentItem();
    fDrawingIndex = ItemDrawing(position);
    {
        const QScopedValueRollback suppress(fInhibitChanges, true);
        lbDrawings->clear();
    }
    // The drawing at the same position (or the new last one) becomes current.
    int visible = 0;
    // Walks the drawings still visible and looks for the one that now has the old row. With
    // drawings 0 to 4 listed, row 1 current and drawings 1 and 2 just hidden, 0, 3 and 4 remain
    // and row 1 gives drawing 3. If drawing 4 in row 4 is hidden instead, no drawing has that row,
    // next stays -1 and last is 3.
    int next = -1;
    int last = -1;
    for (int i = 0; i < fList->Count(); ++i) {
        if (fList->getHidden(i))
            continue;
        if (visible == position)
            next = i;
        last = i;
        ++visible;
    }
    // Set before the refresh, which reads it to choose the list's cursor and the current row. When
    // no drawing is visible at all, 0 is used.
    fDrawingIndex = next >= 0 ? next : std::max(last, 0);
    RefreshDrawingList();
    // Keeps the row inside the shortened list: an old row 4 with four rows left becomes 3. An
    // empty list gives -1, which means no current row.
    SetCurrentItem(std::min(position, lbDrawings->count() - 1));
    ShowSelectedDrawing(false);
}

// Only warns. The key itself is kept out of the field by the event filter, which calls this and
// then takes the event.
void TdlgAdvDwgMgr_OS::edDescriptionKeyPress(QChar key)
{
    if (key == ',')
        ShowMessage("Description", "Commas are not allowed in the description.", mtWarning,
                    TMsgDlgButtons{mbOK});
}

// Stores each edit at once for fPendingDrawing, which can differ from the row now current. Commas
// that got past the key filter are removed first, so pasting "Plan, Level 2" stores "Plan Level
// 2". The corrected text is set with the flag raised, or textChanged would call this method again.
void TdlgAdvDwgMgr_OS::edDescriptionChange()
{
    if (fInhibitChanges || fPendingDrawing < 0)
        return;
    QString text = edDescription->text();
    if (text.contains(',')) {
        text.remove(',');
        const QScopedValueRollback suppress(fInhibitChanges, true);
        edDescription->setText(text);
    }
    fList->setDescription(fPendingDrawing, FromQString(text));
}

bool TdlgAdvDwgMgr_OS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edDescription && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == ",") {
            Guarded([this] { edDescriptionKeyPress(','); });
            return true;
        }
    }
    if (watched == edPath && event->type() == QEvent::Resize) {
        // The folder is shortened again for the new width.
        ElidePathText();
    }
    // On release the list box has already handled the press and moved its current row, so
    // lbDrawingsClick finds the new one. The event is not taken and goes on to the list box as
    // usual.
    if (watched == lbDrawings && event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            Guarded([this] { lbDrawingsClick(); });
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::Resize && (watched == static_cast<QObject*>(LEADViewer) ||
                                            watched == static_cast<QObject*>(DXFViewer))) {
        // After the viewer itself has laid out its drawing area for the new size.
        QPointer<TTarnCustomViewer> viewer(
            static_cast<TTarnCustomViewer*>(static_cast<QWidget*>(watched)));
        // The call runs later, when the viewer may be gone: the QPointer is then null and nothing
        // happens. Passing this as context makes Qt drop the call if the manager itself is deleted
        // first.
        QMetaObject::invokeMethod(
            this,
            [this, viewer] {
                if (viewer)
                    Guarded([&] { ViewerResized(viewer); });
            },
            Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // RouteMouseWheel is given a point in the manager's own coordinates, while the event may
        // come from any widget in the window, so the position is converted by way of the screen.
        const QPoint client = mapFromGlobal(wheel->globalPosition().toPoint());
        bool routed = false;
        // A wheel that fails is still taken: the viewer under it must not scroll as well.
        if (!Guarded([&] { routed = RouteMouseWheel(client, wheel->angleDelta().y()); }) || routed)
            return true;
    }
    return TdlgAdvDwgMgr_Base::eventFilter(watched, event);
}

// ---- Toolbars and pages -----------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::ArrangeDrawingsToolbars()
{
    // The next free place is handed from bar to bar, so the order of the calls is the order on
    // screen. PlaceToolbar moves it on and starts a new row when the panel's width is used up.
    QPoint pos(1, 1);
    for (QWidget* bar : {static_cast<QWidget*>(atbHidden), static_cast<QWidget*>(atbDrawing),
                         static_cast<QWidget*>(atbZoom), static_cast<QWidget*>(atbAnnotate)})
        PlaceToolbar(bar, pnlDrawingsToolbars, pos);
    for (TTarnAdvToolbar* bar : {atbCAD, atbVectorPDF})
        if (!bar->isHidden())
            PlaceToolbar(bar, pnlDrawingsToolbars, pos);
    // The setup and finish bars are shared with the Project page, so they are placed here only
    // while this page is the current one.
    if (pcMain->currentWidget() == tsDrawings) {
        PlaceToolbar(atbSetup, pnlDrawingsToolbars, pos);
        PlaceToolbar(atbFinish, pnlDrawingsToolbars, pos);
    }
}

// Takes over the takeoff window's keys for the actions that have a counterpart there. The left
// name is the caption of an action here, the right one the name the host is asked for. Without
// OnGetShortcut all keys stay as they are.
void TdlgAdvDwgMgr_OS::SetShortcutsToTakeoffWindow()
{
    if (!OnGetShortcut)
        return;
    const std::pair<const char*, const char*> pairs[] = {
        {"Fit in Window", "actZoomMax"}, {"Zoom to Selection", "actZoomSelection"},
        {"Add Comment", "actAnnotate"},  {"Select Object", "actSelectObject"},
        {"Polygon", "actHighlight"},     {"E&xit (OK)", "actClose"},
        {"Close (Cancel)", "actCancel"},
    };
    for (const auto& [caption, takeoffName] : pairs) {
        int value = 0;
        OnGetShortcut(takeoffName, value, this);
        // A result of 0 means the takeoff window has no key for it, so the manager's own shortcut
        // is kept.
        if (value == 0)
            continue;
        // The key is first removed from every action that holds it. Dispatch gives a key to the
        // first holder in the list, so an earlier action that kept it would hide the new owner. If
        // two pairs yield the same key, the later pair gets it.
        for (QAction* other : Actions().Actions())
            if (ActionShortCut(*other) == value)
                SetActionShortCut(*other, 0);
        SetActionShortCut(*ActionByCaption(caption), static_cast<TShortCut>(value));
    }
}

void TdlgAdvDwgMgr_OS::EnterDrawingsPage()
{
    FitViewerOnShow();
    // With no drawings the only useful step is to load one, so the focus goes to that button. The
    // early return also protects the code below, which relies on a current item.
    if (lbDrawings->count() == 0) {
        if (QWidget* load = atbDrawing->widgetForAction(Action("actOpenDrawing")))
            load->setFocus();
        return;
    }
    if (CurrentItem() < 0)
        SetCurrentItem(0);
    lbDrawings->currentItem()->setSelected(true);
    lbDrawings->setFocus();
    // The drawing is loaded only if none has been shown yet, so coming back to the page does not
    // load it again.
    if (!fShown)
        ShowSelectedDrawing(false);
}

// The annotation dialog stores its own settings, so each change of the settings location has to
// reach it too. The three setters below keep the same rule.
void TdlgAdvDwgMgr_OS::SetINIFile(const std::string& value)
{
    TdlgAdvDwgMgr_Base::SetINIFile(value);
    fAnnotateDlg->SetINIFile(value);
}

void TdlgAdvDwgMgr_OS::SetINISection(const std::string& value)
{
    TdlgAdvDwgMgr_Base::SetINISection(value);
    // The dialog gets a section of its own next to the manager's, so their keys cannot clash:
    // "Drawing Manager" becomes "Drawing Manager Annotation Dialog".
    fAnnotateDlg->SetINISection(value + " Annotation Dialog");
}

void TdlgAdvDwgMgr_OS::SetRegKey(const std::string& value)
{
    TdlgAdvDwgMgr_Base::SetRegKey(value);
    fAnnotateDlg->SetRegKey(value);
}

void TdlgAdvDwgMgr_OS::SetUseINI(bool value)
{
    TdlgAdvDwgMgr_Base::SetUseINI(value);
    fAnnotateDlg->SetUseINI(value);
}

// Gives the viewers and the annotation dialog their settings file, fonts and help file before the
// base does its part of showing the window.
void TdlgAdvDwgMgr_OS::FormShow()
{
    for (TTarnCustomViewer* viewer : {static_cast<TTarnCustomViewer*>(LEADViewer),
                                      static_cast<TTarnCustomViewer*>(DXFViewer)}) {
        viewer->SetUseRegistry(false);
        viewer->SetININame(GetINIFile());
        viewer->SetFont(const_cast<QFont*>(&font()));
    }
    fAnnotateDlg->SetFont(&font());
    fAnnotateDlg->AnnotationFont = FromQFont(font(), clBlack);
    fAnnotateDlg->HelpFile = HelpFile;
    TdlgAdvDwgMgr_Base::FormShow();
    // A viewer is needed even before a drawing is chosen, so the LEAD viewer stands in. fShown is
    // cleared after the choice, so that EnterDrawingsPage still loads the first drawing.
    if (!fSelectedViewer) {
        SetSelectedViewer(LEADViewer);
        fShown = false;
    }
    FitViewerOnShow();
    // Loading the drawing and setting the focus wait for this posted message, which event()
    // handles once the event loop gets to it, after the present show handling has returned.
    PostMessage(this, ShownMessage, 0, 0);
}

bool TdlgAdvDwgMgr_OS::event(QEvent* event)
{
    if (event->type() == TPostedMessage::EventType(ShownMessage)) {
        if (pcMain->currentWidget() == tsDrawings)
            Guarded([this] { EnterDrawingsPage(); });
        // Raised whichever page is current, and only after EnterDrawingsPage has finished.
        fSkipSave = true;
        return true;
    }
    return TdlgAdvDwgMgr_Base::event(event);
}

// Edits to the pending drawing that are not yet in the list are stored only on OK. This happens
// before the base closes the window, while the controls still hold their values. With any other
// result, or with no pending drawing, only the base part runs.
void TdlgAdvDwgMgr_OS::FormClose(int result)
{
    if (result == 1 && fPendingDrawing >= 0) {
        StorePendingComments();
        fList->setDescription(fPendingDrawing, FromQString(edDescription->text()));
        SaveDrawingChanges(fPendingDrawing);
    }
    TdlgAdvDwgMgr_Base::FormClose(result);
}

} // namespace tarn
