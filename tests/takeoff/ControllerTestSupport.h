#pragma once
// What the controller tests share: the on-screen takeoff window as the multi-drawing level
// makes it for tests (a scale run shows the window; viewer positions are drawing points), a
// controller of the on-screen level that owns its window, and scripted runs: clicks and
// actions queued before a request run inside its modal loop.

#include "takeoff/TarnAdvDigifOS.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "takeoff/fAdvOSTakeoff_Base.h"
#include "ui/TarnAdvFloatEdit.h"

#include "tests/support/OverrideCursors.h"
#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <memory>
#include <vector>

namespace tarn::testing_support {

// Answers the next scale distance question with a distance.
inline void PushDistanceAnswer(const char* text)
{
    TScriptedAnswers::Instance().Push({"", [text](QDialog& d) {
                                           static_cast<TdlgAdvScaleDist&>(d).edDistance->setText(
                                               text);
                                           return static_cast<int>(mrOk);
                                       }});
}

class ControllerTestWindow : public TfrmAdvOSTakeoff_Base {
public:
    int StartScaleFunction() override
    {
        TfrmAdvOSTakeoff_Base::StartScaleFunction();
        RestoreSettings();
        return RunTakeoffWindow();
    }
    bool LoadDrawingFile(const std::string& sFileName, int iPage, bool bPreview) override
    {
        LoadRequests.push_back(sFileName + "|" + std::to_string(iPage) + "|" +
                               (bPreview ? "preview" : "run"));
        // The hourglass of the load, as the window's loaders show it.
        const THourglassCursor loading;
        CursorsWhileLoading = test::OverrideCursorShapes();
        return LoadAnswer;
    }
    bool LoadAnswer = true;
    // The override cursors while the last load ran, the bottom one first.
    std::vector<Qt::CursorShape> CursorsWhileLoading;
    std::vector<std::string> LoadRequests;
    // Times the Options menu's shortcut editor was opened.
    int ShortcutEdits = 0;

protected:
    void EditKeyboardShortcuts() override { ++ShortcutEdits; }
};

// The on-screen level with its window; the levels above make the scale run and the print
// preview, which these tests do not reach.
class OnScreenController : public TTarnAdvCustomDigitizer_InterfaceOnScreen {
public:
    bool MultiDrawingPrint() override { return false; }
    std::string getDrawingInfo(int) override { return {}; }
    void setDrawingInfo(int, const std::string&) override {}
    int Digitize_Scale_N(int&, std::string&, double&, double&) override { return 3; }
    void PrintInitiate() override {}
    // The window's style-set component, which the test makes (not owned).
    TTarnAdvStyleSet* StyleSetControl() const override { return Styles; }
    TTarnAdvStyleSet* Styles = nullptr;
    // The setup dialog as the multi-drawing level makes it.
    TdlgAdvOSSetup_V4* MakeSetupDialog()
    {
        fSetupDialog = std::make_unique<TTarnAdvOSSetupDlg>();
        return fSetupDialog->CreateForm();
    }
    void FreeSetupDialog() { fSetupDialog.reset(); }
    // The window's drawing-file update type as the multi-drawing window would report it.
    int UpdateType = -1;

protected:
    int DwgFileUpdateType() const override { return UpdateType; }
};

class ControllerTest : public TakeoffEngineTest {
protected:
    ControllerTest()
    {
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
        controller.Loaded();
    }

    // Attaches the window to the controller.
    void Attach() { controller.SetFrmDigCtrl(&window); }

    void Button(TButtonAction button, double x, double y)
    {
        steps.Add([this, button, x, y] { window.ButtonEvent(button, {x, y}); });
    }
    void Click(double x, double y)
    {
        Button(ba_Point, x, y);
        Button(ba_NoAction, x, y);
    }
    void Trigger(const char* action)
    {
        steps.Add([this, action] { window.Action(action)->trigger(); });
    }
    void Step(std::function<void()> step) { steps.Add(std::move(step)); }
    // Starts the queued steps once the window's modal loop runs; call before the request.
    void StartSteps()
    {
        steps.Start([this] { return window.Running() && window.isVisible(); });
    }
    void AnswerDistance(const char* text) { PushDistanceAnswer(text); }

    ControllerTestWindow window;
    OnScreenController controller;
};

} // namespace tarn::testing_support
