/*
 * Drives the layers dialog over real viewers, once with a two-layer CAD drawing and once with a
 * PDF page. Each test gives the dialog a viewer, the list of layers with their numbers and a
 * visibility text, then shows it. Clicks on grid cells and calls to the dialog's methods must then
 * agree in three places: the text, the viewer's layer state and the images in the grid. Frozen
 * layers, button places and what is left after closing are checked too.
 */
#include "display/layers/LayerImages.h"
#include "display/layers/TarnAdvLayers_II.h"
#include "tests/display/layers/LayerTestViewers.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::ClickGridCell;
using test::LoadDrawing;
using test::TDxfTestFile;
using test::TTempFolder;

// Layers 0 "0" and 1 "Roof", each with a line.
TDxfTestFile TwoLayerDrawing()
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("Roof", 2).G(0, "ENDTAB").End();
    f.Begin("ENTITIES").Line("0", 0, 0, 10, 0).Line("Roof", 0, 0, 0, 10).End().Eof();
    return f;
}

class LayersDialogTest : public testing::Test {
protected:
    LayersDialogTest()
    {
        viewer.resize(300, 200);
        image = LoadDrawing(dir, TwoLayerDrawing());
        viewer.SetFileNamePaged((dir.Path() / "plan.dxf").string(), 1, image);
        dialog.SetINIFile((dir.Path() / "Tarn.ini").string());
        dialog.Viewer = &viewer;
        dialog.IsCAD = true;
        dialog.SetOCGArray({{0, 1}, {1, 2}});
    }
    // The text has to be in place before the dialog is shown, since the bulbs are expected to
    // follow it. Running the pending events lets the showing finish before a test looks at the
    // grid or clicks in it.
    void Show(const std::string& text)
    {
        dialog.LayersVisible = text;
        dialog.show();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the dialog goes before the viewer it points to,
    // and the folder with the drawing goes last.
    TTempFolder dir;
    std::shared_ptr<TsgCADImage> image;
    TTarnAdvDXFViewer viewer;
    TfrmAdvLayers_II dialog;
};

TEST_F(LayersDialogTest, CadBulbsFollowTheTextAndAClickWritesIt)
{
    // CAD layer 1 "Roof" reads position 2 of the text, the '0' in "101", so its bulb is off while
    // layer 0 is on.
    Show("101");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Layers");
    ASSERT_EQ(dialog.asgLayers->RowCount(), 2);
    EXPECT_EQ(dialog.asgLayers->ColCount(), 4);
    EXPECT_EQ(dialog.asgLayers->CellText(3, 1), "Roof");
    EXPECT_EQ(dialog.asgLayers->CellImage(1, 0), liBulbOn);
    EXPECT_EQ(dialog.asgLayers->CellImage(1, 1), liBulbOff);
    EXPECT_EQ(dialog.asgLayers->CellSquare(0, 1), clYellow);
    EXPECT_FALSE(dialog.btnFreezeAll->isHidden());
    // The viewer is brought in line with the text first, so the click has to turn the layer on in
    // both: position 2 becomes '1', giving "111".
    viewer.setLayerVisible(1, false);
    ClickGridCell(*dialog.asgLayers, 1, 1);
    EXPECT_EQ(dialog.LayersVisible, "111");
    EXPECT_TRUE(viewer.getLayerVisible(1));
    EXPECT_EQ(dialog.asgLayers->CellImage(1, 1), liBulbOn);
    EXPECT_EQ(dialog.asgLayers->CurrentRow(), 1);
}

TEST_F(LayersDialogTest, HideAllLeavesFrozenLayersAndTheirCharacters)
{
    viewer.FreezeLayer(1, true);
    // Two characters for two layers are still short, so "11" first grows to "1111". Hide All then
    // clears position 1 for layer 0 and passes over position 2 of the frozen layer: "0111".
    Show("11");
    dialog.ShowAll(false);
    EXPECT_EQ(dialog.LayersVisible, "0111");
    EXPECT_FALSE(viewer.getLayerVisible(0));
    EXPECT_TRUE(viewer.getLayerVisible(1));
    // A frozen layer's bulb does not answer either; its snowflake does.
    ClickGridCell(*dialog.asgLayers, 1, 1);
    EXPECT_EQ(dialog.LayersVisible, "0111");
    ClickGridCell(*dialog.asgLayers, 1, 2);
    EXPECT_FALSE(viewer.getIsFrozen(1));
    EXPECT_EQ(dialog.asgLayers->CellImage(2, 1), liThawed);
    dialog.FreezeAll(true);
    EXPECT_TRUE(viewer.getIsFrozen(0) && viewer.getIsFrozen(1));
    EXPECT_EQ(dialog.LayersVisible, "0111");
}

TEST_F(LayersDialogTest, TheFourButtonsStandAboveEachOtherBelowOk)
{
    Show("11");
    const int left = dialog.btnOK->x();
    for (TTarnAdvGlowButton* b :
         {dialog.btnHideAll, dialog.btnShowAll, dialog.btnFreezeAll, dialog.btnThawAll}) {
        EXPECT_EQ(b->x(), left);
        EXPECT_EQ(b->size(), QSize(80, 32));
    }
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. Counting up from there,
    // the buttons start 40, 76, 116 and 152 pixels higher: 4 pixels within a pair, 8 between the
    // pairs and below the lowest.
    const int bottom = dialog.pnlButtons->contentsRect().bottom() + 1;
    EXPECT_EQ(dialog.btnHideAll->y(), bottom - 8 - 32);
    EXPECT_EQ(dialog.btnShowAll->y(), dialog.btnHideAll->y() - 4 - 32);
    EXPECT_EQ(dialog.btnFreezeAll->y(), dialog.btnShowAll->y() - 8 - 32);
    EXPECT_EQ(dialog.btnThawAll->y(), dialog.btnFreezeAll->y() - 4 - 32);
}

TEST_F(LayersDialogTest, ClosingEmptiesTheRows)
{
    Show("11");
    // Closing drops the layer list and leaves one row without images, but the text stays, so the
    // result can still be read afterwards.
    dialog.done(mrOk);
    EXPECT_TRUE(dialog.OCGArray().empty());
    EXPECT_EQ(dialog.asgLayers->RowCount(), 1);
    EXPECT_EQ(dialog.asgLayers->CellImage(1, 0), -1);
    EXPECT_EQ(dialog.asgLayers->CellImage(2, 0), -1);
    EXPECT_EQ(dialog.LayersVisible, "11");
}

TEST(PDFLayersDialog, PdfBulbsReadOnePositionFurtherAndRowsSortByName)
{
    TTempFolder dir;
    test::TPDFLayerPage page(dir, {"Walls", "Doors"}, {1, 2});
    test::TPDFLayerViewer viewer;
    viewer.SetLEADImage(&page.image);
    TfrmAdvLayers_II dialog;
    dialog.SetINIFile((dir.Path() / "Tarn.ini").string());
    dialog.Viewer = &viewer;
    dialog.IsCAD = false;
    const int walls = page.image.GetPDFOCGItemID(1), doors = page.image.GetPDFOCGItemID(2);
    dialog.SetOCGArray({{walls, 1}, {doors, 2}});
    // PDF layer n reads position n + 1: Walls has the second character, '1', and Doors the third,
    // '0'. The first character belongs to neither, which is why Hide All below ends at "100" and
    // not "000".
    dialog.LayersVisible = "110";
    viewer.setLayerVisible(doors, false);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.asgLayers->ColCount(), 3);
    EXPECT_TRUE(dialog.btnFreezeAll->isHidden());
    // Sorted: Doors (layer 2) first.
    EXPECT_EQ(dialog.asgLayers->CellText(2, 0), "Doors");
    EXPECT_EQ(dialog.asgLayers->RealRowIndex(0), 1);
    EXPECT_EQ(dialog.asgLayers->CellImage(1, 0), liBulbOff);
    EXPECT_EQ(dialog.asgLayers->CellImage(1, 1), liBulbOn);
    ClickGridCell(*dialog.asgLayers, 0, 1);
    EXPECT_EQ(dialog.LayersVisible, "111");
    EXPECT_TRUE(viewer.getLayerVisible(doors));
    EXPECT_FALSE(viewer.PaintInhibit());
    dialog.ShowAll(false);
    EXPECT_EQ(dialog.LayersVisible, "100");
    EXPECT_EQ(viewer.Shown(), (std::vector<bool>{false, false}));
}

} // namespace
} // namespace tarn
