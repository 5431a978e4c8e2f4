#pragma once
// The sysop's shell (Alt-J): the caller is told to wait while the sysop
// works in $SHELL (or /bin/sh); the caller's clock keeps running.
#include "term/supervised_terminal.h"

namespace dw {

class SysopShell {
public:
    explicit SysopShell(SupervisedTerminal& kit) : kit_(kit) {}

    // Runs the sysop's command interpreter and returns when the sysop leaves it.
    void dosShell();
    // Set while the shell sequence runs; the hot keys are ignored then.
    bool inShell() const { return inShell_; }

private:
    SupervisedTerminal& kit_;
    bool inShell_ = false;
};

}  // namespace dw
