/*
 * Sets up one league system in its own node folder and runs binkd there. The constructor makes the
 * folders and the key pair, so a hub must be constructed before its public key can go into a
 * member's league file. The league file and binkd.conf are written next, and only then can the
 * daemon or a poll start. A member's binkd.conf holds the hub's port as it was when written, so a
 * new hub port means writing the configs again. Programs are signalled by process group, which
 * takes in the sessions binkd starts.
 */
#include "support/league_system.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "league/ftn_address.h"
#include "support/door_run.h"

namespace dw::e2e {

namespace {

// A missing file gives an empty string, which lets startDaemon look into a log that binkd has not
// created yet.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The README's code block that starts with firstLine, without its indent.
std::string readmeBinkdConfig(const std::string& firstLine) {
    const std::string readme = fileText(DW_README);
    // The added newline makes firstLine match only up to the end of its line, not as the beginning
    // of a longer one.
    const std::size_t at = readme.find(firstLine + "\n");
    if (at == std::string::npos) throw std::runtime_error("the README has no block that starts with " + firstLine);
    // Back to the start of that line. What stands between there and firstLine is the indent that
    // every line of the block must share.
    const std::size_t start = readme.rfind('\n', at) + 1;
    const std::string indent = readme.substr(start, at - start);
    std::string config;
    // The block ends at the first line without the indent, which includes a fully empty line, or
    // at one indented deeper.
    for (std::size_t line = start; readme.compare(line, indent.size(), indent) == 0 && readme[line + indent.size()] != ' ';) {
        const std::size_t end = readme.find('\n', line);
        // Copies the line without its indent but with its newline: for a line at 100 with indent 4
        // and its end at 120, 17 characters from 104 on.
        config += readme.substr(line + indent.size(), end + 1 - line - indent.size());
        line = end + 1;
    }
    return config;
}

// The search goes on behind the inserted text, so a replacement that contains what it replaces,
// such as 21:1/101 by itself, does not loop. from must not be empty, as an empty string is found
// everywhere.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// Binds to port 0, for which the kernel picks a free port, and asks which it was. Another program
// can take it once the socket is closed, so startDaemon can still fail on it.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("no loopback port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

// Output goes to files rather than pipes, so a program that prints a lot never blocks on an unread
// pipe. When the timeout passes, status stays empty and the output so far is still returned.
ProgramRun runToEnd(const std::vector<std::string>& command, const std::string& folder,
                    std::chrono::milliseconds timeout) {
    static int serial = 0;
    // Process id and serial number keep runs in one folder apart: the second run of process 1234
    // uses .run1234-2.out and .run1234-2.err.
    const std::string stem = folder + "/.run" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    const int out = ::open((stem + ".out").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Launch launch;
    launch.command = command;
    launch.folder = folder;
    launch.console = false;
    launch.standardIo = out;
    launch.errorPath = stem + ".err";
    ProgramRun run;
    {
        harness::ChildProcess child(launch);
        const auto giveUp = std::chrono::steady_clock::now() + timeout;
        // The status is asked before the clock, so a program that has ended by the last check
        // still gets its status.
        while (!(run.status = child.poll()) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A program still running here is killed by PID, with the
        // processes it started (binkd's sessions) in its own group.
        if (!run.status) ::kill(-child.pid(), SIGKILL);
    }
    ::close(out);
    run.out = fileText(stem + ".out");
    run.errors = fileText(stem + ".err");
    ::unlink((stem + ".out").c_str());
    ::unlink((stem + ".err").c_str());
    return run;
}

LeagueSystem::LeagueSystem(std::string address, std::string bbsName, bool hub, int port)
    : address_(std::move(address)), bbsName_(std::move(bbsName)), hub_(hub), port_(port) {
    if (!hub_) writeSampleConfig(node_);
    // mkdir makes one level at a time, so "bink" has to come before the folders inside it.
    for (const char* folder : {"in", "out", "bink", "bink/outbound", "bink/temp", "bink/nonsecure"}) {
        ::mkdir(node_.pathOf(folder).c_str(), 0755);
    }
    const ProgramRun keygen = runToEnd({kDoorProgram, "--league-keygen", "LEAGUE.KEY"}, node_.path());
    const std::size_t at = keygen.out.find("public key: ");
    if (at == std::string::npos) throw std::runtime_error("--league-keygen said: " + keygen.out + keygen.errors);
    // The label "public key: " is 12 characters long; the key runs from there to the end of the
    // line. With the label at 0 and the newline at 56, that is 44 characters.
    publicKey_ = keygen.out.substr(at + 12, keygen.out.find('\n', at) - at - 12);
}

LeagueSystem::~LeagueSystem() { stopDaemon(); }

// The relative names are those the constructor made in the node folder: out, in and LEAGUE.KEY.
// Only members get bulletin files.
void LeagueSystem::writeLeagueFile(const std::string& hubKey) {
    std::string text = "# " + bbsName_ + "\nleague = " + std::string(kLeagueName) + "\nbbs = " + bbsName_ +
                       "\naddress = " + address_ + "\nhub = " + kHubAddress + "\n";
    if (!hubKey.empty()) text += "hub-key = " + hubKey + "\n";
    text += "outbound = out\ninbound = in\nsecret-key = LEAGUE.KEY\n";
    if (!hub_) text += "ascii-bulletin = LEAGUE.ASC\nansi-bulletin = LEAGUE.ANS\n";
    node_.write("LEAGUE.CFG", text);
}

void LeagueSystem::writeBinkdConfig(const std::vector<const LeagueSystem*>& links, const std::string& extra) {
    // The README's whole file, with this system's folders, ports and names.
    const std::string root = node_.path();
    std::string text;
    std::vector<std::pair<std::string, std::string>> places;
    if (hub_) {
        text = readmeBinkdConfig("# /etc/binkd/binkd.cfg of the hub 21:1/100, whole");
        // The longer paths come first. If the bare folder were replaced before them, "partial" and
        // "nonsecure" would no longer match and would point to folders that do not exist here.
        places = {{"/var/spool/ftn/league/partial", root + "/bink/temp"},
                  {"/var/spool/ftn/league/nonsecure", root + "/bink/nonsecure"},
                  {"/var/spool/ftn/league/", root + "/"}};
        // The hub's text keeps the README's member addresses unreplaced, so the links must be
        // exactly these two, in this order.
        if (links.size() != 2 || links[0]->address_ != "21:1/101" || links[1]->address_ != "21:1/102") {
            throw std::runtime_error("the README's hub links 21:1/101 and 21:1/102");
        }
    } else {
        // The README describes 21:1/101, and the pairs turn it into this member: for 21:1/102 the
        // password becomes PASSWORD-102. links.at(0) must be the hub, whose current port goes in;
        // an empty list throws.
        text = readmeBinkdConfig("# /etc/binkd/binkd.cfg of the member 21:1/101, whole");
        places = {{"/var/spool/ftn/ductwright/partial", root + "/bink/temp"},
                  {"/var/spool/ftn/ductwright/nonsecure", root + "/bink/nonsecure"},
                  {"/var/spool/ftn/ductwright/", root + "/"},
                  {"/srv/bbs/doors/ductwright/", root + "/"},
                  {"hub.example.net:24554", "127.0.0.1:" + std::to_string(links.at(0)->port_)},
                  {"21:1/101", address_},
                  {"PASSWORD-101", "PASSWORD-" + address_.substr(address_.rfind('/') + 1)},
                  {"Alpha BBS", bbsName_}};
    }
    places.insert(places.end(), {{"/var/spool/ftn/outb", root + "/bink/outbound"},
                                 {"/var/log/binkd/binkd", root + "/bink/binkd.log"},
                                 {"/run/ftn/binkd.pid", root + "/bink/binkd.pid"},
                                 {"/usr/games/ductwright", kDoorProgram}});
    // Pairs are applied in list order, each to the text the earlier ones left.
    for (const auto& [from, to] : places) replaceAll(text, from, to);
    // Loopback only, on the port the test picked; the daemon's look at its
    // outbound, which clears stale busy flags, every second, not every minute.
    text += "bindaddr 127.0.0.1\nlisten 127.0.0.1:" + std::to_string(port_) + "\nrescan-delay 1\n" + extra;
    node_.write("binkd.conf", text);
}

bool LeagueSystem::startDaemon() {
    // An earlier daemon would still hold the port, and its log, removed next, would already
    // contain the line that counts as listening.
    stopDaemon();
    ::unlink(node_.pathOf("bink/binkd.log").c_str());
    Launch launch;
    launch.command = {kBinkd, "-C", node_.pathOf("binkd.conf")};  // as Debian's service runs it
    launch.folder = node_.path();
    launch.console = false;
    launch.errorPath = node_.besidePath("binkd-daemon.err");
    daemon_ = std::make_unique<harness::ChildProcess>(launch);
    // Listening once its log says so; a port taken meanwhile ends it.
    for (int k = 0; k < 500; ++k) {
        if (fileText(node_.pathOf("bink/binkd.log")).find("servmgr listen on") != std::string::npos) return true;
        // A daemon that has ended cannot come up any more, so the rest of the five seconds (500
        // times 10 ms) is not waited out.
        if (daemon_->poll()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Also clears daemon_, so the caller can set another port, write the configs again and retry.
    stopDaemon();
    return false;
}

// The file lies beside the node folder and outlives the daemon, so it can be read after a failed
// start.
std::string LeagueSystem::daemonErrors() const { return fileText(node_.besidePath("binkd-daemon.err")); }

// The group gets SIGKILL before stopDaemon could send its SIGTERM, so binkd has no chance to tidy
// up. stopDaemon then collects the ended process.
void LeagueSystem::killDaemon() {
    if (daemon_) ::kill(-daemon_->pid(), SIGKILL);
    stopDaemon();
}

// Asks with SIGTERM, waits up to three seconds (300 times 10 ms), then kills what is left of the
// group. Does nothing without a daemon, so repeated calls and the destructor need no check.
void LeagueSystem::stopDaemon() {
    if (!daemon_) return;
    if (!daemon_->poll()) ::kill(-daemon_->pid(), SIGTERM);
    for (int k = 0; k < 300 && !daemon_->poll(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Its session processes share its group, whose id is its PID.
    ::kill(-daemon_->pid(), SIGKILL);
    daemon_.reset();
}

// Blocks until binkd ends or runToEnd's default 30 seconds pass, in which case the status is
// empty. binkd.conf must have been written before.
ProgramRun LeagueSystem::pollHub() {
    return runToEnd({kBinkd, "-p", "-P", kHubAddress, node_.pathOf("binkd.conf")}, node_.path());
}

// The caller owns the process and should let it go before this system, in whose folder it runs.
// Its errors go to poll.err beside the node folder, not into a ProgramRun.
std::unique_ptr<harness::ChildProcess> LeagueSystem::startPoll() {
    Launch launch;
    launch.command = {kBinkd, "-p", "-P", kHubAddress, node_.pathOf("binkd.conf")};
    launch.folder = node_.path();
    launch.console = false;
    launch.errorPath = node_.besidePath("poll.err");
    return std::make_unique<harness::ChildProcess>(launch);
}

}  // namespace dw::e2e
