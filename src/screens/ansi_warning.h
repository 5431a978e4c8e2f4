#pragma once
// The warning for a caller whose BBS did not report ANSI: C goes on, L says
// goodbye.
#include "door/start_up.h"
#include "door/supervisor.h"
#include "term/terminal.h"

namespace dw {

// Returns at once for ANSI and AVATAR callers, after C for the others.
void warnWithoutAnsi(Terminal& term, Supervisor& supervisor, const StartedCall& call);

}  // namespace dw
