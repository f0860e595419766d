/*
 * Runs the layer panel against a CAD drawing and a PDF page, with the test playing the owner that
 * stores the visibility and frozen texts. Filling the panel reads a text, sets the viewer's layers
 * from it and builds the sorted grid. Clicks, buttons, menu calls and the dialog then change the
 * viewer and hand the new text back through the panel's events. Two viewers that fail on demand,
 * together with scripted dialog answers, check that an error at the end of a change is shown once
 * and leaves the viewer ready for the next change.
 */
#include "display/layers/LayerImages.h"
#include "display/layers/TarnAdvLayers_II.h"
#include "display/layers/TarnLayerPanel_II.h"
#include "platform/shell/ScriptedAnswers.h"
#include "tests/display/layers/LayerTestViewers.h"
#include "tests/support/Screenshot.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvLabel.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tarn {
namespace {

using test::ClickGridCell;
using test::LayeredDrawing;
using test::LoadDrawing;
using test::TDxfTestFile;
using test::TTempFolder;

// A CAD viewer whose drawing cannot be brought up to date while Fail is set.
class TFailingLayoutViewer : public TTarnAdvDXFViewer {
public:
    static constexpr const char* kFailure = "The drawing's extents cannot be computed.";
    void UpdateLayout() override
    {
        // The failure comes before the inherited call, so the drawing stays as it was and its
        // generation does not grow.
        if (Fail)
            throw std::runtime_error(kFailure);
        TTarnAdvDXFViewer::UpdateLayout();
    }
    bool Fail = false;
};

// A PDF viewer whose repaint after a series of layer changes fails while Fail is set.
class TFailingPaintViewer : public test::TPDFLayerViewer {
public:
    static constexpr const char* kFailure = "The page cannot be drawn.";
    void SetPaintInhibit(bool Value) override
    {
        // Fails only at the moment painting is released: holding it back, or releasing it when it
        // is not held, goes through. The throw comes before the inherited call, so the flag is
        // still set when the error leaves, and the panel has to get it cleared by another way.
        if (Fail && !Value && PaintInhibit())
            throw std::runtime_error(kFailure);
        test::TPDFLayerViewer::SetPaintInhibit(Value);
    }
    bool Fail = false;
};

// How often a script's dialogs showed `text`.
int TimesShown(const std::string& text)
{
    // Both lists count, so a message that came up without a prepared answer is not missed.
    int shown = 0;
    for (const auto* list :
         {&TScriptedAnswers::Instance().Asked(), &TScriptedAnswers::Instance().Unanswered()})
        for (const TDialogRequest& request : *list)
            shown += request.Text == text ? 1 : 0;
    return shown;
}

// Layers of LayeredDrawing: 0 "0", 1 "Walls", 2 "Doors", 3 "Empty" (no entities).
class LayerPanelTest : public testing::Test {
protected:
    LayerPanelTest()
    {
        viewer.resize(400, 300);
        viewer.show();
        image = LoadDrawing(dir, LayeredDrawing());
        viewer.SetFileNamePaged((dir.Path() / "plan.dxf").string(), 1, image);
        viewer.RestoreToFullSize();
        panel.resize(200, 400);
        panel.show();
        // The layers dialog keeps its place in the panel's settings file.
        panel.INIFile = (dir.Path() / "Tarn.ini").string();
        // The owner's side of the panel: it hands out the stored text when asked and takes the new
        // one back. The counters tell a text that was written again unchanged from one that was
        // not written at all.
        panel.OnGetLayerVisibility = [this](std::string& t, TObject*) { t = visibility; };
        panel.OnUpdateLayerVisibility = [this](const std::string& t, TObject*) {
            visibility = t;
            ++visibilityUpdates;
        };
        panel.OnGetLayerFreeze = [this](std::string& t, TObject*) { t = frozen; };
        panel.OnUpdateLayerFreeze = [this](const std::string& t, TObject*) {
            frozen = t;
            ++freezeUpdates;
        };
        panel.OnLayerClick = [this](int layer, bool shown, TObject*) {
            clicks.push_back({layer, shown});
        };
    }
    // The cursor belongs to the whole application, so a test that leaves the help cursor set would
    // turn the clicks of the next one into help requests.
    ~LayerPanelTest() override { SetScreenCursor(crDefault); }
    void Fill(bool hideEmpty = false)
    {
        // The viewer has to be bound first, because the panel ignores the hide-empty setting
        // without a CAD viewer. HandleCADLayers lengthens the text it is given, so the result is
        // stored back as the owner would do. None of this raises the visibility update event, so
        // the counter still stands at 0 after a fill.
        panel.SetViewer(&viewer);
        panel.SetHideEmptyLayers(hideEmpty);
        std::string text = visibility;
        panel.HandleCADLayers(&viewer, text, false, false);
        visibility = text;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int r = 0; r < panel.Grid->RowCount(); ++r)
            names.push_back(panel.Grid->CellText(3, r));
        return names;
    }
    // Gives the display row, which depends on the sorting and not on the layer index: Walls is
    // layer 1 but stands in row 3 of the full list. The name is looked for in the last column; -1
    // means that no row has it.
    int RowOf(const std::string& name)
    {
        for (int r = 0; r < panel.Grid->RowCount(); ++r)
            if (panel.Grid->CellText(panel.Grid->ColCount() - 1, r) == name)
                return r;
        return -1;
    }
    void Click(const std::string& name, int col) { ClickGridCell(*panel.Grid, RowOf(name), col); }
    // Indexed by the viewer's layer index, so layers left out of the grid are included.
    std::vector<bool> Shown()
    {
        std::vector<bool> v;
        for (int i = 0; i < viewer.LayerCount(); ++i)
            v.push_back(viewer.getLayerVisible(i));
        return v;
    }
    std::vector<bool> Frozen()
    {
        std::vector<bool> v;
        for (int i = 0; i < viewer.LayerCount(); ++i)
            v.push_back(viewer.getIsFrozen(i));
        return v;
    }

    // The panel is destroyed before the viewer it is bound to, and the folder holding the drawing
    // and the settings file goes last.
    TTempFolder dir;
    std::shared_ptr<TsgCADImage> image;
    TFailingLayoutViewer viewer;
    TTarnLayerPanel_II panel;
    // Layer i has its character at position i + 1, and a text the panel has lengthened carries two
    // more characters than there are layers: six for this drawing.
    std::string visibility;
    std::string frozen;
    int visibilityUpdates = 0;
    int freezeUpdates = 0;
    std::vector<std::pair<int, bool>> clicks;
};

TEST_F(LayerPanelTest, FillingListsEveryLayerSortedByNameAndExtendsTheText)
{
    Fill();
    EXPECT_EQ(visibility, "111111");
    EXPECT_EQ(panel.ButtonCount(), 4);
    EXPECT_EQ(panel.Grid->ColCount(), 4);
    EXPECT_FALSE(panel.btnFreezeAll->isHidden());
    EXPECT_EQ(Names(), (std::vector<std::string>{"0", "Doors", "Empty", "Walls"}));
    EXPECT_EQ(panel.OCGArray(), (TOCGArray{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
    // Display row 1 shows Doors, the third layer added.
    EXPECT_EQ(panel.Grid->RealRowIndex(1), 2);
    EXPECT_EQ(panel.Grid->CellSquare(0, RowOf("Walls")), clRed);
    EXPECT_EQ(panel.Grid->CellImage(1, RowOf("Walls")), liBulbOn);
    EXPECT_EQ(panel.Grid->CellImage(2, RowOf("Walls")), liThawed);
    EXPECT_FALSE(panel.Cleared());
    // Four characters for four layers are still short, so two '1's are added. The given ones
    // decide the layers in table order, not in the order of the rows: "0" off, Walls on, Doors
    // off, Empty on.
    visibility = "0101";
    Fill();
    EXPECT_EQ(visibility, "010111");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(panel.Grid->CellImage(1, RowOf("0")), liBulbOff);
}

TEST_F(LayerPanelTest, EmptyLayersAreHiddenAndLeftOutButLayerZeroIsListed)
{
    Fill(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"0", "Doors", "Walls"}));
    // Empty is not just missing from the grid: the viewer hides it as well. Switching the setting
    // off fills the panel again and brings the layer back as shown.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false}));
    panel.SetHideEmptyLayers(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"0", "Doors", "Empty", "Walls"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(LayerPanelTest, HideEmptyLayersIsTakenOnlyOnceACadViewerIsBound)
{
    // Counts how often the panel asks for the text, which tells a refill from a setting that was
    // ignored or already in force.
    int asked = 0;
    panel.OnGetLayerVisibility = [&](std::string& t, TObject*) {
        t = visibility;
        ++asked;
    };
    // Without a viewer there is nothing to list again, and the setting stays as it was.
    panel.SetHideEmptyLayers(false);
    EXPECT_TRUE(panel.HideEmptyLayers());
    EXPECT_EQ(asked, 0);
    panel.SetViewer(&viewer);
    panel.SetHideEmptyLayers(true); // unchanged: no refill
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(panel.ButtonCount(), 0);
    // The refill started by the next line reads this text. Its second character is '0', so Walls
    // alone comes out hidden.
    visibility = "10111";
    panel.SetHideEmptyLayers(false);
    EXPECT_FALSE(panel.HideEmptyLayers());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"0", "Doors", "Empty", "Walls"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, true}));
}

TEST_F(LayerPanelTest, ADrawingWithoutUsableLayersShowsTheNoLayersNote)
{
    // The drawing has a layer in its table but no entity at all, so nothing is left to list once
    // empty layers are hidden. The note then takes the place of the grid, and Show All is
    // disabled.
    TDxfTestFile empty;
    empty.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("Unused", 2).G(0, "ENDTAB").End();
    empty.Begin("ENTITIES").End().Eof();
    viewer.SetFileNamePaged((dir.Path() / "empty.dxf").string(), 1,
                            LoadDrawing(dir, empty, "empty.dxf"));
    Fill(true);
    EXPECT_EQ(panel.ButtonCount(), 0);
    EXPECT_TRUE(panel.Grid->isHidden());
    EXPECT_FALSE(panel.pnlNoLayers->isHidden());
    EXPECT_FALSE(panel.btnShowAll->isEnabled());
    EXPECT_EQ(panel.lblNoLayers->text().toStdString(), "This drawing has no usable layers");
}

TEST_F(LayerPanelTest, ABulbClickTogglesTheLayerUnlessItIsFrozen)
{
    visibility = "011111";
    Fill();
    Click("0", 1);
    EXPECT_EQ(visibility, "111111");
    EXPECT_TRUE(viewer.getLayerVisible(0));
    EXPECT_EQ(panel.Grid->CellImage(1, RowOf("0")), liBulbOn);
    // The event reports the layer's number counted from 1, so layer 0 arrives as 1, together with
    // its new state.
    EXPECT_EQ(clicks, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(panel.Grid->CurrentRow(), RowOf("0"));
    // A click on a frozen layer's bulb changes neither text nor viewer, yet both events are still
    // raised: the update count reaches 2 and the click reports {2, true}, the number of Walls and
    // its unchanged state.
    viewer.FreezeLayer(1, true);
    Click("Walls", 1);
    EXPECT_EQ(visibility, "111111");
    EXPECT_TRUE(viewer.getLayerVisible(1));
    EXPECT_EQ(visibilityUpdates, 2);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], (std::pair<int, bool>{2, true}));
}

TEST_F(LayerPanelTest, ASnowflakeClickFreezesOrThawsAndWritesTheFrozenText)
{
    // The short text first grows to "000011", then position 3 is set for Doors: "001011". The
    // second click clears that one position again; the two extra characters belong to no layer and
    // stay '1'.
    frozen = "0000";
    Fill();
    Click("Doors", 2);
    EXPECT_EQ(frozen, "001011");
    EXPECT_EQ(Frozen(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(panel.Grid->CellImage(2, RowOf("Doors")), liFrozen);
    Click("Doors", 2);
    EXPECT_EQ(frozen, "000011");
    EXPECT_FALSE(viewer.getIsFrozen(2));
    EXPECT_EQ(freezeUpdates, 2);
}

TEST_F(LayerPanelTest, TheButtonsShowHideFreezeAndThawEveryLayerAndRaiseTheirEvents)
{
    Fill();
    int all = 0, none = 0;
    panel.OnShowAllClick = [&](TObject*) { ++all; };
    panel.OnShowNoneClick = [&](TObject*) { ++none; };
    viewer.FreezeLayer(1, true);
    QTest::mouseClick(panel.btnHideAll, Qt::LeftButton);
    // The frozen Walls keeps its state and its character.
    EXPECT_EQ(visibility, "010011");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(none, 1);
    QTest::mouseClick(panel.btnShowAll, Qt::LeftButton);
    EXPECT_EQ(visibility, "111111");
    EXPECT_EQ(all, 1);
    // An empty frozen text is filled with '1' up to six characters, so it reads "111111" after
    // Freeze All. Thaw All clears just the four layer positions, which leaves "000011".
    frozen = "";
    QTest::mouseClick(panel.btnFreezeAll, Qt::LeftButton);
    EXPECT_EQ(Frozen(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(frozen, "111111");
    QTest::mouseClick(panel.btnThawAll, Qt::LeftButton);
    EXPECT_EQ(Frozen(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(frozen, "000011");
    // Freeze All and Thaw All raise the Show All event too: one from Show All above and two from
    // these make 3.
    EXPECT_EQ(all, 3);
    EXPECT_EQ(panel.Grid->CellImage(2, RowOf("Walls")), liThawed);
}

// The drawing is brought up to date once a series of layer changes is done; when that fails,
// the panel says so once, and the next change draws again.
TEST_F(LayerPanelTest, AFailedUpdateAfterALayerSeriesIsShownOnceAndTheNextChangeDraws)
{
    const struct {
        const char* Name;
        std::function<void()> Click;
    } cases[] = {
        {"Hide All", [this] { panel.btnHideAll->click(); }},
        {"Show All", [this] { panel.btnShowAll->click(); }},
        {"Freeze All", [this] { panel.btnFreezeAll->click(); }},
        {"Thaw All", [this] { panel.btnThawAll->click(); }},
    };
    Fill();
    for (const auto& c : cases) {
        const ScopedScriptedAnswers script;
        // One answer for the one message expected. It closes the dialog, so the click can return.
        script->Push(mrOk);
        viewer.Fail = true;
        EXPECT_NO_THROW(c.Click()) << c.Name;
        EXPECT_EQ(1, TimesShown(TFailingLayoutViewer::kFailure)) << c.Name;
        EXPECT_FALSE(viewer.LayerChangeInhibit()) << c.Name;
        test::SaveScreenshot(panel, QString("LayerPanelFailedUpdate_") + c.Name);
        viewer.Fail = false;
        // Read after the failed click, so a higher generation can come only from the second one.
        const uint64_t generation = image->Generation();
        c.Click();
        EXPECT_GT(image->Generation(), generation) << c.Name << ": the next change draws";
        EXPECT_EQ(1, TimesShown(TFailingLayoutViewer::kFailure)) << c.Name;
    }
    // The cases share one panel and their order matters: Show All undoes Hide All before Freeze
    // All locks the layers, and Thaw All releases them at the end.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Frozen(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(LayerPanelTest, UnderTheHelpCursorClicksOnlyAskForHelp)
{
    Fill();
    int help = 0, closes = 0;
    panel.OnHelpClick = [&](TObject*) { ++help; };
    panel.OnCloseClick = [&](TObject*) { ++closes; };
    // Set after the fill, so just the three clicks that follow fall under it. Bulb, Hide All and
    // Close each ask for help and do nothing else; with the normal cursor back, Close works again.
    SetScreenCursor(crHelp);
    Click("Walls", 1);
    QTest::mouseClick(panel.btnHideAll, Qt::LeftButton);
    QTest::mouseClick(panel.btnClose, Qt::LeftButton);
    EXPECT_EQ(help, 3);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(visibilityUpdates, 0);
    EXPECT_TRUE(viewer.getLayerVisible(1));
    SetScreenCursor(crDefault);
    QTest::mouseClick(panel.btnClose, Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST_F(LayerPanelTest, TheLayerMenuShowsAndHidesSingleLayersAndLists)
{
    // Doors is layer 2 and so has position 3: hiding it turns "111111" into "110111". Showing a
    // list also hides every layer outside it, hence "011011" for Walls and Doors.
    struct Case {
        const char* Name;
        std::function<void(std::string&)> Run;
        std::vector<bool> Shown;
        std::string Text;
        std::string Current;
    } cases[] = {
        {"hide Doors",
         [&](std::string& t) { panel.HideLayerCAD(&viewer, 2, t); },
         {true, true, false, true},
         "110111",
         "Doors"},
        {"hide all but Doors",
         [&](std::string& t) { panel.HideOtherLayersCAD(&viewer, 2, t); },
         {false, false, true, false},
         "001011",
         "Doors"},
        {"hide Walls and Doors",
         [&](std::string& t) {
             panel.HideLayerListCAD(&viewer, {1, 2}, t);
         },
         {true, false, false, true},
         "100111",
         "Doors"},
        {"show Walls and Doors",
         [&](std::string& t) {
             panel.ShowLayerListCAD(&viewer, {2, 1}, t);
         },
         {false, true, true, false},
         "011011",
         "Doors"},
    };
    for (const Case& c : cases) {
        // An empty text makes the fill show all layers again, so no case starts from the result of
        // the one before.
        visibility = "";
        Fill();
        std::string text = visibility;
        c.Run(text);
        EXPECT_EQ(Shown(), c.Shown) << c.Name;
        EXPECT_EQ(text, c.Text) << c.Name;
        // Doors becomes the current row for both lists, though it is last in {1, 2} and first in
        // {2, 1}. It is the listed layer nearest the top of the grid, in row 1 with Walls in row
        // 3.
        EXPECT_EQ(panel.Grid->CurrentRow(), RowOf(c.Current)) << c.Name;
        // The menu methods change the text passed to them and raise no update event, so storing
        // the text is left to the caller.
        EXPECT_EQ(visibilityUpdates, 0) << c.Name;
    }
}

TEST_F(LayerPanelTest, TheLayerMenuFreezesAndThawsTheListedLayers)
{
    Fill();
    std::string text = "0000";
    panel.FreezeLayerCAD(&viewer, 1, text);
    EXPECT_EQ(Frozen(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(text, "010011");
    panel.FreezeOtherLayersCAD(&viewer, 2, text);
    EXPECT_EQ(Frozen(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(text, "110111");
    // The list forms freeze and thaw in the viewer but do not touch the text. Had it been used,
    // its four characters would have grown to six.
    std::string untouched = "1111";
    panel.FreezeLayerListCAD(&viewer, {2}, untouched);
    EXPECT_EQ(Frozen(), (std::vector<bool>{true, true, true, true}));
    // Thawing the list thaws those layers and leaves the others frozen.
    panel.ThawLayerListCAD(&viewer, {0, 2}, untouched);
    EXPECT_EQ(Frozen(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(untouched, "1111");
    EXPECT_EQ(panel.Grid->CellImage(2, RowOf("0")), liThawed);
    EXPECT_EQ(panel.Grid->CellImage(2, RowOf("Walls")), liFrozen);
    EXPECT_EQ(panel.Grid->CurrentRow(), RowOf("0"));
}

TEST_F(LayerPanelTest, CancellingTheDialogUndoesItsVisibilityButKeepsItsFreezing)
{
    Fill();
    // Starting from all layers hidden gives Cancel a state to return to that differs from the one
    // a fill makes.
    QTest::mouseClick(panel.btnHideAll, Qt::LeftButton);
    ASSERT_EQ(visibility, "000011");
    ScopedScriptedAnswers script;
    // The function stands in for the user: it runs on the open dialog, and its return value is the
    // dialog's result. The check that no script entry is pending afterwards proves that the dialog
    // did come up.
    script->Push({"Layers", [](QDialog& d) {
                      auto& dialog = dynamic_cast<TfrmAdvLayers_II&>(d);
                      // CAD rows keep the table's order: Walls is row 1, Doors row 2.
                      ClickGridCell(*dialog.asgLayers, 1, 1);
                      ClickGridCell(*dialog.asgLayers, 2, 2);
                      EXPECT_EQ(dialog.LayersVisible, "010011");
                      return static_cast<int>(mrCancel);
                  }});
    panel.ShowDialog();
    EXPECT_EQ(script->Pending(), 0u);
    // The bulb click on Walls is taken back in viewer and text, from "010011" to "000011", while
    // Doors, frozen in the same dialog, stays frozen.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(visibility, "000011");
    EXPECT_TRUE(viewer.getIsFrozen(2));
    EXPECT_EQ(panel.Grid->CellImage(2, RowOf("Doors")), liFrozen);
}

TEST_F(LayerPanelTest, TheDialogsTextIsTakenOverAfterOk)
{
    Fill();
    // Hiding all gives "000011" and the click on Empty in row 3 sets position 4: "000111". The
    // owner gets these two changes as a single update after OK.
    const int updates = visibilityUpdates;
    ScopedScriptedAnswers script;
    script->Push({"Layers", [](QDialog& d) {
                      auto& dialog = dynamic_cast<TfrmAdvLayers_II&>(d);
                      EXPECT_TRUE(dialog.IsCAD);
                      dialog.ShowAll(false);
                      ClickGridCell(*dialog.asgLayers, 3, 1);
                      return static_cast<int>(mrOk);
                  }});
    panel.ShowDialog();
    EXPECT_EQ(visibility, "000111");
    EXPECT_EQ(visibilityUpdates, updates + 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(panel.Grid->CellImage(1, RowOf("Empty")), liBulbOn);
    EXPECT_EQ(panel.Grid->CellImage(1, RowOf("Walls")), liBulbOff);
}

TEST_F(LayerPanelTest, ButtonsAreLaidOutAroundTheMiddleOfThePanel)
{
    Fill();
    panel.resize(200, 400);
    panel.LayoutButtons();
    const int w = panel.pnlButtons->width();
    const int h = panel.ImageList.Height();
    const int bw = panel.btnShowAll->width();
    EXPECT_EQ(bw, h + 2);
    // The width left beside four buttons of h + 2 pixels is shared among five gaps, each at most 4
    // pixels, and rounded. With h = 16 and w = 87, for example, 15 pixels are left and g is 3.
    const int g = static_cast<int>(std::min((w - 4.0 * h - 8) / 5, 4.0) + 0.5);
    // Show All ends g pixels left of the middle and Freeze All begins g pixels right of it, so the
    // gap between the two pairs is twice as wide as the one inside a pair.
    EXPECT_EQ(panel.btnShowAll->x(), w / 2 - bw - g);
    EXPECT_EQ(panel.btnHideAll->x(), panel.btnShowAll->x() - bw - g);
    EXPECT_EQ(panel.btnFreezeAll->x(), panel.btnShowAll->x() + bw + 2 * g);
    EXPECT_EQ(panel.btnThawAll->x(), panel.btnFreezeAll->x() + bw + g);
}

// A PDF whose default order lists three groups; the page draws in groups 1 and 3.
class PDFLayerPanelTest : public testing::Test {
protected:
    PDFLayerPanelTest() : page(dir, {"Walls", "Doors", "Text"}, {1, 3})
    {
        viewer.resize(300, 300);
        viewer.SetLEADImage(&page.image);
        panel.Page = 1;
        panel.OnInvalidateSnapMatrix = [this](TObject*) { ++snapInvalidations; };
        panel.OnLayerClick = [this](int layer, bool shown, TObject*) {
            clicks.push_back({layer, shown});
        };
    }

    // The order counts: the page writes its file into the folder while it is constructed, and the
    // viewer, which is given a pointer to the page's image, is destroyed before the page.
    TTempFolder dir;
    test::TPDFLayerPage page;
    TFailingPaintViewer viewer;
    TTarnLayerPanel_II panel;
    int snapInvalidations = 0;
    std::vector<std::pair<int, bool>> clicks;
};

TEST_F(PDFLayerPanelTest, OnlyLayersWithEntitiesOnThePageAreListed)
{
    // PDF layer n has position n + 1, so Walls reads the second character and Text the fourth, the
    // '0'. Four characters for three layers are already enough, so the text does not grow.
    std::string text = "1110";
    panel.HandlePDFLayers(&viewer, text, false, false);
    EXPECT_EQ(text, "1110");
    EXPECT_EQ(panel.Grid->ColCount(), 3);
    EXPECT_TRUE(panel.btnFreezeAll->isHidden());
    ASSERT_EQ(panel.ButtonCount(), 2);
    EXPECT_EQ(panel.OCGArray()[0].Layer, 1);
    EXPECT_EQ(panel.OCGArray()[1].Layer, 3);
    EXPECT_EQ(viewer.Shown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(snapInvalidations, 1);
    // Rows sort by name: Text, then Walls.
    EXPECT_EQ(panel.Grid->CellText(2, 0), "Text");
    ClickGridCell(*panel.Grid, 0, 1);
    EXPECT_EQ(viewer.Shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, bool>>{{3, true}}));
    // Hiding through the menu: layer numbers, text positions one further.
    panel.HideLayerPDF(&viewer, 1, text);
    // No update handler is set in this test, so the bulb click on Text never reached this string
    // and its fourth character is still '0'. The menu call clears just position 2, for Walls.
    EXPECT_EQ(text, "1010");
    EXPECT_EQ(viewer.Shown(), (std::vector<bool>{false, true, true}));
}

TEST_F(PDFLayerPanelTest, HideEmptyLayersIsIgnoredForAPdfViewer)
{
    std::string text = "1110";
    panel.HandlePDFLayers(&viewer, text, false, false);
    int asked = 0;
    // Installed after the fill, so the count could rise only through SetHideEmptyLayers.
    panel.OnGetLayerVisibility = [&](std::string& t, TObject*) {
        t = text;
        ++asked;
    };
    panel.SetHideEmptyLayers(false);
    EXPECT_TRUE(panel.HideEmptyLayers());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(panel.ButtonCount(), 2);
}

TEST_F(PDFLayerPanelTest, ShowAllOnAPdfPageRendersOnceAndInvalidatesTheSnapData)
{
    std::string text = "1000";
    panel.HandlePDFLayers(&viewer, text, false, false);
    // Doors stays visible although its character is '0': the page draws nothing in it, so it is
    // not listed, and the panel leaves unlisted layers alone.
    EXPECT_EQ(viewer.Shown(), (std::vector<bool>{false, true, false}));
    std::string current = text;
    panel.OnGetLayerVisibility = [&](std::string& t, TObject*) { t = current; };
    panel.OnUpdateLayerVisibility = [&](const std::string& t, TObject*) { current = t; };
    // The fill has already reset the snap data once; counting from 0 shows that Show All does it
    // once for both layers together.
    snapInvalidations = 0;
    panel.SetViewer(&viewer);
    panel.ShowClick(true);
    // Positions 2 and 4 of the listed layers are set, while position 3 of the unlisted Doors keeps
    // its '0'.
    EXPECT_EQ(current, "1101");
    EXPECT_EQ(viewer.Shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(snapInvalidations, 1);
    EXPECT_FALSE(viewer.PaintInhibit());
}

// Qt's own warnings while a test runs (an exception that left an event handler says so).
std::vector<std::string>* g_qtMessages = nullptr;

// Qt takes a plain function as message handler, which cannot capture a test's variables, so the
// messages go through the global pointer. Without a list set, they are dropped.
void RecordQtMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (g_qtMessages != nullptr)
        g_qtMessages->push_back(text.toStdString());
}

// The page is painted once a series of layer changes is done; when that fails, the panel says
// so once and the viewer paints again at its next change.
TEST_F(PDFLayerPanelTest, AFailedRepaintAfterLayerChangesIsShownOnceAndTheViewerPaintsAgain)
{
    std::string text = "1110";
    panel.HandlePDFLayers(&viewer, text, false, false);
    panel.OnGetLayerVisibility = [&](std::string& t, TObject*) { t = text; };
    panel.OnUpdateLayerVisibility = [&](const std::string& t, TObject*) { text = t; };
    panel.resize(200, 300);
    panel.show();
    const struct {
        const char* Name;
        std::function<void(TTarnLayerPanel_II&)> Click;
    } cases[] = {
        {"Hide All", [](TTarnLayerPanel_II& p) { p.btnHideAll->click(); }},
        {"bulb", [](TTarnLayerPanel_II& p) { ClickGridCell(*p.Grid, 0, 1); }},
    };
    for (const auto& c : cases) {
        const ScopedScriptedAnswers script;
        script->Push(mrOk);
        // The flag is set just for this one click, so the failure hits the release of painting
        // after the layers have been changed.
        viewer.Fail = true;
        EXPECT_NO_THROW(c.Click(panel)) << c.Name;
        EXPECT_EQ(1, TimesShown(TFailingPaintViewer::kFailure)) << c.Name;
        EXPECT_FALSE(viewer.PaintInhibit()) << c.Name;
        test::SaveScreenshot(panel, QString("LayerPanelFailedRepaint_") + c.Name);
        viewer.Fail = false;
        // Painting works again here. Showing all layers also gives the next case the same start.
        panel.btnShowAll->click();
        EXPECT_EQ(viewer.Shown(), (std::vector<bool>{true, true, true})) << c.Name;
        EXPECT_FALSE(viewer.PaintInhibit()) << c.Name;
        EXPECT_EQ(1, TimesShown(TFailingPaintViewer::kFailure)) << c.Name;
    }
}

TEST_F(PDFLayerPanelTest, AFailedLayerSaveIsShownOnceAndTheViewerPaintsAgain)
{
    struct TCase {
        const char* Name;
        // The failing owner event: the layer text's save, or the snap data's reset.
        bool FailSnap;
        std::function<void(TTarnLayerPanel_II&)> Click;
    };
    const TCase cases[] = {
        {"Show All", false, [](TTarnLayerPanel_II& p) { p.btnShowAll->click(); }},
        {"Hide All", false, [](TTarnLayerPanel_II& p) { p.btnHideAll->click(); }},
        {"bulb", false, [](TTarnLayerPanel_II& p) { ClickGridCell(*p.Grid, 0, 1); }},
        {"Show All, snap data", true, [](TTarnLayerPanel_II& p) { p.btnShowAll->click(); }},
    };
    // Stands in for the error an owner raises when its settings file cannot be written; both
    // failing events use this text, so one comparison serves all cases.
    const std::string failure = "Unable to write to " + (dir.Path() / "Tarn.ini").string();
    for (const TCase& c : cases) {
        const ScopedScriptedAnswers script;
        std::vector<std::string> qtMessages;
        g_qtMessages = &qtMessages;
        const QtMessageHandler previous = qInstallMessageHandler(RecordQtMessage);
        std::string text = "1110";
        panel.HandlePDFLayers(&viewer, text, false, false);
        panel.resize(200, 300);
        panel.show();
        QCoreApplication::processEvents();
        bool fail = true;
        int saves = 0;
        panel.OnGetLayerVisibility = [&](std::string& t, TObject*) { t = text; };
        panel.OnUpdateLayerVisibility = [&](const std::string& t, TObject*) {
            if (fail && !c.FailSnap)
                throw std::runtime_error(failure);
            text = t;
            ++saves;
        };
        panel.OnInvalidateSnapMatrix = [&](TObject*) {
            if (fail && c.FailSnap)
                throw std::runtime_error(failure);
        };
        // More answers than the one message expected, so a repeated message is answered as well
        // and turns up in the comparison below.
        for (int i = 0; i < 3; ++i)
            script->Push(mrOk);
        EXPECT_NO_THROW(c.Click(panel)) << c.Name;
        test::SaveScreenshot(panel, QString("LayerPanelFailedSave_") + c.Name);
        fail = false;
        c.Click(panel);
        // Put back before the checks, because the list of messages lives only as long as this pass
        // of the loop and the global pointer must not outlive it.
        qInstallMessageHandler(previous);
        g_qtMessages = nullptr;

        std::vector<std::string> shown;
        for (const auto* list : {&script->Asked(), &script->Unanswered()})
            for (const TDialogRequest& request : *list)
                shown.push_back(request.Text);
        // Comparing the whole list checks number and wording at once: a second message, or a
        // different one, fails the case.
        EXPECT_EQ(shown, std::vector<std::string>{failure}) << c.Name;
        for (const std::string& m : qtMessages)
            EXPECT_EQ(m.find("Qt has caught an exception"), std::string::npos) << c.Name;
        EXPECT_FALSE(viewer.PaintInhibit()) << c.Name;
        // Two clicks but one save. In the snap data case the save itself would succeed, so the
        // reset that fails has to come before it and stop the first click from saving.
        EXPECT_EQ(saves, 1) << c.Name << ": a later change is saved";
        // The handlers hold references to variables of this pass, so they are removed before those
        // go out of scope and the next pass fills the panel again.
        panel.OnGetLayerVisibility = nullptr;
        panel.OnUpdateLayerVisibility = nullptr;
        panel.OnInvalidateSnapMatrix = nullptr;
    }
}

} // namespace
} // namespace tarn
