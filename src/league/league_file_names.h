#pragma once
// The names the league's files travel under. Every file a BBS writes has
// a name of its own, its sequence in it: binkd deletes a sent file by its
// name, so a save made while the earlier file is being sent must never
// reuse that name. A received file may also carry binkd's rename of a
// name already in the inbound box ("x.dwl.1").
#include <cstdint>
#include <string>

namespace dw {

inline constexpr const char* kLeagueFileExtension = ".dwl";

// "21-1-101-46376-4009123456.dwl": the sender, the week and the sequence.
std::string standingFileName(const std::string& address, std::int64_t week, std::uint64_t sequence);
// "members-21-1-100-4009123456.dwl".
std::string membersFileName(const std::string& hubAddress, std::uint64_t sequence);

// A name ending in .dwl in any case, or binkd's rename of one (.dwl.1, .dwl.23).
bool isLeagueFileName(const std::string& name);
// True for binkd's rename of a league file's name.
bool isRenamedLeagueFileName(const std::string& name);

// True for a standing's name of this version from the BBS at address.
bool isStandingFileOf(const std::string& name, const std::string& address);

// Whether the file called name is an earlier file of the same kind as
// newName (the same sender and week, or the same hub's list) with a lower
// sequence, or one of the names without a sequence of earlier versions:
// a file the new one replaces in an outbound box.
bool supersededBy(const std::string& name, const std::string& newName);

}  // namespace dw
