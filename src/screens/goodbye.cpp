/*
 * Paints the farewell in timed steps, with the holiday greeting first when the date calls for it,
 * then hands control to the supervisor for good.
 */
#include "screens/goodbye.h"

#include "term/colour_code_printer.h"

namespace dw {

bool christmasDay(const DateTime& date) { return date.month == 12 && date.day >= 23 && date.day <= 25; }

void sayGoodbye(Terminal& term, VisitSupervision& supervisor, const GameConfig& config) {
    term.kitClearScreen();
    const bool holiday = christmasDay(term.now());
    term.kitLocate(6, 1);
    if (holiday) {
        printWithCodes(
            term, "@X04Ned Vantrel and " + config.greetingName + " ,Wish You and Your Family A Merry Christmas", 6, 1);
        term.pauseSeconds(4);
    }
    std::string thanks = "@X0B";
    // A greeting name that already holds the surname is left out, so the thanks do not give it
    // twice. The match is case-sensitive.
    if (config.greetingName.find("Vantrel") == std::string::npos) thanks += config.greetingName + " and ";
    thanks += "Ned Vantrel thanks you for playing Ductwright.";
    term.kitLocate(8, 1);
    printWithCodes(term, thanks, 9, 1);
    term.pauseSeconds(2);
    printWithCodes(term, "@X0EReturning you to @X0A" + config.bbsName, 11, 1);
    printWithCodes(term, " ", 12, 1);
    term.pauseSeconds(2);
    // Has to stand before returnToBbs, which never comes back.
    supervisor.setLeaveEvent(LeaveEvent::Off);
    supervisor.returnToBbs(EndReason::Goodbye);
}

}  // namespace dw
