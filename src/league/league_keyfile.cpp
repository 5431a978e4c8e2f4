/*
 * The public key's text is returned only once the secret key's file exists; when that cannot be
 * created, the new pair is dropped.
 */
#include "league/league_keyfile.h"

#include "league/league_keys.h"

namespace dw {

std::string writeLeagueKeyFile(NodeFiles& files, const std::string& path, std::string& error) {
    const LeagueKeyPair pair = makeLeagueKeyPair();
    if (!files.createPrivateFile(path, keyText(pair.secretKey) + "\n")) {
        error = path + " cannot be created (it must not exist yet)";
        return {};
    }
    return keyText(pair.publicKey);
}

}  // namespace dw
