#pragma once
// What the form description of each small dialog fixes: its name, caption, size (also the
// position saver's default size, so a fixed-size dialog opens at it) and, for dialogs whose
// caller sets no section, the section and registry key its position is kept under.

#include <string>

namespace tarn {

class TdlgAdvBaseNP;

struct TDialogDefaults {
    const char* Name;
    const char* Caption;
    int Width;
    int Height;
    // Empty: the caller names the section.
    std::string Section;
    std::string RegKey;
};

void ApplyDialogDefaults(TdlgAdvBaseNP& form, const TDialogDefaults& defaults);

} // namespace tarn
