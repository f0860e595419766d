/*
 * Drives the rotation dialog through its angle field, its three step buttons and its OK button.
 * The angle lives as text in edRotation, and Rotation() turns that text into a whole number of
 * hundredths of a degree, with 0 for text that is no number. The modal test pushes its script
 * entry before ExecModal, which then runs it on the open dialog.
 */
#include "ui/TarnAdvFloatEdit.h"
#include "takeoff/dlgAdvRotate.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvUpDown.h"

#include "tests/takeoff/ScaleTestSupport.h"

namespace tarn {
namespace {

class RotateTest : public testing_support::DialogTest {};

// Hundredths are exact for what the dialog can show; further digits truncate toward zero.
TEST_F(RotateTest, RotationCountsHundredthsOfTheTypedAngle)
{
    // In double arithmetic 0.29 * 100 is slightly below 29 and 1.15 * 100 slightly below 115, so
    // plain truncation would lose a hundredth there. Digits beyond that are cut: -0.015 gives -1,
    // not -2.
    struct Case {
        const char* typed;
        int rotation;
    } cases[] = {
        {"0.29", 29},     {"1.15", 115},      {"-0.29", -29}, {"-45.5", -4550},  {"180", 18000},
        {"12.345", 1234}, {"-0.015", -1},     {"0.00", 0},    {"179.99", 17999}, {"-180", -18000},
        {"0.07", 7},      {"-12.999", -1299}, {"abc", 0},     {"", 0},
    };
    // One form serves all rows, so "abc" after -12.999 also shows that no earlier value is kept.
    TdlgAdvRotate form;
    EXPECT_EQ("0.00", form.edRotation->text().toStdString());
    for (const Case& c : cases) {
        form.edRotation->setText(c.typed);
        EXPECT_EQ(c.rotation, form.Rotation()) << c.typed;
    }
}

// The three buttons step one signed angle by 1, 0.1 and 0.01 degrees within -180 to 180.
TEST_F(RotateTest, UpDownButtonsStepTheSignedAngle)
{
    // These values index the buttons array below, so both must keep the same order.
    enum Button { Units, Tenths, Hundredths };
    struct Click {
        Button button;
        TUDBtnType direction;
    };
    // A step adds to the whole signed value, not to one digit: -1.00 plus a tenth is -0.90, and
    // -0.05 plus a tenth crosses zero to 0.05. A step past the limit stops on it, so 179.99 plus 1
    // shows 180.00.
    struct Case {
        const char* start;
        std::vector<Click> clicks;
        const char* text;
    } cases[] = {
        {"0.00", {{Tenths, btPrev}}, "-0.10"},
        {"0.00", {{Hundredths, btPrev}}, "-0.01"},
        {"0.00", {{Tenths, btPrev}, {Tenths, btPrev}, {Hundredths, btPrev}}, "-0.21"},
        {"0.00", {{Units, btPrev}, {Tenths, btNext}}, "-0.90"},
        {"0.00", {{Hundredths, btNext}, {Tenths, btNext}, {Units, btNext}}, "1.11"},
        {"-1.00", {{Tenths, btNext}}, "-0.90"},
        {"-1.00", {{Hundredths, btPrev}}, "-1.01"},
        {"-1.00", {{Units, btNext}}, "0.00"},
        {"-0.05", {{Tenths, btNext}}, "0.05"},
        {"0.99", {{Hundredths, btNext}}, "1.00"},
        {"5.25", {{Tenths, btNext}}, "5.35"},
        {"179.99", {{Hundredths, btNext}}, "180.00"},
        {"179.99", {{Tenths, btNext}}, "180.00"},
        {"179.99", {{Units, btNext}}, "180.00"},
        {"-179.95", {{Tenths, btPrev}}, "-180.00"},
        {"0.29", {{Hundredths, btNext}}, "0.30"},
    };
    for (const Case& c : cases) {
        TdlgAdvRotate form;
        TTarnAdvUpDown* buttons[] = {form.udUnits, form.udTenths, form.udHundredths};
        form.edRotation->setText(c.start);
        for (const Click& click : c.clicks)
            buttons[click.button]->Click(click.direction);
        EXPECT_EQ(c.text, form.edRotation->text().toStdString()) << c.start;
    }
}

TEST_F(RotateTest, TypedAngleIsHandedBackAfterOk)
{
    TdlgAdvRotate form;
    form.SetINIFile(ini);
    EXPECT_EQ("Enter the desired rotation in degrees. Positive values result in a "
              "counterclockwise rotation. Negative values result in a clockwise rotation. "
              "Accuracy is 1/100th of a degree.",
              form.lblText->text().toStdString());
    bool keptOpen = false;
    script->Push({"Rotation", [&](QDialog& d) {
                      // Out of range: OK keeps the dialog open.
                      form.edRotation->setText("200");
                      form.btnOK->click();
                      ProcessMessages();
                      keptOpen = d.isVisible();
                      form.edRotation->setText("-45.5");
                      tarn::test::SaveScreenshot(d, "RotationDialog");
                      form.btnOK->click();
                      ProcessMessages();
                      // The mrOk expected from ExecModal differs from this value, so it has to
                      // come from the second click on OK.
                      return mrCancel;
                  }});
    EXPECT_EQ(mrOk, ExecModal(form));
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(-4550, form.Rotation());
}

} // namespace
} // namespace tarn
