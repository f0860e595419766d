#pragma once
// Processor time of the whole benchmark process (every thread), in seconds. On a machine that
// other work keeps busy, multi-threaded measures take what wall time the machine leaves them;
// their processor time says what they cost.

#include <ctime>

namespace tarn::bench {

inline double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace tarn::bench
