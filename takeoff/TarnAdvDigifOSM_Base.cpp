/*
 * Refuses measuring requests with 2 while a window exists without a drawing, passes drawing-list
 * questions on to the list or the engine, and runs the print preview. Printing needs two calls in
 * order: PrintInitiate gives the preview held in frmPreview the window's settings, then
 * Digitize_Print copies the job data, loads the drawing, shows the preview modally and frees it.
 * Both reach the window through fFrmDigCtrl, and the choices made in the preview are written back
 * to that window for the next print.
 */
#include "takeoff/TarnAdvDigifOSM_Base.h"

#include "display/TarnCustomViewer.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "model/AdvDrawListOS.h"
#include "model/DrawingListOS.h"
#include "model/TarnScreenConst.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "ui/fAdvPrintPrvwOSM.h"
#include "widgets/FormStyler.h"
#include "widgets/HandlerGuard.h"

namespace tarn {

TTarnAdvDigitizer_InterfaceOSM_Base::TTarnAdvDigitizer_InterfaceOSM_Base() = default;
TTarnAdvDigitizer_InterfaceOSM_Base::~TTarnAdvDigitizer_InterfaceOSM_Base() = default;

TfrmAdvPrintPrvwOSM* TTarnAdvDigitizer_InterfaceOSM_Base::PreviewOSM() const
{
    // The cast gives null for a missing preview and for one of another class alike, so callers
    // need just one null test.
    return dynamic_cast<TfrmAdvPrintPrvwOSM*>(frmPreview.get());
}

bool TTarnAdvDigitizer_InterfaceOSM_Base::MultiDrawingPrint()
{
    return frmPreview != nullptr && frmPreview->MultiDrawingPrint();
}

bool TTarnAdvDigitizer_InterfaceOSM_Base::RefuseWithoutDrawing() const
{
    // Without a window this answers false, so the request goes on to the inherited method instead
    // of being refused here.
    return Window() != nullptr && !DrawingLoaded();
}

// A refusal returns before nCount is touched, so the caller's value stays as it was. The length
// and area requests below work the same way.
int TTarnAdvDigitizer_InterfaceOSM_Base::Digitize_Count(double& nCount)
{
    return RefuseWithoutDrawing()
               ? 2
               : TTarnAdvCustomDigitizer_InterfaceOnScreen::Digitize_Count(nCount);
}

int TTarnAdvDigitizer_InterfaceOSM_Base::Digitize_SecLength(double& nLength)
{
    return RefuseWithoutDrawing()
               ? 2
               : TTarnAdvCustomDigitizer_InterfaceOnScreen::Digitize_SecLength(nLength);
}

int TTarnAdvDigitizer_InterfaceOSM_Base::Digitize_ContLength(double& nLength)
{
    return RefuseWithoutDrawing()
               ? 2
               : TTarnAdvCustomDigitizer_InterfaceOnScreen::Digitize_ContLength(nLength);
}

int TTarnAdvDigitizer_InterfaceOSM_Base::Digitize_Area(double& nArea)
{
    return RefuseWithoutDrawing() ? 2
                                  : TTarnAdvCustomDigitizer_InterfaceOnScreen::Digitize_Area(nArea);
}

void TTarnAdvDigitizer_InterfaceOSM_Base::LoadDrawingInfo(const std::string& DrawingInfo, int Ver)
{
    TTarnDrawingListOS* list = DrawingList();
    // Without a list the text is dropped and the caller is not told.
    if (list == nullptr)
        return;
    if (Ver > 2)
        list->LoadDrawingInfo_V3(DrawingInfo);
    else
        list->LoadDrawingInfo(DrawingInfo);
}

int TTarnAdvDigitizer_InterfaceOSM_Base::DrawingIndex() const
{
    return DrawingList() != nullptr ? DrawingList()->GetDrawingIndex() : -1;
}

void TTarnAdvDigitizer_InterfaceOSM_Base::SetDrawingIndex(int value)
{
    // Through the engine, so that its drawing file follows: a project read back from its
    // texts has its drawings only in the list until one is made current.
    if (Engine() != nullptr)
        Engine()->SetDrawingIndex(value);
}

// Without a list the path data reads as empty text, and a value set through SetPathData is lost.
std::string TTarnAdvDigitizer_InterfaceOSM_Base::PathData() const
{
    return DrawingList() != nullptr ? DrawingList()->PathData() : std::string();
}

void TTarnAdvDigitizer_InterfaceOSM_Base::SetPathData(const std::string& value)
{
    if (DrawingList() != nullptr)
        DrawingList()->SetPathData(value);
}

void TTarnAdvDigitizer_InterfaceOSM_Base::PrintInitiate()
{
    TfrmAdvPrintPrvwOSM* preview = PreviewOSM();
    // The settings copied below belong to the multi-drawing window, so with another kind of
    // window, or without a preview, nothing is prepared.
    auto* window = dynamic_cast<TfrmAdvOSTakeoffMulti*>(fFrmDigCtrl);
    if (preview == nullptr || window == nullptr)
        return;
    preview->EnableAcrobat = window->GetEnableAcrobat();
    preview->SetINIFile(fINIFile);
    preview->SetINISection("Print Preview");
    // The preview keeps its settings in the INI file named above only when the window's own saver
    // does not use the registry.
    preview->SetUseINI(!window->Saver().UseRegistry());
    preview->HelpFile = fHelpFile;
    preview->SetPrintMetaFiles(false);
    preview->PrintStyle_2nd = window->PrintStyle_2nd;
    preview->CompressPDF = window->CompressPDF;
    preview->SetShowHint(window->ShowHint());
    // Comes after the assignments above, so that the INI file, section and print options are
    // already in place when it runs.
    preview->Initialize();
}

int TTarnAdvDigitizer_InterfaceOSM_Base::Digitize_Print(const std::vector<std::string>*)
{
    TfrmAdvPrintPrvwOSM* preview = PreviewOSM();
    auto* window = dynamic_cast<TfrmAdvOSTakeoffMulti*>(fFrmDigCtrl);
    if (preview == nullptr || window == nullptr) {
        Message("Internal Error", "Preview form not created.", mtError, {mbOK}, mbRetry);
        return 3;
    }
    TTarnAdvDrawListOS& engine = *Engine();
    preview->SetLocation(engine.Location);
    preview->SetJob(engine.Job);
    preview->SetMeasurement(engine.Measurement);
    preview->SetAppProgram(engine.AppProgram);
    preview->SetReportTitle1(ReportTitle1);
    preview->SetReportTitle2(ReportTitle2);
    preview->SetReportTitle3(ReportTitle3);
    preview->SetSelectedViewer(window->SelectedViewer());

    engine.ChangeSRC(engine.SRC());
    preview->Engine().SetSRC(engine.SRC());
    preview->Engine().SetXRes(engine.XRes());
    preview->Engine().SetYRes(engine.YRes());
    preview->PrintUnits = engine.Units();
    preview->SetStyle(window->FormStyler()->Style());

    const std::string fileName = window->GetFileName();
    preview->SetFileType(DrawingFileType(fileName));
    const TbsFileType type = DrawingFileType(fileName);
    const TTarnViewerType viewerType = preview->Engine().ViewerType();
    // LEAD and PDF files count as raster whatever the viewer. A CAD2 file does so only when the
    // preview's engine is set to tv_Raster, or stands at tv_Default with viewer version 2 or
    // lower; at tv_Default with version 3, LEADViewer is left alone.
    const bool raster = type == bsft_LEAD || type == bsft_PDF ||
                        (type == bsft_CAD2 &&
                         (viewerType == tv_Raster ||
                          (viewerType == tv_Default && preview->Engine().ViewerVersion() <= 2)));
    if (raster)
        preview->LEADViewer = dynamic_cast<TTarnAdvVectorViewer*>(window->SelectedViewer());
    if (!preview->LoadDrawingFile(fileName, window->GetPageNo(), window->Rotation())) {
        Message("Print", "Unable to load drawing file - " + fileName + ".", mtError, {mbOK},
                mbRetry);
        // Destroys the object the local preview pointer refers to, so nothing may use that pointer
        // from here on. Calling Digitize_Print again without a new preview ends in the "not
        // created" message above.
        frmPreview.reset();
        return 3;
    }
    if (window->SelectedViewer() != nullptr)
        preview->SetDrawingRect(window->SelectedViewer()->DrawingRectangle());
    // The printer chosen with the window's "Print Setup...", and back the one chosen in the
    // preview's.
    preview->PrinterIndex = window->PrinterIndex;
    // Returns when the user closes the preview. Its result is not looked at, so the choices below
    // are copied back, and 1 is returned, however the preview was closed.
    preview->ShowModal();
    window->PrinterIndex = preview->PrinterIndex;
    window->PrintMetaFiles = false;
    window->CompressPDF = preview->CompressPDF;
    window->PrintStyle_2nd = preview->PrintStyle_2nd;
    // The preview's choices hold although they cannot be stored.
    RunHandler([window] { window->SavePrintSettings(); },
               [this](const std::string& message) {
                   Message("", message, mtError, TMsgDlgButtons{mbOK}, mbOK);
               });
    // Has to stay behind the lines that read the user's choices from the preview. The next print
    // needs a new one.
    frmPreview.reset();
    return 1;
}

} // namespace tarn
