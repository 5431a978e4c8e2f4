#pragma once
// What one run of the benchmarks measured, by benchmark name.
#include <map>
#include <string>
#include <string_view>

namespace dw::bench {

struct Figure {
    std::string error;                       // empty when it ran
    double realSeconds = 0;                  // per iteration
    std::map<std::string, double> counters;  // rates already per second

    double counter(const std::string& name) const {
        const auto found = counters.find(name);
        return found == counters.end() ? 0.0 : found->second;
    }
};

using Figures = std::map<std::string, Figure>;

// How a benchmark that this machine cannot run begins its error: the run
// still succeeds and the table shows why.
inline constexpr std::string_view kSkipped = "skipped: ";

}  // namespace dw::bench
