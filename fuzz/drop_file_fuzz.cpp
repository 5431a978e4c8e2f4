// The drop-file reader on any bytes, for each of the eight kinds, and what
// start-up does next with the fields: the proper-cased name, the kit's
// tables and the link start with its status line, whose fields keep their
// places on row 25.
#include <algorithm>
#include <cstdint>
#include <string>

#include "door/door_tables.h"
#include "door/drop_file_reader.h"
#include "door/link_choice.h"
#include "fuzz_input.h"
#include "support/open_kit.h"
#include "support/simulated_platform.h"
#include "term/kit.h"
#include "text/proper_case.h"
#include "text/text_integer.h"
#include "text/upper_case.h"

namespace {

struct Kind {
    const char* path;
    dw::DropFileKind kind;
};

constexpr Kind kKinds[] = {
    {"/bbs/DORINFO1.DEF", dw::DropFileKind::Dorinfo}, {"/bbs/DOOR.SYS", dw::DropFileKind::DoorSys},
    {"/bbs/INFO.BBS", dw::DropFileKind::InfoBbs},     {"/bbs/CALLINFO.BBS", dw::DropFileKind::CallInfo},
    {"/bbs/SFDOORS.DAT", dw::DropFileKind::SfDoors},  {"/bbs/CHAIN.TXT", dw::DropFileKind::ChainTxt},
    {"/bbs/PCBOARD.SYS", dw::DropFileKind::PcBoard},  {"/bbs/DOOR32.SYS", dw::DropFileKind::Door32},
};

// The sysop's options from the first byte's high bits.
dw::DoorOptions optionsOf(std::uint8_t bits) {
    constexpr int kMostMinutes[] = {1440, 25, 1, 60};
    dw::DoorOptions options;
    options.aliasName = (bits & 0x08) != 0;
    options.noAvatar = (bits & 0x10) != 0;
    options.mostDropFileMinutes = kMostMinutes[(bits >> 5) & 3];
    return options;
}

// Row 25 within its 80 columns: the caller's name from column 2 up to the
// connection field, the connection from its column up to the minutes at 72.
bool statusFieldsInPlace(const dw::Kit& kit, const dw::VideoMemory& screen) {
    using namespace dw;
    const std::string row = test::screenRow(screen, 25);
    const int connection = kit.settings().connectionColumn();
    const std::string& link = kit.localMode() ? kit.texts().localMode() : kit.texts().baudText();
    const auto field = [&row](int column, std::size_t width) { return row.substr(column - 1, width); };
    const std::string& name = kit.texts().userName();
    const std::size_t nameRoom = static_cast<std::size_t>(connection - 2);
    const std::size_t linkRoom = static_cast<std::size_t>(72 - connection);
    return row.size() == VideoMemory::kColumns && field(2, std::min(name.size(), nameRoom)) == name.substr(0, nameRoom) &&
           field(connection, std::min(link.size(), linkRoom)) == link.substr(0, linkRoom);
}

}  // namespace

// First byte: the kind (its low three bits) and the options; the rest: the
// file as the BBS left it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const std::uint8_t first = input.byte();
    const Kind& kind = kKinds[first % std::size(kKinds)];
    const DoorOptions options = optionsOf(first);
    test::SimulatedPlatform machine;
    machine.files[kind.path] = input.rest();

    DropFileResult result = readCallerInfo(machine, splitCommandTail(kind.path), options);
    fuzz::require(result.caller.has_value() != !result.errorLine.empty());
    if (!result.caller) {
        fuzz::require(result.errorLine == "ERROR: " + upperCase(kind.path) + " not found or BBS type not recognized.");
        return 0;
    }
    CallerInfo& caller = *result.caller;
    fuzz::require(caller.dropFileKind == kind.kind);
    fuzz::require(integerValue(caller.minutesLeft) <= options.mostDropFileMinutes);
    fuzz::require(!options.noAvatar || caller.graphicsFlag < "2");
    caller.userName = properCaseName(caller.userName);

    DoorTexts texts = buildDoorTexts(caller);
    writeBannerMarkers(texts, caller.graphicsFlag, 0);
    Kit kit(machine);
    LinkKind linkKind = LinkKind::Fossil;
    kit.openDoorKit(texts, buildDoorSettings(), linkKind, chooseLink(caller, {}));
    kit.clockCheck();
    kit.present();
    fuzz::require(statusFieldsInPlace(kit, machine.presentedScreen()));
    return 0;
}
