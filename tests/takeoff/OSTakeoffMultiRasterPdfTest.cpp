// PDF drawings that the multi-drawing window opens as raster pages: the PDF page is rendered
// to a raster image and shown by the raster viewer.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "platform/raster/RasterFile.h"
#include "tests/display/pdf/PdfParseTestDoc.h"

#include <QColor>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;
using testing_support::StepDriver;
using testing_support::TempFolder;
using testing_support::WriteAll;

// A letter page (612 x 792 points) whose walls are a rectangle from (72, 72) to (540, 720)
// points, two points wide.
std::string WallsPdf(const std::string& path)
{
    test::TOcTestDoc doc;
    doc.Groups = {"Walls"};
    doc.Contents = {"2 w /OC /oc1 BDC 72 72 468 648 re S EMC"};
    WriteAll(path, test::MakeOcTestPdf(doc));
    return path;
}

// The three ways a PDF drawing reaches the raster loader: a new drawing (loaded as the host
// loads one, before any takeoff) while neither the vector nor the Acrobat switch is on, a new
// drawing with only Acrobat on (Acrobat never answers here), and an entry stored as a
// raster-rendered PDF page. A takeoff then runs on the page shown.
TEST_F(OSTakeoffMultiTest, PdfDrawingsOpenAsRasterPagesOnEveryRoad)
{
    enum class Road { NeitherSwitch, AcrobatSettings, StoredEntry };
    const struct {
        Road Way;
        const char* Name;
    } roads[] = {
        {Road::NeitherSwitch, "new PDF with neither vector nor Acrobat on"},
        {Road::AcrobatSettings, "new PDF with Use Acrobat=1 and Use Vector PDF=0"},
        {Road::StoredEntry, "entry stored as a raster-rendered PDF page"},
    };
    // A letter page at the raster library's PDF resolution.
    const int dpi = RASTER_PDF_RESOLUTION;
    const int width = 612 * dpi / 72, height = 792 * dpi / 72;
    int number = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Name);
        TempFolder folder;
        const std::string ini = folder.File("SirvellaXL.ini");
        const std::string pdf = WallsPdf(folder.File("walls.pdf"));
        TdlgShellOpenAdv dialog;
        TfrmAdvOSTakeoffMulti frm;
        frm.SetOpenDialog(&dialog);
        frm.SetINIFile(ini);
        frm.SetINISection("Main");
        frm.resize(1000, 760);
        TTarnAdvDrawListN& engine = frm.TarnDrawListOS1;
        switch (road.Way) {
        case Road::NeitherSwitch:
            frm.RestoreSettings();
            frm.SetUseVector(false);
            frm.SetUseAcrobat(false);
            EXPECT_TRUE(frm.LoadDrawingFile(pdf, 1, true));
            break;
        case Road::AcrobatSettings:
            WriteAll(ini, "[Main]\r\nUse Acrobat=1\r\nUse Vector PDF=0\r\n");
            EXPECT_TRUE(frm.LoadDrawingFile(pdf, 1, true));
            break;
        case Road::StoredEntry:
            engine.setDrawingFileInfo(pdf, 1, dpi, dpi, width, height);
            engine.SetViewerType(tv_RasterPDF_L);
            engine.SetAcrobat_Multiplier(1);
            engine.DrawingListOS().SetFirstOpen(false);
            break;
        }
        engine.SetSRC("B2");
        auto& cells = dynamic_cast<TTarnCellListOS&>(*engine.DrawingListOS().celllist());
        cells.SetDrawingIndex(engine.DrawingIndex());
        cells.SetTabletAction(taCount);
        cells.SetUnits(1);

        StepDriver driver;
        int wallPixel = 255, paperPixel = 0;
        TTarnViewerType shownType = tv_Default;
        driver.Add([&] {
            const TRasterBitmap& shown = dialog.Buffer().LeadImage().BitmapHdl();
            // The left wall runs down x = 150 pixels; inside the rectangle is bare paper.
            wallPixel = qGray(shown.Pixels.pixel(150, height / 2));
            paperPixel = qGray(shown.Pixels.pixel(width / 2, height / 2));
            shownType = frm.LEADViewer->ViewerType();
            test::SaveScreenshot(frm, QString("raster_pdf_road_%1").arg(++number));
            const TPoint p = frm.SelectedViewer()->PointDrawingToScreen({400, 500});
            frm.ViewerMouseMove(0, p.X, p.Y);
            frm.ViewerMouseDown(mbLeft, 0, p.X, p.Y);
            frm.ViewerMouseUp(mbLeft, 0, p.X, p.Y);
        });
        driver.Add([&] { frm.Action("actClose")->trigger(); });
        driver.Start([&] { return frm.Running() && frm.isVisible() && !frm.Restoring(); });

        EXPECT_EQ(1, frm.StartFunction("Takeoff", taCount));
        EXPECT_TRUE(script->Asked().empty()) << script->Asked().front().Text;
        EXPECT_EQ(tv_RasterPDF_L, engine.ViewerType());
        EXPECT_EQ(tv_RasterPDF_L, shownType);
        EXPECT_EQ(frm.LEADViewer, frm.SelectedViewer());
        EXPECT_EQ(width, frm.LEADViewer->SizeX());
        EXPECT_EQ(height, frm.LEADViewer->SizeY());
        EXPECT_EQ(dpi, engine.DpiX());
        EXPECT_LT(wallPixel, 96) << "the wall is drawn";
        EXPECT_EQ(255, paperPixel) << "the paper is white";
        EXPECT_EQ(1, frm.digCount());
        frm.SetOpenDialog(nullptr);
    }
}

} // namespace
} // namespace tarn
