// The title block of a printed sheet as the paper shows it: its cells keep their size, so a
// text too large for its cell in the print font is fitted to the cell instead of being cut, and
// a font chosen upright prints upright.

#include "tests/ui/PrintPreviewTest.h"

namespace tarn::preview_test {
namespace {

// A text cell of the title block and the ink it holds, in page pixels.
struct TCellInk {
    const char* Name;
    QRect Cell;
    QRect Ink;
};

// The cells that hold text on a page printed at `ppi` pixels per inch, no wider than 8 inches:
// the title block is the bottom inch in four rows of equal height, the last one parted at a
// quarter and three quarters of the width; the texts start an eighth of an inch in.
std::vector<TCellInk> TitleCells(const QImage& page, int ppi)
{
    const int top = page.height() - ppi;
    const int r = ppi / 4, c = page.width() / 4, space = ppi / 8;
    // Clear of the lines, which are wider on finer paper.
    const int line = std::max(2, ppi / 50);
    const auto cell = [&](int left, int row, int right) {
        const int t = top + row * r;
        return QRect(QPoint(left + space, t + line),
                     QPoint(right - space - 1, (row == 3 ? page.height() : t + r) - line));
    };
    std::vector<TCellInk> cells{{"job", cell(0, 0, page.width()), {}},
                                {"location", cell(0, 1, page.width()), {}},
                                {"print scale", cell(0, 3, c), {}},
                                {"program", cell(c, 3, page.width() - c), {}},
                                {"date", cell(page.width() - c, 3, page.width()), {}}};
    for (TCellInk& each : cells)
        each.Ink = BoxOf(page, each.Cell, IsDark);
    return cells;
}

class PrintedTitleBlockTest : public PrintPreviewTest {
protected:
    // Prints the sheet once in the print font as it is and answers the page.
    QImage PrintPage(TfrmAdvPrintPrvwOSM& p)
    {
        p.btnPrint->click();
        return ImageOf(*printer.Printed.back().Picture);
    }
};

// Whatever the print font, the paper's resolution, the scale's name and the date, every text
// lies whole inside its cell: its ink stays clear of the cell's edges, where the cell cuts it.
// A small font keeps its size; a large one is made as large as the row and the cell let it be.
TEST_F(PrintedTitleBlockTest, EveryTextIsFittedToItsRowAndNoneIsCut)
{
    // A two-digit month and day: the widest date the short date format writes.
    const ScopedClock december({2025, 12, 14});
    Prepare({Line()});
    const struct {
        int Ppi;
        int Points;
    } cases[] = {{100, 6}, {100, 12}, {100, 28}, {100, 48}, {300, 14}};
    // Scale names as the scale lists give them, and the preview's name for cells of several.
    const char* const scales[] = {"1/8\"", "1:100", "1 1/2\"", "15/16\"", "1:10000", "Multiple"};
    std::vector<int> jobHeights;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        for (const auto& c : cases) {
            const ScopedReportPixelsPerInch ppi(c.Ppi);
            ChooseFont(c.Points);
            for (size_t s = 0; s < std::size(scales); ++s) {
                SCOPED_TRACE(std::to_string(c.Points) + " points at " + std::to_string(c.Ppi) +
                             " ppi, scale " + scales[s]);
                p.PrintScale = scales[s];
                const QImage page = PrintPage(p);
                if (s + 1 == std::size(scales))
                    test::SaveImage(page.copy(0, page.height() - c.Ppi, page.width(), c.Ppi),
                                    QString("PrintedTitleBlock%1at%2").arg(c.Points).arg(c.Ppi));
                const std::vector<TCellInk> cells = TitleCells(page, c.Ppi);
                for (const TCellInk& cell : cells) {
                    SCOPED_TRACE(cell.Name);
                    ASSERT_FALSE(cell.Ink.isNull()) << "the text is printed";
                    EXPECT_GT(cell.Ink.top(), cell.Cell.top()) << "cut at the top";
                    EXPECT_LT(cell.Ink.bottom(), cell.Cell.bottom()) << "cut at the bottom";
                    EXPECT_LT(cell.Ink.right(), cell.Cell.right()) << "cut at the right";
                }
                if (c.Ppi == 100 && s == 0)
                    jobHeights.push_back(cells[0].Ink.height());
            }
        }
    });
    ASSERT_EQ(4u, jobHeights.size());
    // "Level 1 Hospital": 12 points are taller than 6; 28 and 48 fill the row's 21 pixels
    // between its lines as far as the text's ascent and descent let them.
    EXPECT_GT(jobHeights[1], jobHeights[0] * 3 / 2);
    EXPECT_GE(jobHeights[2], jobHeights[1]);
    EXPECT_GE(jobHeights[2], 14);
    EXPECT_EQ(jobHeights[3], jobHeights[2]);
}

// How far the left edge of the first letter of the job text ("L" of "Level 1 Hospital") leans
// right from its foot to its top, in pixels: an upright "L" has a vertical stem.
int JobTextLean(const QImage& page, int ppi)
{
    const QRect ink = TitleCells(page, ppi)[0].Ink;
    const auto leftmost = [&](int fromY, int toY) {
        int left = ink.right();
        for (int y = fromY; y <= toY; ++y)
            for (int x = ink.left(); x < left; ++x)
                if (IsDark(page, x, y)) {
                    left = x;
                    break;
                }
        return left;
    };
    const int third = ink.height() / 3;
    return leftmost(ink.top(), ink.top() + third) - leftmost(ink.bottom() - third, ink.bottom());
}

// The font dialog opens on the print font as it is: an upright DejaVu Sans (whose upright face
// is named "Book") accepted as shown, or given another size, still prints upright.
TEST_F(PrintedTitleBlockTest, AnUprightPrintFontAcceptedInTheFontDialogPrintsUpright)
{
    const ScopedReportPixelsPerInch threeHundred(300);
    Prepare({Line()});
    std::vector<int> leans;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        TarnFont upright;
        upright.Name = "DejaVu Sans";
        upright.SetSize(12);
        p.SetPrintFont(upright);
        const std::function<void(QFontDialog&)> choices[] = {
            [](QFontDialog&) {},
            [](QFontDialog& d) {
                QFont bigger = d.currentFont();
                bigger.setPointSize(14);
                d.setCurrentFont(bigger);
            },
        };
        for (const auto& choose : choices) {
            script->Push({"Font", [&choose](QDialog& d) {
                              choose(static_cast<QFontDialog&>(d));
                              return int(QDialog::Accepted);
                          }});
            p.btnFont->click();
            const QImage page = PrintPage(p);
            test::SaveImage(page.copy(0, page.height() - 300, page.width(), 300),
                            QString("PrintedTitleBlockUpright%1").arg(leans.size() + 1));
            leans.push_back(JobTextLean(page, 300));
        }
        // The same measure tells an oblique face.
        TarnFont oblique = upright;
        oblique.Include(fsItalic);
        p.SetPrintFont(oblique);
        leans.push_back(JobTextLean(PrintPage(p), 300));
    });
    ASSERT_EQ(3u, leans.size());
    EXPECT_LE(std::abs(leans[0]), 1) << "accepted as shown";
    EXPECT_LE(std::abs(leans[1]), 1) << "given another size";
    EXPECT_GE(leans[2], 3) << "the measure sees an oblique face";
}

} // namespace
} // namespace tarn::preview_test
