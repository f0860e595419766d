// Style sets in the takeoff window: the Style menu built from the style-set file, choosing a
// style for the current takeoff with its name in the status bar, and Edit Styles.

#include "takeoff/fAdvDigCtrl_vb.h"

#include "ui/dlgAdvStyleSet.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/TarnAdvGlowButton.h"

#include "tests/support/OverrideCursors.h"
#include "tests/support/Screenshot.h"
#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarn {
namespace {

class DigCtrlStyleSetTest : public testing_support::TakeoffEngineTest {
protected:
    DigCtrlStyleSetTest()
    {
        std::ofstream(styles, std::ios::binary)
            << "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=2\r\n"
               "  Exterior=255,12,0,2,3,3,4,EX\r\n  Interior=65280,1,2,1,4,4\r\n";
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
        window.SetUseStyles(true);
        window.SetInternalStyleFile(styles);
        Cell("A1", taArea);
    }
    // The menu's items, submenus opened, as "Set/Style".
    static std::vector<std::string> Items(QMenu* menu, const std::string& prefix = {})
    {
        std::vector<std::string> items;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const std::string text = prefix + a->text().toStdString();
            if (a->menu() != nullptr) {
                for (const std::string& sub : Items(a->menu(), text + "/"))
                    items.push_back(sub);
            } else {
                items.push_back(text);
            }
        }
        return items;
    }
    QAction* Find(QMenu* menu, const std::string& path)
    {
        for (QAction* a : menu->actions()) {
            const std::string text = a->text().toStdString();
            if (text == path)
                return a;
            if (a->menu() != nullptr && path.rfind(text + "/", 0) == 0)
                return Find(a->menu(), path.substr(text.size() + 1));
        }
        return nullptr;
    }

    std::string styles = dir.File("StyleSets.ini");
    TfrmAdvDigCtrl_VB window;
};

TEST_F(DigCtrlStyleSetTest, StyleMenuChoosesTheTakeoffsStyle)
{
    const std::vector<std::string> items = Items(window.mnuStyle);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ("Style Legend", items.back());
    QAction* interior = Find(window.mnuStyle, "Walls/Interior");
    ASSERT_NE(nullptr, interior) << ::testing::PrintToString(items);
    interior->trigger();
    EXPECT_EQ("Interior", window.sbInfo[1]->text().toStdString());
    EXPECT_EQ(4, window.StyleSetControl().StyleIndex());
    EXPECT_EQ(65280u, window.StyleSetControl().LineColor());
    EXPECT_EQ(4, engine.Style());

    EXPECT_TRUE(window.SelectStyle(3));
    EXPECT_EQ("Exterior", window.sbInfo[1]->text().toStdString());
    EXPECT_FALSE(window.SelectStyle(9));
    EXPECT_FALSE(window.SelectStyle(2)); // a set, not a style
    window.SetUseStyles(false);
    EXPECT_EQ("", window.sbInfo[1]->text().toStdString());
}

// Edit Styles is for those who may write the styles; after OK the menu is built again and the
// editor's current style is selected.
TEST_F(DigCtrlStyleSetTest, EditStylesReloadsTheMenu)
{
    window.ShareStyles = true;
    window.AllowWriting = false;
    window.SetUseStyles(true);
    EXPECT_FALSE(window.Action("actChangeStyles")->isEnabled());
    window.AllowWriting = true;
    window.SetUseStyles(true);
    EXPECT_TRUE(window.Action("actChangeStyles")->isEnabled());

    ASSERT_TRUE(window.SelectStyle(3));
    script->Push(mrOk, "Style Sets");
    window.Action("actChangeStyles")->trigger();
    EXPECT_EQ(1u, script->Asked().size());
    EXPECT_EQ("Default", window.sbInfo[1]->text().toStdString());
    EXPECT_EQ(1, engine.Style());
    EXPECT_NE(nullptr, Find(window.mnuStyle, "Walls/Exterior"));
    EXPECT_EQ("Style Legend", Items(window.mnuStyle).back());
    EXPECT_TRUE(script->Unanswered().empty());
}

// Styles restored from a backup with a colour that is no whole number: the restore is reported,
// then the line that cannot be read, each under the arrow alone, and the reload after OK
// leaves no hourglass.
TEST_F(DigCtrlStyleSetTest, RestoredStylesWithAnUnreadableColourAreToldWithoutAnHourglass)
{
    const std::string appData = dir.File("appdata");
    ::setenv("TARN_LOCAL_APPDATA_DIR", appData.c_str(), 1);
    std::filesystem::create_directories(appData + "/Quorvan/Sirvella XL");
    std::ofstream(appData + "/Quorvan/Sirvella XL/StyleSets.ini", std::ios::binary)
        << "[Default]=0\r\n  Default=red,0,0,1,2,1\r\n";

    script->Push({"Style Sets", [](QDialog& d) {
                      dynamic_cast<TdlgAdvStyleSet&>(d).btnRestore->click();
                      test::SaveTestScreenshot(d);
                      return static_cast<int>(mrOk);
                  }});
    std::vector<Qt::CursorShape> underReport{Qt::BitmapCursor};
    for (int i = 0; i < 2; ++i)
        script->Push({"", [&underReport](QDialog& d) {
                          underReport = test::OverrideCursorShapes();
                          test::SaveTestScreenshot(d);
                          return static_cast<int>(mrOk);
                      }});
    window.Action("actChangeStyles")->trigger();
    ::unsetenv("TARN_LOCAL_APPDATA_DIR");

    const std::vector<TDialogRequest>& asked = script->Asked();
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ("Restore Styles", asked[1].Caption);
    EXPECT_NE(std::string::npos, asked[2].Text.find("red")) << asked[2].Text;
    EXPECT_TRUE(script->Unanswered().empty());
    // The report's own arrow over the editor's, no hourglass under them.
    EXPECT_EQ((std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}), underReport);
    EXPECT_EQ(std::vector<Qt::CursorShape>{}, test::OverrideCursorShapes());
}

} // namespace
} // namespace tarn
