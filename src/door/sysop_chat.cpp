#include "door/sysop_chat.h"

#include "door/supervisor.h"
#include "term/kit_input.h"

namespace dw {

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kBackspaceKey = 8;
constexpr char kEscapeKey = 27;
// Where a chat line wraps: the width of the caller's screen.
constexpr std::size_t kLineWidth = 80;

// Chat's flags go back to normal however chat ends; a call abandoned during
// chat must not keep the hot keys and the time field in their chat state.
struct ChatFlags {
    SupervisedTerminal& kit;
    ~ChatFlags() {
        kit.setChatActive(false);
        kit.setClockRunning(true);
    }
};

}  // namespace

void SysopChat::sysopChat() {
    const DoorTexts& texts = kit_.texts();
    clock_.pauseClock(supervisor_.minutesLeftNow());
    kit_.setChatActive(true);
    ChatFlags flags{kit_};
    speaker_ = Speaker::None;
    line_.clear();

    kit_.kitPrintLine(texts.chatEntered());
    kit_.showLocally(texts.chatLocalHint());  // the sysop's reminder only
    kit_.kitPrintLine(texts.chatHello());
    kit_.purgeInput();

    while (!chatPass()) {
    }
    endChat();
}

bool SysopChat::chatPass() {
    kit_.pollSysopKeys();
    const std::string key = nextKey();
    if (key.empty()) {
        kit_.lookAtClock(ClockLook::Elsewhere);  // nothing to echo, but the time limit holds
        kit_.releaseTimeSlice();
        return false;
    }
    if (key.size() != 1) return false;  // a local key without a character
    switch (key[0]) {
        case kCarriageReturn:
            line_.clear();
            kit_.kitNewLines(1);
            return false;
        case kBackspaceKey:
            if (!line_.empty()) {
                line_.pop_back();
                kit_.kitBackspaces(1);
            }
            return false;
        case kEscapeKey:
            // Only the sysop may end chat; the caller's ESC is dropped.
            return speaker_ == Speaker::Sysop;
        default: typeCharacter(key[0]); return false;
    }
}

std::string SysopChat::nextKey() {
    const DoorTexts& texts = kit_.texts();
    // A key typed with Alt held stays for the hot-key poll of the next pass.
    if (!kit_.altHeld()) {
        if (const auto local = kit_.readLocalKey()) {
            if (speaker_ != Speaker::Sysop) {
                kit_.kitPrint(texts.chatSysopColour());
                speaker_ = Speaker::Sysop;
            }
            return keyText(*local);
        }
    }
    // The caller's byte is only taken when the sysop typed nothing, so a key
    // from each side at once loses neither.
    if (kit_.callerKeyWaiting()) {
        if (speaker_ != Speaker::Caller) {
            kit_.kitPrint(texts.chatCallerColour());
            speaker_ = Speaker::Caller;
        }
        return std::string(1, *kit_.readCallerKey());
    }
    return {};
}

void SysopChat::typeCharacter(char key) {
    line_ += key;
    if (line_.size() < kLineWidth) {
        kit_.kitPrint(std::string_view(&key, 1));
        return;
    }
    const std::size_t blank = line_.rfind(' ');
    if (blank == std::string::npos) {
        // One unbroken word: the terminal wraps it by itself.
        line_.clear();
        kit_.kitPrint(std::string_view(&key, 1));
        return;
    }
    // The word being typed moves to the next line: rub out what of it is
    // on the screen already, then show it whole below.
    const int position = static_cast<int>(blank) + 1;
    kit_.kitBackspaces(static_cast<int>(kLineWidth) - 1 - position);
    kit_.kitNewLines(1);
    line_.erase(0, blank + 1);
    kit_.kitPrint(line_);
}

void SysopChat::endChat() {
    kit_.kitPrintLine(kit_.texts().chatEnded());
    kit_.setChatActive(false);
    clock_.resumeClock();
    supervisor_.resetInactivity();
}

}  // namespace dw
