#pragma once
// How the benchmarks start the real door and the trivial programs beside it,
// and how they know that an answer has arrived whole.
#include <string>
#include <vector>

#include "node_process.h"

namespace dw::bench {

constexpr int kStartTimeoutMillis = 10'000;

// The door in a node of its own, the caller on the socket; files join the
// node folder's (a DUCTW.DAT from an earlier call, say).
NodeProcess::Setup doorSetup(const std::map<std::string, std::string>& files = {});
// bench_echo: sends back every byte.
NodeProcess::Setup echoSetup();

// The last bytes of an answer, which mark it as complete.
std::string endOf(const std::string& answer);

}  // namespace dw::bench
