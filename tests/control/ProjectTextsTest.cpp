/*
 * Feeds project texts to the main form and compares what the form writes back and what the
 * digitizer interface and its drawing list then hold. Header texts carry only keys and go through
 * SetDefaultHeader and GetDefaultHeader. Data texts go through SetDefaultData, which reads keys,
 * then as many path lines and drawings as the keys count, while GetDefaultData answers the text in
 * front of the marker. Form and interface keep their state between calls, and several cases rely
 * on what an earlier call left behind.
 */
#include "MainFormFixture.h"

#include "control/ControlFolders.h"
#include "model/AdvDrawListOS.h"
#include "model/ModelExceptions.h"
#include "takeoff/TarnAdvDigifOSM.h"

namespace tarn::test {
namespace {

// The form looks for the marker in the first line; a header text without it is not read for keys.
const std::string kHeaderStart = "//Drawing Data//\r\nSource=OS\r\n";

// Keeps references to the running form and its interface, and two entry lines in the list's own
// format, so that the cases need not spell that format out.
class ProjectTextsTest : public MainFormTest {
protected:
    // `c` is initialised from `form`, which works because `form` is declared first; members are
    // initialised in the order of their declaration.
    ProjectTextsTest() : form(StartForm()), c(*form.TarnDigitizer_InterfaceOSM())
    {
        // Drops whatever was asked or queued while the form started, so that a case sees only its
        // own dialogs.
        answers_->Clear();
        // Two entry lines as the drawing list writes them, then an empty project again.
        list().AddDrawingEntry("A.pdf", 1, 200, 200, 1700, 2200, 0);
        list().AddDrawingEntry("B.pdf", 2, 300, 300, 2550, 3300, 0);
        entryA = list().Get(0);
        entryB = list().Get(1);
        c.InitDrawingData();
    }

    TTarnDrawingListOS& list() { return c.Engine()->DrawingListOS(); }

    // Builds a data text with one path line. `drawings` is the number of entry lines really
    // written, at most 3, and is independent of the DrawingCount in `keys`, so a case can let the
    // two disagree.
    std::string DataText(const std::string& keys, int drawings)
    {
        std::string text = "Workbook notes\r\n//Drawing Data//\r\nJob=J2\r\nLocation=L2\r\n"
                           "Measurement=M2\r\nCreated With Version=9.1.0.0\r\n"
                           "Updated With Version=9.1.6.0\r\n" +
                           keys + "//Drawing Data Part 2//\r\n/plans/\r\n";
        const std::string entries[] = {entryA, entryB, entryA + "x"};
        for (int i = 0; i < drawings; ++i)
            text += entries[i] + "\r\n";
        return text;
    }

    TSirvella_IF_Adv& form;
    TTarnAdvDigitizer_InterfaceOSM& c;
    std::string entryA;
    std::string entryB;
};

// Every key has a value other than an empty one except PrintCaption2, which shows that a single
// empty title is kept as long as another title is given.
TEST_F(ProjectTextsTest, HeaderRoundTripsByteForByte)
{
    const std::string header = kHeaderStart +
                               "Job=J1\r\nLocation=L1\r\nMeasurement=M1\r\nVersion=3\r\n"
                               "Created With Version=9.0.2.1\r\nUpdated With Version=9.1.6.0\r\n"
                               "LastDrawing=-1\r\nLast Manager Tab=2\r\nDualScale=1\r\n"
                               "ProjectUnits=2\r\nDrawingCount=0\r\nDefaultCADColor=0\r\n"
                               "CADWhiteBackground=1\r\nDefaultCADThickLines=0\r\n"
                               "DefaultLengthRounding=3\r\nDefaultRound Up=1\r\n"
                               "DefaultUseDualScale=1\r\nDefaultDualScale=0\r\n"
                               "PrintCaption1=Job:\r\nPrintCaption2=\r\nPrintCaption3=By:\r\n"
                               "ShowPrintTitleDialog=0\r\n";
    form.SetDefaultHeader(header);
    // LastDrawing is written from the current cell, not from the header read, so the cell has to
    // be set to the expected -1.
    form.CurrentCell().DrawingIndex = -1;
    EXPECT_EQ(form.GetDefaultHeader(), header);
    EXPECT_EQ(c.Job(), "J1");
    EXPECT_FALSE(form.fUpdateRequired);
    EXPECT_EQ(c.CreationVersion(), 0x09000201);
}

// When all three titles are empty, the text's ShowPrintTitleDialog=0 is overruled and the title
// lines are left out on writing. Reading that result again finds no titles and takes them from the
// settings.
TEST_F(ProjectTextsTest, HeaderWithoutTitlesShowsTheTitleDialogAndReadsTheSettingsTitles)
{
    form.SetDefaultHeader(kHeaderStart + "Version=3\r\nPrintCaption1=\r\nPrintCaption2=\r\n"
                                         "PrintCaption3=\r\nShowPrintTitleDialog=0\r\n");
    form.CurrentCell().DrawingIndex = 1;
    const std::string written = form.GetDefaultHeader();
    // The comparison runs to the end of the text, so it also proves that no PrintCaption line was
    // written.
    EXPECT_EQ(written.substr(written.find("LastDrawing")),
              "LastDrawing=1\r\nLast Manager Tab=0\r\nDualScale=0\r\nProjectUnits=1\r\n"
              "DrawingCount=0\r\nDefaultCADColor=1\r\nCADWhiteBackground=1\r\n"
              "DefaultCADThickLines=1\r\nDefaultLengthRounding=0\r\nDefaultRound Up=0\r\n"
              "DefaultUseDualScale=0\r\nDefaultDualScale=0\r\nShowPrintTitleDialog=1\r\n");

    form.SetDefaultHeader(written);
    const std::string again = form.GetDefaultHeader();
    EXPECT_NE(again.find("PrintCaption1=Project:\r\nPrintCaption2=Location:\r\n"
                         "PrintCaption3=Estimator:\r\nShowPrintTitleDialog=1\r\n"),
              std::string::npos);
}

TEST_F(ProjectTextsTest, HeaderReadBackRules)
{
    // The defaults are given unusual values first, so that a key which falls back to them can be
    // told from one that was read.
    c.DefaultUnits = 3;
    c.DefaultCADColor = false;
    c.DefaultLengthRounding = 5;
    // The marker may stand behind other text on its line. "abc", "x" and an empty value are no
    // numbers, so units, colour and rounding fall back to 3, 0 and 5. The key "job" is found
    // although its case differs.
    form.SetDefaultHeader("noise //Drawing Data//\r\nCADWhiteBackground=0\r\nProjectUnits=abc\r\n"
                          "DefaultCADColor=x\r\nDefaultLengthRounding=\r\njob=lower\r\n");
    const std::string written = form.GetDefaultHeader();
    // The 0 in the text does not count; the white background is written as 1.
    EXPECT_NE(written.find("CADWhiteBackground=1\r\n"), std::string::npos);
    EXPECT_NE(written.find("ProjectUnits=3\r\n"), std::string::npos);
    EXPECT_NE(written.find("DefaultCADColor=0\r\n"), std::string::npos);
    EXPECT_NE(written.find("DefaultLengthRounding=5\r\n"), std::string::npos);
    // Without a creation version the text names an early one and the number is 0.
    EXPECT_NE(written.find("Created With Version=Earlier than 9.0.1.14\r\n"), std::string::npos);
    EXPECT_EQ(c.CreationVersion(), 0);
    EXPECT_EQ(c.Job(), "lower");
    // No "Version": data of version 0, which needs an update.
    EXPECT_TRUE(form.fUpdateRequired);
    // Version 2 is still older than the current 3 and asks for an update; 3 does not.
    form.SetDefaultHeader(kHeaderStart + "Version=2\r\n");
    EXPECT_TRUE(form.fUpdateRequired);
    form.SetDefaultHeader(kHeaderStart + "Version=3\r\n");
    EXPECT_FALSE(form.fUpdateRequired);
}

TEST_F(ProjectTextsTest, HeaderWithoutMarkerStartsFromTheSettings)
{
    c.SetJob("Old");
    form.SetDefaultHeader("plain text");
    // Without the marker the header starts a new project, so the earlier job is cleared.
    // SetDefaultData differs here: it leaves the project alone.
    EXPECT_EQ(c.Job(), "");
    EXPECT_EQ(c.Version(), 3);
    const std::string written = form.GetDefaultHeader();
    EXPECT_NE(written.find("Created With Version=9.1.6.0\r\nUpdated With Version=9.1.6.0\r\n"),
              std::string::npos);
    EXPECT_EQ(c.CreationVersion(), 0x09010600);
    EXPECT_NE(written.find("PrintCaption1=Project:\r\n"), std::string::npos);
}

TEST_F(ProjectTextsTest, DataTextLoadsKeysPathsAndDrawings)
{
    form.SetDefaultData(
        DataText("Version=3\r\nPathCount=1\r\nLastDrawing=1\r\nDrawingCount=2\r\n", 2));
    // Only the text before the marker is kept as the workbook's own; keys, paths and drawings are
    // taken out of it.
    EXPECT_EQ(form.GetDefaultData(), "Workbook notes\r\n");
    EXPECT_EQ(c.Job(), "J2");
    EXPECT_EQ(c.Measurement(), "M2");
    EXPECT_EQ(c.CreationVersion(), 0x09010000);
    ASSERT_EQ(list().Count(), 2);
    // Path data keeps the line break of its line.
    EXPECT_EQ(list().PathData(), "/plans/\r\n");
    EXPECT_EQ(c.DrawingIndex(), 1);
    EXPECT_FALSE(form.fUpdateRequired);
}

TEST_F(ProjectTextsTest, LastDrawingOutsideTheCountSelectsTheFirst)
{
    form.SetDefaultData(
        DataText("Version=3\r\nPathCount=1\r\nLastDrawing=7\r\nDrawingCount=2\r\n", 2));
    // With two drawings only 0 and 1 are valid, so 7 falls back to 0.
    EXPECT_EQ(c.DrawingIndex(), 0);
}

// Keys are matched without regard to case and the first match decides: "drawingcount=1" comes
// before "DrawingCount=2", so one of the two entries is loaded.
TEST_F(ProjectTextsTest, DrawingCountIsTakenFromItsFirstLine)
{
    form.SetDefaultData(
        DataText("drawingcount=1\r\nVersion=3\r\nPathCount=1\r\nDrawingCount=2\r\n", 2));
    EXPECT_EQ(list().Count(), 1);
}

TEST_F(ProjectTextsTest, LinesWithoutEqualsSignAnswerNoKey)
{
    // Notes before the marker are read with the keys; a bare "Version" or "Job" is no key.
    std::string text = DataText("Version=3\r\nPathCount=1\r\nDrawingCount=2\r\n", 2);
    // The bare words are put in front of everything, so a search that accepted them would stop
    // there and miss "Version=3" and "Job=J2" further down.
    text.insert(0, "Version\r\njob\r\n");
    form.SetDefaultData(text);
    EXPECT_EQ(c.Job(), "J2");
    EXPECT_EQ(list().Count(), 2);
    form.SetDefaultHeader(kHeaderStart + "Version\r\nVersion=3\r\nLastDrawing\r\n");
    EXPECT_FALSE(form.fUpdateRequired);
    EXPECT_NE(form.GetDefaultHeader().find("Version=3\r\n"), std::string::npos);
}

TEST_F(ProjectTextsTest, DataTextWithoutMarkerIsKeptWholeAndLoadsNothing)
{
    c.SetJob("Kept");
    form.SetDefaultData("Job=J9\r\nDrawingCount=2\r\n");
    EXPECT_EQ(form.GetDefaultData(), "Job=J9\r\nDrawingCount=2\r\n");
    EXPECT_EQ(c.Job(), "Kept");
}

// Path and entry lines count only behind the second marker. Here they follow the keys directly, so
// the job is read and the list stays empty despite DrawingCount=1.
TEST_F(ProjectTextsTest, DataTextWithoutSecondPartLoadsOnlyTheKeys)
{
    form.SetDefaultData("//Drawing Data//\r\nJob=J3\r\nVersion=3\r\nPathCount=1\r\nDrawingCount="
                        "1\r\n/plans/\r\n" +
                        entryA + "\r\n");
    EXPECT_EQ(c.Job(), "J3");
    EXPECT_EQ(list().Count(), 0);
}

// The first call loads a good project. Each later text must fail before anything of that project
// is replaced.
TEST_F(ProjectTextsTest, DataTextShortOfItsCountsFailsAndKeepsTheProject)
{
    form.SetDefaultData(
        DataText("Version=3\r\nPathCount=1\r\nLastDrawing=0\r\nDrawingCount=2\r\n", 2));
    ASSERT_EQ(list().Count(), 2);
    const std::string path = list().PathData();
    // Counts past the lines present, and counts at the integer limits that must not wrap.
    for (const char* keys :
         {"Version=3\r\nPathCount=1\r\nDrawingCount=3\r\n", "Version=3\r\nPathCount=4\r\n",
          "Version=3\r\nPathCount=2147483647\r\nDrawingCount=1\r\n",
          "Version=3\r\nPathCount=-2147483648\r\nDrawingCount=1\r\n",
          "Version=3\r\nPathCount=1\r\nDrawingCount=2147483647\r\n"}) {
        // The text offers three lines behind the second marker, one path and two entries. Four
        // paths or three drawings ask for too many, and 1 + 2147483647 passes the limit of a
        // 32-bit int, where a wrapped sum could look small enough.
        try {
            form.SetDefaultData(DataText(keys, 2));
            FAIL() << "no exception for " << keys;
        } catch (const EStringListError& e) {
            // rfind with position 0 can match only at the start, so this tests the beginning of
            // the message and leaves the rest open.
            EXPECT_EQ(e.Message().rfind("List index out of bounds (", 0), 0u);
        }
        EXPECT_EQ(c.Job(), "J2");
        EXPECT_EQ(list().Count(), 2);
        EXPECT_EQ(list().PathData(), path);
        EXPECT_EQ(form.GetDefaultData(), "Workbook notes\r\n");
    }
}

// A drawing's text is its entry line and its comment lines (its annotations), and the data
// text holds each drawing so: every drawing is read back with its own comment lines and none of
// them is taken for a drawing, also a comment line holding "=" and an entry that starts as a
// comment's text line does (a drawing file named "21").
TEST_F(ProjectTextsTest, DrawingsAreReadBackWithTheirCommentLines)
{
    // The list itself writes the entry for the file named "21"; the project is then emptied again
    // so that only the entry line is kept.
    list().AddDrawingEntry("21", 0, 200, 200, 1700, 2200, 0);
    const std::string entry21 = list().Get(0);
    c.InitDrawingData();
    // Two of these lines start with "21,", and one contains "=", so neither feature can be used
    // alone to tell an entry or a key from a comment line.
    const std::string note = "20,4100,2400,2,0\r\n27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0\r\n"
                             "21,0,0,NOTE\r\n21,0,0,A=B, C\r\n22\r\n";
    const std::string marks = "28,600,400,2,0,255,0,5\r\n29,650,450,\r\n30\r\n"
                              "8,0,0,1,0,65280,255\r\n9,10,0\r\n10,5,5\r\n"
                              "23,100,100,2,0,65535,255\r\n24,200,100,\r\n25,100,200\r\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> drawings;
    };
    const Case cases[] = {
        {"one drawing", {{entryA, note}}},
        {"the first of two", {{entryA, note + marks}, {entryB, ""}}},
        {"the second of two", {{entryA, ""}, {entryB, marks}}},
        {"both, before an entry like a text line",
         {{entryA, marks}, {entry21, note}, {entryB, ""}}},
    };
    for (const Case& k : cases) {
        // DrawingCount counts drawings, not lines; the comment lines written below are not part of
        // it.
        std::string text = "//Drawing Data//\r\nVersion=3\r\nPathCount=1\r\nDrawingCount=" +
                           std::to_string(k.drawings.size()) +
                           "\r\n//Drawing Data Part 2//\r\n/plans/\r\n";
        for (const auto& [entry, comments] : k.drawings)
            text += entry + "\r\n" + comments;
        form.SetDefaultData(text);
        ASSERT_EQ(list().Count(), static_cast<int>(k.drawings.size())) << k.name;
        // A drawing's text is its entry, a line break and its comment lines; one without comments
        // is just the entry and the line break.
        for (int i = 0; i < list().Count(); ++i)
            EXPECT_EQ(list().getDrawingInfo(i), k.drawings[i].first + "\r\n" + k.drawings[i].second)
                << k.name << ", drawing " << i;
    }

    // Comment lines are no drawing: a count the entries fall short of fails as a whole.
    const std::string loaded = list().getDrawingInfo(0);
    // One entry and five comment lines follow the path, so there are lines enough for a count of 2
    // but only one drawing.
    EXPECT_THROW(form.SetDefaultData("//Drawing Data//\r\nJob=J5\r\nVersion=3\r\nPathCount=1\r\n"
                                     "DrawingCount=2\r\n//Drawing Data Part 2//\r\n/plans/\r\n" +
                                     entryA + "\r\n" + note),
                 EStringListError);
    // The three drawings are those of the last case above, still in place after the failure.
    EXPECT_EQ(list().Count(), 3);
    EXPECT_EQ(list().getDrawingInfo(0), loaded);
}

TEST_F(ProjectTextsTest, ApplyDefaultsSelectsTheProjectsLastDrawing)
{
    form.SetDefaultData(
        DataText("Version=3\r\nPathCount=1\r\nLastDrawing=1\r\nDrawingCount=2\r\n", 2));
    // Moves away from the last drawing, so that ApplyDefaults has to select index 1 itself.
    c.SetDrawingIndex(0);
    form.ApplyDefaults();
    EXPECT_EQ(c.DrawingIndex(), 1);
}

TEST_F(ProjectTextsTest, ClearAndNewProjectStartAgain)
{
    // Version 1 sets the update flag, and the cell reference is filled next, so that Clear has
    // something to undo in each place checked below.
    form.SetDefaultHeader(kHeaderStart + "Job=J4\r\nVersion=1\r\n");
    ASSERT_TRUE(form.fUpdateRequired);
    form.CurrentCell().CellRef = "B4";
    form.Clear(false);
    EXPECT_FALSE(form.fUpdateRequired);
    EXPECT_EQ(c.Job(), "");
    EXPECT_EQ(form.GetSRC(), "");
    EXPECT_NE(form.GetDefaultHeader().find("Created With Version=9.1.6.0\r\n"), std::string::npos);

    // A new project reads the settings again.
    WriteFile(PerUserSettingsFile(), "[Main]\r\nDefault Units=3\r\n");
    // The settings file was written after the form had started, so units of 3 can come only from a
    // fresh read.
    form.NewProject();
    EXPECT_EQ(c.DefaultUnits, 3);
}

} // namespace
} // namespace tarn::test
