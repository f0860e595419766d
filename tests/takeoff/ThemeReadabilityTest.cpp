// Every text of the windows a person meets can be read under every theme the Setup offers:
// Setup on each of its pages, the Scale dialog and the takeoff window, each styled by the
// window's style as the host passes it on. Measured on the pixels of each window's grab.

#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvRoundingCombo.h"

#include "tests/support/Screenshot.h"
#include "tests/support/TextContrast.h"
#include "tests/takeoff/ControllerTestSupport.h"
#include "tests/takeoff/OSTakeoffMultiTestSupport.h"
#include "tests/takeoff/ScaleTestSupport.h"

#include <QAbstractItemView>
#include <QTabWidget>
#include <fstream>

namespace tarn {
namespace {

struct TOfferedTheme {
    const char* Name;
    TTMSStyle Style;
};

// The Setup's theme list, with the style each theme gives the windows.
constexpr TOfferedTheme kOfferedThemes[] = {
    {"Office 2013 Gray", tsOffice2013Gray},   {"Office 2013 Light Gray", tsOffice2013LightGray},
    {"Office 2013 White", tsOffice2013White}, {"Office 2016 Black", tsOffice2016Black},
    {"Office 2016 Gray", tsOffice2016Gray},   {"Office 2016 White", tsOffice2016White},
    {"Office 2019 Black", tsOffice2019Black}, {"Office 2019 Gray", tsOffice2019Gray},
    {"Office 2019 White", tsOffice2019White}, {"Windows 10", tsWindows10},
};

QString ShotName(const char* window, const char* theme, const QString& part = {})
{
    QString name = QString("readable_%1_%2").arg(window, theme).replace(' ', '_');
    return part.isEmpty() ? name : name + "_" + QString(part).replace(' ', '_');
}

// The window's texts and the captions its group boxes draw themselves.
std::vector<test::TShownText> WindowTexts(QWidget& window)
{
    std::vector<test::TShownText> texts = test::ShownTexts(window);
    for (TTarnAdvGroupBox* group : window.findChildren<TTarnAdvGroupBox*>()) {
        if (group->Caption().isEmpty() || !group->isVisible() || !group->isEnabled())
            continue;
        const QFontMetrics metrics = group->fontMetrics();
        const QRect caption(6, 0, metrics.horizontalAdvance(group->Caption()) + 8,
                            metrics.height());
        if (const QRect area = test::ShownArea(window, *group, caption); !area.isEmpty())
            texts.push_back({test::TextName(*group, group->Caption()), area});
    }
    return texts;
}

// Grabs the window, saves the picture and lists the texts it shows that cannot be read.
std::vector<std::string> Unreadable(QWidget& window, const QString& shot)
{
    ProcessMessages();
    test::SaveScreenshot(window, shot);
    const std::vector<test::TShownText> texts = WindowTexts(window);
    EXPECT_FALSE(texts.empty()) << shot.toStdString();
    return test::UnreadableTexts(window.grab().toImage(), texts);
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

class SetupThemeReadabilityTest : public testing_support::ControllerTest {};

TEST_F(SetupThemeReadabilityTest, EveryPageOfSetupIsReadableInTheWindowsStyle)
{
    Attach();
    for (const TOfferedTheme& theme : kOfferedThemes) {
        SCOPED_TRACE(theme.Name);
        window.SetTheme(theme.Style);
        TdlgAdvOSSetup_V4* form = controller.MakeSetupDialog();
        int pages = 0;
        script->Push({"Sirvella XL Setup", [&](QDialog&) {
                          for (int page = 0; page < form->pcSetup->count(); ++page) {
                              if (!form->pcSetup->isTabVisible(page))
                                  continue;
                              form->pcSetup->setCurrentIndex(page);
                              const QString tab = form->pcSetup->tabText(page);
                              SCOPED_TRACE(tab.toStdString());
                              ++pages;
                              const std::vector<std::string> unreadable =
                                  Unreadable(*form, ShotName("setup", theme.Name, tab));
                              EXPECT_EQ(std::vector<std::string>(), unreadable)
                                  << Joined(unreadable);
                          }
                          return static_cast<int>(mrCancel);
                      }});
        EXPECT_EQ(mrCancel, controller.Digitize_Setup());
        controller.FreeSetupDialog();
        EXPECT_GE(pages, 5);
    }
}

class ScaleThemeReadabilityTest : public testing_support::ScaleDialogTest<TTarnAdvScaleDlg_v2> {};

TEST_F(ScaleThemeReadabilityTest, ScaleDialogIsReadableInTheWindowsStyle)
{
    QWidget host;
    TAdvFormStyler styler(&host);
    dialog.FormStyler = &styler;
    for (const TOfferedTheme& theme : kOfferedThemes) {
        SCOPED_TRACE(theme.Name);
        styler.SetStyle(theme.Style);
        Load(1, "1/4\"", 48);
        std::vector<std::string> unreadable{"not shown"};
        script->Push(WhenShown([&](QDialog& d) {
            unreadable = Unreadable(d, ShotName("scale", theme.Name));
            return static_cast<int>(mrCancel);
        }));
        dialog.Execute();
        EXPECT_EQ(std::vector<std::string>(), unreadable) << Joined(unreadable);
    }
}

class TakeoffThemeReadabilityTest : public testing_support::OSTakeoffMultiTest {};

TEST_F(TakeoffThemeReadabilityTest, TakeoffWindowIsReadableInEveryStyle)
{
    std::ofstream(ini) << "[Main]\r\nShow Rounding Toolbar=1\r\n";
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    for (const TOfferedTheme& theme : kOfferedThemes) {
        SCOPED_TRACE(theme.Name);
        window.SetTheme(theme.Style);
        Cell("A1", taContLine);
        std::vector<std::string> unreadable{"not shown"}, unreadableList{"not shown"};
        Step([&] {
            EXPECT_TRUE(window.cmbRounding->isVisible() && window.cmbRounding->isEnabled());
            unreadable = Unreadable(window, ShotName("takeoff", theme.Name));
            // The rounding box's list as it drops down.
            window.cmbRounding->showPopup();
            QWidget& list = *window.cmbRounding->view()->window();
            unreadableList = Unreadable(list, ShotName("takeoff", theme.Name, "rounding list"));
            window.cmbRounding->hidePopup();
        });
        Trigger("actCancel");
        Run(taContLine);
        EXPECT_EQ(std::vector<std::string>(), unreadable) << Joined(unreadable);
        EXPECT_EQ(std::vector<std::string>(), unreadableList) << Joined(unreadableList);
    }
}

} // namespace
} // namespace tarn
