#pragma once
// Runs work(k) for k = 0 .. count - 1 on up to `threads` threads (the calling thread is one of
// them) and returns when every part is done. A thread takes the next part not yet taken, so a
// thread the machine holds back leaves its share to the others; which thread runs a part is
// not fixed. The parts must not touch what another part writes; exceptions must not leave
// work (a part catches what it may raise).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace tarn {

// The hardware threads, at least one.
inline size_t CadThreads()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

template <typename Work> void RunInParts(size_t count, Work&& work, size_t threads = CadThreads())
{
    std::atomic<size_t> next{0};
    const auto run = [&work, &next, count] {
        for (size_t k = next++; k < count; k = next++)
            work(k);
    };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < std::min(threads, count); ++t)
        workers.emplace_back(run);
    run();
    for (std::thread& w : workers)
        w.join();
}

} // namespace tarn
