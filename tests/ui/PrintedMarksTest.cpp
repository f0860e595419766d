// Marks sized in screen pixels (a custom point style's text, the hatches of areas, highlights
// and legend samples, comment boxes) in the same proportion to the printable area on the
// sheet as in the preview, whatever the preview page's size on the screen: each printed
// through the preview to the fake printer at 300 pixels per inch.

#include "tests/ui/PrintPreviewTest.h"

#include "widgets/AdvStyleSet.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTransform>

namespace tarn::preview_test {
namespace {

// The mean distance between the starts of the runs of pixels passing `test`, along every row
// and every column of `area`: a hatch's spacing, whatever its pattern.
double MarksHatchSpacing(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    long runs = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(), was = 0; x <= area.right(); ++x) {
            const int is = test(image.pixel(x, y)) ? 1 : 0;
            runs += is > was ? 1 : 0;
            was = is;
        }
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(), was = 0; y <= area.bottom(); ++y) {
            const int is = test(image.pixel(x, y)) ? 1 : 0;
            runs += is > was ? 1 : 0;
            was = is;
        }
    return runs == 0 ? 0 : 2.0 * area.width() * area.height() / static_cast<double>(runs);
}

// The mean length of the runs of pixels passing `test` down the middle column of `area`: the
// thickness of a horizontal hatch's lines.
double MarksHatchStroke(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    int ink = 0, runs = 0;
    for (int y = area.top(), was = 0, x = area.center().x(); y <= area.bottom(); ++y) {
        const int is = test(image.pixel(x, y)) ? 1 : 0;
        ink += is;
        runs += is > was ? 1 : 0;
        was = is;
    }
    return runs == 0 ? 0 : ink / static_cast<double>(runs);
}

// A box less a `part` of its size on every side, clear of its outline.
QRect MarksInside(const QRect& box, int part = 4)
{
    return box.adjusted(box.width() / part, box.height() / part, -box.width() / part,
                        -box.height() / part);
}

// The bands of consecutive rows holding pixels that pass `test`, from the top.
std::vector<QRect> MarksInkRows(const QImage& image, bool (*test)(QRgb))
{
    std::vector<QRect> rows;
    QRect band;
    for (int y = 0; y < image.height(); ++y) {
        QRect row;
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                row |= QRect(x, y, 1, 1);
        if (!row.isEmpty()) {
            band |= row;
        } else if (!band.isEmpty()) {
            rows.push_back(band);
            band = {};
        }
    }
    if (!band.isEmpty())
        rows.push_back(band);
    return rows;
}

// The groups of `band`'s columns holding ink, from the left, apart where more than 5
// columns hold none: a legend row's sample, then its style's name.
std::vector<QRect> MarksColumnGroups(const QImage& image, const QRect& band, bool (*test)(QRgb))
{
    std::vector<QRect> groups;
    QRect group;
    int gap = 0;
    for (int x = band.left(); x <= band.right() + 6; ++x) {
        QRect column;
        for (int y = band.top(); x <= band.right() && y <= band.bottom(); ++y)
            if (test(image.pixel(x, y)))
                column |= QRect(x, y, 1, 1);
        gap = column.isEmpty() ? gap + 1 : 0;
        group |= column;
        if (gap > 5 && !group.isEmpty()) {
            groups.push_back(group);
            group = {};
        }
    }
    return groups;
}

// Styles whose marks are red: "Doors" a custom point text "D", "Slab" an area hatched with
// horizontal lines, "Notes" a plain line.
constexpr const char* kMarksStyles = "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Plan]=2\r\n"
                                     "  Doors=255,-1,0,1,1,3,4,D\r\n"
                                     "  Slab=255,0,0,1,2,4,4\r\n"
                                     "  Notes=255,0,0,1,1,5,4\r\n";

class PrintedMarksTest : public PrintPreviewTest {
protected:
    PrintedMarksTest()
    {
        std::ofstream(styleFile, std::ios::binary) << kMarksStyles;
        styles.StyleFile = styleFile;
        styles.LoadStyleSets();
    }

    // The page box as the preview shows `cells` (after `act`) and the page as it prints,
    // upright; both saved under `name`, with a screenshot of the preview.
    std::pair<QImage, QImage> PreviewAndSheet(const std::vector<TCell>& cells, const QString& name,
                                              const std::function<void(TfrmAdvPrintPrvwOSM&)>& act)
    {
        Prepare(cells, 1, 96, true);
        preview->SetStyleControl(&styles);
        QImage screen;
        bool portrait = true;
        Show([&](TfrmAdvPrintPrvwOSM& p) {
            act(p);
            // The sub-totals would write over the marks measured.
            if (p.btnMeasurements->isChecked())
                p.btnMeasurements->click();
            screen = Page();
            portrait = p.Portrait();
            tarn::test::SaveScreenshot(p, name);
            p.btnPrint->click();
        });
        EXPECT_EQ(1u, printer.Printed.size());
        if (printer.Printed.empty())
            return {screen, {}};
        QImage printed = ImageOf(*printer.Printed.back().Picture);
        printer.Printed.clear();
        // A landscape page lies on the paper turned a quarter counter-clockwise.
        if (!portrait)
            printed = printed.transformed(QTransform().rotate(90));
        screen.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/" + name + "-Preview.png");
        printed.save(QStringLiteral(TARN_SCREENSHOT_DIR) + "/" + name + "-Printed.png");
        return {screen, printed};
    }

    // A length on the sheet against the same length in the preview, each taken as a share of
    // its page's width: 1 when the sheet shows what the preview shows.
    static double Proportion(double onScreen, const QImage& screen, double onPaper,
                             const QImage& printed)
    {
        return (onPaper / printed.width()) / (onScreen / screen.width());
    }

    std::string styleFile = dir.File("StyleSets.ini");
    TTarnAdvStyleSet styles;
};

// A door counted with the custom point text, a slab's hatched area and a highlight's hatch.
TEST_F(PrintedMarksTest, MarkerTextsAndHatchesOfTheTakeoffAreInThePreviewsProportion)
{
    // About 100 pixels per inch of paper on screen; the sheet at 300.
    const ScopedScreenMetrics large{{96, 1600, 1200, {0, 0, 1600, 1200}}};
    const ScopedReportPixelsPerInch full(300);
    TCell door{"B2", taCount, clRed, {{daPoint, {425, 450}}}};
    door.Style = 3;
    TCell slab{"B3",
               taArea,
               clRed,
               {{daMove, {250, 300}},
                {daLine, {600, 300}},
                {daLine, {600, 650}},
                {daLine, {250, 650}},
                {daClose, {250, 300}}}};
    slab.Style = 4;
    // A highlight (hatched 20 per cent) over the top of which the cell's line runs.
    TCell notes{"B4", taContLine, clRed, {{daMove, {250, 300}}, {daLine, {600, 300}}}};
    notes.Style = 5;
    notes.Lines = {"23,250,300,1,0,255,255", "24,600,300", "24,600,650", "25,250,650"};
    struct TCase {
        const char* Name;
        TCell Cell;
        double (*Measure)(const QImage&);
    };
    const TCase cases[] = {
        {"the custom point text's height", door,
         [](const QImage& image) { return double(BoxOf(image, 0, 1, IsRedText).height()); }},
        {"the custom point text's width", door,
         [](const QImage& image) { return double(BoxOf(image, 0, 1, IsRedText).width()); }},
        {"the area's hatch", slab,
         [](const QImage& image) {
             return MarksHatchSpacing(image, MarksInside(BoxOf(image, 0, 1, IsPureRed)), IsPureRed);
         }},
        {"the highlight's hatch", notes,
         [](const QImage& image) {
             return MarksHatchSpacing(image, MarksInside(BoxOf(image, 0, 1, IsPureRed)), IsPureRed);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto [screen, printed] = PreviewAndSheet(
            {c.Cell}, QString("PrintedMarks") + c.Cell.Ref.c_str(), [](TfrmAdvPrintPrvwOSM&) {});
        ASSERT_FALSE(printed.isNull());
        const double onScreen = c.Measure(screen);
        const double onPaper = c.Measure(printed);
        ASSERT_GT(onScreen, 0) << "the preview shows it";
        EXPECT_NEAR(1.0, Proportion(onScreen, screen, onPaper, printed), 0.2)
            << onScreen << " of " << screen.width() << ", " << onPaper << " of " << printed.width();
    }
}

// The legend's samples of a custom point text and of a hatched area, the takeoff hidden.
TEST_F(PrintedMarksTest, LegendSamplesAreInThePreviewsProportion)
{
    const ScopedScreenMetrics large{{96, 1600, 1200, {0, 0, 1600, 1200}}};
    const ScopedReportPixelsPerInch full(300);
    TCell door{"B2", taCount, clRed, {{daPoint, {425, 450}}}};
    door.Style = 3;
    TCell slab{
        "B3",
        taArea,
        clRed,
        {{daMove, {250, 300}}, {daLine, {600, 300}}, {daLine, {600, 650}}, {daClose, {250, 300}}}};
    slab.Style = 4;
    const auto [screen, printed] =
        PreviewAndSheet({door, slab}, "PrintedMarksLegend", [](TfrmAdvPrintPrvwOSM& p) {
            if (p.btnShowTakeoff->isChecked())
                p.btnShowTakeoff->click();
            if (!p.btnStyleLegend->isChecked())
                p.btnStyleLegend->click();
        });
    ASSERT_FALSE(printed.isNull());
    // The legend's rows at the lower left, the door's (the first cell's) lowest; the title
    // block and the drawing hold no red.
    struct TLegend {
        std::vector<QRect> Door, Slab;
    };
    auto legendOf = [](const QImage& image) {
        const std::vector<QRect> rows = MarksInkRows(image, IsRedText);
        TLegend legend;
        if (rows.size() >= 2) {
            legend.Door = MarksColumnGroups(image, rows[rows.size() - 1], IsRedText);
            legend.Slab = MarksColumnGroups(image, rows[rows.size() - 2], IsRedText);
        }
        return legend;
    };
    const TLegend onScreen = legendOf(screen);
    const TLegend onPaper = legendOf(printed);
    for (const TLegend* legend : {&onScreen, &onPaper}) {
        ASSERT_EQ(2u, legend->Door.size()) << "the door's sample and name";
        ASSERT_EQ(2u, legend->Slab.size()) << "the slab's sample and name";
    }
    struct TCase {
        const char* Name;
        double (*Measure)(const QImage&, const TLegend&);
    };
    const TCase cases[] = {
        {"the custom point text's height",
         [](const QImage&, const TLegend& l) { return double(l.Door[0].height()); }},
        {"the area sample's hatch lines",
         [](const QImage& image, const TLegend& l) {
             return MarksHatchStroke(image, MarksInside(l.Slab[0], 8), IsPureRed);
         }},
        {"the samples' distance from the page's edge",
         [](const QImage&, const TLegend& l) { return double(l.Slab[0].left()); }},
        {"the gap between sample and name",
         [](const QImage&, const TLegend& l) {
             return double(l.Slab[1].left() - l.Slab[0].right());
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const double preview = c.Measure(screen, onScreen);
        const double paper = c.Measure(printed, onPaper);
        EXPECT_NEAR(1.0, Proportion(preview, screen, paper, printed), 0.2)
            << preview << " of " << screen.width() << ", " << paper << " of " << printed.width();
    }
}

// The preview shows a comment to its page's scale, as it prints: on letter paper at about 100
// or 84 pixels per inch of paper (a screen 1200 or 1024 pixels high) and on legal paper laid
// landscape at about 61.
TEST_F(PrintedMarksTest, CommentBoxesAreInThePreviewsProportionOnEveryPage)
{
    const ScopedReportPixelsPerInch full(300);
    // The cell's short line starts at the comment's corner, under its white box.
    TCell commented{"B2", taContLine, clRed, {{daMove, {400, 450}}, {daLine, {420, 450}}}};
    commented.Style = 5;
    commented.Lines = {"20,400,450", "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0",
                       "21,0,0,Check the door schedule", "22,0,0"};
    // The smaller the page on screen, the more the preview's small text and its one-pixel
    // lines and margins stand out.
    struct TCase {
        const char* Name;
        int ScreenWidth, ScreenHeight;
        bool Legal;
        double WidthTolerance, HeightTolerance;
    };
    const TCase cases[] = {
        {"Letter", 1600, 1200, false, 0.05, 0.08},
        {"LetterOnASmallerScreen", 1280, 1024, false, 0.08, 0.12},
        {"LegalLandscape", 1600, 1200, true, 0.1, 0.25},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ScopedScreenMetrics screenSize{
            {96, c.ScreenWidth, c.ScreenHeight, {0, 0, c.ScreenWidth, c.ScreenHeight}}};
        const auto [screen, printed] = PreviewAndSheet(
            {commented}, QString("PrintedMarksComment") + c.Name, [&](TfrmAdvPrintPrvwOSM& p) {
                if (!c.Legal)
                    return;
                script->Push({"Print Setup", [](QDialog& d) {
                                  QPrinter& chosen = *static_cast<QPrintDialog&>(d).printer();
                                  chosen.setPageSize(QPageSize(QPageSize::Legal));
                                  chosen.setPageOrientation(QPageLayout::Landscape);
                                  return int(QDialog::Accepted);
                              }});
                p.btnPrintSetup->click();
                ASSERT_FALSE(p.Portrait());
            });
        ASSERT_FALSE(printed.isNull());
        const QRect onScreen = BoxOf(screen, 0, 1, IsPureRed);
        const QRect onPaper = BoxOf(printed, 0, 1, IsPureRed);
        ASSERT_FALSE(onScreen.isEmpty()) << "the preview shows the comment";
        EXPECT_NEAR(1.0, Proportion(onScreen.width(), screen, onPaper.width(), printed),
                    c.WidthTolerance)
            << "its width: " << onScreen.width() << " of " << screen.width() << ", "
            << onPaper.width() << " of " << printed.width();
        EXPECT_NEAR(1.0, Proportion(onScreen.height(), screen, onPaper.height(), printed),
                    c.HeightTolerance)
            << "its height: " << onScreen.height() << " " << onPaper.height();
    }
}

} // namespace
} // namespace tarn::preview_test
