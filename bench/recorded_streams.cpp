/*
 * Makes streams of door output in two ways: a scripted visit played through Door on a test
 * machine, and screens of coloured blocks drawn from a fixed seed. The two recorders differ in the
 * drop file they put in a fresh node; both then go through runVisit, which queues the keys, runs
 * the door and throws if the visit went astray. Chunk borders are kept, and joined() drops them
 * when only the bytes matter.
 */
#include "recorded_streams.h"

#include <array>
#include <stdexcept>

#include "support/visit_run.h"

namespace dw::bench {

namespace {

using test::Node;

// Instructions, two loads of pieces, no third, the scores, goodbye.
std::vector<std::string> visitKeys() {
    const std::vector<std::string> first = {"B0", "C1", "D2", "E3", "F4", "G5", "H6", "I7", "J8", "A9",
                                            "B5", "C6", "D7", "E8", "F9", "G0", "H1", "I2", "J3", "A4"};
    const std::vector<std::string> second = {"J9", "I8", "H7", "G6", "F5", "E4", "D3", "C2", "B1", "A0"};
    // The "y" takes the second load and the "n" turns down a third, so the prompt shows twice, as
    // runVisit checks.
    return test::join({{"1", " ", "3"}, test::loadKeys(first), {"y"}, test::loadKeys(second), {"n", "y", " "}});
}

// Runs the visit with the drop file in place; the caller's sends, checked.
ByteStream runVisit(Node& node, const std::string& dropFile) {
    // Queued before run(), which plays the whole visit in one call.
    for (const std::string& key : visitKeys()) node.machine.callerWhenIdle(key);
    Door door(node.machine, dropFile);
    door.run();
    if (node.count("thanks you for playing") != 1 || node.count("Play Another One? ") != 2) {
        throw std::runtime_error("the recorded visit did not play two loads through to the goodbye");
    }
    return ByteStream{node.machine.callerSends()};
}

}  // namespace

std::size_t ByteStream::size() const {
    std::size_t total = 0;
    for (const std::string& chunk : chunks) total += chunk.size();
    return total;
}

std::string ByteStream::joined() const {
    std::string all;
    all.reserve(size());
    for (const std::string& chunk : chunks) all += chunk;
    return all;
}

ByteStream recordAnsiVisit() {
    Node node;
    node.machine.files["/bbs/DOOR.SYS"] = test::doorSys("JOHN SMITH", "60", "GR");
    return runVisit(node, "/bbs/DOOR.SYS");
}

ByteStream recordAvatarVisit() {
    Node node;
    node.machine.files["/bbs/DORINFO1.DEF"] = test::dosLines({"THE PIPE BBS", "NED", "SYSOP", "COM1", "2400 BAUD,N,8,1",
                                                              " 0", "JOHN", "SMITH", "SPRINGFIELD", "2", "50", "60"});
    ByteStream stream = runVisit(node, "/bbs/DORINFO1.DEF");
    // Searched as one string, because a code split over two sends would be missed chunk by chunk.
    const std::string all = stream.joined();
    // The one ANSI sequence an AVATAR caller gets is the reset on the way out.
    if (all.find("\x1b[2J") != std::string::npos || all.find("\x16\x08") == std::string::npos) {
        throw std::runtime_error("the AVATAR visit was not sent in AVATAR codes");
    }
    return stream;
}

ByteStream redrawStream(int screens) {
    // Shades, full and half blocks, box lines: what door art is made of.
    constexpr std::array<char, 12> kGlyphs = {'\xB0', '\xB1', '\xB2', '\xDB', '\xDC', '\xDF',
                                              '\xDD', '\xDE', '\xC4', '\xCD', '\xB3', '\xBA'};
    constexpr int kRows = 23;
    constexpr int kRun = 8;  // cells between colour changes
    ByteStream stream;
    unsigned seed = 1;
    // The seed starts at 1 in each call and wraps as unsigned, so the stream repeats exactly.
    // Results run from 0 to 32767.
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fffu;
    };
    for (int screen = 0; screen < screens; ++screen) {
        stream.chunks.emplace_back("\x1b[0m\x1b[2J");
        for (int row = 1; row <= kRows; ++row) {
            stream.chunks.push_back("\x1b[" + std::to_string(row) + ";1H");
            for (int column = 1; column <= 80; column += kRun) {
                // The first draw is 16838: remainder 2 by 3 gives the "1;3" prefix, 6 by 8 the
                // foreground and 0 the background, so the run opens with ESC[1;36;40m.
                const unsigned colour = next();
                std::string run = colour % 3 == 0 ? "\x1b[0;3" : "\x1b[1;3";
                run += static_cast<char>('0' + colour % 8);
                run += ";4";
                run += static_cast<char>('0' + (colour / 8) % 8);
                run += 'm';
                for (int cell = 0; cell < kRun; ++cell) {
                    const unsigned pick = next();
                    run += pick % 4 == 0 ? static_cast<char>('A' + pick % 26) : kGlyphs[pick % kGlyphs.size()];
                }
                stream.chunks.push_back(std::move(run));
            }
        }
    }
    return stream;
}

// Rounds up to whole screens. Both colour prefixes are equally long, so each screen takes 4300
// bytes whatever the draws: 10000 asked for gives 3 screens, 12900 bytes, and 0 gives an empty
// stream.
ByteStream redrawStreamOfSize(std::size_t bytes) {
    const std::size_t screenBytes = redrawStream(1).size();
    return redrawStream(static_cast<int>((bytes + screenBytes - 1) / screenBytes));
}

}  // namespace dw::bench
