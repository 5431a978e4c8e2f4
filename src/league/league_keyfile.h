#pragma once
// A BBS's key pair on disk: the secret key alone in a new file of mode
// 0600 (never over an existing one), the public key handed to the hub.
#include <string>

#include "platform/node_files.h"

namespace dw {

// The public key as text for the hub's sysop; empty with error set when
// the secret key's file cannot be created.
std::string writeLeagueKeyFile(NodeFiles& files, const std::string& path, std::string& error);

}  // namespace dw
