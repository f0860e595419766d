#pragma once
// The median of a benchmark's per-iteration figures (the upper middle one of an even count);
// 0 when there are none.

#include <algorithm>
#include <vector>

namespace tarn::bench {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace tarn::bench
