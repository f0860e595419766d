// The print preview's page on a fake printer and in PDF files, its saved settings, and a CAD
// drawing under its takeoff.

#include "tests/ui/PrintPreviewTest.h"

namespace tarn::preview_test {
namespace {

// Drives the preview's print and PDF export end to end and checks the pixels, pages and settings
// that come out, not only the state of the buttons. A test fills a preview, queues answers for the
// dialogs it will raise, and clicks inside the callback given to Show; output is mostly examined
// after Show returns. Answers are queued before the click because a modal dialog holds the click
// until it is answered. The CAD test alone builds its previews itself, and runs the last one
// through ShowModal.
TEST_F(PrintPreviewTest, PrintToFileWritesThePageAndPrintDrawsTheSameOnThePrinter)
{
    Prepare({Line()});
    const std::string pdf = dir.File("Sheet.pdf");
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // The print uses this same mapping for another device, so the screen's rectangles are
        // noted first and compared after each click. If they were not put back, the next paint
        // would work with the wrong rectangles.
        const TRect screenDest = p.pbCAD->Mapping().DestRect();
        const TFRect source = p.pbCAD->Mapping().OriginalSourceRect();
        const int applied = p.AppliedScaleIndex();
        script->Push({"PDF Output File", [&](QDialog& d) {
                          auto& save = static_cast<QFileDialog&>(d);
                          EXPECT_EQ(QFileDialog::AcceptSave, save.acceptMode());
                          EXPECT_EQ("pdf", save.defaultSuffix().toStdString());
                          EXPECT_EQ(QStringList{"PDF Files (*.pdf)"}, save.nameFilters());
                          save.selectFile(QString::fromStdString(pdf));
                          return int(QDialog::Accepted);
                      }});
        // Emptied so that back() below is a cursor set during this export and not one left from
        // opening the preview.
        cursors.clear();
        p.btnPrintToFile->click();
        // Restored after the print: destination, source, applied scale, cursor, painting.
        EXPECT_EQ(screenDest, p.pbCAD->Mapping().DestRect());
        EXPECT_EQ(source, p.pbCAD->Mapping().OriginalSourceRect());
        EXPECT_EQ(applied, p.AppliedScaleIndex());
        EXPECT_EQ(TFRect{}, p.Engine().SourceRect);
        ASSERT_FALSE(cursors.empty());
        EXPECT_EQ(TScreenCursor::Default, cursors.back());
        EXPECT_FALSE(p.Busy());
        EXPECT_FALSE(Page().isNull());

        p.btnPrint->click();
        EXPECT_EQ(screenDest, p.pbCAD->Mapping().DestRect());
        // Without the drawing the takeoff still lands where the drawing would be.
        p.btnShowDrawing->click();
        // This second print is the one found in Printed[1]; the export before it adds no entry
        // there.
        p.btnPrint->click();
    });
    ASSERT_EQ(1, PdfPageCount(pdf));
    // At 50 dpi the page is 425 x 550 pixels; the band (the printed page) starts at the
    // 0.5-inch margins, 25 pixels in, and shows the view at 0.5 pixels per bitmap pixel.
    const QImage rendered = RenderPdf(pdf, dir.File("sheet"));
    ASSERT_EQ(QSize(425, 550), rendered.size());
    rendered.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PreviewExportedPage.png");
    tarn::test::SaveScreenshot(*preview, "PreviewAfterExport");
    // Turns a bitmap point into a sheet pixel: the view starts at bitmap x 25 and y 0, two bitmap
    // pixels make one sheet pixel, and the 25-pixel margin is added. For (620, 820), 595 * 0.5 =
    // 297.5 rounds to the even 298, so x is 323, and y is 410 + 25 = 435.
    auto onSheet = [](double x, double y) {
        return QPoint(25 + static_cast<int>(std::nearbyint((x - 25) * 0.5)),
                      25 + static_cast<int>(std::nearbyint(y * 0.5)));
    };
    const QPoint square = onSheet(230, 330);
    EXPECT_TRUE(IsDark(rendered, square.x(), square.y()));
    const QPoint blue = onSheet(620, 820);
    EXPECT_EQ(clBlue, PixelOf(rendered, blue.x(), blue.y()));
    for (double x : {150.0, 300.0, 600.0}) {
        const QPoint line = onSheet(x, 100);
        // In the PDF a reddish pixel near the spot is enough, while the printer's bitmap below has
        // to hold clRed at the very pixel.
        EXPECT_TRUE(Near(rendered, line.x(), line.y(), IsReddish)) << x;
    }
    EXPECT_TRUE(Near(rendered, 25, 300, IsGreyOrDark)) << "the border";
    // The band is 375 pixels wide from 25, so its last column is 25 + 374 = 399. Pixel 12, checked
    // next, lies midway in the left margin and must stay blank.
    EXPECT_TRUE(Near(rendered, 25 + 374, 300, IsGreyOrDark));
    EXPECT_FALSE(Near(rendered, 12, 300, IsGreyOrDark)) << "the margin";

    // The printer got the same picture, 375 x 500 pixels at 50 per inch.
    ASSERT_EQ(2u, printer.Printed.size());
    const TPageBitmap& printed = *printer.Printed[0].Picture;
    ASSERT_EQ(375, printed.Width());
    ASSERT_EQ(500, printed.Height());
    // In printer pixels at 600 dpi the 0.5-inch margin is 300, and 7.5 by 10 inches give 4500 by
    // 6000, twelve times the 375 by 500 picture.
    EXPECT_EQ((TRect{300, 300, 300 + 4500, 300 + 6000}), printer.Printed[0].Band);
    for (double x : {150.0, 300.0, 600.0}) {
        const QPoint line = onSheet(x, 100);
        // The picture begins at the band, not at the edge of the sheet, so the margin added by
        // onSheet comes off again: x = 150 is 87 on the sheet and 62 here.
        EXPECT_EQ(clRed, printed.Pixel(line.x() - 25, line.y() - 25)) << x;
    }
    EXPECT_EQ(clBlack, printed.Pixel(square.x() - 25, square.y() - 25));
    EXPECT_EQ(clBlack, printed.Pixel(0, 250));
    const TPageBitmap& takeoffOnly = *printer.Printed[1].Picture;
    for (double x : {150.0, 300.0, 600.0}) {
        const QPoint line = onSheet(x, 100);
        EXPECT_EQ(clRed, takeoffOnly.Pixel(line.x() - 25, line.y() - 25)) << x;
    }
    // The square belongs to the drawing, so white shows that it was left out, while the red line
    // above keeps the pixels it had in the first print.
    EXPECT_EQ(clWhite, takeoffOnly.Pixel(square.x() - 25, square.y() - 25)) << "no drawing";
}

// The engine's switches are read after each print to see that they follow the buttons. The first
// print has border and measurements off; the second also drops takeoff and drawing and turns the
// page.
TEST_F(PrintPreviewTest, PageSwitchesGoToTheEngineAndTheLegendPrintsOnItsOwnPage)
{
    Prepare({Line()}, 1, 96, true);
    OneStyle styles;
    preview->SetStyleControl(&styles);
    preview->PrintStyle_2nd = true;
    const std::string pdf = dir.File("Legend.pdf");
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_TRUE(p.btnStyleLegend->isVisible());
        EXPECT_TRUE(p.btnStyleLegend->isEnabled());
        p.btnStyleLegend->click();
        p.btnBorder->click();
        p.btnMeasurements->click();
        EXPECT_FALSE(p.Engine().PrintMeasure);
        tarn::test::SaveScreenshot(p, "PreviewWithLegend");
        p.btnPrint->click();
        TTarnAdvDrawListN& e = p.Engine();
        EXPECT_FALSE(e.PrintBorders);
        EXPECT_TRUE(e.PrintDrawing);
        EXPECT_TRUE(e.PrintTakeoff);
        EXPECT_FALSE(e.PrintMeasure);
        EXPECT_TRUE(e.PrintStyleLegend);
        EXPECT_TRUE(e.PrintStyle_2nd);
        EXPECT_TRUE(e.PrintMarkup);
        EXPECT_FALSE(e.PrintLandscape);
        p.btnShowTakeoff->click();
        p.btnShowDrawing->click();
        p.btnOrientation->click();
        p.btnPrint->click();
        EXPECT_FALSE(e.PrintTakeoff);
        EXPECT_FALSE(e.PrintDrawing);
        EXPECT_TRUE(e.PrintLandscape);
        // Clicked back so that the export has takeoff, drawing and portrait again.
        p.btnShowTakeoff->click();
        p.btnShowDrawing->click();
        p.btnOrientation->click();
        script->Push({"PDF Output File", [&](QDialog& d) {
                          static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(pdf));
                          return int(QDialog::Accepted);
                      }});
        p.btnPrintToFile->click();
    });
    // A sheet and its legend for each click on Print, even with takeoff and drawing off in the
    // second; the export adds nothing to the printer's list.
    EXPECT_EQ(4u, printer.Printed.size()) << "two prints of two pages each";
    EXPECT_EQ(2, PdfPageCount(pdf)) << "the legend on a second page";
}

// The export is sent to a folder that does not exist, so the file cannot be created. What a print
// changes for its own use has to be put back on this failing path too.
TEST_F(PrintPreviewTest, AnErrorWhilePrintingIsShownAndLeavesThePreviewAsItWas)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        const TRect screenDest = p.pbCAD->Mapping().DestRect();
        const TFRect source = p.pbCAD->Mapping().OriginalSourceRect();
        const int applied = p.AppliedScaleIndex();
        script->Push({"PDF Output File", [&](QDialog& d) {
                          static_cast<QFileDialog&>(d).selectFile(
                              QString::fromStdString(dir.File("missing/folder/Sheet.pdf")));
                          return int(QDialog::Accepted);
                      }});
        script->Push(mrOk, "Print Error");
        cursors.clear();
        p.btnPrintToFile->click();
        EXPECT_EQ(screenDest, p.pbCAD->Mapping().DestRect());
        EXPECT_EQ(source, p.pbCAD->Mapping().OriginalSourceRect());
        EXPECT_EQ(applied, p.AppliedScaleIndex());
        ASSERT_FALSE(cursors.empty());
        EXPECT_EQ(TScreenCursor::Default, cursors.back());
        EXPECT_FALSE(p.Busy());
        const QImage page = Page();
        const QPoint line = OnPage(200, 100);
        EXPECT_TRUE(IsRed(page, line.x(), line.y())) << "painting again";
    });
    // The preview itself is the first dialog asked, the file dialog the second and the error the
    // third, hence index 2. The ASSERT keeps that index inside the list.
    ASSERT_EQ(3u, script->Asked().size());
    EXPECT_EQ("Print Error", script->Asked()[2].Caption);
    EXPECT_NE(std::string::npos, script->Asked()[2].Text.find("Sheet.pdf"));
}

TEST_F(PrintPreviewTest, ExportWithoutADrawingStillPrintsTakeoffTitleBlockAndBorder)
{
    // No raster viewer: the source stays empty while "Show Drawing" is down.
    Prepare({Line()});
    // Taken away after Prepare, so takeoff and page are set up as usual and only the bitmap is
    // gone.
    preview->LEADViewer = nullptr;
    const std::string pdf = dir.File("NoDrawing.pdf");
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_TRUE(p.btnShowDrawing->isChecked());
        script->Push({"PDF Output File", [&](QDialog& d) {
                          static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(pdf));
                          return int(QDialog::Accepted);
                      }});
        p.btnPrintToFile->click();
    });
    ASSERT_EQ(1, PdfPageCount(pdf));
    const QImage rendered = RenderPdf(pdf, dir.File("nodrawing"));
    ASSERT_EQ(QSize(425, 550), rendered.size());
    rendered.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/PreviewExportedWithoutDrawing.png");
    EXPECT_TRUE(Near(rendered, 25, 300, IsGreyOrDark)) << "the border";
    // The title block's frame along the bottom inch of the band, and the takeoff.
    int dark = 0;
    // Reads one column at the middle of the 425-pixel sheet down rows 475 to 524, the last 50
    // before the band ends at 25 + 500 = 525.
    for (int y = 475; y < 525; ++y)
        dark += IsGreyOrDark(rendered, 212, y) ? 1 : 0;
    EXPECT_GE(dark, 3);
}

// The section is compared as one text, so key order, number format and line ends count as much as
// the values. Closing the preview writes it, which is why the check stands after Show.
TEST_F(PrintPreviewTest, SettingsAreSavedToThePrintPreviewSection)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        p.btnBorder->click();
        p.btnShowTakeoff->click();
        // The first value is stored as the top margin and the second as the left. The bottom has
        // no key of its own and is read back from the right margin, so the last two are given
        // equal.
        p.SetMargins({0.25, 1, 0.5, 0.5});
    });
    // The window's placement as the position saver keeps it, then the preview's own keys.
    EXPECT_EQ("[Print Preview]\r\n"
              "Top=21\r\n"
              "Left=254\r\n"
              "Width=521\r\n"
              "Height=730\r\n"
              "WindowState=0\r\n"
              "Draw Borders=0\r\n"
              "Portrait Orientation=1\r\n"
              "Print Font=1,-16777208,-11,Tahoma,0,0,8,0,0,0,0\r\n"
              "Style Legend Location=1\r\n"
              "Decimal Places=2\r\n"
              "Thousands Seperator=0\r\n"
              "Top Margin=0.25\r\n"
              "Left Margin=1.00\r\n"
              "Right Margin=0.50\r\n"
              "Show Drawing=1\r\n"
              "Show Takeoff=0\r\n",
              SavedSection());
    // Read again by the next preview; the legend's setting while its button is enabled.
    Prepare({Line()}, 1, 96, true);
    Show([&](TfrmAdvPrintPrvwOSM& p) { p.btnStyleLegend->click(); });
    EXPECT_NE(std::string::npos, SavedSection().find("Style Legend=1"));
    Prepare({Line()}, 1, 96, true);
    // A third preview sees the legend switch saved by the second, and still has the margin, border
    // and takeoff settings that the first one saved.
    Show([&](TfrmAdvPrintPrvwOSM& p) { EXPECT_TRUE(p.btnStyleLegend->isChecked()); });
    EXPECT_DOUBLE_EQ(1, preview->Margins().Left);
    EXPECT_FALSE(preview->btnBorder->isChecked());
    EXPECT_FALSE(preview->btnShowTakeoff->isChecked());
}

// The drawing is a 1000 by 800 frame with a diagonal from (200, 200) to (800, 600). The takeoff
// line lies on that diagonal, so the same points find both.
TEST_F(PrintPreviewTest, CadDrawingFromTheCadViewerWithItsTakeoff)
{
    test::TTempFolder cadDir;
    test::TDxfTestFile dxf;
    dxf.Begin("ENTITIES")
        .Line("0", 0, 0, 1000, 0)
        .Line("0", 1000, 0, 1000, 800)
        .Line("0", 1000, 800, 0, 800)
        .Line("0", 0, 800, 0, 0)
        .Line("0", 200, 200, 800, 600)
        .End()
        .Eof();
    const std::string file = cadDir.Write("plan.dxf", dxf.Ascii());
    TTarnAdvDXFViewer cad;
    cad.resize(400, 300);
    cad.setFileNamePaged(file, 1);
    ASSERT_TRUE(cad.DrawingLoaded());

    // One count point (no extent at all) and a line along the drawing's diagonal line.
    const TCell point{"B2", taCount, clRed, {{daPoint, {500, 400}}}};
    const TCell line{"B3", taContLine, clRed, {{daMove, {200, 200}}, {daLine, {800, 600}}}};
    auto prepareCad = [&](TfrmAdvPrintPrvwOSM& p, const std::vector<TCell>& cells) {
        p.SetINIFile(ini);
        p.SetINISection("Print Preview");
        p.SetUseINI(true);
        p.Initialize();
        p.PrintClear();
        p.Engine().setDrawingFileInfo(file, 1, 100, 100, 1000, 800);
        p.Engine().SetViewerType(tv_CAD);
        p.PrintUnits = 1;
        p.SetPrintFactor(96);
        for (const TCell& cell : cells)
            p.PrintAppend(DrawingDataText(file, 100, 1000, 800, 1, "1/8\"", 96, cell), cell.Ref);
        p.SetSelectedViewer(&cad);
        p.SetFileType(bsft_CAD);
        p.LoadDrawingFile(file, 1, 0);
    };
    preview = std::make_unique<TfrmAdvPrintPrvwOSM>();
    TfrmAdvPrintPrvwOSM& p = *preview;
    prepareCad(p, {point, line});
    ASSERT_EQ(TfrmAdvPrintPrvwOSM::TViewKind::CAD, p.ViewKind());
    Show([&](TfrmAdvPrintPrvwOSM& q) {
        ASSERT_NE(nullptr, q.CADImage()->Image());
        // The takeoff line runs along the drawing's diagonal line.
        const QImage page = Page();
        // A quarter of the way along the diagonal: 150 of 600 across and 100 of 400 up. The probe
        // after the turn, (650, 500), is at three quarters.
        const QPoint quarter = OnPage(350, 300);
        EXPECT_TRUE(Near(page, quarter.x(), quarter.y(), IsReddish));
        tarn::test::SaveScreenshot(q, "PreviewCadDrawing");
        q.btnRotateCCW->click();
        // Counter-clockwise reads as 9000 on a CAD image but as -9000 on a raster one. View()
        // stays unturned; only the mapping's source is the turned rectangle.
        EXPECT_EQ(9000, q.CADImage()->Rotation());
        EXPECT_EQ(RotatedCADSource(q.View()), q.pbCAD->Mapping().SourceRect());
        const QImage turned = Page();
        const QPoint at = OnPage(650, 500);
        EXPECT_TRUE(Near(turned, at.x(), at.y(), IsReddish));
        tarn::test::SaveScreenshot(q, "PreviewCadDrawingRotated");
        q.btnRotateCW->click();
        EXPECT_EQ(0, q.CADImage()->Rotation());
        // A scale chosen from the list reaches the engine's view of the page.
        q.cmbScale->setCurrentIndex(q.cmbScale->findText("1/4\""));
        // Setting the index alone applies nothing; this call does. 1/4" is factor 48 against the
        // takeoff's 96, so Scale is 100 / 600 * 0.5 = 0.0833 and DrawScale 1200.
        q.ScaleListChange();
        EXPECT_DOUBLE_EQ(100.0 / 600 * 48 / 96, q.pbCAD->Mapping().Scale);
        EXPECT_DOUBLE_EQ(100 / q.pbCAD->Mapping().Scale, q.Engine().DrawScale());
        EXPECT_DOUBLE_EQ(std::nearbyint(q.pbCAD->Mapping().SourceRect().TopLeft.X),
                         q.Engine().OrgX());
    });

    // A single count point alone previews at the smallest preset.
    TfrmAdvPrintPrvwOSM single;
    prepareCad(single, {point});
    EXPECT_FALSE(single.MultiDrawingPrint());
    // Takeoff on a second drawing makes the print a multi-drawing print.
    TTarnAdvDrawListN& e = single.Engine();
    // Moves the engine on to a second drawing, so the point added below belongs to that one and
    // not to the CAD plan.
    e.setDrawingFileInfo(kFile, 1, 100, 100, 850, 1100);
    e.SetSRC("C7");
    TTarnCustomCellList& second = *e.DrawingListOS().celllist();
    second.pointlist()->Add(second.pointlist()->MakeLine(daPoint, {5, 5}));
    EXPECT_TRUE(single.MultiDrawingPrint());
    // With the second drawing emptied and the index back at 0, the preview opens on the CAD plan
    // with its single point.
    second.pointlist()->Clear();
    e.SetDrawingIndex(0);
    script->Push({kCaption, [&](QDialog&) {
                      // A lone CAD point has no extent and fits at factor 0, so the smallest
                      // preset above 0 is taken: 3" to the foot, 12 / 3 = 4.
                      EXPECT_EQ("3\"", single.PrintScale);
                      EXPECT_DOUBLE_EQ(4, single.PrintFactor());
                      return 1;
                  }});
    single.ShowModal();
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn::preview_test
