#pragma once
// Whole visits on the simulated machine: one node folder (its files kept
// between calls), a caller per call, the caller's keys typed one each time
// the door waits.
#include <string>
#include <vector>

#include "app/door.h"
#include "records/data_file.h"
#include "support/door_files.h"
#include "support/simulated_platform.h"

namespace dw::test {

struct Node {
    explicit Node(DateTime when = {2026, 12, 17, 10, 0, 0, 0}) : machine(when) {
        machine.files["DUCTW.CFG"] = sampleConfig();
    }

    // Runs one call of JOHN SMITH (or name) typing keys; returns the exit code.
    int call(const std::vector<std::string>& keys, const std::string& name = "JOHN SMITH",
             const std::string& minutes = "60") {
        machine.files["/bbs/DOOR.SYS"] = doorSys(name, minutes, "GR");
        machine.clearCallerReceived();
        for (const std::string& key : keys) machine.callerWhenIdle(key);
        Door door(machine, "/bbs/DOOR.SYS");
        return door.run();
    }

    ScoreTable table() const {
        const auto found = machine.files.find(kDataFileName);
        if (found == machine.files.end()) return {};
        return decodeScoreTable(found->second).value_or(ScoreTable{});
    }

    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        const std::string& all = machine.callerReceived();
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }

    SimulatedPlatform machine;
};

// The keys of one load: pieces at the given cells ("B0"), then X, Y.
inline std::vector<std::string> loadKeys(const std::vector<std::string>& cells) {
    std::vector<std::string> keys;
    for (const std::string& cell : cells) {
        keys.push_back(cell.substr(0, 1));
        keys.push_back(cell.substr(1, 1));
        keys.push_back("y");
    }
    keys.push_back("x");
    keys.push_back("y");
    return keys;
}

// Runs of keys one after another.
inline std::vector<std::string> join(const std::vector<std::vector<std::string>>& runs) {
    std::vector<std::string> keys;
    for (const auto& run : runs) keys.insert(keys.end(), run.begin(), run.end());
    return keys;
}

}  // namespace dw::test
