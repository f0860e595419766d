/*
 * Runs the colour dialog, its close colours list and the lookup field with scripted answers in
 * place of a user. Run queues an answer and calls Execute; the answer works on the open
 * Tdlg_SelectColor and returns its result, and with OK the colour, its name and the additional
 * colours go back to TSelectColorDlg and the colours into the INI file. A picked colour is matched
 * against the standard and additional colours before it counts as new. A second dialog opened from
 * within an answer needs its own answer queued before the click.
 */
#include "display/AdvTrackBar.h"
#include "display/ViewerTimer.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/ColorGrid.h"
#include "ui/HSVLibrary.h"
#include "ui/PaintBox.h"
#include "ui/SelectColorDlg.h"
#include "ui/TarnAdvColorLookup.h"
#include "ui/dlgCloseColors.h"
#include "ui/dlgColorSelect.h"
#include "widgets/AdvPanel.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvSpinEdit.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// Member order matters: ini takes its path from dir, and the constructor body hands it to the
// dialog, so dir must come before ini. The fixed screen makes window positions exact enough to
// compare as text.
class ColorDialogTest : public ::testing::Test {
protected:
    ColorDialogTest()
    {
        dialog.SetINIFile(ini);
        dialog.SetINISection("Color Dialog");
        dialog.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                       TMsgDlgType type, TMsgDlgButtons buttons, int, TMsgDlgBtn,
                                       int& result, TObject*) {
            EXPECT_EQ(mtInformation, type);
            EXPECT_EQ(TMsgDlgButtons{mbOK}, buttons);
            messages.push_back(caption + "|" + text);
            result = mrOk;
        };
    }

    // Runs the dialog; `act` works on the shown form and returns its result.
    bool Run(const std::function<int(Tdlg_SelectColor&)>& act)
    {
        script->Push(
            {"Select Color", [act](QDialog& d) { return act(static_cast<Tdlg_SelectColor&>(d)); }});
        return dialog.Execute();
    }

    static void Click(QWidget* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); }

    TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    ScopedScreenMetrics screen{{96, 1024, 768, {0, 0, 1024, 728}}};
    ScopedScriptedAnswers script;
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
    TSelectColorDlg dialog;
    std::vector<std::string> messages;
};

TEST_F(ColorDialogTest, PickedColoursThatAreStandardOrAdditionalSelectTheirCell)
{
    // 3381759 is RGB(255, 153, 51): 255 + 153 x 256 + 51 x 65536, red being the low byte.
    WriteAll(ini, "[Color Dialog]\r\nAlternate Colors=1\r\nAlternate Color 0=3381759\r\n"
                  "Alternate Color Name 0=My Orange\r\n");
    dialog.SelectedColor = clBlack;
    dialog.SelectedColorName = "Black";
    EXPECT_FALSE(Run([&](Tdlg_SelectColor& form) {
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // False means the colour was already known: the pick reports where it was found, selects
        // that cell and takes its name. True, as for RGB(1, 2, 3) below, marks a new colour that
        // can be added.
        EXPECT_FALSE(form.ApplyPickedColor(RGB(255, 0, 0)));
        EXPECT_EQ("Red", form.SelectedColorName());
        EXPECT_EQ("Red", form.lblColorName->text().toStdString());
        EXPECT_EQ(5, form.DrawGrid1->Col());
        EXPECT_EQ(2, form.DrawGrid1->Row());
        EXPECT_FALSE(form.ApplyPickedColor(3381759));
        EXPECT_EQ("My Orange", form.SelectedColorName());
        EXPECT_EQ(0, form.DrawGrid2->Col());
        EXPECT_EQ(0, form.DrawGrid2->Row());
        EXPECT_FALSE(form.agbAddAdditional->isEnabled());
        EXPECT_TRUE(form.ApplyPickedColor(RGB(1, 2, 3)));
        EXPECT_EQ("RGB: 1, 2, 3", form.SelectedColorName());
        EXPECT_TRUE(form.agbAddAdditional->isEnabled());
        EXPECT_TRUE(form.agbShowCloseColors->isEnabled());
        // A grid click takes the cell's colour and disables adding.
        Click(form.DrawGrid1, form.DrawGrid1->CellCentre(1, 4));
        EXPECT_EQ("Money Green", form.SelectedColorName());
        EXPECT_EQ(RGB(0xC0, 0xDC, 0xC0), form.SelectedColor());
        EXPECT_FALSE(form.agbAddAdditional->isEnabled());
        tarn::test::SaveScreenshot(form, "SelectColorCollapsed");
        return mrCancel;
    }));
    EXPECT_EQ(
        (std::vector<std::string>{"Select Color|This color is in the standard color array.",
                                  "Select Color|This color is in the additional color array."}),
        messages);
    EXPECT_EQ(clBlack, dialog.SelectedColor) << "Cancel keeps the choice";
}

TEST_F(ColorDialogTest, CircleStripSliderAndTypedValuesPickColours)
{
    dialog.SelectedColorName = "Black";
    EXPECT_TRUE(Run([&](Tdlg_SelectColor& form) {
        const int collapsed = form.height();
        form.agbMore->click();
        EXPECT_TRUE(form.pnlAdditional->isVisible());
        EXPECT_EQ(collapsed + 200, form.height());

        // Outside the disc of radius 64 about (72, 72): nothing happens.
        Click(form.Image1, QPoint(72 + 46, 72 + 46));
        // The point is 46 pixels off on both axes: 2 x 46 x 46 = 4232 exceeds 64 x 64 = 4096.
        EXPECT_EQ("Black", form.SelectedColorName());
        // 30 pixels right of the centre: hue 0, saturation 120 at value 255.
        Click(form.Image1, QPoint(102, 72));
        // Saturation grows with the distance: 30 / 64 x 255 = 119.5, taken as 120, and at full
        // value green and blue are 255 - 120 = 135.
        EXPECT_EQ(RGB(255, 135, 135), form.SelectedColor());
        EXPECT_EQ("RGB: 255, 135, 135", form.SelectedColorName());
        EXPECT_EQ(135, form.seGreen->value());

        // The slider replaces the value: (0, 120, 128) is (128, 68, 68).
        form.tbValue->SetPosition(128);
        form.tbValueMouseUp();
        // Hue and saturation stay from the last pick; green and blue become 128 x (255 - 120) /
        // 255 = 67.8, so 68.
        EXPECT_EQ(RGB(128, 68, 68), form.SelectedColor());
        // Any release on the slider takes its position, not only the end of a handle drag
        // (a click on the track or a key moves it without one).
        form.tbValue->SetPosition(200);
        QTest::mouseRelease(form.tbValue, Qt::LeftButton, {}, QPoint(form.tbValue->width() / 2, 2));
        // The release comes at the middle of the bar while the position is 200; a value of 200
        // shows that the position counts and not the mouse.
        EXPECT_EQ(200, RGBToHSV(ColorToRGBTriple(form.SelectedColor())).Value);
        form.tbValue->SetPosition(128);
        form.tbValueMouseUp();
        tarn::test::SaveScreenshot(form, "SelectColorExpanded");

        // The strip: black left of x = 8, white right of x = 136 (both standard colours).
        Click(form.Image3, QPoint(5, 12));
        EXPECT_EQ("Black", form.SelectedColorName());
        Click(form.Image3, QPoint(140, 12));
        EXPECT_EQ("White", form.SelectedColorName());

        // Typed values wait for the timer.
        form.seRed->setValue(10);
        form.seGreen->setValue(20);
        form.seBlue->setValue(30);
        // The colour is still the white of the strip: picking at once would pass through mixes
        // such as 10, 255, 255 while the user is typing.
        EXPECT_EQ(clWhite, form.SelectedColor());
        EXPECT_TRUE(form.Timer1->Enabled());
        EXPECT_EQ(5, form.Timer1->Interval());
        // Fires the timer by hand, so the test does not wait. The handler also stops the timer, or
        // it would pick again every 5 milliseconds.
        form.Timer1->Elapse();
        EXPECT_FALSE(form.Timer1->Enabled());
        EXPECT_EQ(RGB(10, 20, 30), form.SelectedColor());

        form.agbMore->click();
        EXPECT_FALSE(form.pnlAdditional->isVisible());
        EXPECT_EQ(collapsed, form.height());
        EXPECT_FALSE(form.agbAddAdditional->isEnabled()) << "collapsing disables adding";
        return mrOk;
    }));
    EXPECT_EQ(RGB(10, 20, 30), dialog.SelectedColor);
    EXPECT_EQ("RGB: 10, 20, 30", dialog.SelectedColorName);
    EXPECT_EQ((std::vector<std::string>{"Select Color|This color is in the standard color array.",
                                        "Select Color|This color is in the standard color array."}),
              messages);
}

TEST_F(ColorDialogTest, AdditionalColoursAreAddedUpTo128AndDeleted)
{
    // 127 entries leave room for one more. Entry n has colour n + 1 and name Cn, so a shifted
    // entry can be told by either.
    std::string stored = "[Color Dialog]\r\nAlternate Colors=127\r\n";
    for (int n = 0; n < 127; ++n)
        stored += "Alternate Color " + std::to_string(n) + "=" + std::to_string(n + 1) +
                  "\r\nAlternate Color Name " + std::to_string(n) + "=C" + std::to_string(n) +
                  "\r\n";
    WriteAll(ini, stored);
    EXPECT_TRUE(Run([&](Tdlg_SelectColor& form) {
        EXPECT_EQ(127u, form.AdditionalColorArray().size());
        EXPECT_TRUE(form.ApplyPickedColor(RGB(200, 1, 1)));
        EXPECT_TRUE(form.agbAddAdditional->isEnabled());
        form.agbAddAdditional->click();
        EXPECT_EQ(128u, form.AdditionalColorArray().size());
        EXPECT_EQ((TTarnColorEntry{"RGB: 200, 1, 1", RGB(200, 1, 1)}),
                  form.AdditionalColorArray().back());
        // The new entry has index 127 and the grid 8 columns: column 127 mod 8 = 7, row 127 / 8 =
        // 15.
        EXPECT_EQ(7, form.DrawGrid2->Col());
        EXPECT_EQ(15, form.DrawGrid2->Row());
        EXPECT_FALSE(form.agbAddAdditional->isEnabled());
        EXPECT_TRUE(form.ApplyPickedColor(RGB(200, 2, 2)));
        EXPECT_FALSE(form.agbAddAdditional->isEnabled()) << "128 is the most";

        // Deleting the last entry moves the selection to the first cell.
        form.agbDeleteAdditional->click();
        EXPECT_EQ(127u, form.AdditionalColorArray().size());
        // The selected cell was the one deleted, and the first cell is selected in its place, so
        // the second click below removes C0.
        EXPECT_EQ(0, form.DrawGrid2->Row());
        EXPECT_EQ(0, form.DrawGrid2->Col());
        // Deleting the first moves the rest up.
        form.agbDeleteAdditional->click();
        EXPECT_EQ((TTarnColorEntry{"C1", 2}), form.AdditionalColorArray().front());
        return mrOk;
    }));
    const std::string written = ReadAll(ini);
    EXPECT_NE(std::string::npos, written.find("Alternate Colors=126\r\n"));
    EXPECT_NE(std::string::npos,
              written.find("Alternate Color 0=2\r\nAlternate Color Name 0=C1\r\n"));
}

TEST_F(ColorDialogTest, DamagedCountOfAdditionalColoursIsBounded)
{
    // The count alone decides the length: the file holds no entries at all, and yet a large count
    // gives 128 of them. A negative one gives none.
    struct Case {
        const char* count;
        size_t entries;
    } cases[] = {{"100000", 128}, {"2147483647", 128}, {"-5", 0}};
    for (const Case& c : cases) {
        WriteAll(ini, std::string("[Color Dialog]\r\nAlternate Colors=") + c.count + "\r\n");
        QElapsedTimer clock;
        clock.start();
        // 99 matches none of the expected counts, so a run in which the answer was never called
        // fails.
        size_t entries = 99;
        Run([&](Tdlg_SelectColor& form) {
            entries = form.AdditionalColorArray().size();
            return mrCancel;
        });
        EXPECT_EQ(c.entries, entries) << c.count;
        EXPECT_LT(clock.elapsed(), 20000) << "the dialog opens promptly";
    }
}

TEST_F(ColorDialogTest, OkStoresTheCollapsedSizeAndTheColoursByteExact)
{
    const std::string rest = "WindowState=0\r\nHeight Adjusted=0\r\n"
                             "Last Screen Pixels per Inch=96\r\nWas Expanded=0\r\n";
    // Cancel writes the position but not the colours.
    EXPECT_FALSE(Run([&](Tdlg_SelectColor& form) {
        EXPECT_EQ(342, form.height());
        EXPECT_FALSE(form.pnlAdditional->isVisible());
        form.ApplyPickedColor(RGB(255, 153, 51));
        form.agbAddAdditional->click();
        return mrCancel;
    }));
    // The window is centred on the whole screen of 1024 x 768: left (1024 - 556) / 2 = 234, top
    // (768 - 342) / 2 = 213. The colour just added is missing because of Cancel.
    EXPECT_EQ("[Color Dialog]\r\nTop=213\r\nLeft=234\r\nWidth=556\r\nHeight=342\r\n" + rest,
              ReadAll(ini));

    EXPECT_TRUE(Run([&](Tdlg_SelectColor& form) {
        form.agbMore->click();
        EXPECT_EQ(542, form.height());
        EXPECT_TRUE(form.ApplyPickedColor(RGB(255, 153, 51)));
        form.agbAddAdditional->click();
        return mrOk;
    }));
    // Closed while 542 high, the form still stores height 342 and Was Expanded=0, so that the next
    // run opens collapsed.
    EXPECT_EQ("[Color Dialog]\r\nTop=213\r\nLeft=234\r\nWidth=556\r\nHeight=342\r\n" + rest +
                  "Alternate Colors=1\r\nAlternate Color 0=3381759\r\n"
                  "Alternate Color Name 0=RGB: 255, 153, 51\r\n",
              ReadAll(ini));
    EXPECT_EQ("3381759, RGB: 255, 153, 51\r\n", dialog.AdditionalColors);

    // The next run opens collapsed with the stored colour.
    EXPECT_FALSE(Run([&](Tdlg_SelectColor& form) {
        EXPECT_FALSE(form.Expanded());
        EXPECT_FALSE(form.pnlAdditional->isVisible());
        EXPECT_EQ(342, form.height());
        EXPECT_EQ(1u, form.AdditionalColorArray().size());
        return mrCancel;
    }));
}

TEST_F(ColorDialogTest, AdditionalColoursTextRoundTrips)
{
    Tdlg_SelectColor form;
    // Each line is split at its first comma, so a name may hold commas itself. A value that is no
    // number, such as x, becomes 0.
    form.SetAdditionalColors("255, Red\r\nx, Odd, name\r\n3381759, RGB: 255, 153, 51\r\n");
    EXPECT_EQ((TTarnColorArray{{"Red", 255}, {"Odd, name", 0}, {"RGB: 255, 153, 51", 3381759}}),
              form.AdditionalColorArray());
    const std::string text = form.AdditionalColors();
    form.SetAdditionalColors(text);
    EXPECT_EQ(text, form.AdditionalColors());
}

TEST_F(ColorDialogTest, CloseColoursOfferNamedNeighboursAndTheChoiceBecomesTheSelection)
{
    EXPECT_TRUE(Run([&](Tdlg_SelectColor& form) {
        // The distance is the sum of the channel differences: Dark Violet is (148, 0, 211), so 20
        // + 0 + 44 = 64.
        form.ApplyPickedColor(RGB(128, 0, 255)); // 64 from Dark Violet: nothing is close
        form.agbShowCloseColors->click();
        EXPECT_EQ("Select Color|No close colors found.", messages.back());

        form.agbMore->click();
        EXPECT_TRUE(form.ApplyPickedColor(RGB(250, 240, 232)));
        script->Push({"Select Alternate Color", [](QDialog& d) {
                          auto& close = static_cast<Tfrm_CloseColors&>(d);
                          EXPECT_EQ("RGB: 250, 240, 232", close.Label2->text().toStdString());
                          EXPECT_EQ("Linen", close.AlternateColorName()) << "first item chosen";
                          // Ordered by that sum from the nearest: Linen (250, 240, 230) is 2 away,
                          // Old Lace (253, 245, 230) 3 + 5 + 2 = 10.
                          EXPECT_EQ((QStringList{"Linen", "Old Lace", "Sea Shell", "Lavender Blush",
                                                 "Antique White", "Beige"}),
                                    close.rgColors->Items());
                          close.rgColors->Button(1)->click();
                          EXPECT_EQ("Old Lace", close.Label4->text().toStdString());
                          tarn::test::SaveScreenshot(close, "CloseColors");
                          return mrOk;
                      }});
        form.agbShowCloseColors->click();
        // OK in the inner dialog makes its choice the selection of the outer form at once,
        // including the spin edits, as 0xFD shows for red.
        EXPECT_EQ(RGB(0xFD, 0xF5, 0xE6), form.SelectedColor());
        EXPECT_EQ("Old Lace", form.SelectedColorName());
        EXPECT_EQ(0xFD, form.seRed->value());
        return mrOk;
    }));
    EXPECT_EQ("Old Lace", dialog.SelectedColorName);
}

TEST_F(ColorDialogTest, DoubleClickOnTheFormTellsItsSize)
{
    Run([&](Tdlg_SelectColor& form) {
        QTest::mouseDClick(form.pnlDlgMain, Qt::LeftButton, {}, QPoint(300, 230));
        return mrCancel;
    });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("Window Size|Width: 556\nHeight: 342", messages.back());
}

// Adds nothing; the lookup tests get a suite name of their own and the same dialog, script and INI
// setup.
class ColorLookupTest : public ColorDialogTest {};

TEST_F(ColorLookupTest, NamesTypedSelectColoursAndLeavingWritesTheName)
{
    TTarnAdvColorLookup lookup;
    lookup.resize(200, 22);
    int changes = 0;
    int exits = 0;
    lookup.OnChange = [&](TObject*) { ++changes; };
    lookup.OnExit = [&](TObject*) { ++exits; };
    // Case does not matter, but the space does: Lightgray further down finds nothing and leaves
    // the colour alone.
    lookup.setText("light gray");
    EXPECT_EQ(RGB(0xD3, 0xD3, 0xD3), lookup.SelectedColor());
    EXPECT_EQ("Light Gray", lookup.SelectedColorName());
    EXPECT_EQ(1, changes);
    lookup.setText("Lightgray");
    EXPECT_EQ(RGB(0xD3, 0xD3, 0xD3), lookup.SelectedColor()) << "no such name";
    // Sent straight to the field, so the test needs no shown window or real focus. Leaving
    // replaces the unknown text by the name of the colour still selected.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&lookup, &out);
    EXPECT_EQ("Light Gray", lookup.text().toStdString());
    EXPECT_EQ(1, exits);

    // Without a name the field finds one from the colour, or writes the RGB text if there is none;
    // a given name such as Brick is kept.
    lookup.SetSelection(RGB(1, 2, 3), "");
    EXPECT_EQ("RGB: 1, 2, 3", lookup.text().toStdString());
    lookup.SetSelection(RGB(0x80, 0, 0), "Brick");
    EXPECT_EQ("Brick", lookup.text().toStdString());
    EXPECT_EQ("Brick", lookup.SelectedColorName());
    EXPECT_EQ(RGB(0x80, 0, 0), lookup.SelectedColor());
    tarn::test::SaveScreenshot(lookup, "ColorLookup");
}

TEST_F(ColorLookupTest, ButtonRunsTheDialogOrTheUsersHandlerInstead)
{
    TTarnAdvColorLookup lookup;
    lookup.SetSelectColorDialog(&dialog);
    lookup.SetSelection(clBlack, "");
    script->Push({"Select Color", [](QDialog& d) {
                      auto& form = static_cast<Tdlg_SelectColor&>(d);
                      EXPECT_EQ("Black", form.SelectedColorName());
                      form.DrawGrid1Click(3, 1); // Blue
                      return mrOk;
                  }});
    lookup.Button()->click();
    EXPECT_EQ(RGB(0, 0, 255), lookup.SelectedColor());
    EXPECT_EQ("Blue", lookup.text().toStdString());

    int clicks = 0;
    // A handler takes the place of the dialog. Only one question was asked in the whole test, the
    // one from the first click.
    lookup.OnButtonClick = [&](TObject*) { ++clicks; };
    lookup.Button()->click();
    EXPECT_EQ(1, clicks);
    EXPECT_TRUE(script->Unanswered().empty()) << "the dialog did not run";
    EXPECT_EQ(1u, script->Asked().size());
}

TEST_F(ColorLookupTest, AFreedDialogIsForgotten)
{
    TTarnAdvColorLookup lookup;
    // On the heap, so that it can be deleted while the lookup lives on. The lookup must clear its
    // pointer by then, or the click below would call into a freed object.
    auto* owned = new TSelectColorDlg;
    lookup.SetSelectColorDialog(owned);
    delete owned;
    EXPECT_EQ(nullptr, lookup.SelectColorDialog());
    lookup.Button()->click();
    EXPECT_TRUE(script->Asked().empty());
}

} // namespace
} // namespace tarn
