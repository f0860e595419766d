#pragma once
// What the fuzz entries share: the Qt application that drawing and widgets need, a scratch
// folder for readers that take a file name, and the line between a refusal and a fault.

#include "platform/core/Exception.h"

#include <string>
#include <string_view>

namespace tarn::fuzz {

// Makes the process's QApplication on the offscreen platform when there is none yet (the
// fuzz programs); the replay test's own application is used as it is.
void EnsureQtApplication();

// Writes bytes to `name` in this process's scratch folder, replacing what was there, and
// returns the file's path. The folder is removed when the process ends.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// Runs one step of reading. The system's own errors are how a reader refuses bad input and
// end only that step; every other exception goes on to the caller as a fault.
template <class Step> void Refusable(Step&& step)
{
    try {
        step();
    } catch (const Exception&) {
    }
}

} // namespace tarn::fuzz
