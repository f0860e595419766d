// The controller's style, theme and window forwarding: Style and FormStyler, the hint
// setting every run hands to the window, RoundUp, LineColor, the window's file info and
// handle, the style file kept apart from the mapped one, and the multi-drawing controller's
// colour dialog and style sets.

#include "takeoff/TarnAdvDigifOSM.h"

#include "model/AdvDrawListOS.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "ui/frmAdvStyleSet.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/FormStyler.h"
#include "widgets/StyleNode.h"

#include "tests/takeoff/ControllerTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QTabWidget>
#include <fstream>
#include <iterator>

namespace tarn {
namespace {

using namespace testing_support;

class ControllerStyleTest : public ControllerTest {};

TEST_F(ControllerStyleTest, WithoutAWindowTheFixedAnswersHold)
{
    controller.SetStyle(tsOffice2019Black);
    controller.SetRoundUp(true);
    controller.SetLineColor(255);
    controller.SetStyleFile("/styles/StyleSets.ini");
    controller.SetShowHint(false);
    EXPECT_EQ(tsCustom, controller.Style());
    EXPECT_EQ(nullptr, controller.FormStyler());
    EXPECT_EQ(0u, controller.Handle());
    EXPECT_FALSE(controller.RoundUp());
    EXPECT_EQ(TColor(0), controller.LineColor());
    EXPECT_EQ("", controller.StyleFile());
    // Without a window the controller's own setting answers.
    EXPECT_FALSE(controller.ShowHint());
    controller.SetFileNamePaged(dir.File("other.tif"), 2);
    EXPECT_EQ(tsWindows10, window.Theme());
}

TEST_F(ControllerStyleTest, StyleStylerHandleRoundUpAndLineColorReachTheWindow)
{
    Attach();
    controller.SetStyle(tsOffice2016Black);
    EXPECT_EQ(tsOffice2016Black, window.Theme());
    EXPECT_EQ(tsOffice2016Black, controller.Style());
    EXPECT_EQ(window.FormStyler(), controller.FormStyler());
    EXPECT_EQ(tsOffice2016Black, controller.FormStyler()->Style());
    EXPECT_NE(0u, controller.Handle());
    EXPECT_EQ(static_cast<uintptr_t>(window.winId()), controller.Handle());

    controller.SetRoundUp(true);
    EXPECT_TRUE(engine.RoundUp());
    EXPECT_TRUE(window.cbRoundUp->isChecked());
    EXPECT_TRUE(controller.RoundUp());
    controller.SetRoundUp(false);
    EXPECT_FALSE(engine.RoundUp());
    EXPECT_FALSE(window.cbRoundUp->isChecked());

    controller.SetLineColor(0x00FF00);
    EXPECT_EQ(TColor(0x00FF00), engine.LineColor());
    EXPECT_EQ(TColor(0x00FF00), controller.LineColor());

    // The file and page go to the window, which hands them to its engine.
    controller.SetFileNamePaged(dir.File("other.tif"), 2);
    EXPECT_EQ(dir.File("other.tif"), window.GetFileName());
    EXPECT_EQ(2, window.GetPageNo());
}

TEST_F(ControllerStyleTest, EveryRunAndScaleChangeHandsTheHintSettingToTheWindow)
{
    Attach();
    controller.SetShowHint(false);
    EXPECT_FALSE(window.ShowHint());
    EXPECT_FALSE(controller.ShowHint());
    // The window's own setting answers, and a run puts the controller's back.
    window.SetShowHint(true);
    EXPECT_TRUE(controller.ShowHint());
    Cell("B2", taNone);
    Step([this] {
        EXPECT_FALSE(window.ShowHint());
        window.Action("actCancel")->trigger();
    });
    StartSteps();
    double count = 0;
    EXPECT_EQ(2, controller.Digitize_Count(count));
    window.SetShowHint(true);
    controller.Digitize_ChangeScale();
    EXPECT_FALSE(window.ShowHint());
}

// The setup dialog shows tool tips as the window does, whatever the controller last handed it.
TEST_F(ControllerStyleTest, SetupTakesTheWindowsHintSetting)
{
    Attach();
    for (bool hints : {false, true}) {
        controller.SetShowHint(!hints);
        window.SetShowHint(hints);
        TdlgAdvOSSetup_V4* form = controller.MakeSetupDialog();
        bool shown = !hints;
        script->Push({"Sirvella XL Setup", [&](QDialog&) {
                          shown = form->ShowHint();
                          return static_cast<int>(mrCancel);
                      }});
        EXPECT_EQ(mrCancel, controller.Digitize_Setup());
        controller.FreeSetupDialog();
        EXPECT_EQ(hints, shown);
    }
}

// Styles edited and then shared without writing in the same setup are not written to the
// shared file: the style sets take the share options before they save.
TEST_F(ControllerStyleTest, SetupSharingStylesWithoutWritingLeavesTheStyleFileAlone)
{
    Attach();
    const std::string file = dir.File("StyleSets.ini");
    const std::string content = "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n";
    {
        std::ofstream(file, std::ios::binary) << content;
    }
    controller.Styles = &window.StyleSetControl();
    window.SetInternalStyleFile(file);
    window.SetUseStyles(true);
    TdlgAdvOSSetup_V4* form = controller.MakeSetupDialog();
    script->Push({"Sirvella XL Setup", [form](QDialog&) {
                      form->pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgStyles);
                      TfrmAdvStyleSet& frame = *form->StyleFrame;
                      frame.Select(static_cast<TStyleNode*>(frame.Root()->child(0)));
                      frame.btnAddGroupClick();
                      form->SetShareStyles(true);
                      form->SetAllowWriting(false);
                      return static_cast<int>(mrOk);
                  }});
    EXPECT_EQ(mrOk, controller.Digitize_Setup());
    controller.FreeSetupDialog();
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(content, std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_TRUE(window.StyleSetControl().ShareStyles);
    EXPECT_FALSE(window.Action("actChangeStyles")->isEnabled());
}

TEST_F(ControllerStyleTest, StyleFileStaysApartFromTheMappedFileTheSetsAreReadFrom)
{
    Attach();
    const std::string file = dir.File("StyleSets.ini");
    {
        std::ofstream(file, std::ios::binary) << "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n";
    }
    controller.SetStyleFile("//server/share/StyleSets.ini");
    controller.SetInternalStyleFile(file);
    EXPECT_EQ("//server/share/StyleSets.ini", controller.StyleFile());
    EXPECT_EQ("//server/share/StyleSets.ini", window.StyleFile());
    EXPECT_EQ(file, controller.InternalStyleFile());
    EXPECT_EQ(file, window.StyleSetControl().StyleFile);
}

TEST_F(ControllerStyleTest, MultiDrawingControllerHandsOutTheWindowsColourDialogAndStyleSets)
{
    TTarnAdvDigitizer_InterfaceOSM osm;
    TfrmAdvOSTakeoffMulti& multi = osm.MultiWindow();
    EXPECT_EQ(&multi.SelectColorDlg(), osm.SelectColorDlg());
    // The engine draws with the window's style sets whether styles are used or not, so the
    // preview and the setup always find them.
    for (bool useStyles : {false, true}) {
        osm.SetUseStyles(useStyles);
        ASSERT_NE(nullptr, osm.StyleSetControl());
        EXPECT_EQ(&multi.StyleSetControl(), osm.StyleSetControl());
        EXPECT_EQ(static_cast<TTarnCustomStyleSet*>(osm.StyleSetControl()),
                  osm.Engine()->StyleControl());
    }
    osm.SetStyle(tsOffice2013Gray);
    EXPECT_EQ(tsOffice2013Gray, multi.Theme());

    // The scale run hands the window the hint setting too, whatever its result.
    osm.SetINIFile(ini);
    osm.SetShowHint(false);
    multi.SetShowHint(true);
    int units = 1;
    std::string scale;
    double factor = 0;
    double skew = 0;
    osm.Digitize_Scale_N(units, scale, factor, skew);
    EXPECT_FALSE(multi.ShowHint());
}

} // namespace
} // namespace tarn
