// The libFuzzer program of one target, named by TARN_FUZZ_TARGET when it is built.

#include "fuzz/FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tarn::fuzz::TFuzzEntry run = [] {
        const tarn::fuzz::TFuzzTarget* target = tarn::fuzz::FindTarget(TARN_FUZZ_TARGET);
        if (target == nullptr) {
            std::fprintf(stderr, "no fuzz target named %s\n", TARN_FUZZ_TARGET);
            std::abort();
        }
        return target->Run;
    }();
    run({reinterpret_cast<const char*>(data), size});
    return 0;
}
