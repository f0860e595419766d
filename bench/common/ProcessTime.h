#pragma once
// Processor time, in seconds. On a machine that other work keeps busy, measures take what
// wall time the machine leaves them; their processor time says what they cost.

#include <ctime>

namespace tarn::bench {

namespace detail {
inline double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
} // namespace detail

// Of the whole benchmark process (every thread): for work spread over worker threads.
inline double ProcessCpuSeconds()
{
    return detail::Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

// Of the calling thread: for work done in this thread alone.
inline double ThreadCpuSeconds()
{
    return detail::Seconds(CLOCK_THREAD_CPUTIME_ID);
}

} // namespace tarn::bench
