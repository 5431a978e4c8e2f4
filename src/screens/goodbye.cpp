#include "screens/goodbye.h"

#include "term/colour_code_printer.h"

namespace dw {

bool christmasDay(const DateTime& date) { return date.month == 12 && date.day >= 23 && date.day <= 25; }

void sayGoodbye(Kit& kit, Supervisor& supervisor, const GameConfig& config) {
    kit.out.kitClearScreen();
    const bool holiday = christmasDay(kit.platform.now());
    kit.out.kitLocate(6, 1);
    if (holiday) {
        printWithCodes(kit.out,
                       "@X04Ned Vantrel and " + config.greetingName + " ,Wish You and Your Family A Merry Christmas", 6,
                       1);
        kit.input.pauseSeconds(4);
    }
    std::string thanks = "@X0B";
    if (config.greetingName.find("Vantrel") == std::string::npos) thanks += config.greetingName + " and ";
    thanks += "Ned Vantrel thanks you for playing Ductwright.";
    kit.out.kitLocate(8, 1);
    printWithCodes(kit.out, thanks, 9, 1);
    kit.input.pauseSeconds(2);
    printWithCodes(kit.out, "@X0EReturning you to @X0A" + config.bbsName, 11, 1);
    printWithCodes(kit.out, " ", 12, 1);
    kit.input.pauseSeconds(2);
    supervisor.enableLeaveEvent(false);
    supervisor.returnToBbs();
}

}  // namespace dw
