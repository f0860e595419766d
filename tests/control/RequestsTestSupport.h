// What the request tests share: a started main form in the temporary folders of
// MainFormTest, whose gate for loading a drawing a test may answer, drawings loaded into its
// takeoff window without the acceptance run, and takeoff runs driven by clicks in drawing
// coordinates queued before the request.
#pragma once

#include "MainFormFixture.h"

#include "control/update/TarnUpdate.h"
#include "model/AdvDrawListOS.h"
#include "model/DrawingListOS.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "widgets/dlgAdvMessage.h"

#include "tests/files/DrawingTestFiles.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/support/Screenshot.h"
#include "tests/takeoff/DigCtrlTestSupport.h"
#include "tests/takeoff/TakeoffSteps.h"

#include <QAction>
#include <functional>

namespace tarn::test {

// The main form with its protected project state reachable, and a stand-in for the open
// dialog run behind the "Load Drawing" gate.
class TRequestsTestForm : public TSirvella_IF_Adv {
public:
    using TBrenn_IF_Adv::fLastFactor;
    using TBrenn_IF_Adv::fLastScale;
    using TBrenn_IF_Adv::fLastUnits;
    using TBrenn_IF_Adv::fPrintCaption1;
    using TBrenn_IF_Adv::fPrintCaption2;
    using TBrenn_IF_Adv::fPrintCaption3;
    using TBrenn_IF_Adv::fProjectUnits;
    using TBrenn_IF_Adv::fShowPrintTitleDialog;

    // Runs instead of the open dialog when set; answers whether a drawing was loaded.
    std::function<bool()> OpenDrawing;

protected:
    bool OpenDrawingForRequest() override
    {
        return OpenDrawing ? OpenDrawing() : TSirvella_IF_Adv::OpenDrawingForRequest();
    }
};

class RequestsTest : public MainFormTest {
protected:
    RequestsTest()
    {
        WriteModule("9.1.6.0");
        auto made = std::make_unique<TRequestsTestForm>();
        form = made.get();
        form_ = std::move(made);
        form->SetInstallPath(InstallFolder());
        form->SetExcelVersion(16);
        form->digitize_setVersion("7.2.0.1", true);
        answers_->Clear();
        // Raster drawings ask for autoscaling before every scale dialog; the tests of that
        // notice turn it back on.
        controller().SuppressAutoscale = true;
        window().resize(1000, 760);
    }

    TTarnAdvDigitizer_InterfaceOSM& controller() { return *form->TarnDigitizer_InterfaceOSM(); }
    TfrmAdvOSTakeoffMulti& window() { return controller().MultiWindow(); }
    TTarnAdvDrawListOS& engine() { return *controller().Engine(); }
    TTarnDrawingListOS& list() { return engine().DrawingListOS(); }

    // A 200 dpi bilevel TIFF of the test's folder loaded into the takeoff window, whose
    // drawing becomes the current one; answers its drawing index.
    int LoadTiff(const std::string& name)
    {
        const std::string tif = Path(name);
        testing_support::WriteTestTiff(tif, 1700, 1400, 1);
        return Load(tif);
    }
    // A DXF drawing of two lines, 100 units to the sheet inch.
    int LoadDxf(const std::string& name)
    {
        const std::string dxf = Path(name);
        TDxfTestFile file;
        file.Begin("ENTITIES").Line("0", 0, 0, 1000, 0).Line("0", 0, 0, 0, 800).End().Eof();
        WriteFile(dxf, file.Ascii());
        return Load(dxf);
    }
    int Load(const std::string& file)
    {
        window().RestoreSettings();
        window().SuppressAcceptDrawing = true;
        EXPECT_TRUE(controller().Digitize_OpenDrawingFile(file, 1, false)) << file;
        return list().GetDrawingIndex();
    }

    // The host's choice of a cell and of the drawing it measures on (a visible index).
    void SelectCell(const std::string& src, int drawing)
    {
        form->SetSRC(src);
        form->SetVisibleDrawingIndex(drawing);
    }

    // Gives the current drawing a scale.
    void SetDrawingScale(int units, const std::string& scale, double factor)
    {
        list().SetUnits(units);
        list().SetScale(scale);
        list().SetFactor(factor);
    }

    // The captions of the dialogs asked so far.
    std::vector<std::string> AskedCaptions() const
    {
        std::vector<std::string> captions;
        for (const TDialogRequest& request : answers_->Asked())
            captions.push_back(request.Caption);
        return captions;
    }

    // The dialogs asked so far and those left unanswered, as "caption|text", for messages.
    std::string Dialogs() const
    {
        std::string text;
        for (const auto* list : {&answers_->Asked(), &answers_->Unanswered()}) {
            text += list == &answers_->Asked() ? "asked:" : " unanswered:";
            for (const TDialogRequest& request : *list)
                text += " [" + request.Caption + "|" + request.Text + "]";
        }
        return text;
    }

    // An answer to the form's message box that records its help topic.
    TScriptedAnswer MessageAnswer(int result, int* helpContext)
    {
        return {"", [result, helpContext](QDialog& d) {
                    *helpContext = dynamic_cast<TdlgAdvMessage&>(d).HelpContext;
                    return result;
                }};
    }

    ScopedUpdateServer loopback{"127.0.0.1:9"};
    TRequestsTestForm* form = nullptr;
    // Clicks and actions run in the takeoff window once its modal loop runs.
    testing_support::TakeoffSteps steps{[this]() -> TfrmAdvOSTakeoff_Base& { return window(); }};
};

} // namespace tarn::test
