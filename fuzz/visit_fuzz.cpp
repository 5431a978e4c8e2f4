// A whole call on the simulated machine, driven by a script of timed
// caller bytes, the sysop's keys and line events made from the fuzzer's
// bytes. After the script the sysop presses ESC (leaving any chat) and
// the BBS asks the door to stop; the door must then end, exit 0, close
// the link and leave DUCTW.DAT whole. A door that waits without sleeping
// makes the machine throw, and so does one that outlives the deadline.
#include <cstdint>
#include <string>

#include "app/door.h"
#include "bounded_machine.h"
#include "fuzz_input.h"
#include "records/data_file.h"
#include "support/door_files.h"

namespace {

// The sysop's keys worth pressing: the hot keys, ESC, Enter, arrows.
constexpr dw::LocalKey kSysopKeys[] = {
    {0, 46, true},  {0, 36, true}, {0, 35, true},  {0, 19, true},  {0, 45, true},  {0, 130, true},
    {0, 131, true}, {27, 1, false}, {13, 28, false}, {0, 72, false}, {0, 80, false}, {8, 14, false},
};

// Time the BBS gives the door to end after it asked it to stop.
constexpr std::int64_t kStopGraceMillis = 10 * 60 * 1000;

// The wait before an event: up to 2.49 s in 10 ms steps, or for the last
// six codes 30 s to 3 minutes, long enough for the inactivity and time
// limits. Most events come close together, so most calls end in seconds.
std::int64_t delayMillis(std::uint8_t code) { return code < 250 ? code * 10 : (code - 249) * 30'000; }

// Reads events until the input runs out. Each event: a kind byte, a delay
// byte (delayMillis after the event before), then its own bytes.
std::int64_t scheduleEvents(dw::fuzz::FuzzInput& input, dw::test::SimulatedPlatform& machine) {
    std::int64_t at = 0;
    while (!input.empty()) {
        const std::uint8_t kind = input.byte();
        at += delayMillis(input.byte());
        switch (kind % 8) {
            case 0:
            case 1:
            case 2:
            case 3: machine.callerBytesAt(at, input.take(input.byte() % 32 + 1)); break;
            case 4: {
                const std::uint8_t charCode = input.byte();
                const std::uint8_t scanCode = input.byte();
                machine.localKeyAt(at, dw::LocalKey{charCode, charCode == 0 ? scanCode : std::uint8_t{0},
                                                    (kind & 0x80) != 0});
                break;
            }
            case 5: machine.localKeyAt(at, kSysopKeys[input.byte() % std::size(kSysopKeys)]); break;
            case 6:
                // A flood: one byte many times, as a line noise burst or a paste.
                machine.callerBytesAt(at, std::string(static_cast<std::size_t>(input.byte()) * 16 + 1,
                                                      static_cast<char>(input.byte())));
                break;
            default:
                if (kind & 0x80) machine.carrierDropAt(at);
                else machine.stopRequestAt(at, (kind & 0x40) ? dw::StopRequest::HangUp : dw::StopRequest::Terminate);
                break;
        }
    }
    return at;
}

}  // namespace

// First byte: bit 0 the caller has ANSI, bit 1 the link speaks telnet,
// bits 2-4 the caller's minutes (1 to 8), bit 5 a DUCTW.DAT of an earlier
// week is there; then the events.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const std::uint8_t options = input.byte();
    const std::string minutes = std::to_string(((options >> 2) & 7) + 1);

    fuzz::BoundedMachine machine((options & 2) != 0);
    machine.files["DUCTW.CFG"] = test::sampleConfig();
    machine.files["/bbs/DOOR.SYS"] = test::doorSys("JOHN SMITH", minutes, (options & 1) ? "GR" : "NG");
    if (options & 0x20) {
        ScoreTable old = blankTable(visitCalendar(DateTime{2026, 12, 1, 9, 0, 0, 0}).thisWeekStart, 0);
        old.row(kFirstPlayerRow) = PlayerRecord{nameField("JOHN SMITH"), old.row(1).weekStart, 9000, 4000, 0, "22000000"};
        machine.files[kDataFileName] = encodeScoreTable(old);
    }
    const std::int64_t scriptMillis = scheduleEvents(input, machine);
    const std::int64_t stopAt = scriptMillis + 1000;
    machine.setDeadline(stopAt + kStopGraceMillis);
    machine.localKeyAt(scriptMillis + 500, LocalKey{27, 1, false});
    machine.stopRequestAt(stopAt, StopRequest::HangUp);

    Door door(machine, "/bbs/DOOR.SYS");
    fuzz::require(door.run() == 0);
    fuzz::require(!machine.linkOpen());
    if (const auto found = machine.files.find(kDataFileName); found != machine.files.end()) {
        fuzz::require(decodeScoreTable(found->second).has_value());
    }
    return 0;
}
