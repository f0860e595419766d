// Printing from the multi-drawing window: "Print..." lets the controller print the takeoff
// cells of the drawing, which it asks for one after another (every cell, the selected cells or
// the current one, as View Takeoff says), and "Print Setup..." chooses the printer.

#include "takeoff/fAdvOSTakeoffMulti.h"

#include "model/CustomCellList.h"
#include "platform/report/PrinterDevice.h"
#include "platform/shell/ScriptedAnswers.h"

#include <QAction>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace tarn {

namespace {

constexpr int kPrintHelpContext = 7170;

} // namespace

void TfrmAdvOSTakeoffMulti::CreatePrintActions()
{
    actFilePrint = AddAction("actFilePrint", "Print...", 0, 0);
    actFilePrint->setProperty("helpContext", kPrintHelpContext);
    // The printer choice keeps its shortcut out of the user's keyboard shortcuts.
    actFilePrintSetup = AddAction("actFilePrintSetup", "Print Setup...", 0, TagNotStored);
    mnuFile->insertAction(actClose, actFilePrint);
    mnuFile->insertAction(actClose, actFilePrintSetup);
    mnuFile->insertSeparator(actClose);
    OnTriggered(actFilePrint, [this] { actFilePrintExecute(); });
    OnTriggered(actFilePrintSetup, [this] { actFilePrintSetupExecute(); });
}

void TfrmAdvOSTakeoffMulti::actFilePrintExecute()
{
    fPrintCells.Restart();
    if (OnPrintFromTakeoff)
        OnPrintFromTakeoff(nullptr);
}

void TfrmAdvOSTakeoffMulti::GetNextPrintCell(std::string& APrintCell, std::string& ASRC)
{
    APrintCell.clear();
    TTarnAdvDrawListN& engine = TarnDrawListOS1;
    TTarnCustomCellList* cells = engine.CurrentCells();
    if (!cells)
        return;
    const TPrintCellChoice choice = actViewTakeoffAll->isChecked() ? TPrintCellChoice::All
                                    : actViewTakeoffSelection->isChecked()
                                        ? TPrintCellChoice::Selection
                                        : TPrintCellChoice::Current;
    const int current = cells->CellIndex();
    // The cell list's current cell comes back however the look-up ends. Going back reads the
    // cell's text again, which may raise, so it is called on both paths, never from a
    // destructor.
    const auto back = [cells, current] {
        if (current < cells->Count())
            cells->SetCellIndex(current);
    };
    try {
        const std::optional<int> index = fPrintCells.Next(
            choice, cells->Count(), engine.CellSelection,
            [cells](const std::string& ref) { return cells->FindCellInfo(ref); }, current);
        if (index && choice == TPrintCellChoice::Current) {
            APrintCell = engine.compressDrawing();
            ASRC = engine.SRC();
        } else if (index) {
            cells->SetCellIndex(*index);
            APrintCell = engine.compressDrawing();
            ASRC = cells->CellRef();
        }
    } catch (...) {
        back();
        throw;
    }
    back();
}

void TfrmAdvOSTakeoffMulti::actFilePrintSetupExecute()
{
    QPrinter printer;
    const std::vector<std::string> names = PrinterNames();
    if (PrinterIndex >= 0 && PrinterIndex < static_cast<int>(names.size()))
        printer.setPrinterName(QString::fromStdString(names[static_cast<size_t>(PrinterIndex)]));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print Setup");
    if (WhileBusy([&] { return ExecModal(dialog); }) != QDialog::Accepted)
        return;
    const auto found = std::find(names.begin(), names.end(), printer.printerName().toStdString());
    PrinterIndex = found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

} // namespace tarn
