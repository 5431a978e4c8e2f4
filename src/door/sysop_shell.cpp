#include "door/sysop_shell.h"

#include <string>

#include "term/kit_control_texts.h"

namespace dw {

namespace {

// Holds inShell for the shell sequence, and clears it however it ends, so
// that a call abandoned by the time limit afterwards keeps its hot keys.
struct ShellFlag {
    explicit ShellFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ShellFlag() { flag_ = false; }
    ShellFlag(const ShellFlag&) = delete;
    ShellFlag& operator=(const ShellFlag&) = delete;
    bool& flag_;
};

// Moves the sysop's cursor without sending anything to the caller.
void placeLocalCursor(LocalScreen& screen, int row, int column) {
    screen.show("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

}  // namespace

void SysopShell::dosShell() {
    const ShellFlag flag(inShell_);
    const DoorTexts& texts = kit_.state.texts;
    std::string line(kCrLf);
    line += texts.shelled();
    kit_.out.kitPrintLine(line);

    // The sysop's screen alone shows how to get back.
    kit_.screen.clearWindow();
    std::string hint(kCrLf);
    hint += texts.shellHint();
    kit_.screen.show(hint);
    placeLocalCursor(kit_.screen, kit_.state.settings.shellRow(), 1);
    kit_.present();
    // Without a local terminal there is no shell to run; the caller still
    // gets both messages.
    kit_.platform.runShell();

    kit_.status.repaintStatus();
    // Time used up in the shell ends the call as the door comes back.
    kit_.input.lookAtClock(ClockLook::Elsewhere);
    placeLocalCursor(kit_.screen, 1, 1);
    line.assign(kCrLf);
    line += texts.backFromShell();
    line += kCrLf;
    kit_.out.kitPrintLine(line);
}

}  // namespace dw
