/*
 * Drives the fill pattern dialog and the lookup edit that opens it, without a user. A test queues
 * a callback, opens the dialog modally, and the callback then clicks, reads or grabs the shown
 * form and returns the modal result. The grid has 8 columns and 7 rows; cells 0 to 52 give fill
 * styles 1 to 53, cell 53 gives the solid style 0, and the last two cells are blank. The lookup
 * tests cover typed numbers, the dialog's result and the painted sample.
 */
#include "model/DrawPrimitives.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/PaintBox.h"
#include "ui/TarnAdvFillStyleLookup.h"
#include "ui/dlgAdvFillStyle.h"
#include "widgets/TarnAdvGroupBox.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tarn {
namespace {

class FillStyleDialogTest : public ::testing::Test {
protected:
    // Points the form at an INI file in the temporary folder, so a run starts without stored
    // settings from an earlier one.
    FillStyleDialogTest() { form.SetINIFile(dir.File("SirvellaXL.ini")); }

    // Shows the dialog; `act` works on the shown form.
    int Run(const std::function<int(TdlgAdvFillStyle&)>& act)
    {
        // The answer has to be queued before ExecModal, which does not return until the dialog
        // closes. The cast relies on the dialog with this caption being the fixture's form.
        script->Push({"Select Fill Pattern",
                      [act](QDialog& d) { return act(static_cast<TdlgAdvFillStyle&>(d)); }});
        return ExecModal(form);
    }

    static QPoint CellCentre(const TdlgAdvFillStyle& f, int col, int row)
    {
        // Integer division leaves up to 7 pixels at the right and 6 at the bottom that belong to
        // no cell. With a width of 203, w is 25 and the cells end at 200.
        const int w = f.PaintBox1->width() / 8;
        const int h = f.PaintBox1->height() / 7;
        return {col * w + w / 2, row * h + h / 2};
    }

    static void ClickAt(TdlgAdvFillStyle& f, QPoint p)
    {
        QTest::mouseClick(f.PaintBox1, Qt::LeftButton, {}, p);
    }

    // Members are built in this order and destroyed in reverse, so the form goes first, while the
    // folder, the script and the help viewer still exist.
    testing_support::TempFolder dir;
    ScopedScriptedAnswers script;
    TRecordingHelpViewer help;
    ScopedHelpViewer scopedHelp{&help};
    TdlgAdvFillStyle form;
};

TEST_F(FillStyleDialogTest, CellsGiveTheirFillStylesAndBlankCellsKeepTheSelection)
{
    EXPECT_EQ(mrOk, Run([&](TdlgAdvFillStyle& f) {
                  // The order of the cases matters: cell 52 selects 53, and the two blank cells
                  // after it must leave that value alone.
                  struct Case {
                      int col, row, fill;
                  } cases[] = {
                      {0, 0, 1},  // no fill
                      {5, 6, 0},  // solid
                      {7, 0, 8},  // last of the first row
                      {1, 0, 2},  // first hatch
                      {0, 1, 9},  // cell 8
                      {4, 6, 53}, // cell 52
                      {6, 6, 53}, // cell 54: no choice
                      {7, 6, 53}, // cell 55: no choice
                  };
                  for (const Case& c : cases) {
                      ClickAt(f, CellCentre(f, c.col, c.row));
                      EXPECT_EQ(c.fill, f.FillPattern()) << c.col << "," << c.row;
                  }
                  const int w = f.PaintBox1->width() / 8;
                  const int h = f.PaintBox1->height() / 7;
                  // One point just right of the eighth column and one just below the seventh row;
                  // both must leave the selection at 53.
                  ClickAt(f, QPoint(8 * w + 1, 3));
                  ClickAt(f, QPoint(3, 7 * h + 1));
                  EXPECT_EQ(53, f.FillPattern()) << "outside the cells";
                  // Column 7 ends at pixel 8 * w - 1, so x = 8 * w is the first one outside.
                  EXPECT_EQ(std::nullopt, f.CellAt(QPoint(8 * w, 0)));
                  tarn::test::SaveScreenshot(f, "FillStyleDialog");
                  return mrOk;
              }));
}

TEST_F(FillStyleDialogTest, GridCellsShowTheBrushOfTheFillStyleTheyGive)
{
    Run([&](TdlgAdvFillStyle& f) {
        // Both images use the same pixel format, so their pixel values can be compared directly.
        const QImage grid = f.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int cell : {0, 1, 5, 8, 9, 20, 33, 52, 53}) {
            // The result is dereferenced unchecked, so the list must not contain the blank cells
            // 54 and 55.
            const int fill = *TdlgAdvFillStyle::FillStyleOfCell(cell);
            const QRect r = f.CellFillRect(cell);
            // The expected image is as large as the grid and the box keeps the cell's own
            // coordinates. A hatch anchored at the image origin then falls on the same pixels in
            // both; drawn at (0, 0) it could be shifted.
            QImage expected(grid.size(), QImage::Format_RGB32);
            expected.fill(Qt::white);
            {
                // The block ends the canvas, and with it the painting, before the image is read
                // below.
                TPainterCanvas canvas(expected);
                const TDeviceRect box{double(r.x()), double(r.y()), double(r.width()),
                                      double(r.height())};
                // Style 0 is solid and style 1 paints nothing, which leaves the white background;
                // the others are hatches.
                if (fill == 0)
                    canvas.FillRectangle(MakeSolidBrush(clBlack, false), box);
                else if (fill != 1)
                    canvas.FillRectangle(MakeHatchBrush(clBlack, fill, false), box);
            }
            int differing = 0;
            // bottom() and right() of a QRect are the last pixels inside it, hence <=.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    differing += grid.pixel(x, y) != expected.pixel(x, y);
            EXPECT_EQ(0, differing) << "cell " << cell << " fill " << fill;
        }
        // The two blank cells take the button panel's colour.
        const QRect blank = f.CellFillRect(55);
        EXPECT_EQ(f.pnlButtons->palette().color(QPalette::Window).rgb(),
                  grid.pixel(blank.center()));
        return mrCancel;
    });
}

TEST_F(FillStyleDialogTest, SampleAppearsOnceTheFormIsShown)
{
    // Colour and pattern are set before the form is shown, so the sample has to pick them up when
    // it first appears.
    form.LineColor = clRed;
    form.SetFillPattern(0);
    Run([&](TdlgAdvFillStyle& f) {
        // Several rounds, so that events posted while earlier ones are handled get their turn too.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QImage sample = f.PaintBox2->grab().toImage();
        EXPECT_EQ(qRgb(255, 0, 0), sample.pixel(sample.rect().center()));
        f.SetFillPattern(1);
        // grab() renders the widget anew, so no event round is needed after the change.
        const QImage none = f.PaintBox2->grab().toImage();
        EXPECT_EQ(qRgb(255, 255, 255), none.pixel(none.rect().center()));
        return mrCancel;
    });
}

TEST_F(FillStyleDialogTest, LookupTakesTypedFillsAndTheDialogsChoice)
{
    TTarnAdvFillStyleLookup lookup;
    lookup.resize(120, 22);
    lookup.SetSelectFillDialog(&form);
    lookup.SetFillColor(clBlue);
    // Set before OnChange is assigned, so this call cannot add to the count.
    lookup.SetSelection(5);
    int changes = 0;
    lookup.OnChange = [&](TObject*) { ++changes; };
    lookup.setText("53");
    EXPECT_EQ(5, lookup.SelectedFill()) << "only 1 to 52 are typed";
    lookup.setText("12");
    EXPECT_EQ(12, lookup.SelectedFill());
    EXPECT_EQ(2, changes);
    tarn::test::SaveScreenshot(lookup, "FillStyleLookup");

    // Cancel keeps the fill; OK with another pattern takes it.
    script->Push({"Select Fill Pattern", [](QDialog& d) {
                      // The dialog opens with the lookup's fill, 12. The 30 chosen before Cancel
                      // must not reach the lookup.
                      auto& f = static_cast<TdlgAdvFillStyle&>(d);
                      EXPECT_EQ(12, f.FillPattern());
                      f.SetFillPattern(30);
                      return mrCancel;
                  }});
    lookup.Button()->click();
    EXPECT_EQ(12, lookup.SelectedFill());
    script->Push({"Select Fill Pattern", [](QDialog& d) {
                      static_cast<TdlgAdvFillStyle&>(d).SetFillPattern(0);
                      return mrOk;
                  }});
    lookup.Button()->click();
    EXPECT_EQ(0, lookup.SelectedFill());
    EXPECT_EQ(2, changes) << "the dialog's choice is set without the change handling";

    int clicks = 0;
    lookup.OnButtonClick = [&](TObject*) { ++clicks; };
    lookup.Button()->click();
    EXPECT_EQ(1, clicks);
    // The two earlier clicks account for both dialogs asked; a third would mean that the last
    // click opened one despite the handler.
    EXPECT_EQ(2u, script->Asked().size()) << "the user's handler runs instead of the dialog";
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(FillStyleDialogTest, LookupPaintsItsFillOverTheEditArea)
{
    TTarnAdvFillStyleLookup lookup;
    lookup.resize(120, 22);
    lookup.SetFillColor(clRed);
    lookup.SetSelection(0);
    const QImage image = lookup.grab().toImage();
    // The lookup is not shown here: grab() renders a hidden widget too.
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(lookup.SampleRect().center()));
    lookup.SetSelection(1);
    const QImage white = lookup.grab().toImage();
    EXPECT_EQ(qRgb(255, 255, 255), white.pixel(lookup.SampleRect().center()));
}

} // namespace
} // namespace tarn
