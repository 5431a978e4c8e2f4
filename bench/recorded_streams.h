#pragma once
// The byte streams the interpreter benchmarks feed: whole visits recorded
// on the simulated machine, and a synthetic stream of full-screen redraws.
#include <cstddef>
#include <string>
#include <vector>

namespace dw::bench {

// Bytes as the door sent them: one chunk per send, so an interpreter is
// fed the same calls the kit makes.
struct ByteStream {
    std::vector<std::string> chunks;

    std::size_t size() const;
    std::string joined() const;
};

// A caller who reads the instructions, plays two loads, declines a third
// and looks at the scores; what an ANSI caller (DOOR.SYS "GR") receives.
// Throws when the visit did not run to its goodbye.
ByteStream recordAnsiVisit();
// The same visit for an AVATAR caller (DORINFO1.DEF graphics "2").
ByteStream recordAvatarVisit();

// Screens of door-style ANSI: every row located, colour changes every few
// cells, code page 437 blocks among letters; 23 rows like the door's window.
ByteStream redrawStream(int screens);
// Whole screens of it, at least bytes long.
ByteStream redrawStreamOfSize(std::size_t bytes);

}  // namespace dw::bench
