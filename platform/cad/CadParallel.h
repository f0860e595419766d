#pragma once
// Runs work(k) for k = 0 .. count - 1, each on a thread of its own: the calling thread does
// work(0) and returns when every part is done. The parts must not touch what another part
// writes; exceptions must not leave work (a part catches what it may raise).

#include <cstddef>
#include <thread>
#include <vector>

namespace tarn {

template <typename Work> void RunInParts(size_t count, Work&& work)
{
    std::vector<std::thread> workers;
    for (size_t k = 1; k < count; ++k)
        workers.emplace_back([&work, k] { work(k); });
    if (count > 0)
        work(size_t{0});
    for (std::thread& w : workers)
        w.join();
}

} // namespace tarn
