// The title block of a printed sheet as the paper shows it: its rows keep their height, so a
// print font too large for them is fitted to the rows instead of being cut, and a font chosen
// upright prints upright.

#include "tests/ui/PrintPreviewTest.h"

namespace tarn::preview_test {
namespace {

// A text cell of the title block and the ink it holds, in page pixels.
struct TCellInk {
    const char* Name;
    QRect Cell;
    QRect Ink;
};

// The dark pixels inside `cell`.
QRect InkIn(const QImage& page, const QRect& cell)
{
    QRect ink;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (IsDark(page, x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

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
        each.Ink = InkIn(page, each.Cell);
    return cells;
}

class PrintedTitleBlockTest : public PrintPreviewTest {
protected:
    // Prints the sheet once with the print font DejaVu Sans at `points`, chosen in the font
    // dialog as a person does, and answers the page.
    QImage PrintWithFont(TfrmAdvPrintPrvwOSM& p, int points)
    {
        ChooseFont(points);
        p.btnPrint->click();
        return ImageOf(*printer.Printed.back().Picture);
    }
};

// Whatever the print font, every text lies whole inside its cell: its ink stays clear of the
// cell's edges, where the cell cuts it. A small font keeps its size; a large one is made as
// large as the row lets it be.
TEST_F(PrintedTitleBlockTest, EveryTextIsFittedToItsRowAndNoneIsCut)
{
    const ScopedReportPixelsPerInch hundred(100);
    Prepare({Line()});
    std::vector<int> jobHeights;
    Show([&](TfrmAdvPrintPrvwOSM& p) {
        for (int points : {6, 12, 28, 48}) {
            SCOPED_TRACE(std::to_string(points) + " points");
            const QImage page = PrintWithFont(p, points);
            test::SaveImage(page, QString("PrintedTitleBlock%1").arg(points));
            for (const TCellInk& c : TitleCells(page, 100)) {
                SCOPED_TRACE(c.Name);
                ASSERT_FALSE(c.Ink.isNull()) << "the text is printed";
                EXPECT_GT(c.Ink.top(), c.Cell.top()) << "cut at the top";
                EXPECT_LT(c.Ink.bottom(), c.Cell.bottom()) << "cut at the bottom";
                EXPECT_LT(c.Ink.right(), c.Cell.right()) << "cut at the right";
            }
            jobHeights.push_back(TitleCells(page, 100)[0].Ink.height());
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
            p.btnPrint->click();
            const QImage page = ImageOf(*printer.Printed.back().Picture);
            test::SaveImage(page.copy(0, page.height() - 300, page.width(), 300),
                            QString("PrintedTitleBlockUpright%1").arg(leans.size() + 1));
            leans.push_back(JobTextLean(page, 300));
        }
        // The same measure tells an oblique face.
        TarnFont oblique = upright;
        oblique.Include(fsItalic);
        p.SetPrintFont(oblique);
        p.btnPrint->click();
        leans.push_back(JobTextLean(ImageOf(*printer.Printed.back().Picture), 300));
    });
    ASSERT_EQ(3u, leans.size());
    EXPECT_LE(std::abs(leans[0]), 1) << "accepted as shown";
    EXPECT_LE(std::abs(leans[1]), 1) << "given another size";
    EXPECT_GE(leans[2], 3) << "the measure sees an oblique face";
}

} // namespace
} // namespace tarn::preview_test
