// Why e2e: it needs libvterm, which only this harness links.
// The door's own copy of the caller's screen against a BBS terminal, cell by
// cell, on scrolling art.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "support/bbs_feed.h"
#include "support/harness.h"
#include "support/scrolling_art.h"
#include "term/local_screen.h"

namespace dw::e2e {
namespace {

constexpr int kRows = 25;
constexpr std::size_t kChunk = 4096;  // as the caller's socket hands them over

// Cells where the door's screen holds another glyph or attribute than the
// terminal shows, blanks' attributes included.
std::vector<std::string> differences(const VideoMemory& video, const VtermScreen& terminal) {
    std::vector<std::string> found;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= VideoMemory::kColumns; ++column) {
            const Cell ours = video.at(row, column);
            const ScreenCell theirs = terminal.cell(row, column);
            const bool blank = ours.character == ' ' && theirs.character == U' ';
            const int mask = blank ? 0xF0 : 0xFF;
            if (cp437ToUnicode(ours.character) == theirs.character &&
                (ours.attribute & mask) == (theirs.attribute & mask))
                continue;
            if (found.size() < 10) {
                found.push_back("row " + std::to_string(row) + " column " + std::to_string(column) + ": byte " +
                                std::to_string(ours.character) + " attribute " + std::to_string(ours.attribute) +
                                " against U+" + std::to_string(static_cast<unsigned>(theirs.character)) +
                                " attribute " + std::to_string(theirs.attribute));
            }
        }
    }
    return found;
}

TEST(LocalScreenArt, EveryCellAndTheCursorAsABbsTerminalShowsThem) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        const std::string art = test::scrollingArt(400'000, seed);
        VideoMemory video;
        LocalScreen screen(video);
        screen.reset(kRows, false);
        VtermScreen terminal(kRows, VideoMemory::kColumns);
        BbsFeed feed;
        for (std::size_t at = 0; at < art.size(); at += kChunk) {
            const std::string_view chunk = std::string_view(art).substr(at, kChunk);
            screen.show(chunk);
            terminal.feed(feed.translate(chunk));
            const auto found = differences(video, terminal);
            ASSERT_TRUE(found.empty()) << "seed " << seed << ", after byte " << at + chunk.size() << ":\n"
                                       << testing::PrintToString(found);
            ASSERT_EQ(terminal.cursor(), std::make_pair(screen.cursorRow(), screen.cursorColumn()))
                << "seed " << seed << ", after byte " << at + chunk.size();
        }
    }
}

}  // namespace
}  // namespace dw::e2e
