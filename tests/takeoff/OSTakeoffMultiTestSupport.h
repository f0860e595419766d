#pragma once
// What the multi-drawing window's tests share: the window with the open dialog whose loaders
// read the drawings, pinned number format and screen, scripted answers, a settings file in a
// fresh folder, drawings written by the test, clicks in drawing coordinates and a step
// driver that runs once the window's modal loop runs.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "Components/oem/TarnNumbers.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/dlgShellOpenAdv.h"
#include "model/CellListOS.h"
#include "model/PointList.h"

#include "tests/files/DrawingTestFiles.h"
#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QTest>
#include <filesystem>

namespace tarn::testing_support {

// The real-world fixtures; empty when they are absent.
inline std::string FixturesDir()
{
    const std::string dir = TARN_FIXTURES_DIR;
    return !dir.empty() && std::filesystem::is_directory(dir) ? dir : std::string();
}

class OSTakeoffMultiTest : public ::testing::Test {
protected:
    OSTakeoffMultiTest()
    {
        window.SetOpenDialog(&open);
        window.SetINIFile(ini);
        window.HelpFile = dir.File("help/SirvellaXL.chm");
        window.resize(1000, 760);
    }
    ~OSTakeoffMultiTest() override { window.SetOpenDialog(nullptr); }

    TTarnAdvDrawListN& Engine() { return window.TarnDrawListOS1; }

    // A bilevel TIFF of w × h pixels at 200 dpi in the test's folder.
    std::string Tiff(const std::string& name, int w, int h, int pages = 1)
    {
        const std::string path = dir.File(name);
        WriteTestTiff(path, w, h, pages);
        return path;
    }

    // The drawing (file, page) becomes the engine's current drawing with cell `ref` of `kind`.
    // A cell's takeoff lies on one drawing: as the control does for a cell given another
    // drawing, its lines on other drawings go, else its run would find the cell on the first
    // drawing that held it, not on the drawing the window shows.
    void Drawing(const std::string& file, int page) { Engine().setFileInfo(file, page, false); }
    void Cell(const std::string& ref, TTabletAction kind, int units = 1)
    {
        TTarnDrawingListOS& list = Engine().DrawingListOS();
        bool moved = false;
        for (int drawing = 0; drawing < list.Count(); ++drawing)
            if (TTarnCustomCellList* other = list.getCells(drawing);
                other != nullptr && drawing != list.DrawingNo())
                for (int line = other->IndexOfName(ref); line >= 0;
                     line = other->IndexOfName(ref)) {
                    other->Delete(line);
                    moved = true;
                }
        Engine().SetSRC(ref);
        // The engine passes over the reference it holds: the moved cell's line is made here.
        if (moved)
            Engine().ChangeSRC(ref);
        auto& cells = dynamic_cast<TTarnCellListOS&>(*Engine().DrawingListOS().celllist());
        cells.SetDrawingIndex(Engine().DrawingIndex());
        cells.SetTabletAction(kind);
        cells.SetUnits(units);
    }
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        if (TTarnPointList* list = Engine().CurrentList())
            for (int i = 0; i < list->Count(); ++i)
                lines.push_back(list->Get(i));
        return lines;
    }

    // Screen point of the selected viewer for a drawing point.
    TPoint Screen(double x, double y)
    {
        return window.SelectedViewer()->PointDrawingToScreen({x, y});
    }
    void Step(std::function<void()> step) { steps.Add(std::move(step)); }
    // A left click at a drawing point, as the viewer reports it. The viewer's pixel nearest
    // to the point is what it reports; Clicked holds its drawing point.
    void Click(double x, double y, TShiftState shift = 0)
    {
        Step([this, x, y, shift] {
            const TPoint p = Screen(x, y);
            Clicked.push_back(window.ScreenToDrawing(p));
            window.ViewerMouseMove(shift, p.X, p.Y);
            window.ViewerMouseDown(mbLeft, shift, p.X, p.Y);
            window.ViewerMouseUp(mbLeft, shift, p.X, p.Y);
        });
    }
    void Hover(double x, double y)
    {
        Step([this, x, y] {
            const TPoint p = Screen(x, y);
            window.ViewerMouseMove(0, p.X, p.Y);
        });
    }
    void Trigger(const char* action)
    {
        Step([this, action] { window.Action(action)->trigger(); });
    }
    int Run(TTabletAction action, const std::string& caption = "Takeoff")
    {
        // A CAD view is fitted after the window shows, with events running in between: the
        // steps wait for that, as a user's first click comes after the drawing is shown.
        steps.Start(
            [this] { return window.Running() && window.isVisible() && !window.Restoring(); });
        return window.StartFunction(caption, action);
    }
    // The point line of a point recorded with the draw action's code.
    static std::string PointLine(int code, TTarnRealPoint p)
    {
        return std::to_string(code) + "," + FormatFixed(p.X, 3, 15, FormatSettings()) + "," +
               FormatFixed(p.Y, 3, 15, FormatSettings());
    }
    // Answers a busy window (a multiple load, a turn by other than quarter turns): its work
    // runs until it closes the window.
    void AnswerBusy(const std::string& caption)
    {
        script->Push({caption, [](QDialog& d) {
                          EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }, 20000));
                          return 1;
                      }});
    }
    // Messages answered so far, as caption and text.
    std::vector<TDialogRequest> Asked() const { return script->Asked(); }

    ScopedFormatSettings format{TFormatSettings{'.', ','}};
    ScopedScreenMetrics screenMetrics{{96, 1280, 1024, {0, 0, 1280, 1024}}};
    ScopedScriptedAnswers script;
    TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    TdlgShellOpenAdv open;
    TfrmAdvOSTakeoffMulti window;
    StepDriver steps;
    std::vector<TTarnRealPoint> Clicked;
};

} // namespace tarn::testing_support
