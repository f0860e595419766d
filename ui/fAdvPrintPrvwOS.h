#pragma once
// TfrmAdvPrintPrvwOS: the print preview with the takeoff on the page. It appends the takeoff
// cells to its engine, chooses the print scale from the extent of the takeoff (the smallest
// preset that shows it all, "Unscaled" when none does), and hands the page switches ("Show
// Drawing", "Show Takeoff", "Show Measurements") to the engine's printing. How the view maps
// onto the page is the last level's (TfrmAdvPrintPrvwOSM).

#include "model/AdvDrawListN.h"
#include "ui/fAdvPrintPrvw.h"

namespace tarn {

class TTarnAdvStyleSet;

class TfrmAdvPrintPrvwOS : public TfrmAdvPrintPrvw {
    Q_OBJECT
public:
    TfrmAdvPrintPrvwOS(std::unique_ptr<TTarnAdvDrawListN> engine, QWidget* parent);
    ~TfrmAdvPrintPrvwOS() override;

    // The preview's own engine. The controller hands it the drawing information (the path
    // table and the drawing entries, or setDrawingFileInfo) and the units before the cells
    // are appended, and makes the printed drawing current.
    TTarnAdvDrawListN& Engine() const { return *fEngine; }
    // The style set the engine draws with (not owned).
    TTarnCustomStyleSet* StyleControl() const { return fEngine->StyleControl(); }
    void SetStyleControl(TTarnCustomStyleSet* styles) { fEngine->SetStyleControl(styles); }
    // Centre of the takeoff extents (drawing units).
    const TTarnRealPoint& Centre() const { return fCentre; }
    // The view of the drawing the page shows (drawing units).
    const TFRect& View() const { return fView; }

    TTarnAdvGlowButton* btnShowDrawing;
    TTarnAdvGlowButton* btnShowTakeoff;

    // --- Virtual operations, continuing the base's order -------------------------------------

    virtual void ComputeView(TFRect& view, double factor, double cx, double cy) = 0;
    // Hands the view to the engine.
    virtual void CellChanged() = 0;
    // The print factor at which the extents (drawing units) fill the page.
    virtual double FitFactor(double MinX, double MinY, double MaxX, double MaxY) = 0;
    // Prepares the engine's units for the drawing shown; always true.
    virtual bool LoadDrawingFile(const std::string& FileName, int Page, int Rotation) = 0;

    void PrintAppend(const std::string& buffer, const std::string& AppendCell) override;
    // Also the engine's factors: real length per drawing unit, factor / 100 for metric
    // drawings, factor / 12 otherwise.
    void SetPrintFactor(double factor) override;
    void SetPrintFactorY(double factor) override;
    void SetUseStyles(bool value) override;
    // More than one drawing of the engine holds takeoff cells.
    bool GetMultiDrawingPrint() override;
    void ApplyScale(double factor) override;

    void btnMeasurementsClick() override;
    void ScaleListChange() override;

protected:
    // The engine's extents of the takeoff: the print scale and the view.
    void PreviewScale(double MinX, double MinY, double MaxX, double MaxY);
    // The engine's printing switches from the buttons.
    void SetPrintSwitches();
    // "Show Drawing" down and enabled.
    bool DrawingShown() const;
    std::vector<TTarnAdvGlowButton*> MiddleButtons() const override;
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;

    TTarnRealPoint fCentre;
    TFRect fView;
    bool fPaintInhibit = false;
    bool fPaintDue = false;

private:
    TTarnAdvDrawListN* fEngine;
};

} // namespace tarn
