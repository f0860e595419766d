// The style tools in the window the system makes: an area takeoff with styles shows the Style
// toolbar and the palette over its dock, and the pointer entering the drawing starts the
// palette's auto-hide.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "widgets/AdvStyleSet.h"
#include "widgets/TarnAdvTreeCombo.h"

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fstream>

namespace tarn {
namespace {

using namespace testing_support;

TEST_F(OSTakeoffMultiTest, StyleToolbarAndPaletteHideOnceThePointerEntersTheDrawing)
{
    const std::string styles = dir.File("StyleSets.ini");
    std::ofstream(styles, std::ios::binary)
        << "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=2\r\n"
           "  Exterior Wall=255,12,0,2,3,3,4,EX\r\n  Interior=65280,1,2,1,4,4\r\n";
    Drawing(Tiff("plan.tif", 1700, 1100), 1);
    Cell("A1", taArea);
    window.RestoreSettings();
    window.SetUseStyles(true);
    window.SetInternalStyleFile(styles);
    window.ShowStylePalette = true;
    window.AutoHideStylePalette = false;
    Engine().SetStyle(4);
    // The window that shows the drawing has its own caption for the fill item.
    EXPECT_EQ("F&ill Style...", window.mnuFillStyle->text().toStdString());
    // Print... is reached through the application button's File menu.
    ASSERT_EQ(window.mnuFile, window.btnFile->menu());
    EXPECT_TRUE(window.mnuFile->actions().contains(window.Action("actFilePrint")));
    Step([this] {
        EXPECT_TRUE(window.atbStyle->isVisible());
        // The run starts on the takeoff's own style.
        ASSERT_NE(nullptr, window.cmbStyle->Selected());
        EXPECT_EQ("Interior", window.cmbStyle->Selected()->text().toStdString());
        EXPECT_EQ(4, Engine().Style());
        ASSERT_TRUE(window.pnlPalette->isVisible());
        window.SelectStyle(3);
        window.ApplySelectedStyle();
        QCoreApplication::processEvents();
        tarn::test::SaveScreenshot(window, "multi-style-palette");
        // With auto-hide on, entering the drawing hides the palette after its delay.
        window.AutoHideStylePalette = true;
        window.ViewerMouseEnter();
        EXPECT_TRUE(window.pnlPalette->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window.pnlPalette->isVisible(); }, 5000));
    });
    Trigger("actCancel");
    EXPECT_EQ(2, Run(taArea));
}

} // namespace
} // namespace tarn
