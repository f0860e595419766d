// The page margins and print options dialogs of the print preview.

#include "model/AdvDrawListN.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/dlgAdvMargins.h"
#include "ui/dlgAdvPrintOptions.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioButton.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvUpDown.h"
#include "widgets/dlgAdvBaseNP.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;

// Common fixture for both dialogs, with the form type as parameter. Each test gets a fresh form,
// its own INI file and a recording help viewer. The form is declared last and so destroyed first,
// before the objects it may still use.
template <class Form> class DialogTest : public ::testing::Test {
protected:
    DialogTest() { form.SetINIFile(ini); }

    int Run(const std::string& caption, const std::function<int(Form&)>& act)
    {
        // Queued before ExecModal, which blocks until the dialog closes. The cast holds only if
        // the dialog with this caption is of type Form.
        script->Push({caption, [act](QDialog& d) { return act(static_cast<Form&>(d)); }});
        return ExecModal(form);
    }

    testing_support::TempFolder dir;
    // Initialised from `dir`, so it must stay declared after it. The path is kept because tests
    // read the file back once the dialog has closed.
    std::string ini = dir.File("SirvellaXL.ini");
    ScopedScriptedAnswers script;
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
    Form form;
};

using MarginsDialogTest = DialogTest<TdlgAdvMargins>;
using PrintOptionsDialogTest = DialogTest<TdlgAdvPrintOptions>;

TEST_F(MarginsDialogTest, MarginValuesShowAsTheirButtonsAndOtherValuesAsOneInch)
{
    EXPECT_EQ("Page Margins", form.windowTitle().toStdString());
    EXPECT_EQ("Left", form.gbLeft->Caption().toStdString());
    EXPECT_EQ("Top", form.gbTop->Caption().toStdString());
    EXPECT_EQ("Right and Bottom", form.gbRightBottom->Caption().toStdString());
    EXPECT_EQ("1/4\" (6.3mm)", form.rbLeft[0]->text().toStdString());
    EXPECT_EQ("1/2\" (12.7mm)", form.rbLeft[1]->text().toStdString());
    EXPECT_EQ("1\" (25mm)", form.rbLeft[2]->text().toStdString());
    // The defaults amount to 25 / 200 = 0.125 inch, less than the smallest choice of 1/4 inch.
    EXPECT_EQ(25, form.Offset_L);
    EXPECT_EQ(25, form.OffSet_B);
    EXPECT_EQ(200, form.PPIX);
    EXPECT_EQ(200, form.PPIY);
    // A value must equal one of the three choices to be kept. 0.75 is not rounded to a neighbour,
    // and 0 and 3 read as 1 as well.
    struct Case {
        double set, read;
    } cases[] = {{0.25, 0.25}, {0.5, 0.5}, {1, 1}, {0.75, 1}, {0, 1}, {3, 1}};
    for (const Case& c : cases) {
        form.SetMargin_T(c.set);
        EXPECT_EQ(c.read, form.Margin_T()) << c.set;
    }
    // Setting either side moves the one group, so the last call wins for both.
    form.SetMargin_R(0.25);
    EXPECT_EQ(0.25, form.Margin_B()) << "right and bottom share a group";
    form.SetMargin_B(0.5);
    EXPECT_EQ(0.5, form.Margin_R());
}

TEST_F(MarginsDialogTest, ChoicesInsideThePrintersEdgesAreDisabledAndMovedOut)
{
    // The resolutions differ on purpose: left and right are divided by PPIX, top and bottom by
    // PPIY. Mixed up, 180 / 300 = 0.6 would also disable 1/2 on the left, and 210 / 600 = 0.35
    // would leave 1/2 enabled at the bottom.
    form.PPIX = 600;
    form.PPIY = 300;
    form.Offset_L = 180; // 0.3 inch
    form.OffSet_T = 30;  // 0.1 inch
    form.Offset_R = 60;  // 0.1 inch
    form.OffSet_B = 210; // 0.7 inch: the larger of right and bottom counts
    // Set while the form is hidden; the checks below expect the values to have moved by the time
    // it is shown. Left 1/4 is less than 0.3 and goes to 1/2, top 1/4 clears 0.1 and stays.
    form.SetMargin_L(0.25);
    form.SetMargin_T(0.25);
    form.SetMargin_R(0.5);
    EXPECT_EQ(mrOk, Run("Page Margins", [](TdlgAdvMargins& f) {
                  EXPECT_FALSE(f.rbLeft[0]->isEnabled());
                  EXPECT_TRUE(f.rbLeft[1]->isEnabled());
                  EXPECT_TRUE(f.rbLeft[2]->isEnabled());
                  EXPECT_EQ(0.5, f.Margin_L()) << "1/4 moves to 1/2";
                  EXPECT_TRUE(f.rbTop[0]->isEnabled());
                  EXPECT_EQ(0.25, f.Margin_T());
                  EXPECT_FALSE(f.rbRightBottom[0]->isEnabled());
                  EXPECT_FALSE(f.rbRightBottom[1]->isEnabled());
                  EXPECT_TRUE(f.rbRightBottom[2]->isEnabled());
                  EXPECT_EQ(1, f.Margin_R()) << "1/2 moves to 1";
                  tarn::test::SaveScreenshot(f, "MarginsDialog");
                  return mrOk;
              }));
    // The moved values are what the caller reads after OK, not the ones set before.
    EXPECT_EQ(0.5, form.Margin_L());
    EXPECT_EQ(1, form.Margin_B());
    // A first run takes the default size.
    EXPECT_EQ("[Print Margin Dialog]\r\nTop=277\r\nLeft=199\r\nWidth=402\r\nHeight=246\r\n"
              "WindowState=0\r\nHeight Adjusted=1\r\nLast Screen Pixels per Inch=96\r\n",
              ReadAll(ini));
}

TEST_F(MarginsDialogTest, PrinterWithoutResolutionClosesTheDialogAtOnce)
{
    // With scripted answers off, nothing but the dialog itself, or the guard below, can close it.
    script->SetActive(false);
    // The resolution is the divisor that turns edge offsets into inches, so with 0 no choice can
    // be judged.
    form.PPIX = 0;
    QTimer guard;
    guard.setSingleShot(true);
    // Keeps a failure from hanging the test: if the dialog stays open, the timer closes it after
    // 10 seconds with mrOk, which fails the mrCancel check.
    QObject::connect(&guard, &QTimer::timeout, &form, [this] { form.done(mrOk); });
    guard.start(10000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(mrCancel, ExecModal(form));
    // The limit is half the guard's time, so it also catches a dialog that closes itself, but
    // late.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(PrintOptionsDialogTest, FieldsRoundTripAndTheSectionIsWrittenByteExact)
{
    EXPECT_EQ("Print Options", form.windowTitle().toStdString());
    EXPECT_EQ(5780, form.HelpContext);
    // Controls carry their own help numbers as a dynamic property, apart from the form's
    // HelpContext; the two check boxes share one.
    EXPECT_EQ(1080, form.udDecimalPlaces->property("helpContext").toInt());
    EXPECT_EQ(2140, form.cbCompressPDF->property("helpContext").toInt());
    EXPECT_EQ(2140, form.cbPrintStyle2nd->property("helpContext").toInt());
    EXPECT_EQ("Compress PDF Files", form.cbCompressPDF->text().toStdString());
    EXPECT_EQ("Print Style Legend on 2nd Page", form.cbPrintStyle2nd->text().toStdString());
    EXPECT_EQ("Style Legend Location", form.rgStyleLegendLocation->Caption().toStdString());
    EXPECT_EQ((QStringList{"Upper Left", "Lower Left", "Upper Right", "Lower Right"}),
              form.rgStyleLegendLocation->Items());
    EXPECT_FALSE(form.PrintMetaFiles());
    form.SetPrintMetaFiles(true);
    EXPECT_FALSE(form.PrintMetaFiles());

    // Starting values differ from the ones chosen in the dialog, except for the second-page
    // legend, which the callback leaves alone and which must come back still true.
    form.SetDecimalPlaces(3);
    form.SetDecimalSeparator(2);
    form.SetCompressPDF(true);
    form.SetPrintStyle_2nd(true);
    form.SetStyleLegendLocation(3);
    EXPECT_EQ(mrOk, Run("Print Options", [](TdlgAdvPrintOptions& f) {
                  EXPECT_EQ("3", f.edtDecimalPlaces->text().toStdString());
                  EXPECT_EQ(",", f.cmbDecimalSeparator->currentText().toStdString());
                  tarn::test::SaveScreenshot(f, "PrintOptionsDialog");
                  // From 3, the first click reaches 4 and the second must have no effect.
                  f.udDecimalPlaces->Click(btNext);
                  f.udDecimalPlaces->Click(btNext);
                  f.cmbDecimalSeparator->setCurrentIndex(1);
                  // Toggles the box from the checked state set above, so it reads false
                  // afterwards.
                  f.cbCompressPDF->click();
                  f.rgStyleLegendLocation->SetItemIndex(1);
                  return mrOk;
              }));
    EXPECT_EQ(4, form.DecimalPlaces()) << "4 at most";
    EXPECT_EQ(1, form.DecimalSeparator());
    EXPECT_FALSE(form.CompressPDF());
    EXPECT_TRUE(form.PrintStyle_2nd());
    EXPECT_EQ(1, form.StyleLegendLocation());
    // A first run takes the default size.
    EXPECT_EQ("[Print Options]\r\nTop=283\r\nLeft=231\r\nWidth=338\r\nHeight=234\r\n"
              "WindowState=0\r\nHeight Adjusted=1\r\nLast Screen Pixels per Inch=96\r\n",
              ReadAll(ini));
}

TEST_F(PrintOptionsDialogTest, SeparatorIndexIsTheEnginesSeparatorMode)
{
    // The locale's pair, comma and blank, differs from both fixed pairs below, so index 0 passes
    // only if the locale is really used. It is set before the engine is created, in case the
    // engine reads it then.
    const ScopedFormatSettings locale({',', ' '});
    TTarnAdvDrawListN engine;
    struct Case {
        int index;
        char decimal, thousands;
    } cases[] = {{0, ',', ' '}, {1, '.', ','}, {2, ',', '.'}};
    for (const Case& c : cases) {
        form.SetDecimalSeparator(c.index);
        // The dialog's index goes to the engine unchanged, so the order of the list entries must
        // match the engine's modes: 0 for the locale, 1 for point and comma, 2 for comma and
        // point.
        engine.SetDecimalSeparator(form.DecimalSeparator());
        EXPECT_EQ(c.decimal, engine.LocaleSettings().DecimalSeparator) << c.index;
        EXPECT_EQ(c.thousands, engine.LocaleSettings().ThousandSeparator) << c.index;
    }
}

} // namespace
} // namespace tarn
