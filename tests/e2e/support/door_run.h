#pragma once
// The door as the tests start it: the built program in a node folder with
// the sample DUCTW.CFG and a drop file, its standard error kept beside.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/harness.h"
#include "support/saved_players.h"

namespace dw::e2e {

inline constexpr const char* kDoorProgram = DW_DOOR_PROGRAM;
inline constexpr bool kSanitizedBuild = DW_SANITIZED_BUILD != 0;

// The sample configuration the project ships, as the node's DUCTW.CFG.
void writeSampleConfig(const NodeFolder& node);
// The door started in the node folder with these arguments, on a console.
Launch doorLaunch(const NodeFolder& node, std::vector<std::string> arguments);
// What the door wrote to standard error (sanitizer reports), for messages.
std::string doorErrors(const NodeFolder& node);
// DOOR32.SYS: comm type (0 local, 1 serial, 2 telnet), handle, the caller.
std::string door32Sys(int commType, int handle, const std::string& name);
// The door's clocks, the wall clock and the monotonic one, run times as
// fast under libfaketime, and so do its waits: two minutes of inactivity
// take seconds. False when libfaketime is missing.
bool runClocksFaster(Launch& launch, int times);
// Where a program is found on PATH, if it is.
std::optional<std::string> findProgram(std::string_view name);

}  // namespace dw::e2e
