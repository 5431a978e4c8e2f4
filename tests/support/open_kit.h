/*
 * Supplies caller data with working defaults and opens a kit from it. The texts, settings and
 * banner markers are built first, then the test may change them, and last the link is chosen from
 * the same caller and all of it goes to the kit.
 */
#pragma once
// A kit opened as the game opens it, on the simulated machine.
#include <functional>
#include <string>

#include "door/caller_info.h"
#include "door/door_tables.h"
#include "door/link_choice.h"
#include "support/simulated_platform.h"
#include "term/kit.h"

namespace dw::test {

inline CallerInfo remoteCaller(std::string minutes = "30", std::string graphics = "1") {
    CallerInfo c;
    c.dropFileKind = DropFileKind::DoorSys;
    c.userName = "John Smith";
    c.baudText = "2400 Baud";
    c.portText = "5";
    c.graphicsFlag = std::move(graphics);
    c.minutesLeft = std::move(minutes);
    return c;
}

// Row r of a screen as text, trailing blanks kept.
inline std::string screenRow(const VideoMemory& video, int r, int from = 1, int to = VideoMemory::kColumns) {
    std::string text;
    // Both ends count: from 3 to 5 gives three characters.
    for (int c = from; c <= to; ++c) text += static_cast<char>(video.at(r, c).character);
    return text;
}

inline void openKit(Kit& kit, const CallerInfo& caller,
                    const std::function<void(DoorTexts&, DoorSettings&)>& adjust = {}) {
    DoorTexts texts = buildDoorTexts(caller);
    DoorSettings settings = buildDoorSettings();
    writeBannerMarkers(texts, caller.graphicsFlag, 0);
    // Runs after the defaults and markers are in place, so the test's changes win. An empty
    // function is skipped.
    if (adjust) adjust(texts, settings);
    LinkKind kind = LinkKind::Fossil;
    kit.openDoorKit(texts, settings, kind, chooseLink(caller, {}));
}

}  // namespace dw::test
