// The multi-drawing window on vector-PDF and CAD drawings, a missing drawing, its settings,
// status panels and information box.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "display/cad/TarnAdvDXFViewer.h"
#include "tests/display/cad/CadViewerDrawings.h"
#include "tests/display/pdf/PdfParseTestDoc.h"
#include "widgets/ScreenInfo.h"

#include <QLabel>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::ReadAll;
using testing_support::WriteAll;

// The build's help folder, where the blank sheets are made.
std::string BuildHelpFolder()
{
    // The path is derived from the screenshot folder the build passes in as a macro, two levels up
    // and then into "help", so it holds only while those two folders keep their relative places.
    return std::string(TARN_SCREENSHOT_DIR) + "/../../help";
}

// Two letter pages whose walls lie on the layer "Walls": a rectangle from (72, 72) to
// (540, 720) points.
std::string LayeredPdf(const std::string& path)
{
    test::TOcTestDoc doc;
    doc.Groups = {"Walls"};
    // Each entry is the content stream of one page. The rectangle operator takes a corner, a width
    // and a height, not two corners: 72 + 468 = 540 and 72 + 648 = 720. The BDC and EMC pair puts
    // the drawing between them into the optional content group.
    doc.Contents = {"/OC /oc1 BDC 72 72 468 648 re S EMC", "/OC /oc1 BDC 72 72 468 648 re S EMC"};
    WriteAll(path, test::MakeOcTestPdf(doc));
    return path;
}

// Steps, clicks and triggers are queued first and play while Run holds the window open. What
// exists only during the run is therefore copied into locals by a step, and the checks follow once
// Run has returned.
TEST_F(OSTakeoffMultiTest, AreaOnAVectorPdfPageUsesTheRasterViewerAsVectorPdf)
{
    const std::string pdf = LayeredPdf(dir.File("plan.pdf"));
    Drawing(pdf, 2);
    Cell("B2", taArea);
    // A 1/8" scale (96 inches of the building per inch of the page), so the area is not 0.
    Step([this] {
        Engine().SetFactor(96);
        window.SetAdjFactor(8);
        window.SetAdjFactorY(8);
    });
    // Without entity snap the corners stay where they are clicked. Drawing points are pixels
    // of the page as rendered at the loader's resolution, so they lie well inside the page.
    Step([this] { window.SetSnapEntityPoint(false); });
    // The corners form a right triangle with legs of 4000 pixels: the first leg changes only X and
    // the second only Y. The area check below relies on this, so other corners would need another
    // formula.
    const std::vector<TTarnRealPoint> corners = {{1000, 2000}, {5000, 2000}, {5000, 6000}};
    for (const TTarnRealPoint& c : corners)
        Click(c.X, c.Y);
    Trigger("actCloseArea_EndLine");
    double areaShown = 0;
    std::string typePanel;
    // The area and the panel text are read before the window closes, because the checks are about
    // what the user sees during the run.
    Step([&] {
        areaShown = window.digArea();
        typePanel = window.sbInfo[2]->text().toStdString();
        test::SaveScreenshot(window, "multi_vector_area");
    });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    EXPECT_EQ(window.LEADViewer, window.SelectedViewer());
    EXPECT_EQ(tv_Vector, Engine().ViewerType());
    EXPECT_EQ("Vector PDF", typePanel) << "the type is named once the page is parsed";
    // The second page was asked for, which is why the test document has two.
    EXPECT_EQ(2, window.LEADViewer->PageNo());
    // A letter page (612 x 792 points) at the loader's resolution.
    const int dpi = window.LEADViewer->DpiX();
    EXPECT_EQ(dpi, Engine().DpiX());
    // PDF points are 1/72 inch, so at 300 dots per inch, for example, the width would be 612 * 300
    // / 72 = 2550 pixels. The tolerance of 1 absorbs rounding to whole pixels.
    EXPECT_NEAR(612.0 * dpi / 72, window.LEADViewer->SizeX(), 1);
    EXPECT_NEAR(792.0 * dpi / 72, window.LEADViewer->SizeY(), 1);
    EXPECT_EQ(10.0, window.fMoveDelta);
    EXPECT_TRUE(window.Action("actViewLayerList")->isEnabled()) << "vector PDFs have layers";
    const std::vector<std::string> lines = Lines();
    // These two checks must stop the test on failure, since the code below indexes up to lines[3]
    // and Clicked[2].
    ASSERT_EQ(4u, lines.size());
    ASSERT_EQ(3u, Clicked.size());
    // Each corner lands where it was clicked, within one screen pixel of the view.
    const double pixel = 100.0 / window.LEADViewer->Scale();
    // Scale is a percentage: at 25, one screen pixel covers 100 / 25 = 4 drawing pixels, and a
    // click can't be placed more finely than that.
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].X, Clicked[i].X, pixel) << i;
        EXPECT_NEAR(corners[i].Y, Clicked[i].Y, pixel) << i;
    }
    // The expected lines are built from the recorded clicks, not from the requested corners,
    // because the stored coordinates carry the rounding to screen pixels.
    EXPECT_EQ(PointLine(daMove, Clicked[0]), lines[0]);
    EXPECT_EQ(PointLine(daLine, Clicked[1]), lines[1]);
    EXPECT_EQ(PointLine(daLine, Clicked[2]), lines[2]);
    EXPECT_EQ(PointLine(daClose, Clicked[0]), lines[3]) << "Close Area repeats the first corner";
    // The triangle's area from its corners, in square feet of the building.
    const double inchesX = (Clicked[1].X - Clicked[0].X) / dpi * 96;
    const double inchesY = (Clicked[2].Y - Clicked[1].Y) / dpi * 96;
    // Half the product of the legs, divided by the 144 square inches of a square foot. At 600 dots
    // per inch, for example, a leg is 4000 / 600 * 96 = 640 inches and the area 640 * 640 / 2 /
    // 144, about 1422.2 square feet.
    EXPECT_NEAR(inchesX * inchesY / 2 / 144, areaShown, 0.01);
    // The area shown during the run must equal what the engine gets when it recalculates after the
    // window has closed.
    Engine().CalcArea(false);
    EXPECT_DOUBLE_EQ(Engine().digArea(), areaShown);
}

TEST_F(OSTakeoffMultiTest, CountOnADxfDrawingUsesTheCadViewer)
{
    const std::string dxf = dir.File("plan.dxf");
    WriteAll(dxf, test::LayeredDrawing().Ascii());
    Drawing(dxf, 0);
    Cell("C3", taCount);
    Click(500, 500);
    Click(1500, 1500);
    Step([this] { test::SaveScreenshot(window, "multi_cad_count"); });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(window.CADViewer(), window.SelectedViewer());
    // The window is closed again by now, so isVisible would be false for both viewers. isVisibleTo
    // tells whether a viewer would show if its window did.
    EXPECT_TRUE(window.DXFViewer->isVisibleTo(&window));
    EXPECT_FALSE(window.LEADViewer->isVisibleTo(&window));
    EXPECT_EQ(tv_CAD, Engine().ViewerType());
    EXPECT_EQ(0.01, window.fMoveDelta);
    EXPECT_TRUE(window.GetCADScaling());
    EXPECT_EQ(2, window.digCount());
}

TEST_F(OSTakeoffMultiTest, MissingDrawingWithBlankShowsTheSheetUnderItsOwnName)
{
    const std::string gone = dir.File("gone.tif");
    // The file is never written; only its data are registered. 1700 by 1100 pixels at 100 per inch
    // make 17 by 11 inches, the size of the blank sheet expected below.
    Engine().setDrawingFileInfo(gone, 1, 100, 100, 1700, 1100);
    Cell("A1", taCount);
    // The blank sheets are found through the folder of the help file, so the path has to point
    // into the build's help folder.
    window.HelpFile = BuildHelpFolder() + "/SirvellaXL.chm";
    // Answer 5 accepts the blank sheet; the next test gives 2 to the same question and the run is
    // refused.
    script->Push(5, "File Does Not Exist");
    bool usingBlank = false;
    Step([&] { usingBlank = Engine().UsingBlank_or_NameChanged; });
    Step([this] { test::SaveScreenshot(window, "multi_blank_sheet"); });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taCount));
    EXPECT_TRUE(usingBlank);
    EXPECT_EQ(gone, window.LEADViewer->FullFileName());
    EXPECT_EQ(1700, window.LEADViewer->SizeX()) << "blank_b.tif is 17 by 11 inches";
    EXPECT_EQ(100, Engine().DrawingListOS().DpiX()) << "the drawing keeps its resolution";
}

TEST_F(OSTakeoffMultiTest, MissingDrawingRefusedEndsTheRunWith3)
{
    // No steps are queued: the run ends at the question, before there is a window to work in.
    Engine().setDrawingFileInfo(dir.File("gone.tif"), 1, 100, 100, 1700, 1100);
    Cell("A1", taCount);
    script->Push(2, "File Does Not Exist");
    EXPECT_EQ(3, Run(taCount));
}

// Until a run names the window after its request, it carries its own caption.
TEST_F(OSTakeoffMultiTest, NewWindowCarriesItsCaptionUntilARunNamesIt)
{
    EXPECT_EQ("Siirvella XL Takeoff Window", window.windowTitle().toStdString());
    Drawing(Tiff("plan.tif", 600, 400), 1);
    Cell("A1", taCount);
    std::string during;
    Step([&] { during = window.windowTitle().toStdString(); });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount, "Digitizer Control (Count)"));
    EXPECT_EQ("Digitizer Control (Count)", during);
}

// A stored position shows the window with its whole frame, caption bar included, on the
// screen, wherever the stored client area lay.
TEST_F(OSTakeoffMultiTest, RestoredWindowKeepsItsFrameOnTheScreen)
{
    const TRect work = ScreenMetrics().WorkArea;
    // With the stored size of 900 by 700, the last position puts the far corner of the client area
    // at 380 + 900 = 1280 and 324 + 700 = 1024. The positions at 0 leave no room for a frame at
    // the left or top edge.
    struct Case {
        int Left, Top;
    };
    // Each window restores once: a window per stored position.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{300, 0}, Case{0, 200}, Case{380, 324}}) {
        SCOPED_TRACE(std::to_string(c.Left) + "," + std::to_string(c.Top));
        TfrmAdvOSTakeoffMulti fresh;
        fresh.SetOpenDialog(&open);
        fresh.SetINISection("Main");
        // Each position gets its own file, such as placed380_324.ini, so no window reads settings
        // that an earlier one wrote.
        const std::string file =
            dir.File("placed" + std::to_string(c.Left) + "_" + std::to_string(c.Top) + ".ini");
        WriteAll(file, "[Main]\r\nLast Screen Pixels per Inch=96\r\nLeft=" +
                           std::to_string(c.Left) + "\r\nTop=" + std::to_string(c.Top) +
                           "\r\nWidth=900\r\nHeight=700\r\nWindowState=0\r\n");
        fresh.SetINIFile(file);
        fresh.HelpFile = window.HelpFile;
        fresh.TarnDrawListOS1.setFileInfo(Tiff("plan.tif", 600, 400), 1, false);
        fresh.TarnDrawListOS1.SetSRC("A1");
        // A cast to a reference throws if the list has another type, so the test fails here
        // instead of going on with a wrong cell.
        auto& cells =
            dynamic_cast<TTarnCellListOS&>(*fresh.TarnDrawListOS1.DrawingListOS().celllist());
        cells.SetDrawingIndex(fresh.TarnDrawListOS1.DrawingIndex());
        cells.SetTabletAction(taCount);
        QRect frame, client;
        testing_support::StepDriver run;
        run.Add([&] {
            frame = fresh.frameGeometry();
            client = fresh.geometry();
            test::SaveScreenshot(fresh, "multi_restored_frame");
            fresh.Action("actClose")->trigger();
        });
        // The driver has to be started before StartFunction, which returns only after the step has
        // triggered actClose. The condition holds the step back until the window is on screen and
        // its frame can be measured.
        run.Start([&] { return fresh.Running() && fresh.isVisible(); });
        EXPECT_EQ(1, fresh.StartFunction("Takeoff", taCount));
        fresh.SetOpenDialog(nullptr);
        EXPECT_EQ(QSize(900, 700), client.size());
        EXPECT_GE(frame.left(), work.Left);
        EXPECT_GE(frame.top(), work.Top);
        // QRect::right() is left + width - 1, the last pixel inside, while the work area's Right
        // is the edge just past it; hence the + 1 here and for the bottom.
        EXPECT_LE(frame.right() + 1, work.Right);
        EXPECT_LE(frame.bottom() + 1, work.Bottom);
        // If the platform drew no caption bar, frame and client area would coincide and the checks
        // above would prove nothing about the caption.
        EXPECT_GT(client.top(), frame.top()) << "the caption bar lies above the client area";
    }
}

TEST_F(OSTakeoffMultiTest, SettingsDefaultsAndThePdfRules)
{
    window.SetINISection("Main");
    // Both PDF switches are on, and vector must win. Keys left out of the file, such as the grid
    // colour, test the defaults.
    WriteAll(ini, "[Main]\r\nUse Acrobat=1\r\nUse Vector PDF=1\r\nLast Line Color=255\r\n");
    window.RestoreSettings();
    EXPECT_TRUE(window.UseVector());
    EXPECT_FALSE(window.UseAcrobat());
    EXPECT_TRUE(window.EnableAutoScroll());
    EXPECT_TRUE(window.HideEmptyLayers());
    EXPECT_TRUE(window.ShowLayerPanel());
    EXPECT_EQ(12639424, static_cast<int>(Engine().GridColor));
    EXPECT_EQ(255, static_cast<int>(Engine().DrawingListOS().DefaultLineColor()));
    EXPECT_EQ(5, Engine().DrawingListOS().DefaultFillStyle());

    window.SaveSettings();
    const std::string text = ReadAll(ini);
    // Entries ending in "=" are checked for presence only, the others with their value. "Use
    // Acrobat=0" shows that the resolved switch is written back, not the 1 that was read.
    for (const char* key : {"Antialiasing=", "Snap to Object=", "Use Vector PDF=1", "Use Acrobat=0",
                            "Layer Panel Width=", "Last Point Style=0",
                            "CAD Entity Selection Type=2", "Rubberband Width=1"})
        EXPECT_NE(std::string::npos, text.find(key)) << key;
}

TEST_F(OSTakeoffMultiTest, BothPdfSwitchesOffGiveVectorAndStylesKeepTheirColour)
{
    window.SetINISection("Main");
    WriteAll(ini, "[Main]\r\nUse Acrobat=0\r\nUse Vector PDF=0\r\nLast Line Color=255\r\n");
    // Styles must be switched on before the settings are restored, because restoring decides then
    // whether to apply the stored colour.
    window.SetUseStyles(true);
    window.RestoreSettings();
    EXPECT_TRUE(window.UseVector());
    EXPECT_NE(255, static_cast<int>(Engine().DrawingListOS().DefaultLineColor()))
        << "with styles a stored colour is not applied";
    EXPECT_EQ(2, Engine().DrawingListOS().DefaultLineWidth()) << "a missing key sets it";
}

TEST_F(OSTakeoffMultiTest, NamePanelAndInformationBoxWithoutADrawing)
{
    EXPECT_EQ("No drawing loaded.", window.GetDrawingInformation());
    Engine().setFileInfo("/jobs/warehouse/plans/level one/A-101 floor plan.tif", 1, false);
    window.show();
    // Fixed widths make the result independent of the window's layout: 10 pixels leave no room for
    // any part of the path, 900 show it whole.
    window.sbInfo[0]->setFixedWidth(10);
    window.ShowDrawingName();
    EXPECT_EQ("Dwg: ...", window.sbInfo[0]->text().toStdString())
        << "a panel too narrow for \" ... \" ends at the empty name";
    window.sbInfo[0]->setFixedWidth(900);
    window.ShowDrawingName();
    EXPECT_EQ("Dwg: /jobs/warehouse/plans/level one/A-101 floor plan.tif",
              window.sbInfo[0]->text().toStdString());
    window.hide();
}

// Minimising hides the magnifier and pan windows; restoring shows those whose items are
// checked again.
TEST_F(OSTakeoffMultiTest, MinimiseHidesAndRestoreShowsThePanWindow)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    Drawing(tif, 1);
    Cell("A1", taCount);
    // The raster viewer tells only its pan window's visibility.
    std::vector<bool> seen;
    const auto record = [&] { seen.push_back(window.SelectedViewer()->PanWindowVisible()); };
    Step([&] {
        window.Action("actPanWindow")->setChecked(true);
        record();
        // The state is recorded straight after each change without processing events, so the pan
        // window has to be hidden or shown within the setWindowState call itself.
        window.setWindowState(Qt::WindowMinimized);
        record();
        window.setWindowState(Qt::WindowNoState);
        record();
    });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    ASSERT_EQ(3u, seen.size());
    EXPECT_TRUE(seen[0]);
    EXPECT_FALSE(seen[1]) << "minimised";
    EXPECT_TRUE(seen[2]) << "restored";
    EXPECT_TRUE(window.Action("actPanWindow")->isChecked());
}

// With entity selection on, a click where no entity is selected takes no point: the refusal
// names the action it does not fit.
TEST_F(OSTakeoffMultiTest, EntitySelectionWithoutAnEntityIsRefusedPerAction)
{
    const std::string pdf = LayeredPdf(dir.File("plan.pdf"));
    for (const auto& [action, tail] : std::vector<std::pair<TTabletAction, std::string>>{
             {taCount, "a count."}, {taContLine, "an continuous line."}, {taArea, "an area."}}) {
        SCOPED_TRACE(tail);
        Drawing(pdf, 1);
        Cell("A1", action);
        // The same window and script serve all three actions. Clearing the script makes the single
        // question checked below the one from this pass.
        script->Clear();
        script->Push(1, "Select Entity");
        Step([this] { window.Action("actSelectEntity")->setChecked(true); });
        Click(3000, 3000); // inside the walls, away from every entity
        // Entity selection is switched off before the run ends, so the next pass starts from the
        // same state as the first.
        Step([this] { window.Action("actSelectEntity")->setChecked(false); });
        Trigger("actCancel");
        Run(action);
        EXPECT_TRUE(Lines().empty());
        ASSERT_EQ(1u, Asked().size());
        // The tail supplies the article, the action's name and the full stop, so the whole message
        // is compared, for example "The selected entity (No Entity Selected) is invalid for a
        // count."
        EXPECT_EQ(
            (TDialogRequest{"Select Entity",
                            "The selected entity (No Entity Selected) is invalid for " + tail}),
            Asked()[0]);
    }
}

} // namespace
} // namespace tarn
