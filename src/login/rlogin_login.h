#pragma once
// The login of a door server's caller: a BBS the server trusts sent him by
// rlogin and vouches for his name, so no password is asked. A player is his
// BBS and his name: "Ann" of two BBSes are two players, each with a lock of
// his own, and each BBS's players play in that BBS's own folder (BBSES/TAG
// under the server's), on its own score file and bulletins.
#include <string>
#include <string_view>

#include "login/caller_login.h"
#include "platform/platform.h"
#include "term/terminal.h"

namespace dw {

inline constexpr const char* kBbsFolders = "BBSES";

// The player's key: the BBS's tag, then his name's key.
std::string bbsPlayerKey(std::string_view tag, std::string_view name);

class RloginLogin {
public:
    RloginLogin(Terminal& term, Platform& machine) : term_(term), machine_(machine) {}

    LoginResult run();

private:
    LoginResult refuse(std::string_view message, std::string logLine);

    Terminal& term_;
    Platform& machine_;
};

}  // namespace dw
