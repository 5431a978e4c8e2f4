#pragma once
// The players who log in without a BBS: DUCTW.USR beside DUCTW.DAT, one line
// "Name<TAB>hash" a player, the name as the score board shows it and the
// password's salted hash. Names match whatever their case, so one player's
// row on the score board cannot be taken by another's spelling of it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace dw {

inline constexpr const char* kUsersFileName = "DUCTW.USR";
// Its own lock: a login does not wait for a node saving its scores.
inline constexpr const char* kUsersLockName = "DUCTW.ULK";

// The hash on name's line of the file's contents, if it has one.
std::optional<std::string> storedHash(std::string_view contents, std::string_view name);

class UsersFile {
public:
    explicit UsersFile(Platform& platform) : platform_(platform) {}

    enum class Lookup {
        Known,       // the name has a line; hash holds it
        New,         // no line for the name (or no file yet)
        Unreadable,  // the file is there but cannot be read: nobody may register
    };
    struct Found {
        Lookup lookup = Lookup::New;
        std::string hash;
    };
    Found find(std::string_view name);

    enum class Added {
        Added,   // the line is in the file
        Taken,   // another node registered the name first
        Failed,  // the lock or the write failed; the file is as it was
    };
    // Adds name's line under the lock, with the file read again first.
    Added add(std::string_view name, std::string_view hash);

private:
    std::optional<std::string> contents();

    Platform& platform_;
};

}  // namespace dw
