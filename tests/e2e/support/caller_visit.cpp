#include "support/caller_visit.h"

#include <stdexcept>
#include <string>

namespace dw::e2e {

namespace {

// Rows the caller and the console share; 24 and 25 are the status line.
constexpr int kSharedRows = 23;
constexpr milliseconds kPaintDelay{5000};

}  // namespace

void CallerVisit::type(std::string_view keys) {
    if (side_ == VisitSide::Caller) {
        door_.typeAsCaller(keys);
    } else {
        door_.typeAtConsole(keys);
    }
}

// The caller's stream is searched from before the keys. The console is a
// screen without a stream, so only text that was not there before counts.
void CallerVisit::typeAndExpect(std::string_view keys, std::string_view answer) {
    if (side_ == VisitSide::Caller) {
        const std::size_t mark = door_.callerMark();
        door_.typeAsCaller(keys);
        door_.expectCallerText(answer, mark);
        return;
    }
    door_.typeAtConsole(keys);
    door_.expectConsoleText(answer);
}

// On the console the prompt stays on the screen between pieces: the pipe
// counter and the cursor behind the prompt, left there only at the end of a
// paint, tell that the keys were taken.
void CallerVisit::typeAndExpectRowPrompt(std::string_view keys, int pipesMore) {
    pipesUsed_ += pipesMore;
    if (side_ == VisitSide::Caller) {
        typeAndExpect(keys, kRowPrompt);
        return;
    }
    door_.typeAtConsole(keys);
    const std::string counter = "Pipes Used: " + std::to_string(pipesUsed_) + " ";
    const auto painted = [&] {
        const VtermScreen& console = door_.console();
        return console.text(6, 2, static_cast<int>(counter.size())) == counter &&
               console.text(20, 2, 19) == kRowPrompt && console.cursor() == std::pair{20, 21};
    };
    if (!door_.waitUntil(painted)) {
        throw std::runtime_error("the console never showed \"" + counter + "\" at the row prompt\n" +
                                 door_.dumpScreens());
    }
}

void CallerVisit::reachMenu() {
    if (side_ == VisitSide::Caller) {
        door_.expectCallerText("Your Choice ?", 0);
    } else {
        door_.expectConsoleText("Your Choice ?");
    }
}

void CallerVisit::playFirstPiece() {
    reachMenu();
    startLoad();
    place(GridCell{0, 0});
}

void CallerVisit::startLoad() {
    pipesUsed_ = 0;
    typeAndExpectRowPrompt("3", 0);
}

void CallerVisit::place(const GridCell& cell) { typeAndExpectRowPrompt(cell.keys() + "y", 1); }

void CallerVisit::kill() { typeAndExpectRowPrompt("k", 1); }

StartPipe CallerVisit::layCrossAtOutlet() {
    const std::optional<StartPipe> start = findStartPipe(screen());
    if (!start) throw std::runtime_error("no start pipe on the player's screen\n" + door_.dumpScreens());
    // One kind of piece in seven is the cross, and a truck holds 120.
    for (int killed = 0; !nowPieceIsCross(screen()); ++killed) {
        if (killed == 100) throw std::runtime_error("no cross in the truck\n" + door_.dumpScreens());
        kill();
    }
    place(start->outlet);
    return *start;
}

void CallerVisit::finishLoad() { typeAndExpect("xy", "Play Another One? "); }

void CallerVisit::stopPlaying() { typeAndExpect("n", "WANT TO SEE THE SCORES?"); }

void CallerVisit::showScores() {
    type("y");
    // The prompt's letters come in two colours, so it is looked for on the screen.
    if (!door_.waitUntil([this] { return screen().find("Press Any Key").has_value(); })) {
        throw std::runtime_error("no score board for the player\n" + door_.dumpScreens());
    }
}

void CallerVisit::leaveScores(char key) { typeAndExpect(std::string(1, key), kGoodbyeText); }

void CallerVisit::askToQuit() { typeAndExpect("q", "WANNA QUIT? (Y/N)"); }

std::optional<int> CallerVisit::loadScore() const { return shownLoadScore(screen()); }

testing::AssertionResult consoleShowsCallerScreen(DoorSession& door) {
    const auto differences = [&door] { return screenDifferences(door.caller(), door.console(), 1, kSharedRows); };
    if (door.waitUntil([&] { return differences().empty(); }, kPaintDelay)) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "caller's screen (first) against the console's:\n";
    for (const std::string& line : differences()) failure << line << "\n";
    return failure << door.dumpScreens();
}

}  // namespace dw::e2e
