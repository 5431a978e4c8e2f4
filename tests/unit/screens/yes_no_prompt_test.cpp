#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/yes_no_prompt.h"

namespace dw::test {
namespace {

TEST(YesNoPrompt, OnlyYOrNAnswersAndAWrongKeyAsksAgain) {
    struct Case {
        std::vector<std::string> keys;
        bool yes;
        int asked;  // how often the question was drawn
    } cases[] = {
        {{"y"}, true, 1},
        {{"N"}, false, 1},
        {{"x", "\r", "Yes", "n"}, false, 4},  // a key of more than one character is no answer
        {{"\x1b", "Y"}, true, 2},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        int asked = 0;
        const bool yes = answerYesNo([&] { return Key(c.keys.at(next++)); }, [&] { ++asked; });
        EXPECT_EQ(yes, c.yes) << c.keys.front();
        EXPECT_EQ(next, c.keys.size()) << c.keys.front();
        EXPECT_EQ(asked, c.asked) << c.keys.front();
    }
}

}  // namespace
}  // namespace dw::test
