/*
 * Drives the multi-drawing window's file commands on small TIFF files written into the test's own
 * folder: browsing for a drawing, adding all files of a folder or all pages of a file, replacing a
 * drawing and comparing file kinds. A test first queues the answers to the coming dialogs in
 * `script`, in the order the dialogs will appear, and for previewed loads also queues steps that
 * act on the shown window. Only then does it call the window method, which works through those
 * answers before it returns. The outcome is read back from the engine's drawing list, the window's
 * remembered folders and the log of dialogs asked.
 */
#include "Components/oem/TarnPaths.h"
#include "files/JamShellList.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/dlgAdvBusy.h"

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QTest>
#include <filesystem>

namespace tarn {
namespace {

using testing_support::FixturesDir;
using testing_support::OSTakeoffMultiTest;
using testing_support::WriteAll;
using testing_support::WriteTestTiff;

class OSTakeoffMultiFilesTest : public OSTakeoffMultiTest {
protected:
    OSTakeoffMultiFilesTest()
    {
        // Both dialogs need their settings file before a run; the error test further down relies
        // on an open dialog without one failing as it opens.
        open.SetINIFile(ini);
        open.SetFilter("All Files |*.*|");
        window.BusyDialog1.SetINIFile(ini);
    }

    // Answers the open dialog: `file` selected in its list and the button `button` chooses
    // pressed; without a button the dialog is cancelled. `during` runs with the dialog shown.
    void AnswerOpen(const std::string& file,
                    std::function<TTarnAdvGlowButton*(TdlgShellOpenAdv&)> button,
                    std::function<void(TdlgShellOpenAdv&)> during = nullptr)
    {
        // The handler runs only when the dialog is shown, after this method has returned, so the
        // file and both callbacks are captured by value.
        script->Push({"", [file, button, during](QDialog& d) {
                          auto& dlg = dynamic_cast<TdlgShellOpenAdv&>(d);
                          // Runs before the cancel check and before any navigation, so a cancelled
                          // run can be inspected too and `InitialPath` is read while it still
                          // holds the folder the dialog started in.
                          if (during)
                              during(dlg);
                          if (!button)
                              return int(mrCancel);
                          const QString path = QString::fromStdString(file);
                          EXPECT_TRUE(dlg.GoToFolder(ExtractFilePath(file)));
                          // The list may still be loading after the folder change, so the
                          // selection is retried for up to five seconds; `SelectPath` is not tried
                          // until `Loaded` is true.
                          EXPECT_TRUE(QTest::qWaitFor(
                              [&] {
                                  return dlg.JamShellList1->Loaded() &&
                                         dlg.JamShellList1->SelectPath(path);
                              },
                              5000));
                          dlg.UpdatePreview();
                          // One click handler serves all the buttons and tells them apart by the
                          // sender passed in. The file must be selected by then. The modal result
                          // is mrOk for each button, so the window's answer of 1, 2 or 3 comes
                          // from the sender and not from this return value.
                          dlg.btnOKClick(button(dlg));
                          return int(mrOk);
                      }});
    }

    // File name without folder, page and a field of every drawing entry.
    struct Entry {
        std::string Name;
        int Page;
        // Lets a whole list of entries be compared in one expectation, which checks the order as
        // well as the contents.
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> Entries()
    {
        TTarnDrawingListOS& list = Engine().DrawingListOS();
        std::vector<Entry> entries;
        for (int i = 0; i < list.Count(); ++i)
            entries.push_back({list.getDrawingFileName(i), list.getPage(i)});
        return entries;
    }
    // The entry of a drawing made current in the drawing list.
    TTarnDrawingListOS& EntryOf(const std::string& file, int page)
    {
        // The result is the list itself with its current index moved, not a copy of the entry. A
        // second call therefore changes what a reference kept from the first one reads. The file
        // and page must already be in the list, as the index found is used without a check.
        TTarnDrawingListOS& list = Engine().DrawingListOS();
        list.SetDrawingIndex(
            list.IndexOf(ExtractFileName(file), page, list.FindPath(ExtractFilePath(file), -1)));
        return list;
    }
    std::string Folder(const std::string& name)
    {
        const std::string path = dir.File(name);
        // Creates missing parent folders too, and a folder that already exists is no error.
        std::filesystem::create_directories(path);
        return path;
    }
};

TEST_F(OSTakeoffMultiFilesTest, BrowseAnswersNothingOneDrawingAllFilesOrAllPages)
{
    const std::string folder = Folder("plans");
    const std::string a = folder + "/a.tif";
    // Three pages here and one in the other files keep the last two cases apart: all files gives
    // page 1 of each file, all pages gives pages 1 to 3 of this file alone. The upper-case C.TIF
    // shows that the extension is matched without regard to case.
    WriteTestTiff(a, 600, 400, 3);
    WriteTestTiff(folder + "/b.tif", 500, 300, 1);
    WriteTestTiff(folder + "/C.TIF", 500, 300, 1);
    const std::string custom = Folder("custom");
    using Button = std::function<TTarnAdvGlowButton*(TdlgShellOpenAdv&)>;
    // `result` is what `BrowseDrawingFile` returns: 0 for nothing, 1 for one drawing, 2 for all
    // files and 3 for all pages. With 1 the drawing comes back through the name and page arguments
    // and the list stays empty, so that case expects no entries.
    const struct {
        const char* name;
        Button button;
        int result;
        std::vector<Entry> entries;
    } cases[] = {
        {"cancel", nullptr, 0, {}},
        {"one drawing", [](TdlgShellOpenAdv& d) { return d.btnOK; }, 1, {}},
        {"all files",
         [](TdlgShellOpenAdv& d) { return d.OpenFilesBtn; },
         2,
         {{"a.tif", 1}, {"b.tif", 1}, {"C.TIF", 1}}},
        {"all pages",
         [](TdlgShellOpenAdv& d) { return d.OpenPagesBtn; },
         3,
         {{"a.tif", 1}, {"a.tif", 2}, {"a.tif", 3}}},
    };
    window.RestoreSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list and from two marker folders. A cancelled dialog has
        // to leave the markers alone, and every other answer has to replace both.
        Engine().Empty();
        window.DrawingFilePath = "/nowhere/";
        window.DefaultDrawingFilePath = "/default/";
        std::string initial;
        AnswerOpen(a, c.button, [&](TdlgShellOpenAdv& d) {
            initial = d.InitialPath();
            // The folder set on the dialog's custom button is what the window is expected to take
            // over as its default drawing folder, except after a cancel.
            d.SetCustomButtonPath(custom);
        });
        // The name carries a folder, which must win over the marker in `DrawingFilePath` as the
        // starting folder. Page 7 does not exist in the file, so reading 1 afterwards proves that
        // the page was written.
        std::string name = a;
        int page = 7;
        EXPECT_EQ(c.result, window.BrowseDrawingFile(name, page, false, false));
        EXPECT_EQ(ExtractFilePath(a), initial) << "the dialog starts in the drawing's folder";
        EXPECT_EQ("Open Drawing File", open.windowTitle().toStdString());
        EXPECT_EQ(c.entries, Entries());
        if (c.result == 0) {
            EXPECT_EQ("/nowhere/", window.DrawingFilePath);
            EXPECT_EQ("/default/", window.DefaultDrawingFilePath);
            continue;
        }
        EXPECT_EQ(IncludeTrailingPathDelimiter(folder), window.DrawingFilePath);
        EXPECT_EQ(custom, window.DefaultDrawingFilePath);
        if (c.result == 1) {
            EXPECT_EQ(a, name);
            EXPECT_EQ(1, page);
        }
    }
    EXPECT_TRUE(script->Unanswered().empty());
}

// The dialog also takes the window's theme.
TEST_F(OSTakeoffMultiFilesTest, BrowseStartsInTheDrawingFolderElseTheDefault)
{
    window.DefaultDrawingFilePath = Folder("default");
    window.SetTheme(tsOffice2016Gray);
    // Two rounds: with no last folder the dialog has to start in the default one, and with "last"
    // set it has to start there although the default is still set.
    for (const std::string& path : {std::string(), Folder("last")}) {
        window.DrawingFilePath = path;
        std::string initial;
        // Starts as a different theme from the one set on the window, so the check below fails if
        // the callback never ran.
        TTMSStyle theme = tsCustom;
        AnswerOpen("", nullptr, [&](TdlgShellOpenAdv& d) {
            initial = d.InitialPath();
            theme = d.Theme();
        });
        std::string name;
        int page = 1;
        EXPECT_EQ(0, window.BrowseDrawingFile(name, page, true, false));
        EXPECT_EQ(path.empty() ? window.DefaultDrawingFilePath : path, initial);
        EXPECT_EQ(tsOffice2016Gray, theme);
    }
}

// The drawing on show is cached under its entry before the dialog opens, so that it comes
// back without reading its file; CAD drawings are not cached this way.
TEST_F(OSTakeoffMultiFilesTest, BrowseCachesTheShownDrawingFirstExceptCADEntries)
{
    const std::string tif = Tiff("plan.tif", 900, 700);
    Drawing(tif, 1);
    ASSERT_TRUE(window.LoadDrawingFile(tif, 1, false));
    window.PurgeCache();
    for (const bool cad : {false, true}) {
        SCOPED_TRACE(cad ? "CAD entry" : "raster entry");
        // Empties the cache in each round, otherwise the drawing cached in the raster round would
        // still be found in the CAD round.
        window.PurgeCache();
        // Only the entry's viewer type changes; the drawing on show is the same TIFF in both
        // rounds.
        Engine().SetViewerType(cad ? tv_CAD : tv_Raster);
        AnswerOpen("", nullptr);
        std::string name;
        int page = 1;
        EXPECT_EQ(0, window.BrowseDrawingFile(name, page, true, false));
        // A negative index means not cached, so the raster round expects the page in the cache and
        // the CAD round expects it absent.
        EXPECT_EQ(cad, window.DrawingCache.IsInCache(tif, 1) < 0);
        EXPECT_EQ(tif, Engine().FullDrawingFileName()) << "the engine's drawing is kept";
    }
}

TEST_F(OSTakeoffMultiFilesTest, AnOpenDialogErrorIsShownAsLoadDrawingAndAnswersNothing)
{
    // Without its settings file the dialog fails as it opens.
    TdlgShellOpenAdv failing;
    window.SetOpenDialog(&failing);
    // Answers are used in order: this one is for the open dialog itself, the next for the error
    // message that follows it.
    script->Push(mrCancel);
    script->Push(mrOk, "Load Drawing");
    std::string name = "/plans/A101.tif";
    int page = 2;
    EXPECT_EQ(0, window.BrowseDrawingFile(name, page, true, false));
    const std::vector<TDialogRequest> asked = Asked();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ((TDialogRequest{"Load Drawing", "A file open error occurred in the "
                                              "BrowseDrawingFile method of Sirvella XL:\n\n"
                                              "File: /plans/A101.tif"}),
              asked[1]);
    // A failed browse leaves the caller's name and page as they were.
    EXPECT_EQ("/plans/A101.tif", name);
    EXPECT_EQ(2, page);
    // The failing dialog is local to this test, while the window belongs to the fixture and
    // outlives it, so the window must not keep pointing to it.
    window.SetOpenDialog(&open);
}

// The dialog hands its errors to the window as a value: an error of any kind during a run is
// the one "Load Drawing" message and nothing escapes; an error of a preview that ran after the
// dialog had closed is no error of the next run.
TEST_F(OSTakeoffMultiFilesTest, OpenDialogErrorsReachTheWindowAsItsOwnMessageOnce)
{
    const std::string folder = Folder("plans");
    const std::string plan = folder + "/plan.tif";
    WriteTestTiff(plan, 600, 400, 1);
    bool failing = true;
    // The host's question fails while the preview asks it; not every error is a standard one.
    open.OnTestAlreadyOpened = [&](TObject*, const std::string&, int, bool&) {
        if (failing)
            throw 42;
    };
    const auto selectPlan = [plan](TdlgShellOpenAdv& d) {
        EXPECT_TRUE(d.GoToFolder(ExtractFilePath(plan)));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return d.JamShellList1->Loaded() &&
                       d.JamShellList1->SelectPath(QString::fromStdString(plan));
            },
            5000));
    };
    const std::string loadDrawing = "A file open error occurred in the BrowseDrawingFile "
                                    "method of Sirvella XL:\n\nFile: " +
                                    plan;

    // The preview fails while the dialog is shown: the dialog closes, the window says so once.
    script->Push({"", [&](QDialog& d) {
                      auto& dlg = dynamic_cast<TdlgShellOpenAdv&>(d);
                      selectPlan(dlg);
                      // The preview asks the question above, which throws; the wait that follows
                      // ends once the dialog has closed itself because of that.
                      dlg.RunPreview();
                      EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }, 5000));
                      // Answering mrOk makes the check stricter: the browse must still return 0,
                      // because the error outweighs an accepted dialog.
                      return int(mrOk);
                  }});
    script->Push(mrOk, "Load Drawing");
    std::string name = plan;
    int page = 1;
    EXPECT_NO_THROW(EXPECT_EQ(0, window.BrowseDrawingFile(name, page, true, false)));
    ASSERT_EQ(2u, Asked().size());
    EXPECT_EQ((TDialogRequest{"Load Drawing", loadDrawing}), Asked()[1]);
    EXPECT_EQ(plan, name);

    // A preview asked for as the dialog closed runs after it and fails; the next run, which
    // ends normally, reports nothing.
    script->Clear();
    WriteTestTiff(folder + "/other.tif", 600, 400, 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return open.JamShellList1->SelectPath(QString::fromStdString(folder + "/other.tif"));
        },
        5000));
    // Lets the preview caused by the new selection run now, with no dialog open and the question
    // still failing. This has to come before `failing` is cleared, or the preview would succeed
    // and there would be no old error for the next run to ignore.
    QCoreApplication::processEvents();
    failing = false;
    AnswerOpen("", nullptr);
    EXPECT_EQ(0, window.BrowseDrawingFile(name, page, true, false));
    // The open dialog is the only request logged, so no "Load Drawing" message followed it.
    EXPECT_EQ((std::vector<TDialogRequest>{{"Open Drawing File", ""}}), Asked());
    for (const TDialogRequest& request : script->Unanswered())
        ADD_FAILURE() << "unanswered: " << request.Caption << ": " << request.Text;
}

// From the drawing manager every file of the extension is added (without regard to the
// case of the extension; folders, other files and names the project text cannot hold are not),
// except one already open.
TEST_F(OSTakeoffMultiFilesTest, AllFilesFromTheManagerAddEachTiffOnce)
{
    const std::string folder = Folder("scans");
    for (const char* name : {"a.tif", "b.tif", "c.tif", "D.TIF", "e.Tif", "f=rev2.tif"})
        WriteTestTiff(folder + "/" + name, 300, 200, 1);
    WriteAll(folder + "/notes.txt", "not a drawing");
    Folder("scans/f.tif");
    // Loads a.tif into the open dialog's own buffer, so that one of the files to add is already
    // held there while b.tif is the engine's current drawing.
    ASSERT_TRUE(open.Buffer().LoadLead(folder + "/a.tif", 1));
    Drawing(folder + "/b.tif", 1);

    window.OpenFiles(folder, ".tif", true);
    // b.tif leads because it was in the list before the call; the added files follow by name
    // without regard to case.
    EXPECT_EQ(
        (std::vector<Entry>{{"b.tif", 1}, {"a.tif", 1}, {"c.tif", 1}, {"D.TIF", 1}, {"e.Tif", 1}}),
        Entries());
    EXPECT_EQ(folder + "/b.tif", Engine().FullDrawingFileName()) << "the current drawing stays";
    EXPECT_EQ(bsft_LEAD, window.File_Type());
    // The file held in the dialog's buffer and one that is not must get the same values of a
    // drawing not opened yet.
    for (const char* name : {"a.tif", "D.TIF"}) {
        TTarnDrawingListOS& entry = EntryOf(folder + "/" + name, 1);
        EXPECT_EQ(-1, entry.Zoom()) << name;
        EXPECT_TRUE(entry.FirstOpen()) << name;
        EXPECT_EQ(tv_Raster, entry.ViewerType()) << name;
    }
    EXPECT_TRUE(Asked().empty()) << "no busy dialog";
}

TEST_F(OSTakeoffMultiFilesTest, AllPagesOutsideMultiPreviewAddEveryPageWithUnknownResolution)
{
    if (FixturesDir().empty())
        GTEST_SKIP() << "the real-world fixtures are absent";
    const std::string tif = dir.File("g4-multi.tiff");
    std::filesystem::copy_file(FixturesDir() + "/tiff/pillow_g4-multi_3p_400dpi.tiff", tif);
    // With previews off no page is shown, so no steps are queued and the entries hold -1 for
    // resolution and zoom, although the scan itself is 400 dpi.
    window.MultiPreview = false;
    window.OpenPages(tif, 3, false);
    EXPECT_EQ(
        (std::vector<Entry>{{"g4-multi.tiff", 1}, {"g4-multi.tiff", 2}, {"g4-multi.tiff", 3}}),
        Entries());
    for (int page = 1; page <= 3; ++page) {
        TTarnDrawingListOS& entry = EntryOf(tif, page);
        EXPECT_EQ(-1, entry.DpiX());
        EXPECT_EQ(-1, entry.DpiY());
        EXPECT_EQ(-1, entry.Zoom());
        EXPECT_TRUE(entry.FirstOpen());
    }
    EXPECT_TRUE(Asked().empty()) << "no busy dialog";
}

// In multi-preview mode each file is shown with "(Open Drawing)" inside the busy dialog; a
// refused drawing is not added, an accepted one takes the loaded page's values.
TEST_F(OSTakeoffMultiFilesTest, MultiPreviewAddsOnlyTheDrawingsAccepted)
{
    const std::string folder = Folder("set");
    WriteTestTiff(folder + "/a.tif", 700, 500, 1);
    WriteTestTiff(folder + "/b.tif", 640, 480, 1);
    window.MultiPreview = true;
    std::vector<std::string> statuses;
    std::vector<std::string> captions;
    // One step per file, in loading order: a.tif is refused with actCancel and b.tif is accepted
    // with actClose.
    for (const char* answer : {"actCancel", "actClose"})
        Step([this, answer, &statuses, &captions] {
            statuses.push_back(window.BusyDialog1.StatusMessage());
            captions.push_back(window.windowTitle().toStdString());
            window.Action(answer)->trigger();
        });
    AnswerBusy("Loading Multiple .tifFiles.");
    // Has to be started before `OpenFiles`, which does not return until both drawings have been
    // answered; the condition holds each step back until the window is running and visible.
    steps.Start([this] { return window.Running() && window.isVisible(); });
    window.OpenFiles(folder, ".tif", false);

    EXPECT_EQ(
        (std::vector<std::string>{"Loading a.tif.\nFile 1 of 2.", "Loading b.tif.\nFile 2 of 2."}),
        statuses);
    EXPECT_EQ((std::vector<std::string>{"(Open Drawing)", "(Open Drawing)"}), captions);
    EXPECT_EQ((std::vector<Entry>{{"b.tif", 1}}), Entries());
    TTarnDrawingListOS& entry = EntryOf(folder + "/b.tif", 1);
    // The accepted drawing was loaded for its preview, so its entry has real values and is no
    // longer marked as a first opening, unlike the -1 entries added without a preview.
    EXPECT_EQ(200, entry.DpiX());
    EXPECT_EQ(640, entry.SizeX());
    EXPECT_EQ(480, entry.SizeY());
    EXPECT_EQ(tv_Raster, entry.ViewerType());
    EXPECT_FALSE(entry.FirstOpen());
    EXPECT_EQ(4, window.BusyDialog1.Progress());
    EXPECT_TRUE(script->Unanswered().empty());
}

// Cancel in the busy dialog stops the load at its next check; the page accepted before stays.
TEST_F(OSTakeoffMultiFilesTest, CancelledMultiPageLoadKeepsThePagesAlreadyAdded)
{
    const std::string tif = Tiff("sheets.tif", 600, 400, 3);
    window.MultiPreview = true;
    std::vector<std::string> statuses;
    Step([this, &statuses] {
        statuses.push_back(window.BusyDialog1.StatusMessage());
        window.Action("actClose")->trigger();
    });
    Step([this, &statuses] {
        statuses.push_back(window.BusyDialog1.StatusMessage());
        test::SaveScreenshot(*window.BusyDialog1.Window(), "multi-page-load-busy");
        // Cancel is clicked while page 2 is on show, and the page is then accepted all the same.
        // The load must still drop page 2, and it must not show page 3, so only two statuses are
        // recorded.
        window.BusyDialog1.Window()->btnCancel->click();
        window.Action("actClose")->trigger();
    });
    AnswerBusy("Loading Multiple Pages from sheets.tif");
    steps.Start([this] { return window.Running() && window.isVisible(); });
    window.OpenPages(tif, 3, false);

    EXPECT_EQ((std::vector<std::string>{"Loading page 1 of 3.", "Loading page 2 of 3."}), statuses);
    EXPECT_EQ((std::vector<Entry>{{"sheets.tif", 1}}), Entries());
    EXPECT_EQ(taNone, window.TabletAction());
    EXPECT_TRUE(script->Unanswered().empty());
}

// Another file re-points only this drawing; the same name in another folder asks how far the
// new folder applies.
TEST_F(OSTakeoffMultiFilesTest, ReplaceDrawingRepointsTheEntry)
{
    const std::string old = Tiff("plan.tif", 500, 400);
    Drawing(old, 1);
    const std::string renamed = Folder("new") + "/renamed.tif";
    WriteTestTiff(renamed, 500, 400, 1);
    AnswerOpen(renamed, [](TdlgShellOpenAdv& d) { return d.btnOK; });
    EXPECT_TRUE(window.DoReplaceDrawing());
    // Both the name and the folder differ here, so the entry is re-pointed without a question and
    // the update type stays 0.
    EXPECT_EQ(0, window.DwgFileUpdateType());
    EXPECT_EQ((std::vector<Entry>{{"renamed.tif", 1}}), Entries());
    EXPECT_EQ(renamed, Engine().FullDrawingFileName());
    EXPECT_EQ("Open Drawing File", open.windowTitle().toStdString());

    // Same file name as the current entry but another folder, which is the case that brings up the
    // location question.
    const std::string moved = Folder("moved") + "/renamed.tif";
    WriteTestTiff(moved, 500, 400, 1);
    AnswerOpen(moved, [](TdlgShellOpenAdv& d) { return d.btnOK; });
    script->Push(mrOk, "Update Drawing Location");
    EXPECT_TRUE(window.DoReplaceDrawing());
    // The log runs on from the first replacement: one open dialog there, then one open dialog and
    // the question here.
    ASSERT_EQ(3u, Asked().size()) << "the open dialog, then the update question";
    EXPECT_EQ("Update Drawing Location", Asked().back().Caption);
    EXPECT_TRUE(Engine().UsingBlank_or_NameChanged);
    TTarnDrawingListOS& list = Engine().DrawingListOS();
    EXPECT_EQ(moved, list.getDrawingAndPath(list.DrawingNo()));

    // The question cancelled: a file was chosen, but nothing is re-pointed.
    const std::string copy = Folder("copy") + "/renamed.tif";
    WriteTestTiff(copy, 500, 400, 1);
    AnswerOpen(copy, [](TdlgShellOpenAdv& d) { return d.btnOK; });
    script->Push(mrCancel, "Update Drawing Location");
    EXPECT_TRUE(window.DoReplaceDrawing());
    EXPECT_EQ("Update Drawing Location", Asked().back().Caption);
    EXPECT_EQ(moved, list.getDrawingAndPath(list.DrawingNo()));

    AnswerOpen("", nullptr);
    EXPECT_FALSE(window.DoReplaceDrawing()) << "nothing chosen";
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(OSTakeoffMultiFilesTest, SameDrawingTypeComparesFileKinds)
{
    Drawing(Tiff("plan.tif", 500, 400), 1);
    // -1 goes in and the kind of the current drawing comes back in the same variable. The second
    // call then compares with that filled-in kind, and the last one with a kind that differs.
    int kind = -1;
    EXPECT_TRUE(window.IsSameDrawingType(kind));
    EXPECT_EQ(int(bsft_LEAD), kind);
    EXPECT_TRUE(window.IsSameDrawingType(kind));
    int pdf = int(bsft_PDF);
    EXPECT_FALSE(window.IsSameDrawingType(pdf));
}

} // namespace
} // namespace tarn
