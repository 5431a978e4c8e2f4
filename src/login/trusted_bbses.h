#pragma once
// The BBSes a door server trusts to send it their callers, from the file
// the sysop keeps (DUCTW.BBS in the server's folder), one line a BBS:
//
//     TAG | the BBS's name | 192.0.2.10 198.51.100.0/24 2001:db8:7::/48
//     TAG | the BBS's name | SSH account dw-tag
//
// A tag is 1 to 8 letters and digits. Blank lines and lines starting with
// '#' say nothing. The file is read afresh for each connection, so a line
// the sysop takes out shuts its BBS out from the next call on.
#include <string>
#include <string_view>
#include <vector>

#include "platform/trusted_proxies.h"

namespace dw {

inline constexpr const char* kTrustedBbsesName = "DUCTW.BBS";
inline constexpr std::size_t kMostTagLength = 8;

struct TrustedBbs {
    std::string tag;  // upper case
    std::string name;
    TrustedProxies addresses;
    std::string sshAccount;  // empty: the BBS calls from its addresses
};

struct TrustedBbsList {
    std::vector<TrustedBbs> bbses;
    std::vector<std::string> problems;  // each line that could not be used, for the sysop's log
};

TrustedBbsList parseTrustedBbses(std::string_view text);

// What a connection from address, made by sshAccount where it came from
// this machine (sshd's child of that account, for a tunnel), that named
// serverUser in its handshake is vouched for. A BBS listed by its SSH
// account is that account's alone; one listed by addresses is theirs.
struct Vouching {
    bool vouched = false;
    std::string tag;      // the BBS's tag, upper case
    std::string bbsName;  // as the file names it
    std::string name;     // the caller's name as the BBS sent it, the tag taken off
    std::string logLine;  // why not, when not vouched
};

// The tag comes as "[TAG]name" or as "TAGname"; a name without the tag
// takes the tag of the BBS the address belongs to. The tag must be one of
// the BBSes the address (or SSH account) belongs to.
Vouching vouchFor(const TrustedBbsList& list, std::string_view address, std::string_view sshAccount,
                  std::string_view serverUser);

}  // namespace dw
