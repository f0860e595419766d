/*
 * Checks how missing references of a drawing are found: first the two path functions on their own,
 * then the resolver dialog, both opened directly and as raised by loading a drawing through the
 * open dialog's buffer. Modal dialogs take their answers from a scripted queue, so a test pushes
 * answers in the order the dialogs will appear and only then opens a form or loads a drawing.
 * Browse in the resolver opens a nested open dialog, whose answer must therefore come right after
 * the resolver's. The fixture keeps the captions and lookup names seen by those answers, and its
 * files live in a temporary folder.
 */
#include "files/ReferencePaths.h"
#include "files/dlgResolve.h"
#include "files/dlgShellOpenAdv.h"

#include "display/cad/TarnsgImage.h"
#include "files/JamShellList.h"
#include "platform/cad/CadTables.h"
#include "platform/cad/TsgCADImage.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"

#include "tests/platform/cad/DxfTestFile.h"
#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace tarn {
namespace {

using testing_support::TempFolder;
using testing_support::WriteAll;

// The lengths decide. From /jobs/A, "./../AB/site.dxf" has 16 characters against 17 for
// "/jobs/AB/site.dxf", so the relative form wins by one. From /jobs/very/deep/base four steps up
// would be needed, giving 24 characters against 11, so the absolute path stays. With no base
// folder the file comes back unchanged.
TEST(ReferencePaths, TheRelativeFormIsUsedOnlyWhenShorter)
{
    const struct {
        const char* base;
        const char* file;
        const char* stored;
    } cases[] = {
        {"/jobs/A", "/jobs/A/Refs/site.dxf", "./Refs/site.dxf"},
        {"/jobs/A/", "/jobs/A/site.dxf", "./site.dxf"},
        // A sibling whose name starts with the base folder's name is not below it.
        {"/jobs/A", "/jobs/AB/site.dxf", "./../AB/site.dxf"},
        {"/jobs/very/deep/base", "/x/site.dxf", "/x/site.dxf"},
        {"", "/x/site.dxf", "/x/site.dxf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.stored, ShortestReferencePath(c.base, c.file)) << c.base << " " << c.file;
}

// The leading dot decides: absolute paths and plain names come back as given. Backslashes count as
// separators and come out as slashes. In "../B/./x.dxf" the first part climbs from /jobs/A to
// /jobs and the inner "." is dropped, which leaves /jobs/B/x.dxf.
TEST(ReferencePaths, NamesStartingWithADotAreResolvedAgainstTheBaseFolder)
{
    const struct {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"./Refs/site.dxf", "/jobs/A/Refs/site.dxf"},     {"./../AB/site.dxf", "/jobs/AB/site.dxf"},
        {".\\Refs\\photo.jpg", "/jobs/A/Refs/photo.jpg"}, {"../B/./x.dxf", "/jobs/B/x.dxf"},
        {"/elsewhere/x.dxf", "/elsewhere/x.dxf"},         {"plain.dxf", "plain.dxf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.resolved, ResolveReferencePath("/jobs/A/", c.name)) << c.name;
}

// A drawing folder with the files a user may locate: Refs/site.dxf, Refs/other.dxf and
// Pictures/photo.png. Dialogs are answered by the script.
class ResolveTest : public ::testing::Test {
protected:
    ResolveTest()
    {
        // The folders must exist before the drawings and the picture below are written into them.
        for (const char* sub : {"Job", "Job/Refs", "Job/Pictures", "Docs"})
            std::filesystem::create_directories(dir.File(sub));
        ::setenv("TARN_DOCUMENTS_DIR", dir.File("Docs").c_str(), 1);
        test::TDxfTestFile site;
        site.Begin("ENTITIES").Line("Road", 0, 0, 10, 10).End().Eof();
        WriteAll(Job("Refs/site.dxf"), site.Ascii());
        // The same content as site.dxf, so when this file is refused the reason can only be its
        // name.
        WriteAll(Job("Refs/other.dxf"), site.Ascii());
        // The size of 4 by 2 agrees with codes 13 and 23 of the IMAGE entity that Host writes.
        QImage picture(4, 2, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(QString::fromStdString(Job("Pictures/photo.png")));
        dlg.SetINISection("Open Dialog");
        dlg.SetINIFile(dir.File("SirvellaXL.ini"));
    }
    // The environment belongs to the whole process, so the variable must not outlive the test that
    // set it.
    ~ResolveTest() override { ::unsetenv("TARN_DOCUMENTS_DIR"); }

    // An empty name asks for "Job/", the drawing's folder itself, which the tests use as the
    // resolver's base path.
    std::string Job(const std::string& name) const { return dir.File("Job/" + name); }

    // A drawing referring to each of `references` and to a missing picture.
    std::string Host(const std::string& name, const std::vector<std::string>& references)
    {
        test::TDxfTestFile f;
        // One block for each reference, named REF0, REF1 and so on. The flag value 4 in code 70
        // marks a block as an external reference and code 1 holds its path, so the tests can find
        // a block by number and look at its XRef.
        f.Begin("BLOCKS");
        for (size_t i = 0; i < references.size(); ++i)
            f.G(0, "BLOCK")
                .G(2, "REF" + std::to_string(i))
                .G(70, 4)
                .Point(10, 0, 0)
                .G(1, references[i])
                .G(0, "ENDBLK");
        f.End().Begin("ENTITIES");
        // The blocks are also inserted, so the drawing uses the references and does not merely
        // define them.
        for (size_t i = 0; i < references.size(); ++i)
            f.G(0, "INSERT").G(8, "0").G(2, "REF" + std::to_string(i)).Point(10, 100, 0);
        // The entity points to its picture through handle 7A, which code 340 here and code 5 of
        // the IMAGEDEF must share. The picture's path exists nowhere, so a drawing from Host
        // raises a question about photo.png even when `references` is empty, unless questions are
        // suppressed.
        f.G(0, "IMAGE").G(8, "0").Point(10, 0, 0).Point(11, 1, 0).Point(12, 0, 1);
        f.G(13, 4.0).G(23, 2.0).G(340, "7A").End();
        f.Begin("OBJECTS").G(0, "IMAGEDEF").G(5, "7A").G(1, "C:\\Scans\\photo.png").End().Eof();
        WriteAll(Job(name), f.Ascii());
        return Job(name);
    }

    // The nested open dialog's answer: the file `sub` of the drawing's folder.
    TScriptedAnswer Locate(const std::string& sub, const char* shot = nullptr)
    {
        // The answer runs long after this function has returned, so the lambda holds its own copy
        // of `sub`.
        return {
            "", [this, sub, shot](QDialog& d) {
                // The cast is unchecked: this answer has to be queued where the open dialog will
                // take it, behind the resolver's answer.
                auto& open = static_cast<TdlgShellOpenAdv&>(d);
                captions.push_back(open.windowTitle().toStdString());
                // An empty entry records that the dialog was not in lookup mode.
                lookups.push_back(open.IsLookup() ? open.LookupFile() : "");
                const std::string path = Job(sub);
                open.GoToFolder(path.substr(0, path.rfind('/')));
                // The list is filled in the background, so the selection is retried until the file
                // is there, for at most five seconds.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return open.JamShellList1->SelectPath(QString::fromStdString(path)); },
                    5000))
                    << path;
                if (shot != nullptr)
                    test::SaveScreenshot(d, shot);
                return mrOk;
            }};
    }
    // Answers the resolver with Browse and the nested dialog with the file `sub`.
    void BrowseTo(const std::string& sub)
    {
        // The click does not return until the nested dialog has closed, so the modal result can be
        // read straight after it. If the located file was not accepted the answer is Cancel, which
        // ends the question instead of leaving it open.
        script->Push({"", [this](QDialog& d) {
                          ProcessMessages();
                          captions.push_back(d.windowTitle().toStdString());
                          auto& form = static_cast<TdlgResolve&>(d);
                          form.btnOK->click();
                          return form.ModalResult() == mrOk ? mrOk : mrCancel;
                      }});
        script->Push(Locate(sub));
    }
    // Answers the resolver with one of its buttons; records its caption.
    void Press(TTarnAdvGlowButton* TdlgResolve::*button)
    {
        // The form does not exist yet when the answer is queued, so the button is named by a
        // pointer to member and looked up in whichever form is asked.
        script->Push({"", [this, button](QDialog& d) {
                          ProcessMessages();
                          captions.push_back(d.windowTitle().toStdString());
                          (static_cast<TdlgResolve&>(d).*button)->click();
                          ProcessMessages();
                          return 99;
                      }});
    }
    // Valid only once a drawing is loaded, since the image is dereferenced. The reference belongs
    // to that image, so fetch it again after another load.
    TsgDXFConverter& Drawing() const { return dlg.CADPaintBox->Image()->Converter(); }

    // Fixed screen figures keep layouts and screenshots independent of the machine. Members are
    // built in this order, so the figures already hold when the dialog is constructed.
    ScopedScreenMetrics screen{{96, 1600, 1000, {0, 0, 1600, 960}}};
    ScopedScriptedAnswers script;
    // Declared before the dialog and so destroyed after it: the folder with the dialog's files
    // outlives the dialog.
    TempFolder dir;
    TdlgShellOpenAdv dlg;
    // Captions in the order the dialogs were answered, with resolver and nested open dialog mixed.
    std::vector<std::string> captions;
    std::vector<std::string> lookups;
};

// XRef changes just the kind named in the caption; the text of the question is the same for a
// font.
TEST_F(ResolveTest, TheQuestionNamesTheMissingReferenceOrFont)
{
    const struct {
        bool xref;
        const char* caption;
        const char* shot;
    } cases[] = {{true, "Missing External Reference - site.dxf", "ResolveReferenceDialog"},
                 {false, "Missing External Font - site.dxf", "ResolveFontDialog"}};
    for (const auto& c : cases) {
        TdlgResolve form;
        form.SetINIFile(dir.File("SirvellaXL.ini"));
        form.FileName = "C:\\Jobs\\A\\site.dxf";
        form.XRef = c.xref;
        std::string label;
        // The label is copied while the form is shown and compared after it has closed. Capturing
        // by reference is fine here because ExecModal runs the answer before this scope ends.
        script->Push({"", [&](QDialog& d) {
                          ProcessMessages();
                          captions.push_back(d.windowTitle().toStdString());
                          label = form.Label1->text().toStdString();
                          test::SaveScreenshot(d, c.shot);
                          return mrCancel;
                      }});
        EXPECT_EQ(mrCancel, ExecModal(form));
        EXPECT_EQ(c.caption, captions.back());
        EXPECT_EQ("The referenced file site.dxf cannot be located.\n\n"
                  "  Press Browse to locate the file.\n"
                  "  Press Ignore to skip the file.\n"
                  "  Press Ignore All to skip all references.",
                  label);
        // The Windows path is split at its last backslash, and the folder part keeps that
        // backslash.
        EXPECT_EQ("site.dxf", form.FName());
        EXPECT_EQ("C:\\Jobs\\A\\", form.FPath());
        EXPECT_EQ("Browse...", form.btnOK->text().toStdString());
        EXPECT_EQ("Ignore", form.btnCancel->text().toStdString());
        EXPECT_EQ(form.btnOK->y(), form.btnIgnoreAll->y());
        // QRect::right() is the last pixel inside the button, hence the added 1 before the gap of
        // 8: a button at 100 that is 80 wide has its right at 179, so the next one starts at 188.
        EXPECT_EQ(form.btnCancel->geometry().right() + 1 + 8, form.btnIgnoreAll->x());
    }
}

// A script knows the question by its caption and text, as a person reads them: the question
// about a missing picture is worded before it is asked, for a drawing written here and for the
// picture ".\\image.JPG" of a real binary drawing. An answer naming the caption is taken.
TEST_F(ResolveTest, TheQuestionIsWordedBeforeAScriptAnswersIt)
{
    struct Case {
        std::string Drawing;
        std::string Missing;
    };
    // With no references the picture is the single thing missing, so one question is expected.
    std::vector<Case> cases{{Host("host.dxf", {}), "photo.png"}};
    const std::string fixtures = TARN_FIXTURES_DIR;
    // The real drawing joins the cases only where the fixtures folder is present; elsewhere the
    // written drawing is tested alone.
    if (std::filesystem::is_directory(fixtures))
        cases.push_back({fixtures + "/dxf/acadsharp_sample_AC1015_binary.dxf", "image.JPG"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Drawing);
        // The list of asked questions is compared as a whole below, so entries of the previous
        // case must be gone.
        TScriptedAnswers::Instance().Clear();
        const std::string caption = "Missing External Reference - " + c.Missing;
        script->Push({caption, [](QDialog& d) {
                          ProcessMessages();
                          test::SaveTestScreenshot(d);
                          return static_cast<int>(mrCancel);
                      }});
        dlg.Buffer().SetLoadedFileCAD("");
        ASSERT_TRUE(dlg.Buffer().LoadCAD(c.Drawing, 0, false));
        std::vector<std::string> asked;
        for (const TDialogRequest& r : script->Asked())
            asked.push_back(r.Caption + ": " + r.Text);
        EXPECT_EQ(std::vector<std::string>({caption + ": The referenced file " + c.Missing +
                                            " cannot be located.\n\n"
                                            "  Press Browse to locate the file.\n"
                                            "  Press Ignore to skip the file.\n"
                                            "  Press Ignore All to skip all references."}),
                  asked);
        // The two checks are complementary: no question went without an answer, and no answer was
        // left without its question.
        EXPECT_TRUE(script->Unanswered().empty());
        EXPECT_TRUE(TScriptedAnswers::Instance().PendingCaptions().empty());
    }
}

// The known extensions are matched in any case and give a lower-case pattern, so spec.Pdf yields
// *.pdf. An extension without an entry of its own takes the label "Image file" and keeps its
// spelling, so Site.DXF yields *.DXF.
TEST_F(ResolveTest, BrowseOffersTheFileTypeOfTheMissingFile)
{
    const struct {
        const char* name;
        bool xref;
        const char* filter;
    } cases[] = {{"site.dwg", true, "AutoCAD DWG|*.dwg|"},
                 {"Site.DXF", true, "Image file|*.DXF|"},
                 {"SHEET.DWF", true, "AutoCAD DWF|*.dwf|"},
                 {"spec.Pdf", true, "Acrobat Portable Document|*.pdf|"},
                 {"photo.jpg", true, "Image file|*.jpg|"},
                 {"romans.shx", false, "Shape Entity SHX|*.shx|"}};
    for (const auto& c : cases) {
        TdlgResolve form;
        form.FileName = c.name;
        form.XRef = c.xref;
        EXPECT_EQ(c.filter, form.BrowseFilter()) << c.name;
    }
}

TEST_F(ResolveTest, BrowseAcceptsOnlyTheMissingNameAndReturnsTheRelativeForm)
{
    TdlgResolve form;
    form.SetINIFile(dir.File("SirvellaXL.ini"));
    // The capitals are deliberate: site.dxf on disk is accepted for SITE.DXF, so names are
    // compared without regard to case.
    form.FileName = "gone\\SITE.DXF";
    form.BasePath = Job("");
    bool stillOpen = false;
    // One answer presses Browse twice, because a refused file leaves the same question open. The
    // state is noted between the clicks: visible with mrNone means that the form has not ended.
    // The nested dialogs take the two answers queued next, other.dxf first and site.dxf second.
    script->Push({"", [&](QDialog&) {
                      ProcessMessages();
                      form.btnOK->click();
                      stillOpen = form.isVisible() && form.ModalResult() == mrNone;
                      form.btnOK->click();
                      return form.ModalResult() == mrOk ? mrOk : mrCancel;
                  }});
    script->Push(Locate("Refs/other.dxf"));
    script->Push(Locate("Refs/site.dxf", "ResolveLocateDialog"));
    EXPECT_EQ(mrOk, ExecModal(form));
    EXPECT_TRUE(stillOpen) << "a file of another name is not accepted";
    // The result takes the spelling of the file on disk and is relative to BasePath.
    EXPECT_EQ("./Refs/site.dxf", form.FileName);
    // The folder "gone" is dropped for the search, and the second attempt looks for the same name
    // as the first.
    EXPECT_EQ(std::vector<std::string>({"SITE.DXF", "SITE.DXF"}), lookups);
    // The resolver's answer records no caption in this test, so the first entry comes from the
    // nested dialog.
    EXPECT_EQ("Locate SITE.DXF", captions.at(0));
    EXPECT_TRUE(script->Unanswered().empty());
}

// The nested open dialog hands its error to the question, which shows it once and stays for
// the user's answer.
TEST_F(ResolveTest, AnErrorOfTheNestedOpenDialogIsShownOnceAndTheQuestionStays)
{
    const std::string failure = "The project cannot be read.";
    TdlgResolve form;
    form.SetINIFile(dir.File("SirvellaXL.ini"));
    form.FileName = "gone\\site.dxf";
    form.BasePath = Job("");
    bool stillOpen = false;
    // Nothing may be thrown out of the click, so the error has to have been caught by the time it
    // returns. Cancel is pressed only after the state is noted, which separates a form that stayed
    // open from one that closed because of the error.
    script->Push({"", [&](QDialog& d) {
                      ProcessMessages();
                      EXPECT_NO_THROW(form.btnOK->click());
                      ProcessMessages();
                      stillOpen = form.isVisible() && form.ModalResult() == mrNone;
                      test::SaveScreenshot(d, "ResolveAfterBrowseFailed");
                      form.btnCancel->click();
                      return form.ModalResult();
                  }});
    script->Push(
        {"", [&](QDialog& d) {
             auto& open = static_cast<TdlgShellOpenAdv&>(d);
             // Throwing from this hook gives the nested dialog an error to carry back to the
             // question.
             open.OnTestAlreadyOpened = [&](TObject*, const std::string&, int, bool&) {
                 throw std::runtime_error(failure);
             };
             const std::string path = Job("Refs/site.dxf");
             open.GoToFolder(path.substr(0, path.rfind('/')));
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return open.JamShellList1->SelectPath(QString::fromStdString(path)); },
                 5000));
             open.RunPreview();
             return mrOk;
         }});
    // Answers the message that shows the error. It is queued last because that message comes after
    // the nested dialog has taken its answer.
    script->Push(mrOk);
    EXPECT_EQ(mrCancel, ExecModal(form));
    EXPECT_TRUE(stillOpen) << "the question waits for the user";
    EXPECT_FALSE(form.IgnoreAll);
    EXPECT_EQ("gone\\site.dxf", form.FileName) << "nothing was located";
    // The resolver and the nested dialog are among the requests too, so the message is counted by
    // its text.
    int shown = 0;
    for (const TDialogRequest& r : script->Asked())
        shown += r.Text == failure ? 1 : 0;
    EXPECT_EQ(1, shown);
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(ResolveTest, LocatedReferencesAndPicturesAreLoadedFromTheDrawingsFolder)
{
    const std::string host = Host("host.dxf", {"gone\\site.dxf"});
    // The reference is asked about before the picture, and the two pairs of answers follow that
    // order.
    BrowseTo("Refs/site.dxf");
    BrowseTo("Pictures/photo.png");
    ASSERT_TRUE(dlg.Buffer().LoadCAD(host, 0, false));
    EXPECT_EQ(
        std::vector<std::string>({"Missing External Reference - site.dxf", "Locate site.dxf",
                                  "Missing External Reference - photo.png", "Locate photo.png"}),
        captions);
    EXPECT_TRUE(script->Unanswered().empty());
    TsgDXFConverter& db = Drawing();
    ASSERT_NE(nullptr, db.FindBlock("REF0")->XRef) << "the located reference is loaded";
    ASSERT_EQ(1, db.ImageDefsCount());
    EXPECT_TRUE(db.ImageDefs(0).Loaded());
    EXPECT_EQ(Job("Pictures/photo.png"), db.ImageDefs(0).FileName);
    // The folder of each located file is remembered, in the order they were found: the reference's
    // in relative form, the picture's in full.
    EXPECT_EQ(std::vector<std::string>({"./Refs/", Job("Pictures/")}), db.XRefSearchPaths);
}

TEST_F(ResolveTest, IgnoreAllEndsTheQuestionsOfOneLoadOnly)
{
    // Both drawings miss the same names, so questions in the second load also show that nothing
    // was remembered by name.
    const std::string first = Host("first.dxf", {"gone\\a.dxf", "gone\\b.dxf"});
    const std::string second = Host("second.dxf", {"gone\\a.dxf", "gone\\b.dxf"});
    // One answer serves three missing files, a.dxf, b.dxf and photo.png: after Ignore All the
    // other two are skipped unasked.
    Press(&TdlgResolve::btnIgnoreAll);
    ASSERT_TRUE(dlg.Buffer().LoadCAD(first, 0, false));
    EXPECT_EQ(1u, captions.size());
    EXPECT_TRUE(dlg.Buffer().XRefIgnoreAll());
    EXPECT_EQ(nullptr, Drawing().FindBlock("REF0")->XRef);
    EXPECT_FALSE(Drawing().ImageDefs(0).Loaded());

    captions.clear();
    // Ignore skips a single file, so each of the three needs its own answer, and the ignore-all
    // state of the first load must have been reset.
    for (int i = 0; i < 3; ++i)
        Press(&TdlgResolve::btnCancel);
    ASSERT_TRUE(dlg.Buffer().LoadCAD(second, 0, false));
    EXPECT_EQ(std::vector<std::string>({"Missing External Reference - a.dxf",
                                        "Missing External Reference - b.dxf",
                                        "Missing External Reference - photo.png"}),
              captions);
    EXPECT_FALSE(dlg.Buffer().XRefIgnoreAll());
    EXPECT_TRUE(script->Unanswered().empty());

    // A reload asks nothing.
    captions.clear();
    dlg.Buffer().SetLoadedFileCAD("");
    // The last argument marks a reload. The missing files are still missing, yet no answer is
    // queued because none is needed.
    ASSERT_TRUE(dlg.Buffer().LoadCAD(second, 0, true));
    EXPECT_TRUE(captions.empty());
}

TEST_F(ResolveTest, DgnReferencesAreRefusedAndFontsNeverAskedFor)
{
    std::vector<std::string> messages;
    // The handler takes the messages itself and sets their result, so the script holds an answer
    // for the resolver alone.
    dlg.OnMessageEvent = [&](const std::string& caption, const std::string& text, TMsgDlgType type,
                             TMsgDlgButtons, int, TMsgDlgBtn, int& result, TObject*) {
        messages.push_back(caption + ": " + text);
        EXPECT_EQ(mtInformation, type);
        result = mrOk;
    };
    const std::string host = Host("host.dxf", {"C:\\Survey\\plan.DGN"});
    Press(&TdlgResolve::btnCancel);
    ASSERT_TRUE(dlg.Buffer().LoadCAD(host, 0, false));
    EXPECT_EQ(std::vector<std::string>(
                  {"Unsupported Reference Type: Sirvella XL does not support DGN files."}),
              messages);
    EXPECT_EQ(std::vector<std::string>({"Missing External Reference - photo.png"}), captions)
        << "only the picture is asked about";
    EXPECT_EQ(nullptr, Drawing().FindBlock("REF0")->XRef);

    // Starts as true so that the check proves the call has set it to false. The caption count is
    // still the one from the picture, which shows that no dialog appeared for the font.
    bool resolved = true;
    std::string font;
    dlg.ResolveCADSHX("Standard", "", {"romans.shx"}, font, resolved);
    EXPECT_FALSE(resolved);
    EXPECT_EQ(1u, captions.size());
}

} // namespace
} // namespace tarn
