/*
 * Drives the print preview with a multi-drawing takeoff engine. The engine is handed to the base
 * form, and this class keeps a typed pointer to the same object for adding takeoff and setting
 * factors and switches. When the engine reports the takeoff's extents, PreviewScale picks a scale,
 * computes the view around their centre and shows it; ApplyScale reuses that centre for other
 * factors. The check buttons hold the print choices, and SetPrintSwitches copies them to the
 * engine, so a print needs it first.
 */
#include "ui/fAdvPrintPrvwOS.h"

#include "platform/report/ScreenCursor.h"
#include "ui/fAdvPrintPrvwGlyphs.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"

#include <QComboBox>

namespace tarn {

// The base class has already taken the engine when fEngine is set, so the parameter is empty by
// then and the pointer comes from Drawlist(). The downcast holds because the object passed in was
// a TTarnAdvDrawListN.
TfrmAdvPrintPrvwOS::TfrmAdvPrintPrvwOS(std::unique_ptr<TTarnAdvDrawListN> engine, QWidget* parent)
    : TfrmAdvPrintPrvw(std::move(engine), parent),
      fEngine(static_cast<TTarnAdvDrawListN*>(&Drawlist()))
{
    fEngine->OnChangeCell = [this](TObject*) { CellChanged(); };
    fEngine->OnPreview = [this](double minX, double minY, double maxX, double maxY, TObject*) {
        PreviewScale(minX, minY, maxX, maxY);
    };
    setWindowTitle("Sirvella XL Print Preview");
    btnPrintToFile->setToolTip("Print to PDF file.");
    btnShowDrawing = NewButton("Show Drawing", 0, true);
    btnShowTakeoff = NewButton("Show Takeoff", 0, true);
    btnShowDrawing->setIcon(PreviewGlyph(TPreviewGlyph::Drawing, fButtonSide - 6));
    btnShowTakeoff->setIcon(PreviewGlyph(TPreviewGlyph::Takeoff, fButtonSide - 6));
    btnShowDrawing->setChecked(true);
    btnShowTakeoff->setChecked(true);
    // The click has already changed the button, so the handler only redraws, or lets
    // RefusedWhileBusy flip it back.
    for (TTarnAdvGlowButton* button : {btnShowDrawing, btnShowTakeoff})
        connect(button, &QPushButton::clicked, this, [this, button] {
            Guarded([&] {
                if (RefusedWhileBusy(button))
                    return;
                const TBusyScope busy(*this);
                RefreshPage();
            });
        });
}

TfrmAdvPrintPrvwOS::~TfrmAdvPrintPrvwOS() = default;

std::vector<TTarnAdvGlowButton*> TfrmAdvPrintPrvwOS::MiddleButtons() const
{
    return {btnRotateCCW,   btnRotateCW,    btnBorder,     btnMeasurements,
            btnShowDrawing, btnShowTakeoff, btnStyleLegend};
}

void TfrmAdvPrintPrvwOS::PrintAppend(const std::string& buffer, const std::string& AppendCell)
{
    fEngine->Append(buffer, AppendCell);
}

// Sets both axes to one adjusted factor. A different vertical factor must be given afterwards
// through SetPrintFactorY, or this call overwrites it.
void TfrmAdvPrintPrvwOS::SetPrintFactor(double factor)
{
    TfrmAdvPrintPrvw::SetPrintFactor(factor);
    const double adjusted = AdjustedScaleFactor(factor, PrintUnits);
    fEngine->SetAdjFactor(adjusted);
    fEngine->SetAdjFactorY(adjusted);
}

void TfrmAdvPrintPrvwOS::SetPrintFactorY(double factor)
{
    TfrmAdvPrintPrvw::SetPrintFactorY(factor);
    fEngine->SetAdjFactorY(AdjustedScaleFactor(factor, PrintUnits));
}

void TfrmAdvPrintPrvwOS::SetUseStyles(bool value)
{
    TfrmAdvPrintPrvw::SetUseStyles(value);
    fEngine->UseStyles = value;
}

// Counts only drawings that hold takeoff cells: three drawings with cells in just one of them give
// false.
bool TfrmAdvPrintPrvwOS::GetMultiDrawingPrint()
{
    const TTarnDrawingListOS& drawings = fEngine->DrawingListOS();
    int withCells = 0;
    for (int i = 0; i < drawings.Count(); ++i)
        if (drawings.getCellCount(i) > 0)
            ++withCells;
    return withCells > 1;
}

// Computes the view without displaying it; the caller follows with ShowView.
void TfrmAdvPrintPrvwOS::ApplyScale(double factor)
{
    ComputeView(fView, factor, fCentre.X, fCentre.Y);
}

bool TfrmAdvPrintPrvwOS::DrawingShown() const
{
    // A disabled button can still be checked, so both states are tested.
    return btnShowDrawing->isChecked() && btnShowDrawing->isEnabled();
}

void TfrmAdvPrintPrvwOS::PreviewScale(double MinX, double MinY, double MaxX, double MaxY)
{
    fCentre = {(MinX + MaxX) / 2, (MinY + MaxY) / 2};
    const double fit = FitFactor(MinX, MinY, MaxX, MaxY);
    fEngine->PrintMeasure = btnMeasurements->isChecked();
    const TPrintScaleChoice choice = ChoosePrintScale(ScaleTable(), fit);
    ComputeView(fView, choice.Factor, fCentre.X, fCentre.Y);
    ShowView();
    // Only this text becomes Multiple when measurements are unavailable; the list below still
    // looks for the preset's own name.
    PrintScale = btnMeasurements->isEnabled() ? choice.Name : "Multiple";
    fPrintFactor = choice.Factor;
    // A name missing from the list gives -1, and setting that index clears the selection.
    const int index = cmbScale->findText(QString::fromStdString(choice.Name));
    cmbScale->setCurrentIndex(index);
    fAppliedIndex = index;
}

void TfrmAdvPrintPrvwOS::SetPrintSwitches()
{
    TTarnAdvDrawListN& e = *fEngine;
    e.PrintBorders = btnBorder->isChecked();
    e.PrintDrawing = btnShowDrawing->isChecked();
    e.PrintTakeoff = btnShowTakeoff->isChecked();
    e.PrintMeasure = btnMeasurements->isChecked();
    e.PrintLandscape = !fPortrait;
    e.PrintStyle_2nd = PrintStyle_2nd;
    // Every print to a file goes through here, the host's as well as the preview's button.
    e.CompressPDF = CompressPDF;
    e.PrintStyleLegend = btnStyleLegend->isEnabled() && btnStyleLegend->isChecked();
    e.PrintMarkup = true;
}

void TfrmAdvPrintPrvwOS::btnMeasurementsClick()
{
    if (RefusedWhileBusy(btnMeasurements))
        return;
    SetScreenCursor(TScreenCursor::HourGlass);
    fEngine->PrintMeasure = btnMeasurements->isChecked();
    RefreshPage();
    SetScreenCursor(TScreenCursor::Default);
}

// After the base has handled the new choice, the same step runs as when the engine reports a
// changed cell.
void TfrmAdvPrintPrvwOS::ScaleListChange()
{
    TfrmAdvPrintPrvw::ScaleListChange();
    CellChanged();
}

void TfrmAdvPrintPrvwOS::PosSaverRestoring(TObject* sender)
{
    TfrmAdvPrintPrvw::PosSaverRestoring(sender);
    // The key must match the one in PosSaverSaving, or the saved choice is lost and the button
    // comes up checked.
    btnShowDrawing->setChecked(Saver().restoreBool("Show Drawing", true));
    btnShowTakeoff->setChecked(Saver().restoreBool("Show Takeoff", true));
}

void TfrmAdvPrintPrvwOS::PosSaverSaving(TObject* sender)
{
    TfrmAdvPrintPrvw::PosSaverSaving(sender);
    Saver().saveBool("Show Drawing", btnShowDrawing->isChecked());
    Saver().saveBool("Show Takeoff", btnShowTakeoff->isChecked());
}

} // namespace tarn
