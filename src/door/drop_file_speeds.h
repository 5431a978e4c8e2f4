#pragma once
// The connection text of the kinds that do not give it as it stands.
#include <string>
#include <string_view>

namespace dw {

// CALLINFO.BBS: the real speed of line 31 where the writer gives one, else
// the speed that the code of line 2 stands for (0 2400, 1 300, 2 1200,
// 3 9600, 4 19200, 5 local, 6 38400, 7 57600); other values stay digits.
std::string callInfoSpeed(std::string_view codeLine, std::string_view speedLine);

// PCBOARD.SYS: the connect speed (5 bytes at 18) up to a NUL, without its
// blanks; a speed cut short by its own terminator ("3840" and a NUL) is the
// port speed at 13 it begins.
std::string pcBoardSpeed(std::string_view portSpeed, std::string_view connectSpeed);

}  // namespace dw
