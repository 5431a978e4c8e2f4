#pragma once
// Streams of door-style ANSI that the project did not write: the bytes of
// gen_stream.py (a framed map of shades and blocks, a side panel, a message
// log, a prompt; combined and split SGR; full redraws and clears between
// small updates), made once per size and seed into the build folder.
#include <cstddef>

#include "recorded_streams.h"

namespace dw::bench {

// The interpreters read a generated stream in pieces of this size, as they
// would read it from a socket.
inline constexpr std::size_t kDoorStreamChunk = 4096;

// The stream of megabytes (1 or 20) and seed, generated on first use.
// Throws std::runtime_error when it cannot be made or read.
ByteStream doorStream(int megabytes, int seed);

}  // namespace dw::bench
