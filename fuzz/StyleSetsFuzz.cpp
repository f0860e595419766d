// The style-set file under fuzzing, through the style set the takeoff window holds.

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "widgets/AdvStyleSet.h"
// The style set's dialog base holds its form and owner by QPointer, which needs them whole.
#include "widgets/dlgAdvBaseNP.h"

#include <string>
#include <utility>
#include <vector>

namespace tarn::fuzz {

void ReadStyleSets(std::string_view input)
{
    EnsureQtApplication();
    const std::string file = WriteScratchFile("StyleSets.ini", input);
    Refusable([&] {
        TTarnAdvStyleSet styles;
        styles.StyleFile = file;
        styles.LoadStyleSets();
        std::vector<std::pair<std::string, int>> entries;
        styles.CreateList(entries);
        for (const auto& [name, index] : entries) {
            styles.SetStyleIndex(index);
            styles.StyleName();
            styles.GetPointText(index);
        }
        styles.SetStyleIndex(styles.MaxIndex() + 1);
        styles.SaveStyleSets();
        styles.LoadStyleSets();
    });
}

} // namespace tarn::fuzz
