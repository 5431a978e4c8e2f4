#pragma once
// The kit's output path on the simulated machine: a caller on port 5,
// the local screen with a 23-row window, printers in a chosen emulation.
#include <string>

#include "support/simulated_platform.h"
#include "term/caller_link.h"
#include "term/kit_output.h"
#include "term/local_screen.h"

namespace dw::test {

struct KitFixture {
    explicit KitFixture(Emulation emulation, int port = 5) {
        screen.reset(23, true);
        if (port != 0) serial.open(LinkRequest{LinkRequest::Kind::Descriptor, port, false, {}});
        out.setEmulation(emulation);
    }

    // Row of the local screen as text, trailing blanks kept.
    std::string row(int r) const {
        std::string text;
        for (int c = 1; c <= VideoMemory::kColumns; ++c) text += static_cast<char>(video.at(r, c).character);
        return text;
    }

    SimulatedPlatform machine;
    VideoMemory video;
    LocalScreen screen{video};
    CallerLink serial{machine};
    KitOutput out{serial, screen};
};

}  // namespace dw::test
