#pragma once
// The cells a print from the takeoff window covers, handed out one after another: every line
// of the drawing's cell list, the selected cells, or only the current cell, as the View
// Takeoff choice says. It knows positions and indexes only; the window turns an index into
// the cell's takeoff text and reference.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarn {

enum class TPrintCellChoice { All, Selection, Current };

class TTakeoffPrintCells {
public:
    // The next call starts with the first cell again.
    void Restart() { fPosition = 0; }
    int Position() const { return fPosition; }

    // The index in the cell list of the next cell to print, moving on to the one after it;
    // none when the print ends there.
    // - All: indexes 0 to cellCount - 1, each once.
    // - Selection: the selected references in their order, each looked up with `indexOf`
    //   (-1 when the list has no line for it); a reference without a line ends the print.
    // - Current: `currentIndex` once; -1 stands for the cell the engine holds without a line.
    std::optional<int> Next(TPrintCellChoice choice, int cellCount,
                            const std::vector<std::string>& selection,
                            const std::function<int(const std::string&)>& indexOf,
                            int currentIndex);

private:
    int fPosition = 0;
};

} // namespace tarn
