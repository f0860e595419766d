// The multi-drawing window's View and Options menus: the grid, its colour and its step in the
// drawing entry, panning, rubber band width, auto-scroll, point numbers, drawing comments,
// anti-aliasing, the magnifier and pan windows, and the help topics of the View items.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "display/PostedMessage.h"
#include "model/DrawingEntry.h"
#include "platform/shell/HelpViewer.h"
#include "tests/display/cad/CadViewerDrawings.h"
#include "ui/dlgColorSelect.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::ReadAll;
using testing_support::WriteAll;

// Works the window's menu items as a user would and reads the outcome back from the engine, the
// viewers, the drawing entry, the saved settings or the painted pixels. Tests of plain menu state
// trigger items at once and emit aboutToShow in place of opening a menu, as that signal renews
// captions and checks. Tests that need a drawing on screen first queue their work with Step and
// Trigger; it happens only inside the Run call that follows, so results are gathered in local
// variables and compared afterwards. The small helpers read the stored entry, the checked menu
// item and the colours of a grabbed picture.
class OSTakeoffMultiViewTest : public OSTakeoffMultiTest {
protected:
    // The current drawing's entry as the drawing list stores it.
    TDrawingEntry Entry()
    {
        // Parsed afresh from the list on each call, so a check sees what has been written to the
        // list so far and not an earlier copy.
        const TTarnDrawingListOS& list = Engine().DrawingListOS();
        return TDrawingEntry::Parse(list.Get(Engine().DrawingIndex()));
    }
    static std::vector<std::string> Captions(const std::array<QAction*, 3>& items)
    {
        std::vector<std::string> captions;
        for (QAction* a : items)
            captions.push_back(a->text().toStdString());
        return captions;
    }
    // Returns the first checked item in menu order, or null when nothing is checked. Submenus are
    // not searched, and a second checked item further down would go unnoticed.
    static QAction* Checked(QMenu* menu)
    {
        for (QAction* a : menu->actions())
            if (a->isChecked())
                return a;
        return nullptr;
    }
    // The selected viewer as painted now: a paint draws the takeoff on the viewer's overlay,
    // which the next paint shows.
    QImage ViewerPicture()
    {
        window.SelectedViewer()->grab();
        QApplication::processEvents();
        return window.SelectedViewer()->grab().toImage();
    }
    // Asks the predicate about each pixel and counts the hits. The tests compare such counts with
    // zero or a low bound, so they need no reference picture and tolerate smoothed edges.
    static int CountPixels(const QImage& image, const std::function<bool(QColor)>& match)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += match(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    // The limits are loose so that pixels slightly blended with the background still count, while
    // white, grey and black do not.
    static bool IsRed(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
    // The grid's default colour, 0xC0DCC0.
    static bool IsGridGreen(QColor c)
    {
        // Each channel may differ by at most 11: red and blue from 181 to 203, green from 209 to
        // 231. White, at 255, is well outside.
        return std::abs(c.red() - 0xC0) < 12 && std::abs(c.green() - 0xDC) < 12 &&
               std::abs(c.blue() - 0xC0) < 12;
    }
};

TEST_F(OSTakeoffMultiViewTest, GridMenuSizesFollowTheScaleAndTheChoiceIsStoredInTheEntry)
{
    struct GridCase {
        int units;
        double factor;
        std::vector<std::string> captions;
        int chosen; // item index
        double step;
    };
    // The smallest size keeps a handy distance on paper and the next two double it: 50cm at 1:100
    // and 5m at 1:1000 are both 5 mm, 2' at 96 is 24/96 = 0.25 inch, and 20' at 1200 is 240/1200 =
    // 0.2 inch. The stored step is in metres or feet, so the 50cm item gives 0.5 and the 20m item
    // gives 20.
    const GridCase cases[] = {
        {2, 100, {"50cm", "100cm", "200cm"}, 0, 0.5},
        {2, 1000, {"5m", "10m", "20m"}, 2, 20},
        {1, 96, {"2'", "4'", "8'"}, 1, 4},
        {3, 1200, {"20'", "40'", "80'"}, 2, 80},
    };
    const std::string tif = dir.File("plan.tif");
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.captions[0]);
        Drawing(tif, 1);
        Cell("A1", taCount, c.units);
        Engine().SetFactor(c.factor);
        // Switched off explicitly, so that the first check below expects "none" whatever the new
        // drawing starts with.
        Engine().SetDrawGrid(false);

        // The captions depend on the units and the factor just set. Without this signal the items
        // would still show the sizes of the case before.
        emit window.mnuGrid->aboutToShow();
        EXPECT_EQ(c.captions, Captions(window.mnuGridSize));
        EXPECT_EQ(window.mnuGridNone, Checked(window.mnuGrid)) << "no grid is drawn";

        window.mnuGridSize[static_cast<size_t>(c.chosen)]->trigger();
        EXPECT_TRUE(Engine().DrawGrid());
        EXPECT_DOUBLE_EQ(c.step, Engine().GridSize());
        EXPECT_TRUE(Entry().DrawGrid);
        EXPECT_DOUBLE_EQ(c.step, Entry().GridSize) << "the step is written to the entry";
        // Opening the menu again must find the chosen item from the stored step, which is the way
        // back from a number such as 0.5 to the "50cm" item.
        emit window.mnuGrid->aboutToShow();
        EXPECT_EQ(window.mnuGridSize[static_cast<size_t>(c.chosen)], Checked(window.mnuGrid));

        window.mnuGridNone->trigger();
        EXPECT_FALSE(Entry().DrawGrid);
        emit window.mnuGrid->aboutToShow();
        EXPECT_EQ(window.mnuGridNone, Checked(window.mnuGrid));
    }
}

TEST_F(OSTakeoffMultiViewTest, GridStepOfAnotherScaleChecksNoSizeAndABadFactorLeavesNone)
{
    Drawing(dir.File("plan.tif"), 1);
    Cell("A1", taCount, 1);
    Engine().SetFactor(96);
    Engine().SetDrawGrid(true);
    // At factor 96 the sizes are 2, 4 and 8 feet, so 50 matches none of them. The grid is on, so
    // "none" must stay unchecked too; Checked gives null only if both hold.
    Engine().SetGridSize(50); // chosen at another scale
    emit window.mnuGrid->aboutToShow();
    EXPECT_EQ(nullptr, Checked(window.mnuGrid));

    // No step can be worked out from a negative factor, so the three sizes disappear, while
    // switching the grid off and choosing its colour remain possible.
    Engine().SetFactor(-1);
    emit window.mnuGrid->aboutToShow();
    for (QAction* item : window.mnuGridSize)
        EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(window.mnuGridNone->isVisible());
    EXPECT_TRUE(window.mnuGridColor->isVisible());
}

TEST_F(OSTakeoffMultiViewTest, GridColourChosenInTheColourDialogIsKeptAndSaved)
{
    // Loads the settings first, so that the dialog is expected to start with the default colour.
    window.RestoreSettings();
    TColor shown = 0;
    // The two scripted answers are used in order: the first notes the colour offered and accepts
    // another, the second cancels. The cast is unchecked, so this answer must meet the colour
    // dialog and no other form.
    script->Push({"", [&](QDialog& d) {
                      auto& form = static_cast<Tdlg_SelectColor&>(d);
                      shown = form.SelectedColor();
                      form.SetSelectedColor(255);
                      return mrOk;
                  }});
    script->Push(mrCancel);
    window.mnuGridColor->trigger();
    // 12639424 is 0xC0DCC0 in decimal. Its red and blue bytes are equal, so the byte order makes
    // no difference here.
    EXPECT_EQ(12639424u, shown) << "the dialog starts with the grid colour";
    EXPECT_EQ(255u, Engine().GridColor);
    window.mnuGridColor->trigger();
    EXPECT_EQ(255u, Engine().GridColor) << "Cancel keeps the colour";
    // Both answers have been used up, and the busy flag must be released after Cancel as well as
    // after OK, or the next command would be refused.
    EXPECT_TRUE(script->Unanswered().empty());
    EXPECT_FALSE(window.fbtnBusy);

    // Sets the flag by hand, as a running dialog would. No answer is left in the script, and the
    // count of dialogs asked for must stay at two.
    window.fbtnBusy = true;
    window.mnuGridColor->trigger();
    window.fbtnBusy = false;
    EXPECT_EQ(2u, script->Asked().size()) << "no dialog while another one runs";

    window.SaveSettings();
    EXPECT_NE(std::string::npos, ReadAll(ini).find("Grid Color=255"));
}

TEST_F(OSTakeoffMultiViewTest, PanningRubberbandAutoScrollAndTheirChecks)
{
    window.RestoreSettings();
    const QList<QAction*> panning = window.mnuPanning->actions();
    QAction* continuous = panning[0];
    QAction* delayed = panning[1];
    EXPECT_EQ("Continuous", continuous->text().toStdString());
    EXPECT_EQ(1, continuous->data().toInt());
    EXPECT_EQ("Delayed", delayed->text().toStdString());
    // "Show Takeoff" shares this menu but comes last, so Checked reaches the two panning modes
    // before it and its own state cannot disturb the checks below.
    EXPECT_EQ(window.Action("actShowTakeoff"), panning.back());

    delayed->trigger();
    EXPECT_FALSE(window.LEADViewer->PanContDisplay());
    EXPECT_FALSE(window.CADViewer()->PanContDisplay());
    // The check mark is read when the menu opens, so it must follow the viewers' setting and not
    // merely the last click.
    emit window.mnuPanning->aboutToShow();
    EXPECT_EQ(delayed, Checked(window.mnuPanning));
    continuous->trigger();
    EXPECT_TRUE(window.LEADViewer->PanContDisplay());
    EXPECT_TRUE(window.CADViewer()->PanContDisplay()) << "both viewers at once";
    emit window.mnuPanning->aboutToShow();
    EXPECT_EQ(continuous, Checked(window.mnuPanning));

    const QList<QAction*> widths = window.mnuRubberband->actions();
    ASSERT_EQ(3, widths.size());
    for (int w = 1; w <= 3; ++w) {
        QAction* item = widths[w - 1];
        EXPECT_EQ(std::to_string(w), item->text().toStdString());
        item->trigger();
        EXPECT_EQ(w, window.RubberbandWidth());
        // Opens the menu once with a different width (2 for item 1, otherwise 1) and then with the
        // right one. The mark has to move away and come back, which shows that it follows the
        // property and is not left over from the click.
        window.SetRubberbandWidth(w == 1 ? 2 : 1);
        emit window.mnuRubberband->aboutToShow();
        window.SetRubberbandWidth(w);
        emit window.mnuRubberband->aboutToShow();
        EXPECT_EQ(item, Checked(window.mnuRubberband)) << w;
    }
    // The menu offers only 1 to 3. A width outside that range falls back to marking the first
    // item.
    window.SetRubberbandWidth(7);
    emit window.mnuRubberband->aboutToShow();
    EXPECT_EQ(widths[0], Checked(window.mnuRubberband)) << "another width checks \"1\"";
    // Puts a regular width back, as the saved settings are expected to hold 3.
    window.SetRubberbandWidth(3);

    EXPECT_TRUE(window.EnableAutoScroll());
    window.mnuAutoScroll->trigger();
    EXPECT_FALSE(window.EnableAutoScroll());
    // Set through the property and not the item, which the click above left unchecked. Only
    // opening the menu can bring the check mark back.
    window.SetEnableAutoScroll(true);
    emit window.mnuOptions->aboutToShow();
    EXPECT_TRUE(window.mnuAutoScroll->isChecked());

    // Chosen again because "Continuous" was the last choice; the file must now say 0 for
    // continuous panning.
    delayed->trigger();
    window.SaveSettings();
    const std::string text = ReadAll(ini);
    for (const char* key : {"Continuous Panning=0", "Rubberband Width=3", "Enable Auto Scroll=1"})
        EXPECT_NE(std::string::npos, text.find(key)) << key;
}

TEST_F(OSTakeoffMultiViewTest, PointNumbersAntiAliasingAndTheHelpTopicsOfTheViewItems)
{
    window.RestoreSettings();
    EXPECT_TRUE(Engine().NumberPoints);
    window.mnuPointNumbers->trigger();
    EXPECT_FALSE(Engine().NumberPoints);
    emit window.mnuView->aboutToShow();
    EXPECT_FALSE(window.mnuPointNumbers->isChecked());
    // Changed behind the item's back, so the check mark is out of date until the View menu opens.
    Engine().NumberPoints = true;
    emit window.mnuView->aboutToShow();
    EXPECT_TRUE(window.mnuPointNumbers->isChecked());

    QAction* antiAliasing = window.Action("actAntiAliasing");
    EXPECT_EQ("&Anti-Aliasing", antiAliasing->text().toStdString());
    EXPECT_FALSE(antiAliasing->isVisible());
    // Hidden, the item cannot be chosen (Qt disables hidden actions); its checked state still
    // goes to the raster viewer's stored setting, and opening the menu shows what the viewer
    // answers (raster viewers always anti-alias).
    antiAliasing->setChecked(false);
    // Naming the base class reads the stored setting itself. An ordinary call would get the raster
    // viewer's own answer, which is always on.
    EXPECT_FALSE(window.LEADViewer->TTarnCustomViewer::Anti_Aliasing());
    emit window.mnuView->aboutToShow();
    EXPECT_TRUE(antiAliasing->isChecked());

    EXPECT_FALSE(window.mnuStylePalette->isVisible()) << "styles are not used";

    // The topic number travels as a dynamic property of the action. The grid is a submenu, so its
    // topic sits on the action that represents it in the View menu.
    const std::pair<QAction*, int> topics[] = {
        {window.Action("actMagWindow"), 347},
        {window.Action("actPanWindow"), 348},
        {antiAliasing, 352},
        {window.mnuPointNumbers, 7140},
        {window.mnuGrid->menuAction(), 7150},
    };
    for (const auto& [item, topic] : topics)
        EXPECT_EQ(topic, item->property("helpContext").toInt()) << item->text().toStdString();
    EXPECT_EQ("Select the grid color", window.mnuGridColor->toolTip().toStdString());
}

// The two windows take turns: each item unchecks the other and hides its window; the
// viewer's entity snap is set again from "Snap to Entity Pt."; a window closed by the user
// unchecks its item.
TEST_F(OSTakeoffMultiViewTest, MagnifierAndPanWindowsTakeTurns)
{
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    Cell("A1", taCount);
    QAction* pan = window.Action("actPanWindow");
    QAction* mag = window.Action("actMagWindow");
    // One snapshot of the items and the viewer, taken between the commands inside the step,
    // because later commands overwrite these states.
    struct Seen {
        bool pan, panWindow, mag, snap;
    };
    std::vector<Seen> seen;
    const auto record = [&] {
        seen.push_back({pan->isChecked(), window.SelectedViewer()->PanWindowVisible(),
                        mag->isChecked(), window.SelectedViewer()->EntitySnap()});
    };
    Step([&] {
        // The raster viewer has no entity snap: the item is off, so the viewer's goes off.
        window.SelectedViewer()->SetEntitySnap(true);
        pan->trigger();
        record();
        mag->trigger();
        record();
        pan->trigger();
        record();
        // A posted message waits in the queue until this step has returned, so its effect is
        // recorded by a separate step.
        PostMessage(&window, 1056, 0, 0);
    });
    Step([&] { record(); });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    // Stops the test if a step did not run, since the entries are indexed below.
    ASSERT_EQ(4u, seen.size());
    EXPECT_TRUE(seen[0].pan);
    EXPECT_TRUE(seen[0].panWindow);
    EXPECT_FALSE(seen[0].snap) << "entity snap re-applied from the unchecked item";
    EXPECT_FALSE(seen[1].pan);
    EXPECT_FALSE(seen[1].panWindow);
    EXPECT_TRUE(seen[1].mag);
    EXPECT_TRUE(seen[2].pan);
    EXPECT_FALSE(seen[2].mag);
    EXPECT_FALSE(seen[3].pan) << "the closed pan window's item";
}

// The drawing's comments (here an arrow) are drawn over the drawing while "Drawing Comments"
// is checked, and not once it is unchecked.
TEST_F(OSTakeoffMultiViewTest, DrawingCommentsAreDrawnWhileChecked)
{
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    Cell("A1", taCount);
    TAnnotation note;
    // A colour value keeps red in its low byte, so 255 is pure red, the colour IsRed looks for.
    // The arrow crosses most of the drawing's width from 100 to 900.
    note.AddArrow({daArrowStart, {{100, 600}, {900, 600}}, 255, psSolid, 6});
    // Stored as text in the drawing list before the window runs.
    Engine().DrawingListOS().setDrawingComments(Engine().DrawingIndex(), note.Text());
    int redWith = 0, redWithout = 0;
    Step([&] {
        redWith = CountPixels(ViewerPicture(), IsRed);
        test::SaveScreenshot(window, "multi_drawing_comments");
        // The item starts checked, so a single trigger unchecks it. Both counts come from the same
        // view, and the item's state is the only difference.
        window.Action("actDrawingComments")->trigger();
        redWithout = CountPixels(ViewerPicture(), IsRed);
    });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    // The low bound allows for the drawing being shown reduced. The zero shows in turn that
    // nothing else in the picture is red, so the first count came from the arrow.
    EXPECT_GT(redWith, 100);
    EXPECT_EQ(0, redWithout);
    EXPECT_FALSE(window.Action("actDrawingComments")->isChecked());
}

// The grid is drawn over the drawing in its colour; the picture shows it with the View menu
// open.
TEST_F(OSTakeoffMultiViewTest, GridDrawnOverTheDrawingWithTheViewMenuOpen)
{
    Drawing(Tiff("plan.tif", 1700, 1100), 1);
    Cell("A1", taCount);
    Engine().SetFactor(96);
    int gridWithout = 0, gridWith = 0;
    Step([&] {
        window.SetAdjFactor(8);
        // The count before the grid is switched on must be zero, which shows that the later green
        // pixels belong to the grid alone.
        gridWithout = CountPixels(ViewerPicture(), IsGridGreen);
        // Gives the items the sizes for factor 96 before the first one is chosen.
        emit window.mnuGrid->aboutToShow();
        window.mnuGridSize[0]->trigger(); // 2' at 1/8" = 1': every quarter inch
        gridWith = CountPixels(ViewerPicture(), IsGridGreen);

        // An open menu is a window of its own and is missing from a grab of the main window. It is
        // therefore grabbed separately and painted in at its screen position, converted to the
        // main window's coordinates.
        QPixmap picture = window.grab();
        // Unlike exec, popup returns at once, so the step can go on while the menu is open.
        window.mnuView->popup(window.mapToGlobal(QPoint(20, 120)));
        QApplication::processEvents();
        emit window.mnuView->aboutToShow();
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(window.mnuView->pos()), window.mnuView->grab());
        // Painting has to end before the pixmap is handed to the label.
        painter.end();
        window.mnuView->hide();
        QLabel shot;
        shot.setPixmap(picture);
        shot.resize(picture.size());
        test::SaveScreenshot(shot, "multi_grid_view_menu");
    });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(0, gridWithout);
    EXPECT_GT(gridWith, 1000);
    EXPECT_DOUBLE_EQ(2.0, Entry().GridSize);
}

// Each setter of the window has to pass its value on to several objects, whichever viewer is
// selected. Every receiver is asked separately, because one that was left out would keep its
// former value without any other sign.
TEST_F(OSTakeoffMultiViewTest, SettingsFileRegistryAndSelectionColourReachTheViewersAndComments)
{
    const std::string other = dir.File("other.ini");
    window.SetINIFile(other);
    EXPECT_EQ(other, window.LEADViewer->ININame());
    EXPECT_EQ(other, window.CADViewer()->ININame());
    EXPECT_EQ(other, window.BusyDialog1.GetINIFile());
    window.SetUseRegistry(true);
    EXPECT_TRUE(window.LEADViewer->UseRegistry());
    EXPECT_TRUE(window.CADViewer()->UseRegistry());
    window.SetUseRegistry(false);
    EXPECT_FALSE(window.CADViewer()->UseRegistry());
    window.SetSelectionColor(0x00FF00);
    EXPECT_EQ(0x00FF00u, window.DrawingComments.SelectionColor);
    EXPECT_EQ(0x00FF00u, Engine().SelectionColor);
}

// "Zoom" takes the viewer's pop-up away while checked; "Negative area or line" puts the
// mouse action back to drawing.
TEST_F(OSTakeoffMultiViewTest, ZoomRemovesTheViewerPopupAndNegativeDrawsAgain)
{
    Drawing(Tiff("plan.tif", 600, 400), 1);
    Cell("A1", taArea);
    std::vector<QMenu*> popups;
    // Starts with a value other than the expected one, so the test also fails if the step never
    // runs.
    TOSMouseAction afterNegative = osm_None;
    Step([&] {
        // The first trigger checks "Zoom" and the second unchecks it, so the pop-up should be null
        // at first and then popView again.
        window.Action("actZoom")->trigger();
        popups.push_back(window.SelectedViewer()->ViewPopupMenu());
        window.Action("actZoom")->trigger();
        popups.push_back(window.SelectedViewer()->ViewPopupMenu());
        // Leaves drawing mode first; otherwise the return to it could not be seen.
        window.SetMouseAction(osm_Pan);
        window.Action("actNegative")->trigger();
        afterNegative = window.MouseAction();
    });
    Trigger("actCancel");
    Run(taArea);
    EXPECT_EQ((std::vector<QMenu*>{nullptr, window.popView}), popups);
    EXPECT_EQ(osm_Draw, afterNegative);
}

// A toolbar's extension button (the rest of a narrow toolbar) shows the toolbars' topic
// under the help cursor instead of opening.
TEST_F(OSTakeoffMultiViewTest, ToolbarExtensionUnderTheHelpCursorShowsItsTopic)
{
    TRecordingHelpViewer help;
    // Declared after the recorder, so it is destroyed first and never outlives the viewer it
    // refers to.
    ScopedHelpViewer scopedHelp(&help);
    window.show();
    // This is the object name Qt itself gives the extension button. The button has no member in
    // the window, so it is looked up by that name.
    auto* extension = window.atbMeasurement->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_NE(nullptr, extension);
    // sendEvent delivers the press before it returns, so its effect can be checked on the next
    // line without running the event loop.
    const auto press = [&] {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        return QCoreApplication::sendEvent(extension, &event);
    };
    window.SetHelpCursor(true);
    press();
    // The help cursor serves for one click: the press that shows the topic also switches it off.
    EXPECT_FALSE(window.HelpCursor());
    ASSERT_EQ(1u, help.Calls.size());
    EXPECT_EQ(6760, help.Calls[0].Context);
    press();
    EXPECT_EQ(1u, help.Calls.size()) << "without the help cursor the button works as ever";
    window.hide();
}

TEST_F(OSTakeoffMultiViewTest, ThemeGivesTheSnapBoxesAndEdit4TheBorderOfEdit1)
{
    QPalette count = window.Edit1->palette();
    // An unmistakable border colour is given to Edit1 before the theme is set, so finding it on
    // the other boxes shows that it was taken over from Edit1 and is not a colour of the theme.
    count.setColor(QPalette::Dark, QColor(0x46, 0x73, 0x21));
    window.Edit1->setPalette(count);
    window.SetTheme(tsOffice2013Gray);
    // The element type is spelled out because the boxes are of different widget classes, from
    // which no common type would be deduced.
    for (QWidget* box :
         std::initializer_list<QWidget*>{window.cmbSnapAngle, window.cmbSnapGrid, window.Edit4})
        EXPECT_EQ(QColor(0x46, 0x73, 0x21), box->palette().color(QPalette::Dark))
            << box->objectName().toStdString();
}

// "Entity Selection" has something to choose only on CAD and vector-PDF drawings.
TEST_F(OSTakeoffMultiViewTest, EntitySelectionEnabledOnlyWhereEntitiesAre)
{
    // Finds the submenu by its caption at each call, and requires a menu so that a plain item of
    // the same text is not taken for it.
    const auto entitySelection = [this]() -> QAction* {
        for (QAction* item : window.mnuOptions->actions())
            if (item->menu() != nullptr && item->text() == "Entity Selection")
                return item;
        return nullptr;
    };
    ASSERT_NE(nullptr, entitySelection());
    // The window's own Options items, in their order.
    std::vector<std::string> submenus;
    // Picks out just these four items and ignores the rest, so the comparison is about their
    // relative order and not the full contents of the menu.
    for (QAction* item : window.mnuOptions->actions())
        if (item->menu() == window.mnuRubberband || item->menu() == window.mnuPanning ||
            item == entitySelection() || item == window.mnuAutoScroll)
            submenus.push_back(item->text().toStdString());
    EXPECT_EQ(
        (std::vector<std::string>{"Rubberband Width", "Entity Selection", "Panning", "AutoScroll"}),
        submenus);
    const std::string dxf = dir.File("plan.dxf");
    WriteAll(dxf, test::LayeredDrawing().Ascii());
    for (const auto& [file, enabled] :
         {std::pair{Tiff("plan.tif", 600, 400), false}, std::pair{dxf, true}}) {
        SCOPED_TRACE(file);
        Drawing(file, file == dxf ? 0 : 1);
        Cell("A1", taCount);
        // Starts with the opposite of the expected value, so a step that never runs fails the test
        // in both cases.
        bool seen = !enabled;
        Step([&] {
            // The item is enabled or disabled when the menu opens, according to the drawing shown
            // at that moment.
            emit window.mnuOptions->aboutToShow();
            seen = entitySelection()->isEnabled();
        });
        Trigger("actClose");
        Run(taCount);
        EXPECT_EQ(enabled, seen);
    }
}

TEST_F(OSTakeoffMultiViewTest, SelectionShowsTheSelectedCellsAndAllLeavesThem)
{
    Drawing(Tiff("plan.tif", 600, 400), 1);
    Cell("A1", taCount);
    // A second cell beside the current one, so that the selection differs from the current cell
    // alone.
    Engine().AddSelectedCell("B2");
    std::vector<std::pair<bool, bool>> seen; // selected cells, all cells
    const auto record = [&] { seen.push_back({Engine().SelectedCells, Engine().AllCells()}); };
    Trigger("actViewTakeoffSelection");
    Step(record);
    Trigger("actViewTakeoffAll");
    Step(record);
    // Goes back to the selection before choosing the current cell. Coming straight from "All", the
    // selection flag would already be off and the last step could not show that "Current" clears
    // it.
    Trigger("actViewTakeoffSelection");
    Trigger("actViewTakeoffCurrent");
    Step(record);
    Trigger("actClose");
    Run(taCount);
    EXPECT_EQ((std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}),
              seen);
}

} // namespace
} // namespace tarn
