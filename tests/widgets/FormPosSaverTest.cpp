/*
 * Checks a saver that keeps a form's bounds, window state and named values in an INI file or the
 * registry and reads them back. The fixture points the shared registry store at a temporary folder
 * and builds one saver on first use; tests set its properties, call Save or Restore, then look at
 * the file's text, WindowPlacement or the form. Handlers assigned to Saving and Restoring run
 * while the store is open, which is when the typed save, restore and erase calls are accepted.
 * Tests that depend on scaling or screen limits replace the screen metrics with a scoped object
 * first.
 */
#include "widgets/FormPosSaver.h"
#include "widgets/ScreenInfo.h"

#include "tests/platform/settings/TempFolder.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// The last rectangle leaves out the bottom 40 pixels: the defaults give {0, 0, 1920, 1040}. The
// centring tests expect positions worked out from the full height, not from this shorter one.
TScreenMetrics Screen(int ppi, int width = 1920, int height = 1080)
{
    return {ppi, width, height, {0, 0, width, height - 40}};
}

// Returning a fixed text when nothing is thrown lets a missing exception show up as an ordinary
// string mismatch. Exceptions not derived from std::exception pass through to the test.
std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

class FormPosSaverTest : public ::testing::Test {
protected:
    // The store is shared by the whole process, so its folder is read before it is replaced. The
    // object name matters too: the saver puts it in front of its error messages.
    FormPosSaverTest()
    {
        form.setObjectName("dlgTest");
        savedRegistry_ = TRegistryStore::Instance().Folder();
        TRegistryStore::Instance().SetFolder(dir.Path());
    }
    // This body runs before the members are destroyed, so the store has left the temporary folder
    // by the time that folder's object goes.
    ~FormPosSaverTest() override { TRegistryStore::Instance().SetFolder(savedRegistry_); }

    // A saver that is not hooked to the form's show and close, set to the test's ini file.
    TFormPosSaver& Saver()
    {
        // Built on first call, so tests that make their own savers on the same form don't get this
        // one as well. Handlers can call Saver() again and reach the same object.
        if (saver_ == nullptr) {
            saver_ = new TFormPosSaver(&form);
            saver_->SetHookShowClose(false);
            saver_->SetIniName(ini);
            // Set explicitly because a saver without a section uses the form's object name, as
            // [frmHooked] in the hooked test shows.
            saver_->SetIniSection("Open Dialog");
        }
        return *saver_;
    }

    TempFolder dir;
    // Must stay below dir: members are initialised in declaration order, and this one calls
    // dir.File.
    std::string ini = dir.File("SirvellaXL.ini");
    QWidget form;

private:
    TFormPosSaver* saver_ = nullptr;
    std::string savedRegistry_;
};

// Bounds are stored as if the screen had 96 pixels per inch. At 144 each number is multiplied by
// 96/144, so 300, 150, 600, 450 become Left=200, Top=100, Width=400, Height=300.
TEST_F(FormPosSaverTest, SavedIniIsNormalisedTo96AndByteExact)
{
    ScopedScreenMetrics screen(Screen(144));
    // The other section and the old key are there to show what Save leaves alone: [Main] keeps its
    // text, and Last Folder is replaced in its place instead of being added at the end.
    WriteAll(ini, "[Main]\r\nTop=1\r\n\r\n[Open Dialog]\r\nLast Folder=old\r\n");
    form.setGeometry(300, 150, 600, 450);
    Saver().Saving = [&](TObject* sender) {
        EXPECT_EQ(&Saver(), sender);
        Saver().saveString("Last Folder", "/home/estimator/Plans");
        Saver().saveBool("Show Preview", true);
        Saver().saveBool("Thumbnails", false);
        Saver().saveInteger("Sort Column", -2);
    };
    Saver().Save();
    // The key order shows the order of work: the placement keys are written first, then the
    // handler's new keys follow WindowState.
    EXPECT_EQ("[Main]\r\nTop=1\r\n\r\n"
              "[Open Dialog]\r\nLast Folder=/home/estimator/Plans\r\nTop=100\r\nLeft=200\r\n"
              "Width=400\r\nHeight=300\r\nWindowState=0\r\nShow Preview=1\r\nThumbnails=0\r\n"
              "Sort Column=-2\r\n",
              ReadAll(ini));
}

TEST_F(FormPosSaverTest, StoredBoundsAreScaledForTheCurrentScreen)
{
    // Each row goes through 96: the stored value is window * 96 / savePpi and the restored one is
    // stored * restorePpi / 96. In the second row 200 is stored as 200 and comes back as 200 * 144
    // / 96 = 300.
    struct Case {
        int savePpi;
        TRect window; // left, top, right, bottom on the saving screen
        int restorePpi;
        TRect restored;
    } cases[] = {
        {144, {300, 150, 900, 600}, 96, {200, 100, 600, 400}},
        {96, {200, 100, 600, 400}, 144, {300, 150, 900, 600}},
        {192, {10, 6, 210, 106}, 96, {5, 3, 105, 53}},
        {192, {14, 10, 214, 110}, 96, {7, 5, 107, 55}},
        {96, {5, 7, 105, 107}, 48, {2, 4, 52, 54}}, // 2.5 -> 2 and 3.5 -> 4: halves to even
    };
    for (const Case& c : cases) {
        // Without this a case could read keys left by the one before it.
        std::filesystem::remove(ini);
        {
            // The inner block ends the saving screen's metrics before the restoring screen's are
            // set up, so the two don't overlap.
            ScopedScreenMetrics screen(Screen(c.savePpi));
            form.setGeometry(c.window.Left, c.window.Top, c.window.Width(), c.window.Height());
            Saver().Save();
        }
        ScopedScreenMetrics screen(Screen(c.restorePpi));
        Saver().Restore();
        EXPECT_EQ(c.restored, Saver().WindowPlacement.rcNormalPosition)
            << c.savePpi << " -> " << c.restorePpi;
        EXPECT_FALSE(Saver().FirstRestore());
    }
}

// With an INI section that holds no placement keys, the defaults are used as they are, even at
// 144: 10 + 300 = 310 and 20 + 200 = 220. The registry test below expects scaled defaults for the
// same numbers.
TEST_F(FormPosSaverTest, SectionWithoutKeysGivesUnscaledDefaults)
{
    ScopedScreenMetrics screen(Screen(144));
    WriteAll(ini, "[Open Dialog]\r\n; nothing yet\r\n");
    Saver().DefaultLeft = 10;
    Saver().DefaultTop = 20;
    Saver().DefaultWidth = 300;
    Saver().DefaultHeight = 200;
    int restoredValue = 0;
    // A missing key gives back the default passed in the call, here 100, also without scaling.
    Saver().Restoring = [&](TObject*) { restoredValue = Saver().restoreInteger("Zoom", 100); };
    Saver().Restore();
    // The section exists, yet this still counts as a first restore, since no stored placement was
    // found in it.
    EXPECT_TRUE(Saver().FirstRestore());
    EXPECT_EQ(wsNormal, Saver().WindowState());
    EXPECT_EQ(1u, Saver().WindowPlacement.showCmd);
    EXPECT_EQ((TRect{10, 20, 310, 220}), Saver().WindowPlacement.rcNormalPosition);
    EXPECT_EQ(100, restoredValue);
}

// In registry mode the defaults are multiplied by 144/96: 10, 20, 300, 200 become 15, 30, 450,
// 300, which makes the rectangle {15, 30, 465, 330}.
TEST_F(FormPosSaverTest, RegistryWithoutValuesGivesScaledDefaults)
{
    ScopedScreenMetrics screen(Screen(144));
    Saver().SetUseRegistry(true);
    Saver().SetRegRootKey(_CURRENT_USER);
    Saver().SetRegKey("software\\quorvan\\SirvellaXL\\Preview");
    Saver().DefaultLeft = 10;
    Saver().DefaultTop = 20;
    Saver().DefaultWidth = 300;
    Saver().DefaultHeight = 200;
    Saver().Restore();
    EXPECT_TRUE(Saver().FirstRestore());
    EXPECT_EQ((TRect{15, 30, 465, 330}), Saver().WindowPlacement.rcNormalPosition);

    // Saved and restored at one resolution, the bounds come back unchanged: the right edge is 150
    // + 450 = 600 and the bottom 300 + 600 = 900.
    form.setGeometry(150, 300, 450, 600);
    Saver().Save();
    Saver().Restore();
    EXPECT_FALSE(Saver().FirstRestore());
    EXPECT_EQ((TRect{150, 300, 600, 900}), Saver().WindowPlacement.rcNormalPosition);
}

// A window that starts off the screen takes the defaults: Top=-10, or Left=1100 on a width of
// 1024. One that starts on the screen but doesn't fit is centred, with its size cut to the screen:
// a width of 2000 becomes 1024 at left 0, and the top is (768 - 500) / 2 = 134. The last row keeps
// its 200 by 100 size and moves to (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334.
TEST_F(FormPosSaverTest, BoundsOffTheScreenTakeTheDefaultsAndOversizedOnesAreCentred)
{
    ScopedScreenMetrics screen(Screen(96, 1024, 768));
    struct Case {
        const char* stored;
        TRect expected;
    } cases[] = {
        {"Top=-10\r\nLeft=50\r\nWidth=100\r\nHeight=100\r\n", {30, 40, 330, 240}},
        {"Top=10\r\nLeft=1100\r\nWidth=100\r\nHeight=100\r\n", {30, 40, 330, 240}},
        {"Top=10\r\nLeft=10\r\nWidth=2000\r\nHeight=500\r\n", {0, 134, 1024, 634}},
        {"Top=700\r\nLeft=900\r\nWidth=200\r\nHeight=100\r\n", {412, 334, 612, 434}},
    };
    // Chosen so that the default rectangle {30, 40, 330, 240} can't be mistaken for a centred
    // result.
    Saver().DefaultLeft = 30;
    Saver().DefaultTop = 40;
    Saver().DefaultWidth = 300;
    Saver().DefaultHeight = 200;
    for (const Case& c : cases) {
        WriteAll(ini, std::string("[Open Dialog]\r\n") + c.stored);
        Saver().Restore();
        EXPECT_EQ(c.expected, Saver().WindowPlacement.rcNormalPosition) << c.stored;
    }
}

// The stored state is one less than the show command: 0, 1, 2 give 1, 2, 3. An unknown state such
// as 9 falls back to normal.
TEST_F(FormPosSaverTest, StoredStateSetsTheShowCommand)
{
    struct Case {
        bool registry;
        const char* state;
        uint32_t showCmd;
        TWindowState windowState;
    } cases[] = {
        {false, "0", 1, wsNormal}, {false, "1", 2, wsMinimized}, {false, "2", 3, wsMaximized},
        {false, "9", 1, wsNormal}, {true, "2", 3, wsMaximized},
    };
    for (const Case& c : cases) {
        Saver().SetUseRegistry(c.registry);
        Saver().SetRegRootKey(_CURRENT_USER);
        Saver().SetRegKey("software\\test");
        // Save raises this event after writing the form's own state, so the handler's value
        // replaces it and Restore reads the case's state.
        Saver().Saving = [&](TObject*) { Saver().saveInteger("WindowState", std::stoi(c.state)); };
        Saver().Save();
        Saver().Saving = nullptr;
        Saver().Restore();
        EXPECT_EQ(c.showCmd, Saver().WindowPlacement.showCmd) << c.state;
        EXPECT_EQ(c.windowState, Saver().WindowState()) << c.state;
        if (c.registry) {
            EXPECT_EQ((TPoint{0, 0}), Saver().WindowPlacement.ptMaxPosition);
        }
    }
}

TEST_F(FormPosSaverTest, MinimisedWindowIsStoredAsMinimised)
{
    form.setGeometry(10, 10, 200, 100);
    // The fixture's saver is not hooked, so showing and hiding write nothing here; the explicit
    // Save does.
    form.showMinimized();
    Saver().Save();
    EXPECT_NE(std::string::npos, ReadAll(ini).find("WindowState=1\r\n"));
    form.hide();
}

// The messages are compared word for word. The erase calls are checked like the restoring ones and
// give the same text.
TEST_F(FormPosSaverTest, TypedCallsOutsideTheEventsAreRefused)
{
    EXPECT_EQ("Trying to save outside Saving Event",
              MessageOf([&] { Saver().saveInteger("a", 1); }));
    EXPECT_EQ("Trying to save outside Saving Event",
              MessageOf([&] { Saver().saveString("a", ""); }));
    EXPECT_EQ("Trying to save outside Saving Event",
              MessageOf([&] { Saver().saveBool("a", true); }));
    EXPECT_EQ("Trying to save outside Restoring Event",
              MessageOf([&] { Saver().restoreInteger("a", 1); }));
    EXPECT_EQ("Trying to save outside Restoring Event",
              MessageOf([&] { Saver().restoreString("a", ""); }));
    EXPECT_EQ("Trying to save outside Restoring Event",
              MessageOf([&] { Saver().eraseValue("a"); }));
    EXPECT_EQ("Trying to save outside Restoring Event", MessageOf([&] { Saver().eraseKey("a"); }));
    // Inside either event both kinds of call work.
    Saver().Restoring = [&](TObject*) { Saver().saveInteger("Written In Restore", 1); };
    // Restore also writes the store when its handler has saved something, here into a file that
    // did not exist before.
    Saver().Restore();
    EXPECT_NE(std::string::npos, ReadAll(ini).find("Written In Restore=1"));
}

// Which setting is required depends on the mode: an empty INI name stops Restore, and after the
// switch to the registry the key, not set by the fixture, stops Save.
TEST_F(FormPosSaverTest, MissingFileOrKeyNamesTheOwner)
{
    Saver().SetIniName("");
    EXPECT_EQ("dlgTest - INI file not assigned.", MessageOf([&] { Saver().Restore(); }));
    Saver().SetUseRegistry(true);
    EXPECT_EQ("dlgTest - Registry key not assigned.", MessageOf([&] { Saver().Save(); }));
}

// The INI file returns the saved string as it was stored, while in registry mode the default "abc"
// passed by the caller takes its place.
TEST_F(FormPosSaverTest, EmptyStoredStringDependsOnTheStore)
{
    for (bool registry : {false, true}) {
        Saver().SetUseRegistry(registry);
        Saver().SetRegRootKey(_CURRENT_USER);
        Saver().SetRegKey("software\\test");
        Saver().Saving = [&](TObject*) { Saver().saveString("Name", ""); };
        Saver().Save();
        std::string value;
        Saver().Restoring = [&](TObject*) { value = Saver().restoreString("Name", "abc"); };
        Saver().Restore();
        EXPECT_EQ(registry ? "abc" : "", value) << registry;
    }
}

// Both $10 and 0x1F are read as hexadecimal, 16 and 31. Text that isn't wholly a number gives the
// default: 12a yields 5, not 12. Booleans follow the number, so 2 is true, and unreadable text
// again gives the default.
TEST_F(FormPosSaverTest, IniNumbersAndBooleansReadWithTheirDefaults)
{
    WriteAll(ini,
             "[Open Dialog]\r\nHex=$10\r\nHexC=0x1F\r\nBad=12a\r\nEmpty=\r\nTwo=2\r\nZero=0\r\n");
    Saver().Restoring = [&](TObject*) {
        EXPECT_EQ(16, Saver().restoreInteger("Hex", 5));
        EXPECT_EQ(31, Saver().restoreInteger("HexC", 5));
        EXPECT_EQ(5, Saver().restoreInteger("Bad", 5));
        EXPECT_EQ(5, Saver().restoreInteger("Empty", 5));
        EXPECT_EQ(5, Saver().restoreInteger("Missing", 5));
        EXPECT_TRUE(Saver().restoreBool("Two", false));
        EXPECT_FALSE(Saver().restoreBool("Zero", true));
        EXPECT_TRUE(Saver().restoreBool("Bad", true));
    };
    Saver().Restore();
}

// The handler's exception reaches Save's caller unchanged, but the store is closed on the way: the
// typed call afterwards is refused as outside the event, and the next Save works normally.
TEST_F(FormPosSaverTest, HandlerExceptionFreesTheStoreAndPasses)
{
    Saver().Saving = [&](TObject*) {
        Saver().saveInteger("Before", 1);
        throw std::runtime_error("handler failed");
    };
    EXPECT_EQ("handler failed", MessageOf([&] { Saver().Save(); }));
    EXPECT_EQ("Trying to save outside Saving Event",
              MessageOf([&] { Saver().saveInteger("a", 1); }));
    Saver().Saving = nullptr;
    Saver().Save();
    EXPECT_NE(std::string::npos, ReadAll(ini).find("Top="));
}

// Disabling stops both directions before any event is raised, and Save does not even create the
// file.
TEST_F(FormPosSaverTest, DisabledSaverTouchesNothing)
{
    Saver().SetEnabled(false);
    bool raised = false;
    Saver().Saving = [&](TObject*) { raised = true; };
    Saver().Restoring = [&](TObject*) { raised = true; };
    Saver().Save();
    Saver().Restore();
    EXPECT_FALSE(raised);
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(FormPosSaverTest, SectionSwitchesWhileOpenAndEraseKeyRemovesASection)
{
    WriteAll(ini, "[Old]\r\nx=1\r\n");
    Saver().Saving = [&](TObject*) {
        // The placement keys have already gone to [Open Dialog], so the new section starts
        // directly with y=2.
        Saver().SetIniSection("Other");
        Saver().saveInteger("y", 2);
        EXPECT_TRUE(Saver().eraseKey("Old"));
    };
    Saver().Save();
    const std::string text = ReadAll(ini);
    EXPECT_EQ(std::string::npos, text.find("[Old]"));
    EXPECT_NE(std::string::npos, text.find("[Other]\r\ny=2\r\n"));
}

TEST_F(FormPosSaverTest, WithoutPlacementRestoreMovesTheForm)
{
    WriteAll(ini, "[Open Dialog]\r\nTop=40\r\nLeft=30\r\nWidth=320\r\nHeight=240\r\n");
    Saver().UsePlacement = false;
    Saver().Restore();
    // QRect takes left, top, width and height, unlike TRect with its right and bottom edges.
    EXPECT_EQ(QRect(30, 40, 320, 240), form.geometry());
}

// Loaded works out the default position as half the space left over: (1000 - 400) / 2 = 300 and
// (800 - 300) / 2 = 250. A window larger than the screen gets 0 instead of a negative position,
// and odd remainders round down: 599 / 2 = 299.
TEST_F(FormPosSaverTest, DefaultCenterCentresTheDefaultWindowOnTheScreen)
{
    ScopedScreenMetrics screen(Screen(96, 1000, 800));
    struct Case {
        int width;
        int height;
        int left;
        int top;
    } cases[] = {{400, 300, 300, 250}, {1200, 900, 0, 0}, {401, 301, 299, 249}};
    for (const Case& c : cases) {
        TFormPosSaver saver(&form);
        saver.DefaultCenter = true;
        saver.DefaultWidth = c.width;
        saver.DefaultHeight = c.height;
        saver.Loaded();
        EXPECT_EQ(c.left, saver.DefaultLeft) << c.width;
        EXPECT_EQ(c.top, saver.DefaultTop) << c.width;
    }
}

// Showing the window restores and hiding it saves, with the object name as the section.
TEST_F(FormPosSaverTest, HookedSaverRestoresOnShowAndSavesOnHide)
{
    QWidget window;
    window.setObjectName("frmHooked");
    auto* saver = new TFormPosSaver(&window);
    saver->SetIniName(ini);
    int restores = 0;
    saver->Restoring = [&](TObject*) { ++restores; };
    window.setGeometry(20, 30, 200, 100);
    window.show();
    EXPECT_EQ(1, restores);
    window.hide();
    EXPECT_NE(std::string::npos, ReadAll(ini).find("[frmHooked]\r\nTop=30\r\nLeft=20\r\n"));

    saver->SetIniName("");
    window.show();
    // An exception raised by the hook must not travel through Qt's event handling, so the saver
    // keeps it until it is taken here. It is then rethrown to read its message.
    std::exception_ptr error = saver->TakeHookException();
    ASSERT_TRUE(error);
    EXPECT_EQ("frmHooked - INI file not assigned.",
              MessageOf([&] { std::rethrow_exception(error); }));
    // The INI name is still empty, so a save on hiding would leave another exception; none shows
    // that the hook is gone.
    saver->Unhook();
    window.hide();
    EXPECT_FALSE(saver->TakeHookException());
}

// The setters work on the rectangle in memory. Width and height move the right and bottom edges,
// to 10 + 50 = 60 and 20 + 60 = 80. Adding 5 makes the height 65, and moving to (1, 2) keeps the
// size, giving {1, 2, 51, 67}.
TEST_F(FormPosSaverTest, WindowRectangleSetters)
{
    Saver().WindowPlacement.rcNormalPosition = {10, 20, 110, 220};
    Saver().SetWindowWidth(50);
    Saver().SetWindowHeight(60);
    EXPECT_EQ((TRect{10, 20, 60, 80}), Saver().WindowPlacement.rcNormalPosition);
    Saver().AdjustWindowHeight(5);
    Saver().SetWindowPosition({1, 2});
    EXPECT_EQ((TRect{1, 2, 51, 67}), Saver().WindowPlacement.rcNormalPosition);
    Saver().SetWindowSize({7, 8});
    EXPECT_EQ((TSize{7, 8}), Saver().WindowSize());
    Saver().SetWindowState(wsMaximized);
    EXPECT_EQ(3u, Saver().WindowPlacement.showCmd);
    EXPECT_EQ((TPoint{0, 0}), Saver().WindowPlacement.ptMaxPosition);
}

// A store left open outside Save and Restore goes with its saver and is written by nothing;
// Save, the owner's step on its normal path, writes it and says once, with the file, when it
// cannot. In both modes.
TEST_F(FormPosSaverTest, ASaverGoesWithoutWritingAndItsSaveSaysWhenItCannot)
{
    const std::string hive = dir.File("HKEY_CURRENT_USER.reg");
    const std::string blocked = dir.File("blocker");
    WriteAll(blocked, "a file, not a folder\n");
    const struct {
        bool registry;
        std::string written;
        // Makes the store unwritable; returns the file the message must name.
        std::function<std::string()> block;
    } cases[] = {
        {false, ini,
         [&] {
             // A folder where the file was: it can be neither read nor replaced.
             std::filesystem::remove(ini);
             std::filesystem::create_directory(ini);
             return ini;
         }},
        {true, hive,
         [&] {
             // Below a regular file no one, root included, can write.
             TRegistryStore::Instance().SetFolder(blocked + "/registry");
             return blocked + "/registry/HKEY_CURRENT_USER.reg";
         }},
    };
    for (const auto& c : cases) {
        const auto make = [&] {
            auto* saver = new TTarnSaver(&form);
            saver->SetIniName(ini);
            saver->SetIniSection("Open Dialog");
            saver->SetUseRegistry(c.registry);
            saver->SetRegRootKey(_CURRENT_USER);
            saver->SetRegKey("software\\quorvan\\SirvellaXL\\Open Dialog");
            saver->Saving = [saver](TObject*) { saver->saveString("Last Folder", "/plans"); };
            return saver;
        };
        WriteAll(ini, "");
        TTarnSaver* saver = make();
        // Opens the store by hand, so the typed call below is accepted without an event.
        saver->OpenFiles();
        saver->saveString("Last Folder", "/plans");
        delete saver;
        EXPECT_EQ("", ReadAll(ini)) << c.registry;
        // Holds in both passes because the registry case comes last and its own Save, further
        // down, is what creates this file.
        EXPECT_FALSE(std::filesystem::exists(hive)) << c.registry;

        saver = make();
        saver->Save();
        EXPECT_NE(std::string::npos, ReadAll(c.written).find("Last Folder")) << c.registry;
        // Blocked only after one Save has succeeded, so the failure that follows comes from the
        // block and not from the settings.
        const std::string file = c.block();
        EXPECT_EQ("Unable to write to " + file, MessageOf([&] { saver->Save(); })) << c.registry;
        delete saver;
        // In the INI case this path is now an empty folder, which must go before the next pass can
        // write a file there.
        std::filesystem::remove(ini);
    }
}

} // namespace
} // namespace tarn
