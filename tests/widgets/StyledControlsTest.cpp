/*
 * Drives the styled form controls directly, without showing a window, and compares what they
 * report, or the pixels they paint, with fixed values. A test usually builds a control, gives it a
 * style, unit, text or position, and reads the result back through its getters. Painting tests
 * call DrawItem on an image in memory and probe single pixels. Where the result depends on the
 * user's separators or the screen's resolution, a scoped object sets these before the control is
 * used. The widgets need a QApplication that exists before the tests run.
 */
#include "Components/oem/FormatSettings.h"
#include "platform/qt/QtConvert.h"
#include "widgets/FormStyler.h"
#include "widgets/PanelStyler.h"
#include "widgets/ScreenInfo.h"
#include "widgets/StyleColors.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvNegLabel.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvRoundingCombo.h"
#include "widgets/TarnAdvStyleComboBox.h"
#include "widgets/TarnAdvToolbar.h"
#include "widgets/TarnAdvTreeCombo.h"
#include "widgets/TarnAdvUpDown.h"
#include "widgets/TarnImageListBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn {
namespace {

// Gives the item texts in list order, so that one comparison covers content, order and count.
std::vector<std::string> ItemsOf(const QComboBox& combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo.count(); ++i)
        out.push_back(combo.itemText(i).toStdString());
    return out;
}

// The order here is the list position, which is not the rounding code: 8" stands at position 3 but
// has code 5.
const std::vector<std::string> kFeetAndInches = {"None", "2'",  "1'",  "8\"",
                                                 "6\"",  "4\"", "3\"", "1\""};
// In the metric list the position and the rounding code are the same number, 0 to 4.
const std::vector<std::string> kMetric = {"None", "1m", "50cm", "10cm", "1cm"};

TEST(RoundingComboTest, ListsFollowTheUnits)
{
    TTarnAdvRoundingCombo combo;
    combo.LoadList(2);
    EXPECT_EQ(kMetric, ItemsOf(combo));
    EXPECT_EQ(2, combo.Units());
    // Index 3 differs from the 0 that a freshly filled list selects, so a needless refill would
    // show.
    combo.setCurrentIndex(3);
    combo.LoadList(2);
    EXPECT_EQ(3, combo.currentIndex()) << "the same units keep the selection";
    // Unit numbers 0 and 7 both end in the feet list and report unit 1, while Tag keeps the number
    // as it was passed.
    for (int units : {0, 7}) {
        // Going back to metric first makes the next call change the list; otherwise the pass for 7
        // would start with the feet list already loaded.
        combo.LoadList(2);
        combo.LoadList(units);
        EXPECT_EQ(kFeetAndInches, ItemsOf(combo)) << units;
        EXPECT_EQ(1, combo.Units()) << units;
        EXPECT_EQ(units, combo.Tag);
        EXPECT_EQ(0, combo.currentIndex());
    }
    // LoadUnitList does not turn an unknown number into feet: 9 leaves just "None" and is reported
    // as 9, while 3 gives the feet list.
    combo.LoadUnitList(9);
    EXPECT_EQ((std::vector<std::string>{"None"}), ItemsOf(combo));
    EXPECT_EQ(9, combo.Units());
    combo.LoadUnitList(3);
    EXPECT_EQ(kFeetAndInches, ItemsOf(combo));
}

TEST(RoundingComboTest, RoundingCodesMapToListPositionsBothWays)
{
    TTarnAdvRoundingCombo combo;
    combo.LoadList(1);
    // The rows follow the list order, so the codes jump: code 7 selects position 1 and code 1
    // selects position 2. Reading Rounding back proves the reverse mapping for the same row.
    struct Case {
        int code;
        const char* item;
    } feet[] = {{0, "None"}, {7, "2'"},  {1, "1'"},  {5, "8\""},
                {2, "6\""},  {3, "4\""}, {4, "3\""}, {6, "1\""}};
    for (const Case& c : feet) {
        combo.SetRounding(c.code);
        EXPECT_EQ(c.item, combo.currentText().toStdString()) << c.code;
        EXPECT_EQ(c.code, combo.Rounding()) << c.code;
    }
    // A code without an item falls back to position 0, "None".
    combo.SetRounding(9);
    EXPECT_EQ(0, combo.currentIndex());
    combo.LoadList(2);
    const char* metric[] = {"None", "1m", "50cm", "10cm", "1cm"};
    for (int code = 0; code <= 4; ++code) {
        combo.SetRounding(code);
        EXPECT_EQ(metric[code], combo.currentText().toStdString()) << code;
        EXPECT_EQ(code, combo.Rounding());
    }
}

TEST(AdvEditTest, RangeCheckFollowsTheKindCheck)
{
    // Fixes the point as decimal separator, so "4.5" and "0.99" are read the same way on any
    // machine.
    ScopedFormatSettings fs(TFormatSettings{'.', ','});
    TTarnAdvEdit edit;
    edit.MinMaxEnable = true;
    edit.MinValue = 1;
    edit.MaxValue = 4;
    // With the range check on, even an etString text must be a number from 1 to 4, both limits
    // included: "1" and "4" pass, "0.99", "4.5", "abc" and the empty text fail. "2.5" lies in the
    // range, yet etNumeric refuses it because that kind takes whole numbers.
    struct Case {
        TAdvEditType type;
        const char* text;
        bool valid;
    } cases[] = {
        {etString, "4", true},    {etString, "1", true},     {etString, "4.5", false},
        {etString, "abc", false}, {etString, "0.99", false}, {etString, "", false},
        {etFloat, "2.5", true},   {etNumeric, "2.5", false}, {etNumeric, "3", true},
    };
    for (const Case& c : cases) {
        edit.EditType = c.type;
        edit.setText(c.text);
        EXPECT_EQ(c.valid, edit.IsValid()) << c.text;
    }
    // Without the range check an etString edit takes text that is no number.
    edit.MinMaxEnable = false;
    edit.EditType = etString;
    edit.setText("abc");
    EXPECT_TRUE(edit.IsValid());
}

TEST(AdvEditTest, NumbersUseTheUsersDecimalSeparatorAndInvalidTextIsFlaggedWhole)
{
    // The first character is the decimal separator, here a comma, so "2,5" is two and a half and
    // "2.5" is not accepted.
    ScopedFormatSettings fs(TFormatSettings{',', '.'});
    TTarnAdvEdit edit;
    edit.MinMaxEnable = true;
    edit.MinValue = 1;
    edit.MaxValue = 4;
    edit.setText("2,5");
    EXPECT_TRUE(edit.Validate());
    edit.setText("2.5");
    EXPECT_FALSE(edit.Validate());
    EXPECT_TRUE(edit.ErrorFlagged());
    // A failed Validate selects the entire text, so that typing replaces it.
    EXPECT_EQ("2.5", edit.selectedText().toStdString());
    // Setting a new text clears the error flag by itself, with no second Validate.
    edit.setText("3");
    EXPECT_FALSE(edit.ErrorFlagged());
}

TEST(NegLabelTest, TextColourDependsOnTheBackground)
{
    QWidget form;
    TTarnAdvNegLabel label(&form);
    label.SetComponentStyle(tsOffice2016Gray);
    // On a red background the text turns yellow, whatever grey the style would give.
    label.SetColor(clRed);
    EXPECT_EQ(clYellow, label.TextColor());
    // A background equal to the form's window colour brings back the style's own text colour.
    label.SetColor(FromQColor(form.palette().color(QPalette::Window)));
    EXPECT_EQ(clStyleLabelGrey66, label.TextColor());
    // A font colour set by hand wins over the one from the style; the negative colour still reads
    // red afterwards.
    label.SetFontColor(clBlue);
    EXPECT_EQ(clBlue, label.TextColor());
    EXPECT_EQ(clRed, label.NegativeColor());
}

TEST(NegLabelTest, LoadedLabelIsScaledForTheScreen)
{
    // 144 dots per inch is 1.5 times the base of 96. It must be in force before Loaded, which does
    // the scaling: 60 x 13 becomes 90 x 19.5, and the height rounds up to 20.
    ScopedScreenMetrics screen({144, 1920, 1080, {0, 0, 1920, 1040}});
    TTarnNegLabel label;
    label.resize(60, 13);
    label.Loaded();
    EXPECT_EQ(QSize(90, 20), label.size());
}

TEST(LabelStyleTest, LabelsTakeTheirStyleColours)
{
    // The two label classes differ in one row: under tsOffice2016Gray the plain label keeps the
    // window text colour while the negative label takes grey 66. Changing one class to match the
    // other would break that row.
    struct Case {
        TTMSStyle style;
        TColor label;
        TColor negativeLabelPositive;
    } cases[] = {
        {tsOffice2016White, clStyleLabelGrey80, clStyleLabelGrey80},
        {tsOffice2019White, clStyleLabelGrey80, clStyleLabelGrey80},
        {tsOffice2016Gray, clWindowText, clStyleLabelGrey66},
        {tsOffice2019Gray, clStyleLabelGrey66, clStyleLabelGrey66},
        {tsOffice2016Black, clStyleLabelGrey166, clStyleLabelGrey166},
        {tsOffice2019Black, clStyleLabelGrey166, clStyleLabelGrey166},
        {tsWindows10, clWindowText, clWindowText},
    };
    for (const Case& c : cases) {
        TTarnAdvLabel label;
        TTarnAdvNegLabel negative;
        label.SetComponentStyle(c.style);
        negative.SetComponentStyle(c.style);
        EXPECT_EQ(c.label, label.FontColor()) << int(c.style);
        EXPECT_EQ(c.negativeLabelPositive, negative.PositiveFontColor()) << int(c.style);
    }
}

TEST(CustomLabelTest, RescalingStartsFromTheKeptHeightSoItDoesNotDrift)
{
    TTarnCustomLabel label;
    label.SetFontHeight(11);
    // 11 times 3/2 is 16.5 and gives 17; the way back by 2/3 must land on 11 again.
    label.ChangeScale(3, 2);
    EXPECT_EQ(17, label.CurrentFontHeight()) << "16.5 rounds up";
    label.ChangeScale(2, 3);
    EXPECT_EQ(11, label.CurrentFontHeight());
    // Ten trips from 96 to 144 and back end at the starting height, because the scale is applied
    // to the kept height and not to the last rounded one.
    for (int i = 0; i < 10; ++i) {
        label.ChangeScale(144, 96);
        label.ChangeScale(96, 144);
    }
    EXPECT_EQ(11, label.CurrentFontHeight());
    // The Qt font has to follow the reported height, or the label would paint in another size.
    EXPECT_EQ(11, label.font().pixelSize());
}

TEST(ComboStyleTest, GreyStylesGetTheirOwnColours)
{
    QWidget parent;
    // An unusual parent colour makes it certain that a flat combo took its background from the
    // parent and not from a style.
    SetWidgetBackground(&parent, RGB(10, 20, 30));
    QLabel caption(&parent);
    // Flat matters for the background alone: the two tsOffice2019Gray rows share font and border.
    // System colours go through ColorToRGB because the widget reports plain RGB values.
    struct Case {
        TTMSStyle style;
        bool flat;
        TColor background;
        TColor font;
        TColor border;
    } cases[] = {
        {tsOffice2019Gray, true, RGB(10, 20, 30), clStyleDarkText, RGB(212, 212, 212)},
        {tsOffice2019Gray, false, clStyleGreyBackground, clStyleDarkText, RGB(212, 212, 212)},
        {tsOffice2016Gray, false, clStyleMidGrey, ColorToRGB(clWindowText), RGB(226, 227, 228)},
        {tsWindows10, false, ColorToRGB(clWindow), ColorToRGB(clWindowText), RGB(226, 227, 228)},
    };
    for (const Case& c : cases) {
        TTarnAdvComboBox combo(&parent);
        // Flat and the label are set before the style, so that applying the style finds both; the
        // caption then takes the same font colour as the combo.
        combo.Flat = c.flat;
        combo.SetLabel(&caption);
        combo.SetComponentStyle(c.style);
        EXPECT_EQ(c.background, WidgetBackground(&combo)) << int(c.style) << c.flat;
        EXPECT_EQ(c.font, WidgetFontColor(&combo)) << int(c.style);
        EXPECT_EQ(c.font, WidgetFontColor(&caption)) << int(c.style);
        EXPECT_EQ(c.border, combo.BorderColor()) << int(c.style);
    }
}

TEST(GroupBoxStyleTest, BorderAndFontFollowTheStyle)
{
    TTarnAdvOfficeRadioGroup group;
    // The buttons exist once the items are set, so the style that follows can reach them;
    // Button(1) is checked for that.
    group.SetItems({"Feet", "Metres"});
    group.SetComponentStyle(tsOffice2019Gray);
    EXPECT_EQ(RGB(212, 212, 212), group.BorderColor());
    EXPECT_EQ(clStyleDarkText, group.FontColor());
    EXPECT_EQ(clStyleDarkText, WidgetFontColor(group.Button(1)));
    // Changing from one grey style to the other must also put back the window text colour, not
    // leave the dark text behind.
    group.SetComponentStyle(tsOffice2016Gray);
    EXPECT_EQ(RGB(226, 227, 228), group.BorderColor());
    EXPECT_EQ(clWindowText, group.FontColor());
    group.SetItemIndex(1);
    EXPECT_EQ(1, group.ItemIndex());
    // An index of -1 leaves no button chosen.
    group.SetItemIndex(-1);
    EXPECT_EQ(-1, group.ItemIndex());

    TTarnAdvOfficeCheckBox check;
    check.SetComponentStyle(tsOffice2016Gray);
    EXPECT_EQ(clWindowText, check.FontColor());
    check.SetComponentStyle(tsOffice2019Gray);
    EXPECT_EQ(clStyleDarkText, check.FontColor());
}

TEST(StyleComboTest, ItemsShowTheirPictureExceptCustom)
{
    TTarnAdvStyleComboBox combo;
    combo.addItems({"Cross\tx", "Custom"});
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Both items have an image, so a missing picture for "Custom" comes from the item and not from
    // a short list.
    combo.ImageList = {red, red};
    QImage canvas(100, 20, QImage::Format_RGB32);
    for (int index = 0; index < 2; ++index) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        combo.DrawItem(painter, QRect(0, 0, 100, 20), index, false);
        // The painter is ended before the pixels are read, so that the drawing is complete in the
        // image.
        painter.end();
        // The picture square is 16 pixels at the right of the item shrunk by 2.
        EXPECT_EQ(index == 0, canvas.pixelColor(90, 10) == QColor(Qt::red)) << index;
        // The picture square covers x from 82 to 97, so x = 60 must stay free of red for both
        // items.
        EXPECT_NE(QColor(Qt::red), canvas.pixelColor(60, 10)) << index;
    }
    // The offset is added to the item index: item 0 asks for image 5 in a list of two, and nothing
    // is drawn.
    combo.ImageOffset = 5;
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    combo.DrawItem(painter, QRect(0, 0, 100, 20), 0, false);
    painter.end();
    EXPECT_NE(QColor(Qt::red), canvas.pixelColor(90, 10)) << "no picture beyond the list";
}

TEST(UpDownTest, StepsWithinItsLimitsAndFramesOnlyWithABorderColour)
{
    QLineEdit edit;
    TTarnAdvUpDown updown;
    EXPECT_EQ(clNone, updown.BorderColor());
    updown.Min = 1;
    updown.Max = 8;
    updown.SetAssociate(&edit);
    // Starting at 7 with a maximum of 8, the first click moves to 8 and the second stays there.
    updown.SetPosition(7);
    std::vector<TUDBtnType> clicks;
    // The sender is compared as a TObject pointer, the type in which the handler receives it.
    updown.OnClick = [&](TUDBtnType b, TObject* sender) {
        EXPECT_EQ(static_cast<TObject*>(&updown), sender);
        clicks.push_back(b);
    };
    updown.Click(btNext);
    updown.Click(btNext);
    EXPECT_EQ(8, updown.Position());
    EXPECT_EQ("8", edit.text().toStdString());
    // With Wrap on, a step past the maximum continues at Min, so 8 goes to 1.
    updown.Wrap = true;
    updown.Click(btNext);
    EXPECT_EQ(1, updown.Position());
    // The click that could not move the position is reported as well, so three clicks give three
    // calls.
    EXPECT_EQ(3u, clicks.size());
    updown.SetStyle(tsOffice2019Gray);
    EXPECT_EQ(RGB(212, 212, 212), updown.BorderColor());
}

TEST(ImageListBoxTest, OwnerChoosesThePictureOfEachItem)
{
    TTarnImageListBox box;
    box.addItems({"a", "b"});
    QImage blue(16, 16, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    box.ImageList = {blue};
    std::vector<int> asked;
    // The index arrives as -1, meaning no picture, and the handler overwrites it to choose one.
    // Item 1 keeps -1 and stays unpainted.
    box.OnGetImageIndex = [&](int index, int& imageIndex, TObject*) {
        EXPECT_EQ(-1, imageIndex);
        asked.push_back(index);
        imageIndex = index == 0 ? 0 : -1;
    };
    QImage canvas(80, 20, QImage::Format_RGB32);
    for (int index = 0; index < 2; ++index) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        box.DrawItem(painter, QRect(0, 0, 80, 20), index, false);
        painter.end();
        EXPECT_EQ(index == 0, canvas.pixelColor(5, 10) == QColor(Qt::blue)) << index;
    }
    // One DrawItem asks the owner exactly once, in drawing order.
    EXPECT_EQ((std::vector<int>{0, 1}), asked);
}

TEST(ToolbarTest, CaptionStripFollowsTheToolbarState)
{
    ScopedScreenMetrics screen({144, 1920, 1080, {0, 0, 1920, 1040}});
    QMainWindow window;
    // The main window becomes the parent when the toolbar is added and deletes it, so the test
    // does not.
    auto* bar = new TTarnAdvToolbar("Tools");
    window.addToolBar(Qt::TopToolBarArea, bar);
    EXPECT_EQ(23, bar->CaptionHeight()) << "15 pixels at 96, 22.5 rounded up";
    // The size is set by hand because the window is not shown; the rectangles below are computed
    // from it.
    bar->resize(200, 30);
    EXPECT_TRUE(bar->CaptionRect().isEmpty());
    EXPECT_EQ(bar->rect(), bar->ButtonRect());
    // The strip takes 23 pixels from the start of the bar and leaves 200 - 23 = 177 for the
    // buttons.
    bar->SetShowCaption(true);
    EXPECT_EQ(QRect(0, 0, 23, 30), bar->CaptionRect());
    EXPECT_EQ(QRect(23, 0, 177, 30), bar->ButtonRect());
    bar->SetCaptionPosition(cpEnd);
    EXPECT_EQ(QRect(177, 0, 23, 30), bar->CaptionRect());
    // Adding the same bar to the left area turns it vertical. The end position now means the
    // bottom: 200 - 23 puts the strip at y = 177.
    window.addToolBar(Qt::LeftToolBarArea, bar);
    bar->resize(30, 200);
    ASSERT_EQ(Qt::Vertical, bar->orientation());
    EXPECT_EQ(QRect(0, 177, 30, 23), bar->CaptionRect());
    EXPECT_EQ(QRect(0, 0, 30, 177), bar->ButtonRect());

    // A bar without a main window floats. Its caption lies across the top although SetShowCaption
    // was not called, and 60 - 23 = 37 pixels remain for the buttons.
    TTarnAdvToolbar floating("Floating");
    floating.resize(100, 60);
    ASSERT_TRUE(floating.isFloating());
    EXPECT_EQ(QRect(0, 0, 100, 23), floating.CaptionRect());
    EXPECT_EQ(QRect(0, 23, 100, 37), floating.ButtonRect());
}

TEST(TreeComboTest, StyleComesOnlyThroughSetStyle)
{
    TTarnAdvTreeCombo combo;
    // This call leaves the combo unstyled: the border still reads clNone until SetStyle is used.
    combo.SetComponentStyle(tsOffice2019Gray);
    EXPECT_EQ(clNone, combo.BorderColor());
    combo.SetStyle(tsOffice2019Gray);
    EXPECT_EQ(RGB(212, 212, 212), combo.BorderColor());
    EXPECT_EQ(RGB(229, 229, 229), combo.ButtonColor());
    combo.SetStyle(tsOffice2003Silver);
    EXPECT_EQ(RGB(118, 116, 146), combo.ButtonColor()) << "Silver, not Olive";
    // A null parent adds a node at the top level; the second node hangs below the first, so
    // selecting it tests a nested item.
    QStandardItem* root = combo.AddNode(nullptr, new QStandardItem("Style Sets"));
    QStandardItem* child = combo.AddNode(root, new QStandardItem("Walls"));
    combo.Select(child);
    EXPECT_EQ(child, combo.Selected());
    EXPECT_EQ("Walls", combo.currentText().toStdString());
}

TEST(FormStylerTest, NewStyleReachesEveryStyledControl)
{
    QWidget form;
    auto* panel = new TTarnAdvGroupBox(&form);
    // The label sits inside the panel and not directly on the form, so the styler has to go down
    // through the children.
    auto* label = new TTarnAdvLabel(panel);
    TAdvFormStyler styler(&form);
    int changes = 0;
    styler.OnChange = [&](TObject*) { ++changes; };
    styler.SetStyle(tsOffice2019Gray);
    EXPECT_EQ(RGB(212, 212, 212), panel->BorderColor());
    EXPECT_EQ(clStyleLabelGrey66, label->FontColor());
    // OnChange is raised once for the style change, not once for each control it reached.
    EXPECT_EQ(1, changes);
    // A disabled styler neither recolours the controls nor raises OnChange.
    styler.SetEnabled(false);
    styler.SetStyle(tsOffice2016White);
    EXPECT_EQ(clStyleLabelGrey66, label->FontColor());
    EXPECT_EQ(1, changes);
}

} // namespace
} // namespace tarn

namespace tarn {
namespace {

TEST(AdvLabelTest, ClickAndAutoSizeAsTheLayerPanelUsesThem)
{
    QWidget panel;
    auto* label = new TTarnAdvLabel(&panel);
    // With automatic sizing on, the width must follow the caption at once, without a layout pass.
    label->SetAutoSize(true);
    label->SetCaption("Layers");
    const int shortWidth = label->width();
    label->SetCaption("This drawing has no usable layers");
    EXPECT_GT(label->width(), shortWidth);
    int clicks = 0;
    label->OnClick = [&](TObject* sender) {
        EXPECT_EQ(static_cast<TObject*>(label), sender);
        ++clicks;
    };
    // The left button counts as a click and the right one does not, so the total is 1.
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_EQ(1, clicks);
}

} // namespace
} // namespace tarn
