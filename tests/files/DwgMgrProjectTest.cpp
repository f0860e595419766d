// The manager's Project page, settings, shortcuts and page choice.

#include "tests/files/DwgMgrTestSupport.h"
#include "tests/support/FailingHelpViewer.h"

#include "display/TarnCursors.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "files/DwgMgrRules.h"
#include "model/ModelExceptions.h"
#include "platform/qt/QtConvert.h"
#include "ui/ActionList.h"
#include "ui/TarnAdvAnnotateDlg.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvToolbar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <stdexcept>
#include <string>

namespace tarn {
namespace {

using testing_support::DwgMgrFixture;
using testing_support::ReadAll;
using testing_support::WriteAll;

// Adds two helpers to the fixture, which supplies the manager, the scripted dialogs, the recorded
// help calls and a count of how often the host was asked for defaults.
class DwgMgrProjectTest : public DwgMgrFixture {
protected:
    QStringList RoundingItems() const
    {
        QStringList items;
        for (int i = 0; i < mgr.cmbProjectRounding->count(); ++i)
            items << mgr.cmbProjectRounding->itemText(i);
        return items;
    }
    // The settings file as the host left it before the run.
    void WriteSettings(const std::string& lines)
    {
        // The text replaces the whole file, so nothing from an earlier call remains. Each line
        // passed in needs its own line end, and the call has to come before the window is shown,
        // which is when the tests expect the settings to take effect.
        WriteAll(Path("SirvellaXL.ini"), "[Drawing Manager]\r\n" + lines);
    }
};

TEST_F(DwgMgrProjectTest, UnitsCodesAndRadioItemsMapBothWaysAndReloadTheRounding)
{
    // The codes do not follow the order of the items: code 3 is item 1 and code 2 is item 2. A
    // code without an item, such as 7 or 0, falls back to item 0 and so reads back as 1. Metric
    // units have five rounding steps, the others eight.
    const struct {
        int Units;
        int Item;
        int ReadBack;
        int RoundingSteps;
    } cases[] = {
        {1, 0, 1, 8}, {3, 1, 3, 8}, {2, 2, 2, 5}, {7, 0, 1, 8}, {0, 0, 1, 8},
    };
    for (const auto& c : cases) {
        mgr.SetDefaultUnits(c.Units);
        EXPECT_EQ(c.Item, mgr.rgProjectUnits->ItemIndex()) << c.Units;
        EXPECT_EQ(c.ReadBack, mgr.DefaultUnits()) << c.Units;
        EXPECT_EQ(c.RoundingSteps, mgr.cmbProjectRounding->count()) << c.Units;
    }
    mgr.SetDefaultUnits(3);
    EXPECT_EQ(QStringList({"None", "2'", "1'", "8\"", "6\"", "4\"", "3\"", "1\""}),
              RoundingItems());

    // A click on an item: metric steps, then back to engineering.
    mgr.rgProjectUnits->SetItemIndex(2);
    // The handler is called directly, as a click would do, because the index was set from code. It
    // has to rebuild the rounding list, since metric and engineering steps have no text in common
    // but "None".
    mgr.rgProjectUnitsClick();
    EXPECT_EQ(2, mgr.DefaultUnits());
    EXPECT_EQ(QStringList({"None", "1m", "50cm", "10cm", "1cm"}), RoundingItems());
    mgr.rgProjectUnits->SetItemIndex(1);
    mgr.rgProjectUnitsClick();
    EXPECT_EQ(3, mgr.DefaultUnits());
    EXPECT_EQ(8, mgr.cmbProjectRounding->count());
}

TEST_F(DwgMgrProjectTest, DualScaleAndItsDefaultShareOneBoxAndOnlyTheDefaultMovesTheGroup)
{
    // Two properties write the same check box, so setting either one changes what both return. The
    // difference lies in the group of the default scale: SetUseDualScaleDefault() enables or
    // disables it, while SetDualScale() leaves it as it was.
    mgr.SetDualScale(false);
    mgr.SetUseDualScaleDefault(true);
    EXPECT_TRUE(mgr.DualScale());
    EXPECT_TRUE(mgr.UseDualScaleDefault());
    EXPECT_TRUE(mgr.rgDualScales->isEnabled());

    mgr.SetUseDualScaleDefault(false);
    EXPECT_FALSE(mgr.rgDualScales->isEnabled());
    mgr.SetDualScale(true);
    EXPECT_TRUE(mgr.UseDualScaleDefault());
    EXPECT_FALSE(mgr.rgDualScales->isEnabled()) << "DualScale leaves the group alone";

    mgr.cbUseDualScales->click();
    EXPECT_FALSE(mgr.cbDualScale->isEnabled()) << "the drawing's box follows the project's";
    EXPECT_FALSE(mgr.rgDualScales->isEnabled());
    // The second click undoes the first, so the drawing's own box has to become usable again as
    // well.
    mgr.cbUseDualScales->click();
    EXPECT_TRUE(mgr.cbDualScale->isEnabled());

    mgr.SetDualScaleDefault(false);
    // Item 0 means on and item 1 means "Off", so the index runs opposite to the boolean: false
    // selects item 1 and true selects item 0.
    EXPECT_EQ(1, mgr.rgDualScales->ItemIndex());
    EXPECT_EQ("Off", mgr.rgDualScales->Items().at(1).toStdString());
    EXPECT_FALSE(mgr.DualScaleDefault());
    mgr.SetDualScaleDefault(true);
    EXPECT_EQ(0, mgr.rgDualScales->ItemIndex());
    EXPECT_TRUE(mgr.DualScaleDefault());
}

TEST_F(DwgMgrProjectTest, ReportCaptionsNameTheProjectFieldsWhenWrittenAndWhileTyped)
{
    // Captions are counted from 1 in the property but from 0 in the arrays of labels and edit
    // fields, so caption 2 belongs to lblFields[1].
    mgr.SetPrintCaption(2, "Site:");
    EXPECT_EQ("Site:", mgr.lblFields[1]->text().toStdString());
    EXPECT_EQ("Site:", mgr.PrintCaption(2));
    mgr.edCaptions[0]->clear();
    // The keys are sent one at a time, so the label has to follow the text as it changes, without
    // waiting for the field to lose the focus. The third label keeps its design text, which shows
    // that only the matching one is written.
    QTest::keyClicks(mgr.edCaptions[0], "Job No:");
    EXPECT_EQ("Job No:", mgr.lblFields[0]->text().toStdString());
    EXPECT_EQ("Estimator:", mgr.lblFields[2]->text().toStdString());
}

TEST_F(DwgMgrProjectTest, OkEndsTheRunWithOneAndEscapeOrCancelWithTwo)
{
    // ShowModal() does not return until the dialog ends, so the scripted answer works on the
    // manager from inside the run and hands back the result the dialog has given itself.
    script->Push({"Project/Drawing Manager", [](QDialog& d) {
                      static_cast<TdlgAdvDwgMgr_OS&>(d).Action("actOK")->trigger();
                      return d.result();
                  }});
    EXPECT_EQ(1, mgr.ShowModal());
    script->Push({"Project/Drawing Manager", [](QDialog& d) {
                      // QDialog calls reject() for Escape, so this stands for the key.
                      d.reject();
                      return d.result();
                  }});
    EXPECT_EQ(2, mgr.ShowModal());
}

TEST_F(DwgMgrProjectTest, ResetToDefaultValuesAndTheDefaultActionAskTheHost)
{
    mgr.mniResetDefaults->trigger();
    mgr.Action("actDefault")->trigger();
    // Each of the two commands reaches the host once, which makes two calls together.
    EXPECT_EQ(2, defaultsAsked);
}

TEST_F(DwgMgrProjectTest, CellCountsAppendPastTheEndAndRefuseToReadThere)
{
    mgr.SetCellCount(0, 3);
    // Index 9 is past the end of a list with one entry, so the value is appended at index 1 and no
    // gap is filled. Writing to an index that exists replaces the value, as the later call for
    // index 0 shows.
    mgr.SetCellCount(9, 7);
    ASSERT_EQ(2, mgr.CellCountSize());
    EXPECT_EQ(3, mgr.GetCellCount(0));
    EXPECT_EQ(7, mgr.GetCellCount(1));
    mgr.SetCellCount(0, 4);
    EXPECT_EQ(4, mgr.GetCellCount(0));
    // Two entries make 0 and 1 the valid indices for reading. Unlike the setter, the getter throws
    // for the first index past the end, and for a negative one too.
    EXPECT_THROW(mgr.GetCellCount(2), EArgumentOutOfRangeException);
    EXPECT_THROW(mgr.GetCellCount(-1), EArgumentOutOfRangeException);
}

TEST_F(DwgMgrProjectTest, DefaultTabDecidesThePageElseTheLastUsedOne)
{
    // The setting 1 opens page 0 and 2 opens page 1, whatever page was used last. Only 0 falls
    // back to the last page, and a last page that does not exist, such as 5, gives page 0.
    const struct {
        int DefaultTab;
        int LastTab;
        int Page;
    } cases[] = {{2, 0, 1}, {1, 1, 0}, {0, 1, 1}, {0, 0, 0}, {0, 5, 0}};
    for (const auto& c : cases) {
        WriteSettings("Default Tab=" + std::to_string(c.DefaultTab) + "\r\n");
        // Each case gets a manager of its own, so no page or setting carries over from the case
        // before. It has none of the fixture's hooks, so the two conversions between visible and
        // absolute paths are copied from `mgr`.
        TdlgAdvDwgMgr_OS run;
        run.SetINIFile(Path("SirvellaXL.ini"));
        run.SetINISection("Drawing Manager");
        run.OnAbsoluteToVisible = mgr.OnAbsoluteToVisible;
        run.OnVisibleToAbsolute = mgr.OnVisibleToAbsolute;
        // The last page is set before show(), because showing is where the setting decides whether
        // to keep it.
        run.SetVisibleTab(c.LastTab);
        run.show();
        QApplication::processEvents();
        EXPECT_EQ(c.Page, run.VisibleTab()) << c.DefaultTab << " " << c.LastTab;
        // The menu items are indexed by the stored setting, 0 to 2, and not by the page that it
        // opens.
        EXPECT_TRUE(run.TabDisplayItems[static_cast<size_t>(c.DefaultTab)]->isChecked());
        if (c.DefaultTab == 1)
            test::SaveScreenshot(run, "DwgMgrProjectPage");
        run.done(2);
    }
}

// A lookup by a name no action of the manager carries (a takeoff window's name, another case,
// a misspelling) throws naming it instead of answering null.
TEST_F(DwgMgrProjectTest, AnUnknownActionNameThrowsNamingIt)
{
    EXPECT_EQ("actZoomSel", FromQString(mgr.Action("actZoomSel")->objectName()));
    for (const std::string name : {"actZoomSelection", "actzoomsel", "actZoomSell", ""}) {
        // EXPECT_THROW could check the type but not the text, so the exception is caught here to
        // compare its message, which has to quote the name asked for.
        try {
            mgr.Action(name);
            ADD_FAILURE() << name << " was found";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ("The drawing manager has no action \"" + name + "\"", std::string(e.what()));
        }
    }
}

TEST_F(DwgMgrProjectTest, SetToTakeoffWindowMovesAltSFromScaleToZoomToSelection)
{
    std::vector<std::string> asked;
    // The host is asked by the takeoff window's action names, which can differ from the manager's:
    // the answer for actZoomSelection ends up on actZoomSel. The other names are answered with 0.
    mgr.OnGetShortcut = [&](const std::string& name, int& value, TObject*) {
        asked.push_back(name);
        value = name == "actZoomSelection" ? (scAlt | 'S') : 0;
    };
    QAction* scale = mgr.Action("actScaleDrawing");
    QAction* zoomSel = mgr.Action("actZoomSel");
    ASSERT_EQ(scAlt | 'S', ActionShortCut(*scale));
    mgr.mniSetToTakeoff->trigger();
    // The key moves and is not shared. Scale comes earlier in the action list, so if it kept Alt+S
    // it would take the key from the zoom action.
    EXPECT_EQ(0, ActionShortCut(*scale));
    EXPECT_EQ(scAlt | 'S', ActionShortCut(*zoomSel));
    EXPECT_EQ(
        std::vector<std::string>({"actZoomMax", "actZoomSelection", "actAnnotate",
                                  "actSelectObject", "actHighlight", "actClose", "actCancel"}),
        asked);
    // An answer of 0 changes nothing.
    EXPECT_EQ(scAlt | 'F', ActionShortCut(*mgr.Action("actFitInWindow")));
}

TEST_F(DwgMgrProjectTest, AKeyHeldByTwoActionsGoesToTheFirstAndDoesNothingWhileItIsDisabled)
{
    // "Scale..." (disabled, earlier in the list) and "Zoom to Selection" both hold Alt+S.
    QAction* zoomSel = mgr.Action("actZoomSel");
    // The later action is enabled on purpose. The search for a key stops at the first action that
    // holds it, so nothing is triggered and the result is false, even though a usable action with
    // the same key follows.
    zoomSel->setEnabled(true);
    EXPECT_FALSE(mgr.DispatchShortcut(scAlt | 'S'));
    EXPECT_FALSE(zoomSel->isChecked());
    // Alt+R: "Rectangle" comes before "Rotate...".
    int rectangles = 0;
    QObject::connect(mgr.Action("actAddHighlightRectangle"), &QAction::triggered,
                     [&] { ++rectangles; });
    mgr.Action("actAddHighlightRectangle")->setEnabled(true);
    // Starting a rectangle opens its style dialog, which needs an answer or the run would stop
    // there. Cancelling with 2 does not matter to the count, since triggered() has been emitted by
    // then.
    script->Push(2, "Rectangle Highlight Style");
    EXPECT_TRUE(mgr.DispatchShortcut(scAlt | 'R'));
    EXPECT_EQ(1, rectangles);
}

TEST_F(DwgMgrProjectTest, TheCommentDialogFollowsTheSettingsLocationAsItIsSet)
{
    // Before the window is ever shown: the host may run the manager's dialogs at once.
    TTarnAdvAnnotateDlg& comment = mgr.AnnotateDlg();
    // The dialog shares the manager's settings file but has a section of its own, made from the
    // manager's section name and " Annotation Dialog".
    EXPECT_EQ(Path("SirvellaXL.ini"), comment.GetINIFile());
    EXPECT_EQ("Drawing Manager Annotation Dialog", comment.GetINISection());
    EXPECT_TRUE(comment.UseINI());
    mgr.SetRegKey("software\\quorvan\\manager");
    mgr.SetUseINI(false);
    // The reference was taken before these changes, so the setters have to pass each value on to a
    // dialog that already exists. The section is built again from the new name.
    mgr.SetINISection("Project Manager");
    EXPECT_EQ("software\\quorvan\\manager", comment.GetRegKey());
    EXPECT_FALSE(comment.UseINI());
    EXPECT_EQ("Project Manager Annotation Dialog", comment.GetINISection());
}

TEST_F(DwgMgrProjectTest, StoredShortcutsReplaceTheDesignOnesAndMinusOneKeepsThem)
{
    // A stored key is looked up by the action's design caption followed by " Shortcut". 16463 is
    // 16384 for Ctrl plus 79 for the letter O, so "Load..." gets Ctrl+O, while -1 means that
    // nothing was stored and the design key stays.
    WriteSettings("Scale... Shortcut=-1\r\nLoad... Shortcut=16463\r\nDefault Tab=1\r\n");
    ShowWindow();
    EXPECT_EQ(scAlt | 'S', ActionShortCut(*mgr.Action("actScaleDrawing")));
    EXPECT_EQ(scCtrl | 'O', ActionShortCut(*mgr.Action("actOpenDrawing")));
    SetActionShortCut(*mgr.Action("actDrawingInfo"), scCtrl | 'I');
    // A caption changed at run time keeps the key of the design caption.
    mgr.Action("actMoveObject")->setText("Move Object");
    SetActionShortCut(*mgr.Action("actMoveObject"), scCtrl | 'M');
    // The item at index 2 sets the default page, which done(1) then has to write over the 1 read
    // at the start.
    mgr.TabDisplayItems[2]->trigger();
    mgr.done(1);
    const std::string ini = ReadAll(Path("SirvellaXL.ini"));
    EXPECT_NE(std::string::npos, ini.find("Info... Shortcut=" + std::to_string(scCtrl | 'I')));
    // The file held -1 for this action. On closing, the key in use is written in its place, so the
    // design key becomes an explicit value.
    EXPECT_NE(std::string::npos, ini.find("Scale... Shortcut=" + std::to_string(scAlt | 'S')));
    EXPECT_NE(std::string::npos, ini.find("Default Tab=2"));
    EXPECT_NE(std::string::npos,
              ini.find("Move Point/Object Shortcut=" + std::to_string(scCtrl | 'M')));
    EXPECT_EQ(std::string::npos, ini.find("Move Object Shortcut"));
    EXPECT_NE(std::string::npos, ini.find("Last Screen Pixels per Inch=96"));
    EXPECT_EQ(std::string::npos, ini.find("Show Hidden Shortcut")) << "Tag 1000 is not stored";
    for (const char* key :
         {"List Panel Size=", "Layer Panel Width=", "Show Layer Panel=1", "Show All Drawings=1"})
        EXPECT_NE(std::string::npos, ini.find(key)) << key;
}

TEST_F(DwgMgrProjectTest, UnderTheHelpCursorAClickShowsItsTopicAndIsUndone)
{
    SetScreenCursor(crHelp);
    // click() toggles the box before the handler runs, so showing the topic is not enough and the
    // handler has to put the old state back.
    mgr.cbUseDualScales->click();
    EXPECT_TRUE(mgr.cbUseDualScales->isChecked()) << "the check box is set back";
    EXPECT_EQ(crDefault, ScreenCursor());
    // The help cursor serves for one topic and then returns to the default, so it is set again
    // before each step.
    SetScreenCursor(crHelp);
    mgr.rgProjectUnits->SetItemIndex(2);
    mgr.rgProjectUnitsClick();
    EXPECT_EQ(0, mgr.rgProjectUnits->ItemIndex()) << "the radio group returns";
    SetScreenCursor(crHelp);
    mgr.Action("actDefault")->trigger();
    EXPECT_EQ(0, defaultsAsked) << "the action shows its topic instead of running";
    ASSERT_EQ(3u, help.Calls.size());
    // One topic was shown for each step, in the order of the clicks: the check box, the radio
    // group, then the action.
    EXPECT_EQ(6030, help.Calls[0].Context);
    EXPECT_EQ(6500, help.Calls[1].Context);
    EXPECT_EQ(6540, help.Calls[2].Context);
}

TEST_F(DwgMgrProjectTest, UnderTheHelpCursorAPressShowsTheTopicOfTheControlOrItsContainer)
{
    ShowWindow();
    // The radio buttons are private to the group, so they are found as its children. Pressing the
    // second one, "Off", would change the default if the press reached it.
    const QList<QRadioButton*> dualItems = mgr.rgDualScales->findChildren<QRadioButton*>();
    ASSERT_EQ(2, dualItems.size());
    const struct {
        QWidget* Pressed;
        int Topic;
    } rows[] = {
        {mgr.edFields[1], 6010}, {mgr.edCaptions[2], 6000}, {dualItems[1], 6520},
        {mgr.edPath, 6050},      {mgr.edDescription, 6060}, {mgr.lblFactor, 6110},
        {mgr.atbZoom, 7080},     {mgr.atbDrawing, 6820},    {mgr.gbCAD, 6570},
        {mgr.LEADViewer, 3530},  {mgr.cmbLayouts, 4860},    {mgr.atbFinish, 6850},
    };
    for (const auto& r : rows) {
        SetScreenCursor(crHelp);
        // The press is sent straight to the widget, with no release after it. The help topic
        // therefore has to come from the press alone, before a control acts on a full click.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(r.Pressed, &press);
        ASSERT_FALSE(help.Calls.empty()) << r.Pressed->objectName().toStdString();
        EXPECT_EQ(r.Topic, help.Calls.back().Context) << r.Pressed->objectName().toStdString();
        EXPECT_EQ(crDefault, ScreenCursor());
    }
    // The counts match, so no press was answered twice, for example by a control and then again by
    // the container around it.
    EXPECT_EQ(std::size(rows), help.Calls.size());
    EXPECT_TRUE(mgr.DualScaleDefault()) << "the pressed item was not chosen";
    // Without the help cursor a press shows nothing.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mgr.edPath, &press);
    EXPECT_EQ(std::size(rows), help.Calls.size());
}

// Under the help cursor a press or an action shows help instead of working; help that cannot
// be shown is the manager's error, shown once, and the press still does nothing.
TEST_F(DwgMgrProjectTest, UnderTheHelpCursorAFailingHelpIsShownOnceAndNothingElseHappens)
{
    ShowWindow();
    test::TFailingHelpViewer failing;
    // Replaces the fixture's help viewer until the end of the test, so each request for a topic
    // below fails.
    const ScopedHelpViewer failingScope(&failing);
    const std::string before = mgr.edPath->text().toStdString();
    const struct {
        const char* Name;
        std::function<void()> Press;
    } rows[] = {
        {"press on a field",
         [this] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(mgr.edPath, &press);
         }},
        {"action", [this] { mgr.Action("actDefault")->trigger(); }},
        {"File button", [this] { mgr.btnFile->click(); }},
    };
    size_t expected = 0;
    for (const auto& r : rows) {
        // The three ways to ask for help are set up alike: the help cursor, one answer for the
        // error, and then the press. An exception must not leave the press, because it would pass
        // through Qt's event handling.
        SetScreenCursor(crHelp);
        script->Push(mrOk);
        EXPECT_NO_THROW(r.Press()) << r.Name;
        ++expected;
        size_t shown = 0;
        // The script keeps the dialogs of the earlier rows, so the count has to rise by exactly
        // one each time: 1, 2, then 3. A second message for the same press would break the row
        // that caused it.
        for (const TDialogRequest& asked : script->Asked())
            shown += asked.Text == test::TFailingHelpViewer::kFailure ? 1 : 0;
        EXPECT_EQ(expected, shown) << r.Name;
    }
    Screenshot("DwgMgrHelpFailed");
    // The screen cursor is shared by the whole program, so it is put back to the default for
    // whatever runs next.
    SetScreenCursor(crDefault);
    EXPECT_EQ(0, defaultsAsked) << "the action did not run";
    EXPECT_EQ(before, mgr.edPath->text().toStdString());
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(DwgMgrProjectTest, ActionsKeepTheirOrderWhichDecidesWhoGetsASharedKey)
{
    std::vector<std::string> captions;
    for (QAction* action : mgr.Actions().Actions())
        captions.push_back(action->text().toStdString());
    // The order matters because the first action holding a key gets it: "Scale..." comes before
    // "Zoom to Selection" for Alt+S, and "Rectangle" before "Rotate..." for Alt+R. Moving an entry
    // can change which command a key runs. The texts are raw captions, in which "&&" is shown as a
    // single ampersand.
    EXPECT_EQ(std::vector<std::string>({"Hide All",
                                        "Show All",
                                        "E&xit (OK)",
                                        "Close (Cancel)",
                                        "Scale...",
                                        "Help",
                                        "Default",
                                        "Fit in Window",
                                        "Add Comment",
                                        "Load...",
                                        "Edit Object",
                                        "Delete Object",
                                        "Select Object",
                                        "End Arrow/Close Highlight",
                                        "Cancel",
                                        "Add Highlight",
                                        "Add Arrow",
                                        "Polygon",
                                        "Circle - Center && Radius",
                                        "Circle - 3 Points",
                                        "Rectangle",
                                        "Info...",
                                        "Rotate...",
                                        "Move Point/Object",
                                        "Show Layers",
                                        "Layers...",
                                        "Zoom to Selection",
                                        "Zoom In/Out",
                                        "Pan",
                                        "Scroll Bars",
                                        "Hide Empty",
                                        "Show Hidden",
                                        "Show Hatches"}),
              captions);
    QAction* zoomSel = mgr.Action("actZoomSel");
    EXPECT_EQ("Zoom to Selection", zoomSel->toolTip().toStdString());
    EXPECT_EQ(4430, zoomSel->property("helpContext").toInt());
    // Saving skips the shortcut of an action with this tag, so a changed tag would also change
    // what the settings file holds.
    EXPECT_EQ(1000, ActionTag(*mgr.Action("actShowHidden")));
    EXPECT_EQ(-1, ActionTag(*mgr.Action("actAddHighlight")));
}

TEST_F(DwgMgrProjectTest, TheTabRowStartsAfterAMarginScaledWithTheScreen)
{
    // The metrics have to be in place before the manager is built, since its style sheet is
    // checked without showing it. The margin of 100 is scaled by 144 / 96, which gives 150. The
    // fixture's manager was built earlier and keeps 100.
    const ScopedScreenMetrics highDpi{{144, 2400, 1500, {0, 0, 2400, 1440}}};
    TdlgAdvDwgMgr_OS onHighDpi;
    EXPECT_TRUE(onHighDpi.pcMain->styleSheet().contains("left: 150px"))
        << onHighDpi.pcMain->styleSheet().toStdString();
    EXPECT_TRUE(mgr.pcMain->styleSheet().contains("left: 100px"));
}

TEST_F(DwgMgrProjectTest, ANewScreenResolutionScalesTheSizeConstraints)
{
    mgr.setMinimumSize(400, 300);
    // The change from 96 to 144 dots per inch multiplies the minimum size by 1.5, so 400 x 300
    // becomes 600 x 450. The window takes the size of the rectangle as given, without scaling it,
    // and the maximum stays at Qt's value for no limit.
    mgr.HandleDpiChanged(144, QRect(10, 20, 900, 700));
    EXPECT_EQ(QSize(600, 450), mgr.minimumSize());
    EXPECT_EQ(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), mgr.maximumSize()) << "no constraint";
    EXPECT_EQ(QSize(900, 700), mgr.size());
    EXPECT_EQ(144, mgr.CurrentDPI());
}

TEST_F(DwgMgrProjectTest, StyleTablesHoldTheCaptionColoursAndPageCaptionsOfEachStyle)
{
    const struct {
        TTMSStyle Style;
        TColor Border, Color, Hot, ColorTo, Text, TextHot;
    } rows[] = {
        {tsOffice2010Blue, 16181724, 16181724, 16117737, 16181724, 5978398, 5978398},
        {tsWindows10, clNone, 16250613, 16250613, clNone, 0, 0},
        {tsOffice2016Gray, clNone, 3552822, 3552822, clNone, 16777215, 16777215},
        {tsOffice2019Gray, clNone, 12106686, 9672087, 12106686, 2303013, 1974048},
        {tsOffice2019Black, 657930, 3881787, 4474440, 3881787, 16777215, 16777215},
    };
    for (const auto& r : rows) {
        const std::optional<TDwgMgrCaptionColors> c = DwgMgrCaptionColors(r.Style);
        // The lookup returns an empty optional for a style without colours of its own, so this has
        // to stop the test before the value is read through the pointer.
        ASSERT_TRUE(c) << int(r.Style);
        EXPECT_EQ(r.Border, c->Border) << int(r.Style);
        EXPECT_EQ(r.Color, c->Color) << int(r.Style);
        EXPECT_EQ(r.Hot, c->ColorHot) << int(r.Style);
        EXPECT_EQ(r.ColorTo, c->ColorTo) << int(r.Style);
        EXPECT_EQ(r.Text, c->Text) << int(r.Style);
        EXPECT_EQ(r.TextHot, c->TextHot) << int(r.Style);
    }
    EXPECT_FALSE(DwgMgrCaptionColors(tsOffice2003Blue)) << "keeps the styler's own";
    EXPECT_EQ(13948116, DwgMgrToolbarColor(tsOffice2019Gray));
    EXPECT_EQ(15000546, DwgMgrToolbarColor(tsWindows10));
    EXPECT_EQ(4616993, DwgMgrFileButtonColor(tsOffice2013LightGray));
    EXPECT_EQ(13005312, DwgMgrFileButtonColor(tsOffice2016White));

    ShowWindow();
    // A style changes the captions as well as the colours. This one writes them in mixed case,
    // while the 2019 style set further down writes them in capitals.
    mgr.SetStyle(tsOffice2010Silver);
    EXPECT_EQ("Project", mgr.pcMain->tabText(0).toStdString());
    EXPECT_EQ("Drawings", mgr.pcMain->tabText(1).toStdString());
    EXPECT_EQ("File", mgr.btnFile->text().toStdString());
    mgr.SetStyle(tsOffice2013LightGray);
    // The style sheet holds colours as Qt names, so the TColor number is converted before it is
    // searched for.
    EXPECT_TRUE(mgr.btnFile->styleSheet().contains(ToQColor(4616993).name()))
        << mgr.btnFile->styleSheet().toStdString();
    mgr.SetStyle(tsOffice2019Gray);
    EXPECT_EQ("PROJECT", mgr.pcMain->tabText(0).toStdString());
    EXPECT_EQ("FILE", mgr.btnFile->text().toStdString());
    EXPECT_TRUE(mgr.btnFile->styleSheet().contains(ToQColor(13005312).name()));
    EXPECT_TRUE(mgr.btnFile->icon().isNull());
    EXPECT_EQ(nullptr, mgr.btnFile->menu());
    // The File button does nothing but show its topic under the help cursor.
    SetScreenCursor(crHelp);
    // The button has neither an icon nor a menu, so the only effect of a click to be seen is the
    // help topic, after which the cursor goes back to the default.
    mgr.btnFile->click();
    ASSERT_EQ(1u, help.Calls.size());
    EXPECT_EQ(900, help.Calls[0].Context);
    EXPECT_EQ(crDefault, ScreenCursor());
    EXPECT_EQ(13948116, mgr.atbSetup->BarColor());
    EXPECT_EQ(13948116, mgr.atbZoom->BarColor()) << "copied from the Drawing toolbar";
    EXPECT_EQ(ToQColor(12106686), mgr.atbZoom->palette().color(QPalette::Button));
    EXPECT_EQ(ToQColor(2303013), mgr.atbZoom->palette().color(QPalette::ButtonText));
    EXPECT_EQ(ToQColor(clWindowText), mgr.lbDrawings->palette().color(QPalette::Text));
    EXPECT_TRUE(mgr.mnuSetup->styleSheet().isEmpty());
    mgr.SetStyle(tsWindows10);
    const QString selected =
        QString("QMenu::item:selected { color: %1; }").arg(ToQColor(clWindowText).name());
    // The menus get a rule for the selected item's text in this style, while under the style
    // before it the sheet was empty. Both menus have to receive the same rule.
    EXPECT_EQ(selected, mgr.mnuSetup->styleSheet());
    EXPECT_EQ(selected, mgr.popDrawing->styleSheet());
    EXPECT_TRUE(DwgMgrListInWindowText(tsOffice2016Black));
    EXPECT_FALSE(DwgMgrListInWindowText(tsOffice2016White));
}

} // namespace
} // namespace tarn
