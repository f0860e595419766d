// Runs of the multi-drawing window on drawings read through the open dialog's loaders.

#include "tests/takeoff/OSTakeoffMultiTestSupport.h"

#include "files/dlgAdvSelPageL.h"
#include "model/PointList.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "tests/display/cad/CadViewerDrawings.h"
#include "ui/TarnAdvFloatEdit.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnAdvSpinEdit.h"

#include <QAction>
#include <QFile>
#include <QTimer>
#include <functional>
#include <tuple>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiTest;

// A scale run ends without Close: the pan window, resized during the run, keeps its size in
// the drawing entry all the same.
TEST_F(OSTakeoffMultiTest, ScaleRunKeepsThePanWindowSizeOfTheDrawing)
{
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    Cell("A1", taScale);
    const int storedHeight = Engine().DrawingListOS().PanWindowHeight();
    const int storedWidth = Engine().DrawingListOS().PanWindowWidth();
    QSize resized;
    Step([&] {
        window.Action("actPanWindow")->setChecked(true);
        QWidget* pan = window.LEADViewer->PanWindow()->PanWindow();
        ASSERT_NE(nullptr, pan);
        pan->resize(storedWidth + 120, storedHeight + 90);
        resized = pan->size();
        test::SaveScreenshot(window, "multi_scale_pan_window");
    });
    Click(200, 200);
    Click(400, 200);
    script->Push(mrOk, "Scale");
    script->Push({"", [](QDialog& d) {
                      dynamic_cast<TdlgAdvScaleDist&>(d).edDistance->setText("10");
                      return static_cast<int>(mrOk);
                  }});
    EXPECT_EQ(1, Run(taScale, "Scale"));
    ASSERT_NE(QSize(storedWidth, storedHeight), resized);
    EXPECT_EQ(resized.height(), Engine().DrawingListOS().PanWindowHeight());
    EXPECT_EQ(resized.width(), Engine().DrawingListOS().PanWindowWidth());
}

// The distance of a scale is asked in a dialog set up like the window: its settings file,
// help file, theme, font and styler.
TEST_F(OSTakeoffMultiTest, ScaleDistanceDialogTakesTheWindowsSettings)
{
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    Cell("A1", taScale);
    window.SetTheme(tsOffice2019Black);
    QFont font = window.font();
    font.setPointSize(13);
    window.setFont(font);
    Click(200, 200);
    Click(400, 200);
    script->Push(mrOk, "Scale");
    std::string iniFile, helpFile;
    bool useIni = false, styled = false;
    TTMSStyle theme = tsWindows10;
    int pointSize = 0;
    script->Push({"", [&](QDialog& d) {
                      auto& dialog = dynamic_cast<TdlgAdvScaleDist&>(d);
                      iniFile = dialog.INIFile();
                      useIni = dialog.UseINI();
                      helpFile = dialog.HelpFile;
                      theme = dialog.Theme();
                      styled = dialog.DialogFormStyler()->Enabled();
                      pointSize = dialog.font().pointSize();
                      test::SaveScreenshot(dialog, "multi_scale_distance_dialog");
                      dialog.edDistance->setText("10");
                      return static_cast<int>(mrOk);
                  }});
    EXPECT_EQ(1, Run(taScale, "Scale"));
    EXPECT_EQ(ini, iniFile);
    EXPECT_TRUE(useIni);
    EXPECT_EQ(window.HelpFile, helpFile);
    EXPECT_EQ(tsOffice2019Black, theme);
    EXPECT_TRUE(styled);
    EXPECT_EQ(13, pointSize);
}

TEST_F(OSTakeoffMultiTest, CountOnARasterDrawingLoadsItThroughTheOpenDialogAndRecordsClicks)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    Drawing(tif, 1);
    Cell("A1", taCount);
    Click(100, 100);
    Click(500, 300);
    Click(900, 700);
    Step([this] { test::SaveScreenshot(window, "multi_raster_count"); });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(window.LEADViewer, window.SelectedViewer());
    EXPECT_EQ(tif, window.LEADViewer->FullFileName());
    EXPECT_EQ(3, window.digCount());
    EXPECT_EQ(10.0, window.fMoveDelta);
    EXPECT_EQ(tv_Raster, Engine().ViewerType());
    EXPECT_EQ(200, Engine().DpiX());
    EXPECT_EQ(1000, Engine().SizeX());
    EXPECT_EQ(800, Engine().SizeY());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(3u, lines.size());
    ASSERT_EQ(3u, Clicked.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(PointLine(2, Clicked[i]), lines[i]);
    EXPECT_NEAR(500, Clicked[1].X, 1) << "the click lands on the drawing point";
}

// A drawing the cache holds is shown again from the cache: the file, changed on disk in the
// meantime, is not read.
TEST_F(OSTakeoffMultiTest, CachedDrawingIsShownAgainWithoutReadingTheFile)
{
    const std::string first = Tiff("first.tif", 1000, 800);
    const std::string second = Tiff("second.tif", 600, 400);
    Drawing(first, 1);
    ASSERT_TRUE(window.LoadDrawingFile(first, 1, false));
    Drawing(second, 1);
    ASSERT_TRUE(window.LoadDrawingFile(second, 1, false));
    EXPECT_GE(window.DrawingCache.IsInCache(first, 1), 0) << "showing another drawing caches it";

    Tiff("first.tif", 300, 200); // the file changes on disk
    Drawing(first, 1);
    ASSERT_TRUE(window.LoadDrawingFile(first, 1, false));
    EXPECT_EQ(first, window.LEADViewer->FullFileName());
    EXPECT_EQ(1000, window.LEADViewer->SizeX()) << "the cached page, not the file's new one";
    EXPECT_EQ(800, window.LEADViewer->SizeY());
    EXPECT_TRUE(window.GetDrawingLoaded());
}

// Page -1 of a multi-page TIFF asks once for the page; OK gives the chosen page, Cancel the
// dialog's default (the first).
TEST_F(OSTakeoffMultiTest, MultiPageTiffWithoutAPageAsksForItOnce)
{
    const std::string tif = Tiff("set.tif", 800, 600, 3);
    for (const auto& [result, chosen, expected] :
         std::vector<std::tuple<int, int, int>>{{1, 2, 2}, {2, 0, 1}}) {
        SCOPED_TRACE(result);
        script->Clear();
        window.PurgeCache();
        script->Push(TScriptedAnswer{"", [chosen, result](QDialog& d) {
                                         auto& dialog = dynamic_cast<TdlgAdvSelPageL&>(d);
                                         if (chosen > 0)
                                             dialog.sePage->setValue(chosen);
                                         return result;
                                     }});
        ASSERT_TRUE(window.LoadDrawingFile(tif, -1, false));
        const int page = window.LEADViewer->PageNo();
        EXPECT_EQ(expected, page);
        EXPECT_EQ(1u, Asked().size()) << "one question";
    }
}

// Reopening a raster drawing whose entry stores the multiplier 0.5 shows it at half its pixel
// size, so that the takeoff stored in its coordinates still fits.
TEST_F(OSTakeoffMultiTest, StoredMultiplierOfAHalfShowsTheRasterAtHalfSize)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    Engine().setDrawingFileInfo(tif, 1, 100, 100, 500, 400);
    Engine().SetViewerType(tv_Raster);
    Engine().SetAcrobat_Multiplier(0.5);
    Engine().DrawingListOS().SetFirstOpen(false);
    ASSERT_TRUE(window.LoadDrawing(tif, 1));
    EXPECT_EQ(500, window.LEADViewer->SizeX());
    EXPECT_EQ(400, window.LEADViewer->SizeY());
    EXPECT_EQ(500, Engine().SizeX()) << "the entry keeps the size it was taken off at";
    EXPECT_EQ(0.5, Engine().Acrobat_Multiplier());
    EXPECT_TRUE(window.IsDrawingResized());
}

// A new raster drawing: the entry takes the page's size and resolution and leaves its first
// opening behind; a later opening keeps the multiplier the first one stored.
TEST_F(OSTakeoffMultiTest, FirstOpeningStoresSizeResolutionAndMultiplier)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    ASSERT_TRUE(window.LoadDrawingFile(tif, 1, false));
    EXPECT_EQ(tv_Raster, Engine().ViewerType());
    EXPECT_EQ(1000, Engine().DrawingListOS().SizeX());
    EXPECT_EQ(800, Engine().DrawingListOS().SizeY());
    EXPECT_EQ(200, Engine().DrawingListOS().DpiX());
    EXPECT_EQ(200, Engine().DrawingListOS().DpiY());
    EXPECT_FALSE(Engine().DrawingListOS().FirstOpen());
    EXPECT_EQ(1.0, Engine().Acrobat_Multiplier()) << "the natural size";
    EXPECT_FALSE(window.IsDrawingResized());
    EXPECT_TRUE(window.UseAutoScale());
    EXPECT_EQ(0.0, Engine().GridStart.X);
    EXPECT_EQ(1000.0, Engine().GridEnd.X);
    EXPECT_EQ(800.0, Engine().GridEnd.Y);
}

// Only an HPGL plot (and a DWF file) may be scaled automatically among CAD drawings.
TEST_F(OSTakeoffMultiTest, AutoScaleForAnHpglPlotButNotForADxfDrawing)
{
    const std::string plt = dir.File("plot.plt");
    testing_support::WriteAll(plt, "IN;SP1;PU0,0;PD4000,0,4000,3000,0,3000,0,0;PU;");
    ASSERT_TRUE(window.LoadDrawingFile(plt, 1, false));
    EXPECT_EQ(tv_CAD, Engine().ViewerType());
    EXPECT_TRUE(window.UseAutoScale()) << ".plt";

    const std::string dxf = dir.File("plan.dxf");
    testing_support::WriteAll(dxf, test::LayeredDrawing().Ascii());
    ASSERT_TRUE(window.LoadDrawingFile(dxf, 0, false));
    EXPECT_EQ(window.CADViewer(), window.SelectedViewer());
    EXPECT_FALSE(window.UseAutoScale()) << ".dxf";
}

// An entry whose viewer type no loader knows is refused with a message naming the file.
TEST_F(OSTakeoffMultiTest, UnexpectedViewerTypeIsRefusedWithAMessage)
{
    const std::string tif = Tiff("plan.tif", 1000, 800);
    Engine().setDrawingFileInfo(tif, 1, 200, 200, 1000, 800);
    Engine().SetViewerType(tv_Unknown);
    script->Push(1, "Open Drawing");
    EXPECT_FALSE(window.LoadDrawing(tif, 1));
    ASSERT_EQ(1u, Asked().size());
    EXPECT_EQ((TDialogRequest{"Open Drawing", "An error has occurred opening " + tif +
                                                  ". Unexpected viewer type."}),
              Asked()[0]);
    EXPECT_FALSE(window.LEADViewer->DrawingLoaded());
}

// The takeoff size warning: above 75 % of the cell's room a suggestion, above 90 % a strong
// one, each time a count point is added.
TEST_F(OSTakeoffMultiTest, TakeoffSizeWarnsAbove75AndStronglyAbove90Percent)
{
    const std::string tif = Tiff("plan.tif", 2000, 2000);
    Drawing(tif, 1);
    Cell("A1", taCount);
    std::vector<std::string> warnings;
    Step([&] {
        for (int i = 0; warnings.size() < 2 || Engine().compressDrawing().size() < 30000; ++i) {
            // The warnings are not answered: each ends at once and is recorded.
            const auto& shown = script->Unanswered();
            const size_t before = shown.size();
            window.AddTakeoffPoint(100 + i % 1800, 100 + i / 1800 * 10 + (i % 7), false);
            for (size_t k = before; k < shown.size(); ++k)
                if (shown[k].Caption == "Takeoff Size")
                    warnings.push_back(shown[k].Text);
            ASSERT_LT(i, 5000);
        }
    });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_EQ(0u, warnings.front().find("Takeoff size is at 75."));
    EXPECT_NE(std::string::npos,
              warnings.front().find("%of Maximum. \n\nSuggest using an additional cell"));
    EXPECT_NE(std::string::npos, warnings.back().find("\n\nStrongly suggest using an additional"));
}

// A window whose open dialog answers with a chosen file.
class BrowsingWindow : public TfrmAdvOSTakeoffMulti {
public:
    std::string Chosen;
    std::string AskedName;
    bool BrowseDrawingFile(const std::string& name, int, std::string& chosen,
                           int& chosenPage) override
    {
        AskedName = name;
        chosen = Chosen;
        chosenPage = 1;
        return true;
    }
};

// A missing drawing located with Browse: the same name in another folder asks how far the new
// folder applies; another name replaces the drawing's entry without asking. Either way the
// chosen file is shown and the engine knows its name changed.
TEST_F(OSTakeoffMultiTest, MissingDrawingLocatedWithBrowse)
{
    const std::string gone = dir.File("old/plan.tif");
    for (const bool sameName : {true, false}) {
        SCOPED_TRACE(sameName);
        const std::string chosen =
            sameName ? Tiff("plan.tif", 900, 700) : Tiff("renamed.tif", 900, 700);
        BrowsingWindow browsing;
        browsing.SetOpenDialog(&open);
        browsing.SetINIFile(ini);
        browsing.Chosen = chosen;
        TTarnAdvDrawListN& engine = browsing.TarnDrawListOS1;
        engine.setDrawingFileInfo(gone, 1, 200, 200, 900, 700);
        script->Clear();
        script->Push(1, "File Does Not Exist");
        if (sameName)
            script->Push(mrOk, "Update Drawing Location");
        EXPECT_TRUE(browsing.LoadDrawingFile(gone, 1, false));
        EXPECT_EQ(gone, browsing.AskedName);
        EXPECT_EQ("Locate Drawing: plan.tif, Page 1", open.windowTitle().toStdString());
        EXPECT_EQ(chosen, browsing.LEADViewer->FullFileName());
        EXPECT_TRUE(engine.UsingBlank_or_NameChanged);
        EXPECT_EQ(sameName ? 2u : 1u, Asked().size());
        if (!sameName) {
            EXPECT_EQ(0, browsing.DwgFileUpdateType()) << "the entry is replaced";
        }
        EXPECT_TRUE(script->Unanswered().empty());
        browsing.SetOpenDialog(nullptr);
    }
}

// The engine asks whether its current drawing is shown; the window shows it, here from the
// cache, and answers yes.
TEST_F(OSTakeoffMultiTest, EngineDrawingLoadedTestSwitchesDrawingsThroughTheCache)
{
    const std::string first = Tiff("first.tif", 1000, 800);
    const std::string second = Tiff("second.tif", 600, 400);
    for (const std::string& file : {first, second}) {
        Drawing(file, 1);
        ASSERT_TRUE(window.LoadDrawingFile(file, 1, false));
    }
    Tiff("first.tif", 300, 200); // only the cache still holds the first drawing's page

    Drawing(first, 1);
    bool loaded = false;
    ASSERT_TRUE(Engine().OnTestDrawingLoaded);
    Engine().OnTestDrawingLoaded(loaded, nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(first, window.LEADViewer->FullFileName());
    EXPECT_EQ(1000, window.LEADViewer->SizeX());
    EXPECT_EQ(taNone, window.TabletAction()) << "the action it had";
}

// A run that loads nothing on a window without a drawing has nothing to wait for: it shows
// the window and returns with it.
TEST_F(OSTakeoffMultiTest, ARunWithoutADrawingReturnsInsteadOfWaitingForOne)
{
    Cell("A1", taNone);
    Step([this] { test::SaveScreenshot(window, "multi_no_drawing"); });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taNone));
    EXPECT_FALSE(window.LEADViewer->DrawingLoaded());
}

// A run with no takeoff loads nothing, so its viewer never ends a load of the engine's
// drawing: closing the window ends the wait, and the run returns with Cancel without opening.
TEST_F(OSTakeoffMultiTest, ClosingTheWindowEndsTheWaitForItsDrawing)
{
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    Cell("A1", taNone);
    ASSERT_FALSE(window.GetDrawingLoaded());
    bool returned = false;
    bool opened = false;
    QTimer::singleShot(0, &window, [&] {
        test::SaveScreenshot(window, "multi_waiting_for_drawing");
        window.close();
        // Should the close not end the wait, a load error does, and the run opens instead.
        QTimer::singleShot(500, &window, [&] {
            if (!returned)
                window.SelectedViewer()->SetDrawingLoadError(true);
        });
    });
    Step([&] { opened = true; });
    Trigger("actCancel");
    EXPECT_EQ(mrCancel, Run(taNone));
    returned = true;
    EXPECT_FALSE(opened) << "the closed window's run did not open";
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Running());
}

// The same run when nobody closes the window (a script, or the window not shown yet): a viewer
// that never ends its load is given up after the window's drawing wait. The error is shown once
// and the run returns with Cancel without opening. Should the wait not end by itself, the test
// ends it as a close would, and fails.
TEST_F(OSTakeoffMultiTest, AViewerThatNeverEndsItsLoadEndsTheRunAfterTheDrawingWait)
{
    const std::string file = Tiff("plan.tif", 1000, 800);
    Drawing(file, 1);
    Cell("A1", taNone);
    ASSERT_FALSE(window.GetDrawingLoaded());
    window.DrawingWaitSeconds = 2;
    bool endedByTest = false;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] {
        endedByTest = true;
        window.EndDrawingWait();
    });
    bound.start(90000);
    script->Push({"Open Drawing", [](QDialog& d) {
                      test::SaveScreenshot(d, "multi_drawing_wait_given_up");
                      return static_cast<int>(mrOk);
                  }});
    bool opened = false;
    Step([&] { opened = true; });
    Trigger("actCancel");
    EXPECT_EQ(mrCancel, Run(taNone));
    EXPECT_FALSE(endedByTest) << "the wait did not end by itself";
    EXPECT_FALSE(opened) << "the run opened on a drawing never loaded";
    EXPECT_EQ((std::vector<TDialogRequest>{
                  {"Open Drawing",
                   "The drawing " + file + " did not finish loading within 2 seconds."}}),
              Asked());
    EXPECT_TRUE(script->Unanswered().empty());
}

// A drawing file the window cannot show, and how the test writes it.
struct TDamagedDrawing {
    const char* name;
    std::function<void(const std::string& path)> write;
};

std::function<void(const std::string&)> WriteBytes(const QByteArray& content)
{
    return [content](const std::string& path) {
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    };
}

class OSTakeoffMultiDamagedTest : public OSTakeoffMultiTest,
                                  public ::testing::WithParamInterface<TDamagedDrawing> {};

// A drawing whose file cannot be shown: the run says so once and returns, and the raster
// viewer reports the failed load, so that a later run does not wait for the drawing.
TEST_P(OSTakeoffMultiDamagedTest, EndsTheRunAndTheWaitWithOneMessage)
{
    const std::string file = dir.File(GetParam().name);
    GetParam().write(file);
    Drawing(file, 1);
    Cell("A1", taContLine);
    script->Push(mrOk, "Error Opening Drawing");
    EXPECT_EQ(3, Run(taContLine));
    EXPECT_FALSE(window.LEADViewer->DrawingLoaded());
    EXPECT_TRUE(window.LEADViewer->DrawingLoadError());

    // Should the run wait for the failed drawing, closing the window ends it.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, &window, [this] { window.close(); });
    stuck.start(5000);
    Cell("A1", taNone);
    Step([this] { test::SaveScreenshot(window, "multi_damaged_drawing"); });
    Trigger("actClose");
    EXPECT_EQ(1, Run(taNone)) << "the run waited for a drawing that had failed";
    stuck.stop();

    int messages = 0;
    for (const TDialogRequest& asked : Asked())
        messages += asked.Caption == "Error Opening Drawing";
    EXPECT_EQ(1, messages);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OSTakeoffMultiDamagedTest,
    ::testing::Values(TDamagedDrawing{"garbage.tif", WriteBytes("this is no picture at all")},
                      TDamagedDrawing{"empty.tif", WriteBytes({})},
                      // A picture the system refuses: its two resolutions differ.
                      TDamagedDrawing{"skewed.tif",
                                      [](const std::string& path) {
                                          TRasterBitmap b = test::MonoBitmap(
                                              40, 30, [](int x, int y) { return x == y; });
                                          b.XResolution = 200;
                                          b.YResolution = 300;
                                          ASSERT_EQ(RASTER_SUCCESS,
                                                    RasterSaveFile(path, b, rffTiffG4, 0, 0, 0));
                                      }}),
    [](const ::testing::TestParamInfo<TDamagedDrawing>& info) {
        const std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

// The engine's question whether its drawing is shown goes on when showing it raises (here
// the window's settings cannot be read): the error is shown once, the tablet action is the
// one the window had and the answer is whether a drawing is loaded.
TEST_F(OSTakeoffMultiTest, EngineDrawingLoadedTestShowsAnErrorOnceAndGoesOn)
{
    Drawing(Tiff("plan.tif", 1000, 800), 1);
    window.SetINIFile("");
    script->Push(mrOk);
    bool loaded = true;
    ASSERT_TRUE(Engine().OnTestDrawingLoaded);
    Engine().OnTestDrawingLoaded(loaded, nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(taNone, window.TabletAction());
    const std::vector<TDialogRequest> asked = Asked();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("", asked[0].Caption);
    EXPECT_FALSE(asked[0].Text.empty());
}

} // namespace
} // namespace tarn
