#pragma once
// A node in login mode on the simulated machine: each call a connection
// with no BBS, the players' store beside it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "login/player_names.h"
#include "login/password_hash.h"
#include "login/player_store.h"
#include "login/users_import.h"
#include "support/visit_run.h"

namespace dw::test {

inline const std::string kLoginStart = "\x1b[0m\x1b[2J\x1b[0m\x1b[2JWelcome to Ductwright.\r\n";

struct LoginNode : Node {
    RegistrationLimits limits;

    // One call in login mode typing keys; the caller's bytes of it are kept.
    int login(const std::vector<std::string>& keys) {
        machine.clearCallerReceived();
        for (const std::string& key : keys) machine.callerWhenIdle(key);
        DoorOptions options;
        options.login = LoginMode::Raw;
        options.callerOnStandardIo = true;
        options.node = 2;
        options.newPlayers = limits;
        Door door(machine, "", options);
        const int code = door.run();
        machine.readyForAnotherCall();
        return code;
    }
    // The caller's bytes up to the first clear of the visit after the login.
    std::string loginBytes() const {
        const std::string& all = machine.callerReceived();
        return all.substr(0, all.find("\x1b[0m\x1b[2J", kLoginStart.size()));
    }
    std::unique_ptr<PlayerStore> store() {
        std::string failure;
        std::unique_ptr<PlayerStore> opened = openPlayerStore(machine, failure);
        EXPECT_NE(opened, nullptr) << failure;
        return opened;
    }
    void addPlayer(const std::string& name, const std::string& password) {
        const StoredPlayer player{nameKey(name), name, hashPassword(password), 0};
        ASSERT_EQ(store()->add(player, "", {0, 0, 1'000'000}), PlayerStore::Added::Added);
    }
    std::optional<StoredPlayer> player(const std::string& name) {
        StoredPlayer found;
        if (store()->find(nameKey(name), found) != PlayerStore::Lookup::Found) return std::nullopt;
        return found;
    }
};

}  // namespace dw::test
