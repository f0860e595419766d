/*
 * Reads memory figures from lines of /proc/self/status, and resets the peak through
 * /proc/self/clear_refs.
 */
#include "bench/common/ProcessMemory.h"

#include <fstream>
#include <string>

namespace tarn::bench {

namespace {

// A "Name:   1234 kB" line of /proc/self/status.
double StatusMegabytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // stod skips the blanks and stops at the unit: "VmRSS:   2048 kB" gives 2048 / 1024 = 2.
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::stod(line.substr(name.size())) / 1024;
    return 0;
}

} // namespace

double ResidentMegabytes()
{
    return StatusMegabytes("VmRSS:");
}

double PeakResidentMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace tarn::bench
