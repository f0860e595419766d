// Every text of the windows a person meets can be read under every theme the Setup offers:
// Setup on each of its pages, the Scale dialog and the takeoff window, each styled by the
// window's style as the host passes it on. Every window of a theme has one body colour and one
// field colour (edits, spin boxes, drop-down boxes and their lists, list boxes), and the Help
// buttons' life ring reads as a ring. Measured on the pixels of each window's grab.

#include "files/dlgAdvNoFile.h"
#include "files/dlgAdvSelPageL.h"
#include "files/dlgAdvUpdateDrawing.h"
#include "files/dlgResolve.h"
#include "files/dlgXRefs.h"
#include "model/TarnBaseConst.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TarnAdvScaleDlg_CAD.h"
#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "takeoff/dlgAdvGetFactor.h"
#include "takeoff/dlgAdvGetFactorCAD.h"
#include "takeoff/dlgAdvRotate.h"
#include "takeoff/dlgAdvSaveDrawing.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "takeoff/dlgAdvScale_cad.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"
#include "ui/TarnStyleExample.h"
#include "ui/dlgAdvAnnotate.h"
#include "ui/dlgAdvFillStyle.h"
#include "ui/dlgAdvLineStyle.h"
#include "ui/dlgAdvMargins.h"
#include "ui/dlgAdvPrintOptions.h"
#include "ui/dlgAdvShortcutChange.h"
#include "ui/dlgColorSelect.h"
#include "ui/frmAdvTitle.h"
#include "widgets/FormStyler.h"
#include "widgets/TMSStyle.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvTreeCombo.h"
#include "widgets/dlgAdvBusy.h"
#include "widgets/dlgAdvMessage.h"

#include "tests/support/Screenshot.h"
#include "tests/support/TextContrast.h"
#include "tests/takeoff/ControllerTestSupport.h"
#include "tests/takeoff/OSTakeoffMultiTestSupport.h"
#include "tests/takeoff/ScaleTestSupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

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

// The colour a person sees on most of the area: its background.
QColor Commonest(const QImage& grab, const QRect& area)
{
    return test::MeasureText(grab, area).Background;
}

// The commonest colour of a panel's own pixels, those none of its children covers.
QColor OwnColour(const QImage& grab, QWidget& window, QWidget& panel)
{
    QRegion own(QRect(panel.mapTo(&window, QPoint(0, 0)), panel.size()));
    for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            own -= QRect(child->mapTo(&window, QPoint(0, 0)), child->size());
    std::map<QRgb, int> counts;
    for (const QRect& r : own)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++counts[grab.pixel(x, y) | 0xFF000000u];
    if (counts.empty())
        return {};
    return QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first);
}

bool NearColour(const QColor& a, const QColor& b)
{
    constexpr int kTolerance = 6;
    return std::abs(a.red() - b.red()) <= kTolerance &&
           std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

std::string ColourName(const QColor& c)
{
    return c.name().toStdString();
}

// Fields whose own colours a style gives them: the drop-down boxes of the two grey styles, and
// Setup's theme list, whose text keeps the system's colour under the dark styles and so its
// background too.
bool OwnFieldColour(const QWidget& field, TTMSStyle style)
{
    if (qobject_cast<const TTarnAdvComboBox*>(&field) != nullptr &&
        (style == tsOffice2016Gray || style == tsOffice2019Gray))
        return true;
    return field.objectName() == "lbThemes" &&
           (style == tsOffice2016Gray || style == tsOffice2016Black || style == tsOffice2019Gray ||
            style == tsOffice2019Black);
}

// Where a person types or picks a value: edits, spin boxes, drop-down boxes, lists.
std::vector<QWidget*> Fields(QWidget& window)
{
    std::vector<QWidget*> fields;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        QWidget* parent = w->parentWidget();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (qobject_cast<QAbstractSpinBox*>(parent) == nullptr &&
                qobject_cast<QComboBox*>(parent) == nullptr)
                fields.push_back(edit);
        } else if (qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
                   qobject_cast<QComboBox*>(w) != nullptr) {
            fields.push_back(w);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w);
                   view != nullptr && qobject_cast<QHeaderView*>(view) == nullptr &&
                   qobject_cast<QComboBox*>(parent) == nullptr &&
                   !view->parentWidget()->inherits("QComboBoxPrivateContainer")) {
            fields.push_back(view->viewport());
        }
    }
    return fields;
}

// The body and field colours that differ from the style's: the body measured on the own pixels
// of `bodyPanel` when given, else on `body` (the whole window when empty), each field inside its
// frame.
std::vector<std::string> ColourFaults(QWidget& window, TTMSStyle style, QRect body = {},
                                      QWidget* bodyPanel = nullptr)
{
    ProcessMessages();
    const QImage grab = window.grab().toImage();
    const QPalette expected = StylePalette(style);
    std::vector<std::string> faults;
    const QColor shownBody = bodyPanel != nullptr
                                 ? OwnColour(grab, window, *bodyPanel)
                                 : Commonest(grab, body.isEmpty() ? grab.rect() : body);
    if (!NearColour(shownBody, expected.color(QPalette::Window)))
        faults.push_back("body " + ColourName(shownBody) + ", not " +
                         ColourName(expected.color(QPalette::Window)));
    for (QWidget* field : Fields(window)) {
        const QWidget* named = qobject_cast<QAbstractItemView*>(field->parentWidget()) != nullptr
                                   ? field->parentWidget()
                                   : field;
        if (OwnFieldColour(*named, style))
            continue;
        const QRect area = test::ShownArea(window, *field, field->rect().adjusted(3, 3, -3, -3));
        if (area.width() < 4 || area.height() < 4)
            continue;
        const QColor shown = Commonest(grab, area);
        if (!NearColour(shown, expected.color(QPalette::Base)))
            faults.push_back(test::TextName(*named, "") + ": field " + ColourName(shown) +
                             ", not " + ColourName(expected.color(QPalette::Base)));
    }
    return faults;
}

// Help buttons whose life ring does not read as a ring on their face: the ring shows at the
// top, bottom, left and right of its middle.
std::vector<std::string> HelpIconFaults(QWidget& window)
{
    ProcessMessages();
    const QImage grab = window.grab().toImage();
    std::vector<std::string> faults;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() != "Help" || button->icon().isNull() || !button->isVisible())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QSize icon = button->iconSize();
        const int label = icon.width() + 4 + button->fontMetrics().horizontalAdvance(option.text);
        const QRect local(contents.x() + (contents.width() - label) / 2,
                          contents.y() + (contents.height() - icon.height()) / 2, icon.width(),
                          icon.height());
        const QRect iconArea(button->mapTo(&window, local.topLeft()), local.size());
        const QColor face = Commonest(
            grab,
            QRect(button->mapTo(&window, QPoint(0, 0)), button->size()).adjusted(3, 3, -3, -3));
        const QPoint middle = iconArea.center();
        const int r = icon.width() / 2;
        const auto inkToward = [&](int dx, int dy) {
            for (int step = r / 2; step <= r; ++step) {
                const QPoint p = middle + QPoint(dx * step, dy * step);
                if (grab.rect().contains(p) &&
                    test::ContrastRatio(QColor::fromRgb(grab.pixel(p)), face) >= 2)
                    return true;
            }
            return false;
        };
        for (const auto& [name, dx, dy] : {std::tuple{"top", 0, -1}, std::tuple{"bottom", 0, 1},
                                           std::tuple{"left", -1, 0}, std::tuple{"right", 1, 0}})
            if (!inkToward(dx, dy))
                faults.push_back(test::TextName(*button, button->text()) + ": no ring at its " +
                                 name + " on " + ColourName(face));
    }
    return faults;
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
        script->Push(
            {"Sirvella XL Setup", [&](QDialog&) {
                 for (int page = 0; page < form->pcSetup->count(); ++page) {
                     if (!form->pcSetup->isTabVisible(page))
                         continue;
                     form->pcSetup->setCurrentIndex(page);
                     const QString tab = form->pcSetup->tabText(page);
                     SCOPED_TRACE(tab.toStdString());
                     ++pages;
                     const std::vector<std::string> unreadable =
                         Unreadable(*form, ShotName("setup", theme.Name, tab));
                     EXPECT_EQ(std::vector<std::string>(), unreadable) << Joined(unreadable);
                     QWidget& shown = *form->pcSetup->currentWidget();
                     const std::vector<std::string> colours = ColourFaults(
                         *form, theme.Style, QRect(shown.mapTo(form, QPoint(0, 0)), shown.size()));
                     EXPECT_EQ(std::vector<std::string>(), colours) << Joined(colours);
                     const std::vector<std::string> help = HelpIconFaults(*form);
                     EXPECT_EQ(std::vector<std::string>(), help) << Joined(help);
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
        std::vector<std::string> unreadable{"not shown"}, colours, help;
        script->Push(WhenShown([&](QDialog& d) {
            unreadable = Unreadable(d, ShotName("scale", theme.Name));
            colours = ColourFaults(d, theme.Style);
            help = HelpIconFaults(d);
            return static_cast<int>(mrCancel);
        }));
        dialog.Execute();
        EXPECT_EQ(std::vector<std::string>(), unreadable) << Joined(unreadable);
        EXPECT_EQ(std::vector<std::string>(), colours) << Joined(colours);
        EXPECT_EQ(std::vector<std::string>(), help) << Joined(help);
    }
}

class TakeoffThemeReadabilityTest : public testing_support::OSTakeoffMultiTest {
protected:
    // The window's body is measured on its toolbars, beside the drawing.
    std::vector<std::string> TakeoffColourFaults(TTMSStyle style)
    {
        QRect bars;
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            if (bar->isVisible())
                bars |= QRect(bar->mapTo(&window, QPoint(0, 0)), bar->size());
        return ColourFaults(window, style, bars);
    }
};

TEST_F(TakeoffThemeReadabilityTest, TakeoffWindowIsReadableInEveryStyle)
{
    std::ofstream(ini) << "[Main]\r\nShow Rounding Toolbar=1\r\n";
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    for (const TOfferedTheme& theme : kOfferedThemes) {
        SCOPED_TRACE(theme.Name);
        window.SetTheme(theme.Style);
        Cell("A1", taContLine);
        std::vector<std::string> unreadable{"not shown"}, unreadableList{"not shown"}, colours;
        Step([&] {
            EXPECT_TRUE(window.cmbRounding->isVisible() && window.cmbRounding->isEnabled());
            unreadable = Unreadable(window, ShotName("takeoff", theme.Name));
            colours = TakeoffColourFaults(theme.Style);
            // The rounding box's list as it drops down.
            window.cmbRounding->showPopup();
            QWidget& list = *window.cmbRounding->view()->window();
            unreadableList = Unreadable(list, ShotName("takeoff", theme.Name, "rounding list"));
            const QColor listColour =
                Commonest(list.grab().toImage(), list.rect().adjusted(2, 2, -2, -2));
            if (!NearColour(listColour, StylePalette(theme.Style).color(QPalette::Base)))
                colours.push_back("rounding list " + ColourName(listColour));
            window.cmbRounding->hidePopup();
        });
        Trigger("actCancel");
        Run(taContLine);
        EXPECT_EQ(std::vector<std::string>(), unreadable) << Joined(unreadable);
        EXPECT_EQ(std::vector<std::string>(), unreadableList) << Joined(unreadableList);
        EXPECT_EQ(std::vector<std::string>(), colours) << Joined(colours);
    }
}

// With style sets, the style bar takes the theme's colours as well: its body and the style tree
// box; the style sample stays a picture on white paper.
TEST_F(TakeoffThemeReadabilityTest, TheStyleBarTakesTheThemesColours)
{
    const std::string styles = dir.File("StyleSets.ini");
    std::ofstream(styles, std::ios::binary)
        << "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=2\r\n"
           "  Exterior=255,12,0,2,3,3,4,EX\r\n  Interior=65280,1,2,1,4,4\r\n";
    window.SetUseStyles(true);
    window.SetInternalStyleFile(styles);
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    for (const TOfferedTheme& theme : kOfferedThemes) {
        SCOPED_TRACE(theme.Name);
        window.SetTheme(theme.Style);
        Cell("A1", taContLine);
        std::vector<std::string> colours{"not shown"};
        Step([&] {
            test::SaveScreenshot(window, ShotName("takeoff_styles", theme.Name));
            colours = TakeoffColourFaults(theme.Style);
            // The style sample shows the style's point and fill as they are drawn on a
            // drawing: on white paper, whatever the theme.
            const QImage grab = window.grab().toImage();
            QWidget& sample = *window.StyleExample;
            const QColor paper = Commonest(
                grab,
                QRect(sample.mapTo(&window, QPoint(0, 0)), sample.size()).adjusted(2, 2, -2, -2));
            if (paper != QColor(Qt::white))
                colours.push_back("style sample " + ColourName(paper));
        });
        Trigger("actCancel");
        Run(taContLine);
        EXPECT_EQ(std::vector<std::string>(), colours) << Joined(colours);
    }
}

// The other windows a person meets during takeoffs, opening drawings and styling them: the
// CAD unit dialog, notices, the busy window, the factor, distance, rotation and save questions,
// the missing-file and page dialogs, and the colour, fill, line, annotation, print and title
// dialogs, each styled by the window's style.
class DialogThemeColoursTest : public testing_support::DialogTest {};

TEST_F(DialogThemeColoursTest, EveryDialogHasTheStylesBodyAndFieldColours)
{
    using TMake = std::function<std::unique_ptr<QDialog>(TTMSStyle)>;
    // Dialogs whose main panel is a picture (a page preview, hatch samples on white paper)
    // show their body on the button panel, around its buttons and the selected sample.
    const std::vector<std::string> pictures{"select_page", "fill_style"};
    const auto form = []<class TForm>(TForm*) -> TMake {
        return [](TTMSStyle style) -> std::unique_ptr<QDialog> {
            auto form = std::make_unique<TForm>();
            form->SetTheme(style);
            return form;
        };
    };
    const std::vector<std::pair<const char*, TMake>> dialogs{
        {"cad_unit",
         [](TTMSStyle style) -> std::unique_ptr<QDialog> {
             auto form = std::make_unique<TdlgAdvScale_cad>();
             form->SetTheme(style);
             form->SetUnits(1);
             return form;
         }},
        {"notice",
         [](TTMSStyle style) -> std::unique_ptr<QDialog> {
             auto form = std::make_unique<TdlgAdvMessage>();
             form->SetTheme(style);
             form->SetButtonSet({mbYes, mbNo});
             form->SetMessage("Save changes to plan.pdf?");
             return form;
         }},
        {"busy",
         [](TTMSStyle style) -> std::unique_ptr<QDialog> {
             auto form = std::make_unique<TdlgAdvBusy>();
             form->SetTheme(style);
             form->SetCancelVisible(true);
             form->SetStatusMessage("Loading plan.pdf.");
             return form;
         }},
        {"factor", form(static_cast<TdlgAdvGetFactor*>(nullptr))},
        {"cad_factor", form(static_cast<TdlgAdvGetFactorCAD*>(nullptr))},
        {"distance", form(static_cast<TdlgAdvScaleDist*>(nullptr))},
        {"rotate", form(static_cast<TdlgAdvRotate*>(nullptr))},
        {"save_drawing", form(static_cast<Tdlg_AdvSaveDrawing*>(nullptr))},
        {"no_file", form(static_cast<TdlgAdvNoFile*>(nullptr))},
        {"update_drawing", form(static_cast<TdlgAdvUpdateDrawing*>(nullptr))},
        {"resolve", form(static_cast<TdlgResolve*>(nullptr))},
        {"xrefs", form(static_cast<Tdlg_XRefs*>(nullptr))},
        {"select_page", form(static_cast<TdlgAdvSelPageL*>(nullptr))},
        {"colour", form(static_cast<Tdlg_SelectColor*>(nullptr))},
        {"fill_style", form(static_cast<TdlgAdvFillStyle*>(nullptr))},
        {"line_style", form(static_cast<TdlgAdvLineStyle*>(nullptr))},
        {"annotate", form(static_cast<TdlgAdvAnnotate*>(nullptr))},
        {"shortcut", form(static_cast<TdlgAdvShortcutChange*>(nullptr))},
        {"print_options", form(static_cast<TdlgAdvPrintOptions*>(nullptr))},
        {"margins", form(static_cast<TdlgAdvMargins*>(nullptr))},
        {"title", form(static_cast<TfrmAdvTitle*>(nullptr))},
    };
    for (const TOfferedTheme& theme : kOfferedThemes) {
        SCOPED_TRACE(theme.Name);
        for (const auto& [name, make] : dialogs) {
            SCOPED_TRACE(name);
            std::unique_ptr<QDialog> dialog = make(theme.Style);
            // Each remembers its place in the settings file, as its owner gives it one.
            if (auto* form = dynamic_cast<TdlgAdvBaseNP*>(dialog.get()))
                form->SetINIFile(ini);
            QWidget* buttons = nullptr;
            if (std::find(pictures.begin(), pictures.end(), name) != pictures.end())
                buttons = static_cast<TdlgAdvBasePanelNP&>(*dialog).pnlButtons;
            std::vector<std::string> colours{"not shown"}, help;
            const auto measure = [&](QDialog& shown) {
                test::SaveScreenshot(shown, ShotName(name, theme.Name));
                colours = ColourFaults(shown, theme.Style, {}, buttons);
                help = HelpIconFaults(shown);
                return static_cast<int>(mrCancel);
            };
            if (std::string(name) == "busy") {
                // Shown while work runs, never asked.
                dialog->show();
                ProcessMessages();
                measure(*dialog);
                dialog->hide();
            } else {
                script->Push(WhenShown(measure));
                ExecModal(*dialog);
            }
            EXPECT_EQ(std::vector<std::string>(), colours) << Joined(colours);
            EXPECT_EQ(std::vector<std::string>(), help) << Joined(help);
        }
    }
}

} // namespace
} // namespace tarn
