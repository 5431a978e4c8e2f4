#include "door/drop_file_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "door/drop_file_fields.h"
#include "door/drop_file_kind.h"
#include "door/drop_file_shift.h"
#include "door/drop_file_speeds.h"
#include "door/file_exists.h"
#include "door/text_file.h"
#include "text/decimal_value.h"
#include "text/text_lines.h"
#include "text/upper_case.h"

namespace dw {
namespace {

constexpr std::size_t kPcBoardBlock = 127;

// The lines of a text drop file, numbered from 1 as the formats number them.
class Lines {
public:
    explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    const std::string& operator()(std::size_t number) const { return lines_[number - 1]; }
    std::size_t count() const { return lines_.size(); }
    // Line number when the file has it and it is not blank.
    std::optional<std::string> given(std::size_t number) const {
        if (number > count() || trimmedBlanks(lines_[number - 1]).empty()) return std::nullopt;
        return lines_[number - 1];
    }

private:
    std::vector<std::string> lines_;
};

std::string lastCharacter(const std::string& text) { return text.empty() ? "" : text.substr(text.size() - 1); }
std::string flagIf(bool set) { return set ? "1" : ""; }

// What a kind's reader is told besides the lines.
struct Reading {
    bool aliasName = false;  // the alias line, where the kind has one, names the player
};

// One reader per text kind: which line fills which field.
void readDorinfo(const Lines& line, CallerInfo& c, Reading) {
    c.portText = lastCharacter(line(4));
    c.baudText = line(5);
    c.userName = joinedName(line(7), line(8));
    c.graphicsFlag = line(10);
    c.minutesLeft = line(12);
}

void readDoorSys(const Lines& line, CallerInfo& c, Reading reading) {
    c.portText = line(1).size() >= 4 ? line(1).substr(3, 1) : "";
    c.baudText = line(2) + " Baud";
    c.userName = line(10);
    if (reading.aliasName) c.userName = line.given(36).value_or(c.userName);
    c.minutesLeft = line(19);
    c.graphicsFlag = flagIf(line(20) == "GR" || line(20) == "RIP");
}

void readInfoBbs(const Lines& line, CallerInfo& c, Reading) {
    c.userName = line(1);
    c.baudText = line(2);
    c.portText = line(5) == "TRUE" ? "0" : line(3);
    c.minutesLeft = line(7);
    c.graphicsFlag = flagIf(line(8) == "TRUE");
}

void readCallInfo(const Lines& line, CallerInfo& c, Reading) {
    c.userName = line(1);
    c.baudText = callInfoSpeed(line(2), line.count() >= 31 ? line(31) : "");
    c.minutesLeft = line(5);
    c.graphicsFlag = flagIf(line(6) != "MONO");
    c.portText = line(28) == "LOCAL" ? "0" : lastCharacter(line(29));
}

void readSfDoors(const Lines& line, CallerInfo& c, Reading) {
    c.userName = line(2);
    // No speed, as where the writer left its line out, is no " Baud" either.
    c.baudText = line(5).empty() ? "" : line(5) + " Baud";
    c.portText = line(6);
    c.minutesLeft = line(7);
    c.graphicsFlag = flagIf(line(10) == "TRUE");
}

void readChainTxt(const Lines& line, CallerInfo& c, Reading reading) {
    c.userName = line(3);
    if (reading.aliasName) c.userName = line.given(2).value_or(c.userName);
    c.graphicsFlag = line(14);
    c.minutesLeft = std::to_string(nearestInteger(decimalValue(line(16))) / 60);
    c.baudText = line(20);
    c.portText = line(21);
}

// DOOR32.SYS: a comm type (0 local, 1 serial, 2 telnet) and a handle; a
// handle below 3 means the caller is on standard input and output.
void readDoor32(const Lines& line, CallerInfo& c, Reading reading) {
    const std::int32_t commType = nearestInteger(decimalValue(line(1)));
    const std::int32_t handle = nearestInteger(decimalValue(line(2)));
    c.baudText = line(3) + " Baud";
    c.userName = line(6);
    if (reading.aliasName) c.userName = line.given(7).value_or(c.userName);
    c.minutesLeft = line(9);
    const std::int32_t emulation = nearestInteger(decimalValue(line(10)));
    c.graphicsFlag = emulation >= 0 && emulation <= 2 ? std::to_string(emulation) : "1";
    c.telnetLink = commType == 2;
    if (handle >= 3) c.socketHandle = handle;
    if (commType == 0) {
        c.portText = "0";
        return;
    }
    c.portText = handle >= 3 ? std::to_string(handle) : "1";
    c.link = handle >= 3 ? LinkRequest{LinkRequest::Kind::Descriptor, handle, commType == 2, {}}
                         : LinkRequest{LinkRequest::Kind::StandardIo, 0, false, {}};
}

struct TextKind {
    DropFileKind kind;
    std::size_t linesNeeded;
    void (*read)(const Lines&, CallerInfo&, Reading);
};

// CHAIN.TXT's last line read is 21; its writers end it anywhere from line 30.
constexpr TextKind kTextKinds[] = {
    {DropFileKind::Dorinfo, 12, readDorinfo}, {DropFileKind::DoorSys, 20, readDoorSys},
    {DropFileKind::InfoBbs, 9, readInfoBbs},  {DropFileKind::CallInfo, 29, readCallInfo},
    {DropFileKind::SfDoors, 11, readSfDoors}, {DropFileKind::ChainTxt, 21, readChainTxt},
    {DropFileKind::Door32, 11, readDoor32},
};

// The file's lines, each up to its first NUL, with the line a writer left
// out put back empty.
std::vector<std::string> fieldLines(DropFileKind kind, std::string_view bytes) {
    std::vector<std::string> lines = splitTextLines(bytes);
    for (std::string& line : lines) line.erase(upToNul(line).size());
    if (const std::optional<std::size_t> missing = missingLine(kind, lines)) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*missing - 1), std::string());
    }
    return lines;
}

std::int16_t littleEndianInt16(std::string_view two) {
    const auto low = static_cast<unsigned char>(two[0]);
    const auto high = static_cast<unsigned char>(two[1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

// PCBOARD.SYS is a binary block with its fields at fixed offsets.
bool readPcBoard(std::string_view bytes, CallerInfo& c) {
    if (bytes.size() < kPcBoardBlock) return false;
    c.graphicsFlag = flagIf(bytes[11] == 'Y');
    c.baudText = pcBoardSpeed(bytes.substr(13, 5), bytes.substr(18, 5));
    c.userName = withoutTrailingBlanks(upToNul(bytes.substr(84, 25)));
    c.minutesLeft = std::to_string(littleEndianInt16(bytes.substr(109, 2)));
    c.portText = std::string(1, bytes[125]);
    return true;
}

// Fills the caller's fields from the file's bytes; false when it is too short.
bool readFields(DropFileKind kind, std::string_view bytes, Reading reading, CallerInfo& c) {
    if (kind == DropFileKind::PcBoard) return readPcBoard(bytes, c);
    for (const TextKind& text : kTextKinds) {
        if (text.kind != kind) continue;
        const Lines lines(fieldLines(kind, bytes));
        if (lines.count() < text.linesNeeded) return false;
        text.read(lines, c, reading);
        return true;
    }
    return false;
}

CallerInfo localCaller() {
    return CallerInfo{"No file Name", DropFileKind::Local, "Unknown", "Nowhere", "0 BAUD,N,8,1", "0", "1", "20", {}};
}

}  // namespace

DropFileResult readCallerInfo(Platform& platform, const CommandTail& tail, const DoorOptions& options) {
    if (tail.dropFilePath.empty()) return {localCaller(), {}};

    CallerInfo caller;
    caller.dropFilePath = upperCase(tail.dropFilePath);
    const DropFileResult failed{std::nullopt,
                                "ERROR: " + caller.dropFilePath + " not found or BBS type not recognized."};
    if (!fileExists(platform, tail.dropFilePath)) return failed;
    caller.dropFileKind = recogniseDropFile(caller.dropFilePath);
    if (caller.dropFileKind == DropFileKind::Unrecognised) return failed;

    // Linux names are case-sensitive, so the file is opened by the name as given.
    const std::optional<std::string> bytes = readTextFile(platform, tail.dropFilePath);
    if (!bytes || !readFields(caller.dropFileKind, *bytes, Reading{options.aliasName}, caller)) return failed;
    caller.minutesLeft = minutesAtMost(caller.minutesLeft, options.mostDropFileMinutes);
    if (options.noAvatar && caller.graphicsFlag >= "2") caller.graphicsFlag = "1";
    return {caller, {}};
}

}  // namespace dw
