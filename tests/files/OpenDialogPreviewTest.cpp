/*
 * Drives the open dialog over real files in a temporary folder and checks what it previews, which
 * buttons it leaves enabled and what its drawing buffer holds afterwards. Tests either select a
 * file and deliver the preview request at once, or push a scripted answer whose lambda runs while
 * ShowModal is active and returns the modal result. The fixture records the dialog's
 * already-opened queries in `calls` and its messages in `messages`; message boxes that pass by
 * that handler end up in the script's unanswered list. These records grow through a test, so tests
 * that count inside a loop clear them first.
 */
#include "files/dlgShellOpenAdv.h"

#include "display/TarnCursors.h"
#include "display/cad/TarnsgImage.h"
#include "display/pdf/TarnVectorImage.h"
#include "files/AeroWizardButton.h"
#include "files/JamShellList.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvSpinEdit.h"

#include "tests/files/DrawingTestFiles.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/support/FailingHelpViewer.h"
#include "tests/support/Screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <stdexcept>

namespace tarn {
namespace {

using testing_support::TempFolder;
using testing_support::WriteAll;

// One query the dialog made to its host. The defaulted comparison covers sender, name and page, so
// a single EXPECT_EQ checks the whole call.
struct TAlreadyOpenedCall {
    TObject* Sender;
    std::string FileName;
    int Page;
    friend bool operator==(const TAlreadyOpenedCall&, const TAlreadyOpenedCall&) = default;
};

// The open dialog over a folder of drawings the test writes: a three-page and a two-page
// TIFF, a three-page PDF, a DXF, a DWG (which cannot be read here), a TIFF that is not one
// and a name with "=". The host's already-opened test is recorded and answered by `opened`.
class OpenDialogPreviewTest : public ::testing::Test {
protected:
    // The members, the dialog included, are built before this body runs, so the variable set here
    // reaches only what the dialog reads later.
    OpenDialogPreviewTest()
    {
        ::setenv("TARN_DOCUMENTS_DIR", dir.File("").c_str(), 1);
        std::filesystem::create_directories(folder);
        testing_support::WriteTestTiff(Path("a.tif"), 120, 90, 3);
        testing_support::WriteTestTiff(Path("b.tif"), 80, 60, 2);
        testing_support::WriteTestTiff(Path("bad=name.tif"), 80, 60, 1);
        testing_support::WriteTestPdf(Path("plan.pdf"), 3);
        test::TDxfTestFile site;
        site.Begin("ENTITIES").Line("0", 0, 0, 100, 50).Line("0", 0, 50, 100, 0).End().Eof();
        WriteAll(Path("site.dxf"), site.Ascii());
        WriteAll(Path("site.dwg"), "AC1018 not readable here");
        WriteAll(Path("broken.tif"), "not a TIFF");

        // The settings file is placed in the temporary folder, which keeps the values of a test
        // apart from those of an installed program.
        dlg.SetINISection("Open Dialog");
        dlg.SetINIFile(dir.File("SirvellaXL.ini"));
        dlg.SetFilter("All Files |*.*|");
        dlg.SetEnableVector(true);
        // `opened` is read when the query arrives, not when the handler is set, so a test can
        // change the answer between two page loads.
        dlg.OnTestAlreadyOpened = [this](TObject* sender, const std::string& file, int page,
                                         bool& already) {
            calls.push_back({sender, file, page});
            already = opened;
        };
        // Answers mrOk at once, so a message never holds up a test. Caption and text are joined
        // with ": ", which means that a message with an empty caption is recorded as ": text"; the
        // tests of failing handlers rely on that form.
        dlg.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                    TMsgDlgType, TMsgDlgButtons, int, TMsgDlgBtn, int& result,
                                    TObject*) {
            messages.push_back(caption + ": " + text);
            result = mrOk;
        };
        dlg.SetInitialPath(folder);
        // EXPECT is used because ASSERT cannot stand in a constructor. If the folder cannot be
        // entered the test still runs, and its later selections fail too.
        EXPECT_TRUE(dlg.GoToFolder(folder));
    }
    // The variable belongs to the whole process and would otherwise point later tests to the
    // folder of this one.
    ~OpenDialogPreviewTest() override { ::unsetenv("TARN_DOCUMENTS_DIR"); }

    std::string Path(const std::string& name) const { return folder + "/" + name; }
    // Selects a file of the list and runs the preview request as the list's mouse release
    // posts it.
    void Select(const std::string& name)
    {
        const QString path = QString::fromStdString(Path(name));
        // The selection is tried again for up to five seconds, because a file written a moment ago
        // need not be in the list yet. On failure ASSERT leaves just this helper; the calling test
        // goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.JamShellList1->SelectPath(path); }, 5000))
            << name;
        // Delivers the events posted to the dialog right away, so the preview has run when Select
        // returns. Events waiting for other objects stay in the queue.
        dlg.PostPreviewRequest();
        QCoreApplication::sendPostedEvents(&dlg);
    }
    // Changes the page spin as the user does and lets the page timer fire.
    void ChangePage(int page)
    {
        // Setting the value merely starts the timer. Elapse then fires it without waiting for its
        // interval, so the page is loaded when this helper returns and no test depends on real
        // time.
        dlg.sePage->setValue(page);
        EXPECT_TRUE(dlg.timPageChange.Enabled());
        dlg.timPageChange.Elapse();
    }
    // isHidden looks at the widget's own flag, so this also works while the dialog itself has not
    // been shown; isVisible would then be false for all its children. Tests that run under
    // ShowModal use isVisible instead.
    bool Shown(QWidget* w) const { return !w->isHidden(); }

    // The order of these members matters: screen, script and folder exist before the dialog is
    // built and are destroyed after it, and `folder` is computed from `dir`.
    ScopedScreenMetrics screen{{96, 1600, 1000, {0, 0, 1600, 960}}};
    ScopedScriptedAnswers script;
    TempFolder dir;
    std::string folder = dir.File("Plans");
    TdlgShellOpenAdv dlg;
    std::vector<TAlreadyOpenedCall> calls;
    std::vector<std::string> messages;
    bool opened = false;
};

TEST_F(OpenDialogPreviewTest, SelectingTheSameItemTwicePreviewsItOnce)
{
    Select("a.tif");
    Select("a.tif");
    // The number of queries stands for the number of previews: loading a page asks the host once,
    // so a second preview of a.tif would make it 2.
    EXPECT_EQ(1u, calls.size());
    EXPECT_TRUE(Shown(dlg.LEADImage1));
    EXPECT_EQ(Path("a.tif"), dlg.FilenameEd->text().toStdString());
    EXPECT_EQ((TAlreadyOpenedCall{&dlg, Path("a.tif"), 1}), calls.front()) << "sender first";
}

TEST_F(OpenDialogPreviewTest, RasterPreviewChoosesPagesWithOneLoadPerSeriesOfSpinChanges)
{
    Select("a.tif");
    EXPECT_EQ(3, dlg.PageCount());
    EXPECT_EQ(1, dlg.Page());
    EXPECT_TRUE(Shown(dlg.pnlPage));
    EXPECT_TRUE(dlg.OpenPagesBtn->isEnabled());
    EXPECT_TRUE(dlg.OpenFilesBtn->isEnabled());

    // Quick changes restart the timer; one page is loaded when it fires, at most the count.
    dlg.sePage->setValue(2);
    // 9 lies above the three pages of a.tif, so page 3 is the one loaded. Page 2 is passed over:
    // after the timer there are two queries, one for page 1 and one for page 3.
    dlg.sePage->setValue(9);
    EXPECT_TRUE(dlg.timPageChange.Enabled());
    EXPECT_EQ(1u, calls.size());
    dlg.timPageChange.Elapse();
    EXPECT_FALSE(dlg.timPageChange.Enabled());
    // The page is kept in three places, the dialog, the buffer and the image, and they must agree
    // after a load.
    EXPECT_EQ(3, dlg.Page());
    EXPECT_EQ(3, dlg.Buffer().LoadedPageLEAD());
    EXPECT_EQ(3, dlg.LEADImage1->Page());
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ((TAlreadyOpenedCall{&dlg, Path("a.tif"), 3}), calls.back());

    // Another file and back: the raster slot still names a.tif at page 3.
    Select("plan.pdf");
    EXPECT_EQ(3, dlg.PageCount());
    // Raster and PDF pages have separate records in the buffer, so plan.pdf has not displaced
    // a.tif's page. Coming back shows page 3 again rather than page 1, and the host is asked about
    // page 3 once more.
    Select("a.tif");
    EXPECT_EQ(3, dlg.Page());
    EXPECT_EQ(3, dlg.LEADImage1->Page());
    EXPECT_EQ((TAlreadyOpenedCall{&dlg, Path("a.tif"), 3}), calls.back());
    // front() is evaluated only if the expectation fails, and then there is a message to print;
    // with an empty vector it is not reached.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(OpenDialogPreviewTest, PageAndPageCountForRasterPdfAndDxf)
{
    // The order of the rows matters for the checks after the loop. plan.pdf comes last, so the
    // buffer ends with vector contents at page 2, while its CAD record still names site.dxf from
    // the first row. A DXF has page 0, a count of 1 and no page panel, hence no page change for
    // it.
    const struct {
        const char* name;
        int page;
        int count;
        bool pagePanel;
        bool cad;
    } cases[] = {
        {"site.dxf", 0, 1, false, true},
        {"b.tif", 2, 2, true, false},
        {"plan.pdf", 2, 3, true, false},
    };
    for (const auto& c : cases) {
        Select(c.name);
        if (c.pagePanel)
            ChangePage(c.page);
        EXPECT_EQ(c.page, dlg.Page()) << c.name;
        EXPECT_EQ(c.count, dlg.PageCount()) << c.name;
        EXPECT_EQ(c.pagePanel, Shown(dlg.pnlPage)) << c.name;
        // Raster and PDF pages share LEADImage1, while a DXF is drawn in CADPaintBox. The cast
        // gives both branches of the conditional one type.
        EXPECT_TRUE(Shown(c.cad ? static_cast<QWidget*>(dlg.CADPaintBox) : dlg.LEADImage1))
            << c.name;
        EXPECT_FALSE(Shown(dlg.lblLoadError)) << c.name;
        EXPECT_TRUE(dlg.btnOK->isEnabled()) << c.name;
    }
    EXPECT_EQ(fo_Vector, dlg.Buffer().LEADBufferContents());
    EXPECT_EQ(2, dlg.Buffer().LoadedPageVector());
    EXPECT_EQ(Path("site.dxf"), dlg.Buffer().LoadedFileCAD());
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(OpenDialogPreviewTest, AMissingFileShowsNoPreviewAndOkFollowsLookupMode)
{
    // The name looked for is the very name selected, so in lookup mode OK is disabled because the
    // file is gone and not because the names differ.
    for (bool lookup : {false, true}) {
        TdlgShellOpenAdv& d = dlg;
        d.SetIsLookup(lookup);
        d.SetLookupFile("gone.tif");
        // The file has to exist long enough to be selected in the list. It is removed just before
        // the preview, which then finds a selected item without a file. That is not treated as a
        // load failure: the error label stays hidden and the host is not asked.
        WriteAll(Path("gone.tif"), "x");
        const QString path = QString::fromStdString(Path("gone.tif"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.JamShellList1->SelectPath(path); }, 5000));
        std::filesystem::remove(Path("gone.tif"));
        d.UpdatePreview();
        EXPECT_EQ(!lookup, d.btnOK->isEnabled()) << lookup;
        EXPECT_FALSE(Shown(d.LEADImage1));
        EXPECT_FALSE(Shown(d.lblLoadError));
        EXPECT_TRUE(calls.empty());
        // The next showing forgets what was previewed.
        Select("a.tif");
        // Drops the query made for a.tif, so that the second round again starts with none. Having
        // moved to a.tif also makes gone.tif a new item for that round.
        calls.clear();
    }
}

TEST_F(OpenDialogPreviewTest, ANameWithAnEqualSignIsRefused)
{
    dlg.SetLookForInvalid(true);
    Select("bad=name.tif");
    // ASSERT, because front() below needs a message to exist.
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Invalid Filename: The selected filename (bad=name.tif) contains an equal sign (=). "
              "Sirvella XL can not process filenames containing an equal sign. Please change the "
              "file name.",
              messages.front());
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    EXPECT_FALSE(dlg.OpenFilesBtn->isEnabled());
    // The name is refused before anything is loaded: no image appears and the host gets no query.
    EXPECT_FALSE(Shown(dlg.LEADImage1));
    EXPECT_TRUE(calls.empty());

    // a.tif is selected in between because the same item selected twice in a row is not previewed
    // again, and the changed setting would then have no effect to check.
    dlg.SetLookForInvalid(false);
    Select("a.tif");
    Select("bad=name.tif");
    EXPECT_TRUE(dlg.btnOK->isEnabled()) << "only refused when asked to look for it";
}

// The lookup rule governs the buttons, not the preview: b.tif is shown in full while OK and Pages
// stay disabled.
TEST_F(OpenDialogPreviewTest, LookupModeAcceptsOnlyTheLookedForNameInAnyCase)
{
    dlg.SetIsLookup(true);
    dlg.SetLookupFile("A.TIF");
    Select("b.tif");
    EXPECT_TRUE(Shown(dlg.LEADImage1)) << "previewed all the same";
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    EXPECT_FALSE(dlg.OpenPagesBtn->isEnabled());
    // A page change works out the buttons anew, so the lookup rule has to hold on that path as
    // well as on a selection.
    ChangePage(2);
    EXPECT_FALSE(dlg.btnOK->isEnabled()) << "a page change does not accept another name";
    Select("a.tif");
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    // The name returned has the spelling of the file in the list, not the "A.TIF" that was looked
    // for.
    EXPECT_EQ(Path("a.tif"), dlg.FileName());
}

TEST_F(OpenDialogPreviewTest, AnAlreadyOpenedDrawingDisablesOkPagesAndFiles)
{
    // The answer applies to one page, not to the whole file: page 1 is reported as opened and
    // locks the buttons, then page 2 of the same file frees them again.
    opened = true;
    int result = 0;
    script->Push({"", [&](QDialog&) {
                      ProcessMessages();
                      // Everything is checked inside the scripted lambda because isVisible is true
                      // only while the dialog is on the screen.
                      Select("a.tif");
                      EXPECT_TRUE(dlg.lblAlreadyOpened->isVisible());
                      EXPECT_EQ("Drawing Already Opened",
                                dlg.lblAlreadyOpened->text().toStdString());
                      EXPECT_FALSE(dlg.btnOK->isEnabled());
                      EXPECT_FALSE(dlg.OpenPagesBtn->isEnabled());
                      EXPECT_FALSE(dlg.OpenFilesBtn->isEnabled());
                      test::SaveScreenshot(dlg, "open-dialog-already-opened");
                      // The next page is not in the project.
                      opened = false;
                      ChangePage(2);
                      EXPECT_FALSE(dlg.lblAlreadyOpened->isVisible());
                      EXPECT_TRUE(dlg.btnOK->isEnabled());
                      EXPECT_TRUE(dlg.OpenPagesBtn->isEnabled());
                      EXPECT_TRUE(dlg.OpenFilesBtn->isEnabled());
                      test::SaveScreenshot(dlg, "open-dialog-raster-preview");
                      return mrCancel;
                  }});
    result = dlg.ShowModal();
    EXPECT_EQ(mrCancel, result);
}

TEST_F(OpenDialogPreviewTest, FilesFollowsTheDwgRuleAndALoadFailureDisablesOk)
{
    int result = 0;
    script->Push({"", [&](QDialog&) {
                      ProcessMessages();
                      Select("site.dxf");
                      EXPECT_TRUE(dlg.OpenFilesBtn->isEnabled());
                      EXPECT_TRUE(dlg.CADPaintBox->isVisible());
                      test::SaveScreenshot(dlg, "open-dialog-cad-preview");
                      // Besides the screenshot, this leaves LEADImage1 showing a page. The checks
                      // in the loop therefore also prove that a failed load takes down the preview
                      // of the file before it.
                      Select("plan.pdf");
                      test::SaveScreenshot(dlg, "open-dialog-pdf-preview");
                      // An unreadable DWG and a TIFF with the wrong content must end in the same
                      // state: the error label, neither picture, and OK and Files disabled.
                      for (const char* name : {"site.dwg", "broken.tif"}) {
                          messages.clear();
                          Select(name);
                          EXPECT_TRUE(dlg.lblLoadError->isVisible()) << name;
                          EXPECT_EQ("Unable to Load Drawing",
                                    dlg.lblLoadError->text().toStdString());
                          EXPECT_FALSE(dlg.btnOK->isEnabled()) << name;
                          EXPECT_FALSE(dlg.OpenFilesBtn->isEnabled()) << name;
                          EXPECT_FALSE(dlg.LEADImage1->isVisible()) << name;
                          EXPECT_FALSE(dlg.CADPaintBox->isVisible()) << name;
                      }
                      test::SaveScreenshot(dlg, "open-dialog-unable-to-load");
                      return mrCancel;
                  }});
    result = dlg.ShowModal();
    EXPECT_EQ(mrCancel, result);
}

// a.tif is shown at its page 3; the list then moves to b.tif (two pages, 80 x 60) as the
// user does it, and the dialog is closed at once: what it returns and what its buffer holds
// are b.tif's.
TEST_F(OpenDialogPreviewTest, AFileChosenByKeysOrTypingIsTakenWithItsOwnPageAndBuffer)
{
    // None of these ways goes through Select, so no preview request is delivered by hand. The
    // dialog has to bring the preview up to date itself before it closes; otherwise it would
    // return b.tif with page 3 and the bitmap of a.tif.
    enum Way { ArrowKey, TypedLetter, TypedName };
    const struct {
        const char* name;
        Way way;
    } cases[] = {{"arrow key", ArrowKey}, {"letter typed in the list", TypedLetter},
                 {"name typed in the edit", TypedName}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->Push({"", [&](QDialog&) {
                          ProcessMessages();
                          Select("a.tif");
                          ChangePage(3);
                          EXPECT_EQ(3, dlg.Page());
                          QAbstractItemView* view = dlg.JamShellList1->CurrentView();
                          view->setFocus();
                          if (c.way == ArrowKey) {
                              QTest::keyClick(view, Qt::Key_Down);
                              // FileName follows the selection at once, before the preview of
                              // b.tif has run.
                              EXPECT_EQ(Path("b.tif"), dlg.FileName());
                              QTest::keyClick(view, Qt::Key_Return);
                          } else if (c.way == TypedLetter) {
                              // Three names in the folder start with "b": b.tif, bad=name.tif and
                              // broken.tif. Typing the letter from a.tif must stop at the first of
                              // them.
                              QTest::keyClick(view, Qt::Key_B);
                              EXPECT_EQ(Path("b.tif"), dlg.FileName());
                              // Key_Enter is the key of the number pad and Key_Return that of the
                              // main block. The arrow case uses the other one, so both are
                              // covered.
                              QTest::keyClick(view, Qt::Key_Enter);
                          } else {
                              dlg.FilenameEd->setFocus();
                              dlg.FilenameEd->selectAll();
                              QTest::keyClicks(dlg.FilenameEd, "b.tif");
                              QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
                          }
                          test::SaveTestScreenshot(dlg);
                          // The key or click has already set the dialog's result. Handing it back,
                          // instead of a fixed value, lets the check on ShowModal prove that the
                          // dialog itself accepted the file.
                          return dlg.ModalResult();
                      }});
        EXPECT_EQ(mrOk, dlg.ShowModal());
        EXPECT_EQ(Path("b.tif"), dlg.FileName());
        // Page 1 and not the 3 left from a.tif. The sizes tell the bitmaps apart as well: b.tif is
        // 80 x 60, a.tif 120 x 90.
        EXPECT_EQ(1, dlg.Page());
        EXPECT_EQ(2, dlg.PageCount());
        EXPECT_EQ(Path("b.tif"), dlg.Buffer().LoadedFileLEAD());
        EXPECT_EQ(1, dlg.Buffer().LoadedPageLEAD());
        EXPECT_EQ(80, dlg.LEADImage1->BitmapWidth());
        EXPECT_EQ(60, dlg.LEADImage1->BitmapHeight());
        EXPECT_EQ((TAlreadyOpenedCall{&dlg, Path("b.tif"), 1}), calls.back());
    }
}

// Between a move by keys and its preview, OK belongs to no file: it cannot take a.tif's
// state for b.tif.
TEST_F(OpenDialogPreviewTest, OkWaitsForThePreviewOfAFileReachedByKeys)
{
    script->Push({"", [&](QDialog&) {
                      ProcessMessages();
                      Select("a.tif");
                      EXPECT_TRUE(dlg.btnOK->isEnabled());
                      QAbstractItemView* view = dlg.JamShellList1->CurrentView();
                      view->setFocus();
                      QTest::keyClick(view, Qt::Key_Down);
                      // Checked directly after the key press, before the event loop turns, so the
                      // preview of b.tif is still to come.
                      EXPECT_FALSE(dlg.btnOK->isEnabled());
                      EXPECT_FALSE(dlg.OpenPagesBtn->isEnabled());
                      EXPECT_FALSE(dlg.OpenFilesBtn->isEnabled());
                      // qWaitFor keeps the event loop turning until the preview has run.
                      // SelItemPath is the one to wait for, since FileName names b.tif from the
                      // key press on and would end the wait too early.
                      EXPECT_TRUE(QTest::qWaitFor(
                          [&] { return dlg.SelItemPath() == Path("b.tif"); }, 2000));
                      EXPECT_TRUE(dlg.btnOK->isEnabled());
                      EXPECT_EQ(Path("b.tif"), dlg.FilenameEd->text().toStdString());
                      test::SaveTestScreenshot(dlg);
                      return mrCancel;
                  }});
    EXPECT_EQ(mrCancel, dlg.ShowModal());
}

TEST_F(OpenDialogPreviewTest, ATypedNameThatDoesNotExistIsReportedAndNothingIsTaken)
{
    // The rows cover a missing name with no file selected, the same name while a.tif is previewed
    // and could be taken by mistake, and a path whose folder does not exist either.
    const struct {
        const char* selected; // empty: nothing selected
        const char* typed;
    } cases[] = {{"", "missing.tif"}, {"a.tif", "missing.tif"}, {"a.tif", "gone/plan.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " / " + c.typed);
        messages.clear();
        script->Push({"", [&](QDialog&) {
                          ProcessMessages();
                          if (*c.selected != '\0')
                              Select(c.selected);
                          dlg.FilenameEd->setFocus();
                          dlg.FilenameEd->selectAll();
                          QTest::keyClicks(dlg.FilenameEd, c.typed);
                          QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
                          // Lets a close that is still queued take effect, so that the visibility
                          // check below means the dialog really stayed open.
                          ProcessMessages();
                          EXPECT_TRUE(dlg.isVisible());
                          test::SaveTestScreenshot(dlg);
                          return mrCancel;
                      }});
        EXPECT_EQ(mrCancel, dlg.ShowModal());
        ASSERT_EQ(1u, messages.size());
        // The message repeats the text as it was typed, without the folder put in front.
        EXPECT_EQ("Open Drawing File: File does not exist: " + std::string(c.typed),
                  messages.front());
    }
}

// Files that end early are read as far as they go. The preview shows them without a word;
// the load that opens the drawing for work warns once, and only once.
TEST_F(OpenDialogPreviewTest, ADrawingCutShortPreviewsQuietlyAndWarnsOnceWhenOpened)
{
    using Load = std::function<bool(TDrawingBuffer&, const std::string&)>;
    // Page 1 is loaded through the buffer, the same buffer the dialog previews with; the JPEG and
    // the TIFF share this loader.
    const Load raster = [](TDrawingBuffer& b, const std::string& f) { return b.LoadLead(f, 1); };
    const struct {
        const char* name;
        void (*write)(const std::string&);
        Load load;
    } cases[] = {
        {"cut.dxf", testing_support::WriteCutDxf,
         [](TDrawingBuffer& b, const std::string& f) { return b.LoadCAD(f, 0, true); }},
        {"cut.jpg", testing_support::WriteCutJpeg, raster},
        {"cut.tif", testing_support::WriteCutTiff, raster},
        {"cut.pdf", testing_support::WriteCutPdf,
         [](TDrawingBuffer& b, const std::string& f) { return b.LoadVector(f, 1, -1) == 1; }},
    };
    for (const auto& c : cases)
        c.write(Path(c.name));
    // The image's messages are message boxes; with no answer queued each is recorded as
    // unanswered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the answers and the recorded boxes of the case before, so the count of 1 below
        // belongs to this file alone.
        script->Clear();
        script->Push({"", [&](QDialog&) {
                          ProcessMessages();
                          Select(c.name);
                          EXPECT_FALSE(dlg.lblLoadError->isVisible());
                          EXPECT_TRUE(dlg.btnOK->isEnabled());
                          EXPECT_TRUE(script->Unanswered().empty())
                              << script->Unanswered().front().Text;
                          test::SaveTestScreenshot(dlg);
                          return mrOk;
                      }});
        ASSERT_EQ(mrOk, dlg.ShowModal());
        // The file is opened twice and a single warning is expected from both loads together. The
        // quiet preview before them must not have used that warning up.
        for (int opening = 0; opening < 2; ++opening)
            EXPECT_TRUE(c.load(dlg.Buffer(), Path(c.name)));
        ASSERT_EQ(1u, script->Unanswered().size());
        EXPECT_EQ((TDialogRequest{"Open Drawing",
                                  "The drawing file ends before its end marker; it may be "
                                  "incomplete: " +
                                      Path(c.name)}),
                  script->Unanswered().front());
    }
    // What was there is kept: the TIFF's first half as stored, the rest white.
    ASSERT_TRUE(dlg.Buffer().LoadLead(Path("cut.tif"), 1));
    // The last case left cut.pdf in this image, which is why cut.tif is loaded again first. Of its
    // 64 rows the first 32 are stored: row 20 lies among them and has the gray value 60, while row
    // 60 lies in the lost half and is white, 255.
    const TTarnVectorImage& image = *dlg.LEADImage1;
    ASSERT_EQ(64, image.BitmapHeight());
    EXPECT_EQ(60, qGray(image.BitmapHdl().PixelRgb(10, 20)));
    EXPECT_EQ(255, qGray(image.BitmapHdl().PixelRgb(10, 60)));
}

// Complete PDFs that qpdf opens with a warning or a repair of its own end with their end
// marker: they open for work without being called incomplete.
TEST_F(OpenDialogPreviewTest, ACompletePdfThatNeedsARepairOpensWithoutTheIncompleteWarning)
{
    // Two /PageMode entries in the catalog: the file is complete, but a key is repeated.
    test::TPdfTestPages duplicated = test::Pages({"0 0 m 100 100 l S"});
    duplicated.CatalogEntries = "/PageMode /UseNone /PageMode /UseOutlines";
    std::string misplaced = test::MakeTestPdf(test::Pages({"0 0 m 100 100 l S"}));
    // Finds the digits after the last "startxref" and lowers the number by 7, for example from 500
    // to 493, so it no longer points to the start of the cross-reference table. The number stands
    // behind the objects and the table, so no other offset moves even if it loses a digit.
    const size_t number = misplaced.find_first_of("0123456789", misplaced.rfind("startxref"));
    const size_t end = misplaced.find_first_not_of("0123456789", number);
    misplaced.replace(number, end - number,
                      std::to_string(std::stoul(misplaced.substr(number)) - 7));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"duplicated-key.pdf", test::MakeTestPdf(duplicated)},
        {"misplaced-xref.pdf", misplaced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path(c.name), c.bytes);
        // A precondition of the test: if the bytes did not end with the marker, a warning would be
        // justified.
        ASSERT_TRUE(c.bytes.ends_with("%%EOF\n"));
        script->Clear();
        script->Push({"", [&](QDialog&) {
                          ProcessMessages();
                          Select(c.name);
                          EXPECT_FALSE(dlg.lblLoadError->isVisible());
                          test::SaveTestScreenshot(dlg);
                          return mrOk;
                      }});
        ASSERT_EQ(mrOk, dlg.ShowModal());
        EXPECT_EQ(1, dlg.Buffer().LoadVector(Path(c.name), 1, -1));
        EXPECT_TRUE(script->Unanswered().empty()) << script->Unanswered().front().Text;
    }
}

// A PDF is called incomplete by one rule wherever it is opened: the preview shows every
// ending without a word, and the loads that open it for work, as a vector page and as a page
// rendered to a raster image, warn exactly for the files whose last revision is cut short
// (padding after the last "%%EOF" is no cut; a cut update would be dropped without a word).
TEST_F(OpenDialogPreviewTest, APdfIsCalledIncompleteExactlyWhenItsLastRevisionIsCutShort)
{
    using Load = std::function<bool(TDrawingBuffer&, const std::string&)>;
    // Both ways of opening a PDF for work. Each gets the same file, so a rule applied in just one
    // of them would show up as a difference.
    const std::pair<const char*, Load> loads[] = {
        {"vector", [](TDrawingBuffer& b, const std::string& f) { return b.LoadVector(f, 1, -1) == 1; }},
        {"raster",
         [](TDrawingBuffer& b, const std::string& f) {
             // The switch is on just for this load. The buffer is also the one used for previews
             // and for the vector loads of the next endings, so it is turned off before the result
             // is returned.
             b.SetUsePDFEngine(true);
             const bool loaded = b.LoadLead(f, 1);
             b.SetUsePDFEngine(false);
             return loaded;
         }},
    };
    for (const test::TPdfEnding& ending : test::PdfEndings()) {
        SCOPED_TRACE(ending.Name);
        const std::string file = Path(ending.Name);
        WriteAll(file, ending.Bytes);
        script->Clear();
        script->Push({"", [&](QDialog&) {
                          ProcessMessages();
                          Select(ending.Name);
                          EXPECT_FALSE(dlg.lblLoadError->isVisible());
                          // Checked before the lambda returns, so a box raised by the preview
                          // cannot be mixed up with those of the loads that follow.
                          EXPECT_TRUE(script->Unanswered().empty())
                              << script->Unanswered().front().Text;
                          test::SaveTestScreenshot(dlg);
                          return mrOk;
                      }});
        ASSERT_EQ(mrOk, dlg.ShowModal());
        for (const auto& [road, load] : loads) {
            SCOPED_TRACE(road);
            // Cleared before each load, so the warnings belong to one way of opening. Both ways
            // are expected to warn about the same cut file, each on its own.
            script->Clear();
            EXPECT_TRUE(load(dlg.Buffer(), file));
            std::vector<std::string> warnings;
            for (const TDialogRequest& asked : script->Unanswered())
                warnings.push_back(asked.Caption + ": " + asked.Text);
            const std::string incomplete = "Open Drawing: The drawing file ends before its end "
                                           "marker; it may be incomplete: " +
                                           file;
            // Comparing whole lists catches a missing warning, a repeated one and a box with some
            // other text alike.
            EXPECT_EQ(ending.CutShort ? std::vector<std::string>{incomplete}
                                      : std::vector<std::string>{},
                      warnings);
        }
    }
}

TEST_F(OpenDialogPreviewTest, TheAcrobatReminderIsShownOncePerShowingWhenItsCountRunsOut)
{
    // The stored count starts at Random(6) + 5 = 1: the first Acrobat PDF reminds.
    dlg.Random = [](int) { return -4; };
    dlg.SetEnableAcrobat(true);
    int changed = 0;
    // Answering Yes to the reminder is what raises this event, so the counter must end at 1.
    dlg.OnChangeToVector = [&](TObject* sender) {
        EXPECT_EQ(&dlg, sender);
        ++changed;
    };
    script->Push({"", [&](QDialog&) {
                      ProcessMessages();
                      Select("plan.pdf");
                      EXPECT_TRUE(dlg.LEADImage1->isVisible()) << "the vector preview ran";
                      EXPECT_FALSE(dlg.lblLoadError->isVisible())
                          << "Yes skips the Acrobat preview";
                      // A step to another file, since plan.pdf selected twice in a row would not
                      // be previewed a second time and the test would prove nothing about the
                      // reminder.
                      Select("a.tif");
                      Select("plan.pdf");
                      return mrCancel;
                  }});
    // Answers the reminder, which comes up while the lambda above is still running. It has to be
    // queued before ShowModal, and after the dialog's own answer, because the dialog is asked
    // about first.
    script->Push(mrYes, "Open Drawing");
    EXPECT_EQ(mrCancel, dlg.ShowModal());
    EXPECT_EQ(1, changed);
    // The two requests are the dialog itself at index 0 and the reminder at index 1. A second
    // reminder would make it three.
    ASSERT_EQ(2u, script->Asked().size()) << "shown once in a showing";
    EXPECT_EQ("You have selected a PDF to be opened with Adobe Acrobat. Opening drawings with "
              "Acrobat does not provide vector capablities. Quorvan recommends opening all PDF's "
              "with vector capabilities.\r\nPress Yes to open PDF's with vector capabilities."
              "\r\nPress No to continue to use Acrobat to open PDF's.",
              script->Asked()[1].Text);
    // The replaced Random gives -4 again, so the new count is -4 + 5 = 1.
    EXPECT_EQ(1, dlg.AcrobatNagCount()) << "counted again from Random(6) + 5";
}

// The host's already-opened test fails while the page timer loads the next page: the dialog
// says so once through its message handler, takes nothing and goes on.
TEST_F(OpenDialogPreviewTest, AFailingAlreadyOpenedTestOfAPageIsShownOnceAndTheDialogGoesOn)
{
    // A standard exception is reported with its own text, and a thrown value of another type as
    // "Unknown exception". The leading ": " comes from the empty caption as the fixture joins it.
    const struct {
        const char* Name;
        std::function<void()> Fail;
        const char* Shown;
    } cases[] = {
        {"standard", [] { throw std::runtime_error("The project cannot be read."); },
         ": The project cannot be read."},
        {"other", [] { throw 42; }, ": Unknown exception"},
    };
    for (const auto& c : cases) {
        // Kept so that the host can answer again later in the same showing.
        const TTestAlreadyOpenEvent answer = dlg.OnTestAlreadyOpened;
        script->Push({"", [&](QDialog& d) {
                          ProcessMessages();
                          Select("a.tif");
                          messages.clear();
                          // Replaced only after a.tif has been previewed, so the failure falls on
                          // the page timer's load and not on the selection.
                          dlg.OnTestAlreadyOpened = [&](TObject*, const std::string&, int, bool&) {
                              c.Fail();
                          };
                          EXPECT_NO_THROW(ChangePage(2)) << c.Name;
                          EXPECT_EQ(std::vector<std::string>{c.Shown}, messages) << c.Name;
                          // No cursor set for the time of the load may be left behind when the
                          // handler throws.
                          EXPECT_EQ(nullptr, QApplication::overrideCursor()) << c.Name;
                          // Page 2 has no answer from the host, so nothing may be opened from it
                          // until a later query succeeds.
                          EXPECT_FALSE(dlg.btnOK->isEnabled()) << c.Name;
                          EXPECT_FALSE(dlg.OpenPagesBtn->isEnabled()) << c.Name;
                          EXPECT_FALSE(dlg.OpenFilesBtn->isEnabled()) << c.Name;
                          EXPECT_TRUE(d.isVisible()) << c.Name;
                          test::SaveScreenshot(d,
                                               QString("open-dialog-page-test-failed-") + c.Name);
                          // The host answers again: the next page is taken as usual.
                          dlg.OnTestAlreadyOpened = answer;
                          ChangePage(3);
                          EXPECT_TRUE(dlg.btnOK->isEnabled()) << c.Name;
                          EXPECT_EQ(3, dlg.Buffer().LoadedPageLEAD()) << c.Name;
                          // Still the one message of the failed page; the load of page 3 has added
                          // none.
                          EXPECT_EQ(1u, messages.size()) << c.Name;
                          return mrCancel;
                      }});
        EXPECT_EQ(mrCancel, dlg.ShowModal()) << c.Name;
        // The failing handler refers to this round's `c`, so it must not outlive the round even if
        // the lambda ended before putting the answer back.
        dlg.OnTestAlreadyOpened = answer;
    }
}

// Under the help cursor every control of the dialog asks for help first; when the help cannot
// be shown, each click says so once through the dialog's message handler.
TEST_F(OpenDialogPreviewTest, UnderTheHelpCursorAFailingHelpIsShownOnceForEveryControl)
{
    // The viewer is declared before its scope object, so it is still alive when the scope ends.
    test::TFailingHelpViewer help;
    const ScopedHelpViewer helpScope(&help);
    dlg.HelpFile = dir.File("SirvellaXL.chm");
    dlg.HelpContext = 1160;
    // Most entries click the button itself. The wizard button's handlers are called directly and
    // the layout box's signal is emitted by hand, so they run whatever those controls hold at the
    // moment.
    const struct {
        const char* Name;
        std::function<void()> Click;
    } controls[] = {
        {"Back", [this] { dlg.AeroWizardButton1->OnBackClick(nullptr); }},
        {"Forward", [this] { dlg.AeroWizardButton1->OnForwardClick(nullptr); }},
        {"Recent folders", [this] { dlg.AeroWizardButton1->OnDropDown(nullptr); }},
        {"Move Up", [this] { dlg.MoveUpBtn->click(); }},
        {"List", [this] { dlg.ListBtn->click(); }},
        {"Details", [this] { dlg.DetailsBtn->click(); }},
        {"Help", [this] { dlg.HelpBtn->click(); }},
        {"Documents", [this] { dlg.sbMyDocs->click(); }},
        {"Desktop", [this] { dlg.sbDesktop->click(); }},
        {"Computer", [this] { dlg.sbMyComp->click(); }},
        {"Custom", [this] { dlg.sbCustom->click(); }},
        {"Temp", [this] { dlg.sbTemp->click(); }},
        {"OK", [this] { dlg.btnOK->click(); }},
        {"Pages", [this] { dlg.OpenPagesBtn->click(); }},
        {"Files", [this] { dlg.OpenFilesBtn->click(); }},
        {"Layouts", [this] { emit dlg.cmbLayouts->activated(0); }},
    };
    script->Push({"", [&](QDialog& d) {
                      ProcessMessages();
                      // click() does nothing on a disabled button. A previewed a.tif with its
                      // three pages enables OK, Pages and Files, so their handlers really run.
                      Select("a.tif");
                      messages.clear();
                      // Set after the selection, so that only the clicks below are made under the
                      // help cursor.
                      SetScreenCursor(crHelp);
                      for (const auto& c : controls) {
                          EXPECT_NO_THROW(c.Click()) << c.Name;
                          // Exactly one message for each click: none would mean that the control
                          // did not ask for help, two that the failure was reported twice.
                          EXPECT_EQ(std::vector<std::string>{std::string(": ") +
                                                             test::TFailingHelpViewer::kFailure},
                                    messages)
                              << c.Name;
                          messages.clear();
                      }
                      test::SaveScreenshot(d, "open-dialog-help-failed");
                      EXPECT_TRUE(d.isVisible());
                      // The cursor belongs to the whole application, so it is put back before the
                      // dialog closes.
                      SetScreenCursor(crDefault);
                      return mrCancel;
                  }});
    EXPECT_EQ(mrCancel, dlg.ShowModal());
    // A click that had done its usual work, such as going to another folder, would have changed
    // the selected file.
    EXPECT_EQ(Path("a.tif"), dlg.FileName()) << "no click did its work";
}

} // namespace
} // namespace tarn
