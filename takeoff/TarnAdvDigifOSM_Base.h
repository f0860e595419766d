#pragma once
// TTarnAdvDigitizer_InterfaceOSM_Base: the multi-drawing controller's base level. Takeoff
// requests are refused (2) while no drawing is loaded, the project's path table is reachable,
// and the print preview is prepared and run.
//
// A print that did not happen is not reported as done: Digitize_Print answers 3 when there is
// no preview or the drawing cannot be loaded into it (after reporting it), and 1 only when the
// preview was shown.

#include "takeoff/TarnAdvDigifOS.h"

namespace tarn {

class TfrmAdvPrintPrvwOSM;

class TTarnAdvDigitizer_InterfaceOSM_Base : public TTarnAdvCustomDigitizer_InterfaceOnScreen {
public:
    TTarnAdvDigitizer_InterfaceOSM_Base();
    ~TTarnAdvDigitizer_InterfaceOSM_Base() override;

    bool SuppressAutoscale = false;

    // The preview's choice; false without a preview.
    bool MultiDrawingPrint() override;
    int Digitize_Count(double& nCount) override;
    int Digitize_SecLength(double& nLength) override;
    int Digitize_ContLength(double& nLength) override;
    int Digitize_Area(double& nArea) override;
    // Shows the preview of the current cell's drawing; the print-cell list is not used.
    int Digitize_Print(const std::vector<std::string>* sPrintCells) override;
    // Version 3 and later drawing entries are read in their own format.
    void LoadDrawingInfo(const std::string& DrawingInfo, int Ver) override;
    // Prepares the preview the top level made.
    void PrintInitiate() override;

    // The current drawing of the project; -1 without a window.
    int DrawingIndex() const override;
    void SetDrawingIndex(int value) override;
    std::string PathData() const;
    void SetPathData(const std::string& value);

protected:
    TfrmAdvPrintPrvwOSM* PreviewOSM() const;

private:
    // A takeoff request refused while no drawing is loaded.
    bool RefuseWithoutDrawing() const;
};

} // namespace tarn
