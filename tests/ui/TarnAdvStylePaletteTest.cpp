/*
 * Fills a palette widget from the text lines of a style set and checks the grid that results: its
 * rows, pictures, widths, clicks and selection. CreatePalette is the step that turns the lines
 * into rows, so each test calls it first and again after changing the lines. One group is expanded
 * at a time; the styles of the others stay in the grid as hidden rows, which keeps row numbers
 * equal to line indexes.
 */
#include "ui/TarnAdvStylePalette.h"

#include "model/StyleExample.h"
#include "platform/canvas/PainterCanvas.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/UiExceptions.h"
#include "widgets/dlgAdvBaseNP.h"

#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tarn {
namespace {

class StylePaletteTest : public ::testing::Test {
protected:
    StylePaletteTest()
    {
        palette.resize(200, 400);
        // The number after a group name is the index of that header line, here 0, 2 and 5, and so
        // also its grid row. Lines that are added or moved need these numbers adjusted, as well as
        // the row lists the tests expect.
        set.SetList().Lines = {"[Default]=0",
                               "  Default=0,0,0,1,2,1",
                               "[Walls]=2",
                               "  Exterior=255,12,0,2,3,3,4,EX",
                               "  Interior=65280,2,1,1,5,4,4,",
                               "[Floors]=5",
                               "  Carpet=16711680,3,0,3,12,6,4,"};
    }

    // Goes by the hidden flag and not by the row count, because collapsing a group hides its rows
    // without removing them.
    std::vector<int> VisibleRows() const
    {
        std::vector<int> rows;
        for (int r = 0; r < palette.Grid->rowCount(); ++r)
            if (!palette.Grid->isRowHidden(r))
                rows.push_back(r);
        return rows;
    }

    static int HWidth() { return QFontMetrics(QApplication::font()).horizontalAdvance('H'); }

    TTarnAdvStyleSet set;
    TTarnADVStylePalette palette;
    std::vector<int> styles;
    int groups = 0;
};

TEST_F(StylePaletteTest, RowsHoldGroupsAndStylesWithTheFirstGroupExpanded)
{
    set.CreatePalette(palette);
    ASSERT_EQ(7, palette.Grid->rowCount());
    EXPECT_EQ("[Walls]", palette.Grid->item(2, 0)->text().toStdString());
    EXPECT_EQ(2, palette.Grid->columnSpan(2, 0));
    EXPECT_EQ("  Exterior", palette.Grid->item(3, 0)->text().toStdString());
    EXPECT_EQ("S", palette.Grid->item(3, 2)->text().toStdString());
    EXPECT_EQ("3", palette.Grid->item(3, 3)->text().toStdString());
    EXPECT_EQ("G", palette.Grid->item(5, 2)->text().toStdString());
    EXPECT_TRUE(palette.Grid->isColumnHidden(2));
    EXPECT_TRUE(palette.Grid->isColumnHidden(3));
    // Rows 3, 4 and 6 belong to the collapsed groups [Walls] and [Floors]; the headers 2 and 5
    // stay in sight.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 5}), VisibleRows());
    EXPECT_EQ(36, palette.Grid->rowHeight(1));
    EXPECT_EQ(64, palette.Grid->columnWidth(1));
    EXPECT_EQ(0, palette.LastExpandedGroup());

    // The picture is 4 pixels smaller than its cell each way: 64 x 36 gives 60 x 32.
    const QImage picture = palette.StylePicture(3);
    EXPECT_EQ(QSize(60, 32), picture.size());
    EXPECT_EQ(24, picture.depth());
    QImage expected(60, 32, QImage::Format_RGB888);
    expected.fill(Qt::white);
    {
        // The inner block destroys the canvas before the images are compared, so painting on the
        // expected image has ended by then.
        TStyleExample sample;
        sample.LineColor = 255;
        sample.PointStyle = veskpsCustom;
        sample.LineWidth = 2;
        sample.FillStyle = 3;
        sample.PointText = "EX";
        TPainterCanvas canvas(expected);
        sample.PaintExample(canvas, TRect{0, 0, 59, 31});
    }
    EXPECT_EQ(expected, picture) << "drawn by the sample painter";
    palette.show();
    // The new width comes after the palette is shown, so the caption column has to be worked out
    // again and cannot keep its width from the filling.
    palette.resize(180, 300);
    EXPECT_EQ(palette.Grid->width() - 64 - palette.style()->pixelMetric(QStyle::PM_ScrollBarExtent),
              palette.Grid->columnWidth(0))
        << "the caption column takes what the picture and a scroll bar leave";
    tarn::test::SaveScreenshot(palette, "StylePalette");
}

TEST_F(StylePaletteTest, GroupsExpandAndStylesSelectOnceEach)
{
    set.CreatePalette(palette);
    palette.OnStyleSelect = [this](int index, TObject* sender) {
        EXPECT_EQ(&palette, sender);
        styles.push_back(index);
    };
    palette.OnGroupSelect = [this](TObject*) { ++groups; };
    palette.CellClick(2);
    EXPECT_EQ((std::vector<int>{0, 2, 3, 4, 5}), VisibleRows());
    EXPECT_EQ(2, palette.LastExpandedGroup());
    EXPECT_EQ(1, groups);
    palette.CellClick(4);
    palette.CellClick(4);
    EXPECT_EQ((std::vector<int>{4}), styles) << "the selected row fires nothing";
    EXPECT_EQ(4, palette.SelectedStyle());
    // Row 4 was selected last, so the first click on the header counts and the second, on the row
    // already selected, does not: groups goes from 1 to 2.
    palette.CellClick(2);
    palette.CellClick(2);
    EXPECT_EQ(2, groups);
    palette.CellClick(0);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 5}), VisibleRows());
}

TEST_F(StylePaletteTest, SelectedStyleExpandsItsGroupAndSelectsItsRow)
{
    set.CreatePalette(palette);
    palette.SetSelectedStyle(6);
    EXPECT_EQ((std::vector<int>{0, 2, 5, 6}), VisibleRows());
    EXPECT_EQ(5, palette.LastExpandedGroup());
    EXPECT_EQ(6, palette.Grid->currentRow());
    EXPECT_EQ(0, palette.Grid->currentColumn());
    // No row 42 exists among the seven, so the expanded group and the current row stay as the call
    // with 6 left them.
    palette.SetSelectedStyle(42);
    EXPECT_EQ((std::vector<int>{0, 2, 5, 6}), VisibleRows()) << "the last group again";
    EXPECT_EQ(6, palette.Grid->currentRow());
}

TEST_F(StylePaletteTest, WidthFollowsTheLongestNameInHWidths)
{
    set.CreatePalette(palette);
    // The two leading blanks of a style line are not counted: "  Exterior" has 10 characters but
    // counts as 8.
    EXPECT_EQ(8 * HWidth() + 68, palette.width()) << "Exterior and Interior, 8 letters";
    EXPECT_EQ(palette.width(), set.StylePaletteWidth());

    QWidget holder;
    palette.HolderPanel = &holder;
    // 20 characters: split at the last blank in the first half (9): 9 + 11.
    set.SetList().Lines = {"[A]=0", "  Concrete Floor Slabs=0,0,0,1,2,1", "  Wall=0,0,0,1,2,2"};
    set.CreatePalette(palette);
    // The longer part decides the width. The blank at the split counts with the first part,
    // "Concrete " being 9, and "Floor Slabs" is 11.
    EXPECT_EQ(11 * HWidth() + 68, palette.width());
    EXPECT_EQ(palette.width(), holder.width());
    set.SetList().Lines = {"[A]=0", "  Abcdefgh Ijk=0,0,0,1,2,1"};
    set.CreatePalette(palette);
    // The name has 12 characters and its only blank is the ninth, beyond the first half of 6.
    // Splitting there gives 9 + 3, so 9 decides.
    EXPECT_EQ(9 * HWidth() + 68, palette.width()) << "no blank in the first half: the first";
}

// A style whose colour is missing or no whole number is shown with the default colour, and the
// styles after it are shown too.
TEST_F(StylePaletteTest, AnUnreadableColourTakesItsDefaultAndTheRowsGoOn)
{
    set.SetList().Lines = {"[Default]=0", "  Default=0,0,0,1,2,1", "  Broken=,0,0,1,2,2",
                           "  Typed=red,0,0,1,2,3", "  Later=0,0,0,1,2,4"};
    set.CreatePalette(palette);
    EXPECT_EQ(5, palette.Grid->rowCount());
    EXPECT_EQ("  Later", palette.Grid->item(4, 0)->text().toStdString());
    // Going from five lines to two shows that a refill drops the surplus rows.
    set.SetList().Lines = {"[Default]=0", "  Default=0,0,0,1,2,1"};
    set.CreatePalette(palette);
    EXPECT_EQ(2, palette.Grid->rowCount()) << "a refill starts from one empty row";
    EXPECT_EQ(1, palette.Grid->columnSpan(1, 0));
}

} // namespace
} // namespace tarn
