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
    KitState& state;
    ~ChatFlags() {
        state.chatActive = false;
        state.clockRunning = true;
    }
};

}  // namespace

void SysopChat::sysopChat() {
    const DoorTexts& texts = kit_.state.texts;
    clock_.pauseClock(supervisor_.minutesLeftNow());
    kit_.state.chatActive = true;
    ChatFlags flags{kit_.state};
    speaker_ = Speaker::None;
    line_.clear();

    kit_.out.kitPrintLine(texts.chatEntered());
    kit_.screen.show(texts.chatLocalHint());  // the sysop's reminder only
    kit_.out.kitPrintLine(texts.chatHello());
    kit_.input.purgeInput();

    while (!chatPass()) {
    }
    endChat();
}

bool SysopChat::chatPass() {
    kit_.input.pollSysopKeys();
    const std::string key = nextKey();
    if (key.empty()) {
        kit_.input.lookAtClock(ClockLook::Elsewhere);  // nothing to echo, but the time limit holds
        kit_.input.releaseTimeSlice();
        return false;
    }
    if (key.size() != 1) return false;  // a local key without a character
    switch (key[0]) {
        case kCarriageReturn:
            line_.clear();
            kit_.out.kitNewLines(1);
            return false;
        case kBackspaceKey:
            if (!line_.empty()) {
                line_.pop_back();
                kit_.out.kitBackspaces(1);
            }
            return false;
        case kEscapeKey:
            // Only the sysop may end chat; the caller's ESC is dropped.
            return speaker_ == Speaker::Sysop;
        default: typeCharacter(key[0]); return false;
    }
}

std::string SysopChat::nextKey() {
    const DoorTexts& texts = kit_.state.texts;
    // A key typed with Alt held stays for the hot-key poll of the next pass.
    if (!kit_.input.altHeld()) {
        if (const auto local = kit_.platform.readKey()) {
            if (speaker_ != Speaker::Sysop) {
                kit_.out.kitPrint(texts.chatSysopColour());
                speaker_ = Speaker::Sysop;
            }
            return keyText(*local);
        }
    }
    // The caller's byte is only taken when the sysop typed nothing, so a key
    // from each side at once loses neither.
    if (kit_.keys.keyWaiting()) {
        if (speaker_ != Speaker::Caller) {
            kit_.out.kitPrint(texts.chatCallerColour());
            speaker_ = Speaker::Caller;
        }
        return std::string(1, *kit_.keys.readKey());
    }
    return {};
}

void SysopChat::typeCharacter(char key) {
    line_ += key;
    if (line_.size() < kLineWidth) {
        kit_.out.kitPrint(std::string_view(&key, 1));
        return;
    }
    const std::size_t blank = line_.rfind(' ');
    if (blank == std::string::npos) {
        // One unbroken word: the terminal wraps it by itself.
        line_.clear();
        kit_.out.kitPrint(std::string_view(&key, 1));
        return;
    }
    // The word being typed moves to the next line: rub out what of it is
    // on the screen already, then show it whole below.
    const int position = static_cast<int>(blank) + 1;
    kit_.out.kitBackspaces(static_cast<int>(kLineWidth) - 1 - position);
    kit_.out.kitNewLines(1);
    line_.erase(0, blank + 1);
    kit_.out.kitPrint(line_);
}

void SysopChat::endChat() {
    kit_.out.kitPrintLine(kit_.state.texts.chatEnded());
    kit_.state.chatActive = false;
    clock_.resumeClock();
    supervisor_.resetInactivity();
}

}  // namespace dw
