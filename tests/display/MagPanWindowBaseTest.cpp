/*
 * Checks the floating window component and its form together: closing, saved size, layout, resize
 * timer and window flags. The fixture points the component at a settings file in a temporary
 * folder and at a sink that collects posted messages; Show makes the component create its form and
 * waits until it is on screen. Hiding through the component frees the form, so a form pointer from
 * Show is valid only until the next SetVisible(false). Posted messages arrive only when the event
 * loop runs, which is why the tests call processEvents before they look at the sink.
 */
#include "display/AdvTrackBar.h"
#include "display/PostedMessage.h"
#include "display/TarnAdvMagPan_Base.h"
#include "display/frmAdvMagPan_Base.h"
#include "tests/platform/settings/TempFolder.h"
#include "widgets/AdvPanel.h"
#include "widgets/ScreenInfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::TempFolder;
using testing_support::WriteAll;

// A flavour as the real ones are built: the form exists only while shown.
class TTestMagPan : public TTarnAdvMagPan_Base {
public:
    using TTarnAdvMagPan_Base::TTarnAdvMagPan_Base;
    // Hides here, because once the base destructor runs a virtual call no longer reaches this
    // class's HideWindow, the one that frees the form. The qualified name states that this version
    // is meant.
    ~TTestMagPan() override { TTestMagPan::HideWindow(); }
    void ShowWindow() override
    {
        // CloseWindow leaves the form in place, so it is reused here; creating another would
        // overwrite fForm and lose the first.
        if (PanWindow() == nullptr)
            fForm = new TfrmAdvMagPan_Base(Owner());
        TTarnAdvMagPan_Base::ShowWindow();
        PanWindow()->show();
    }
    void HideWindow() override
    {
        // The base does its part while the form still exists; only then is the form closed and
        // freed. This close must not count as one by the user, which
        // ClosingByTheProgramPostsNothing checks.
        TTarnAdvMagPan_Base::HideWindow();
        if (TfrmAdvMagPan_Base* form = PanWindow()) {
            form->close();
            FreeForm();
        }
    }
};

// Counts the window messages posted to it.
class MessageSink : public QObject {
public:
    std::vector<int> messages;
    bool event(QEvent* e) override
    {
        // Everything except the closed message goes to QObject, so ordinary events keep working.
        // The type test is also what makes the cast below valid.
        if (e->type() != TPostedMessage::EventType(kMagPanClosedMessage))
            return QObject::event(e);
        auto* m = static_cast<TPostedMessage*>(e);
        EXPECT_EQ(m->WParam, 0);
        EXPECT_EQ(m->LParam, 0);
        messages.push_back(m->Msg);
        return true;
    }
};

// Members are destroyed in reverse order, so the settings folder and the owner widget outlast the
// window component, whose destructor may still have a form to hide and free.
class MagPanWindowBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.SetINIFile(settings.File("Tarn.ini"));
        window.SetINISection("Mag Window");
        window.SetMessageHandle(&sink);
        window.SetAllowCloseButton(true);
        window.Caption = "Plan A Mag Window";
    }
    // Returns null after a recorded failure instead of stopping, because a fatal gtest assertion
    // cannot be used in a function that returns a value. Callers that use the form assert on it
    // first.
    TfrmAdvMagPan_Base* Show()
    {
        window.SetVisible(true);
        TfrmAdvMagPan_Base* form = window.PanWindow();
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }

    ScopedScreenMetrics screen{TScreenMetrics{}};
    TempFolder settings;
    QWidget owner;
    TTestMagPan window{&owner};
    MessageSink sink;
};

TEST_F(MagPanWindowBaseTest, ClosingByTheUserPostsTheMessageOnceAndLater)
{
    TfrmAdvMagPan_Base* form = Show();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Plan A Mag Window");
    // Closes the form directly, not through the component, which is how a close by the user looks
    // to the component.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(sink.messages.empty()); // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.messages, std::vector<int>{0x420});
    // Message numbers are offset from QEvent::User, so the type the sink compares with is
    // QEvent::User + 0x420.
    EXPECT_EQ(TPostedMessage::EventType(0x420), QEvent::User + 0x420);
    // The owner answers by hiding the window through the component.
    window.SetVisible(false);
    // Runs the loop again, so that a second message caused by the hiding would be delivered and
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_FALSE(window.Visible());
}

TEST_F(MagPanWindowBaseTest, ClosingByTheProgramPostsNothing)
{
    Show();
    window.SetVisible(false);
    EXPECT_EQ(window.PanWindow(), nullptr);
    ASSERT_NE(Show(), nullptr);
    window.CloseWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink.messages.empty());
    // CloseWindow keeps the form and takes its size as the saved size.
    ASSERT_NE(window.PanWindow(), nullptr);
    EXPECT_FALSE(window.PanWindow()->isVisible());
    // Read before the next line frees the form.
    const int w = window.PanWindow()->width();
    window.SetVisible(false);
    EXPECT_EQ(window.SavedWidth(), w);
}

TEST_F(MagPanWindowBaseTest, SavedSizeReadsTheFormWhileItExists)
{
    // -1 means that no size has been stored.
    EXPECT_EQ(window.SavedWidth(), -1);
    EXPECT_EQ(window.SavedHeight(), -1);
    TfrmAdvMagPan_Base* form = Show();
    ASSERT_NE(form, nullptr);
    form->resize(333, 222);
    EXPECT_EQ(window.SavedWidth(), 333);
    EXPECT_EQ(window.SavedHeight(), 222);
    window.SetVisible(false);
    EXPECT_EQ(window.SavedWidth(), -1); // hiding frees the form; the stored value stays
}

TEST_F(MagPanWindowBaseTest, SavedSizeIsAppliedAtActivationLessTheCaption)
{
    // The 28 pixels are taken off when there is no stored placement or it is marked as adjusted:
    // 300 becomes 272. With Height Adjusted=0 the height stays 300. The stored 200 by 150 never
    // shows, because the size set on the component wins.
    const struct {
        const char* name;
        const char* section; // settings text, empty for none
        int height;
    } cases[] = {
        {"first placement", "", 300 - 28},
        {"height adjusted",
         "[Mag Window]\r\nTop=10\r\nLeft=10\r\nWidth=200\r\nHeight=150\r\n"
         "Height Adjusted=1\r\n",
         300 - 28},
        {"stored unadjusted",
         "[Mag Window]\r\nTop=10\r\nLeft=10\r\nWidth=200\r\nHeight=150\r\n"
         "Height Adjusted=0\r\n",
         300},
    };
    for (const auto& c : cases) {
        WriteAll(settings.File("Tarn.ini"), c.section);
        window.SetSavedWidth(400);
        window.SetSavedHeight(300);
        TfrmAdvMagPan_Base* form = Show();
        ASSERT_NE(form, nullptr) << c.name;
        EXPECT_EQ(form->width(), 400) << c.name;
        EXPECT_EQ(form->height(), c.height) << c.name;
        // Frees the form, so the next case builds a new one and reads its own settings text.
        window.SetVisible(false);
    }
}

TEST_F(MagPanWindowBaseTest, TrackBarPanelFollowsTheWindowWidth)
{
    TfrmAdvMagPan_Base* form = Show();
    ASSERT_NE(form, nullptr);
    for (int width : {320, 200}) {
        form->resize(width, 200);
        QCoreApplication::processEvents();
        const int panel = form->Panel1->width();
        // The bar starts 16 pixels beyond the label's width and ends 8 pixels before the panel's
        // right edge. With a label of 40 and a panel of 320 that gives x 56 and width 256. A panel
        // narrower than 240 gets Frequency 10 instead of 5.
        EXPECT_EQ(form->TrackBar1->x(), form->Label1->width() + 16) << width;
        EXPECT_EQ(form->TrackBar1->width(), panel - form->TrackBar1->x() - 8) << width;
        EXPECT_EQ(form->TrackBar1->Frequency(), panel >= 240 ? 5 : 10) << width;
        EXPECT_EQ(form->Panel1->height(), 26);
        EXPECT_EQ(form->Panel1->y() + 26, form->Panel1->parentWidget()->height());
    }
    EXPECT_EQ(form->Label1->text(), "Zoom:");
}

TEST_F(MagPanWindowBaseTest, ResizingRestartsTheResizeTimer)
{
    TfrmAdvMagPan_Base form;
    EXPECT_TRUE(form.timResize().Enabled()); // running from creation
    // Elapse runs the timer's action at once, without the wait of a second. It leaves the timer
    // stopped, so finding it enabled later shows that something after this point started it.
    form.timResize().Elapse();
    EXPECT_FALSE(form.timResize().Enabled());
    form.show();
    form.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.timResize().Enabled());
    EXPECT_EQ(form.timResize().Interval(), 1000);
}

TEST_F(MagPanWindowBaseTest, CloseButtonFollowsAllowCloseButton)
{
    TfrmAdvMagPan_Base* form = Show();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    window.SetAllowCloseButton(false);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    // Qt hides a visible widget when its window flags change, so the component has to show the
    // form again.
    EXPECT_TRUE(form->isVisible()); // still shown after the change of flags
}

TEST_F(MagPanWindowBaseTest, WithoutASettingsFileTheWindowStillShows)
{
    window.SetINIFile("");
    TfrmAdvMagPan_Base* form = Show();
    ASSERT_NE(form, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
}

} // namespace
} // namespace tarn
