/*
 * Turns a raster page in the drawing window by quarter turns, a typed angle, Reset and a picked
 * line, and checks that the viewer, the engine's entry and the takeoff points agree afterwards.
 * Two styles are mixed: some tests trigger actions directly on the idle window, while others queue
 * work with Step and Trigger, which Run then carries out in order until a queued close or cancel
 * ends it. Answers to dialogs go into the shared script before the action that opens them. Angles
 * are in hundredths of a degree, and a turn adds to the rotation already there.
 */
#include "Components/oem/TarnPaths.h"
#include "takeoff/TakeoffDeskew.h"
#include "takeoff/dlgAdvRotate.h"
#include "ui/TarnAdvFloatEdit.h"

#include "tests/display/pdf/PdfParseTestDoc.h"
#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QToolBar>
#include <cmath>
#include <filesystem>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::WriteAll;

// A raster drawing of 1000 × 600 pixels at 200 dpi on show; its second page when asked.
class OSTakeoffMultiRotateTest : public OSTakeoffMultiTest {
protected:
    // The entry for the page is made before the page is loaded, so the load meets a known drawing.
    // A failed load is recorded but does not stop the caller, because EXPECT_TRUE carries on and
    // the path is still returned.
    std::string ShowRaster(int pages = 1, int page = 1)
    {
        const std::string tif = Tiff("plan.tif", 1000, 600, pages);
        Drawing(tif, page);
        EXPECT_TRUE(window.LoadDrawingFile(tif, page, false));
        return tif;
    }
    // The drawing's entry: rotation and size.
    std::tuple<int, int, int> EntryView()
    {
        // Read from the engine and not from the viewer, so comparing the two shows that a turn
        // reached the stored entry as well as the picture.
        return {Engine().Rotation(), Engine().SizeX(), Engine().SizeY()};
    }
    // Answers the PNG save dialog with `file` (the name it proposes when empty); `proposed`
    // receives what it proposed.
    void AnswerSaveAs(const std::string& file, std::string* proposed = nullptr,
                      int result = QDialog::Accepted)
    {
        // The handler runs only when the dialog opens, so the file name and the pointer are
        // captured by value. What `proposed` points to must still exist when the run reaches the
        // save.
        script->Push({"Save As", [file, proposed, result](QDialog& d) {
                          auto& save = dynamic_cast<QFileDialog&>(d);
                          EXPECT_EQ(QFileDialog::AcceptSave, save.acceptMode());
                          EXPECT_EQ(QStringList{"Portable Network Graphics (*.png)"},
                                    save.nameFilters());
                          // The proposal has to be read first, since selectFile below replaces the
                          // selection.
                          if (proposed && !save.selectedFiles().isEmpty())
                              *proposed = save.selectedFiles().front().toStdString();
                          // With an empty name the dialog keeps its own proposal, and accepting it
                          // saves under that name.
                          if (!file.empty())
                              save.selectFile(QString::fromStdString(file));
                          return result;
                      }});
    }
};

// The quarter turns pass their angles; the engine takes the viewer's rotation and the
// turned size, and OnAfterRotate is raised, except in rotate/deskew runs.
TEST_F(OSTakeoffMultiRotateTest, QuarterTurnsRotateByTheirAnglesAndReportIt)
{
    // Each row starts from the rotation the row before left: 0 + 9000 = 9000, then 9000 - 9000 =
    // 0, then the half turn to 18000, then 18000 - 9000 = 9000. Width and height swap only at the
    // odd quarter turns.
    ShowRaster();
    int afterRotate = 0;
    window.OnAfterRotate = [&](TObject*) { ++afterRotate; };
    const struct {
        const char* action;
        int rotation;
        int width;
        int height;
    } cases[] = {
        {"actRotCCW90", 9000, 600, 1000},
        {"actRotCW90", 0, 1000, 600},
        {"actRotCW180", 18000, 1000, 600},
        {"actRotCW90", 9000, 600, 1000},
    };
    // Filled by the queued steps, so it stays empty until Run. The size is asserted before the
    // comparison to prove that all four steps ran.
    std::vector<std::tuple<int, int, int>> seen;
    for (const auto& c : cases)
        Step([this, &c, &seen] {
            // `c` refers to an element of `cases`, which outlives the run, so the step may use it
            // after the loop has moved on.
            window.Action(c.action)->trigger();
            seen.push_back(EntryView());
            EXPECT_EQ(c.rotation, window.LEADViewer->Rotation()) << c.action;
            EXPECT_EQ(c.width, window.LEADViewer->SizeX()) << c.action;
            EXPECT_EQ((TTarnRealPoint{double(c.width), double(c.height)}), Engine().GridEnd)
                << c.action;
        });
    Step([this] {
        // The last turn was "Clockwise 90".
        test::SaveScreenshot(window, "multi-drawing-after-clockwise-90");
        EXPECT_TRUE(window.atbDrawing->isVisible());
        EXPECT_EQ(7180, window.atbDrawing->property("helpContext").toInt());
        EXPECT_TRUE(window.mnuDrawing->menuAction()->isVisible());
    });
    // This fifth turn takes 9000 back to 0. It explains both the count of 5 reports after the run
    // and the level page that the rotate/deskew run starts from.
    Trigger("actRotCW90");
    Step([this] { EXPECT_EQ(0, window.LEADViewer->Rotation()); });
    Trigger("actCancel");
    // Run gives 2 when the window is left by Cancel; the tests that leave through actClose expect
    // 1.
    EXPECT_EQ(2, Run(taNone, "(Open Drawing)"));
    ASSERT_EQ(4u, seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(std::make_tuple(cases[i].rotation, cases[i].width, cases[i].height), seen[i]);
    EXPECT_EQ(5, afterRotate);

    afterRotate = 0;
    Step([this] {
        EXPECT_TRUE(window.atbDrawing->isVisible());
        EXPECT_FALSE(window.mnuDrawing->menuAction()->isVisible()) << "only without a takeoff";
        window.Action("actRotCW90")->trigger();
    });
    Trigger("actCancel");
    Run(taRotateDeskew, "(Rotate/Deskew Drawing)");
    // From 0 a clockwise quarter turn gives -9000; the rotation is not brought round to 27000.
    EXPECT_EQ(-9000, window.LEADViewer->Rotation());
    EXPECT_EQ(0, afterRotate) << "not in rotate/deskew runs";
}

TEST_F(OSTakeoffMultiRotateTest, OtherTurnsByTheAngleOfTheRotateDialog)
{
    ShowRaster();
    window.SetTheme(tsOffice2016Gray);
    int helpContext = 0;
    TTMSStyle theme = tsCustom;
    script->Push({"Rotation", [&](QDialog& d) {
                      // A cast to a reference throws if another dialog opens under this caption,
                      // so the wrong dialog cannot pass unnoticed.
                      auto& rotate = dynamic_cast<TdlgAdvRotate&>(d);
                      helpContext = rotate.HelpContext;
                      theme = rotate.Theme();
                      // -12.5 degrees become -1250 hundredths in the checks below.
                      rotate.edRotation->setText("-12.5");
                      return int(mrOk);
                  }});
    window.Action("actRotOther")->trigger();
    EXPECT_EQ(5660, helpContext);
    EXPECT_EQ(tsOffice2016Gray, theme) << "the window's theme";
    EXPECT_EQ(-1250, window.LEADViewer->Rotation());
    EXPECT_EQ(-1250, Engine().Rotation());
    // The turned width is about 1000 × cos 12.5° + 600 × sin 12.5° = 976 + 130 = 1106 pixels, as
    // the whole tilted page must fit.
    EXPECT_GT(Engine().SizeX(), 1000) << "the turned picture needs more room";

    script->Push(mrCancel, "Rotation");
    window.Action("actRotOther")->trigger();
    EXPECT_EQ(-1250, window.LEADViewer->Rotation()) << "Cancel turns nothing";
}

TEST_F(OSTakeoffMultiRotateTest, ResetReloadsTheDrawingUnturned)
{
    ShowRaster();
    window.Action("actRotCW90")->trigger();
    // Makes sure the page really was turned; otherwise Reset could pass on a page that never
    // changed.
    ASSERT_EQ(600, window.LEADViewer->SizeX());
    window.Action("actRotReset")->trigger();
    EXPECT_EQ(0, window.LEADViewer->Rotation());
    EXPECT_EQ(std::make_tuple(0, 1000, 600), EntryView());
}

// A turn by a typed angle and a quarter turn carry the cell's points about the page centre
// into the grown page; "Reset" reloads the page unturned and brings them back where they were.
TEST_F(OSTakeoffMultiRotateTest, ResetBringsTheTakeoffBackWithTheUnturnedPage)
{
    // Points are compared through Lines, the list's text form, taken before the turns, after them
    // and after Reset. The turns are one free angle and one quarter turn, so Reset has to undo
    // their sum.
    ShowRaster();
    Cell("B1", taCount);
    Engine().CurrentList()->AddPoint(daPoint, {100, 50});
    Engine().CurrentList()->AddPoint(daPoint, {900.5, 580});
    const std::vector<std::string> unturned = Lines();
    script->Push({"Rotation", [](QDialog& d) {
                      dynamic_cast<TdlgAdvRotate&>(d).edRotation->setText("-12.5");
                      return int(mrOk);
                  }});
    window.Action("actRotOther")->trigger();
    window.Action("actRotCW90")->trigger();
    const std::vector<std::string> turned = Lines();
    ASSERT_EQ(2u, turned.size());
    EXPECT_NE(unturned, turned);
    // Each point keeps its distance from the page centre.
    const double w = window.LEADViewer->SizeX(), h = window.LEADViewer->SizeY();
    // The point began at (100, 50) on a page with its centre at (500, 300), which is 400 across
    // and 250 down from it, about 471.7 pixels away. The distance is measured from the centre of
    // the grown page, as the page size changes with the turn.
    const TTarnRealPoint p = Engine().CurrentList()->ParsePoint(turned[0]);
    EXPECT_NEAR(std::hypot(400, 250), std::hypot(p.X - w / 2, p.Y - h / 2), 0.01);

    window.Action("actRotReset")->trigger();
    test::SaveTestScreenshot(window);
    // The page must be level and at its old size first, or comparing coordinates would mean
    // nothing.
    ASSERT_EQ(0, window.LEADViewer->Rotation());
    ASSERT_EQ(1000, window.LEADViewer->SizeX());
    const std::vector<std::string> back = Lines();
    ASSERT_EQ(2u, back.size());
    for (size_t i = 0; i < back.size(); ++i) {
        const TTarnRealPoint was = Engine().CurrentList()->ParsePoint(unturned[i]);
        const TTarnRealPoint is = Engine().CurrentList()->ParsePoint(back[i]);
        // The coordinates have been turned there and back and read from text, so they are compared
        // within a small tolerance and not for equality.
        EXPECT_NEAR(was.X, is.X, 0.002) << i;
        EXPECT_NEAR(was.Y, is.Y, 0.002) << i;
    }
}

// The deskew turn through the window, with the points picked either way; a horizontal
// pair turns nothing.
TEST_F(OSTakeoffMultiRotateTest, DeskewTurnsByTheAngleOfThePickedLine)
{
    // The rotations add up: a rise of 10 over 1000 is atan(0.01) = 0.573°, so 57 hundredths. The
    // same line picked from right to left adds another 57, giving 114 and not a half turn more.
    // The level pair leaves 114 as it is.
    ShowRaster();
    const struct {
        RXYCoord first;
        RXYCoord second;
        int rotation;
    } cases[] = {
        {{0, 0}, {1000, 10}, 57},
        {{1000, 10}, {0, 0}, 114},
        {{0, 5}, {1000, 5}, 114},
    };
    for (const auto& c : cases) {
        // A turn shows the busy window while the picture turns.
        if (c.rotation != window.LEADViewer->Rotation())
            AnswerBusy("Deskew/Rotate Drawing");
        window.DeskewFromPoints(c.first, c.second);
        EXPECT_EQ(c.rotation, window.LEADViewer->Rotation());
    }
    EXPECT_EQ(0u, script->Pending());
}

// Rotate and Deskew need the raster viewer with a drawing and no zoom or pan tool; Rotate is
// refused for vector PDF pages.
TEST_F(OSTakeoffMultiRotateTest, DrawingMenuEnablingRules)
{
    // Emitting aboutToShow makes the window refresh the menu's items without opening it, so the
    // states must be read after the signal.
    const auto states = [this] {
        window.mnuDrawing->aboutToShow();
        return std::make_tuple(window.mnuRotate->menuAction()->isEnabled(),
                               window.Action("actRotOther")->isEnabled(),
                               window.mnuDeskew->isEnabled());
    };
    // Without a drawing the Rotate submenu itself is enabled, but its "Other..." item and Deskew
    // are not.
    EXPECT_EQ(std::make_tuple(true, false, false), states()) << "no drawing yet";
    ShowRaster();
    Step([&] {
        EXPECT_EQ(std::make_tuple(true, true, true), states());
        // The action toggles: this trigger starts the zoom tool and the next one ends it.
        // Meanwhile the Rotate submenu is disabled while "Other..." keeps its own enabled state.
        window.Action("actZoom")->trigger();
        EXPECT_EQ(std::make_tuple(false, true, false), states()) << "while zooming";
        window.Action("actZoom")->trigger();
        EXPECT_EQ(std::make_tuple(true, true, true), states());
    });
    Trigger("actCancel");
    Run(taNone, "(Open Drawing)");

    const std::string pdf = dir.File("plan.pdf");
    test::TOcTestDoc layered;
    layered.Contents = {"/OC /oc1 BDC 0 0 m 100 100 l S EMC"};
    WriteAll(pdf, test::MakeOcTestPdf(layered));
    Drawing(pdf, 1);
    ASSERT_TRUE(window.LoadDrawingFile(pdf, 1, false));
    // The rule below concerns vector pages, so the test stops if the PDF came up in another
    // viewer.
    ASSERT_TRUE(window.LEADViewer->IsVector());
    EXPECT_EQ(std::make_tuple(false, false, false), states()) << "a vector PDF page";
}

// A rotated raster page saved from the close question: the entry of (file, page) becomes the
// PNG file's page 1, unturned, at multiplier 1, with its takeoff.
TEST_F(OSTakeoffMultiRotateTest, SavedPngReplacesTheDrawingAndKeepsItsTakeoff)
{
    // The second page of two is used, so that the proposed name carries the page number and the
    // entry visibly moves from page 2 to page 1.
    const std::string tif = ShowRaster(2, 2);
    Cell("A1", taCount);
    Engine().CurrentList()->AddPoint(daPoint, {100, 200});
    const std::string png = dir.File("plan - Page 2.png");
    std::string proposed;
    Trigger("actRotCW90");
    Step([&] {
        // Closing asks first whether to save and then where, so the answers are pushed in that
        // order.
        script->Push(mrOk, "Save Drawing Changes");
        AnswerSaveAs("", &proposed);
        window.Action("actClose")->trigger();
    });
    EXPECT_EQ(1, Run(taNone, "(Open Drawing)"));
    EXPECT_EQ(png, proposed);
    const QImage saved(QString::fromStdString(png));
    // An image that cannot be read has no size, so this also fails when the file was not written.
    // The 1000 × 600 page was saved as 600 × 1000.
    EXPECT_EQ(QSize(600, 1000), saved.size()) << "saved turned";
    EXPECT_TRUE(QDir(QString::fromStdString(dir.File(""))).entryList({".*.saving"}).isEmpty());

    TTarnDrawingListOS& list = Engine().DrawingListOS();
    // Still one entry: the PNG took the place of the scan's page and was not added beside it.
    ASSERT_EQ(1, list.Count());
    EXPECT_EQ("plan - Page 2.png", list.getDrawingFileName(0));
    EXPECT_EQ(1, list.getPage(0));
    // The type, multiplier and rotation below are read for the current entry and take no index, so
    // the entry has to be selected first.
    list.SetDrawingIndex(0);
    EXPECT_EQ(tv_Raster, list.ViewerType());
    EXPECT_EQ(1, list.Acrobat_Multiplier());
    // The turn is now part of the saved pixels; a rotation kept in the entry would turn the page a
    // second time.
    EXPECT_EQ(0, list.Rotation());
    EXPECT_EQ(0, window.LEADViewer->Rotation());
    TTarnCustomCellList* cells = list.getCells(0);
    ASSERT_NE(nullptr, cells);
    ASSERT_GE(cells->FindCellInfo("A1"), 0);
    EXPECT_EQ(1, cells->pointlist()->Count());
    EXPECT_EQ(png, open.Buffer().LoadedDrawing());
    EXPECT_EQ(png, Engine().FullDrawingFileName());

    // "Save..." now writes the same file without asking.
    const size_t asked = Asked().size();
    // Another quarter turn brings 600 × 1000 back to 1000 × 600, the size that shows the file was
    // overwritten.
    Trigger("actRotCW90");
    Trigger("actFileSave");
    Trigger("actClose");
    EXPECT_EQ(1, Run(taNone, "(Open Drawing)"));
    // The number of dialogs asked has not grown, so neither the save nor the close put a question.
    EXPECT_EQ(asked, Asked().size());
    EXPECT_EQ(QSize(1000, 600), QImage(QString::fromStdString(png)).size());
    EXPECT_TRUE(script->Unanswered().empty());
    (void)tif;
}

// Two runs on the same window: in the first the file dialog is cancelled and the close still goes
// through, in the second the write fails and the window stays.
TEST_F(OSTakeoffMultiRotateTest, CancelledSaveChangesNothingAndAFailedSaveKeepsTheWindowOpen)
{
    const std::string tif = ShowRaster();
    window.SetTheme(tsOffice2016Gray);
    Trigger("actRotCW90");
    Step([&] {
        script->Push(mrOk, "Save Drawing Changes");
        AnswerSaveAs("", nullptr, QDialog::Rejected);
        window.Action("actClose")->trigger();
    });
    EXPECT_EQ(1, Run(taNone, "(Open Drawing)")) << "closing goes on";
    EXPECT_EQ(tsOffice2016Gray, open.Theme()) << "the open dialog takes the window's theme";
    EXPECT_EQ(tif, Engine().FullDrawingFileName());
    EXPECT_EQ(tif, open.Buffer().LoadedDrawing());
    EXPECT_FALSE(std::filesystem::exists(dir.File("plan.png")));

    bool stillOpen = false;
    Step([&] {
        script->Push(mrOk, "Save Drawing Changes");
        // The folder does not exist, so the write fails, and the next answer is for the message
        // telling it.
        AnswerSaveAs(dir.File("missing/folder/plan.png"));
        script->Push(mrOk, "Save Drawing");
        window.Action("actClose")->trigger();
    });
    Step([&] {
        // Looked at in a step of its own, after the one with the failed save. Cancel then ends the
        // run, which would otherwise go on.
        stillOpen = window.Running() && window.isVisible();
        window.Action("actCancel")->trigger();
    });
    EXPECT_EQ(2, Run(taNone, "(Open Drawing)"));
    EXPECT_TRUE(stillOpen);
    // The error was the last dialog, so the Cancel that followed asked nothing more.
    EXPECT_EQ("Save Drawing", Asked().back().Caption);
    EXPECT_EQ(tif, Engine().FullDrawingFileName());
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn
