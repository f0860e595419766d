// The print preview as the takeoff controller runs it: the page laid out for the printer, the
// preset scales, the kinds of view, rotation, the tool buttons, and closing when there is
// nothing to print.

#include "tests/ui/PrintPreviewTest.h"

#include "widgets/dlgAdvMessage.h"

namespace tarn::preview_test {
namespace {

// Runs the preview window through its buttons, scale list and dialogs, and checks the painted page
// together with the engine's values. Most tests fill the fixture's preview with Prepare, change it
// inside the callback given to Show while the window is open, and read what is left once it has
// closed. A few build a bare preview to look at its defaults or at one setting. Dialogs are
// answered from the script, so answers go in before the click that raises them, and the lists of
// asked and unanswered dialogs show whether anything unexpected came up. Page repaints on demand,
// and OnPage finds a bitmap point on that page.
TEST_F(PrintPreviewTest, ControllerSequenceShowsTheRasterDrawingUnderItsTakeoff)
{
    Prepare({Line()});
    EXPECT_TRUE(preview->PrintMetaFiles() == false);
    EXPECT_FALSE(preview->Engine().PrintMetaFiles);
    EXPECT_DOUBLE_EQ(100, preview->Engine().XRes()) << "the viewer's resolution";
    EXPECT_DOUBLE_EQ(8, preview->Engine().AdjFactor()) << "96 / 12 feet per drawing inch";
    // A factor of 0 is taken as 1, for the takeoff's factor as well, which keeps later divisions
    // by it defined. The real factor is set again below, before the preview is shown.
    preview->SetPrintFactor(0);
    EXPECT_DOUBLE_EQ(1.0, preview->PrintFactor());
    EXPECT_DOUBLE_EQ(1.0, preview->TakeoffFactor());
    preview->SetPrintFactor(96);
    EXPECT_FALSE(preview->MultiDrawingPrint());
    // Kept outside the callback so that the pixels can be checked after the window has closed.
    QImage page;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_EQ(kCaption, p.windowTitle().toStdString());
        EXPECT_EQ("Paper: 8.5 X 11 (Portrait)", p.sbPanels[1]->text().toStdString());
        EXPECT_EQ("Print to PDF file.", p.btnPrintToFile->toolTip().toStdString());
        // The drawing's name fits the laid-out status panel: whole while it fits, else with
        // its first folders left out.
        EXPECT_EQ("Drawing: C:\\Plans\\Site Plan.png", p.sbPanels[0]->text().toStdString());
        const std::string deep = "C:\\Projects\\2025\\Hospital Extension\\Structural\\"
                                 "Level 1\\Drawings\\Issued for Construction\\Site Plan.png";
        // Loaded while the window is open because the shortening depends on the width the panel
        // got from the layout. The drive and the file name must both survive it.
        p.LoadDrawingFile(deep, 1, 0);
        const QString shown = p.sbPanels[0]->text();
        EXPECT_TRUE(shown.startsWith("Drawing: C:\\...\\")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("\\Site Plan.png")) << shown.toStdString();
        EXPECT_LE(p.sbPanels[0]->fontMetrics().horizontalAdvance(shown),
                  p.sbPanels[0]->contentsRect().width());
        // Back to the usual name, so that the checks below run on the drawing the test began with.
        p.LoadDrawingFile(kFile, 1, 0);
        // A line 600 units long fits at factor 76.8: the next preset is 1/8" (96).
        EXPECT_EQ("1/8\"", p.PrintScale);
        // Name, list entry, applied index and factor are four views of one choice and have to
        // agree. The fit comes from 600 / (4500 * 100 / 600 / 96) = 600 / 7.8125 = 76.8.
        EXPECT_EQ("1/8\"", p.cmbScale->currentText().toStdString());
        EXPECT_EQ(p.cmbScale->currentIndex(), p.AppliedScaleIndex());
        EXPECT_DOUBLE_EQ(96, p.PrintFactor());
        // The view: 750 x 900 bitmap pixels round the line's centre, held in the bitmap.
        EXPECT_EQ((TFRect{{25, 0, 0}, {775, 900, 0}}), p.View());
        // About 9.88 printer pixels fall on one screen pixel, so a paper inch of 600 is some 60.7
        // pixels on the screen.
        EXPECT_DOUBLE_EQ(600 / p.PageLayout().ScrnToPrnt, p.Engine().PrintUnitLength)
            << "screen pixels per paper inch";
        tarn::test::SaveScreenshot(p, "PreviewRasterPortrait");
        page = Page();
    });
    ASSERT_FALSE(page.isNull());
    // The drawing's known pixels and the takeoff agree on the page.
    const QPoint square = OnPage(230, 330);
    EXPECT_TRUE(IsDark(page, square.x() + 8, square.y() + 8));
    const QPoint blue = OnPage(620, 820);
    EXPECT_EQ(clBlue, PixelOf(page, blue.x(), blue.y()));
    const QPoint line = OnPage(200, 100);
    EXPECT_TRUE(IsRed(page, line.x(), line.y()));
    // Column 0 halfway down the page, where only the border draws.
    EXPECT_EQ(clBlack, PixelOf(page, 0, page.height() / 2)) << "the border";
    // After closing the controller reads back the options.
    EXPECT_FALSE(preview->CompressPDF);
    EXPECT_FALSE(preview->PrintStyle_2nd);
}

TEST_F(PrintPreviewTest, MarginsLayOutRaisedToThePrinterAndLandscapeSwapsThePage)
{
    // Margins of 0.25 inch stored in a locale with "," decimals, on a printer whose
    // unprintable edges are 0.3 inch (180 pixels).
    const ScopedFormatSettings comma({',', '.'});
    // Set before Prepare, so that the first layout already works with these edges.
    printer.Caps.PhysicalOffsetX = 180;
    printer.Caps.PhysicalOffsetY = 180;
    {
        // The block closes the stream, so the text is in the file before Prepare reads the
        // settings. The numbers use a point although the locale has a comma, as the stored form
        // does not follow the locale.
        std::ofstream out(ini);
        out << "[Print Preview]\nTop Margin=0.25\nLeft Margin=0.25\nRight Margin=0.25\n";
    }
    Prepare({Line()});
    EXPECT_DOUBLE_EQ(0.25, preview->Margins().Left);
    EXPECT_DOUBLE_EQ(0.25, preview->Margins().Bottom) << "the bottom takes the right";
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        const TPrintPageLayout& L = p.PageLayout();
        // Margins() still reports the stored 0.25 inch; only the layout raises it. 0.25 * 600 =
        // 150 is below the edge of 180, so 180 is used, which is 180 / 9.88 = 18 pixels on the
        // screen.
        EXPECT_EQ(180, L.MarginLeft) << "0.3 inch";
        EXPECT_EQ(L.PanelLeft, p.pnlMarginLeft->width());
        EXPECT_EQ(L.PanelTop, p.pnlMarginTop->height());
        EXPECT_EQ(18, L.PanelLeft);
        EXPECT_EQ(L.AreaWidth, p.pbCAD->width());
        EXPECT_EQ((QRect(L.PanelLeft, L.PanelTop, L.AreaWidth, L.AreaHeight)),
                  p.pnlPrintArea->geometry());
        // The drawing ends one pixel above the title block, so the two do not share a row.
        EXPECT_EQ(L.TitleRect.Top - 1, p.pbCAD->Mapping().DestRect().Bottom);
        EXPECT_EQ("Paper: 8,5 X 11 (Portrait)", p.sbPanels[1]->text().toStdString());
        EXPECT_LT(p.width(), p.height());

        p.btnOrientation->click();
        EXPECT_FALSE(p.Portrait());
        EXPECT_TRUE(p.btnOrientation->isChecked());
        EXPECT_GT(p.width(), p.height());
        EXPECT_EQ("Paper: 11 X 8,5 (Landscape)", p.sbPanels[1]->text().toStdString());
        // In landscape one screen pixel stands for 6600 / 768 = 8.59 printer pixels, so 7.5
        // inches, 4500 printer pixels, come to 524.
        EXPECT_EQ(p.PageLayout().AreaWidth - 524, p.PageLayout().TitleRect.Left)
            << "the rightmost 7.5 inches of a page wider than 8";
        tarn::test::SaveScreenshot(p, "PreviewRasterLandscape");
    });
}

TEST_F(PrintPreviewTest, PresetScalesOfTheTakeoffAndTheScaleList)
{
    // A fit factor of 100 (781.25 units across) prints at 3/32" (128), not 1/8" (96).
    Prepare({{"B2", taContLine, clRed, {{daMove, {30, 100}}, {daLine, {811.25, 100}}}}});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // 781.25 / 7.8125 is exactly 100. A preset must lie above the fit, so 96 is passed over
        // for 128.
        EXPECT_EQ("3/32\"", p.PrintScale);
        EXPECT_DOUBLE_EQ(128, p.PrintFactor());
        EXPECT_EQ("1/512\"", p.cmbScale->itemText(0).toStdString()) << "largest factor first";
        EXPECT_EQ("3\"", p.cmbScale->itemText(p.cmbScale->count() - 1).toStdString());
    });

    // Larger than the largest preset: "Unscaled" at the fit factor, nothing selected.
    Prepare({{"B2", taContLine, clRed, {{daMove, {0, 100}}, {daLine, {60000, 100}}}}});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_EQ("Unscaled", p.PrintScale);
        // The fit is 7680, above the 6144 of 1/512", so no preset can show the whole takeoff and
        // the fit itself becomes the factor.
        EXPECT_DOUBLE_EQ(60000 / 7.8125, p.PrintFactor());
        EXPECT_EQ(-1, p.cmbScale->currentIndex());
        EXPECT_EQ(-1, p.AppliedScaleIndex());
    });

    // A count point far below two inches is framed as two inches (fit 25.6): 7/16" (27.43).
    Prepare({{"B2", taCount, clRed, {{daPoint, {300, 300}}}}});
    // Two inches are 200 bitmap pixels, and 200 / 7.8125 = 25.6. At 7/16" to the foot the factor
    // is 12 * 16 / 7 = 27.43, the first one above it.
    Show([&](TfrmAdvPrintPrvwOSM& p) { EXPECT_EQ("7/16\"", p.PrintScale); });

    // Metric: the list runs from 1:50000 down to 1:10.
    Prepare({Line()}, 2, 100);
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_EQ("1:50000", p.cmbScale->itemText(0).toStdString());
        EXPECT_EQ("1:10", p.cmbScale->itemText(p.cmbScale->count() - 1).toStdString());
        // In metric units the viewer's 100 pixels per inch become about 39.37 per centimetre, and
        // the axis carries unit 2 to match.
        EXPECT_DOUBLE_EQ(100 / 2.54, p.Engine().XRes()) << "pixels per centimetre";
        EXPECT_EQ(2, p.Engine().XAxis()->axUnits);
    });
}

// The two cells were measured at 1/8" and 1/4". With mixed scales the measurements are switched
// off and disabled, and the name stays "Multiple" whatever the list applies.
TEST_F(PrintPreviewTest, SeveralScalesPrintMultipleAndTheWheelAppliesOnce)
{
    TCell other{"B3", taCount, clBlue, {{daPoint, {400, 500}}}, "1/4\"", 48};
    Prepare({Line(), other});
    int applied = 0;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        EXPECT_FALSE(p.btnMeasurements->isEnabled());
        EXPECT_FALSE(p.btnMeasurements->isChecked());
        EXPECT_EQ("Multiple", p.PrintScale);
        p.cmbScale->setCurrentIndex(p.cmbScale->findText("1/4\""));
        p.ScaleListChange();
        EXPECT_EQ("Multiple", p.PrintScale);
        // Only the name is held at "Multiple"; the chosen entry's factor of 48 does take effect.
        EXPECT_DOUBLE_EQ(48, p.PrintFactor());

        // Wheel on the list only while it has the focus; up on the last entry keeps it and
        // applies it once.
        const int last = p.cmbScale->count() - 1;
        // Selects the entry without applying it. That gap between the list and the applied scale
        // lets the wheel checks below tell an ignored turn from one that applied the scale.
        p.cmbScale->setCurrentIndex(last);
        const TFRect before = p.View();
        auto wheelUp = [&] {
            // An angle delta of 120 is one notch of a usual wheel, turned up. The event is sent
            // straight to the list, so the place of the real pointer plays no part.
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(p.cmbScale, &wheel);
        };
        wheelUp();
        EXPECT_EQ(before, p.View()) << "without the focus the wheel does nothing";
        EXPECT_NE(last, p.AppliedScaleIndex());
        // A widget has the focus only inside the active window, so the window is activated first.
        // The ASSERT stops the test if that fails, as the wheel checks after it would mean
        // nothing.
        QApplication::setActiveWindow(&p);
        p.cmbScale->setFocus();
        ASSERT_TRUE(p.cmbScale->hasFocus());
        wheelUp();
        EXPECT_EQ(last, p.cmbScale->currentIndex());
        EXPECT_EQ(last, p.AppliedScaleIndex());
        EXPECT_DOUBLE_EQ(4, p.PrintFactor()) << "3\"";
        applied = p.AppliedScaleIndex();
        const TFRect once = p.View();
        // A second notch on the last entry leaves the view as it is, so turning on at the end of
        // the list does not move the page.
        wheelUp();
        EXPECT_EQ(once, p.View());
    });
    EXPECT_GE(applied, 0);
}

TEST_F(PrintPreviewTest, TooSmallAScaleOnARasterDrawingIsRefused)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // The caption has to be spelled exactly as the preview shows it.
        script->Push(mrOk, "Invald Scale");
        const TFRect view = p.View();
        // 1/512" is factor 6144, 64 times the takeoff's 96. The page would span 64 * 750 = 48000
        // bitmap pixels across a bitmap of 850, far beyond what the raster view allows.
        p.cmbScale->setCurrentIndex(p.cmbScale->findText("1/512\""));
        p.ScaleListChange();
        EXPECT_EQ(view, p.View()) << "the view stays";
        // Suppressed, the message stays away and the scale applies.
        p.SuppressScaleMessage = true;
        // Applied first to give a view to compare with. If 1/512" were still refused, the view
        // would stay at this one and the last check would fail.
        p.cmbScale->setCurrentIndex(p.cmbScale->findText("1/256\""));
        p.ScaleListChange();
        const TFRect larger = p.View();
        p.cmbScale->setCurrentIndex(p.cmbScale->findText("1/512\""));
        p.ScaleListChange();
        EXPECT_NE(larger, p.View());
    });
    // The preview itself and one message, although 1/512" was chosen twice: the second time was
    // suppressed.
    ASSERT_EQ(2u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"Invald Scale",
                              "Selected scale is too small. Please select a larger scale."}),
              script->Asked()[1]);
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(PrintPreviewTest, FileKindsAndViewerTypesChooseTheViewAndItsUnits)
{
    using K = TfrmAdvPrintPrvwOSM::TViewKind;
    // A type can be overruled by the viewer: bsft_CAD2 gives all three kinds in this table. With
    // the default viewer the version decides, CAD at 3 and raster at 2.
    struct Case {
        TbsFileType type;
        TTarnViewerType viewer;
        int version;
        K expected;
    } cases[] = {
        {bsft_CAD, tv_Default, 4, K::CAD},      {bsft_CAD2, tv_CAD, 4, K::CAD},
        {bsft_CAD2, tv_Default, 3, K::CAD},     {bsft_LEAD, tv_Default, 4, K::Raster},
        {bsft_PDF, tv_Default, 4, K::Raster},   {bsft_CAD2, tv_Raster, 4, K::Raster},
        {bsft_CAD2, tv_Default, 2, K::Raster},  {bsft_CAD2, tv_Acrobat, 4, K::None},
        {bsft_Unknown, tv_Default, 4, K::None},
    };
    for (const Case& c : cases) {
        // A fresh preview for each case, so that no kind or viewer setting carries over to the
        // next one.
        TfrmAdvPrintPrvwOSM p;
        p.Engine().setDrawingFileInfo(kFile, 1, 100, 100, 850, 1100);
        p.Engine().SetViewerType(c.viewer);
        p.Engine().SetViewerVersion(c.version);
        p.SetFileType(c.type);
        EXPECT_EQ(c.expected, p.ViewKind()) << c.type << " " << int(c.viewer) << " " << c.version;
        // K::None counts with the raster side here: its mapping is in raster mode and it has no
        // navigator. Only K::CAD differs.
        EXPECT_EQ(c.expected != K::CAD, p.pbCAD->Mapping().RasterMode);
        EXPECT_EQ(c.expected == K::CAD, p.ActiveNavigator() != nullptr);
        EXPECT_EQ(c.expected == K::CAD, p.Engine().IsCAD());
        if (c.type == bsft_PDF) {
            EXPECT_EQ(bsft_LEAD, p.FileType()) << "PDF without Acrobat is raster";
        }
    }

    // Units: a metric raster drawing measures per centimetre of the viewer's resolution,
    // CAD drawings per their own unit.
    // A raster viewer without a resolution measures in screen pixels.
    struct Units {
        TbsFileType type;
        int units;
        double res;
        int axis;
        // Set to true by default, so only the row that tests a missing viewer has to name it. That
        // row asks for metric units and still gets 96 with axis unit 1.
        bool withViewer = true;
    } units[] = {{bsft_LEAD, 2, 100 / 2.54, 2},
                 {bsft_LEAD, 1, 100, 1},
                 {bsft_LEAD, 2, 96, 1, false},
                 {bsft_CAD, 2, 39.37007874015748, 2},
                 {bsft_CAD, 1, 100, 1}};
    for (const Units& u : units) {
        TfrmAdvPrintPrvwOSM p;
        p.Engine().setDrawingFileInfo(kFile, 1, 100, 100, 850, 1100);
        p.Engine().SetUnits(u.units);
        p.LEADViewer = u.withViewer ? &viewer : nullptr;
        p.SetFileType(u.type);
        // Disabled beforehand to show what loading does to it: a CAD drawing enables the button
        // again, a raster drawing leaves it as it was.
        p.btnShowDrawing->setEnabled(false);
        EXPECT_TRUE(p.LoadDrawingFile(kFile, 1, 0));
        EXPECT_DOUBLE_EQ(u.res, p.Engine().XRes());
        EXPECT_DOUBLE_EQ(u.res, p.Engine().YRes());
        EXPECT_EQ(u.axis, p.Engine().XAxis()->axUnits);
        EXPECT_EQ(u.axis, p.Engine().YAxis()->axUnits);
        EXPECT_EQ(u.type == bsft_CAD, p.btnShowDrawing->isEnabled());
        EXPECT_FALSE(p.Engine().PDFMode);
    }
}

TEST_F(PrintPreviewTest, RotatingARasterDrawingKeepsTakeoffAndBitmapTogether)
{
    // A count point on the black square.
    Prepare({{"B2", taCount, clRed, {{daPoint, {230, 330}}}}});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // Paints and maps anew at each call, because a turn changes both the page and the place of
        // the point. The two probes lie on opposite diagonals of the marker, so a bitmap shifted
        // against the takeoff would miss one of them.
        auto squareUnderPoint = [&] {
            const QImage page = Page();
            const QPoint at = OnPage(230, 330);
            // Inside the square beside the marker, and the marker on it.
            return IsDark(page, at.x() + 7, at.y() - 7) && IsDark(page, at.x() - 7, at.y() + 7);
        };
        EXPECT_TRUE(squareUnderPoint());
        p.btnRotateCCW->click();
        EXPECT_TRUE(p.Rotated());
        EXPECT_TRUE(p.pbCAD->Mapping().Rotated);
        EXPECT_EQ(-9000, p.RasterRotation());
        // The turn is made in the viewer's own bitmap, not just in the painting: 850 by 1100
        // becomes 1100 by 850. This is why closing has to undo it.
        EXPECT_EQ(1100, image.BitmapWidth());
        EXPECT_EQ(850, image.BitmapHeight());
        EXPECT_TRUE(squareUnderPoint()) << "the overlay and the turned bitmap agree";
        tarn::test::SaveScreenshot(p, "PreviewRasterRotated");
        // Back and forth once more.
        p.btnRotateCW->click();
        EXPECT_EQ(0, p.RasterRotation());
        EXPECT_TRUE(squareUnderPoint());
        // Left turned on purpose, so that closing has a rotation to take back.
        p.btnRotateCCW->click();
        EXPECT_EQ(-9000, p.RasterRotation());
    });
    // Closing turns the viewer's bitmap back.
    EXPECT_EQ(850, image.BitmapWidth());
    EXPECT_EQ(1100, image.BitmapHeight());
    QImage painted(850, 1100, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&painted);
        image.PaintDC(painter, {0, 0, 850, 1100}, {0, 0, 850, 1100}, {0, 0, 850, 1100});
    }
    EXPECT_EQ(clBlack, PixelOf(painted, 230, 330));
    EXPECT_EQ(clBlue, PixelOf(painted, 620, 820));
    // A bitmap mirrored left to right would have the black square here, since 850 - 230 = 620.
    // White rules that out, and the blue pixel above rules out a half turn.
    EXPECT_EQ(clWhite, PixelOf(painted, 620, 330));
}

TEST_F(PrintPreviewTest, FontOptionsAndMarginsPassTheirValuesBothWays)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // A font colour outside the sixteen becomes black; a family that does not exist
        // gives way to Arial after the message.
        TarnFont odd = p.PrintFont();
        odd.Name = "No Such Family Anywhere";
        odd.Color = clBtnFace;
        p.SetPrintFont(odd);
        // The font dialog is cancelled, yet the corrected colour and family stay: the preview's
        // font is put right whether or not the user accepts a new one.
        script->Push(mrCancel, "Font");
        script->Push(mrOk, "Invalid Font");
        p.btnFont->click();
        EXPECT_EQ(clBlack, p.PrintFont().Color);
        EXPECT_EQ("Arial", p.PrintFont().Name);
        script->Push({"Font", [](QDialog& d) {
                          static_cast<QFontDialog&>(d).setCurrentFont(QFont("DejaVu Sans", 12));
                          return int(QDialog::Accepted);
                      }});
        p.btnFont->click();
        EXPECT_EQ("DejaVu Sans", p.PrintFont().Name);
        EXPECT_EQ(12, p.PrintFont().Size());

        // Print options: the dialog shows the preview's values and hands back its own.
        script->Push({"Print Options", [](QDialog& d) {
                          auto& o = static_cast<TdlgAdvPrintOptions&>(d);
                          EXPECT_EQ(2, o.DecimalPlaces());
                          EXPECT_EQ(1, o.StyleLegendLocation());
                          EXPECT_FALSE(o.CompressPDF());
                          o.SetDecimalPlaces(3);
                          o.SetDecimalSeparator(2);
                          o.SetCompressPDF(true);
                          o.SetPrintStyle_2nd(true);
                          o.SetStyleLegendLocation(3);
                          return int(mrOk);
                      }});
        p.btnPrintOptions->click();
        // Decimals, separator and legend place go to the engine, while CompressPDF and
        // PrintStyle_2nd stay on the preview, where they can still be read after it has closed.
        EXPECT_EQ(3, p.Engine().NumDecimals);
        EXPECT_EQ(2, p.Engine().DecimalSeparator());
        EXPECT_EQ(3, p.Engine().StyleLegendLocation);
        EXPECT_TRUE(p.CompressPDF);
        EXPECT_TRUE(p.PrintStyle_2nd);

        // Margins: OK takes them and writes them at once; Cancel reads them back.
        // The printer's unprintable edges: 0.25 inch left and top, and what its printable
        // area leaves on the right (0.4 inch) and at the bottom (0.5 inch).
        printer.Caps.PageWidth = 5100 - 150 - 240;
        printer.Caps.PageHeight = 6600 - 150 - 300;
        script->Push({"Page Margins", [](QDialog& d) {
                          auto& m = static_cast<TdlgAdvMargins&>(d);
                          EXPECT_DOUBLE_EQ(0.5, m.Margin_L());
                          EXPECT_EQ(150, m.Offset_L);
                          EXPECT_EQ(150, m.OffSet_T);
                          EXPECT_EQ(240, m.Offset_R);
                          EXPECT_EQ(300, m.OffSet_B);
                          EXPECT_EQ(600, m.PPIX);
                          EXPECT_EQ(600, m.PPIY);
                          EXPECT_EQ(5500, m.HelpContext);
                          // The bottom is not set here, yet it comes out as 1 below because it
                          // follows the right margin.
                          m.SetMargin_L(1);
                          m.SetMargin_T(1);
                          m.SetMargin_R(1);
                          return int(mrOk);
                      }});
        p.btnMargins->click();
        EXPECT_DOUBLE_EQ(1, p.Margins().Left);
        EXPECT_DOUBLE_EQ(1, p.Margins().Bottom);
        EXPECT_EQ(600, p.PageLayout().MarginLeft) << "laid out again";
        EXPECT_NE(std::string::npos, SavedSection().find("Left Margin=1.00"));
        // Changes the margins in memory only. The values differ from the stored 1 inch, so the
        // cancelled dialog can be seen to bring the stored ones back.
        p.SetMargins({0.25, 0.25, 0.25, 0.25});
        script->Push(mrCancel, "Page Margins");
        p.btnMargins->click();
        EXPECT_DOUBLE_EQ(1, p.Margins().Left) << "read again from the settings";
    });
    EXPECT_TRUE(preview->CompressPDF);
    EXPECT_TRUE(preview->PrintStyle_2nd);
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(PrintPreviewTest, PageTogglesChangeWhatThePageShows)
{
    Prepare({Line()}, 1, 96, true);
    OneStyle styles;
    preview->SetStyleControl(&styles);
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // Counts the pixels of an area that pass the test. QRect's bottom and right are inclusive,
        // hence <=, and points off the page are skipped so that an area may reach over its edge.
        auto count = [&](const QRect& area, bool (*test)(const QImage&, int, int)) {
            const QImage page = Page();
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += page.rect().contains(x, y) && test(page, x, y) ? 1 : 0;
            return n;
        };
        const QImage page = Page();
        const QPoint square = OnPage(230, 330);
        const QPoint line = OnPage(200, 100);
        // The length's label sits on the line's middle; the legend in the lower left corner
        // of the area above the title block.
        const QPoint middle = OnPage(400, 100);
        // Four rows, from six to three pixels above the line, so that the red line itself is not
        // counted as part of the label.
        const QRect label(middle.x() - 12, middle.y() - 6, 24, 4);
        const TRect& legend = p.PageLayout().LegendRect;
        const QRect legendCorner(legend.Left, legend.Bottom - 30, 120, 30);
        const QPoint border(0, page.height() / 2);
        // These three lambdas repaint for every check. The image taken above would go on showing
        // the page as it was before the clicks.
        auto borderBlack = [&] { return PixelOf(Page(), border.x(), border.y()) == clBlack; };
        auto squareDark = [&] { return IsDark(Page(), square.x() + 8, square.y() + 8); };
        auto lineRed = [&] { return IsRed(Page(), line.x(), line.y()); };
        EXPECT_TRUE(borderBlack());
        EXPECT_TRUE(squareDark());
        EXPECT_TRUE(lineRed());
        EXPECT_GT(count(label, IsReddish), 0) << "the measurement";
        EXPECT_EQ(0, count(legendCorner, IsReddish)) << "no legend yet";

        p.btnBorder->click();
        EXPECT_FALSE(borderBlack());
        p.btnShowDrawing->click();
        EXPECT_FALSE(squareDark());
        EXPECT_TRUE(lineRed()) << "the takeoff stays where the drawing was";
        p.btnShowTakeoff->click();
        EXPECT_FALSE(lineRed());
        // The takeoff is switched on again, since otherwise the line would be missing too and an
        // empty label area would prove nothing about the measurements.
        p.btnShowTakeoff->click();
        p.btnMeasurements->click();
        EXPECT_FALSE(p.Engine().PrintMeasure);
        EXPECT_TRUE(lineRed());
        EXPECT_EQ(0, count(label, IsReddish)) << "no measurement";
        p.btnStyleLegend->click();
        EXPECT_GT(count(legendCorner, IsReddish), 0) << "the legend's sample";
        tarn::test::SaveScreenshot(p, "PreviewTogglesChanged");
    });
}

TEST_F(PrintPreviewTest, NothingToPrintSaysSoAndClosesByItself)
{
    // A line takeoff without a single point: the cell exists but gives the page nothing to draw.
    Prepare({{"B2", taContLine, clRed, {}}});
    script->Push(mrOk, "Print Error");
    // Shown as the controller shows it, the event loop running until the window closes.
    preview->show();
    QEventLoop loop;
    // An upper limit of five seconds. If the preview never closed, the loop would still end and
    // the visibility check below would fail instead of the test hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QTimer poll;
    // Looks every 10 milliseconds whether the window has gone. The loop is the connection's
    // context, so the slot cannot run once the loop is destroyed.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!preview->isVisible())
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    EXPECT_FALSE(preview->isVisible()) << "closed by the countdown";
    EXPECT_TRUE(preview->NothingToPrint());
    // One dialog only: opened with show(), the preview is not itself counted among those asked.
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"Print Error", "Nothing to print."}), script->Asked()[0]);
}

TEST_F(PrintPreviewTest, ToolButtonsCarryTheirHintsAndHelpTopics)
{
    TRecordingHelpViewer help;
    const ScopedHelpViewer scopedHelp(&help);
    // Never prepared or shown, so the panels still hold their first texts and the toggles their
    // defaults.
    TfrmAdvPrintPrvwOSM p;
    EXPECT_EQ("Dwg", p.sbPanels[0]->text().toStdString());
    EXPECT_EQ("Scale:", p.sbPanels[1]->text().toStdString());
    struct Button {
        TTarnAdvGlowButton* button;
        const char* hint;
        int help;
    } buttons[] = {{p.btnPrint, "Print", 244},
                   {p.btnPrintToFile, "Print to PDF file.", 246},
                   {p.btnPrintSetup, "Print Setup", 245},
                   {p.btnPrintOptions, "Print Options", 0},
                   {p.btnMargins, "Set Page Margins", 0},
                   {p.btnOrientation, "Toggle Portrait / Landscape", 0},
                   {p.btnFont, "Select Font", 247},
                   {p.btnRotateCCW, "Rotate Counter Clockwise", 248},
                   {p.btnRotateCW, "Rotate Clockwise", 249},
                   {p.btnBorder, "Show Border", 250},
                   {p.btnMeasurements, "Show Measurements", 253},
                   {p.btnShowDrawing, "Show Drawing", 0},
                   {p.btnShowTakeoff, "Show Takeoff", 0},
                   {p.btnStyleLegend, "Show Style Legend", 254},
                   {p.btnHelp, "Help on Printing", 0},
                   {p.btnClose, "Close Preview Form", 0}};
    for (const Button& b : buttons) {
        EXPECT_EQ(b.hint, b.button->toolTip().toStdString());
        // A property that was never set also reads as 0, so a 0 in the table covers a button
        // without a help topic.
        EXPECT_EQ(b.help, b.button->property("helpContext").toInt()) << b.hint;
    }
    EXPECT_EQ("Select Scale", p.cmbScale->toolTip().toStdString());
    EXPECT_EQ(255, p.cmbScale->property("helpContext").toInt());
    // The two turn buttons work as a pair: clockwise down stands for the unturned drawing.
    EXPECT_TRUE(p.btnRotateCW->isChecked());
    EXPECT_TRUE(p.btnBorder->isChecked());
    EXPECT_TRUE(p.btnMeasurements->isChecked());
    EXPECT_TRUE(p.btnShowDrawing->isChecked());
    EXPECT_TRUE(p.btnShowTakeoff->isChecked());
    EXPECT_EQ(5500, p.MarginsHelpContext);
    // Given before the click, since the recorded call must carry this name. The topic is the same
    // 5500 that the margins dialog gets.
    p.HelpFile = "SirvellaXL.chm";
    p.btnHelp->click();
    EXPECT_EQ((std::vector<TRecordingHelpViewer::Call>{{"topic", "SirvellaXL.chm", 5500}}),
              help.Calls);

    // The engine's messages reach the box with their help topic and default button.
    script->Push({"Print Error", [](QDialog& d) {
                      const auto& box = static_cast<TdlgAdvMessage&>(d);
                      EXPECT_EQ(376, box.HelpContext);
                      EXPECT_EQ(mbCancel, box.DefaultButton());
                      return int(mrCancel);
                  }});
    int answer = 0;
    // The engine's event is called directly, without a print. The answer comes back through the
    // reference, so it must change from 0 to what the box returned.
    p.Engine().OnMessageEvent("Print Error", "Printer is not ready.", mtError,
                              TMsgDlgButtons{mbOK, mbCancel}, 376, mbCancel, answer, nullptr);
    EXPECT_EQ(mrCancel, answer);
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(PrintPreviewTest, AnActionThatRunsRefusesOthersAndClosing)
{
    Prepare({Line()});
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        // The font dialog runs with the busy flag set.
        script->Push({"Font", [&](QDialog&) {
                          EXPECT_TRUE(p.Busy());
                          // click() flips a checkable button before its handler runs. A refused
                          // action therefore has to set the button back, or it would no longer
                          // match what the page shows.
                          p.btnBorder->click();
                          EXPECT_TRUE(p.btnBorder->isChecked()) << "the toggle is taken back";
                          p.btnShowTakeoff->click();
                          EXPECT_TRUE(p.btnShowTakeoff->isChecked());
                          p.btnOrientation->click();
                          EXPECT_TRUE(p.Portrait());
                          EXPECT_FALSE(p.btnOrientation->isChecked());
                          p.btnRotateCCW->click();
                          EXPECT_FALSE(p.Rotated());
                          EXPECT_TRUE(p.btnRotateCW->isChecked());
                          p.close();
                          EXPECT_TRUE(p.isVisible()) << "closing is refused";
                          return int(QDialog::Rejected);
                      }});
        p.btnFont->click();
        // The flag is cleared after a cancelled dialog as well; left set, it would block every
        // later action and the closing of the window.
        EXPECT_FALSE(p.Busy());

        // Print Setup: the chosen printer, then the printer in portrait and the page laid
        // out again.
        script->Push({"Print Setup", [&](QDialog&) {
                          EXPECT_TRUE(p.Busy());
                          return int(QDialog::Accepted);
                      }});
        // Turned to landscape before the setup, so the checks below can show that choosing a
        // printer leaves the preview's own orientation alone.
        p.btnOrientation->click();
        ASSERT_FALSE(p.Portrait());
        p.btnPrintSetup->click();
        EXPECT_EQ(-1, p.PrinterIndex) << "the fake printer is the default";
        EXPECT_TRUE(p.btnOrientation->isEnabled());
        EXPECT_EQ("Paper: 11 X 8.5 (Landscape)", p.sbPanels[1]->text().toStdString());
        EXPECT_FALSE(p.Busy());
    });
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn::preview_test
