/*
 * Runs the scale, factor, rotation and save-drawing dialogs modally under scripted answers, and
 * checks what they leave in a settings file and how they treat Enter. Both tests walk a table
 * whose rows hold callables that create or run one dialog, so a new dialog needs only a new row.
 * An answer is pushed before its dialog runs, because the modal call returns only after the answer
 * has been given. The answer's callback is also where the open dialog is inspected.
 */
#include "takeoff/TarnAdvCalcEdit.h"
#include "takeoff/TarnAdvScaleDlg_CAD.h"
#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "takeoff/dlgAdvGetFactor.h"
#include "takeoff/dlgAdvGetFactorCAD.h"
#include "takeoff/dlgAdvRotate.h"
#include "takeoff/dlgAdvSaveDrawing.h"
#include "takeoff/dlgAdvScaleDist.h"

#include "tests/takeoff/ScaleTestSupport.h"

#include <QCoreApplication>
#include <memory>

namespace tarn {
namespace {

using testing_support::ReadAll;

class FormSettingsTest : public testing_support::DialogTest {};

// Runs a small dialog as its callers do, with a settings file and no section.
template <class TForm> int RunWithSettingsFile(const std::string& file)
{
    // The form is destroyed before the caller reads the file, so whatever it writes on its way out
    // is already there.
    TForm form;
    form.SetINIFile(file);
    return ExecModal(form);
}

// Each form kind keeps its default size and position, centred on a 1024 × 768 screen, in its
// section, as the dialog base's saver writes it.
TEST_F(FormSettingsTest, EachFormKindWritesItsSectionByteExact)
{
    struct Case {
        const char* name;
        std::function<int(const std::string& ini)> run;
        // Positions follow from the sizes, with half pixels dropped: a width of 430 gives Left
        // (1024 - 430) / 2 = 297, and a height of 263 gives Top (768 - 263) / 2 = 252.
        const char* section;
        // Null where the dialog is expected to report an empty key, as the two scale dialogs are.
        const char* regKey;
    } cases[] = {
        {"scale",
         [](const std::string& file) {
             TTarnAdvScaleDlg_v2 dialog;
             dialog.SetINIFile(file);
             dialog.SetINISection("CAD Scale Dialog");
             return dialog.Execute_Int();
         },
         "[CAD Scale Dialog]\r\nTop=234\r\nLeft=297\r\nWidth=430\r\nHeight=300\r\n", nullptr},
        {"cad scale",
         [](const std::string& file) {
             TTarnAdvScaleDlg_CAD dialog;
             dialog.SetINIFile(file);
             return dialog.Execute_Int();
         },
         "[CAD Scale Dialog]\r\nTop=234\r\nLeft=297\r\nWidth=430\r\nHeight=300\r\n", nullptr},
        {"factor", &RunWithSettingsFile<TdlgAdvGetFactor>,
         "[Scale Factor Dialog]\r\nTop=252\r\nLeft=310\r\nWidth=404\r\nHeight=263\r\n",
         "software\\quorvan\\DorvanaXL\\get factor"},
        {"cad factor", &RunWithSettingsFile<TdlgAdvGetFactorCAD>,
         "[CAD Scale Factor Dialog]\r\nTop=298\r\nLeft=348\r\nWidth=327\r\nHeight=171\r\n",
         "software\\quorvan\\DorvanaXL\\get cad factor"},
        {"scale distance", &RunWithSettingsFile<TdlgAdvScaleDist>,
         "[Scale Distance Dialog]\r\nTop=251\r\nLeft=326\r\nWidth=372\r\nHeight=266\r\n",
         "software\\quorvan\\DorvanaXL\\scale distance"},
        {"rotation", &RunWithSettingsFile<TdlgAdvRotate>,
         "[Rotation Dialog]\r\nTop=258\r\nLeft=349\r\nWidth=325\r\nHeight=252\r\n",
         "software\\quorvan\\DorvanaXL\\rotation dialog"},
        {"save drawing", &RunWithSettingsFile<Tdlg_AdvSaveDrawing>,
         "[Save Changed Drawing Dialog]\r\nTop=280\r\nLeft=296\r\nWidth=431\r\nHeight=207\r\n",
         "software\\quorvan\\DorvanaXL\\save changed drawing dialog"},
    };
    for (const Case& c : cases) {
        // One file per row: the whole content is compared, so a section from another row would
        // break the match. The two scale rows even expect the same section name.
        const std::string file = dir.File(std::string(c.name) + ".ini");
        std::string regKey;
        script->Push(WhenShown([&](QDialog& d) {
            // Read while the dialog is open, since it no longer exists once run returns. The cast
            // is unchecked, so the dialog of each row has to derive from TdlgAdvBaseNP.
            regKey = static_cast<TdlgAdvBaseNP&>(d).RegKey();
            return mrCancel;
        }));
        EXPECT_EQ(mrCancel, c.run(file)) << c.name;
        // The settings are written although the dialog was cancelled. The three lines after the
        // size are the same for all rows.
        EXPECT_EQ(std::string(c.section) +
                      "WindowState=0\r\nHeight Adjusted=1\r\nLast Screen Pixels per Inch=96\r\n",
                  ReadAll(file))
            << c.name;
        EXPECT_EQ(c.regKey != nullptr ? c.regKey : "", regKey) << c.name;
    }
}

// Enter in a number stays with the number: it neither cancels nor accepts the dialog.
TEST_F(FormSettingsTest, NumberEditsKeepEnter)
{
    struct Case {
        const char* name;
        std::function<TdlgAdvBaseNP*()> make;
        // Casts to the row's own form class without a check, so make and edits in one row have to
        // name the same class.
        std::function<std::vector<QLineEdit*>(TdlgAdvBaseNP&)> edits;
    } cases[] = {
        {"factor", [] { return new TdlgAdvGetFactor(); },
         [](TdlgAdvBaseNP& f) {
             auto& form = static_cast<TdlgAdvGetFactor&>(f);
             return std::vector<QLineEdit*>{form.edDrawingDistance, form.edRealDistance,
                                            form.edNumerator, form.edDenominator, form.edFactor};
         }},
        {"cad factor", [] { return new TdlgAdvGetFactorCAD(); },
         [](TdlgAdvBaseNP& f) {
             return std::vector<QLineEdit*>{static_cast<TdlgAdvGetFactorCAD&>(f).edFactor};
         }},
        {"scale distance",
         [] {
             auto* form = new TdlgAdvScaleDist();
             form->SetUnits(1);
             return form;
         },
         [](TdlgAdvBaseNP& f) {
             auto& form = static_cast<TdlgAdvScaleDist&>(f);
             return std::vector<QLineEdit*>{form.edDistance, form.edNumerator, form.edDenominator};
         }},
        {"rotation", [] { return new TdlgAdvRotate(); },
         [](TdlgAdvBaseNP& f) {
             return std::vector<QLineEdit*>{static_cast<TdlgAdvRotate&>(f).edRotation};
         }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TdlgAdvBaseNP> form(c.make());
        form->SetINIFile(ini);
        int stillOpen = 0;
        int edits = 0;
        script->Push({"", [&](QDialog& d) {
                          // setFocus gives an edit the keyboard focus only in the active window.
                          d.activateWindow();
                          for (QLineEdit* edit : c.edits(*form)) {
                              ++edits;
                              edit->setFocus();
                              QTest::keyClick(edit, Qt::Key_Return);
                              // Lets a close that was merely queued by the key take effect before
                              // the visibility is read.
                              QCoreApplication::processEvents();
                              stillOpen += d.isVisible() ? 1 : 0;
                          }
                          // A result that neither OK nor Cancel gives, so an Enter that ended the
                          // dialog would show up in ExecModal's result as well as in the count.
                          return 42;
                      }});
        EXPECT_EQ(42, ExecModal(*form)) << c.name;
        EXPECT_EQ(edits, stillOpen) << c.name;
    }
}

} // namespace
} // namespace tarn
