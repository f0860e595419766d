/*
 * Hands out cell indexes one at a time, with fPosition as the only state carried between calls. It
 * counts the cells given so far, and an empty result leaves it unchanged, so Restart must come
 * before a second print.
 */
#include "takeoff/TakeoffPrintCells.h"

namespace tarn {

std::optional<int> TTakeoffPrintCells::Next(TPrintCellChoice choice, int cellCount,
                                            const std::vector<std::string>& selection,
                                            const std::function<int(const std::string&)>& indexOf,
                                            int currentIndex)
{
    switch (choice) {
    case TPrintCellChoice::All:
        if (fPosition >= cellCount)
            return std::nullopt;
        return fPosition++;
    case TPrintCellChoice::Selection: {
        if (fPosition >= static_cast<int>(selection.size()))
            return std::nullopt;
        const int index = indexOf(selection[static_cast<size_t>(fPosition)]);
        // Tested before the position moves, so the print stops at this reference and does not skip
        // to the following one.
        if (index < 0)
            return std::nullopt;
        ++fPosition;
        return index;
    }
    case TPrintCellChoice::Current:
        if (fPosition > 0)
            return std::nullopt;
        ++fPosition;
        return currentIndex;
    }
    return std::nullopt;
}

} // namespace tarn
