// The manager's preview of raster, PDF and DXF drawings the test writes, with the missing-file
// flow, the save-changes test and the PNG save of a reworked page.

#include "tests/display/layers/LayerNameRows.h"
#include "tests/files/DwgMgrTestSupport.h"
#include "tests/support/Screenshot.h"

#include "display/PostedMessage.h"
#include "display/cad/TarnAdvDXFViewer.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "display/pdf/TarnVectorImage.h"
#include "files/DwgMgrRules.h"
#include "files/dlgAdvUpdateDrawing.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvToolbar.h"

#include <QComboBox>
#include <QFileDialog>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>

namespace tarn {
namespace {

using testing_support::DwgMgrFixture;

// A comment text of one comment reading `text`.
std::string CommentsOf(const std::string& text)
{
    // TAnnotation writes the text itself, so a test can store it in a list entry and later compare
    // the entry with the same string, character for character, after the manager has loaded the
    // comments and written them back.
    TAnnotation a;
    TCommentInfo info;
    info.X = 10;
    info.Y = 20;
    info.Comment = {text};
    a.AddComment(info);
    return a.Text();
}

// Adds shortcuts to the fixture, whose `script` answers the dialogs a test expects and whose
// `loaderMessages` collects what the loaders report. An answer has to be pushed before the call
// that opens its dialog, because Show() returns only after the dialog has closed.
class DwgMgrPreviewTest : public DwgMgrFixture {
protected:
    // The getters without an index, such as DpiX() or Rotation(), speak of the entry chosen by
    // SetDrawingIndex(), so tests choose the entry again before reading it. Getters such as
    // getPage(0) name the entry themselves.
    TTarnDrawingListOS& List() { return mgr.PrivateList(); }
    QWidget* FrontOfViewerArea() const
    {
        // Qt keeps children in stacking order with the topmost last, so the last child that is not
        // hidden is the one the user sees. isHidden() serves here because isVisible() would be
        // false for each child while the window itself is not shown. Null means that every child
        // widget is hidden.
        QWidget* front = nullptr;
        for (QObject* child : mgr.pnlViewer->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isHidden())
                front = w;
        return front;
    }
    void ShowDrawingsPage()
    {
        // The events run last, so whatever showing the window and changing the page have posted is
        // handled before the test picks a drawing. Otherwise a late message could change the
        // choice the test has just made.
        ShowWindow();
        mgr.pcMain->setCurrentWidget(mgr.tsDrawings);
        QApplication::processEvents();
    }
};

// Follows the multiplier of a raster entry through two openings. The first asks the host with -1
// and stores the answer along with the file's resolution and size; a later one passes what was
// stored.
TEST_F(DwgMgrPreviewTest, RasterOpeningsPassTheMultiplierAndWriteResolutionAndSizeBack)
{
    AddTiff("a.tif");
    AddTiff("b.tif");
    List().SetDrawingIndex(0);
    List().SetFirstOpen(true);
    std::vector<double> asked;
    // The hook gets the multiplier by reference, so what it leaves there is its answer. The first
    // opening brings -1, the hook turns it into 1, and the entry holds 1 afterwards.
    mgr.OnResizeTif = [&](double& m, TObject*) {
        asked.push_back(m);
        if (m == -1.0)
            m = 1;
    };
    Show(0);
    ASSERT_EQ(std::vector<double>({-1.0}), asked);
    List().SetDrawingIndex(0);
    EXPECT_EQ(200, List().DpiX());
    EXPECT_EQ(200, List().DpiY());
    EXPECT_EQ(120, List().SizeX());
    EXPECT_EQ(90, List().SizeY());
    EXPECT_EQ(1, List().Acrobat_Multiplier());
    EXPECT_FALSE(List().FirstOpen());
    EXPECT_EQ(mgr.SelectedViewer(), mgr.LEADViewer);
    // The zoom limit is worked out from the page's size in pixels and set on the image in the
    // shared buffer, so it has to be set anew for each raster page loaded.
    EXPECT_EQ(DwgMgrMaxZoom(120, 90), open.Buffer().LeadImage().MaxZoom());
    EXPECT_EQ(fo_LEAD, open.Buffer().LEADBufferContents());

    // A click on the drawing already shown loads nothing.
    mgr.lbDrawingsClick();
    EXPECT_EQ(1u, asked.size());

    // The entry of a page resized by half: its resolution is half the file's.
    List().SetDrawingIndex(0);
    List().SetAcrobat_Multiplier(0.5);
    List().SetDpiX(100);
    List().SetDpiY(100);
    // Drawing 0 is still the one shown, and choosing it again would load nothing, so drawing 1 is
    // opened in between. That opening is the second call of the hook, which is why the stored 0.5
    // is expected in asked[2].
    Show(1);
    Show(0);
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ(0.5, asked[2]) << "a later opening passes the stored multiplier";
}

TEST_F(DwgMgrPreviewTest, LargestZoomAndRotationTurnFollowTheirRules)
{
    // Swapping the two sides gives the same limit, so a page turned a quarter can be zoomed as far
    // as the upright one.
    EXPECT_EQ(5243, DwgMgrMaxZoom(5000, 3000));
    EXPECT_EQ(5243, DwgMgrMaxZoom(3000, 5000));
    // The turn is the entry's rotation less the viewer's, brought into the range from 0 up to
    // 36000, a full circle. For entry 9000 and viewer 27000 the difference is -18000, which
    // becomes 18000; for 0 and 9000 it is -9000, which becomes 27000.
    const struct {
        int Entry;
        int Viewer;
        int Turn;
    } cases[] = {{9000, 27000, 18000}, {0, 9000, 27000}, {27000, 0, 27000}, {9000, 9000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Turn, DwgMgrRotationTurn(c.Entry, c.Viewer)) << c.Entry << " " << c.Viewer;

    // A raster drawing stored turned a quarter is shown turned.
    AddTiff("a.tif");
    List().SetDrawingIndex(0);
    List().SetRotation(9000);
    Show(0);
    EXPECT_EQ(9000, mgr.LEADViewer->Rotation());
    // The page is 120 pixels wide and 90 high in the file. A width of 90 shows that the bitmap
    // itself was turned and not just the viewer's rotation value set.
    EXPECT_EQ(90, open.Buffer().LeadImage().BitmapWidth());
}

// Annotation1 holds the annotations of the chosen drawing, even when that drawing cannot be shown.
// If the first drawing's comments stayed there after the failed show, they could end up in the
// second entry when it is left, so both entries are compared at the end.
TEST_F(DwgMgrPreviewTest, AFailedShowKeepsEachDrawingsOwnAnnotations)
{
    const std::string aComments = CommentsOf("door schedule");
    const std::string goneComments = CommentsOf("check site");
    AddTiff("a.tif");
    // The last argument keeps the file from being written, so opening this entry leads to the
    // question about a missing file.
    AddTiff("gone.tif", 1, false, 0, false);
    List().setDrawingComments(0, aComments);
    List().setDrawingComments(1, goneComments);
    Show(0);
    ASSERT_EQ(1, mgr.Annotation1.CommentCount());

    // Answer 2 declines to look for the file. The choice still moves to entry 1, while no viewer
    // is selected and the panel for a missing file comes to the front.
    script->Push(2, "File Does Not Exist");
    Show(1);
    EXPECT_EQ(nullptr, mgr.SelectedViewer());
    EXPECT_EQ(mgr.pnlNoFile, FrontOfViewerArea());
    // PendingDrawing() names the chosen entry, not a drawing that was loaded. Code that needs a
    // picture has to look at SelectedViewer(), which is null here although the pending drawing is
    // 1.
    EXPECT_EQ(1, mgr.PendingDrawing());
    ASSERT_EQ(1, mgr.Annotation1.CommentCount());
    EXPECT_EQ("check site", mgr.Annotation1.getCommentInfo(0).Comment.at(0))
        << "the missing drawing shows its own annotations";

    // Going back to a readable drawing leaves the failed one, which is when its annotations could
    // be overwritten. It also has to bring the viewer in front of the panel again.
    Show(0);
    EXPECT_EQ(goneComments, List().getDrawingComments(1));
    EXPECT_EQ(aComments, List().getDrawingComments(0));
    EXPECT_EQ(mgr.LEADViewer, FrontOfViewerArea());
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(DwgMgrPreviewTest, ADrawingWhoseLoaderFailsKeepsItsOwnAnnotations)
{
    // Here the file exists but cannot be read, so no question about a missing file is scripted and
    // the reason arrives in loaderMessages. The failed drawing is left by closing the manager with
    // done(1), not by choosing another one, which covers the other way annotations return to the
    // list.
    const std::string aComments = CommentsOf("door schedule");
    const std::string brokenComments = CommentsOf("rescan");
    AddTiff("a.tif");
    testing_support::WriteAll(Path("broken.tif"), "not a TIFF");
    AddEntry(Path("broken.tif"), 1, false, 0);
    List().setDrawingComments(0, aComments);
    List().setDrawingComments(1, brokenComments);
    Show(0);
    Show(1);
    EXPECT_EQ(nullptr, mgr.SelectedViewer());
    EXPECT_FALSE(loaderMessages.empty()) << "the loader says why";
    ASSERT_EQ(1, mgr.Annotation1.CommentCount());
    EXPECT_EQ("rescan", mgr.Annotation1.getCommentInfo(0).Comment.at(0));
    mgr.done(1);
    EXPECT_EQ(brokenComments, List().getDrawingComments(1));
    EXPECT_EQ(aComments, List().getDrawingComments(0));
}

// A shown drawing whose viewer never ends its load is given up after the manager's wait: the
// error is shown once, no drawing is shown, and the next drawing shows as usual. Should the
// wait not end by itself, the test ends it as closing the window would, and fails.
TEST_F(DwgMgrPreviewTest, AViewerThatNeverEndsItsLoadIsGivenUpAndTheManagerGoesOn)
{
    AddTiff("a.tif");
    AddTiff("b.tif");
    ShowWindow();
    ASSERT_EQ(mgr.LEADViewer, mgr.SelectedViewer());
    // Both switches are set only after the first drawing is up, so its load ends normally. One
    // second keeps the test short and also appears in the expected message as "within 1 seconds".
    mgr.DrawingWaitSeconds = 1;
    mgr.ViewersNeverEndLoads = true;
    bool endedByTest = false;
    // Show(1) does not return while the manager waits, so the test cannot step in from the next
    // line. The timer relies on the wait still handling events: after a minute it hides the
    // window, which ends the wait, and records that it had to.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] {
        endedByTest = true;
        mgr.hide();
    });
    bound.start(60000);
    // The answer runs while the error is open, so the first picture is of the dialog itself and
    // the second of the manager behind it.
    script->Push({"Open Drawing", [this](QDialog& d) {
                      test::SaveScreenshot(d, "dwgmgr_drawing_wait_given_up");
                      Screenshot("dwgmgr_after_drawing_wait");
                      return static_cast<int>(mrOk);
                  }});
    Show(1);
    // Without this the timer could still fire during the second half of the test and hide a
    // manager that works as it should.
    bound.stop();
    EXPECT_FALSE(endedByTest) << "the wait did not end by itself";
    EXPECT_EQ(nullptr, mgr.SelectedViewer());
    EXPECT_EQ((std::vector<TDialogRequest>{
                  {"Open Drawing",
                   "The drawing " + Path("b.tif") + " did not finish loading within 1 seconds."}}),
              script->Asked());

    // The switch has to go back before the next Show(), or that load would not end either. The
    // count of dialogs staying at one then shows that the recovery raises no second error.
    mgr.ViewersNeverEndLoads = false;
    ASSERT_TRUE(mgr.isVisible());
    Show(0);
    EXPECT_EQ(mgr.LEADViewer, mgr.SelectedViewer());
    EXPECT_EQ(Path("a.tif"), List().FileName());
    EXPECT_EQ(1u, script->Asked().size()) << "the error is shown once";
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(DwgMgrPreviewTest, ShowingPostsMessage1049ThatSelectsTheDrawingOfTheDrawingsPage)
{
    // Records the posted messages the window receives from the event loop.
    struct Recorder : QObject {
        std::vector<int> Messages;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The type is compared first because the cast to TPostedMessage is only valid for
            // events of that type. Returning false afterwards lets the window handle the message
            // too, so recording does not change the behaviour under test.
            if (e->type() == TPostedMessage::EventType(TdlgAdvDwgMgr_OS::ShownMessage))
                Messages.push_back(static_cast<TPostedMessage*>(e)->Msg);
            return false;
        }
    } recorder;
    AddTiff("a.tif");
    AddTiff("b.tif");
    testing_support::WriteAll(Path("SirvellaXL.ini"), "[Drawing Manager]\r\nDefault Tab=2\r\n");
    mgr.installEventFilter(&recorder);
    mgr.RefreshDrawingList();
    // This only marks the item in the list. The drawing becomes the pending one when the posted
    // message is handled, after the window has been shown.
    mgr.SelectItems({1});
    mgr.show();
    EXPECT_EQ(1, mgr.VisibleTab());
    EXPECT_TRUE(recorder.Messages.empty()) << "queued behind the showing";
    QApplication::processEvents();
    // 0x400 is 1024, so 0x400 + 25 is the 1049 of the test's name. The vector also proves that one
    // showing posts the message once.
    EXPECT_EQ(std::vector<int>{0x400 + 25}, recorder.Messages);
    EXPECT_EQ(1, mgr.PendingDrawing());
    EXPECT_TRUE(mgr.lbDrawings->item(1)->isSelected());
    EXPECT_EQ(mgr.LEADViewer, mgr.SelectedViewer());
    mgr.removeEventFilter(&recorder);
}

// The drawing the manager shows when it opens fills the viewer as "Fit in Window" makes it,
// for each kind of drawing: one chosen before the window shows (the host's choice) and one
// the Drawings page selects once the window is shown.
TEST_F(DwgMgrPreviewTest, TheDrawingShownOnOpeningIsFittedToTheViewer)
{
    testing_support::WriteAll(Path("SirvellaXL.ini"), "[Drawing Manager]\r\nDefault Tab=2\r\n");
    for (const bool chosenBefore : {true, false}) {
        // The list grows by one entry on each turn, so the index returned by the Add call is used,
        // not the loop position. The prefix in the name gives the two rounds separate files.
        for (const char* base : {"a.tif", "plan.pdf", "site.dxf"}) {
            const std::string name = (chosenBefore ? "before-" : "page-") + std::string(base);
            SCOPED_TRACE(name + (chosenBefore ? " chosen before showing" : " chosen by the page"));
            const int i = name.ends_with(".tif")   ? AddTiff(name)
                          : name.ends_with(".pdf") ? AddPdf(name)
                                                   : AddDxf(name);
            mgr.RefreshDrawingList();
            if (chosenBefore)
                Show(i);
            else
                mgr.SelectItems({i});
            mgr.show();
            // The drawing is chosen by a message that is handled after show() returns, so the test
            // waits for the choice. The short wait that follows lets late layout and resize events
            // reach the viewer before the scale is read.
            ASSERT_TRUE(QTest::qWaitFor([&] { return mgr.PendingDrawing() == i; }, 5000));
            QTest::qWait(50);
            TTarnCustomViewer* viewer = mgr.SelectedViewer();
            ASSERT_NE(nullptr, viewer);
            // The scale is read before RestoreToFullSize(), since that call fits the drawing again
            // and would hide a wrong first view. The refitted scale then serves as the reference:
            // at a fit of 400, anything from 388 to 412 passes.
            const double shown = viewer->Scale();
            test::SaveTestScreenshot(mgr);
            viewer->RestoreToFullSize();
            // Within a scroll bar's width of the fit; an unfitted view is far off.
            EXPECT_NEAR(viewer->Scale(), shown, std::abs(viewer->Scale()) * 0.03)
                << "shown at " << shown << ", fitted at " << viewer->Scale();
            mgr.hide();
            QApplication::processEvents();
        }
    }
}

// The manager's preview shows a drawing cut short as far as it goes, without the warning;
// the window that opens it for work is the one that warns.
TEST_F(DwgMgrPreviewTest, ADrawingCutShortIsPreviewedWithoutTheWarning)
{
    testing_support::WriteCutDxf(Path("cut.dxf"));
    AddEntry(Path("cut.dxf"), 0, false, 0);
    ShowDrawingsPage();
    Show(0);
    QApplication::processEvents();
    EXPECT_EQ(static_cast<TTarnCustomViewer*>(mgr.DXFViewer), mgr.SelectedViewer());
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(loaderMessages.empty()) << loaderMessages.front();
    Screenshot("DwgMgrPreviewCutDxf");
    // The same file is now loaded directly, with true as the last argument, and exactly one
    // message arrives. That shows the silence above comes from how the preview loads and not from
    // a file that happens to be complete.
    EXPECT_TRUE(open.Buffer().LoadCAD(Path("cut.dxf"), 0, true));
    ASSERT_EQ(1u, loaderMessages.size());
    EXPECT_EQ("Open Drawing: The drawing file ends before its end marker; it may be incomplete: " +
                  Path("cut.dxf"),
              loaderMessages.front());
}

TEST_F(DwgMgrPreviewTest, AnEmptyListOpensTheDrawingsPageWithTheFocusOnLoad)
{
    testing_support::WriteAll(Path("SirvellaXL.ini"), "[Drawing Manager]\r\nDefault Tab=2\r\n");
    mgr.RefreshDrawingList();
    ShowWindow();
    ASSERT_EQ(1, mgr.VisibleTab());
    // A toolbar makes a button of its own for each action, and that button takes the focus, so it
    // has to be looked up through widgetForAction(). With no entries there is no pending drawing,
    // which is expressed as -1.
    EXPECT_EQ(mgr.atbDrawing->widgetForAction(mgr.Action("actOpenDrawing")), mgr.focusWidget());
    EXPECT_EQ(-1, mgr.PendingDrawing());
}

TEST_F(DwgMgrPreviewTest, ALocatedMissingFileMovesTheEntryAndIsShown)
{
    std::filesystem::create_directories(Path("new"));
    testing_support::WriteTestTiff(Path("new/a.tif"), 120, 90, 1);
    testing_support::WriteTestTiff(Path("new/b.tif"), 120, 90, 1);
    // Neither entry's file exists, and both name the same folder, which is what makes the update
    // dialog propose all drawings. Choosing type 0 there moves this entry alone, so the second one
    // still points to the old folder.
    AddEntry(Path("old/a.tif"), 1, false, 0);
    AddEntry(Path("old/c.tif"), 1, false, 0);
    // The hook reads this variable through its capture, so changing it later makes the next browse
    // return another file.
    std::string browsedTo = Path("new/a.tif");
    mgr.OnBrowseDrawingFile = [&](std::string& name, int& page, int& result, bool single,
                                  bool manager, TObject*) {
        EXPECT_TRUE(single);
        EXPECT_TRUE(manager);
        EXPECT_EQ(1, page);
        name = browsedTo;
        result = 1;
    };
    script->Push(1, "File Does Not Exist");
    script->Push({"Update Drawing Location", [](QDialog& d) {
                      auto& update = static_cast<TdlgAdvUpdateDrawing&>(d);
                      EXPECT_TRUE(update.AllDrawings()) << "the list has one folder";
                      update.setUpdateType(0);
                      return 1;
                  }});
    Show(0);
    EXPECT_EQ(Path("new/a.tif"), List().getDrawingAndPath(0));
    EXPECT_EQ(mgr.LEADViewer, mgr.SelectedViewer());
    EXPECT_EQ(Path("old/c.tif"), List().getDrawingAndPath(1)) << "update type 0: this drawing";

    // Another name asks nothing more and takes the file.
    browsedTo = Path("new/b.tif");
    script->Push(1, "File Does Not Exist");
    Show(1);
    EXPECT_EQ(Path("new/b.tif"), List().getDrawingAndPath(1));
    // Three dialogs in all: the missing-file question and the location dialog for a.tif, then the
    // missing-file question alone for c.tif. The location dialog comes up only when the file found
    // has the same name as the missing one.
    EXPECT_EQ(3u, script->Asked().size());
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(DwgMgrPreviewTest, TheSaveChangesTestRunsInItsThreeModesWhenARotatedPageIsLeft)
{
    AddTiff("a.tif");
    AddTiff("b.tif");
    List().SetDrawingIndex(0);
    // The stored turn makes the page count as changed, without which leaving it would ask nothing
    // in any mode.
    List().SetRotation(9000);
    int prompts = 0;
    int namesAsked = 0;
    // The host's answer has two parts. mrNo leaves the drawing unsaved, and clearing `again`
    // switches the prompt off for later, which is why ShowClosePrompt is false after the third
    // mode although it began as true.
    mgr.OnSaveDrawingPrompt = [&](bool& always, bool& again, TObject*) {
        ++prompts;
        EXPECT_FALSE(always);
        again = false;
        return static_cast<int>(mrNo);
    };
    // With both settings off the page is left silently. With only the always-save setting on, the
    // manager skips the prompt and asks for a file name. With the prompt on, the host is asked,
    // and its No means that no name is asked for.
    const struct {
        bool Prompt;
        bool Always;
        int Prompts;
        int Names;
        bool PromptAfter;
    } modes[] = {
        {false, false, 0, 0, false},
        {false, true, 0, 1, false},
        {true, false, 1, 0, false},
    };
    for (const auto& m : modes) {
        prompts = namesAsked = 0;
        mgr.ShowClosePrompt = m.Prompt;
        mgr.AlwaysSaveChanges = m.Always;
        Show(0);
        // The save dialog, when it opens, is cancelled.
        script->Clear();
        // Only the second mode opens a dialog, so in the others this answer stays queued until the
        // script is cleared on the next turn. Counting by type makes sure that it was a file
        // dialog that opened.
        script->Push({"", [&](QDialog& d) {
                          namesAsked += qobject_cast<QFileDialog*>(&d) != nullptr;
                          return 2;
                      }});
        // Leaving the drawing by a click on another item.
        mgr.SelectItems({1});
        // SelectItems() only marks the item, so the click handler is called here to leave the
        // drawing. Drawing 1 becomes the pending one even when the save dialog was cancelled.
        mgr.lbDrawingsClick();
        EXPECT_EQ(1, mgr.PendingDrawing());
        EXPECT_EQ(m.Prompts, prompts) << m.Prompt << m.Always;
        EXPECT_EQ(m.Names, namesAsked) << m.Prompt << m.Always;
        EXPECT_EQ(m.PromptAfter, mgr.ShowClosePrompt) << m.Prompt << m.Always;
    }
    EXPECT_EQ(Path("a.tif"), List().getDrawingAndPath(0)) << "nothing was saved";
}

TEST_F(DwgMgrPreviewTest, SavingPageThreeAsPngProposesItsNameAndReplacesTheEntry)
{
    // The page number goes into the name only when the last argument is true. The extension is
    // replaced, not added to, so plan.tif becomes "plan - Page 3.png" or just "plan.png".
    EXPECT_EQ("/p/plan - Page 3.png", DwgMgrPngName("/p/plan.tif", 3, true));
    EXPECT_EQ("/p/plan.png", DwgMgrPngName("/p/plan.tif", 3, false));
    testing_support::WriteTestTiff(Path("plan.tif"), 120, 90, 3);
    AddEntry(Path("plan.tif"), 3, false, 0);
    List().SetRotation(9000);
    std::string proposed;
    Show(0);
    script->Push({"", [&](QDialog& d) {
                      proposed =
                          static_cast<QFileDialog&>(d).selectedFiles().value(0).toStdString();
                      return 1;
                  }});
    ASSERT_TRUE(mgr.SavePageAsPng(0)) << open.Buffer().LeadImage().ErrorMsg();
    EXPECT_EQ(Path("plan - Page 3.png"), proposed);
    EXPECT_TRUE(std::filesystem::exists(Path("plan - Page 3.png")));
    EXPECT_EQ("plan - Page 3.png", List().getDrawingFileName(0));
    // The PNG holds a single page, so the entry goes from page 3 to page 1. Rotation and
    // multiplier start over with it: a 9000 left in the entry would turn the new page when it is
    // shown.
    EXPECT_EQ(1, List().getPage(0));
    List().SetDrawingIndex(0);
    EXPECT_EQ(tv_Raster, List().ViewerType());
    EXPECT_EQ(0, List().Rotation());
    EXPECT_EQ(1, List().Acrobat_Multiplier());
    EXPECT_EQ(std::vector<std::string>({"plan - Page 3.png, Page 1"}), ItemTexts());
    EXPECT_EQ(0, mgr.LEADViewer->Rotation());
}

TEST_F(DwgMgrPreviewTest, TheSaveFileDialogProposesThePngNameAndCancelSavesNothing)
{
    AddTiff("plan.tif");
    List().SetDrawingIndex(0);
    List().SetRotation(9000);
    Show(0);
    std::string proposed;
    script->Push({"", [&](QDialog& d) {
                      auto& dialog = static_cast<QFileDialog&>(d);
                      proposed = dialog.selectedFiles().value(0).toStdString();
                      return 2;
                  }});
    // Cancelling returns true, just as a save does, so a caller cannot tell from the result
    // whether a file was written. The entry still naming plan.tif is what shows it.
    EXPECT_TRUE(mgr.SavePageAsPng(0)) << "Cancel is no failure";
    EXPECT_EQ(Path("plan.png"), proposed);
    EXPECT_FALSE(std::filesystem::exists(Path("plan.png")));
    EXPECT_EQ("plan.tif", List().getDrawingFileName(0));

    script->Push({"", [&](QDialog& d) {
                      // The user's own name replaces the proposed one, and the entry has to take
                      // the name that was chosen.
                      static_cast<QFileDialog&>(d).selectFile(
                          QString::fromStdString(Path("turned.png")));
                      return 1;
                  }});
    EXPECT_TRUE(mgr.SavePageAsPng(0));
    EXPECT_TRUE(std::filesystem::exists(Path("turned.png")));
    EXPECT_EQ("turned.png", List().getDrawingFileName(0));
}

TEST_F(DwgMgrPreviewTest, RasterPdfAndDxfDrawingsAreShownInTheirViewers)
{
    AddTiff("a.tif");
    AddPdf("plan.pdf");
    AddDxf("site.dxf");
    ShowDrawingsPage();
    Show(0);
    QApplication::processEvents();
    EXPECT_EQ(mgr.LEADViewer, mgr.SelectedViewer());
    EXPECT_TRUE(mgr.atbCAD->isHidden());
    EXPECT_FALSE(mgr.LayerPanelShown()) << "a raster drawing has no layers";
    EXPECT_GT(mgr.LEADViewer->Scale(), 300) << "the page is fitted to the viewer";
    Screenshot("DwgMgrPreviewRaster");

    Show(1);
    QApplication::processEvents();
    EXPECT_EQ(mgr.LEADViewer, mgr.SelectedViewer());
    List().SetDrawingIndex(1);
    EXPECT_EQ(tv_Vector, List().ViewerType());
    // The test does not fix whether the PDF is shown as vectors. It only asks that the vector
    // toolbar is visible exactly when the viewer says it is, so it holds either way.
    EXPECT_EQ(mgr.LEADViewer->IsVector(), !mgr.atbVectorPDF->isHidden());
    Screenshot("DwgMgrPreviewPdf");

    Show(2);
    QApplication::processEvents();
    EXPECT_EQ(static_cast<TTarnCustomViewer*>(mgr.DXFViewer), mgr.SelectedViewer());
    EXPECT_FALSE(mgr.atbCAD->isHidden());
    EXPECT_FALSE(mgr.gbCAD->isHidden());
    // The DXF follows a PDF here, so a toolbar left over from the previous drawing would be
    // noticed.
    EXPECT_TRUE(mgr.atbVectorPDF->isHidden());
    EXPECT_GE(mgr.cmbLayouts->count(), 1);
    List().SetDrawingIndex(2);
    EXPECT_EQ(mgr.cmbLayouts->currentIndex(), List().LayoutIndex());
    EXPECT_TRUE(mgr.LayerPanelShown());
    EXPECT_EQ(tv_CAD, List().ViewerType());
    Screenshot("DwgMgrPreviewDxf");
    EXPECT_EQ(std::vector<std::string>(), test::LayerNamesNotOnOneLine(*mgr.LayerPanel->Grid));
    EXPECT_TRUE(loaderMessages.empty()) << loaderMessages.front();
}

} // namespace
} // namespace tarn
