// The configuration reader on any DUCTW.CFG, and where its texts end up:
// the bulletins written at its paths and the goodbye with its greeting,
// BBS name and colour codes: each bulletin written is the score board's
// lines, and the goodbye names the BBS when its texts are plain.
#include <algorithm>
#include <cstdint>
#include <string>

#include "door/door_exit.h"
#include "door/game_config.h"
#include "door/supervisor.h"
#include "fuzz_input.h"
#include "line_ends.h"
#include "repeat_limits.h"
#include "screens/bulletins.h"
#include "screens/goodbye.h"
#include "screens/score_board.h"
#include "support/open_kit.h"

namespace {

// Letters, digits, blanks and punctuation, no colour code: shown as it is.
bool plainText(const std::string& text) {
    return text.find('@') == std::string::npos &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Row 11 of the goodbye: "Returning you to " and the BBS name, as far as row 11 reaches.
bool goodbyeNames(const dw::VideoMemory& screen, const std::string& bbsName) {
    const std::string row = dw::test::screenRow(screen, 11);
    const std::string wanted = ("Returning you to " + bbsName).substr(0, row.size());
    return row.compare(0, wanted.size(), wanted) == 0;
}

}  // namespace

// First byte: bit 0 sets the day to Christmas Eve (the holiday greeting);
// the rest: the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const bool christmasEve = (input.byte() & 1) != 0;
    test::SimulatedPlatform machine(DateTime{2026, 12, christmasEve ? 24 : 17, 10, 0, 0, 0});
    machine.files[kDefaultConfigPath] = input.rest();

    const ConfigResult result = readGameConfig(machine, configPathFor(""));
    fuzz::require(result.config.has_value() != !result.errorLine.empty());
    if (!result.config) {
        fuzz::require(result.errorLine == "ERROR: DUCTW.CFG has fewer than 11 lines.");
        return 0;
    }
    const GameConfig& config = *result.config;
    fuzz::require(config.gamesPerTurn <= kMostGamesPerTurn && config.turnsPerCall <= kMostTurnsPerCall);

    Kit kit(machine);
    Supervisor supervisor(kit);
    kit.setSupervision(&supervisor);
    test::openKit(kit, test::remoteCaller());
    kit.setLocalRepeatLimits(fuzz::kRepeatLimits);
    VisitRecords records;
    records.calendar = visitCalendar(machine.now());
    records.table = blankTable(records.calendar.thisWeekStart, records.calendar.visitNow);
    const BulletinsWritten written = writeBulletins(kit, config, records);
    if (!written.failed) {
        for (const std::string& path : {config.asciiBulletinPath, config.ansiBulletinPath}) {
            fuzz::require(bulletinOff(path) || fuzz::crLfLines(machine.files[path]) == kScoreBoardLines);
        }
    }
    try {
        sayGoodbye(kit, supervisor, config);
    } catch (const DoorExit&) {
    }
    kit.present();
    // Only where the greeting printed before it is plain too: an AVATAR
    // pattern in it reads on into the texts after it, as a terminal would.
    const bool plainGoodbye = plainText(config.bbsName) && plainText(config.greetingName);
    fuzz::require(!plainGoodbye || goodbyeNames(machine.presentedScreen(), config.bbsName));
    return 0;
}
