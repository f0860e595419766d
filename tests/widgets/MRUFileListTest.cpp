/*
 * Checks a list of recently used names: its order and limit, the menu entries built from it, the
 * shortening of long names and its storage in the registry. Changes to the list show at once in an
 * attached menu, and a click on an entry reports its name through OnMRUItemClick. Tests of the
 * list and the menu switch AutoSave off; those of storage point the shared registry store at a
 * temporary folder and put the previous folder back at their end.
 */
#include "widgets/MRUFileList.h"
#include "widgets/HandlerGuard.h"
#include "widgets/TarnRegistry.h"

#include "tests/platform/settings/TempFolder.h"

#include <QMenu>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tarn {
namespace {

using testing_support::TempFolder;

// Separators become "-" so that a whole menu can be compared as one list. A submenu appears as its
// own caption alone; its entries have to be read from the submenu.
std::vector<std::string> Captions(const QMenu& menu)
{
    std::vector<std::string> out;
    for (QAction* a : menu.actions())
        out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
}

TEST(MRUFileListTest, NewNamesGoFirstAndTheListKeepsItsMaximum)
{
    TMRUFileList mru;
    mru.AutoSave = false;
    for (const char* n : {"a", "b", "c", "d", "e"})
        mru.AddItem(n);
    EXPECT_EQ((std::vector<std::string>{"e", "d", "c", "b", "a"}), mru.Items());
    // The list holds five names at this point, so the sixth pushes out the oldest, "a".
    mru.AddItem("f");
    EXPECT_EQ((std::vector<std::string>{"f", "e", "d", "c", "b"}), mru.Items());
    mru.AddItem("C");
    EXPECT_EQ((std::vector<std::string>{"c", "f", "e", "d", "b"}), mru.Items())
        << "an existing name moves to the top as it was stored";
    // The index counts from zero: "x" lands behind "c" and "f", and "b" falls off the end.
    mru.InsertItem(2, "x");
    EXPECT_EQ((std::vector<std::string>{"c", "f", "x", "e", "d"}), mru.Items());
    // "E" matches the stored "e" without regard to case, and a name already in the list goes to
    // the top whatever index is given.
    mru.InsertItem(4, "E");
    EXPECT_EQ((std::vector<std::string>{"e", "c", "f", "x", "d"}), mru.Items());
    // Lowering the maximum trims the list at once, from the old end.
    mru.SetMaximum(2);
    EXPECT_EQ((std::vector<std::string>{"e", "c"}), mru.Items());
    // Replacing and removing ignore case as well: the list goes from e, c to e, z and then to z.
    mru.ReplaceItem("C", "z");
    mru.RemoveItem("E");
    EXPECT_EQ((std::vector<std::string>{"z"}), mru.Items());
}

// InsertStrings puts its names in front one after another, so "4", "5" end up as "5", "4". Either
// bulk call rebuilds the menu once, not once per name; the event counts this even though no menu
// is attached.
TEST(MRUFileListTest, BulkAdditionsKeepTheirOrderAndInsertionsReverseIt)
{
    TMRUFileList mru;
    mru.AutoSave = false;
    int rebuilds = 0;
    mru.OnPopulateMenu = [&](TObject*) { ++rebuilds; };
    mru.AddStrings({"1", "2", "3"});
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), mru.Items());
    EXPECT_EQ(1, rebuilds);
    mru.InsertStrings({"4", "5"});
    EXPECT_EQ((std::vector<std::string>{"5", "4", "1", "2", "3"}), mru.Items());
    EXPECT_EQ(2, rebuilds);
}

TEST(MRUFileListTest, MenuEntriesAreNumberedAfterASeparator)
{
    QMenu file("&File");
    file.addAction("Open");
    file.addAction("Exit");
    TMRUFileList mru;
    mru.AutoSave = false;
    // With 0 the captions are not shortened, so the full paths can be compared.
    mru.MaxCaptionWidth = 0;
    mru.SetFileMenu(&file);
    mru.AddItem("/srv/jobs/Riverside");
    mru.AddItem("/home/estimator/Plans");
    EXPECT_EQ((std::vector<std::string>{"Open", "Exit", "-", "&1 /home/estimator/Plans",
                                        "&2 /srv/jobs/Riverside"}),
              Captions(file));
    mru.UseSubmenu = true;
    // UseSubmenu does not change the menu by itself; the rebuild moves the entries from the File
    // menu into "Reopen".
    mru.RebuildMenu();
    // An ASSERT, because the next check follows the submenu pointer and needs it to exist.
    ASSERT_EQ((std::vector<std::string>{"Open", "Exit", "-", "Reopen"}), Captions(file));
    EXPECT_EQ((std::vector<std::string>{"&1 /home/estimator/Plans", "&2 /srv/jobs/Riverside"}),
              Captions(*mru.ADDMenu()));
}

TEST(MRUFileListTest, RemovingTheLastNameLeavesNoStaleEntry)
{
    QMenu file("&File");
    file.addAction("Open");
    TMRUFileList mru;
    mru.AutoSave = false;
    mru.SetFileMenu(&file);
    mru.AddItem("/a");
    // The three are "Open", the separator and the entry. The separator has to disappear together
    // with the last name.
    ASSERT_EQ(3u, Captions(file).size());
    mru.RemoveItem("/a");
    EXPECT_EQ((std::vector<std::string>{"Open"}), Captions(file));
}

// The handler receives the clicked menu item as its sender, not the list. A clicked name leaves
// the list unless RemoveOnClick is switched off.
TEST(MRUFileListTest, ClickingAnEntryReportsItsNameAndRemovesIt)
{
    QMenu file("&File");
    TMRUFileList mru;
    mru.AutoSave = false;
    mru.SetFileMenu(&file);
    mru.AddItem("/b");
    mru.AddItem("/a");
    std::string clicked;
    TObject* sender = nullptr;
    mru.OnMRUItemClick = [&](TObject* s, const std::string& name) {
        sender = s;
        clicked = name;
    };
    // The separator is added even to an empty menu and takes index 0, so "/a" is at 1 and "/b" at
    // 2.
    QAction* second = file.actions().at(2);
    second->trigger();
    EXPECT_EQ("/b", clicked);
    EXPECT_EQ(dynamic_cast<TObject*>(static_cast<TMRUMenuItem*>(second)), sender);
    EXPECT_EQ((std::vector<std::string>{"/a"}), mru.Items());
    mru.RemoveOnClick = false;
    file.actions().at(1)->trigger();
    EXPECT_EQ("/a", clicked);
    EXPECT_EQ((std::vector<std::string>{"/a"}), mru.Items());
}

// Folders are dropped from the front until the name fits, then the drive goes too. At 25, keeping
// Riverside would need 31 characters, while "C:\...\Plans\A101.pdf" needs 21. "C:\...\A101.pdf" is
// exactly 15 long, so it fits 15 but not 14. The file name itself is not cut, even when 8
// characters exceed a limit of 3.
TEST(MRUFileListTest, LongNamesAreShortenedFromTheLeadingFolders)
{
    // Counts one unit per character, which makes the limits exact and independent of fonts.
    auto width = [](const std::string& s) { return static_cast<int>(s.size()); };
    struct Case {
        const char* name;
        int max;
        const char* shown;
    } cases[] = {
        {"C:\\Jobs\\Riverside\\Plans\\A101.pdf", 100, "C:\\Jobs\\Riverside\\Plans\\A101.pdf"},
        {"C:\\Jobs\\Riverside\\Plans\\A101.pdf", 25, "C:\\...\\Plans\\A101.pdf"},
        {"C:\\Jobs\\Riverside\\Plans\\A101.pdf", 15, "C:\\...\\A101.pdf"},
        {"C:\\Jobs\\Riverside\\Plans\\A101.pdf", 14, "...\\A101.pdf"},
        {"/srv/jobs/riverside/A101.pdf", 20, "/.../A101.pdf"},
        {"A101.pdf", 3, "A101.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, MinimizeName(c.name, c.max, width)) << c.name << " " << c.max;
}

TEST(MRUFileListTest, SavedListLoadsBackFromTheRegistry)
{
    TempFolder dir;
    const std::string saved = TRegistryStore::Instance().Folder();
    TRegistryStore::Instance().SetFolder(dir.Path());
    {
        TMRUFileList mru;
        mru.AutoSaveName = "software\\quorvan\\SirvellaXL\\Open Dialog";
        mru.AddItem("/one");
        mru.AddItem("/two");
        // The explicit closing step does the writing, so the values are in the store before the
        // list is destroyed.
        mru.SaveOnClose();
    }
    {
        TTarnRegistry reg;
        // The names go into a key of their own below AutoSaveName, numbered from F0 with the
        // newest first.
        ASSERT_TRUE(reg.OpenKeyReadOnly("software\\quorvan\\SirvellaXL\\Open Dialog\\MRU Items"));
        EXPECT_EQ("/two", reg.ReadString("F0"));
        EXPECT_EQ("/one", reg.ReadString("F1"));
    }
    TMRUFileList again;
    again.AutoSaveName = "software\\quorvan\\SirvellaXL\\Open Dialog";
    again.Loaded();
    EXPECT_EQ((std::vector<std::string>{"/two", "/one"}), again.Items());
    again.AutoSave = false;
    // Without an AutoSaveName there is no key to use, and both calls report this by returning
    // false.
    TMRUFileList unnamed;
    EXPECT_FALSE(unnamed.Save());
    EXPECT_FALSE(unnamed.Load());
    TRegistryStore::Instance().SetFolder(saved);
}

// Saving is the owner's closing step, never the destructor's: a list that cannot be written
// says so once through the owner's handler, and going away afterwards writes nothing.
TEST(MRUFileListTest, AListThatCannotBeSavedSaysSoOnceWhenItsOwnerCloses)
{
    TempFolder dir;
    const std::string saved = TRegistryStore::Instance().Folder();
    // The registry's folder is a regular file: no one, root included, can write below it.
    std::ofstream(dir.File("blocker")) << "a file, not a folder\n";
    TRegistryStore::Instance().SetFolder(dir.File("blocker") + "/registry");
    std::vector<std::string> shown;
    {
        TMRUFileList mru;
        mru.AutoSaveName = "software\\quorvan\\SirvellaXL\\Takeoff";
        mru.AddItem("/one");
        EXPECT_FALSE(mru.Save());
        // Save reports the failure through its result, but SaveOnClose throws. RunHandler catches
        // that, hands the text to the second function and returns false.
        EXPECT_FALSE(RunHandler([&] { mru.SaveOnClose(); },
                                [&](const std::string& message) { shown.push_back(message); }));
        // Without AutoSave the owner's close saves nothing and so cannot fail.
        mru.AutoSave = false;
        EXPECT_TRUE(RunHandler([&] { mru.SaveOnClose(); },
                               [&](const std::string& message) { shown.push_back(message); }));
        // Switched back on so that the list is destroyed with saving enabled, the state in which
        // its destructor must stay silent.
        mru.AutoSave = true;
    }
    // One message although saving failed twice: the plain Save above adds none.
    EXPECT_EQ((std::vector<std::string>{"Unable to save the recent list to HKEY_CURRENT_USER\\"
                                        "software\\quorvan\\SirvellaXL\\Takeoff\\MRU Items"}),
              shown);
    TRegistryStore::Instance().SetFolder(saved);
}

} // namespace
} // namespace tarn
