/*
 * Checks how a style set reads its text file, numbers and selects styles, shows them in menus,
 * lists, a tree and a palette, and saves, backs up and restores them. Most tests write raw bytes
 * to a temporary style file, call LoadStyleSets and compare the normalised lines or what a reader
 * got from them. The fixture shares one set, its file and a log of messages with its tests.
 * Failing file operations, a recording palette and a scripted editor take the place of the real
 * collaborators, so that each step of a save or an edit can be observed.
 */
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/ComboBoxEx.h"
#include "widgets/StyleNode.h"
#include "widgets/TarnAdvTreeCombo.h"
#include "widgets/UiExceptions.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include "tests/platform/settings/TempFolder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QStandardItemModel>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::ScopedFileSizeLimit;
using testing_support::ScopedUmask;
using testing_support::TempFolder;
using testing_support::WriteAll;

// A bracketed line opens a set and carries the set's index; an indented line is a style of that
// set. The style's fields are colour, point style, line style, width, fill, index, a seventh field
// that no check here reads back, and the point text. Default here has width 1, fill 2 and index 1.
const std::vector<std::string> kBuiltIn = {"[Default]=0", "  Default=0,0,0,1,2,1"};

// A style file with every kind of line the loader meets.
const char* const kRawFile = "; style sets of the estimating team\r\n"
                             "[Default]=0\r\n"
                             "  Default=0,0,0,1,2,0\r\n"
                             "\r\n"
                             "[Walls]\r\n"
                             "  Exterior=255,-1,0,2,3,7,4,EX\r\n"
                             "stray text\r\n"
                             "  Interior=65280,2,1,1,5,0,4,IN\r\n"
                             "[Floors]=9\r\n"
                             "  Tile=16711680,3,0,1,12,0,4,\r\n"
                             "  Carpet,x=0,1\r\n";

// The stored -1 of Exterior becomes 12, the custom marker in memory, and the blank and stray lines
// are gone. Interior follows the highest style index, 7, and gets 8; Tile would get 9, but
// [Floors] holds it, so it gets 10. Carpet has no index field at all and receives its position in
// the list, 7, although Exterior has that number too.
const std::vector<std::string> kNormalised = {
    "[Default]=0",
    "  Default=0,0,0,1,2,0",
    "[Walls]",
    "  Exterior=255,12,0,2,3,7,4,EX",
    "  Interior=65280,2,1,1,5,8,4,IN",
    "[Floors]=9",
    "  Tile=16711680,3,0,1,12,10,4,",
    "  Carpet,x=0,1,,,,7,",
};

// Gives each test its own folder, so files left by one test cannot change the result of another.
// The style file is named but not created: a test that writes nothing exercises the missing-file
// path.
class StyleSetTest : public ::testing::Test {
protected:
    // The variable redirects the per-user settings folder into the temporary one, so backups made
    // by the tests never reach the real folder. The destructor unsets it because the environment
    // belongs to the whole process.
    StyleSetTest()
    {
        ::setenv("TARN_LOCAL_APPDATA_DIR", dir.File("appdata").c_str(), 1);
        set.StyleFile = file;
    }
    ~StyleSetTest() override { ::unsetenv("TARN_LOCAL_APPDATA_DIR"); }

    // The file must be written first, since loading reads it at once and falls back to the
    // built-in lines when it is missing.
    void LoadRaw()
    {
        WriteAll(file, kRawFile);
        set.LoadStyleSets();
    }

    // Members are built in the order they are declared: file is computed from dir, and the
    // constructor body uses both, so dir has to stay first.
    TempFolder dir;
    std::string file = dir.File("StyleSets.ini");
    TTarnAdvStyleSet set;
    std::vector<std::string> messages;
    // Stores each message as caption, text and numeric type, joined by "|". The types seen in
    // these tests are 0 for unreadable values, 1 for a failed operation and 2 for a plain report.
    // The button check runs on every message, so one that offers more than OK fails the test that
    // caused it.
    TTarnMessageDialogEvent recordMessages =
        [this](const std::string& caption, const std::string& text, TMsgDlgType type,
               TMsgDlgButtons buttons, int, TMsgDlgBtn, int&, TObject*) {
            EXPECT_EQ(TMsgDlgButtons{mbOK}, buttons);
            messages.push_back(caption + "|" + text + "|" + std::to_string(type));
        };
};

// Loading still returns true when there is nothing to read, because the built-in lines are a
// complete, usable list. The same holds for a name that was never set and for one that points at
// no file.
TEST_F(StyleSetTest, MissingFileGivesTheBuiltInContent)
{
    for (const std::string& name : {std::string(), dir.File("missing.ini")}) {
        set.StyleFile = name;
        EXPECT_TRUE(set.LoadStyleSets());
        EXPECT_EQ(kBuiltIn, set.SetList().Lines);
    }
    // The style of the built-in set sits directly in the menu, followed by a separator and the
    // caller's own action, which is inserted as the same object and not as a copy.
    QMenu menu;
    QAction change("Change Style Sets...");
    set.ChangeStylesAction = &change;
    set.CreateMenu(&menu);
    ASSERT_EQ(3, menu.actions().size());
    EXPECT_EQ("Default", menu.actions()[0]->text().toStdString());
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(&change, menu.actions()[2]);
}

TEST_F(StyleSetTest, LoadingDropsStrayLinesAndNumbersStylesWithoutIndex)
{
    LoadRaw();
    EXPECT_EQ(kNormalised, set.SetList().Lines);
    // The maximum already includes numbers given out while loading: Tile's 10 counts, not just the
    // 7 that stood in the file.
    EXPECT_EQ(10, set.MaxIndex());
}

// A already holds the largest 32-bit value, so the number after it wraps to the smallest one. The
// wrapped number is kept and written into the line.
TEST_F(StyleSetTest, NumberingAfterTheLargestIndexWrapsRound)
{
    WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,0\r\n[Walls]\r\n"
                   "  A=255,12,0,2,3,2147483647,4,EX\r\n  B=255,12,0,2,3,0,4,EX\r\n");
    set.LoadStyleSets();
    ASSERT_EQ(5u, set.SetList().Lines.size());
    EXPECT_EQ("  B=255,12,0,2,3,-2147483648,4,EX", set.SetList().Lines[4]);
}

TEST_F(StyleSetTest, NewNumbersNeverRepeatAnIndexInUseAnywhere)
{
    struct Case {
        const char* name;
        const char* file;
        std::vector<int> indexes;
    } cases[] = {
        // The number above the highest style index is a set's index: it is skipped.
        {"header holds the next number",
         "[Default]=0\r\n  Default=0,0,0,1,2,0\r\n[Walls]=2\r\n  Ext=255,0,0,1,2,1\r\n"
         "  New=255,0,0,1,2,0\r\n",
         {0, 0, 2, 1, 3}},
        // The first two lines take no part in the highest index, but their numbers are in use.
        {"first style holds the next number",
         "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=5\r\n  New=255,0,0,1,2,0\r\n"
         "  Newer=255,0,0,1,2,0\r\n",
         {0, 1, 5, 2, 3}},
        // Unique indexes: the numbers follow the highest style index from the third line on.
        {"unique indexes",
         "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=2\r\n  Ext=255,0,0,1,2,5\r\n"
         "  New=255,0,0,1,2,0\r\n  Newer=255,0,0,1,2,0\r\n",
         {0, 1, 2, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        WriteAll(file, c.file);
        set.LoadStyleSets();
        // The list holds one pair per line, headers included, so the expected indexes also cover
        // the sets and the first two lines.
        std::vector<std::pair<std::string, int>> list;
        set.CreateList(list);
        std::vector<int> indexes;
        for (const auto& entry : list)
            indexes.push_back(entry.second);
        EXPECT_EQ(c.indexes, indexes) << c.name;
        // Every renumbered style is the one its number selects.
        for (size_t i = 3; i < list.size(); ++i) {
            // Selection takes the first line that carries a number. If a new number repeated an
            // earlier one, the earlier line's name would come back here. The loop starts at the
            // fourth line, after the default pair and the second header; the two blanks restore
            // the indent that CreateList removes.
            set.SetStyleIndex(indexes[i]);
            EXPECT_EQ("  " + list[i].first, set.StyleName()) << c.name << " " << indexes[i];
        }
    }
}

// Three encodings of one text must give identical lines, which also shows that the byte order mark
// does not end up in the first header.
TEST_F(StyleSetTest, FilesInUtf16OfEitherByteOrderOrWithAUtf8MarkReadAlike)
{
    const std::string text = "[Default]=0\r\n  Wand=0,0,0,1,2,1\r\n";
    auto utf16 = [&](bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        // The range covers the literal's terminating zero as well, so the loop stops there to keep
        // it out of the file. Each unit is then split into two bytes, and the byte order decides
        // which goes first.
        for (char16_t u : u"[Default]=0\r\n  Wand=0,0,0,1,2,1\r\n") {
            if (u == 0)
                break;
            const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    for (const std::string& bytes : {utf16(false), utf16(true), "\xEF\xBB\xBF" + text}) {
        WriteAll(file, bytes);
        set.LoadStyleSets();
        EXPECT_EQ((std::vector<std::string>{"[Default]=0", "  Wand=0,0,0,1,2,1"}),
                  set.SetList().Lines);
    }
}

// An index of 0 normally asks for a new number, but the first two lines are exempt, so Zero keeps
// its 0. The bare line feeds also show that carriage returns are not required.
TEST_F(StyleSetTest, ShortListsAreNotRenumbered)
{
    WriteAll(file, "[Default]=0\n  Zero=1,2,3,4,5,0\n");
    set.LoadStyleSets();
    EXPECT_EQ((std::vector<std::string>{"[Default]=0", "  Zero=1,2,3,4,5,0"}), set.SetList().Lines);
}

// Headers can be selected as well as styles. A header has no style fields, so it reads as the
// defaults: colour 0, cross, width 1, fill 4.
TEST_F(StyleSetTest, SelectionByIndexFallsBackToTheDefaultLine)
{
    LoadRaw();
    // Index 0 is held by both [Default] and the Default style, and the header wins because it
    // comes first; likewise 7 gives Exterior and not Carpet. No line holds 42, so the second line
    // is taken, which shows in its fill of 2 instead of a header's 4, and StyleIndex then reports
    // that line's 0 rather than 42.
    struct Case {
        int index;
        std::string name;
        TColor color;
        TVeskPointStyle point;
        int width;
        int fill;
        int styleIndex;
        std::string text;
    } cases[] = {
        {7, "  Exterior", 255, veskpsCustom, 2, 3, 7, "EX"},
        {8, "  Interior", 65280, veskpsBox, 1, 5, 8, "IN"},
        {0, "[Default]", 0, veskpsCross, 1, 4, 0, ""},
        {2, "[Walls]", 0, veskpsCross, 1, 4, 2, ""},
        {42, "  Default", 0, veskpsCross, 1, 2, 0, ""},
    };
    for (const Case& c : cases) {
        set.SetStyleIndex(c.index);
        EXPECT_EQ(c.name, set.StyleName()) << c.index;
        EXPECT_EQ(c.color, set.LineColor()) << c.index;
        EXPECT_EQ(c.point, set.PointStyle()) << c.index;
        EXPECT_EQ(c.width, set.LineWidth()) << c.index;
        EXPECT_EQ(c.fill, set.FillStyle()) << c.index;
        EXPECT_EQ(c.styleIndex, set.StyleIndex()) << c.index;
        EXPECT_EQ(c.text, set.PointText()) << c.index;
    }
    set.SetStyleIndex(8);
    // A negative index is ignored: the earlier selection of 8 stays, with no fall back to the
    // default line.
    set.SetStyleIndex(-1);
    EXPECT_EQ("  Interior", set.StyleName());
}

// The point text is the eighth field alone, so "A,B" yields just "A". Lookup by number and the
// selected style must agree on this.
TEST_F(StyleSetTest, PointTextEndsAtTheNextComma)
{
    WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n  Custom=0,-1,0,1,2,5,4,A,B\r\n");
    set.LoadStyleSets();
    EXPECT_EQ("A", set.GetPointText(5));
    EXPECT_EQ("", set.GetPointText(77));
    set.SetStyleIndex(5);
    EXPECT_EQ("A", set.PointText());
}

// Captions lose their brackets or indent. A caption ends at the "=" and not at a comma, which is
// why "Carpet,x" comes through whole.
TEST_F(StyleSetTest, ListsNameEveryLineWithItsIndex)
{
    LoadRaw();
    std::vector<std::pair<std::string, int>> list;
    set.CreateList(list);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Default", 0},
                                                        {"Default", 0},
                                                        {"Walls", 2},
                                                        {"Exterior", 7},
                                                        {"Interior", 8},
                                                        {"Floors", 9},
                                                        {"Tile", 10},
                                                        {"Carpet,x", 7}}),
              list);
    // Filling replaces what the combo held, so "old" is not counted among the 8 entries. Headers
    // have indent 0, image 0 and no attached object; styles have indent 1, image 1 and their index
    // as the object, so a caller can tell the two apart.
    TComboBoxEx combo;
    combo.addItem("old");
    set.CreateListEx(combo);
    ASSERT_EQ(8, combo.count());
    EXPECT_EQ("Walls", combo.itemText(2).toStdString());
    EXPECT_EQ(0, combo.ItemIndent(2));
    EXPECT_EQ(0, combo.ItemImageIndex(2));
    EXPECT_FALSE(combo.ItemObject(2).has_value());
    EXPECT_EQ(1, combo.ItemIndent(3));
    EXPECT_EQ(1, combo.ItemImageIndex(3));
    EXPECT_EQ(7, combo.ItemObject(3));
}

// The list is flat, and the tree turns it into three levels: one root, the sets, then the styles
// that follow each header. Set nodes carry their header's index, so Walls reports 2.
TEST_F(StyleSetTest, TreeHoldsSetsUnderTheRootAndStylesUnderTheirSet)
{
    LoadRaw();
    TTarnAdvTreeCombo tree;
    set.CreateListTree(tree);
    QStandardItemModel* model = tree.Model();
    ASSERT_EQ(1, model->rowCount());
    // The model returns plain items, and these casts do no check at run time; they hold only while
    // every node is created as a TStyleNode. The type check on exterior below covers that for one
    // node.
    auto* root = static_cast<TStyleNode*>(model->item(0));
    EXPECT_EQ("Style Sets", root->text().toStdString());
    EXPECT_TRUE(root->IsGroup);
    ASSERT_EQ(3, root->rowCount());
    auto* walls = static_cast<TStyleNode*>(root->child(1));
    EXPECT_EQ("Walls", walls->text().toStdString());
    EXPECT_EQ(2, walls->StyleIndex);
    ASSERT_EQ(2, walls->rowCount());
    auto* exterior = static_cast<TStyleNode*>(walls->child(0));
    EXPECT_EQ(TStyleNode::NodeType, exterior->type());
    EXPECT_EQ("Exterior", exterior->text().toStdString());
    EXPECT_EQ(255, exterior->LineColor);
    EXPECT_EQ(veskpsCustom, exterior->PointStyle);
    EXPECT_EQ(2, exterior->LineWidth);
    EXPECT_EQ(3, exterior->FillStyle);
    EXPECT_EQ(7, exterior->StyleIndex);
    EXPECT_EQ("EX", exterior->PointText);
    EXPECT_EQ(1, exterior->ImageIndex);
    EXPECT_FALSE(exterior->IsGroup);
    auto* carpet = static_cast<TStyleNode*>(root->child(2)->child(1));
    EXPECT_EQ(4, carpet->FillStyle) << "missing fields take the defaults";
    EXPECT_EQ(1, carpet->LineWidth);
}

// Flattens a menu into comparable text: "-" for a separator and a leading ">" for an entry with a
// submenu. Separators are tested first, so their own text is never looked at.
std::vector<std::string> MenuTexts(const QMenu& menu)
{
    std::vector<std::string> out;
    for (QAction* a : menu.actions())
        out.push_back(a->isSeparator()       ? "-"
                      : a->menu() != nullptr ? ">" + a->text().toStdString()
                                             : a->text().toStdString());
    return out;
}

// Follows the menu from filling through a click to a second filling. The default set's styles come
// first, then a submenu for each other set, the change action and, behind its own separator, the
// command that was last in the menu before.
TEST_F(StyleSetTest, MenuPutsDefaultStylesDirectlyAndOtherSetsInSubmenus)
{
    LoadRaw();
    QMenu menu;
    QAction print("Print Legend");
    // A style entry from an earlier filling goes; the window's own last command stays.
    menu.addAction("Stale Style");
    menu.addAction(&print);
    QAction change("Change Style Sets...");
    set.ChangeStylesAction = &change;
    int clicked = -1;
    set.OnStyleMenuClick = [&](int index, TObject* sender) {
        EXPECT_EQ(static_cast<TObject*>(&set), sender);
        clicked = index;
    };
    set.CreateMenu(&menu);
    EXPECT_EQ((std::vector<std::string>{"Default", ">Walls", ">Floors", "-", "Change Style Sets...",
                                        "-", "Print Legend"}),
              MenuTexts(menu));
    // The Default line's own number in this file is 0, so 1 is its place in the list and not its
    // style index. The fill of 2 is read from the same line.
    EXPECT_EQ(1, set.DefaultStyleIndex);
    EXPECT_EQ(2, set.DefaultFillStyle());
    QMenu* walls = menu.actions()[1]->menu();
    ASSERT_NE(nullptr, walls);
    EXPECT_EQ(2, menu.actions()[1]->data().toInt());
    EXPECT_EQ((std::vector<std::string>{"Exterior", "Interior"}), MenuTexts(*walls));
    // A click does two things: it selects the style in the set and then tells the handler its
    // number. The entry is Interior, whose 8 was given during loading.
    walls->actions()[1]->trigger();
    EXPECT_EQ(8, clicked);
    EXPECT_EQ("  Interior", set.StyleName());

    // Rebuilding keeps the one command at the end and adds no second change-styles entry.
    set.CreateMenu(&menu);
    QApplication::processEvents();
    EXPECT_EQ((std::vector<std::string>{"Default", ">Walls", ">Floors", "-", "Change Style Sets...",
                                        "-", "Print Legend"}),
              MenuTexts(menu));
}

// A single old entry counts as a style to be replaced and is dropped, unlike the last of several
// entries. Without a change action the menu still ends with a separator and one further entry, and
// a second filling must not add to them.
TEST_F(StyleSetTest, MenuWithOneItemLosesItAndRebuildsWithoutAChangeAction)
{
    set.LoadStyleSets();
    QMenu menu;
    menu.addAction("only");
    set.CreateMenu(&menu);
    EXPECT_EQ((std::vector<std::string>{"Default", "-", ""}), MenuTexts(menu));
    set.CreateMenu(&menu);
    // Pending events run before the menu is read again, so the expected entries must still be
    // there after any work that the rebuild postponed.
    QApplication::processEvents();
    EXPECT_EQ((std::vector<std::string>{"Default", "-", ""}), MenuTexts(menu));
}

// Records what the style set hands the palette.
class RecordingPalette : public IStylePalette {
public:
    // Calls are logged in order as plain text, so a test can check the sequence as well as the
    // content. The style fields go into a separate vector for comparison by value.
    void Clear() override { calls.push_back("clear"); }
    void AddGroup(const std::string& caption) override { calls.push_back("group " + caption); }
    void AddStyle(const std::string& caption, const TTarnStyleInfo& info) override
    {
        calls.push_back("style " + caption);
        styles.push_back(info);
    }
    void CompleteGroup() override { calls.push_back("complete"); }
    void CompleteGroups() override { calls.push_back("complete all"); }
    void SetPaletteWidth(int w) override { width = w; }
    std::vector<std::string> calls;
    std::vector<TTarnStyleInfo> styles;
    int width = 0;
};

// The width is the longest caption part, counted in letters and multiplied by the width of "H",
// plus a fixed 68. A caption without a blank is not split, so "Baseboard" counts as 9 letters; a
// split one counts only its longer part.
TEST_F(StyleSetTest, PaletteGetsEveryLineAndAWidthFromTheLongestName)
{
    // Measured from the application's font at run time, so the expected widths hold whichever font
    // the machine provides.
    const int h = QFontMetrics(QApplication::font()).horizontalAdvance('H');
    struct Case {
        const char* names;
        int letters;
    } cases[] = {
        {"  Wall=0,0,0,1,1,2\r\n  Baseboard=0,0,0,1,1,3\r\n", 9},
        // "Exterior Wall Finish" splits after "Exterior " (9) / "Wall Finish" (11).
        {"  Exterior Wall Finish=0,0,0,1,1,2\r\n  Tile=0,0,0,1,1,3\r\n", 11},
        // "A Verylongsecondword": no blank in the first half but the first one.
        {"  A Verylongsecondword=0,0,0,1,1,2\r\n", 18},
    };
    for (const Case& c : cases) {
        WriteAll(file, std::string("[Default]=0\r\n  Default=0,0,0,1,2,1\r\n") + c.names);
        set.LoadStyleSets();
        RecordingPalette palette;
        set.CreatePalette(palette);
        EXPECT_EQ(c.letters * h + 68, palette.width) << c.names;
        EXPECT_EQ(palette.width, set.StylePaletteWidth());
    }
    LoadRaw();
    // Removes the Carpet line, so Tile is the last style and the expected call list ends with it.
    set.SetList().Lines.pop_back();
    RecordingPalette palette;
    set.CreatePalette(palette);
    // A group is completed before the next one opens, the first included, so "complete" directly
    // follows "clear". The last group is closed by "complete all" instead. Style captions keep
    // their two-blank indent, hence the three blanks after "style".
    EXPECT_EQ((std::vector<std::string>{"clear", "complete", "group [Default]", "style   Default",
                                        "complete", "group [Walls]", "style   Exterior",
                                        "style   Interior", "complete", "group [Floors]",
                                        "style   Tile", "complete all"}),
              std::vector<std::string>(palette.calls.begin(), palette.calls.end()))
        << "the group caption is the name part, brackets included";
    ASSERT_EQ(4u, palette.styles.size());
    EXPECT_EQ((TTarnStyleInfo{7, 255, veskpsCustom, psSolid, 2, 3, "EX"}), palette.styles[1]);
}

// A hand edit that leaves a number field unreadable (a width of 2.5 or two, a colour abc) costs
// that field alone: it takes its default in every reader, palette included, every style keeps
// its index, and the estimator is told once which file and lines, however often the file is
// loaded again; a file mended and damaged anew is told again.
TEST_F(StyleSetTest, UnreadableNumbersTakeTheirDefaultsAndAreToldOnce)
{
    // Four fields in three lines cannot be read. The header's "two" gives way to the line's
    // position, 2; the width 2.5 becomes 1 and is not rounded; the colour abc becomes 0. Wide and
    // Red keep 7 and 8, because their index fields are sound.
    WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=two\r\n"
                   "  Wide=255,2,0,2.5,3,7,4,W\r\n  Red=abc,0,0,two,2,8\r\n");
    set.OnMessage = recordMessages;
    set.LoadStyleSets();
    const std::vector<std::string> told{
        "Style Sets|The style file " + file +
        " holds values that are not whole numbers; their defaults are used:\nline 3: 'two'\n"
        "line 4: '2.5'\nline 5: 'abc'\nline 5: 'two'|0"};
    EXPECT_EQ(told, messages);
    RecordingPalette palette;
    set.CreatePalette(palette);
    EXPECT_EQ((std::vector<TTarnStyleInfo>{{1, 0, veskpsCross, psSolid, 1, 2, ""},
                                           {7, 255, veskpsBox, psSolid, 1, 3, "W"},
                                           {8, 0, veskpsCross, psSolid, 1, 2, ""}}),
              palette.styles);
    std::vector<std::pair<std::string, int>> list;
    set.CreateList(list);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{
                  {"Default", 0}, {"Default", 1}, {"Walls", 2}, {"Wide", 7}, {"Red", 8}}),
              list);

    set.LoadStyleSets();
    set.LoadStyleSets();
    EXPECT_EQ(told, messages) << "told once";
    // Loading a sound file clears the memory of what was told. Without this step the damage that
    // follows could not be told apart from a repeated load.
    WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n");
    set.LoadStyleSets();
    WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1.5,2,1\r\n");
    set.LoadStyleSets();
    ASSERT_EQ(2u, messages.size());
    EXPECT_NE(std::string::npos, messages[1].find("\nline 2: '1.5'|")) << messages[1];
}

// One style line read by every reader of the takeoff window: the selected and default style
// (menu), the tree and the palette. They agree on the table's defaults, for a field that is
// missing as for one that is not a whole number.
TEST_F(StyleSetTest, EveryReaderTakesAStyleLinesFieldsAlike)
{
    // The expected fields are index, colour, point style, line style, width, fill and point text,
    // which is not the order in the file, where the index comes sixth. For the first case,
    // 255,3,2,5,7,9 therefore reads as index 9, colour 255, circle, dotted, width 5, fill 7.
    struct Case {
        const char* line;
        TTarnStyleInfo fields;
    } cases[] = {
        {"  Default=255,3,2,5,7,9,4,AB", {9, 255, veskpsCircle, psDot, 5, 7, "AB"}},
        // The stored custom marker; a ninth field is not part of the point text.
        {"  Default=0,-1,4,1,0,6,4,XYZ,more", {6, 0, veskpsCustom, psDashDotDot, 1, 0, "XYZ"}},
        // Numbers as the class library reads them: blanks before, signs, hexadecimal.
        {"  Default= 16,$A,0x1,+2,-1,12,4,P", {12, 16, veskpsDiamondCross, psDash, 2, -1, "P"}},
        // Ordinals outside the enumerations read as their first value.
        {"  Default=0,99,-3,1,2,6,4,", {6, 0, veskpsCross, psSolid, 1, 2, ""}},
        // The index defaults to the line's position (1) everywhere.
        {"  Default=1,2,3,4,5", {1, 1, veskpsBox, psDashDot, 4, 5, ""}},
        {"  Default=1,2,3,4,5,abc,4,T", {1, 1, veskpsBox, psDashDot, 4, 5, "T"}},
        {"  Default=255,3", {1, 255, veskpsCircle, psSolid, 1, 4, ""}},
        {"  Default", {1, 0, veskpsCross, psSolid, 1, 4, ""}},
        {"  Default=red,x,y,wide,z,q,4,T", {1, 0, veskpsCross, psSolid, 1, 4, "T"}},
        {"  Default=0,0,0,1,solid,8,4,", {8, 0, veskpsCross, psSolid, 1, 4, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // One header and one style make a list of two lines, too short to be renumbered, so an
        // index that is read wrongly cannot be hidden by a new number.
        WriteAll(file, std::string("[Default]=0\r\n") + c.line + "\r\n");
        set.LoadStyleSets();
        ASSERT_EQ(2, set.SetList().Count());

        // Nothing here calls SetStyleIndex: the selected style is the one that loading and
        // building the menu leave selected, the default line. The menu is built before the Default
        // getters are read.
        QMenu menu;
        set.CreateMenu(&menu);
        EXPECT_EQ(c.fields.StyleIndex, menu.actions()[0]->data().toInt());
        EXPECT_EQ("  Default", set.StyleName());
        EXPECT_EQ(c.fields, (TTarnStyleInfo{set.StyleIndex(), set.LineColor(), set.PointStyle(),
                                            set.LineStyle(), set.LineWidth(), set.FillStyle(),
                                            set.PointText()}));
        EXPECT_EQ(c.fields, (TTarnStyleInfo{c.fields.StyleIndex, set.DefaultLineColor(),
                                            set.DefaultPointStyle(), set.DefaultLineStyle(),
                                            set.DefaultLineWidth(), set.DefaultFillStyle(),
                                            set.DefaultPointText()}));

        TTarnAdvTreeCombo tree;
        set.CreateListTree(tree);
        // The path goes from the root to the [Default] set and on to its only style.
        auto* node = static_cast<TStyleNode*>(tree.Model()->item(0)->child(0)->child(0));
        EXPECT_EQ("Default", node->text().toStdString());
        EXPECT_EQ(c.fields, (TTarnStyleInfo{node->StyleIndex, node->LineColor, node->PointStyle,
                                            node->LineStyle, node->LineWidth, node->FillStyle,
                                            node->PointText}));

        RecordingPalette palette;
        set.CreatePalette(palette);
        EXPECT_EQ(std::vector<TTarnStyleInfo>{c.fields}, palette.styles);
    }
}

// Style file operations that fail at one chosen step.
TStyleFileOps FailingAt(const std::string& step)
{
    TStyleFileOps ops = TStyleFileOps::System();
    // The real operations are copied before any is replaced; otherwise the lambdas would call
    // themselves. They capture the copy by value and stay usable after this function has returned.
    const TStyleFileOps real = ops;
    ops.Write = [=](const std::string& f, const std::string& c, const std::string& like, int& e) {
        if (step == "write") {
            // 28 is the Linux error number for a full disk, and the save turns it into the text
            // "No space left on device". The errors of the later steps are reported by number
            // only.
            e = 28;
            return false;
        }
        return real.Write(f, c, like, e);
    };
    ops.Remove = [=](const std::string& f, int& e) {
        if (step == "delete backup") {
            e = 5;
            return false;
        }
        return real.Remove(f, e);
    };
    // The file names tell the renames apart. A target ending in ".~ini" is the style file becoming
    // the backup, a source ending in ".tmp" is the new content moving into place, and a source
    // ending in ".~ini" is the backup going back after a failed move.
    ops.Rename = [=](const std::string& from, const std::string& to, int& e) {
        const bool toBackup = to.size() > 5 && to.substr(to.size() - 5) == ".~ini";
        const bool fromBackup = from.size() > 5 && from.substr(from.size() - 5) == ".~ini";
        const bool fromTemp = from.size() > 4 && from.substr(from.size() - 4) == ".tmp";
        if ((step == "backup" && toBackup) || (step == "move" && fromTemp) ||
            (step == "move and restore" && (fromTemp || fromBackup))) {
            e = 32;
            return false;
        }
        return real.Rename(from, to, e);
    };
    return ops;
}

// A save writes the new content to ".tmp", deletes the old backup, renames the style file to the
// backup and moves the temp file into place. What was in the style file therefore ends up in the
// backup, and the older backup is gone.
TEST_F(StyleSetTest, SafeSaveKeepsABackupAndStoresTheCustomMarkerAsMinusOne)
{
    const std::string backup = dir.File("StyleSets.~ini");
    const std::string temp = dir.File("StyleSets.tmp");
    WriteAll(file, "old content\r\n");
    WriteAll(backup, "older backup\r\n");
    set.LoadStyleSets();
    set.SetList().Lines = {"[Default]=0", "  Default=0,0,0,1,2,1", "  Custom=255,12,0,1,2,2,4,X"};
    set.SaveStyleSets();
    EXPECT_EQ("[Default]=0\r\n  Default=0,0,0,1,2,1\r\n  Custom=255,-1,0,1,2,2,4,X\r\n",
              ReadAll(file));
    EXPECT_EQ("old content\r\n", ReadAll(backup));
    EXPECT_FALSE(std::filesystem::exists(temp));
    // The -1 exists only in the file. The list in memory must still hold 12 after the save, as
    // readers go on using it without a reload.
    EXPECT_EQ("  Custom=255,12,0,1,2,2,4,X", set.SetList().Lines[2]);
    set.LoadStyleSets();
    set.SetStyleIndex(2);
    EXPECT_EQ(veskpsCustom, set.PointStyle());
}

TEST_F(StyleSetTest, EveryFailingStepOfTheSafeSaveIsReportedAndLosesNoFile)
{
    const std::string backup = dir.File("StyleSets.~ini");
    const std::string temp = dir.File("StyleSets.tmp");
    // The cases follow the order of the save, and each leaves the disk as it was at that step.
    // When "move" fails, the style file has already become the backup; it is renamed back, so the
    // old content is in its place again, no backup remains and the temp file stays.
    struct Case {
        std::string step;
        std::string message;
        std::string fileAfter;
        bool backupAfter;
        std::string backupContent;
        bool tempAfter;
    } cases[] = {
        {"write", "Cannot create file \"" + temp + "\". No space left on device", "old\r\n", true,
         "older\r\n", false},
        {"delete backup", "Unable to delete old backup file - " + backup + " - Error 5", "old\r\n",
         true, "older\r\n", true},
        {"backup", "Unable to create backup file - " + backup + " - Error 32", "old\r\n", false, "",
         true},
        {"move", "Unable to rename temp file - " + temp + " - Error 32", "old\r\n", false, "",
         true},
    };
    for (const Case& c : cases) {
        WriteAll(file, "old\r\n");
        WriteAll(backup, "older\r\n");
        // Some cases leave the temp file behind, which would spoil the check for it in the next
        // one. The style file and its backup are reset for the same reason.
        std::filesystem::remove(temp);
        set.SetList().Lines = {"[Default]=0", "  Custom=0,12,0,1,2,1,4,X"};
        set.SetList().FileOps = FailingAt(c.step);
        messages.clear();
        set.OnMessage = recordMessages;
        set.SaveStyleSets();
        EXPECT_EQ((std::vector<std::string>{"Save Style Sets|" + c.message + "|1"}), messages)
            << c.step;
        EXPECT_EQ(c.fileAfter, ReadAll(file)) << c.step;
        EXPECT_EQ(c.backupAfter, std::filesystem::exists(backup)) << c.step;
        if (c.backupAfter) {
            EXPECT_EQ(c.backupContent, ReadAll(backup)) << c.step;
        }
        EXPECT_EQ(c.tempAfter, std::filesystem::exists(temp)) << c.step;
        // The marker is turned into -1 for writing, so this makes sure the list gets its 12 back
        // on the failing paths too.
        EXPECT_EQ("  Custom=0,12,0,1,2,1,4,X", set.SetList().Lines[1]) << c.step;
    }
    // With no handler to show the message, the failure has to reach the caller as an exception
    // rather than pass unnoticed.
    set.OnMessage = nullptr;
    set.SetList().FileOps = FailingAt("move");
    EXPECT_THROW(set.SaveStyleSets(), Exception);
}

// A style file shared by the estimators through its group stays theirs after anyone saves it
// or restores it from a backup in their own folder.
TEST_F(StyleSetTest, SavingAndRestoringKeepThePermissionsOwnerAndGroupOfASharedFile)
{
    // With this mask a newly created file cannot be writable for the group: 0666 would become
    // 0644. The 0664 checked below can only survive if the save and the restore carry the old mode
    // over.
    ScopedUmask umask(022);
    WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n");
    ASSERT_EQ(0, ::chmod(file.c_str(), 0664));
    // Giving a file to another owner needs root, so the owner and group checks run only then; the
    // mode is checked for every user.
    const bool mayChown = ::geteuid() == 0;
    if (mayChown) {
        ASSERT_EQ(0, ::chown(file.c_str(), 4321, 4322));
    }
    auto expectShared = [&](const char* step) {
        struct stat after {};
        ASSERT_EQ(0, ::stat(file.c_str(), &after)) << step;
        EXPECT_EQ(0664u, after.st_mode & 07777) << step;
        if (mayChown) {
            EXPECT_EQ(4321u, after.st_uid) << step;
            EXPECT_EQ(4322u, after.st_gid) << step;
        }
    };
    set.LoadStyleSets();
    set.SetList().Add("  Mine=255,0,0,1,2,5");
    // The backup is taken before "Later" is added, so its absence after Restore proves that the
    // file was really replaced and its permissions were checked on the new content.
    set.Backup();
    set.SaveStyleSets();
    ASSERT_NE(std::string::npos, ReadAll(file).find("Mine"));
    expectShared("save");
    set.SetList().Add("  Later=255,0,0,1,2,6");
    set.SaveStyleSets();
    set.Restore();
    EXPECT_EQ(std::string::npos, ReadAll(file).find("Later"));
    expectShared("restore");
}

// A disk that fills while the new content is written: no ".tmp" is left behind and the style
// file and its backup are as they were.
TEST_F(StyleSetTest, AWriteThatFailsPartWayLeavesNoTempFileAndLosesNothing)
{
    const std::string backup = dir.File("StyleSets.~ini");
    const std::string temp = dir.File("StyleSets.tmp");
    WriteAll(file, "old\r\n");
    WriteAll(backup, "older\r\n");
    set.SetList().Lines = {"[Default]=0", "  Default=0,0,0,1,2,1"};
    // A hundred styles of at least 25 bytes each make well over 2,500 bytes, so a limit of 512
    // stops the write after it has begun and not at the opening of the file.
    for (int i = 0; i < 100; ++i)
        set.SetList().Add("  Style " + std::to_string(i) + "=255,0,0,1,2," + std::to_string(i + 2));
    set.OnMessage = recordMessages;
    {
        // The inner block ends the limit as soon as the save is done, before the results are
        // examined.
        ScopedFileSizeLimit limit(512);
        set.SaveStyleSets();
    }
    EXPECT_EQ((std::vector<std::string>{"Save Style Sets|Cannot create file \"" + temp +
                                        "\". File too large|1"}),
              messages);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ("old\r\n", ReadAll(file));
    EXPECT_EQ("older\r\n", ReadAll(backup));
}

// Guards the one situation where the backup is the only copy of the styles: the next save finds no
// style file to turn into a new backup, so deleting the old one would lose them.
TEST_F(StyleSetTest, ABackupLeftAsTheOnlyCopyOutlivesTheNextSave)
{
    const std::string backup = dir.File("StyleSets.~ini");
    WriteAll(file, "old\r\n");
    std::filesystem::remove(backup);
    set.SetList().Lines = {"[Default]=0", "  First=0,0,0,1,2,1"};
    // Two renames fail in a row: the temp file cannot be moved into place and the backup cannot be
    // moved back. The style file is then missing, and its content exists only under the backup's
    // name.
    set.SetList().FileOps = FailingAt("move and restore");
    set.OnMessage = recordMessages;
    set.SaveStyleSets();
    ASSERT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ("old\r\n", ReadAll(backup));

    set.SetList().Lines = {"[Default]=0", "  Second=0,0,0,1,2,1"};
    set.SetList().FileOps = TStyleFileOps::System();
    set.SaveStyleSets();
    EXPECT_EQ("[Default]=0\r\n  Second=0,0,0,1,2,1\r\n", ReadAll(file));
    EXPECT_EQ("old\r\n", ReadAll(backup)) << "the previous styles are still there";
}

// With shared styles and no permission to write, a save discards the changes in memory and loads
// the file again, so the list never differs from what the other users see.
TEST_F(StyleSetTest, SharedStylesThatMayNotBeWrittenAreReloaded)
{
    WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n");
    set.LoadStyleSets();
    set.ShareStyles = true;
    set.SetList().Add("  Mine=255,0,0,1,2,5");
    set.SaveStyleSets();
    EXPECT_EQ("[Default]=0\r\n  Default=0,0,0,1,2,1\r\n", ReadAll(file));
    EXPECT_EQ(kBuiltIn, set.SetList().Lines);
    // The style has to be added again because the refused save dropped it from the list.
    set.AllowWriting = true;
    set.SetList().Add("  Mine=255,0,0,1,2,5");
    set.SaveStyleSets();
    EXPECT_NE(std::string::npos, ReadAll(file).find("Mine"));
}

TEST_F(StyleSetTest, BackupAndRestoreReportWhatTheyDid)
{
    set.OnMessage = recordMessages;
    const std::string backupFile = TTarnAdvStyleSet::BackupFileName();
    EXPECT_EQ(dir.File("appdata") + "/Quorvan/Sirvella XL/StyleSets.ini", backupFile);
    // No backup exists yet at this point, so the call only reports that and leaves the style file
    // alone.
    set.Restore();
    set.LoadStyleSets();
    // The style file does not exist yet either, so the lines that reach the backup are the
    // built-in ones that loading put into the list.
    set.Backup();
    EXPECT_EQ(ReadAll(backupFile), "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n");
    WriteAll(file, "[Default]=0\r\n");
    set.Restore();
    EXPECT_EQ("[Default]=0\r\n  Default=0,0,0,1,2,1\r\n", ReadAll(file));
    EXPECT_EQ(kBuiltIn, set.SetList().Lines);
    // Replaces the copy operation alone, so the restore finds its backup but cannot copy it. The
    // failure is reported as type 1 with the error number, while the earlier outcomes were type 2.
    set.SetList().FileOps.Copy = [](const std::string&, const std::string&, int& e) {
        e = 13;
        return false;
    };
    set.Restore();
    EXPECT_EQ((std::vector<std::string>{
                  "Restore Styles|Backup file " + backupFile + " does not exist.|2",
                  "Backup Style Sets|Styles are backed up in " + backupFile + ".|2",
                  "Restore Styles|Styles have been restored from " + backupFile + ".|2",
                  "Restore Styles|Unable to copy backup file " + backupFile + " to " + file +
                      " - Error 13|1"}),
              messages);
}

// A folder under the file's name exists but cannot be read as a file, even by root, for whom
// removed read permissions would not count. This must raise an error and not fall back to the
// built-in lines as a missing file does.
TEST_F(StyleSetTest, UnreadableFileRaisesTheFileError)
{
    std::filesystem::create_directory(file);
    EXPECT_THROW(set.LoadStyleSets(), EFOpenError);
}

// A style-set editor that only reports what it was given and answers as the test says.
class FakeEditor : public TdlgAdvBasePanelNP, public IStyleSetEditor {
public:
    // The fake is both the dialog and the editor interface, so it can return itself as the form to
    // show.
    TdlgAdvBaseNP* EditorForm() override { return this; }
    // Keeps just the pointer it was given. Changes made through it go straight into the style
    // set's own list, which is how an edit reaches the save.
    void SetSetList(TStyleStringList* l) override { list = l; }
    void SetStyleImages(TImageList*) override {}
    void SetTreeImages(TImageList*) override {}
    void SetSelectColorDialog(TSelectColorDlg*) override {}
    void Initialize() override { initialized = true; }
    int StyleIndex() const override { return selected; }
    void SetStyleIndex(int index) override { selected = index; }
    bool StylesChanged() const override { return changed; }
    void SetOnBackup(TNotifyEvent h) override { backup = std::move(h); }
    void SetOnRestore(TNotifyEvent h) override { restore = std::move(h); }

    TStyleStringList* list = nullptr;
    bool initialized = false;
    int selected = -1;
    bool changed = false;
    TNotifyEvent backup;
    TNotifyEvent restore;
};

// Runs the whole editing path: the factory makes the editor, the set hands it the list and the
// current index, the scripted answer edits and accepts, and the set then saves the file and takes
// over the chosen index.
TEST_F(StyleSetTest, EditorEditsTheListAndOkSavesAndSelects)
{
    set.SetINIFile(dir.File("SirvellaXL.ini"));
    EXPECT_FALSE(set.Execute()) << "no editor to show";
    WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n");
    set.LoadStyleSets();
    set.SetStyleIndex(1);
    set.EditorFactory = [](QWidget*) { return new FakeEditor(); };
    ScopedScriptedAnswers script;
    script->Push({"Style Sets", [](QDialog& d) {
                      // The reference cast throws if the dialog shown is not the fake, so a wrong
                      // dialog fails the test instead of being edited.
                      auto& editor = dynamic_cast<FakeEditor&>(d);
                      EXPECT_TRUE(editor.initialized);
                      EXPECT_EQ(1, editor.selected);
                      editor.list->Add("  New=255,0,0,1,2,2");
                      editor.selected = 2;
                      // The editor reports its changes through this flag, and returning 1, the
                      // accepted result of a QDialog, stands for OK. The new style was added to
                      // the list before that, so index 2 can be found when the set selects it.
                      editor.changed = true;
                      return 1;
                  }});
    EXPECT_TRUE(set.Execute());
    EXPECT_EQ(2, set.StyleIndex());
    EXPECT_EQ("  New", set.StyleName());
    EXPECT_NE(std::string::npos, ReadAll(file).find("  New=255,0,0,1,2,2"));
    // The set keeps no pointer to the editor after Execute, so nothing can reach a dialog that has
    // been closed.
    EXPECT_EQ(nullptr, set.Form());
}

} // namespace
} // namespace tarn

namespace tarn {
namespace {

// The first "=" in a line separates the name from its fields, and a line break would split one
// entry into two, so names may contain neither. Commas and brackets within a name do no harm. The
// message about line breaks does not repeat the name, which would break the message itself.
TEST(StyleCaptionTest, NamesThatWouldBreakTheirLineAreRefused)
{
    struct Case {
        const char* caption;
        const char* error;
    } cases[] = {
        {"Exterior Wall", ""},
        {"Walls, 2nd floor [A]", ""},
        {"W=1", "The name \"W=1\" cannot be used: style and set names may not contain \"=\"."},
        {"two\nlines", "The name cannot be used: style and set names must be a single line."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error, StyleCaptionError(c.caption)) << c.caption;
}

} // namespace
} // namespace tarn

namespace tarn {
namespace {

// Uses the set through its base class, as a drawing engine would: selection, fields and the
// maximum index must work without knowledge of the derived type.
TEST(StyleSetEngineTest, EngineSeesTheSelectedStyleAndLearnsWhenTheSetIsGone)
{
    // Both variables are declared outside the inner block because the callback writes to gone
    // while the set is being destroyed. Only the address of holder is passed on; its value plays
    // no part.
    bool gone = false;
    int holder = 0;
    {
        TTarnAdvStyleSet set;
        set.LoadStyleSets();
        TTarnCustomStyleSet& engineView = set;
        engineView.FreeNotification(&holder, [&] { gone = true; });
        engineView.SetStyleIndex(1);
        EXPECT_EQ("  Default", engineView.StyleName());
        EXPECT_EQ(2, engineView.FillStyle());
        EXPECT_EQ(1, engineView.MaxIndex());
    }
    EXPECT_TRUE(gone);
}

} // namespace
} // namespace tarn
