#pragma once
// One Markdown table of every figure, its reference from the same run and
// its goal, with whether the goal was met.
#include <string>

#include "bench_figures.h"

namespace dw::bench {

std::string summaryTable(const Figures& figures);

}  // namespace dw::bench
