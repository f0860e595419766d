#pragma once
// What the takeoff window tests share: an engine with one drawing of 200 pixels per inch and a
// cell of the kind a test asks for, pinned number format and screen, scripted answers, a
// settings file in a fresh folder, and a queue of steps run once the modal loop runs.

#include "Components/oem/FormatSettings.h"
#include "model/AdvDrawListN.h"
#include "model/CellListOS.h"
#include "model/LinkedControl.h"
#include "model/PointList.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/TakeoffStepDriver.h"
#include "widgets/ScreenInfo.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace tarn::testing_support {

struct FixedControl : TLinkedControl {
    int Width() const override { return 800; }
    int Height() const override { return 600; }
};

// Steps run once the window's modal loop runs (the driver the host program's script uses too).
using StepDriver = TTakeoffStepDriver;

class TakeoffEngineTest : public ::testing::Test {
protected:
    TakeoffEngineTest()
    {
        engine.SetPaintBox(&control);
        engine.setDrawingFileInfo(dir.File("plan.tif"), 1, 200, 200, 1700, 2200);
    }

    // Makes `ref` the current cell, of the kind and units.
    void Cell(const std::string& ref, TTabletAction kind, int units = 1)
    {
        engine.SetSRC(ref);
        auto& cells = dynamic_cast<TTarnCellListOS&>(*engine.DrawingListOS().celllist());
        cells.SetDrawingIndex(engine.DrawingIndex());
        cells.SetTabletAction(kind);
        cells.SetUnits(units);
    }

    // A continuous-line cell whose stored points lie near the largest double, as read from a
    // cell's text (the engine's own AddPoint would refuse them).
    void HugeLineCell(const std::string& ref)
    {
        engine.SetAdjFactor(8);
        Cell(ref, taContLine);
        ASSERT_NE(nullptr, engine.CurrentList());
        engine.CurrentList()->AddPoint(daMove, {1e308, 1e308});
        engine.CurrentList()->AddPoint(daLine, {-1e308, 1e308});
    }

    // The current cell's point lines.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        if (TTarnPointList* list = engine.CurrentList())
            for (int i = 0; i < list->Count(); ++i)
                lines.push_back(list->Get(i));
        return lines;
    }

    ScopedFormatSettings format{TFormatSettings{'.', ','}};
    ScopedScreenMetrics screen{{96, 1280, 1024, {0, 0, 1280, 1024}}};
    ScopedScriptedAnswers script;
    TempFolder dir;
    std::string ini = dir.File("SirvellaXL.ini");
    FixedControl control;
    TTarnAdvDrawListN engine;
    StepDriver steps;
};

} // namespace tarn::testing_support
