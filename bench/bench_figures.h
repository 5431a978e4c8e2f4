#pragma once
// What one run of the benchmarks measured, by benchmark name.
#include <map>
#include <string>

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

}  // namespace dw::bench
