#pragma once
// What the kit sets up at link start and reads for the rest of the call.
#include "platform/platform.h"
#include "term/emulation.h"
#include "term/kit_tables.h"

namespace dw {

enum class LinkKind {
    Local = -1,  // no port: local mode
    Fossil = 0,  // the FOSSIL driver (wanted on entry to the link start)
    Uart = 1,    // the kit's own driver
};

struct KitState {
    DoorTexts texts;  // the kit's own copies; the game's tables are not read again
    DoorSettings settings;
    // The minutes the caller is given, from the texts at the kit's opening.
    std::int32_t minutesAllowed = 0;
    Emulation emulation = Emulation::Ascii;
    bool localMode = true;  // no link: start-up chose none for this call
    LinkKind linkKind = LinkKind::Local;
    // Started from the settings table, then changed by the call.
    bool clockRunning = true;  // off while the sysop chats: the time field shows the pause
    bool chatActive = false;
    PcEnvironment environment;
};

}  // namespace dw
