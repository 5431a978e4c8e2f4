// Why e2e: Debian's telnet client negotiates on a real pty over a loopback socket.
// DOOR32.SYS with a telnet socket: Debian's telnet client on a terminal of
// its own, connected over loopback to a relay that, like a BBS, accepts the
// connection, negotiates and hands the socket to the door. The client's
// negotiation must never reach the game as keys.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

#include "support/caller_visit.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/game_screen_reader.h"
#include "support/loopback_listener.h"

namespace dw::e2e {
namespace {

constexpr int kDoorHandle = 9;
// Telnet's commands and options (RFC 854, 857, 858, 1091).
constexpr char kIac = '\xFF', kWill = '\xFB', kDo = '\xFD', kSb = '\xFA', kSe = '\xF0';
constexpr char kEcho = 1, kSuppressGoAhead = 3, kTerminalType = 24, kIs = 0, kSend = 1;
// What the client answers when asked for its terminal type: its TERM, whose
// letters are keys of the game (A is a row).
constexpr const char* kClientTerminal = "ansi";

void sendToClient(int connection, std::string_view bytes) {
    ASSERT_EQ(send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// The bytes waiting on the connection, left there for the door.
std::string peekWaiting(int connection) {
    std::string bytes(4096, '\0');
    const ssize_t got = recv(connection, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// A visit typed at the telnet client, each step waiting for the door's own
// console to show its answer.
class TelnetVisit {
public:
    TelnetVisit(DoorSession& door, DoorSession& client) : door_(door), client_(client) {}

    // Reads both programs' terminals until the door's console shows text.
    void expectConsole(std::string_view text) {
        expect([&] { return door_.console().find(text).has_value(); }, text);
    }
    // Waits for the row prompt with the pipe counter at the number given,
    // the whole picture painted: the console painter leaves the cursor
    // behind the prompt only at the end of a paint.
    void expectRowPrompt(int pipesUsed) {
        const std::string counter = "Pipes Used: " + std::to_string(pipesUsed);
        const auto painted = [&] {
            const VtermScreen& screen = door_.console();
            return screen.text(6, 2, static_cast<int>(counter.size())) == counter &&
                   screen.text(20, 2, 19) == kRowPrompt && screen.cursor() == std::pair{20, 21};
        };
        expect(painted, counter);
    }
    // A kill or a placement: one pipe more used.
    void usePipe(const std::string& keys) {
        client_.typeAtConsole(keys);
        expectRowPrompt(++pipesUsed_);
    }

private:
    void expect(const std::function<bool()>& shown, std::string_view what) {
        const bool seen = door_.waitUntil([&] {
            client_.readWaiting();
            return shown();
        });
        if (!seen) {
            throw std::runtime_error("the console never showed \"" + std::string(what) + "\"\n" +
                                     door_.dumpScreens());
        }
    }

    DoorSession& door_;
    DoorSession& client_;
    int pipesUsed_ = 0;
};

TEST(TelnetE2e, TelnetClientPlaysThroughADoor32Socket) {
    if (access(kTelnetClient, X_OK) != 0) GTEST_SKIP() << kTelnetClient << " is not installed (Debian: telnet)";
    NodeFolder node;
    writeSampleConfig(node);
    LoopbackListener relay;

    Launch clientLaunch;
    // A minus before the port: negotiate as on telnet's own port.
    clientLaunch.command = {kTelnetClient, "--", "127.0.0.1", "-" + std::to_string(relay.port())};
    clientLaunch.folder = node.besidePath("");
    clientLaunch.environment = {{"HOME", node.besidePath("")}, {"TERM", kClientTerminal}};
    DoorSession client(clientLaunch);
    OwnedFd connection = relay.accept(kStepTimeout);
    ASSERT_GE(connection.get(), 0) << client.dumpScreens();

    // As a BBS does: the server echoes and sends no go-ahead, so the client
    // sends every key as it is typed; the terminal type is asked for.
    sendToClient(connection.get(), std::string{kIac, kWill, kEcho, kIac, kWill, kSuppressGoAhead, kIac, kDo,
                                               kTerminalType, kIac, kSb, kTerminalType, kSend, kIac, kSe});
    const std::string answer = std::string{kIac, kSb, kTerminalType, kIs};
    ASSERT_TRUE(client.waitUntil([&] { return peekWaiting(connection.get()).find(answer) != std::string::npos; }))
        << "the client does not negotiate";

    node.write("DOOR32.SYS", door32Sys(2, kDoorHandle, "Ada Lovelace"));
    Launch launch = doorLaunch(node, {"DOOR32.SYS"});
    launch.inherited.push_back({kDoorHandle, connection.get()});
    DoorSession door(launch);
    TelnetVisit visit(door, client);

    visit.expectConsole("Your Choice ?");
    client.typeAtConsole("3");
    visit.expectRowPrompt(0);
    // Asked again at the row prompt: the client answers as the question
    // arrives, ahead of the key typed after it. Had the answer reached the
    // game, its "a" would choose row A and that key would use no pipe; and
    // every later step waits for exactly one pipe more.
    sendToClient(connection.get(), std::string{kIac, kSb, kTerminalType, kSend, kIac, kSe});
    connection.reset();
    visit.usePipe("k");

    const std::optional<StartPipe> start = findStartPipe(door.console());
    ASSERT_TRUE(start.has_value()) << door.dumpScreens();
    for (int killed = 0; !nowPieceIsCross(door.console()); ++killed) {
        ASSERT_LT(killed, 100) << door.dumpScreens();
        visit.usePipe("k");
    }
    visit.usePipe(start->outlet.keys() + "y");
    client.typeAtConsole("xy");
    visit.expectConsole("Play Another One? ");
    EXPECT_EQ(shownLoadScore(door.console()), 25) << door.dumpScreens();

    client.typeAtConsole("n");
    visit.expectConsole("THANKS FOR PLAYING");
    // A key at the console cuts the pauses short; the scores question
    // takes only Y or N, so the caller still answers it.
    door.typeAtConsole(" ");
    visit.expectConsole("WANT TO SEE THE SCORES?");
    client.typeAtConsole("n");
    visit.expectConsole(kGoodbyeText);
    door.typeAtConsole(" ");
    const std::optional<int> status = door.waitForExit();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << doorErrors(node);

    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, "Ada Lovelace", saved));
    EXPECT_EQ(saved.weekScore, 25);
    EXPECT_EQ(modeDifferences(door.process().consoleModeAtStart(), *door.process().consoleMode()), "");
}

}  // namespace
}  // namespace dw::e2e
