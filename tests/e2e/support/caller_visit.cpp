#include "support/caller_visit.h"

#include <stdexcept>
#include <string>

namespace dw::e2e {

namespace {

// Rows the caller and the console share; 24 and 25 are the status line.
constexpr int kSharedRows = 23;
constexpr milliseconds kPaintDelay{5000};

}  // namespace

void CallerVisit::typeAndExpect(std::string_view keys, std::string_view answer) {
    const std::size_t mark = door_.callerMark();
    door_.typeAsCaller(keys);
    door_.expectCallerText(answer, mark);
}

void CallerVisit::reachMenu() { door_.expectCallerText("Your Choice ?", 0); }

void CallerVisit::startLoad() { typeAndExpect("3", kRowPrompt); }

void CallerVisit::place(const GridCell& cell) { typeAndExpect(cell.keys() + "y", kRowPrompt); }

void CallerVisit::playFirstPiece() {
    reachMenu();
    startLoad();
    place(GridCell{0, 0});
}

void CallerVisit::kill() { typeAndExpect("k", kRowPrompt); }

StartPipe CallerVisit::layCrossAtOutlet() {
    const std::optional<StartPipe> start = findStartPipe(door_.caller());
    if (!start) throw std::runtime_error("no start pipe on the caller's screen\n" + door_.dumpScreens());
    // One kind of piece in seven is the cross, and a truck holds 120.
    for (int killed = 0; !nowPieceIsCross(door_.caller()); ++killed) {
        if (killed == 100) throw std::runtime_error("no cross in the truck\n" + door_.dumpScreens());
        kill();
    }
    place(start->outlet);
    return *start;
}

void CallerVisit::finishLoad() { typeAndExpect("xy", "Play Another One? "); }

void CallerVisit::stopPlaying() { typeAndExpect("n", "WANT TO SEE THE SCORES?"); }

void CallerVisit::showScores() {
    door_.typeAsCaller("y");
    // The prompt's letters come in two colours, so it is looked for on the screen.
    if (!door_.waitUntil([this] { return door_.caller().find("Press Any Key").has_value(); })) {
        throw std::runtime_error("no score board for the caller\n" + door_.dumpScreens());
    }
}

void CallerVisit::leaveScores(char key) { typeAndExpect(std::string(1, key), kGoodbyeText); }

void CallerVisit::askToQuit() { typeAndExpect("q", "WANNA QUIT? (Y/N)"); }

std::optional<int> CallerVisit::loadScore() const { return shownLoadScore(door_.caller()); }

testing::AssertionResult consoleShowsCallerScreen(DoorSession& door) {
    const auto differences = [&door] { return screenDifferences(door.caller(), door.console(), 1, kSharedRows); };
    if (door.waitUntil([&] { return differences().empty(); }, kPaintDelay)) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "caller's screen (first) against the console's:\n";
    for (const std::string& line : differences()) failure << line << "\n";
    return failure << door.dumpScreens();
}

}  // namespace dw::e2e
