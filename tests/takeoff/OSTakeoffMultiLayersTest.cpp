// The multi-drawing window's layers: the layer panel's area and actions, layer-selection mode
// with the previous entity options restored, and the layer popup hiding, showing, freezing and
// thawing the picked entity's layer or the display list on a DXF drawing and the three-layer
// PDF, each stored in the drawing's entry and back after another drawing was shown.

#include "tests/takeoff/OSTakeoffMultiCADTestSupport.h"

#include "display/layers/LayerTexts.h"
#include "platform/settings/IniFile.h"
#include "tests/display/layers/LayerNameRows.h"
#include "tests/support/RectText.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TextContrast.h"
#include "widgets/TarnAdvLabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <fstream>
#include <iostream>
#include <optional>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiCADTest;

// The Walls line (0, 0)-(0, 1000) of the layered drawing; Walls is CAD layer 1.
constexpr double kWallsX = 0, kWallsY = 500;
constexpr int kWalls = 1;

TEST_F(OSTakeoffMultiCADTest, LayerSelectionModeRestoresThePreviousEntityOptions)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    RunOn(plan, 0, "A1", taArea, [&] {
        TTarnCustomViewer& v = *window.SelectedViewer();
        QAction* select = window.Action("actSelectEntity");
        QAction* snap = window.Action("actSnapEntityPoint");
        QAction* layers = window.Action("actSelectLayers");
        if (select->isChecked())
            select->trigger();
        if (!snap->isChecked())
            snap->trigger();
        v.SetSelectEntity(1);
        ASSERT_TRUE(v.EntitySnap());

        layers->trigger();
        EXPECT_TRUE(window.SelectingLayers());
        EXPECT_EQ(taSelectLayer, window.TabletAction());
        EXPECT_EQ(3, v.SelectEntity());
        EXPECT_TRUE(v.SelectEntityEnable());
        EXPECT_TRUE(select->isChecked());
        EXPECT_FALSE(v.EntitySnap());
        EXPECT_EQ(window.apmSelectLayer, v.ViewPopupMenu());
        EXPECT_EQ(255, window.RubberBand.LineColor());
        EXPECT_TRUE(window.LayerList().empty());

        layers->trigger();
        EXPECT_FALSE(window.SelectingLayers());
        EXPECT_EQ(taArea, window.TabletAction());
        EXPECT_FALSE(v.SelectEntityEnable());
        EXPECT_FALSE(select->isChecked());
        EXPECT_TRUE(v.EntitySnap());
        EXPECT_TRUE(snap->isChecked());
        EXPECT_EQ(1, v.SelectEntity());
        EXPECT_EQ(window.popView, v.ViewPopupMenu());
        EXPECT_EQ(0, window.RubberBand.LineColor());

        // The popup's Cancel ends the mode too, and the display list starts empty each time.
        layers->trigger();
        HoverAt(kWallsX, kWallsY);
        RunLayerItem("apmAddLayer");
        EXPECT_EQ(std::vector<int>{kWalls}, window.LayerList());
        RunLayerItem("apmCancel");
        EXPECT_FALSE(window.SelectingLayers());
        EXPECT_FALSE(layers->isChecked());
        EXPECT_EQ(window.popView, v.ViewPopupMenu());
        layers->trigger();
        EXPECT_TRUE(window.LayerList().empty());
    });
    // The run ended in the mode: closing left it.
    EXPECT_FALSE(window.SelectingLayers());
    EXPECT_EQ(window.popView, window.SelectedViewer()->ViewPopupMenu());
    EXPECT_FALSE(window.SelectedViewer()->SelectEntityEnable());
}

// Which items the popup offers with nothing picked, with an entity picked and with a display
// list; the freeze and thaw items are CAD's.
TEST_F(OSTakeoffMultiCADTest, LayerPopupOffersItemsByPickAndDisplayList)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    const std::vector<const char*> picked{"apmAddLayer", "apmHideLayer", "apmHideOtherLayers",
                                          "apmFreezeLayer", "apmFreezeOtherLayers"};
    const std::vector<const char*> listed{"apmClearList", "apmShowList", "apmHideList",
                                          "apmThawList", "apmFreezeList"};
    const auto enabled = [&](const std::vector<const char*>& names) {
        std::vector<bool> states;
        for (const char* name : names)
            states.push_back(LayerItem(name)->isEnabled());
        return states;
    };
    RunOn(plan, 0, "A1", taCount, [&] {
        window.Action("actSelectLayers")->trigger();
        emit window.apmSelectLayer->aboutToShow();
        EXPECT_EQ(std::vector<bool>(5, false), enabled(picked));
        EXPECT_EQ(std::vector<bool>(5, false), enabled(listed));
        for (const char* name : {"apmFreezeList", "apmFreezeOtherLayers", "apmFreezeLayer",
                                 "apmThawList", "apmThawAllLayers"})
            EXPECT_TRUE(LayerItem(name)->isVisible()) << name;

        HoverAt(kWallsX, kWallsY);
        emit window.apmSelectLayer->aboutToShow();
        EXPECT_EQ(std::vector<bool>(5, true), enabled(picked));
        EXPECT_EQ(std::vector<bool>(5, false), enabled(listed));
        LayerItem("apmAddLayer")->trigger();
        emit window.apmSelectLayer->aboutToShow();
        EXPECT_EQ(std::vector<bool>(5, true), enabled(listed));
        test::SaveScreenshot(window, "multi_layers_selection_mode_dxf");
        LayerItem("apmClearList")->trigger();
        emit window.apmSelectLayer->aboutToShow();
        EXPECT_EQ(std::vector<bool>(5, false), enabled(listed));
    });
}

struct LayerItemCase {
    const char* Name;
    std::vector<const char*> Items; // run in order, the Walls line picked before each
    std::string Visible;            // layers 0, 1, 2 ("1" shown)
    std::string Frozen;             // layers 0, 1, 2 ("1" frozen)
};

// Each item's change is in the entry's texts at once, and after another drawing was shown in
// between the drawing comes back with it. Freezing through the display list is stored like a
// single frozen layer.
TEST_F(OSTakeoffMultiCADTest, LayerItemsAreStoredInTheEntryAndSurviveAnotherDrawing)
{
    const std::string tif = Tiff("other.tif", 400, 300);
    const std::vector<LayerItemCase> cases{
        {"hide", {"apmHideLayer"}, "101", "000"},
        {"hide others", {"apmHideOtherLayers"}, "010", "000"},
        {"show all", {"apmHideOtherLayers", "apmShowAll"}, "111", "000"},
        {"freeze", {"apmFreezeLayer"}, "111", "010"},
        {"freeze others", {"apmFreezeOtherLayers"}, "111", "101"},
        {"thaw all", {"apmFreezeOtherLayers", "apmThawAllLayers"}, "111", "000"},
        {"hide list", {"apmAddLayer", "apmHideList"}, "101", "000"},
        {"show list", {"apmAddLayer", "apmShowList"}, "010", "000"},
        {"freeze list", {"apmAddLayer", "apmFreezeList"}, "111", "010"},
        {"thaw list", {"apmAddLayer", "apmFreezeList", "apmThawList"}, "111", "000"},
    };
    int n = 0;
    for (const LayerItemCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string plan = Dxf("plan" + std::to_string(++n) + ".dxf", test::LayeredDrawing());
        const auto states = [&](bool frozen) {
            std::string s;
            for (int layer = 0; layer < 3; ++layer)
                s += (frozen ? window.DXFViewer->getIsFrozen(layer)
                             : window.DXFViewer->getLayerVisible(layer))
                         ? '1'
                         : '0';
            return s;
        };
        const auto entry = [&](const std::string& text, char missing) {
            std::string s;
            for (int position = 1; position <= 3; ++position)
                s += position <= static_cast<int>(text.size())
                         ? text[static_cast<size_t>(position - 1)]
                         : missing;
            return s;
        };
        std::string visible, frozen, entryVisible, entryFrozen;
        RunOn(plan, 0, "C" + std::to_string(n), taArea, [&] {
            window.Action("actSelectLayers")->trigger();
            for (const char* item : c.Items) {
                HoverAt(kWallsX, kWallsY);
                RunLayerItem(item);
            }
            visible = states(false);
            frozen = states(true);
            entryVisible = entry(EntryVisible(), '1');
            entryFrozen = entry(EntryFrozen(), '0');
        });
        EXPECT_EQ(c.Visible, visible);
        EXPECT_EQ(c.Frozen, frozen);
        EXPECT_EQ(c.Visible, entryVisible);
        EXPECT_EQ(c.Frozen, entryFrozen);

        RunOn(tif, 1, "T" + std::to_string(n), taArea, [] {});
        RunOn(plan, 0, "D" + std::to_string(n), taArea, [&] {
            visible = states(false);
            frozen = states(true);
            entryVisible = entry(EntryVisible(), '1');
            entryFrozen = entry(EntryFrozen(), '0');
        });
        EXPECT_EQ(c.Visible, visible) << "after another drawing";
        EXPECT_EQ(c.Frozen, frozen) << "after another drawing";
        EXPECT_EQ(c.Visible, entryVisible);
        EXPECT_EQ(c.Frozen, entryFrozen);
    }
}

// The panel is shown during a run on a layered drawing while "Layer List" is checked; its
// close button unchecks the item; "Layers..." is offered while the list is not shown.
TEST_F(OSTakeoffMultiCADTest, LayerPanelAreaFollowsTheRunAndLayerList)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    ASSERT_TRUE(window.LoadDrawingFile(plan, 0, false));
    window.ShowLayerPanelArea();
    EXPECT_FALSE(window.LayerPanel->isVisibleTo(&window)) << "no run";
    EXPECT_EQ(3650, window.LayerPanel->property("helpContext").toInt());
    EXPECT_EQ(7260, window.DXFViewer->property("helpContext").toInt());
    QAction* list = window.Action("actViewLayerList");
    RunOn(plan, 0, "A1", taArea, [&] {
        ASSERT_TRUE(list->isChecked());
        EXPECT_TRUE(window.LayerPanel->isVisibleTo(&window));
        EXPECT_FALSE(window.Action("actLayers")->isEnabled());
        EXPECT_EQ(3, window.LayerPanel->ButtonCount()) << "the empty layer is hidden";
        test::SaveScreenshot(window, "multi_layers_panel_dxf");
        list->trigger();
        EXPECT_FALSE(window.LayerPanel->isVisibleTo(&window));
        EXPECT_TRUE(window.Action("actLayers")->isEnabled());
        list->trigger();
        EXPECT_TRUE(window.LayerPanel->isVisibleTo(&window));
        window.LayerPanel->OnCloseClick(window.LayerPanel);
        EXPECT_FALSE(list->isChecked());
        EXPECT_FALSE(window.LayerPanel->isVisibleTo(&window));
        list->trigger();

        window.Action("actHideEmpty")->trigger();
        EXPECT_FALSE(window.Action("actHideEmpty")->isChecked());
        EXPECT_FALSE(window.LayerPanel->HideEmptyLayers());
        EXPECT_EQ(4, window.LayerPanel->ButtonCount());
        window.Action("actHideEmpty")->trigger();
        EXPECT_EQ(3, window.LayerPanel->ButtonCount());

        // A click on a bulb and on a snowflake of the panel goes into the entry.
        const int row = [&] {
            for (int r = 0; r < window.LayerPanel->Grid->RowCount(); ++r)
                if (window.LayerPanel
                        ->OCGArray()[static_cast<size_t>(window.LayerPanel->Grid->RealRowIndex(r))]
                        .OCG == kWalls)
                    return r;
            return -1;
        }();
        ASSERT_GE(row, 0);
        window.LayerPanel->GridClickCell(row, 1);
        EXPECT_EQ('0', LayerCharAt(EntryVisible(), kWalls + 1));
        window.LayerPanel->GridClickCell(row, 2);
        EXPECT_EQ('1', LayerCharAt(EntryFrozen(), kWalls + 1));
    });
}

// "Layers..." runs the panel's dialog with the window's settings file, section "Layers
// Dialog", the window's colour, theme and help file, and topic 4870.
TEST_F(OSTakeoffMultiCADTest, LayersDialogUsesTheWindowsSettings)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    ASSERT_TRUE(window.LoadDrawingFile(plan, 0, false));
    window.FormStyler()->SetAppColor(0x336699);
    window.SetTheme(tsOffice2016Gray);
    window.HelpFile = "takeoff-help.chm";
    bool shown = false;
    TColor appColor = 0;
    TTMSStyle theme = tsWindows10;
    int help = 0;
    std::string helpFile;
    script->Push({"", [&](QDialog& d) {
                      shown = true;
                      appColor = dynamic_cast<TdlgAdvBaseNP&>(d).AppColor();
                      theme = dynamic_cast<TdlgAdvBaseNP&>(d).Theme();
                      help = dynamic_cast<TdlgAdvBaseNP&>(d).HelpContext;
                      helpFile = dynamic_cast<TdlgAdvBaseNP&>(d).HelpFile;
                      test::SaveScreenshot(d, "multi_layers_dialog");
                      return static_cast<int>(mrCancel);
                  }});
    window.Action("actLayers")->setEnabled(true);
    window.Action("actLayers")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(TColor(0x336699), appColor);
    EXPECT_EQ(tsOffice2016Gray, theme);
    EXPECT_EQ("Layers Dialog", window.LayerPanel->INISection);
    EXPECT_EQ(window.Saver().IniName(), window.LayerPanel->INIFile);
    EXPECT_EQ(4870, window.Action("actLayers")->property("helpContext").toInt());
    EXPECT_EQ(4870, help);
    EXPECT_EQ(window.HelpFile, helpFile);
}

// The three-layer PDF: an entity on a layer is picked, its layer hidden; the entry's text
// says so and the page comes back with the layer hidden after another drawing.
TEST_F(OSTakeoffMultiCADTest, HideLayerOnTheThreeLayerPdf)
{
    const std::string pdf = Fixture("pdf/pdfjs_test-plusminus_ansiC_3ocg.pdf");
    if (pdf.empty())
        GTEST_SKIP() << "the real-world fixtures are absent";
    const std::string tif = Tiff("other.tif", 400, 300);
    int layer = 0;
    int rows = 0;
    bool hiddenInViewer = false;
    std::string entryAfter;
    RunOn(pdf, 1, "P1", taArea, [&] {
        TTarnAdvVectorViewer& v = *window.LEADViewer;
        ASSERT_TRUE(window.LayerPanel->isVisibleTo(&window));
        rows = window.LayerPanel->ButtonCount();
        EXPECT_EQ(2970, window.LayerPanel->property("helpContext").toInt());
        EXPECT_EQ(6870, window.LEADViewer->property("helpContext").toInt());
        test::SaveScreenshot(window, "multi_layers_panel_pdf");
        window.Action("actSelectLayers")->trigger();
        layer = PickPdfLayerEntity();
        ASSERT_GT(layer, 0) << "no entity on a layer found";
        emit window.apmSelectLayer->aboutToShow();
        for (const char* name : {"apmFreezeList", "apmFreezeOtherLayers", "apmFreezeLayer",
                                 "apmThawList", "apmThawAllLayers"})
            EXPECT_FALSE(LayerItem(name)->isVisible()) << name;
        RunLayerItem("apmHideLayer");
        entryAfter = EntryVisible();
        for (const TOCGArrayEntry& e : window.LayerPanel->OCGArray())
            if (e.Layer == layer)
                hiddenInViewer = !v.getLayerVisible(e.OCG);
        EXPECT_FALSE(v.SnapMatrixValid()) << "the snap matrix is rebuilt for the layers shown";
        test::SaveScreenshot(window, "multi_layers_pdf_layer_hidden");
    });
    EXPECT_EQ(3, rows);
    ASSERT_GT(layer, 0);
    EXPECT_TRUE(hiddenInViewer);
    EXPECT_EQ('0', LayerCharAt(entryAfter, layer + 1));

    RunOn(tif, 1, "T1", taArea, [] {});
    bool hiddenAgain = false;
    RunOn(pdf, 1, "P2", taArea, [&] {
        for (const TOCGArrayEntry& e : window.LayerPanel->OCGArray())
            if (e.Layer == layer)
                hiddenAgain = !window.LEADViewer->getLayerVisible(e.OCG);
    });
    EXPECT_TRUE(hiddenAgain);
    EXPECT_EQ('0', LayerCharAt(EntryVisible(), layer + 1));
}

// An area taken off on the three-layer PDF, then one layer hidden through layer-selection
// mode and the mode left: OK keeps the area, and the entry's text has the hidden layer.
TEST_F(OSTakeoffMultiCADTest, AreaThenALayerHiddenThroughLayerSelectionThenOk)
{
    const std::string pdf = Fixture("pdf/pdfjs_test-plusminus_ansiC_3ocg.pdf");
    if (pdf.empty())
        GTEST_SKIP() << "the real-world fixtures are absent";
    Drawing(pdf, 1);
    Cell("E1", taArea);
    int layer = 0;
    Step([&] {
        TTarnAdvVectorViewer& v = *window.LEADViewer;
        window.Action("actSnapEntityPoint")->setChecked(false);
        for (auto [fx, fy] : {std::pair{0.2, 0.2}, std::pair{0.6, 0.2}, std::pair{0.6, 0.6}}) {
            const TPoint p = Screen(v.SizeX() * fx, v.SizeY() * fy);
            window.ViewerMouseMove(0, p.X, p.Y);
            window.ViewerMouseDown(mbLeft, 0, p.X, p.Y);
            window.ViewerMouseUp(mbLeft, 0, p.X, p.Y);
        }
        window.Action("actCloseArea_EndLine")->trigger();
        window.Action("actSelectLayers")->trigger();
        layer = PickPdfLayerEntity();
        ASSERT_GT(layer, 0);
        RunLayerItem("apmHideLayer");
        test::SaveScreenshot(window, "multi_layers_area_then_layer_hidden");
        window.Action("actSelectLayers")->trigger();
        EXPECT_EQ(taArea, window.TabletAction());
    });
    Trigger("actClose");
    steps.Start([this] { return window.Running() && window.isVisible() && !window.Restoring(); });
    EXPECT_EQ(1, window.StartFunction("Takeoff", taArea));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(0u, lines[0].find("1,"));
    EXPECT_EQ(0u, lines[3].find("4,"));
    ASSERT_GT(layer, 0);
    EXPECT_EQ('0', LayerCharAt(EntryVisible(), layer + 1));
}

// The layer panel lists the real DXF drawing's layers.
TEST_F(OSTakeoffMultiCADTest, LayerPanelOnARealDxfDrawing)
{
    const std::string dxf = Fixture("dxf/qcad_flange_layouts_viewports.dxf");
    if (dxf.empty())
        GTEST_SKIP() << "the real-world fixtures are absent";
    int rows = 0;
    RunOn(dxf, 0, "F1", taCount, [&] {
        rows = window.LayerPanel->ButtonCount();
        test::SaveScreenshot(window, "multi_layers_panel_real_dxf");
    });
    EXPECT_GT(rows, 3);
}

// The drawing fitted while the layer panel is open lies wholly beside the panel, inside the
// viewer, and fills the viewer's width or height: when the run starts with the panel open, and
// again after the panel is closed and opened.
TEST_F(OSTakeoffMultiCADTest, FitWithTheLayerPanelOpenShowsTheWholeDrawingBesideThePanel)
{
    struct Case {
        const char* Name;
        std::string File;
        // Drawing points at the drawing's edges; none: the page's corners.
        std::vector<TTarnRealPoint> Edges;
        // A cell of the drawing: a cell's takeoff lies on one drawing.
        const char* Cell;
    };
    const std::vector<Case> cases{
        {"dxf",
         Dxf("plan.dxf", test::LayeredDrawing()),
         {{0, 0}, {1000, 1000}, {1500, 1550}, {2200, 200}, {3150, 1000}},
         "L1"},
        {"pdf", Fixture("pdf/pdfjs_test-plusminus_ansiC_3ocg.pdf"), {}, "L2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.File.empty()) {
            std::cout << "the real-world fixtures are absent: no " << c.Name << " case\n";
            continue;
        }
        std::vector<QRect> drawn, viewers, panels;
        const auto look = [&](const char* when) {
            // The splitter lays the viewers out, then the fit follows.
            for (int i = 0; i < 3; ++i)
                ProcessMessages();
            TTarnCustomViewer& v = *window.SelectedViewer();
            std::vector<TTarnRealPoint> edges = c.Edges;
            if (edges.empty())
                edges = {{0, 0}, {double(v.SizeX()), double(v.SizeY())}};
            QRect box;
            for (const TTarnRealPoint& p : edges) {
                const TPoint s = v.PointDrawingToScreen(p);
                box |= QRect(v.mapTo(&window, QPoint(s.X, s.Y)), QSize(1, 1));
            }
            drawn.push_back(box);
            viewers.push_back(QRect(v.mapTo(&window, QPoint(0, 0)), v.size()));
            panels.push_back(window.LayerPanel->isVisible()
                                 ? QRect(window.LayerPanel->mapTo(&window, QPoint(0, 0)),
                                         window.LayerPanel->size())
                                 : QRect());
            test::SaveScreenshot(window, QString("multi_layers_fit_%1_%2").arg(c.Name, when));
        };
        RunOn(c.File, 1, c.Cell, taCount, [&] {
            look("opened");
            window.Action("actViewLayerList")->trigger();
            look("panel_closed");
            window.Action("actViewLayerList")->trigger();
            look("panel_reopened");
        });
        ASSERT_EQ(3u, drawn.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(i != 1, !panels[i].isNull()) << "the panel is open";
            const QRect area = viewers[i].adjusted(-1, -1, 1, 1);
            EXPECT_TRUE(area.contains(drawn[i]))
                << test::RectText(drawn[i]) << " drawn, viewer " << test::RectText(viewers[i]);
            EXPECT_FALSE(drawn[i].intersects(panels[i]))
                << test::RectText(drawn[i]) << " drawn, panel " << test::RectText(panels[i]);
            EXPECT_TRUE(drawn[i].width() >= viewers[i].width() * 8 / 10 ||
                        drawn[i].height() >= viewers[i].height() * 8 / 10)
                << "fitted to the area";
        }
    }
}

// The first view a run paints is already the fitted one: the viewer's zoom and where the
// drawing lies at its first paint, and when the run's window is first up, are those it keeps
// once the toolbars and the layer panel have settled beside it.
TEST_F(OSTakeoffMultiCADTest, TheFirstPaintOfARunShowsTheFittedView)
{
    struct Case {
        const char* Name;
        std::string File;
        // A cell of the drawing: a cell's takeoff lies on one drawing.
        const char* Cell;
    };
    const std::vector<Case> cases{
        {"dxf", Dxf("plan.dxf", test::LayeredDrawing()), "P1"},
        {"pdf", Fixture("pdf/pdfjs_test-plusminus_ansiC_3ocg.pdf"), "P2"},
    };
    struct TView {
        double Zoom = 0;
        QPoint Origin; // where the drawing's origin lies in the viewer
        bool operator==(const TView&) const = default;
    };
    const auto viewNow = [this] {
        TTarnCustomViewer& v = *window.SelectedViewer();
        const TPoint o = v.PointDrawingToScreen({0, 0});
        return TView{v.Scale(), QPoint(o.X, o.Y)};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.File.empty()) {
            std::cout << "the real-world fixtures are absent: no " << c.Name << " case\n";
            continue;
        }
        // The view at the first paint of the selected viewer, or of anything inside it, while
        // the run's window shows.
        class TFirstPaint : public QObject {
        public:
            TFirstPaint(TfrmAdvOSTakeoffMulti& window, std::function<TView()> view)
                : window_(window), view_(std::move(view))
            {
                qApp->installEventFilter(this);
            }
            std::optional<TView> View;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                auto* w = qobject_cast<QWidget*>(o);
                QWidget* v = window_.SelectedViewer();
                if (e->type() == QEvent::Paint && !View && w && window_.isVisible() &&
                    (w == v || v->isAncestorOf(w)))
                    View = view_();
                return false;
            }

        private:
            TfrmAdvOSTakeoffMulti& window_;
            std::function<TView()> view_;
        } first(window, viewNow);
        std::optional<TView>& firstPaint = first.View;
        TView firstUp, settled;
        RunOn(c.File, 1, c.Cell, taCount, [&] {
            firstUp = viewNow();
            test::SaveScreenshot(window, QString("multi_first_view_%1").arg(c.Name));
            for (int i = 0; i < 5; ++i)
                ProcessMessages();
            settled = viewNow();
        });
        ASSERT_TRUE(firstPaint.has_value()) << "the viewer was painted";
        const auto text = [](const TView& t) {
            return QString("zoom %1 at (%2, %3)")
                .arg(t.Zoom, 0, 'f', 2)
                .arg(t.Origin.x())
                .arg(t.Origin.y())
                .toStdString();
        };
        EXPECT_EQ(settled, *firstPaint)
            << text(*firstPaint) << " painted first, settled " << text(settled);
        EXPECT_EQ(settled, firstUp) << text(firstUp) << " when up, settled " << text(settled);
    }
}

// The panel's texts can be read: long layer names (with and without blanks, and a German
// one with an underscore) stay on one line, shortened with an ellipsis and whole in their
// tooltips, never broken inside a word; a drawing without layers says so on lines as wide as
// the panel, none of them cut off.
TEST_F(OSTakeoffMultiCADTest, LayerPanelTextsAreLaidOutToBeRead)
{
    const QString blanks = "Existing exterior walls to be demolished in phase two";
    const QString joined = "A-WALL-EXTR-DEMO-PHS2-HATCH-PATTERN-CROSSHATCH";
    const QString frame = "Zeichnungsrahmen_blau";
    test::TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    f.Layer(blanks.toStdString(), 1).Layer(joined.toStdString(), 3).Layer("Doors", 5);
    f.Layer(frame.toStdString(), 4);
    f.G(0, "ENDTAB").End();
    f.Begin("ENTITIES");
    f.Line(blanks.toStdString(), 0, 0, 1000, 0);
    f.Line(joined.toStdString(), 0, 0, 0, 1000);
    f.Line("Doors", 1000, 0, 1000, 1000);
    f.Line(frame.toStdString(), 0, 1000, 1000, 1000);
    f.End().Eof();
    const std::string plan = Dxf("names.dxf", f);
    std::vector<std::string> wrong, names, shortened;
    RunOn(plan, 0, "N1", taCount, [&] {
        ProcessMessages();
        TTarnLayerGrid& grid = *window.LayerPanel->Grid;
        const int col = grid.NameColumn;
        wrong = test::LayerNamesNotOnOneLine(grid);
        for (int r = 0; r < grid.RowCount(); ++r) {
            const QString name = QString::fromStdString(grid.CellText(col, r));
            names.push_back(name.toStdString());
            const QRect cell = grid.visualRect(grid.model()->index(r, col));
            EXPECT_LT(cell.right(), grid.viewport()->width()) << name.toStdString();
            if (grid.fontMetrics().horizontalAdvance(name) > cell.width())
                shortened.push_back(name.toStdString());
        }
        test::SaveScreenshot(window, "multi_layers_panel_long_names");
    });
    EXPECT_EQ(4u, names.size());
    EXPECT_EQ(std::vector<std::string>(), wrong);
    EXPECT_EQ(3u, shortened.size()) << "the panel's default width is narrower than the long names";

    // Every entity of this drawing lies in a block that is never inserted: no layer has one.
    test::TDxfTestFile empty;
    empty.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("Walls", 1).G(0, "ENDTAB").End();
    empty.Begin("BLOCKS").G(0, "BLOCK").G(2, "UNUSED").G(70, 0).Point(10, 0, 0);
    empty.Line("Walls", 0, 0, 100, 0);
    empty.G(0, "ENDBLK").End();
    empty.Begin("ENTITIES").End().Eof();
    const std::string bare = Dxf("bare.dxf", empty);
    QRect label, room;
    int needed = 0, lines = 0;
    RunOn(bare, 0, "N2", taCount, [&] {
        ProcessMessages();
        TTarnAdvLabel& text = *window.LayerPanel->lblNoLayers;
        ASSERT_TRUE(text.isVisible());
        label = text.geometry();
        room = window.LayerPanel->pnlNoLayers->rect();
        needed = text.heightForWidth(label.width());
        lines = needed / text.fontMetrics().lineSpacing();
        test::SaveScreenshot(window, "multi_layers_panel_no_layers");
    });
    EXPECT_TRUE(room.contains(label));
    EXPECT_GE(label.width(), room.width() - 16);
    EXPECT_GE(label.height(), needed) << "the last line is not cut off";
    EXPECT_LE(lines, 3) << "not a word a line";
}

// The layer panel's width as the grab shows it: from its left edge to the splitter's handle.
int ShownLayerPanelWidth(TfrmAdvOSTakeoffMulti& window, const char* shot)
{
    for (int i = 0; i < 3; ++i)
        ProcessMessages();
    test::SaveScreenshot(window, QString("multi_layers_panel_width_%1").arg(shot));
    const QImage grab = window.grab().toImage();
    QSplitterHandle* handle = window.splLayers->handle(1);
    EXPECT_TRUE(window.LayerPanel->isVisible() && handle->isVisible());
    EXPECT_EQ(grab.width(), window.width());
    return handle->mapTo(&window, QPoint(0, 0)).x() -
           window.LayerPanel->mapTo(&window, QPoint(0, 0)).x();
}

// A person drags the splitter's handle `by` pixels to the right.
void DragLayerPanelHandle(TfrmAdvOSTakeoffMulti& window, int by)
{
    QSplitterHandle* handle = window.splLayers->handle(1);
    const QPoint grip = handle->rect().center();
    const QPoint globalGrip = handle->mapToGlobal(grip);
    // The handle moves under the pointer: each position is taken against where it was pressed.
    const auto send = [&](QEvent::Type type, int dx, Qt::MouseButtons buttons) {
        const QPoint global = globalGrip + QPoint(dx, 0);
        QMouseEvent event(type, handle->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    send(QEvent::MouseMove, by / 2, Qt::LeftButton);
    send(QEvent::MouseMove, by, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, by, Qt::NoButton);
}

// The layer panel's width as the settings hold it: Open Drawing, whose window shows no layer
// panel, keeps the stored width; the first takeoff run shows the panel at it; the width a person
// drags the splitter to is the one stored when the run ends and shown in the next run.
TEST_F(OSTakeoffMultiCADTest, TheLayerPanelKeepsTheWidthStoredAndTheWidthDragged)
{
    std::ofstream(ini) << "[Main]\r\nTop=0\r\nLeft=0\r\nWidth=800\r\nHeight=800\r\n"
                          "Layer Panel Width=300\r\n";
    const auto storedWidth = [&] {
        return TIniFile(ini).ReadString("Main", "Layer Panel Width", "none");
    };
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    // Open Drawing loads the drawing into the window never shown yet, then shows it to be
    // accepted.
    ASSERT_TRUE(window.LoadDrawingFile(plan, 0, true));
    Trigger("actClose");
    steps.Start([this] { return window.Running() && window.isVisible(); });
    EXPECT_EQ(1, window.StartFunction("Takeoff (Open Drawing)", taNone));
    EXPECT_EQ("300", storedWidth());

    int shown = 0, dragged = 0, reopened = 0;
    RunOn(plan, 0, "W1", taCount, [&] {
        shown = ShownLayerPanelWidth(window, "stored");
        DragLayerPanelHandle(window, 90);
        dragged = ShownLayerPanelWidth(window, "dragged");
    });
    EXPECT_EQ(300, shown);
    EXPECT_EQ(390, dragged);
    EXPECT_EQ(std::to_string(dragged), storedWidth());
    RunOn(plan, 0, "W2", taCount, [&] { reopened = ShownLayerPanelWidth(window, "reopened"); });
    EXPECT_EQ(dragged, reopened);
}

// A stored width narrower than the panel's grid needs gives the grid's least width.
TEST_F(OSTakeoffMultiCADTest, AStoredLayerPanelWidthIsNeverBelowTheGridsLeast)
{
    std::ofstream(ini) << "[Main]\r\nTop=0\r\nLeft=0\r\nWidth=1200\r\nHeight=800\r\n"
                          "Layer Panel Width=40\r\n";
    int shown = 0;
    RunOn(Dxf("plan.dxf", test::LayeredDrawing()), 0, "W1", taCount,
          [&] { shown = ShownLayerPanelWidth(window, "least"); });
    EXPECT_GT(window.LayerPanel->minimumWidth(), 40);
    EXPECT_EQ(window.LayerPanel->minimumWidth(), shown);
}

// "Layer List" switched off and on again on a PDF page without usable layers shows the panel
// again, as the run first showed it, with its text that the drawing has no usable layers (not
// the layers of the drawing shown before).
TEST_F(OSTakeoffMultiCADTest, LayerListOffAndOnShowsThePanelOfAPdfWithoutLayers)
{
    const std::string pdf = dir.File("plain.pdf");
    testing_support::WriteTestPdf(pdf, 1);
    RunOn(Dxf("plan.dxf", test::LayeredDrawing()), 0, "D1", taCount,
          [&] { EXPECT_GT(window.LayerPanel->ButtonCount(), 0); });
    std::vector<bool> shown;
    std::vector<std::string> unreadable{"not shown"};
    RunOn(pdf, 1, "P1", taCount, [&] {
        QAction* list = window.Action("actViewLayerList");
        const auto look = [&] {
            ProcessMessages();
            shown.push_back(list->isChecked() && window.LayerPanel->isVisible() &&
                            window.LayerPanel->lblNoLayers->isVisible() &&
                            !window.LayerPanel->Grid->isVisible());
        };
        look();
        list->trigger();
        ProcessMessages();
        EXPECT_FALSE(window.LayerPanel->isVisible()) << "switched off";
        list->trigger();
        look();
        test::SaveScreenshot(window, "multi_layers_no_layers_list_on_again");
        TTarnAdvLabel& text = *window.LayerPanel->lblNoLayers;
        const QRect area = test::ShownArea(window, text, text.contentsRect());
        unreadable = area.isEmpty()
                         ? std::vector<std::string>{"the text is not shown"}
                         : test::UnreadableTexts(window.grab().toImage(), {{"lblNoLayers", area}});
    });
    EXPECT_EQ(std::vector<bool>({true, true}), shown);
    EXPECT_EQ(std::vector<std::string>(), unreadable);
}

} // namespace
} // namespace tarn
