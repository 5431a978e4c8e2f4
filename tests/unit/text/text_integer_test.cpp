/*
 * Reads integers from text and passes each result on to emulationFromLevel, so one row checks both
 * the number and the emulation chosen from it.
 */
#include <gtest/gtest.h>

#include "term/emulation.h"
#include "text/text_integer.h"

namespace dw::test {
namespace {

// Hex digits fill a 32-bit pattern, so "&HFFFFFFFF" is -1 and selects Ascii, whereas a decimal
// that is too large stops at 2147483647 and selects Avatar.
TEST(TextInteger, ValuesAndEmulations) {
    struct Case {
        const char* text;
        std::int32_t value;
        Emulation emulation;
    } cases[] = {
        {"1", 1, Emulation::Ansi},          {"2", 2, Emulation::Avatar},
        {" 2", 2, Emulation::Avatar},       {"2x", 2, Emulation::Avatar},
        {"x2", 0, Emulation::Ascii},        {"", 0, Emulation::Ascii},
        {"0", 0, Emulation::Ascii},         {"-5", -5, Emulation::Ascii},
        {"9", 9, Emulation::Avatar},        {"&H1F", 31, Emulation::Avatar},
        {"  &hff", 255, Emulation::Avatar}, {"&HFFFFFFFF", -1, Emulation::Ascii},
        {"&H", 0, Emulation::Ascii},        {"99999999999", 2147483647, Emulation::Avatar},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integerValue(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(emulationFromLevel(integerValue(c.text)), c.emulation) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace dw::test
