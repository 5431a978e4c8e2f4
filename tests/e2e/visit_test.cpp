// Why e2e: each way a BBS starts the door is real descriptors handed to a real process.
// One whole visit, the same keys on each way a BBS can start the door: a
// socket passed as a descriptor, standard input and output, a pseudo-
// terminal of the BBS's own, and the sysop alone at the console. Each link
// adds its own checks along the way through the hooks of VisitLink.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "support/caller_visit.h"
#include "support/door_files.h"
#include "support/door_run.h"
#include "support/door_session.h"
#include "support/marker_shell.h"
#include "support/pty_bbs.h"

namespace dw::e2e {
namespace {

constexpr int kScoreBoardLines = 19;
constexpr const char* kReturning = "Returning you to Ductwright Test BBS";

// The bulletin's lines, CR LF each, as the caller's screen shows them.
std::vector<std::string> bulletinLines(const std::string& bulletin) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bulletin.size()) {
        const std::size_t end = bulletin.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(cp437ToUtf8(std::string_view(bulletin).substr(at, end - at)));
        at = end + 2;
    }
    return lines;
}

// Cells away from the start pipe, its outlet and the cell after that, so
// that what is laid there cannot change the fluid's path.
std::vector<GridCell> cellsOffThePath(const StartPipe& start, std::size_t count) {
    const GridCell beyond{2 * start.outlet.row - start.cell.row, 2 * start.outlet.column - start.cell.column};
    std::vector<GridCell> cells;
    for (const GridCell cell : {GridCell{0, 0}, GridCell{9, 9}, GridCell{0, 9}, GridCell{9, 0}, GridCell{0, 4},
                                GridCell{9, 5}}) {
        if (cell == start.cell || cell == start.outlet || cell == beyond) continue;
        if (cells.size() < count) cells.push_back(cell);
    }
    return cells;
}

// One way of starting the door, and what that link checks at each step of
// the visit. The node folder is the test's; the link starts the door.
class VisitLink {
public:
    explicit VisitLink(NodeFolder& node) : node_(node) {}
    virtual ~VisitLink() = default;
    VisitLink(const VisitLink&) = delete;
    VisitLink& operator=(const VisitLink&) = delete;

    virtual DoorSession& door() = 0;
    virtual VisitSide side() const { return VisitSide::Caller; }
    // The name the day is saved under.
    virtual const char* player() const { return "Ada Lovelace"; }
    // Whether the score board is asked for at the end.
    virtual bool showsScores() const { return true; }
    // Whether the sysop has a console, whose key cuts the goodbye's pauses short.
    virtual bool sysopAtConsole() const { return true; }
    virtual std::optional<int> waitForEnd() { return door().waitForExit(); }
    // What the door said about its end, for failure messages.
    virtual std::string errors() { return doorErrors(node_); }

    virtual void atTheMenu() {}
    virtual void onTheGameScreen() {}
    virtual void afterTheLoad() {}
    virtual void atTheScoreBoard() {}
    virtual void atTheEnd() {}

protected:
    NodeFolder& node_;
};

// DOOR.SYS naming COM5:, the caller's socket passed as descriptor 5: the
// console shows the caller's screen cell by cell along the way.
class SocketLink : public VisitLink {
public:
    explicit SocketLink(NodeFolder& node) : VisitLink(node) {
        writeSampleConfig(node);
        node.write("DOOR.SYS", test::doorSys("Ada Lovelace", "45", "GR", "COM5:"));
        auto [callerEnd, doorEnd] = callerLink();
        Launch launch = doorLaunch(node, {"DOOR.SYS"});
        launch.inherited.push_back({5, doorEnd.get()});
        door_ = std::make_unique<DoorSession>(launch, callerEnd.release());
    }
    DoorSession& door() override { return *door_; }

    void atTheMenu() override {
        EXPECT_EQ(door_->caller().text(19, 30, 17), "    Your Choice ?");
        EXPECT_TRUE(consoleShowsCallerScreen(*door_)) << "at the main menu";
    }
    void onTheGameScreen() override {
        EXPECT_EQ(door_->caller().text(20, 2, 19), kRowPrompt);
        EXPECT_TRUE(consoleShowsCallerScreen(*door_)) << "on the game screen after placements";
    }
    void afterTheLoad() override {
        EXPECT_EQ(door_->caller().text(22, 2, 18), "Play Another One? ");
        EXPECT_TRUE(consoleShowsCallerScreen(*door_)) << "after the leak test";
    }
    void atTheScoreBoard() override;
    void atTheEnd() override {
        EXPECT_EQ(door_->caller().rowText(9), "Local Sysop and Ned Vantrel thanks you for playing Ductwright.");
        const std::optional<std::string> plain = node_.read("DUCTW.ASC");
        const std::optional<std::string> coloured = node_.read("DUCTW.ANS");
        ASSERT_TRUE(plain.has_value() && coloured.has_value());
        EXPECT_EQ(std::regex_replace(*coloured, std::regex("@X[0-9A-F]{2}"), ""), *plain);
        EXPECT_EQ(modeDifferences(door_->process().consoleModeAtStart(), *door_->process().consoleMode()), "");
    }

private:
    std::unique_ptr<DoorSession> door_;
};

// The board the caller sees is the plain bulletin, line for line; the rows
// that tell the visit are pinned as text, since both come from one drawing.
void SocketLink::atTheScoreBoard() {
    EXPECT_TRUE(consoleShowsCallerScreen(*door_)) << "on the score board";
    const std::optional<std::string> plain = node_.read("DUCTW.ASC");
    ASSERT_TRUE(plain.has_value());
    const std::vector<std::string> board = bulletinLines(*plain);
    ASSERT_EQ(board.size(), static_cast<std::size_t>(kScoreBoardLines));
    for (int row = 1; row <= kScoreBoardLines; ++row) {
        std::string line = board[static_cast<std::size_t>(row - 1)];
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(door_->caller().rowText(row), line) << "score board row " << row;
    }
    const std::string bar = "\xE2\x94\x82";  // the board's upright line
    EXPECT_EQ(door_->caller().rowText(2),
              bar + "    Last Week's Champ        D U C T W R I G H T           Highest Score    " + bar);
    EXPECT_EQ(door_->caller().rowText(7), bar + "  Player's Name            " + bar + "  Last On!  " + bar +
                                              "     Scores     " + bar + "No.Days " + bar + " Average " + bar);
    // Ada's row, its date of today aside: one day of 25 points.
    const std::string ada = door_->caller().rowText(9);
    const std::string nameCell = bar + " Ada Lovelace              " + bar;
    const std::string scoreCells = bar + "             25 " + bar + "      1 " + bar + "      25 " + bar;
    EXPECT_EQ(ada.substr(0, nameCell.size()), nameCell) << ada;
    ASSERT_GE(ada.size(), scoreCells.size());
    EXPECT_EQ(ada.substr(ada.size() - scoreCells.size()), scoreCells) << ada;
    EXPECT_EQ(door_->caller().rowText(10).substr(0, nameCell.size()), bar + " No One Yet                " + bar);
}

// A lower-case door.sys with LF line ends that still says COM1:, the
// caller on standard input and output: no terminal anywhere.
class StandardIoLink : public VisitLink {
public:
    explicit StandardIoLink(NodeFolder& node) : VisitLink(node) {
        writeSampleConfig(node);
        std::string doorSys = test::doorSys("Ada Lovelace", "45", "GR", "COM1:");
        std::erase(doorSys, '\r');
        node.write("door.sys", doorSys);
        auto [callerEnd, doorEnd] = callerLink();
        Launch launch = doorLaunch(node, {"door.sys"});
        launch.console = false;
        launch.standardIo = doorEnd.get();
        door_ = std::make_unique<DoorSession>(launch, callerEnd.release());
    }
    DoorSession& door() override { return *door_; }
    bool showsScores() const override { return false; }
    bool sysopAtConsole() const override { return false; }

private:
    std::unique_ptr<DoorSession> door_;
};

// What the sysop's status rows show and a caller must never receive: the
// banner, the connection, the minutes left and the row-25 messages.
constexpr const char* kStatusTexts[] = {
    "Fernbright Doors", "Ductwright v 6.17", "38400 Baud",   " min. ", "Local Mode", "The shell is off",
    " Hanging Up...",   "No Carrier",        "Returning to BBS...",
};

// Where the first UTF-8 sequence of two to four bytes starts: what a
// console painter would have made of the PC's graphics. Of pairs, only lead
// bytes C2 and C3 count (Latin-1 letters), since code page 437 puts box
// pieces such as 0xC4 0xBF side by side.
std::size_t firstUtf8Sequence(std::string_view bytes) {
    const auto follows = [&](std::size_t at, std::size_t count) {
        if (at + count >= bytes.size()) return false;
        for (std::size_t i = 1; i <= count; ++i) {
            if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80) return false;
        }
        return true;
    };
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t count = lead == 0xC2 || lead == 0xC3 ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                                  : lead >= 0xF0 && lead <= 0xF4                                  ? 3
                                                                                                  : 0;
        if (count > 0 && follows(at, count)) return at;
    }
    return std::string_view::npos;
}

// The README's recipe on a BBS's own pseudo-terminal: the caller gets the
// game in code page 437 and nothing of the sysop's console, and the
// sysop's keys are the caller's plain keys.
class PtyBbsLink : public VisitLink {
public:
    explicit PtyBbsLink(NodeFolder& node)
        : VisitLink(node), shell_(node), bbs_(readmeLaunch(node, shell_.path(), "Ada Lovelace")) {}
    DoorSession& door() override { return bbs_.door(); }
    bool showsScores() const override { return false; }
    bool sysopAtConsole() const override { return false; }
    std::optional<int> waitForEnd() override { return bbs_.waitForEnd(); }
    std::string errors() override { return bbs_.log(); }

    // What Alt-J is on a terminal: here the caller's two keys, and no shell.
    void atTheMenu() override { door().typeAsCaller("\x1bj"); }
    void atTheEnd() override {
        EXPECT_FALSE(shell_.ran());
        EXPECT_EQ(bbs_.log(), "");
        const std::string& bytes = door().callerBytes();
        for (const char* box : {"\xC9", "\xCD", "\xBB"}) EXPECT_NE(bytes.find(box), std::string::npos) << box;
        EXPECT_EQ(firstUtf8Sequence(bytes), std::string_view::npos);
        for (const char* text : kStatusTexts) EXPECT_EQ(bytes.find(text), std::string::npos) << text;
        for (const char* row : {"\x1b[24;", "\x1b[25;"}) EXPECT_EQ(bytes.find(row), std::string::npos) << row + 1;
    }

private:
    MarkerShell shell_;
    PtyBbs bbs_;
};

// No drop file and no link: the sysop plays at the console alone.
class LocalLink : public VisitLink {
public:
    explicit LocalLink(NodeFolder& node) : VisitLink(node) {
        writeSampleConfig(node);
        door_ = std::make_unique<DoorSession>(doorLaunch(node, {}));
    }
    DoorSession& door() override { return *door_; }
    VisitSide side() const override { return VisitSide::Console; }
    const char* player() const override { return "Unknown"; }

    void atTheEnd() override {
        EXPECT_TRUE(node_.read("DUCTW.ASC").has_value());
        EXPECT_TRUE(node_.read("DUCTW.ANS").has_value());
        EXPECT_EQ(modeDifferences(door_->process().consoleModeAtStart(), *door_->process().consoleMode()), "");
    }

private:
    std::unique_ptr<DoorSession> door_;
};

struct LinkCase {
    const char* name;
    std::unique_ptr<VisitLink> (*start)(NodeFolder& node);
};

void PrintTo(const LinkCase& linkCase, std::ostream* out) { *out << linkCase.name; }

template <typename Link>
std::unique_ptr<VisitLink> startLink(NodeFolder& node) {
    return std::make_unique<Link>(node);
}

class VisitE2e : public testing::TestWithParam<LinkCase> {};

// The visit: the menu, one load with a cross where the fluid runs first and
// three pieces off its path, the end of play, the scores or not, goodbye.
TEST_P(VisitE2e, PlayerPlaysAWholeVisit) {
    NodeFolder node;
    const std::unique_ptr<VisitLink> link = GetParam().start(node);
    DoorSession& door = link->door();
    CallerVisit visit(door, link->side());

    visit.reachMenu();
    link->atTheMenu();
    visit.startLoad();
    const StartPipe start = visit.layCrossAtOutlet();
    for (const GridCell& cell : cellsOffThePath(start, 3)) visit.place(cell);
    link->onTheGameScreen();
    visit.finishLoad();
    link->afterTheLoad();
    // The cross beside the start pipe is the one piece the fluid reaches.
    ASSERT_EQ(visit.loadScore(), 25) << door.dumpScreens();

    visit.stopPlaying();
    if (link->showsScores()) {
        visit.showScores();
        link->atTheScoreBoard();
        visit.leaveScores(' ');
    } else {
        visit.leaveScores('n');
    }
    if (link->sysopAtConsole()) door.typeAtConsole(" ");
    const std::optional<int> status = link->waitForEnd();
    ASSERT_TRUE(exitedWithZero(status)) << "the door " << describeStatus(status) << "\n" << link->errors();
    // The console is restored when the door ends: only a caller still sees the goodbye.
    if (link->side() == VisitSide::Caller) {
        EXPECT_EQ(visit.screen().rowText(11), kReturning);
    }
    link->atTheEnd();

    SavedPlayer saved;
    ASSERT_TRUE(playedToday(node, link->player(), saved));
    EXPECT_EQ(saved.weekScore, 25);
    EXPECT_EQ(saved.bestScore, 25);
}

INSTANTIATE_TEST_SUITE_P(Links, VisitE2e,
                         testing::Values(LinkCase{"SocketDescriptor", startLink<SocketLink>},
                                         LinkCase{"StandardIo", startLink<StandardIoLink>},
                                         LinkCase{"PtyBbs", startLink<PtyBbsLink>},
                                         LinkCase{"LocalConsole", startLink<LocalLink>}),
                         [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dw::e2e
