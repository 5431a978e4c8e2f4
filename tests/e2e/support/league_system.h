#pragma once
// One system of a league for the end-to-end tests: a node folder with the
// door's files, LEAGUE.CFG, its key and binkd's own config and folders,
// binkd started on a loopback port the test picked and stopped by PID.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/harness.h"

namespace dw::e2e {

inline constexpr const char* kBinkd = "/usr/sbin/binkd";
inline constexpr const char* kLeagueName = "Pipe League";
inline constexpr const char* kHubAddress = "21:1/100";

// A free TCP port on 127.0.0.1 (bound and let go, so taken by nobody now).
int freeLoopbackPort();

// What a program printed on standard output and standard error, after it ended.
struct ProgramRun {
    std::optional<int> status;
    std::string out;
    std::string errors;
};
ProgramRun runToEnd(const std::vector<std::string>& command, const std::string& folder,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));

class LeagueSystem {
public:
    // A member (hub false) or the hub; port is where its binkd listens.
    LeagueSystem(std::string address, std::string bbsName, bool hub, int port);
    ~LeagueSystem();

    NodeFolder& node() { return node_; }
    const std::string& address() const { return address_; }
    const std::string& publicKey() const { return publicKey_; }
    std::string path(const std::string& name) const { return node_.pathOf(name); }

    // The league file, naming hubKey (empty on the hub itself).
    void writeLeagueFile(const std::string& hubKey);
    // binkd.conf: the README's whole binkd.cfg of a member or of the hub,
    // in this system's folders, listening on loopback only; links are the
    // hub (a member) or the README's two members (the hub). extra lines go
    // at its end.
    void writeBinkdConfig(const std::vector<const LeagueSystem*>& links, const std::string& extra = "");

    // The daemon, listening; stopped by PID in stopDaemon() and the
    // destructor. False when it did not come up (its port was taken).
    bool startDaemon();
    // What the last daemon started wrote to standard error.
    std::string daemonErrors() const;
    void setPort(int port) { port_ = port; }
    void stopDaemon();
    // SIGKILL to the daemon and its sessions at once, as a crash would.
    void killDaemon();
    harness::ChildProcess* daemon() { return daemon_.get(); }
    // One poll of the hub (binkd -p -P), to its end; what its exec runs
    // logs to the returned errors.
    ProgramRun pollHub();
    // The same poll started and left running, stopped by its PID.
    std::unique_ptr<harness::ChildProcess> startPoll();

private:
    NodeFolder node_;
    std::string address_;
    std::string bbsName_;
    bool hub_;
    int port_;
    std::string publicKey_;
    std::unique_ptr<harness::ChildProcess> daemon_;
};

}  // namespace dw::e2e
