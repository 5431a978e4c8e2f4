#pragma once
// The warning for a caller whose BBS did not report ANSI: C goes on, L says
// goodbye.
#include "door/started_call.h"
#include "door/visit_supervision.h"
#include "term/terminal.h"

namespace dw {

// Returns at once for ANSI and AVATAR callers, after C for the others.
void warnWithoutAnsi(Terminal& term, VisitSupervision& supervisor, const StartedCall& call);

}  // namespace dw
