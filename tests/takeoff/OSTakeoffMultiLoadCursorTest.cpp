// The hourglass of a drawing load in the takeoff window: the loaders the window calls show and
// take away cursors of their own while the window's hourglass stays until its load ends, and
// no override cursor is left once the request is over, whether the drawing loaded or not.

#include "tests/takeoff/OSTakeoffMultiCADTestSupport.h"

#include "display/TarnCursors.h"

#include "tests/support/OverrideCursors.h"
#include "tests/support/Screenshot.h"

#include <QDialog>

namespace tarn::testing_support {
namespace {

using Shapes = std::vector<Qt::CursorShape>;

TEST_F(OSTakeoffMultiCADTest, ALoadKeepsTheWindowsHourglassAndLeavesNoCursorBehind)
{
    const struct {
        const char* name;
        std::function<std::string()> write;
        // The message the load shows part-way, after or inside the loader's own hourglass.
        TDialogRequest message;
        // The window's hourglass at the bottom, then the loader's while it runs, then the
        // arrows of the message and of its box.
        Shapes underMessage;
        bool runs;
    } cases[] = {
        {"a drawing cut short",
         [this] {
             WriteCutDxf(dir.File("cut.dxf"));
             return dir.File("cut.dxf");
         },
         {"Open Drawing", "The drawing file ends before its end marker; it may be incomplete: " +
                              dir.File("cut.dxf")},
         {Qt::WaitCursor, Qt::ArrowCursor, Qt::ArrowCursor},
         true},
        {"a drawing that cannot be read",
         [this] {
             WriteAll(dir.File("plan.dwg"), "AC1032 not read here");
             return dir.File("plan.dwg");
         },
         {"Error Opening Drawing", ""},
         {Qt::WaitCursor, Qt::WaitCursor, Qt::ArrowCursor, Qt::ArrowCursor},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->Clear();
        const std::string file = c.write();
        // The stack under the message, and under every other dialog the load shows.
        std::vector<std::pair<std::string, Shapes>> shown;
        for (int i = 0; i < 4; ++i)
            script->Push({"", [&shown](QDialog& dialog) {
                              shown.emplace_back(dialog.windowTitle().toStdString(),
                                                 test::OverrideCursorShapes());
                              test::SaveTestScreenshot(dialog);
                              return static_cast<int>(mrOk);
                          }});
        Shapes running{Qt::BitmapCursor};
        RunOn(file, 0, "A1", taArea, [&] {
            running = test::OverrideCursorShapes();
            test::SaveTestScreenshot(window);
        });
        steps.Clear();

        ASSERT_FALSE(script->Asked().empty());
        EXPECT_EQ(c.message.Caption, script->Asked().front().Caption);
        if (!c.message.Text.empty()) {
            EXPECT_EQ(c.message.Text, script->Asked().front().Text);
        }
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(c.underMessage, shown.front().second) << shown.front().first;
        if (c.runs) {
            EXPECT_EQ(Shapes{}, running) << "the window works without an hourglass";
        }
        EXPECT_EQ(Shapes{}, test::OverrideCursorShapes());
        EXPECT_EQ(crDefault, ScreenCursor());
    }
}

} // namespace
} // namespace tarn::testing_support
