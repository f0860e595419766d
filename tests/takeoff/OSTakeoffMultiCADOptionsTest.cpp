// The multi-drawing window's CAD options and entity options: the display pairs stored in the
// drawing's entry and applied again when the drawing returns, hatches and external references
// for DWG files only, the CAD menu, layouts, entity selection against entity snap and the
// snap boxes, the selection strictness and the 90 degree snap.

#include "tests/takeoff/OSTakeoffMultiCADTestSupport.h"

#include "tests/support/Screenshot.h"

#include <QComboBox>
#include <QToolBar>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiCADTest;

struct CADOptionsPair {
    const char* Fired;
    const char* Partner;
};

// Each drawing keeps its own sides of the three pairs in its entry: one drawing switched to
// monochrome, thin lines and white on black, another to the opposite sides, and each comes
// back with its own after the other was shown.
TEST_F(OSTakeoffMultiCADTest, DisplayPairsAreStoredInTheEntryAndAppliedAgain)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    const std::string other = Dxf("other.dxf", test::LayeredDrawing());
    const CADOptionsPair offSides[] = {{"actCADMono", "actCADColor"},
                                       {"actCADThinLines", "ACTCADThickLines"},
                                       {"actCADWonB", "actCADBonW"}};
    const CADOptionsPair onSides[] = {{"actCADColor", "actCADMono"},
                                      {"ACTCADThickLines", "actCADThinLines"},
                                      {"actCADBonW", "actCADWonB"}};
    // The viewer's colour, line weights and white background, the entry's three values and
    // whether the actions show them.
    const auto state = [this](const CADOptionsPair(&sides)[3]) {
        const TTarnDrawingListOS& list = Engine().DrawingListOS();
        std::vector<bool> s{window.DXFViewer->DisplayColor(),
                            window.DXFViewer->DisplayWeighted(),
                            window.DXFViewer->DisplayWhiteBackground(),
                            list.ShowColors_Dwg(),
                            list.ShowThickLines_Dwg(),
                            list.WhiteBackground_Dwg()};
        for (const CADOptionsPair& p : sides)
            s.push_back(window.Action(p.Fired)->isChecked() &&
                        !window.Action(p.Partner)->isChecked());
        return s;
    };
    const std::vector<bool> off{false, false, false, false, false, false, true, true, true};
    const std::vector<bool> on{true, true, true, true, true, true, true, true, true};
    std::vector<bool> planSet, otherSet, planBack, otherBack;
    bool painting = false;
    RunOn(plan, 0, "A1", taArea, [&] {
        for (const CADOptionsPair& p : offSides)
            window.Action(p.Fired)->trigger();
        painting = !window.DXFViewer->PaintInhibit();
        planSet = state(offSides);
    });
    RunOn(other, 0, "B1", taArea, [&] {
        for (const CADOptionsPair& p : onSides)
            window.Action(p.Fired)->trigger();
        otherSet = state(onSides);
    });
    RunOn(plan, 0, "A2", taArea, [&] { planBack = state(offSides); });
    RunOn(other, 0, "B2", taArea, [&] { otherBack = state(onSides); });
    EXPECT_TRUE(painting) << "painting resumed after the background changed";
    EXPECT_EQ(off, planSet);
    EXPECT_EQ(on, otherSet);
    EXPECT_EQ(off, planBack);
    EXPECT_EQ(on, otherBack);
}

TEST(OSTakeoffMultiCADOptionsRules, HatchesAndExternalReferencesAreForDwgFilesOnly)
{
    const struct {
        const char* File;
        bool Dwg;
    } cases[] = {{"plan.dxf", false},          {"plan.dwf", false},     {"PLAN.DWG", true},
                 {"C:\\jobs\\plan.Dwg", true}, {"plan.dwg.dxf", false}, {"dwg", false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Dwg, TfrmAdvOSTakeoffMulti::IsDwgFile(c.File)) << c.File;
}

// On a DXF drawing the hatch switch and "External References..." are disabled and every
// hatch is shown; the switch's caption, hint and image follow its state.
TEST_F(OSTakeoffMultiCADTest, HatchSwitchAndCADMenuOnADxfDrawing)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    ASSERT_TRUE(window.LoadDrawingFile(plan, 0, false));
    QAction* hatches = window.Action("actCADShowHatches");
    window.SetHatchState(false, false);
    EXPECT_FALSE(hatches->isEnabled());
    EXPECT_TRUE(window.DXFViewer->EnableHatches()) << "a disabled switch shows every hatch";
    EXPECT_TRUE(Engine().EnableHatches());

    struct HatchCase {
        bool Enabled, Checked;
        const char* Caption;
        int Image;
        bool Shown;
    };
    for (const HatchCase& c : {HatchCase{true, false, "Show Hatches", 52, false},
                               HatchCase{true, true, "Hide Hatches", 51, true}}) {
        window.SetHatchState(c.Enabled, c.Checked);
        EXPECT_EQ(c.Caption, hatches->text().toStdString());
        EXPECT_EQ(c.Caption, hatches->toolTip().toStdString());
        EXPECT_EQ(c.Image, hatches->property("imageIndex").toInt());
        EXPECT_EQ(c.Shown, window.DXFViewer->EnableHatches());
        EXPECT_EQ(c.Shown, Engine().EnableHatches());
    }
    // Executing it hides them (the enabled switch was checked).
    hatches->setEnabled(true);
    hatches->trigger();
    EXPECT_EQ("Show Hatches", hatches->text().toStdString());
    EXPECT_FALSE(window.DXFViewer->EnableHatches());

    emit window.mnuCAD->aboutToShow();
    EXPECT_FALSE(hatches->isEnabled());
    EXPECT_FALSE(window.Action("actXRefs")->isEnabled());
    EXPECT_TRUE(window.mnuSelectLayout->menuAction()->isVisible());

    // A DWF drawing has no layout choice; a DWG one has references and hatches.
    window.DXFViewer->SetFullFileName(dir.File("plan.dwf"));
    emit window.mnuCAD->aboutToShow();
    EXPECT_FALSE(window.mnuSelectLayout->menuAction()->isVisible());
    window.DXFViewer->SetFullFileName(dir.File("plan.DWG"));
    emit window.mnuCAD->aboutToShow();
    EXPECT_TRUE(window.mnuSelectLayout->menuAction()->isVisible());
    EXPECT_TRUE(hatches->isEnabled());
    EXPECT_TRUE(window.Action("actXRefs")->isEnabled());

    QStringList captions;
    for (QAction* a : window.mnuCAD->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ((QStringList{"Select layout", "Snap to Entity Pt.", "Select Entity", "Layers...",
                           "Layer List", "Select Layers", "Hide Empty", "Color", "Monochrome",
                           "Thick Lines", "Thin Lines", "Black on White", "White on Black",
                           "External References...", "Show Hatches"}),
              captions);
    EXPECT_EQ(7130, window.Action("actXRefs")->property("helpContext").toInt());
}

// "External References..." lists the CAD viewer's references in its dialog.
TEST_F(OSTakeoffMultiCADTest, ExternalReferencesShowTheViewersList)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    ASSERT_TRUE(window.LoadDrawingFile(plan, 0, false));
    window.FormStyler()->SetAppColor(0x336699);
    window.SetTheme(tsOffice2016Gray);
    std::string caption;
    int help = 0;
    TColor appColor = 0;
    TTMSStyle theme = tsWindows10;
    script->Push({"External References", [&](QDialog& d) {
                      caption = d.windowTitle().toStdString();
                      help = dynamic_cast<TdlgAdvBaseNP&>(d).HelpContext;
                      appColor = dynamic_cast<TdlgAdvBaseNP&>(d).AppColor();
                      theme = dynamic_cast<TdlgAdvBaseNP&>(d).Theme();
                      test::SaveScreenshot(d, "multi_cad_external_references");
                      return static_cast<int>(mrOk);
                  }});
    window.Action("actXRefs")->setEnabled(true);
    window.Action("actXRefs")->trigger();
    EXPECT_EQ("External References", caption);
    EXPECT_EQ(7130, help);
    EXPECT_EQ(TColor(0x336699), appColor);
    EXPECT_EQ(tsOffice2016Gray, theme);
    EXPECT_TRUE(script->Unanswered().empty());
}

// SelectLayout: by the stored item index, by the open dialog's default layout while the entry
// has none, and, with the layout box hidden (DWF pages), by page with the stored rotation
// applied again.
TEST_F(OSTakeoffMultiCADTest, SelectLayoutByStoredIndexDefaultAndPage)
{
    const std::string plan = Dxf("layouts.dxf", test::LayoutDrawing());
    ASSERT_TRUE(window.LoadDrawingFile(plan, 0, false));
    QComboBox& box = *window.cmbLayout;
    ASSERT_GE(box.count(), 2);
    const auto shown = [&] {
        return QString::fromStdString(window.DXFViewer->CurrentLayout()->Name);
    };
    EXPECT_EQ("Model", box.currentText()) << "the open dialog's default layout";
    EXPECT_EQ(box.currentIndex(), Engine().LayoutIndex());
    EXPECT_EQ(box.count(), window.mnuSelectLayout->actions().size());

    for (int item = box.count() - 1; item >= 0; --item) {
        Engine().SetLayoutIndex(item);
        window.SelectLayout(0);
        EXPECT_EQ(item, box.currentIndex());
        EXPECT_EQ(box.itemText(item), shown());
        EXPECT_EQ(item, Engine().LayoutIndex());
    }
    Engine().SetLayoutIndex(-1);
    window.SelectLayout(0);
    EXPECT_EQ("Model", shown());

    // The Select layout menu checks the box's item and chooses by its layout.
    QAction* last = window.mnuSelectLayout->actions().back();
    last->trigger();
    EXPECT_EQ(box.count() - 1, box.currentIndex());
    EXPECT_EQ(last->text(), shown());
    EXPECT_EQ(box.count() - 1, Engine().LayoutIndex());
    emit window.mnuSelectLayout->aboutToShow();
    EXPECT_TRUE(last->isChecked());

    for (QAction* a : window.atbCAD->actions())
        if (window.atbCAD->widgetForAction(a) == &box)
            a->setVisible(false);
    Engine().SetRotation(9000);
    window.SelectLayout(1);
    EXPECT_EQ(0, box.currentIndex()) << "page 1 is the first item";
    EXPECT_EQ(box.itemText(0), shown());
    EXPECT_EQ(9000, window.DXFViewer->Rotation()) << "the stored rotation applied again";
    window.SelectLayout(2);
    EXPECT_EQ(1, box.currentIndex());
    EXPECT_EQ(1, Engine().LayoutIndex());
}

// "Select Entity" and "Snap to Entity Pt." exclude each other; while either is on the angle
// and grid boxes are disabled. An angle chosen unchecks the snap item but leaves the viewer's
// snap as it was.
TEST_F(OSTakeoffMultiCADTest, EntitySelectionAndSnapExcludeEachOtherAndTheSnapBoxes)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    RunOn(plan, 0, "A1", taArea, [&] {
        TTarnCustomViewer& v = *window.SelectedViewer();
        QAction* select = window.Action("actSelectEntity");
        QAction* snap = window.Action("actSnapEntityPoint");
        const auto state = [&] {
            return std::vector<bool>{v.SelectEntityEnable(),
                                     select->isChecked(),
                                     v.EntitySnap(),
                                     snap->isChecked(),
                                     window.cmbSnapAngle->isEnabled(),
                                     window.cmbSnapGrid->isEnabled(),
                                     window.mnuSnapAngle->isEnabled(),
                                     window.mnuSnapGrid->isEnabled()};
        };
        struct Case {
            const char* Action;
            std::vector<bool> State;
        };
        for (const Case& c : std::vector<Case>{
                 {"actSelectEntity", {true, true, false, false, false, false, false, false}},
                 {"actSnapEntityPoint", {false, false, true, true, false, false, false, false}},
                 {"actSnapEntityPoint", {false, false, false, false, true, true, true, true}},
                 {"actSelectEntity", {true, true, false, false, false, false, false, false}},
                 {"actSelectEntity", {false, false, false, false, true, true, true, true}}}) {
            window.Action(c.Action)->trigger();
            EXPECT_EQ(c.State, state()) << c.Action;
        }
        snap->trigger();
        ASSERT_TRUE(v.EntitySnap());
        window.SetSnapAngle(2);
        EXPECT_FALSE(snap->isChecked());
        EXPECT_TRUE(v.EntitySnap()) << "the viewer keeps its own snap setting";
        window.SetSnapAngle(0);
        snap->trigger();
        window.SetSnapGrid(1);
        EXPECT_FALSE(snap->isChecked());
    });
}

// Strictness: "Recommended" gives 2 for counts and 1 for other actions whenever selection or
// snap is switched on; "Relaxed" and "Strict" set both viewers and never take the check.
TEST_F(OSTakeoffMultiCADTest, EntitySelectionStrictness)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    QMenu& menu = *window.mnuEntitySelection;
    const auto item = [&](const char* name) { return menu.findChild<QAction*>(name); };
    ASSERT_TRUE(item("mnuRecommended")->isChecked());
    for (auto [action, expected] : {std::pair{taCount, 2}, std::pair{taArea, 1}}) {
        RunOn(plan, 0, action == taCount ? "B1" : "B2", action,
              [&, action = action, expected = expected] {
                  SCOPED_TRACE(action);
                  item("mnuStrict")->trigger();
                  EXPECT_EQ(2, window.LEADViewer->SelectEntity());
                  EXPECT_EQ(2, window.DXFViewer->SelectEntity());
                  EXPECT_FALSE(item("mnuStrict")->isChecked()) << "the item does not check itself";
                  EXPECT_TRUE(item("mnuRecommended")->isChecked());
                  item("mnuRelaxed")->trigger();
                  EXPECT_EQ(1, window.LEADViewer->SelectEntity());
                  EXPECT_EQ(1, window.DXFViewer->SelectEntity());
                  item("mnuStrict")->trigger();
                  window.Action("actSelectEntity")->trigger();
                  EXPECT_EQ(expected, window.DXFViewer->SelectEntity())
                      << "Recommended on switching";
                  EXPECT_EQ(2, window.LEADViewer->SelectEntity()) << "only the selected viewer";
                  window.Action("actSnapEntityPoint")->trigger();
                  EXPECT_EQ(expected, window.DXFViewer->SelectEntity());
                  item("mnuStrict")->trigger();
                  item("mnuRecommended")->trigger();
                  EXPECT_EQ(expected, window.DXFViewer->SelectEntity());
                  EXPECT_TRUE(item("mnuRecommended")->isChecked());

                  // Without "Recommended" checked, the menu shows the viewer's strictness.
                  item("mnuRecommended")->setChecked(false);
                  window.ApplyEntitySelectionMode();
                  EXPECT_EQ(0, window.DXFViewer->SelectEntity());
                  for (auto [strictness, checked] :
                       {std::pair{2, "mnuStrict"}, std::pair{1, "mnuRelaxed"}}) {
                      window.DXFViewer->SetSelectEntity(strictness);
                      emit menu.aboutToShow();
                      EXPECT_TRUE(item(checked)->isChecked()) << strictness;
                  }
                  window.ApplyEntitySelectionMode();
                  EXPECT_EQ(0, window.DXFViewer->SelectEntity()) << "only Strict counts";
                  item("mnuRelaxed")->setChecked(false);
                  item("mnuRecommended")->setChecked(true);
              });
    }

    // "Entity Selection" is offered while the CAD or Vector PDF menu is.
    const std::string tif = Tiff("plan.tif", 400, 300);
    for (auto [file, page, enabled] : {std::tuple{plan, 0, true}, std::tuple{tif, 1, false}}) {
        ASSERT_TRUE(window.LoadDrawingFile(file, page, false));
        emit window.mnuOptions->aboutToShow();
        EXPECT_EQ(enabled, menu.isEnabled()) << file;
    }
}

TEST_F(OSTakeoffMultiCADTest, NinetyDegreeSnapSwitchesTheAngleBox)
{
    const std::string plan = Dxf("plan.dxf", test::LayeredDrawing());
    QAction* snap90 = window.Action("actSnap90");
    EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_9), snap90->shortcut());
    RunOn(plan, 0, "A1", taContLine, [&] {
        window.Action("actSnapEntityPoint")->setChecked(true);
        snap90->trigger();
        EXPECT_EQ(3, window.SnapAngle());
        EXPECT_EQ("90 deg", window.cmbSnapAngle->currentText().toStdString());
        EXPECT_FALSE(window.Action("actSnapEntityPoint")->isChecked()) << "the angle runs";
        test::SaveScreenshot(window, "multi_cad_snap_90");
        snap90->trigger();
        EXPECT_EQ(0, window.SnapAngle());
        window.SetSnapAngle(1);
        snap90->trigger();
        EXPECT_EQ(3, window.SnapAngle());
    });
}

} // namespace
} // namespace tarn
