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
void placeLocalCursor(SupervisedTerminal& kit, int row, int column) {
    kit.showLocally("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

}  // namespace

void SysopShell::dosShell() {
    const ShellFlag flag(inShell_);
    const DoorTexts& texts = kit_.texts();
    std::string line(kCrLf);
    line += texts.shelled();
    kit_.kitPrintLine(line);

    // The sysop's screen alone shows how to get back.
    kit_.clearLocalWindow();
    std::string hint(kCrLf);
    hint += texts.shellHint();
    kit_.showLocally(hint);
    placeLocalCursor(kit_, kit_.settings().shellRow(), 1);
    kit_.present();
    // Without a local terminal there is no shell to run; the caller still
    // gets both messages.
    kit_.runShell();

    kit_.repaintStatus();
    // Time used up in the shell ends the call as the door comes back.
    kit_.lookAtClock(ClockLook::Elsewhere);
    placeLocalCursor(kit_, 1, 1);
    line.assign(kCrLf);
    line += texts.backFromShell();
    line += kCrLf;
    kit_.kitPrintLine(line);
}

}  // namespace dw
