// The multi-drawing engine: drawing file registration, cell queries, settings of the current
// cell, styles, conversion of old PDF takeoffs and the walk over the cells when drawing.

#include "model/AdvDrawListN.h"

#include "Components/oem/FormatSettings.h"
#include "TestDrawList.h"
#include "model/CalcEngineException.h"
#include "model/CellList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tarn;
using tarn::test::TestControl;

namespace {

// Style set with two entries whose indexes, 1 and 4, differ from their positions. Selected holds a
// position, while the interface speaks in indexes. The getters for the look read Styles[Selected],
// so a style has to be selected before they are called; -1 means none.
class FakeStyleSet : public TTarnCustomStyleSet {
public:
    struct Style {
        int Index;
        std::string Name;
        TColor Color;
        TPenStyle LineStyle;
        int Width;
        TVeskPointStyle Point;
        int Fill;
    };
    std::vector<Style> Styles{{1, "S-Walls", clBlue, psDash, 3, veskpsBox, 9},
                              {4, "S-Doors", clGreen, psDot, 5, veskpsDiamond, 1}};
    int Selected = -1;

    int StyleIndex() const override { return Selected < 0 ? -1 : Styles[Selected].Index; }
    // A negative value deselects. An index that is not in the list falls back to the first entry:
    // asking for 2 leaves StyleIndex() at 1, while 4 selects position 1.
    void SetStyleIndex(int value) override
    {
        if (value < 0) {
            Selected = -1;
            return;
        }
        // Set before the search, so it remains when no entry matches.
        Selected = 0;
        for (size_t i = 0; i < Styles.size(); ++i)
            if (Styles[i].Index == value)
                Selected = static_cast<int>(i);
    }
    // The highest index in use, not the number of styles, which is 2.
    int MaxIndex() const override { return 4; }
    std::string StyleName() const override { return Styles[Selected].Name; }
    TColor LineColor() const override { return Styles[Selected].Color; }
    TPenStyle LineStyle() const override { return Styles[Selected].LineStyle; }
    int LineWidth() const override { return Styles[Selected].Width; }
    TVeskPointStyle PointStyle() const override { return Styles[Selected].Point; }
    int FillStyle() const override { return Styles[Selected].Fill; }
    std::string PointText() const override { return "X"; }
};

// Records which cell each drawing of a point list drew.
class RecordingEngine : public TTarnAdvDrawListN {
public:
    // Holds cell references in drawing order, "-" for a drawing without a current cell and "edit"
    // for the edited object.
    std::vector<std::string> Drawn;

protected:
    // Replaces the real drawing, so these tests see which cells the walk visits, and in what
    // order, without needing a canvas.
    void DrawPointList() override
    {
        TTarnCustomCellList* cells = DrawingListOS().celllist();
        Drawn.push_back(cells && cells->CellIndex() >= 0 ? cells->CellRef() : "-");
    }
    void DrawEditObject() override { Drawn.push_back("edit"); }
};

// Gives each test a fresh recording engine on an 800 by 600 control and with no drawing registered
// yet, so that a test decides itself how its first entry comes about.
class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        SetTolerance(1e-12);
        e.SetPaintBox(&control);
    }

    // A cell of the current drawing as the host makes one.
    TTarnCellListOS& Cell(const std::string& ref, TTabletAction kind)
    {
        // SetSRC has to come first, as it creates or selects the cell that the settings below go
        // to. The reference returned is the drawing's cell list, which shows the current cell and
        // not this one for good.
        e.SetSRC(ref);
        auto& cells = dynamic_cast<TTarnCellListOS&>(*e.DrawingListOS().celllist());
        // Ties the cell to its drawing's number; drawing a selection of cells compares these
        // numbers.
        cells.SetDrawingIndex(e.DrawingIndex());
        cells.SetTabletAction(kind);
        return cells;
    }

    ScopedFormatSettings pin{{'.', ','}};
    RecordingEngine e;
    TestControl control;
};

// --- Drawing files ------------------------------------------------------------------------

TEST_F(EngineTest, setFileInfoFindsTheEntryUnderAnyOccurrenceOfItsFolder)
{
    TTarnDrawingListOS& list = e.DrawingListOS();
    // Three folder lines, of which the first and the third differ just in case.
    list.SetPathData("C:\\Plans\\\r\nD:\\X\\\r\nc:\\plans\\\r\n");
    // The last argument is the position of the folder line, counted from 0: A.pdf belongs to the
    // third line, "c:\plans\", and B.pdf to the second.
    list.AddDrawingEntry("A.pdf", 1, 300, 300, 100, 100, 2);
    list.AddDrawingEntry("B.pdf", 1, 300, 300, 100, 100, 1);
    // False permits adding an entry, so the count staying at 2 proves that the file was found,
    // although its folder matches the first line as well and the entry sits under the third.
    e.setFileInfo("C:\\Plans\\A.pdf", 1, false);
    EXPECT_EQ(e.DrawingIndex(), 0);
    EXPECT_EQ(list.Count(), 2);
    // Not there and not to be added: only the current file changes.
    e.setFileInfo("C:\\Plans\\C.pdf", 4, true);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(e.FullDrawingFileName(), "C:\\Plans\\C.pdf");
    EXPECT_EQ(e.DrawingIndex(), 0);
    // Added under the folder's first line, with 200 by 200 and 17000 by 22000.
    e.setFileInfo("C:\\Plans\\C.pdf", 4, false);
    ASSERT_EQ(list.Count(), 3);
    // An entry starts with file name, page and folder position: here the first of the two equal
    // folders.
    EXPECT_EQ(list.Get(2).substr(0, 10), "C.pdf,4,0=");
    EXPECT_EQ(e.DrawingIndex(), 2);
    EXPECT_EQ(e.DpiX(), 200);
    EXPECT_EQ(e.SizeX(), 17000);
    EXPECT_EQ(e.SizeY(), 22000);
    // The folder was known, so no fourth line was added.
    EXPECT_EQ(e.PathCount(), 3);
}

TEST_F(EngineTest, setDrawingFileInfoRegistersTheResolution)
{
    e.setDrawingFileInfo("C:\\Plans\\A.tif", 1, 300, 400, 5100, 6600);
    EXPECT_EQ(e.DrawingListOS().Count(), 1);
    // Without an axis the engine's resolution is simply the entry's dots per inch.
    EXPECT_EQ(e.DpiX(), 300);
    EXPECT_EQ(e.DpiY(), 400);
    EXPECT_EQ(e.SizeY(), 6600);
    EXPECT_EQ(e.XRes(), 300);
    EXPECT_EQ(e.YRes(), 400);
    EXPECT_EQ(e.FullDrawingFileName(), "C:\\Plans\\A.tif");
    EXPECT_EQ(e.Page(), 1);
    EXPECT_EQ(e.FileName(), "A.tif");
    // The same file again updates its entry.
    e.setDrawingFileInfo("C:\\Plans\\A.tif", 1, 150, 150, 2550, 3300);
    EXPECT_EQ(e.DrawingListOS().Count(), 1);
    EXPECT_EQ(e.DpiX(), 150);
    EXPECT_EQ(e.SizeX(), 2550);
    // On a metric axis the resolution is per centimetre.
    TAXIS cm{0, 0, 2, 0};
    // Only the X axis is given: 254 / 2.54 = 100 pixels per centimetre along X, while Y stays at
    // 254 per inch.
    e.SetXAxis(&cm);
    e.setDrawingFileInfo("C:\\Plans\\A.tif", 1, 254, 254, 2550, 3300);
    EXPECT_DOUBLE_EQ(e.XRes(), 100);
    EXPECT_EQ(e.YRes(), 254);
    // The engine was handed the address of a local, so it is detached before that local goes.
    e.SetXAxis(nullptr);
}

TEST_F(EngineTest, ReplaceDrawingFileInfoKeepsTheEntrySettingsAndCells)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 2, 300, 300, 5100, 6600);
    Cell("B1", taCount);
    // A setting of the old entry that has to survive the change of file.
    e.SetRotation(9000);
    // The arguments are the old file and the new one, then the old page, 2, and the new page, 1.
    e.ReplaceDrawingFileInfo("C:\\Plans\\A.pdf", "D:\\Saved\\A - Page 2.tif", 2, 1, tv_Raster);
    TTarnDrawingListOS& list = e.DrawingListOS();
    ASSERT_EQ(list.Count(), 1);
    std::string after = list.Get(0);
    // New name and page, under a second folder line made for D:\Saved.
    EXPECT_EQ(after.substr(0, after.find('=')), "A - Page 2.tif,1,1");
    EXPECT_EQ(list.getDrawingAndPath(0), "D:\\Saved\\A - Page 2.tif");
    EXPECT_EQ(EntryField(after, 6), "9000");
    EXPECT_EQ(e.ViewerType(), tv_Raster);
    EXPECT_EQ(list.getCellCount(0), 1);
    EXPECT_EQ(e.FullDrawingFileName(), "D:\\Saved\\A - Page 2.tif");
    // Without the old entry a new one is added for the new file.
    e.ReplaceDrawingFileInfo("C:\\Gone\\X.pdf", "D:\\Saved\\X.tif", 1, 1, tv_Raster);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.getDrawingAndPath(1), "D:\\Saved\\X.tif");
    EXPECT_EQ(e.ViewerType(), tv_Raster);
    // An entry added this way starts with the default 200 dots per inch, as there is no old one to
    // take over from.
    EXPECT_EQ(e.DpiX(), 200);
}

// --- Cell queries -------------------------------------------------------------------------

class QueryTest : public EngineTest {
protected:
    QueryTest()
    {
        // Builds two drawings with one cell each: B2 on the first, C3 on the second, which stays
        // current. The first drawing's own scale differs from that of its cell, so a test can tell
        // which of the two answered.
        e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
        e.DrawingListOS().SetScale("1/8\"");
        TTarnCellListOS& count = Cell("Sheet1!$B$2", taCount);
        count.setScaleInfo(1, "1/4\"", 48);
        count.SetLineColor(clBlue);
        e.setDrawingFileInfo("D:\\Site\\B.pdf", 3, 200, 200, 1700, 2200);
        // Goes by the entry's position, whereas the rotation set next goes to the current drawing.
        e.DrawingListOS().setDescription(1, "Level 2");
        e.SetRotation(18000);
        TTarnCellListOS& area = Cell("Sheet1!$C$3", taArea);
        area.setScaleInfo(2, "1:50", 50);
    }
};

TEST_F(QueryTest, IsNewCellLooksInEveryDrawing)
{
    // An empty reference counts as new here, although get_CellInfo answers false for it.
    EXPECT_TRUE(e.IsNewCell(""));
    // Sheet name and dollar signs do not count in the search: "Other!$B$2" finds the cell made as
    // "Sheet1!$B$2", and it does so while the second drawing is current.
    EXPECT_FALSE(e.IsNewCell("Other!$B$2"));
    EXPECT_FALSE(e.IsNewCell("C3"));
    EXPECT_TRUE(e.IsNewCell("Sheet1!$D$4"));
}

TEST_F(QueryTest, CellInfoOfAKnownAndANewCell)
{
    // Filled with wrong values first, so that an output the query forgets to set shows up.
    std::string scale = "x", file = "x", type = "x";
    TColor color = 1;
    bool isNew = true;
    int drawing = 99;
    e.get_CellInfo("Sheet1!$B$2", scale, file, type, color, isNew, drawing);
    EXPECT_EQ(scale, "1/4\"");
    EXPECT_EQ(file, "C:\\Plans\\A.pdf");
    EXPECT_EQ(type, "Count");
    EXPECT_EQ(color, clBlue);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(drawing, 0);
    // The query leaves no current drawing.
    EXPECT_EQ(e.DrawingIndex(), -1);
    // Works without a current drawing, which the first query left behind.
    e.get_CellInfo("Sheet1!$C$3", scale, file, type, color, isNew, drawing);
    EXPECT_EQ(type, "Area");
    EXPECT_EQ(drawing, 1);
    // An unknown cell resets the outputs, so nothing of the answer before is left in them.
    e.get_CellInfo("Sheet1!$Z$9", scale, file, type, color, isNew, drawing);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(drawing, -1);
    EXPECT_EQ(file, "");
    EXPECT_EQ(scale, "");
    EXPECT_EQ(type, "None");
    EXPECT_EQ(color, 0);
    // An empty reference answers the cleared values and leaves the index alone.
    drawing = 7;
    e.get_CellInfo("", scale, file, type, color, isNew, drawing);
    // False here means that there is no cell to ask about, not that one was found.
    EXPECT_FALSE(isNew);
    EXPECT_EQ(drawing, 7);
}

TEST_F(QueryTest, CellKindsByName)
{
    struct {
        TTabletAction kind;
        const char* name;
    } cases[] = {{taCount, "Count"}, {taContLine, "Cont. Ln."}, {taSecLine, "Sec. Ln."},
                 {taArea, "Area"},   {taNone, "None"},          {taPrint, "None"}};
    for (const auto& c : cases) {
        // Needed in each pass, since get_CellInfo leaves no current drawing and the cell list of
        // C3 has to be current again before its kind is set.
        e.ChangeSRC("Sheet1!$C$3");
        e.DrawingListOS().celllist()->SetTabletAction(c.kind);
        std::string scale, file, type;
        TColor color;
        bool isNew;
        int drawing;
        e.get_CellInfo("C3", scale, file, type, color, isNew, drawing);
        EXPECT_EQ(type, c.name);
    }
}

TEST_F(QueryTest, ScaleInfoOfACellOrOfTheCurrentDrawing)
{
    std::string scale;
    int units = 0;
    double factor = 0;
    bool isNew = false;
    // The cell's own scale answers, although the reference could also have been met with that of
    // its drawing.
    e.get_ScaleInfo("Sheet1!$C$3", scale, units, factor, isNew);
    EXPECT_EQ(scale, "1:50");
    EXPECT_EQ(units, 2);
    EXPECT_EQ(factor, 50);
    EXPECT_FALSE(isNew);
    e.SetDrawingIndex(0);
    // With no current cell on the first drawing, the scale read below is the drawing's own 1/8"
    // and not the 1/4" of its cell B2.
    e.DrawingListOS().celllist()->SetCellIndex(-1);
    e.get_ScaleInfo("Sheet1!$Q$1", scale, units, factor, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(scale, "1/8\"");
    EXPECT_EQ(units, 1);
    // Nothing is set for an empty reference.
    scale = "kept";
    e.get_ScaleInfo("", scale, units, factor, isNew);
    EXPECT_EQ(scale, "kept");
}

TEST_F(QueryTest, FileNamesAndDescriptionsOfACell)
{
    std::string file;
    int page = -1, rotation = -1;
    // File, page and rotation come from the entry of the drawing that holds the cell.
    e.getFileInfo("Sheet1!$C$3", file, page, rotation);
    EXPECT_EQ(file, "D:\\Site\\B.pdf");
    EXPECT_EQ(page, 3);
    EXPECT_EQ(rotation, 18000);
    // For an unknown cell the current file is answered, but page and rotation are 0 and not those
    // of the current drawing.
    e.getFileInfo("Sheet1!$Z$1", file, page, rotation);
    EXPECT_EQ(file, e.FullDrawingFileName());
    EXPECT_EQ(page, 0);
    EXPECT_EQ(rotation, 0);

    EXPECT_EQ(e.ExtFileName("B2"), "C:\\Plans\\A.pdf");
    EXPECT_EQ(e.getFullDrawingName("Sheet1!$C$3"), "D:\\Site\\B.pdf");
    EXPECT_EQ(e.ExtDrawingName("B2"), "A.pdf, Page 1");
    EXPECT_EQ(e.ExtDescription("C3"), "Level 2");
    // Unlike the names below, the description does not fall back to the current drawing.
    EXPECT_EQ(e.ExtDescription("Z1"), "");
    // A cell no drawing holds answers for the current drawing.
    e.SetDrawingIndex(1);
    EXPECT_EQ(e.ExtDrawingName("Z1"), "B.pdf, Page 3");
    EXPECT_EQ(e.ExtFileName("Z1"), "D:\\Site\\B.pdf");
    // With neither a holder of the cell nor a current drawing there is nothing to answer but an
    // empty name.
    e.SetDrawingIndex(-1);
    EXPECT_EQ(e.ExtFileName("Z1"), "");
    e.Empty();
    EXPECT_EQ(e.ExtFileName("B2"), "");
    EXPECT_EQ(e.ExtDrawingName("B2"), "");
}

// --- Current cell -------------------------------------------------------------------------

TEST_F(EngineTest, ChangeSRCWithoutACurrentDrawing)
{
    // "**" adds nothing.
    e.SetSRC("**");
    EXPECT_EQ(e.DrawingListOS().Count(), 0);
    // Any other cell gets an entry for the current drawing file.
    e.setFileInfo("C:\\Plans\\A.pdf", 2, true);
    e.SetSRC("Sheet1!$A$1");
    ASSERT_EQ(e.DrawingListOS().Count(), 1);
    EXPECT_EQ(e.DrawingListOS().getDrawingAndPath(0), "C:\\Plans\\A.pdf");
    EXPECT_EQ(e.DrawingListOS().getPage(0), 2);
    // References are stored without sheet name and dollar signs.
    EXPECT_EQ(e.DrawingListOS().celllist()->CellRef(), "A1");
    // After a query that leaves no current drawing, the same file's entry takes the cell.
    std::string scale, file, type;
    TColor color;
    bool isNew;
    int drawing;
    e.get_CellInfo("A1", scale, file, type, color, isNew, drawing);
    // Guards the setup: the step below has to start without a current drawing to show that the
    // entry is found by its file.
    ASSERT_EQ(e.DrawingIndex(), -1);
    e.SetSRC("Sheet1!$B$1");
    EXPECT_EQ(e.DrawingListOS().Count(), 1);
    EXPECT_EQ(e.DrawingListOS().getCellCount(0), 2);
}

TEST_F(EngineTest, ChangeSRCSelectsTheCellsDrawingAndItsFirstPoint)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    Cell("A1", taCount);
    e.AddPoint(5, 5, daPoint);
    e.AddPoint(6, 6, daPoint);
    e.setDrawingFileInfo("C:\\Plans\\B.pdf", 1, 200, 200, 1700, 2200);
    Cell("B1", taCount);
    // A1 is found on the first drawing although the second is current and the sheet has another
    // name.
    e.SetSRC("Sheet9!$A$1");
    EXPECT_EQ(e.DrawingIndex(), 0);
    // Selecting a cell places its list on the first point, while LastPoint gives the coordinates
    // of the one added last.
    EXPECT_EQ(e.CurrentList()->Index(), 0);
    EXPECT_EQ(e.LastPoint(), (TTarnRealPoint{6, 6}));
    e.SetSRC("B1");
    // (-1, -1) stands for a cell without points.
    EXPECT_EQ(e.LastPoint(), (TTarnRealPoint{-1, -1}));
}

// Adds the owner's side to the engine: whether the drawing is loaded, answered from a flag the
// test can change at any time, and a log of the notices the owner receives, in their order.
class SettingsTest : public EngineTest {
protected:
    SettingsTest()
    {
        // Different resolutions along X and Y, so that mixing up the two axes shows.
        e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 150, 1700, 2200);
        e.OnTestDrawingLoaded = [this](bool& loaded, TObject*) { loaded = drawingLoaded; };
        e.OnChangeCell = [this](TObject*) { events.push_back("cell"); };
        e.OnGetStyle = [this](TObject*) { events.push_back("style"); };
    }
    bool drawingLoaded = false;
    std::vector<std::string> events;
};

TEST_F(SettingsTest, ApplySettingsCopiesTheCellIntoTheEngine)
{
    TTarnCellListOS& cells = Cell("A1", taSecLine);
    cells.setScaleInfo(3, "1\" = 20'", 240);
    cells.setRoundingInfo(4, true);
    cells.setZoomInfo(120, 80, 2.5);
    cells.SetLineWidth(6);
    // The view's origin comes from the drawing list, so it is set there in addition to the cell's
    // zoom settings.
    e.DrawingListOS().SetZoomOrigin({120, 80});
    // Drops the notices raised while setting up, so that the log holds those of ApplySettings
    // alone.
    events.clear();
    e.ApplySettings();
    EXPECT_EQ(e.Units(), 3);
    EXPECT_EQ(e.Scale(), "1\" = 20'");
    EXPECT_EQ(e.Factor(), 240);
    // The cell has no scale of its own for Y, so the X scale is answered for both.
    EXPECT_EQ(e.YScale(), "1\" = 20'");
    EXPECT_EQ(e.FactorY(), 240);
    EXPECT_EQ(e.Rounding(), 4);
    EXPECT_TRUE(e.RoundUp());
    EXPECT_EQ(e.LineWidth(), 6);
    EXPECT_EQ(e.OrgX(), 120);
    EXPECT_EQ(e.OrgY(), 80);
    EXPECT_EQ(e.XRes(), 200);
    EXPECT_EQ(e.YRes(), 150);
    // 240 / 12 ft per drawing inch along both axes.
    EXPECT_EQ(e.AdjFactor(), 20);
    EXPECT_EQ(e.AdjFactorY(), 20);
    EXPECT_TRUE(events.empty());
    // Only for a loaded drawing the owner hears of the cell and its style.
    drawingLoaded = true;
    // The same call again, with the flag as the one difference; the cell comes before its style.
    e.ApplySettings();
    EXPECT_EQ(events, (std::vector<std::string>{"cell", "style"}));
}

TEST_F(SettingsTest, ApplySettingsOfADualScaleAndOfMetricUnits)
{
    TTarnCellListOS& cells = Cell("A1", taArea);
    cells.setScaleInfo(2, "1:100", 100);
    cells.SetDualScale(true);
    cells.SetScaleY("1:50");
    cells.SetFactorY(50);
    // An angle in radians: the slope expected below is its tangent.
    cells.SetScaleSkew(0.25);
    e.ApplySettings();
    EXPECT_TRUE(e.DualScale());
    EXPECT_EQ(e.YScale(), "1:50");
    EXPECT_DOUBLE_EQ(e.ScaleSkew(), 0.25);
    EXPECT_DOUBLE_EQ(e.SlopeX(), std::tan(0.25));
    // Metres per drawing centimetre: 100 / 100 along X, 50 / 100 along Y.
    EXPECT_EQ(e.AdjFactor(), 1);
    EXPECT_EQ(e.AdjFactorY(), 0.5);
    // Without the dual scale the skew is dropped and Y follows X.
    cells.SetDualScale(false);
    // The cell still holds its Y scale and skew; they are merely not applied.
    e.ApplySettings();
    EXPECT_EQ(e.ScaleSkew(), 0);
    EXPECT_EQ(e.YScale(), "1:100");
    EXPECT_EQ(e.AdjFactorY(), 1);
}

TEST_F(SettingsTest, ApplySettingsKeepsTheOwnersMetricAxis)
{
    // The owner measures per centimetre: 200 dpi is 200 / 2.54 px per cm.
    TAXIS xcm{0, 0, 2, 0}, ycm{0, 0, 2, 0};
    e.SetXAxis(&xcm);
    e.SetYAxis(&ycm);
    // Set by the owner before ApplySettings, which must not replace it with the drawing's 200 per
    // inch.
    e.SetXRes(200 / 2.54);
    e.SetYRes(150 / 2.54);
    TTarnCellListOS& a1 = Cell("A1", taSecLine);
    a1.setScaleInfo(2, "1:100", 100);
    a1.pointlist()->Add("1,0,0");
    a1.pointlist()->Add("3,200,0");
    // Makes another cell current, so that going back to A1 really reads its settings again.
    Cell("A2", taSecLine).setScaleInfo(2, "1:100", 100);
    e.SetSRC("A1");
    e.ApplySettings();
    // 200 px = 1 in = 2.54 cm at 1:100: 2.54 m, not 1 m.
    e.CalcSecLength();
    EXPECT_NEAR(e.digLength(), 2.54, 1e-12);
    EXPECT_NEAR(e.YRes(), 150 / 2.54, 1e-12);
    // Both axes are locals that e still points to, so they are detached before the test ends.
    e.SetXAxis(nullptr);
    e.SetYAxis(nullptr);
}

TEST_F(SettingsTest, ApplySettingsTakesTheLookOfTheCellsStyle)
{
    // Dies before the engine without being detached, which works because a destroyed style set is
    // forgotten, as a test further down shows.
    FakeStyleSet styles;
    e.SetStyleControl(&styles);
    // Styles apply only with this switch on and a style set present; the tests here take away one
    // and then the other.
    e.UseStyles = true;
    TTarnCellListOS& cells = Cell("A1", taArea);
    cells.SetStyle(4);
    e.ApplySettings();
    EXPECT_EQ(styles.StyleIndex(), 4);
    // The look goes both into the engine and into the cell, which keeps it even when styles are
    // switched off later.
    EXPECT_EQ(e.LineColor(), clGreen);
    EXPECT_EQ(cells.LineColor(), clGreen);
    EXPECT_EQ(cells.LineStyle(), psDot);
    EXPECT_EQ(cells.LineWidth(), 5);
    EXPECT_EQ(cells.PointStyle(), veskpsDiamond);
    EXPECT_EQ(cells.FillStyle(), 1);
    // A style index that the set does not hold selects its default style.
    EXPECT_EQ(e.ChangeStyle(2), 1);
    EXPECT_EQ(cells.Style(), 2);
    EXPECT_EQ(cells.LineColor(), clBlue);
    EXPECT_EQ(cells.FillStyle(), 9);
    e.UseStyles = false;
    // The answer 3 comes when no style was applied, here with the switch off and in the next test
    // without a set; cell and engine stay as they were.
    EXPECT_EQ(e.ChangeStyle(4), 3);
    EXPECT_EQ(cells.Style(), 2);
    EXPECT_EQ(e.LineColor(), clBlue);
}

TEST_F(SettingsTest, StylesWithoutAStyleSetKeepTheCellsLook)
{
    e.UseStyles = true;
    TTarnCellListOS& cells = Cell("A1", taArea);
    cells.SetLineColor(clFuchsia);
    EXPECT_EQ(e.ChangeStyle(4), 3);
    // With styles on but no set to ask, the colour stored in the cell goes to the engine as
    // without styles.
    e.ApplySettings();
    EXPECT_EQ(cells.LineColor(), clFuchsia);
    EXPECT_EQ(e.LineColor(), clFuchsia);
}

TEST_F(SettingsTest, TheStyleSetterRaisesTheEditNoticeOnAChangeOnly)
{
    TTarnCellListOS& cells = Cell("A1", taArea);
    int edits = 0;
    e.OnSetEdit = [&](TObject*) { ++edits; };
    // Storing the value already held must not mark the takeoff as edited.
    e.SetStyle(cells.Style());
    EXPECT_EQ(edits, 0);
    e.SetStyle(7);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(cells.Style(), 7);
    EXPECT_EQ(e.Style(), 7);
}

TEST_F(EngineTest, ADestroyedStyleSetIsForgotten)
{
    auto styles = std::make_unique<FakeStyleSet>();
    e.SetStyleControl(styles.get());
    EXPECT_EQ(e.StyleControl(), styles.get());
    // The engine is told of the destruction, so it does not keep a dangling pointer.
    styles.reset();
    EXPECT_EQ(e.StyleControl(), nullptr);
    // An engine destroyed first leaves nothing behind in the set.
    FakeStyleSet kept;
    {
        // The inner block ends the engine first. If it stayed registered, the destruction of kept
        // at the end of the test would reach an object that is gone.
        TTarnAdvDrawListN other;
        other.SetStyleControl(&kept);
    }
}

TEST_F(EngineTest, ViewSettingsOfTheCurrentEntry)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    e.SetOrgX(10);
    // The engine keeps the fraction, while the drawing list stores whole numbers: 99.5 is held
    // there as 100.
    e.SetOrgY(99.5);
    EXPECT_EQ(e.OrgY(), 99.5);
    EXPECT_EQ(e.DrawingListOS().OriginY(), 100);
    EXPECT_EQ(e.DrawingListOS().OriginX(), 10);
    e.SetZoom(250);
    EXPECT_EQ(e.Zoom(), 250);
    e.SetZoomOrigin({3, 4});
    EXPECT_EQ(e.ZoomOrigin(), (TPoint{3, 4}));
    e.setLayerVisible(2, false);
    EXPECT_FALSE(e.getLayerVisible(2));
    // A layer that was not set before counts as visible.
    EXPECT_TRUE(e.getLayerVisible(40));
    e.SetDrawScale(3);
    // Empties the list and takes the drawing scale back to 1 as well.
    e.Empty();
    EXPECT_EQ(e.DrawScale(), 1);
    EXPECT_EQ(e.DrawingListOS().Count(), 0);
}

// Counts the cell lists the engine makes, which stay the on-screen engine's own.
class CountingEngine : public TTarnAdvDrawListN {
public:
    int Made = 0;
    // Counts and passes on to the real factory, so the kind of list made is the one the engine
    // would make by itself.
    std::unique_ptr<TTarnCustomCellList> newCellList() override
    {
        ++Made;
        return TTarnAdvDrawListN::newCellList();
    }
};

// Goes through the ways an entry comes into being and compares the number of lists made with the
// number of entries. The last check names the base class in the call, which bypasses the override,
// so it shows the base's own kind of list.
TEST(CellListFactory, EveryNewDrawingGetsItsCellListFromTheEngine)
{
    CountingEngine e;
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    e.setFileInfo("C:\\Plans\\B.pdf", 2, false);
    e.ReplaceDrawingFileInfo("C:\\Plans\\Old.pdf", "C:\\Plans\\New.pdf", 1, 1, tv_Vector);
    e.SetDrawingIndex(-1);
    e.SetSRC("Sheet1!$A$1");
    TTarnDrawingListOS& list = e.DrawingListOS();
    list.AddDrawingString("D.pdf,1,0=9");
    // Position 7 lies past the end, so the entries up to it are made too, which brings the count
    // to 8; the line loaded after it is the ninth.
    list.setDrawingInfo(7, "H.pdf,1,0=10");
    list.LoadDrawingInfo_V3("E.pdf,1,0=11");
    ASSERT_EQ(list.Count(), 9);
    // One list per entry: none was made in vain, and none came from elsewhere.
    EXPECT_EQ(e.Made, 9);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_NE(dynamic_cast<TTarnCellListOS*>(list.getCells(i)), nullptr) << i;
    // The print engine's form makes plain cell lists.
    EXPECT_NE(dynamic_cast<TTarnCellList*>(e.TTarnAdvCustomDrawListVB::newCellList().get()),
              nullptr);
}

TEST_F(EngineTest, SelectingADrawingTakesItsFile)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    e.setDrawingFileInfo("C:\\Plans\\B.pdf", 1, 200, 200, 1700, 2200);
    e.SetDrawingIndex(0);
    EXPECT_EQ(e.FullDrawingFileName(), "C:\\Plans\\A.pdf");
    e.SetDrawingIndex(-1);
    // Deselecting keeps the file, which is what a later SetSRC uses to find or make the entry.
    EXPECT_EQ(e.FullDrawingFileName(), "C:\\Plans\\A.pdf");
    EXPECT_EQ(e.DrawingIndex(), -1);
}

// --- Old PDF takeoffs ---------------------------------------------------------------------

class ConvertTest : public EngineTest {
protected:
    // Registers a page at 72 dots per inch and a multiplier of 2.5, so a conversion has to give
    // 180 dots per inch and 1530 by 1980 pixels. The viewer type is set on the drawing just
    // registered.
    ConvertTest()
    {
        e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 72, 72, 612, 792);
        e.SetViewerType(tv_Acrobat);
        e.SetAcrobat_Multiplier(2.5);
    }
    // Stores the lines as an old takeoff has them and marks the cell as not converted yet, which
    // is what ConvertPDF looks for.
    TTarnCellListOS& OldCell(const std::string& ref, std::initializer_list<const char*> lines)
    {
        TTarnCellListOS& cells = Cell(ref, taArea);
        for (const char* line : lines)
            cells.pointlist()->Add(line);
        cells.SetPDFConverted(false);
        return cells;
    }
};

TEST_F(ConvertTest, PointsSizeAndResolutionAreScaledOnce)
{
    OldCell("A1", {"1,10,20", "3,11,3"});
    // In a comment the position alone is scaled: "20,4,4,2,0" becomes "20,10,10,2,0", and the text
    // keeps its comma and its number.
    TTarnCellListOS& cells = OldCell("A2", {"2,1,1", "20,4,4,2,0", "21,0,0,Door, 2 leaves", "22"});
    cells.SetZoomOrigin({40, 10});
    e.ConvertPDF();
    // The conversion visits both cells and comes back to the one that was current.
    EXPECT_EQ(cells.CellRef(), "A2");
    // Halves to even: 2.5 * 11 = 27.5 -> 28, 2.5 * 3 = 7.5 -> 8, 2.5 * 1 = 2.5 -> 2.
    EXPECT_EQ(cells.pointlist()->Lines(),
              (std::vector<std::string>{"2,2,2", "20,10,10,2,0", "21,0,0,Door, 2 leaves", "22"}));
    EXPECT_EQ(cells.ZoomOrigin(), (TPoint{100, 25}));
    EXPECT_EQ(e.DpiX(), 180);
    EXPECT_EQ(e.SizeX(), 1530);
    EXPECT_EQ(e.SizeY(), 1980);
    e.SetSRC("A1");
    // The same reference now reads A1, since the list shows the current cell: 10 and 20 became 25
    // and 50 although A1 was not current during the conversion.
    EXPECT_EQ(cells.pointlist()->Lines(), (std::vector<std::string>{"1,25,50", "3,28,8"}));
    // The mark set per cell is what keeps a second run from scaling the points again.
    EXPECT_TRUE(cells.PDFConverted());
    // A second run finds nothing to convert.
    e.ConvertPDF();
    EXPECT_EQ(cells.pointlist()->Lines(), (std::vector<std::string>{"1,25,50", "3,28,8"}));
    EXPECT_EQ(e.DpiX(), 180);
}

TEST_F(ConvertTest, ACellAddedLaterDoesNotScaleTheDrawingAgain)
{
    OldCell("A1", {"1,10,20"});
    e.ConvertPDF();
    ASSERT_EQ(e.DpiX(), 180);
    TTarnCellListOS& cells = OldCell("A2", {"1,2,2"});
    cells.SetZoomOrigin({4, 4});
    // Converts A2 alone: its points and zoom origin are multiplied, 2 to 5 and 4 to 10, while
    // resolution and size were done with the first cell and stay.
    e.ConvertPDF();
    EXPECT_EQ(cells.pointlist()->Lines(), std::vector<std::string>{"1,5,5"});
    EXPECT_EQ(cells.ZoomOrigin(), (TPoint{10, 10}));
    EXPECT_EQ(e.DpiX(), 180);
    EXPECT_EQ(e.SizeX(), 1530);
    // The converted cell's own zoom origin is not scaled again either.
    e.SetSRC("A1");
    // Read while A1 is current, because the next call moves the list on to A3.
    TPoint origin = cells.ZoomOrigin();
    OldCell("A3", {"1,8,8"});
    e.SetSRC("A1");
    e.ConvertPDF();
    EXPECT_EQ(cells.ZoomOrigin(), origin);
}

TEST_F(ConvertTest, OnlyAcrobatDrawingsAreConverted)
{
    OldCell("A1", {"1,10,20"});
    // The points are still marked as not converted, so it is the viewer type that keeps them
    // unchanged.
    e.SetViewerType(tv_Vector);
    e.ConvertPDF();
    EXPECT_EQ(e.CurrentList()->Get(0), "1,10,20");
    EXPECT_EQ(e.DpiX(), 72);
}

// --- Drawing and selection ----------------------------------------------------------------

TEST_F(EngineTest, DrawWalksTheCellsAndDrawsTheCurrentOneLast)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    Cell("A1", taCount);
    Cell("A2", taCount);
    // A foreign drawing number, which matters to the drawing of selected cells further down but
    // not to that of all cells.
    Cell("A3", taCount).SetDrawingIndex(5);
    e.SetSRC("A2");
    e.Draw();
    EXPECT_EQ(e.Drawn, std::vector<std::string>{"A2"});
    e.Drawn.clear();
    e.SetAllCells(true);
    e.Draw();
    // The current cell is left out of its place in the walk and drawn at the end, on top of the
    // others.
    EXPECT_EQ(e.Drawn, (std::vector<std::string>{"A1", "A3", "A2"}));
    EXPECT_EQ(e.DrawingListOS().celllist()->CellRef(), "A2");
    // Selected cells: only those of the current cell's drawing number.
    e.Drawn.clear();
    e.SetAllCells(false);
    e.SelectedCells = true;
    e.AddSelectedCell("A3");
    // Chosen after A3 but drawn before A2: A3 is skipped for its number 5, Q7 does not exist, and
    // the current cell A2 is drawn without being selected.
    e.AddSelectedCell("A1");
    e.AddSelectedCell("Q7");
    e.Draw();
    EXPECT_EQ(e.Drawn, (std::vector<std::string>{"A1", "A2"}));
    // While points are shown or an object is edited, only that is drawn.
    e.Drawn.clear();
    // Switching the points on redraws by itself, so no Draw is needed here.
    e.SetShowPoints(true);
    EXPECT_EQ(e.Drawn, std::vector<std::string>{"A2"});
    e.Drawn.clear();
    // The points are still switched on, so this also shows that the edited object goes before
    // them.
    e.SetEditObject(true);
    e.Draw();
    EXPECT_EQ(e.Drawn, std::vector<std::string>{"edit"});
    e.ClearCellLists();
    EXPECT_TRUE(e.CellSelection.empty());
}

TEST_F(EngineTest, NewPointsGrowTheExtentsAroundThePaintBox)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    TTarnCellListOS& cells = Cell("A1", taCount);
    e.AddPoint(400, 300, daPoint);
    // Width 800: a quarter before, three quarters after; height 600: a third and two thirds.
    EXPECT_EQ(cells.MinX(), 200);
    EXPECT_EQ(cells.MaxX(), 1000);
    EXPECT_EQ(cells.MinY(), 100);
    EXPECT_EQ(cells.MaxY(), 700);
    // Forgets what the first point drew, so that the check below sees the second point alone.
    e.Drawn.clear();
    // 1200 lies beyond 1000 and gives 1200 + 120 = 1320; 90 lies below 100 and gives 90 - 9 = 81.
    // Growing the extents redraws the cell.
    e.AddPoint(1200, 90, daPoint);
    EXPECT_EQ(cells.MaxX(), 1320);
    EXPECT_EQ(cells.MinY(), 81);
    EXPECT_EQ(e.Drawn, std::vector<std::string>{"A1"});
}

TEST_F(EngineTest, TestPointUsesTheEnginesSelectRadius)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    Cell("A1", taCount).pointlist()->Add("2,100,100");
    // A wrong value on purpose: TestPoint has to replace it with SelectRadius. With 50 the first
    // test, 3 pixels away, would hit the point.
    e.SetSelectRad(50);
    e.SelectRadius = 2;
    e.TestPoint(103, 100);
    EXPECT_EQ(e.SelectedPoint(), -1);
    EXPECT_EQ(e.SelectRad(), 2);
    // One pixel off in each direction is within the radius of 2, so position 0 is selected.
    e.TestPoint(101, 101);
    EXPECT_EQ(e.SelectedPoint(), 0);
    int clears = 0;
    e.OnClearBitMap = [&](TObject*) { ++clears; };
    // Finds the point within the same radius, removes it and has the surface cleared once, as its
    // drawing is still there.
    e.DeletePoint(101, 99);
    EXPECT_EQ(e.CurrentList()->Count(), 0);
    EXPECT_EQ(clears, 1);
}

TEST_F(EngineTest, AccessorsReadTheDrawingList)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 100, 100, 1700, 2200);
    TTarnCellListOS& cells = Cell("A1", taSecLine);
    // A units code outside 1 to 3 reaches the engine: no unit conversion.
    cells.SetUnits(5);
    EXPECT_EQ(e.Units(), 5);
    cells.pointlist()->Add("1,0,0");
    cells.pointlist()->Add("3,254,0");
    e.SetXRes(100);
    e.SetYRes(100);
    e.SetAdjFactor(1);
    e.CalcSecLength();
    // 254 pixels at 100 per unit with a factor of 1.
    EXPECT_NEAR(e.digLength(), 2.54, 1e-12);
    // Set through the engine, the style is seen both in the cell and through the drawing list.
    e.SetLineStyle(psDashDot);
    EXPECT_EQ(cells.LineStyle(), psDashDot);
    EXPECT_EQ(e.DrawingListOS().LineStyle(), psDashDot);
    EXPECT_NE(e.DrawingData().find("A.pdf,1,0="), std::string::npos);
    EXPECT_FALSE(e.getHidden(0));
    // There is one entry only; a position past the end is answered as not hidden.
    EXPECT_FALSE(DrawingHidden(e, 3));
    SetDrawListAllCells(e, true);
    EXPECT_TRUE(e.AllCells());
    EXPECT_EQ(e.getDrawing_Page(0), "A.pdf, Page 1");
}

} // namespace
