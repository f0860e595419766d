#pragma once
// What the main form hands to its update schedule: its window, font, styler, install folder,
// settings file, theme and message event, with the add-in version and the "Auto Update Check"
// setting the caller knows. The form's own update members (UpdateCheck, RunUpdateCheck) are
// defined beside it, in FormUpdateHost.cpp.

#include "control/update/UpdateSchedule.h"

#include <string>

namespace tarn {

class TBrenn_IF_Adv;

TUpdateHost UpdateHostOf(TBrenn_IF_Adv& form, const std::string& addInVersion,
                         bool autoUpdateCheck);

} // namespace tarn
