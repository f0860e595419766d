// The on-screen takeoff window driven through a real raster viewer: the test writes a TIFF of
// known resolution, the window loads it when a run starts, and every click is a press and a
// release on the viewer's paint box at the screen point of a drawing point.

#include "takeoff/fAdvOSTakeoff_Base.h"

#include "display/raster/TarnLEADImage.h"
#include "display/raster/TarnPaintBox.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "model/PointList.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/raster/RasterFile.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "ui/TarnAdvFloatEdit.h"

#include "tests/platform/raster/RasterTestImages.h"
#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <fstream>

namespace tarn {
namespace {

// The viewer's size as the engine sees it.
class ViewerControl : public TLinkedControl {
public:
    const QWidget* Viewer = nullptr;
    int Width() const override { return Viewer->width(); }
    int Height() const override { return Viewer->height(); }
};

// The takeoff window with one raster viewer, as the level above makes it, reduced to what a
// run calls: the drawing is loaded from the engine's drawing file when a run starts, the
// viewer's mouse events become button events at drawing points, the takeoff is drawn after
// each paint of the viewer, and the two-point scale shows the window.
class ViewerTakeoffWindow : public TfrmAdvOSTakeoff_Base {
public:
    ViewerTakeoffWindow()
    {
        auto* layout = new QVBoxLayout(pnlMain);
        layout->setContentsMargins(0, 0, 0, 0);
        viewer = new TTarnAdvVectorViewer(pnlMain);
        // A fixed size keeps the engine's first extents of a new item the same everywhere.
        viewer->setFixedSize(1200, 900);
        layout->addWidget(viewer);
        viewer->SetLEADImage(&image);
        control.Viewer = viewer;
        viewer->OnMouseDown = [this](TMouseButton b, TShiftState, int x, int y, TObject*) {
            if (b == mbLeft)
                Guarded([&] { ButtonEvent(ba_Point, ToDrawing(x, y)); });
        };
        viewer->OnMouseMove = [this](TShiftState, int x, int y, TObject*) {
            Guarded([&] { ButtonEvent(ba_NoButton, ToDrawing(x, y)); });
        };
        viewer->OnMouseUp = [this](TMouseButton b, TShiftState, int x, int y, TObject*) {
            if (b == mbLeft)
                Guarded([&] { ButtonEvent(ba_NoAction, ToDrawing(x, y)); });
        };
        viewer->OnDraw = [this](TObject*) { PaintTakeoff(); };
    }

    void Attach(TTarnAdvDrawListN& engine)
    {
        SetDrawList(&engine);
        engine.SetPaintBox(&control);
        engine.OnGetScaledPoint = [this](double x, double y, bool, TPoint& p, TObject*) {
            p = viewer->PointDrawingToScreen({x, y});
        };
    }

    // Press and release at a drawing point, through the screen. The view shows one drawing
    // pixel per screen pixel, so that drawing points survive the trip unchanged.
    void Click(double x, double y)
    {
        // Pending layout first: a resize of the viewer fits the drawing again.
        QCoreApplication::processEvents();
        // The view rounds its picture to whole pixels, so the zoom reaches 100 step by step.
        for (int i = 0; i < 20 && viewer->Scale() != 100; ++i)
            viewer->Zoom100(1.0);
        ASSERT_EQ(100, viewer->Scale());
        const TPoint s = viewer->PointDrawingToScreen({x, y});
        Mouse(QEvent::MouseMove, s, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, s, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, s, Qt::LeftButton);
    }

    bool GetDrawingLoaded() const override { return viewer->DrawingLoaded(); }
    bool LoadDrawingFile(const std::string& sFileName, int iPage, bool) override
    {
        if (!image.LoadFile(sFileName, iPage))
            return false;
        image.UpdateDrawingBitmap();
        viewer->SetDrawingLoaded(true);
        viewer->RestoreToFullSize();
        return true;
    }
    int StartScaleFunction() override
    {
        TfrmAdvOSTakeoff_Base::StartScaleFunction();
        RestoreSettings();
        return RunTakeoffWindow();
    }
    void AddTakeoffPoint(double x, double y, bool closing) override
    {
        TfrmAdvOSTakeoff_Base::AddTakeoffPoint(x, y, closing);
        viewer->Invalidate();
    }

    TTarnLEADImage image;
    TTarnAdvVectorViewer* viewer = nullptr;
    int paints = 0;

private:
    TTarnRealPoint ToDrawing(int x, int y) { return viewer->PointScreenToDrawing({x, y}); }

    void PaintTakeoff()
    {
        ++paints;
        TPainterCanvas canvas(*viewer->DrawCanvas());
        DrawList()->SetDrawCanvas(&canvas);
        DrawTakeoffGuarded([this] { DrawList()->Draw(); });
        DrawList()->SetDrawCanvas(nullptr);
    }

    void Mouse(QEvent::Type type, TPoint at, Qt::MouseButton button)
    {
        QWidget* box = viewer->PaintBox();
        const QPointF p(at.X, at.Y);
        QMouseEvent e(type, p, box->mapToGlobal(p), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(box, &e);
    }

    ViewerControl control;
};

class OSTakeoffViewerTest : public testing_support::TakeoffEngineTest {
protected:
    OSTakeoffViewerTest()
    {
        LoadTarnCursors(1.0);
        // A white sheet of 5 by 4 inches at 200 pixels per inch.
        TRasterBitmap sheet = test::GreyBitmap(1000, 800, [](int, int) { return 255; });
        sheet.XResolution = 200;
        sheet.YResolution = 200;
        EXPECT_EQ(1, RasterSaveFile(dir.File("plan.tif"), sheet, rffTiff, 0, 0, 0));
        // Room for the whole sheet at its own size below the toolbars.
        std::ofstream(ini) << "[Main]\r\nLeft=0\r\nTop=0\r\nWidth=1400\r\nHeight=1180\r\n";
        window.Attach(engine);
        window.SetINIFile(ini);
    }

    void Step(std::function<void()> step) { steps.Add(std::move(step)); }
    void Click(double x, double y)
    {
        Step([this, x, y] { window.Click(x, y); });
    }
    void ClickButton(const char* action)
    {
        Step([this, action] {
            QWidget* button = window.atbFinish->widgetForAction(window.Action(action));
            ASSERT_NE(nullptr, button);
            QTest::mouseClick(button, Qt::LeftButton);
        });
    }
    int Run(TTabletAction action)
    {
        steps.Start([this] { return window.Running() && window.isVisible(); });
        return window.StartFunction("Takeoff", action);
    }

    ScopedScreenMetrics bigScreen{{96, 1920, 1440, {0, 0, 1920, 1440}}};
    ViewerTakeoffWindow window;
};

// A scale run, a count and an area on one 200 pixels-per-inch sheet, as an estimator takes
// them one after the other.
TEST_F(OSTakeoffViewerTest, ScaleCountAndAreaOnATiffSheet)
{
    Cell("**", taNone);
    script->Push(mrOk, "Scale");
    script->Push({"", [](QDialog& d) {
                      static_cast<TdlgAdvScaleDist&>(d).edDistance->setText("8");
                      return mrOk;
                  }});
    // A drawing line of one inch measures 8 feet.
    Click(100, 100);
    Click(300, 100);
    ASSERT_EQ(1, Run(taScale));
    EXPECT_DOUBLE_EQ(96, engine.Factor());
    EXPECT_EQ(0, window.Skew());
    ASSERT_EQ(2u, script->Asked().size());
    EXPECT_EQ((TDialogRequest{"Scale", "Digitize 2 points a known distance apart."}),
              script->Asked()[0]);
    // The controller hands the window the real length of a drawing inch for every takeoff.
    window.SetAdjFactor(engine.Factor() / 12);

    Cell("B1", taNone);
    Click(100, 100);
    Click(200, 100);
    Click(300, 100);
    ClickButton("actClose");
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(3, window.digCount());

    // 4 in by 3 in on the sheet: 32 ft by 24 ft.
    Cell("B2", taNone);
    Click(100, 100);
    Click(900, 100);
    Click(900, 700);
    Click(100, 700);
    Step([this] { QTest::keyClick(&window, Qt::Key_Return); });
    Step([this] {
        // The whole sheet with the closed area on it.
        window.viewer->RestoreToFullSize();
        QCoreApplication::processEvents();
        tarn::test::SaveScreenshot(window, "tiff-area-run");
    });
    ClickButton("actClose");
    EXPECT_EQ(1, Run(taArea));
    EXPECT_DOUBLE_EQ(768, window.digArea());
    EXPECT_GT(window.paints, 0);
    EXPECT_EQ("1,=1,,96,4,OS\r\n"
              "2,B2=-200,1000,-200,700,255,5,0,0,4,0,,96,2,RFU,,,-1.000,,,,,,0,,0,0,0,1,,1,3,1,80,,"
              "0,0,0,1,0,0,,0,4\r\n"
              "3,1,100,100\r\n"
              "3,3,900,100\r\n"
              "3,3,900,700\r\n"
              "3,3,100,700\r\n"
              "3,4,100,100\r\n",
              engine.compressDrawing());
    EXPECT_TRUE(script->Unanswered().empty());
}

// A cell whose stored points lie near the largest double opens and paints on the viewer, which
// clamps screen points, so nothing is reported; the run ends with OK or Cancel as asked. (An
// error raised while painting is shown once per run: DigCtrlRunTest.)
TEST_F(OSTakeoffViewerTest, HugeStoredCoordinatesPaintAndEnd)
{
    HugeLineCell("X1");
    const std::pair<const char*, int> ends[] = {{"actClose", 1}, {"actCancel", 2}};
    for (const auto& [end, result] : ends) {
        int paintsBefore = 0;
        Step([this, &paintsBefore] {
            paintsBefore = window.paints;
            window.viewer->PaintView();
            window.viewer->PaintView();
            QCoreApplication::processEvents();
            EXPECT_GE(window.paints, paintsBefore + 2);
        });
        Step([this] { tarn::test::SaveScreenshot(window, "huge-coordinates"); });
        ClickButton(end);
        EXPECT_EQ(result, Run(taContLine)) << end;
        EXPECT_EQ(2u, Lines().size()) << end;
    }
    EXPECT_TRUE(script->Asked().empty());
    EXPECT_TRUE(script->Unanswered().empty());
}

} // namespace
} // namespace tarn
