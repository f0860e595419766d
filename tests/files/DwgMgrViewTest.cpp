// The manager's view tools: mouse tool codes, fit, zoom to selection, the mouse wheel, the
// layer panel, layouts and hatches, and their toolbars in a narrow window.

#include "tests/display/layers/LayerNameRows.h"
#include "tests/files/DwgMgrTestSupport.h"

#include "display/TarnCursors.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/cad/TarnsgImage.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/raster/TarnPaintBox.h"
#include "platform/cad/TsgCADImage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace tarn {
namespace {

using testing_support::DwgMgrFixture;

// Gives each test a shown window over three drawings in a fixed order: index 0 is a one-page TIFF
// of 120 by 90, index 1 a PDF and index 2 a DXF with the layers Walls and Doors. The tests pass
// these bare indices to Show, so a drawing added before or between them would shift their meaning.
class DwgMgrViewTest : public DwgMgrFixture {
protected:
    DwgMgrViewTest()
    {
        AddTiff("a.tif");
        AddPdf("plan.pdf");
        AddDxf("site.dxf");
        ShowWindow();
        mgr.pcMain->setCurrentWidget(mgr.tsDrawings);
        // Lets Qt handle the page change before a test maps points or asks whether a widget is
        // visible.
        QApplication::processEvents();
    }
    QAction* A(const char* name) const { return mgr.Action(name); }
    // Reads the codes in the order plain, Shift, Ctrl, Ctrl+Shift; the expected arrays below rely
    // on that order.
    std::array<int, 4> CadTools() const
    {
        const TTarnsgImage& image = *mgr.DXFViewer->TarnImage();
        return {image.Tool(), image.ToolShift(), image.ToolControl(), image.ToolControlShift()};
    }
    TTarnDrawingListOS& List() { return mgr.PrivateList(); }
};

TEST_F(DwgMgrViewTest, ZoomToggleButtonsGiveTheMouseToolsTheirCodes)
{
    Show(2);
    ASSERT_EQ(static_cast<TTarnCustomViewer*>(mgr.DXFViewer), mgr.SelectedViewer());
    // The last code is 0 right after selection but 1 once a tool has been switched off again, so
    // the two states without a checked tool are not the same.
    EXPECT_EQ((std::array<int, 4>{0, 1, 3, 0}), CadTools()) << "as the viewer is selected";
    const struct {
        const char* Action;
        bool ZoomInOut, Pan, ZoomSel;
        std::array<int, 4> Tools;
    } steps[] = {
        {"actPan", false, true, false, {3, 3, 3, 3}},
        {"actZoomInOut", true, false, false, {1, 1, 1, 1}},
        {"actZoomInOut", false, false, false, {0, 1, 3, 1}},
        {"actZoomSel", false, false, true, {2, 2, 2, 2}},
        {"actPan", false, true, false, {3, 3, 3, 3}},
    };
    // The rows run in sequence on one manager, each starting from the state the row before left.
    // The first actZoomInOut takes over from Pan, and the second releases it, giving 0, 1, 3, 1.
    // Reordering rows changes what they expect.
    for (const auto& s : steps) {
        A(s.Action)->trigger();
        EXPECT_EQ(s.ZoomInOut, A("actZoomInOut")->isChecked()) << s.Action;
        EXPECT_EQ(s.Pan, A("actPan")->isChecked()) << s.Action;
        EXPECT_EQ(s.ZoomSel, A("actZoomSel")->isChecked()) << s.Action;
        EXPECT_EQ(s.Tools, CadTools()) << s.Action;
        EXPECT_EQ(s.ZoomSel, mgr.DXFViewer->ZoomRectangle()) << s.Action;
    }
    // The last row left Pan checked, so fitting has a tool to release here; the codes end as they
    // do after a tool is toggled off.
    A("actFitInWindow")->trigger();
    EXPECT_FALSE(A("actZoomInOut")->isChecked());
    EXPECT_FALSE(A("actPan")->isChecked());
    EXPECT_FALSE(A("actZoomSel")->isChecked());
    EXPECT_EQ((std::array<int, 4>{0, 1, 3, 1}), CadTools());
}

TEST_F(DwgMgrViewTest, ZoomToSelectionActsForOneZoomOnly)
{
    Show(0);
    A("actZoomSel")->trigger();
    ASSERT_TRUE(A("actZoomSel")->isChecked());
    // Zooms the viewer directly at the middle of the 120 by 90 page, without a mouse drag; the
    // zoom itself has to uncheck the action.
    mgr.LEADViewer->ZoomCenter(60, 45, 800);
    EXPECT_FALSE(A("actZoomSel")->isChecked());
    // The radius shrinks as the zoom grows: at 2 screen pixels per drawing unit, 8 pixels would be
    // 4 units. A value below 8 thus shows that the page is magnified.
    EXPECT_GT(mgr.Annotation1.SelectionRadius, 0) << "8 screen pixels in drawing units";
    EXPECT_LT(mgr.Annotation1.SelectionRadius, 8);
}

TEST_F(DwgMgrViewTest, TheWheelReachesTheRasterViewerAtItsDrawingPoint)
{
    Show(0);
    const TPoint s = Screen(60, 45);
    // Three coordinate systems meet here: Screen answers in the paint box's, RouteMouseWheel takes
    // the manager's, and WheelMousePos is compared in the viewer's own.
    const QPoint client = mgr.LEADViewer->PaintBox()->mapTo(&mgr, QPoint(s.X, s.Y));
    const QPoint viewerPoint = mgr.LEADViewer->mapFrom(&mgr, client);
    EXPECT_TRUE(mgr.RouteMouseWheel(client, -120));
    // The count is signed: one notch of -120 takes it from 0 to -1.
    EXPECT_EQ(-1, mgr.LEADViewer->WheelCount());
    EXPECT_EQ(viewerPoint.x(), mgr.LEADViewer->WheelMousePos().X);
    EXPECT_EQ(viewerPoint.y(), mgr.LEADViewer->WheelMousePos().Y);
    const QPoint overList = mgr.lbDrawings->mapTo(&mgr, QPoint(5, 5));
    EXPECT_FALSE(mgr.RouteMouseWheel(overList, -120));
    Show(2);
    EXPECT_FALSE(mgr.RouteMouseWheel(client, -120)) << "only the raster/PDF viewer";
}

TEST_F(DwgMgrViewTest, TheLayerPanelServesCadAndVectorPdfPagesAndWritesTheirTexts)
{
    Show(0);
    EXPECT_FALSE(mgr.LayerPanelShown()) << "a raster drawing";
    // Emitting the signal runs the menu's preparation without opening a popup; the visibility of
    // the layer entries is read after it.
    emit mgr.popDrawing->aboutToShow();
    EXPECT_FALSE(mgr.popShowLayers->isVisible()) << "no layer entries for a raster drawing";
    EXPECT_FALSE(mgr.popLayersSeparator->isVisible());
    Show(1);
    // Compares with the viewer's own answer instead of a fixed value, so the check holds whether
    // or not the page is loaded as vector.
    EXPECT_EQ(mgr.LEADViewer->IsVector(), mgr.LayerPanelShown()) << "a vector PDF page";
    Show(2);
    ASSERT_TRUE(mgr.LayerPanelShown());
    EXPECT_FALSE(A("actLayers")->isEnabled()) << "while Show Layers is checked";
    emit mgr.popDrawing->aboutToShow();
    EXPECT_TRUE(mgr.popShowLayers->isVisible());
    EXPECT_TRUE(mgr.popLayersSeparator->isVisible());
    EXPECT_TRUE(mgr.popShowLayers->isChecked());

    // The panel lists the two layers with entities; their characters follow the clicks.
    mgr.LayerPanel->ShowClick(false);
    // LayersVisible and LayersFrozen are read from the list's current drawing, so the CAD entry is
    // made current first.
    List().SetDrawingIndex(2);
    const std::string hidden = List().LayersVisible();
    // Hiding both layers must leave exactly two '0' characters, one each for Walls and Doors.
    EXPECT_EQ(2, std::count(hidden.begin(), hidden.end(), '0')) << hidden;
    mgr.LayerPanel->ShowClick(true);
    const std::string shown = List().LayersVisible();
    EXPECT_EQ(0, std::count(shown.begin(), shown.end(), '0')) << shown;
    mgr.LayerPanel->FreezeClick(true);
    // The two strings have opposite senses: '0' marks a hidden layer in LayersVisible, while '1'
    // marks a frozen one in LayersFrozen.
    EXPECT_NE(std::string::npos, List().LayersFrozen().find('1')) << List().LayersFrozen();
    Screenshot("DwgMgrLayers");
    // The narrow panel shortens a name on its one line rather than breaking it.
    EXPECT_EQ(std::vector<std::string>(), test::LayerNamesNotOnOneLine(*mgr.LayerPanel->Grid));

    // The panel's help button shows the topic of CAD layers without the help cursor.
    mgr.LayerPanel->OnHelpClick(mgr.LayerPanel);
    ASSERT_EQ(1u, help.Calls.size());
    EXPECT_EQ(3650, help.Calls[0].Context);

    // Closing the panel unchecks "Show Layers"; "Layers..." follows the next toggle.
    mgr.LayerPanel->OnCloseClick(mgr.LayerPanel);
    EXPECT_FALSE(A("actShowLayers")->isChecked());
    EXPECT_FALSE(mgr.LayerPanelShown());
    EXPECT_FALSE(A("actLayers")->isEnabled());
    A("actShowLayers")->trigger();
    EXPECT_TRUE(mgr.LayerPanelShown());
    // The first trigger brought the panel back and this one hides it; only now is actLayers
    // enabled, which closing the panel by its own button did not do.
    A("actShowLayers")->trigger();
    EXPECT_TRUE(A("actLayers")->isEnabled());

    // Setting the same value twice must not flip it back, and the panel and the manager must agree
    // afterwards.
    mgr.SetHideEmptyLayers(false);
    mgr.SetHideEmptyLayers(false);
    EXPECT_FALSE(mgr.LayerPanel->HideEmptyLayers());
    EXPECT_FALSE(mgr.HideEmptyLayers());
}

// Has its own fixture because DwgMgrViewTest shows the window in its constructor, before a test
// body could write the settings file.
class DwgMgrLayerWidthTest : public DwgMgrFixture {};

// The layer panel's stored width is the panel's when a CAD drawing shows it, and stays stored
// when the manager closes on a drawing without layers (its panel hidden).
TEST_F(DwgMgrLayerWidthTest, TheStoredLayerPanelWidthOutlivesAHiddenPanel)
{
    testing_support::WriteAll(Path("SirvellaXL.ini"),
                              "[Drawing Manager]\r\nTop=0\r\nLeft=0\r\nWidth=1400\r\n"
                              "Height=900\r\nLayer Panel Width=300\r\n");
    // There is no PDF here, so the CAD drawing is index 1, not 2.
    AddTiff("a.tif");
    AddDxf("site.dxf");
    ShowWindow();
    mgr.pcMain->setCurrentWidget(mgr.tsDrawings);
    QApplication::processEvents();
    Show(1);
    QApplication::processEvents();
    ASSERT_TRUE(mgr.LayerPanelShown());
    Screenshot("DwgMgrLayerPanelWidth");
    auto* splitter = qobject_cast<QSplitter*>(mgr.LayerPanel->parentWidget());
    ASSERT_NE(nullptr, splitter);
    const QImage grab = mgr.grab().toImage();
    EXPECT_EQ(grab.width(), mgr.width());
    // Measures the width on screen, from the panel's left edge to the splitter handle after it: a
    // panel starting at x = 10 needs its handle at 310.
    EXPECT_EQ(300, splitter->handle(1)->mapTo(&mgr, QPoint(0, 0)).x() -
                       mgr.LayerPanel->mapTo(&mgr, QPoint(0, 0)).x());
    // Hides the panel before the manager closes, so the width written by then cannot simply be
    // that of a visible panel.
    Show(0);
    QApplication::processEvents();
    EXPECT_FALSE(mgr.LayerPanelShown());
    mgr.done(1);
    const std::string ini = testing_support::ReadAll(Path("SirvellaXL.ini"));
    EXPECT_NE(std::string::npos, ini.find("Layer Panel Width=300")) << ini;
}

TEST_F(DwgMgrViewTest, LayoutAndHatchesChosenForACadDrawingAreStoredInItsEntry)
{
    Show(2);
    ASSERT_GE(mgr.cmbLayouts->count(), 1);
    EXPECT_FALSE(mgr.cmbLayouts->isHidden());
    List().SetDrawingIndex(2);
    // Stores a different index first, so that the 0 read below must come from the change handler
    // and not from a value already there.
    List().SetLayoutIndex(5);
    mgr.cmbLayouts->setCurrentIndex(0);
    // Called directly because Qt sends no index change when the combo box already stands at 0.
    mgr.cmbLayoutsChange();
    EXPECT_EQ(0, List().LayoutIndex());

    // Opening the layouts list under the help cursor shows its topic and chooses nothing.
    SetScreenCursor(crHelp);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(mgr.cmbLayouts, &press) && press.isAccepted());
    ASSERT_EQ(1u, help.Calls.size());
    EXPECT_EQ(4860, help.Calls[0].Context);
    EXPECT_EQ(crDefault, ScreenCursor());
    EXPECT_FALSE(mgr.cmbLayouts->view()->isVisible());
    // Every CAD drawing starts with exact ellipses, whatever was set before.
    mgr.DXFViewer->CADImage()->UseWinEllipse = false;
    // Leaving for the raster drawing and coming back makes the manager set up the CAD drawing
    // again, which has to restore the flag.
    Show(0);
    Show(2);
    EXPECT_TRUE(mgr.DXFViewer->CADImage()->UseWinEllipse);

    ASSERT_TRUE(A("actCADShowHatches")->isChecked());
    A("actCADShowHatches")->trigger();
    EXPECT_FALSE(List().EnableHatches());
    EXPECT_FALSE(mgr.DXFViewer->EnableHatches());
    A("actCADShowHatches")->trigger();
    EXPECT_TRUE(List().EnableHatches());

    // A drawing stored without hatches shows them off, without toggling.
    List().SetEnableHatches(false);
    // The line above changes only the stored entry; the action and the viewer take it over when
    // the drawing is shown again.
    Show(0);
    Show(2);
    EXPECT_FALSE(A("actCADShowHatches")->isChecked());
    EXPECT_FALSE(mgr.DXFViewer->EnableHatches());
}

// Made as narrow as it goes (asked for 640 pixels), the manager still shows every button of the
// Drawings page's toolbars whole, for a scan and for a CAD drawing with its own toolbar.
TEST_F(DwgMgrViewTest, AtItsNarrowestEveryToolbarButtonIsWhole)
{
    for (const int drawing : {0, 2}) {
        SCOPED_TRACE(drawing == 2 ? "CAD drawing" : "scan");
        Show(drawing);
        // The window may stop at its minimum size above 640; the last check of the loop allows it
        // up to 760.
        mgr.resize(640, mgr.height());
        QApplication::processEvents();
        Screenshot(drawing == 2 ? "DwgMgrNarrowestDxf" : "DwgMgrNarrowestTif");
        const QRect panel = mgr.pnlDrawingsToolbars->rect();
        std::vector<std::string> faults;
        for (QToolBar* bar : mgr.pnlDrawingsToolbars->findChildren<QToolBar*>()) {
            // Toolbars that do not apply to the drawing shown stay hidden and are not judged.
            if (!bar->isVisible())
                continue;
            const std::string name = bar->objectName().toStdString();
            if (!panel.contains(bar->geometry()))
                faults.push_back(name + ": past the panel's edge");
            // This is the object name Qt gives a toolbar's extension button, which appears when
            // some actions no longer fit.
            if (auto* chevron = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
                chevron && chevron->isVisible())
                faults.push_back(name + ": behind a chevron");
            // A button counts as cut off when its action is visible but its widget is hidden,
            // narrower than its size hint or reaching outside the bar.
            for (QAction* action : bar->actions())
                if (QWidget* w = bar->widgetForAction(action);
                    action->isVisible() && w != nullptr &&
                    (!w->isVisible() || w->width() < w->sizeHint().width() ||
                     !bar->rect().contains(w->geometry())))
                    faults.push_back(name + " \"" + action->text().toStdString() + "\": cut off");
        }
        // Comparing the whole list with an empty one prints all faults of a drawing at once, along
        // with the width reached.
        EXPECT_EQ(std::vector<std::string>(), faults) << mgr.width();
        EXPECT_LE(mgr.width(), 760);
    }
}

} // namespace
} // namespace tarn
