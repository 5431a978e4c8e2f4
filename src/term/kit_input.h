#pragma once
// Keys from the sysop's keyboard and the caller's bytes as one stream. Local
// keys win. Every wait sleeps in the platform until something arrives or the
// next clock tick; the status-line clock and the call's watch run meanwhile.
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "term/call_supervision.h"
#include "term/caller_keys.h"
#include "term/caller_link.h"
#include "term/clock_check.h"
#include "term/screen_repaint.h"

namespace dw {

class KitInput {
public:
    // Ctrl-R from either side: the key that redraws the whole screen.
    static constexpr char kRedrawKey = 18;

    KitInput(Platform& platform, CallerLink& port, CallerKeys& keys, VideoMemory& video, ClockCheck& clock,
             ScreenRepaint& repaint)
        : platform_(platform), port_(port), keys_(keys), video_(video), clock_(clock), repaint_(repaint) {}

    void setSupervision(CallSupervision* supervision) { supervision_ = supervision; }

    // The sysop's hot keys and the carrier watch: a key typed with Alt held
    // is read here and handed to the supervision with the look at the call.
    void pollSysopKeys();
    std::size_t keyPending();
    // The redraw key is acted on here and read as no key at all.
    std::string readKeyNow();
    // Both screens drawn whole again from the local screen's cells: the
    // caller's and every cell of the sysop's.
    void redraw();
    std::size_t waitForInput();
    std::string waitKey();
    // A polling prompt's read: the next key, or empty after one idle pass.
    // Every key counts as activity; idle passes count inactivity like a
    // key wait does, with the same warning and hang-up.
    std::string pollPromptKey();
    void purgeInput();

    bool altHeld();
    int readBiosKey();
    bool biosKeyWaiting();
    std::uint32_t biosTicks();
    void waitTicks(int count);

    // Gives the machine back its time until a key, a caller byte or the
    // next tick; the sysop's screen is brought up to date first. A change
    // of the console's size meanwhile redraws both screens.
    void releaseTimeSlice();
    // A pause of about seconds that a local key ends early (the key stays).
    // Skipped while the call is being left; time used up before or during
    // it ends the call.
    void pauseSeconds(int seconds);
    // The clock check of a wait, which ends the call when the time is up;
    // the door's own waits (chat, the shell's return) use it too.
    void lookAtClock(ClockLook look);

private:
    Platform& platform_;
    CallerLink& port_;
    CallerKeys& keys_;
    VideoMemory& video_;
    ClockCheck& clock_;
    ScreenRepaint& repaint_;
    CallSupervision* supervision_ = nullptr;
    bool promptIdle_ = false;  // the last pollPromptKey found no key
};

// A key as a text: its character, or NUL and the scan code.
std::string keyText(const LocalKey& key);

}  // namespace dw
