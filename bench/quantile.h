#pragma once
// The value at a fraction of a set of samples, for medians and ranges.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace dw::bench {

// Value at fraction q (0..1) of sorted samples, nearest rank.
inline double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

}  // namespace dw::bench
