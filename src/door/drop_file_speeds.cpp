/*
 * Turns the raw speed fields of two drop file kinds into the connection text, preferring a
 * plausible full speed and falling back to what the field itself says.
 */
#include "door/drop_file_speeds.h"

#include <array>

#include "door/drop_file_fields.h"
#include "text/decimal_value.h"
#include "text/text_lines.h"

namespace dw {
namespace {

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

constexpr std::array<std::string_view, 8> kCallInfoSpeeds = {
    "2400 Baud", "300 Baud", "1200 Baud", "9600 Baud", "19200 Baud", "Local", "38400 Baud", "57600 Baud",
};

// The lowest speed a line of CALLINFO.BBS can mean.
constexpr int kSlowestLine = 300;

}  // namespace

std::string callInfoSpeed(std::string_view codeLine, std::string_view speedLine) {
    const std::string_view speed = trimmedBlanks(speedLine);
    if (allDigits(speed) && nearestInteger(decimalValue(speed)) >= kSlowestLine) {
        return std::to_string(nearestInteger(decimalValue(speed))) + " Baud";
    }
    const std::int32_t code = nearestInteger(decimalValue(codeLine));
    // The leading digit is required so that text without a number cannot pass as a code through
    // its value alone. Code 3 gives "9600 Baud", while 9 is returned as "9".
    const bool isCode = code >= 0 && code < static_cast<std::int32_t>(kCallInfoSpeeds.size()) &&
                        trimmedBlanks(codeLine).find_first_of("0123456789") == 0;
    if (!isCode) return std::to_string(code);
    return std::string(kCallInfoSpeeds[static_cast<std::size_t>(code)]);
}

std::string pcBoardSpeed(std::string_view portSpeed, std::string_view connectSpeed) {
    const std::string_view connect = upToNul(connectSpeed);
    const std::string port = withoutTrailingBlanks(upToNul(portSpeed));
    const bool cutShort = connect.size() == connectSpeed.size() - 1 && allDigits(connect);
    // With "3840" and a NUL, a port speed of "38400" is returned; with "2400" and port "2400" the
    // port is too short, so the connect speed stands.
    if (cutShort && allDigits(port) && port.size() == connectSpeed.size() && port.starts_with(connect)) return port;
    return withoutTrailingBlanks(connect);
}

}  // namespace dw
