// The configuration reader on any DUCTW.CFG, and where its texts end up:
// the bulletins written at its paths and the goodbye with its greeting,
// BBS name and colour codes.
#include <cstdint>
#include <string>

#include "door/door_exit.h"
#include "door/game_config.h"
#include "door/supervisor.h"
#include "fuzz_input.h"
#include "repeat_limits.h"
#include "screens/bulletins.h"
#include "screens/goodbye.h"
#include "support/open_kit.h"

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
    kit.screen.setRepeatLimits(fuzz::kRepeatLimits);
    VisitRecords records;
    records.calendar = visitCalendar(machine.now());
    records.table = blankTable(records.calendar.thisWeekStart, records.calendar.visitNow);
    writeBulletins(kit, config, records);
    try {
        sayGoodbye(kit, supervisor, config);
    } catch (const DoorExit&) {
    }
    return 0;
}
