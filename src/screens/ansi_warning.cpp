/*
 * Lets a caller with graphics flag 1 or 2 through unprompted; the rest read a warning and must
 * answer C or L.
 */
#include "screens/ansi_warning.h"

#include "screens/goodbye.h"

namespace dw {

void warnWithoutAnsi(Terminal& term, VisitSupervision& supervisor, const StartedCall& call) {
    const std::string& flag = call.caller.graphicsFlag;
    if (flag == "1" || flag == "2") return;
    Printer& out = term;
    out.kitPrintLine("This game uses extensive Ansi graphics .");
    term.pauseSeconds(1);
    out.kitPrintLine("Ansi not detected ! ");
    out.kitPrintLine("You may end up with garbage characters .");
    out.kitPrintLine("on your screen if you continue .....");
    out.kitPrintLine("Do you want to continue ..(C)..");
    out.kitPrintLine("or do you want to leave ..(L)..");
    for (;;) {
        const char key = term.waitKey().upper();
        // L does not end the loop by itself: leaving relies on sayGoodbye not returning. Other
        // keys just wait for the next.
        if (key == 'L') sayGoodbye(term, supervisor, call.config);
        if (key == 'C') return;
    }
}

}  // namespace dw
