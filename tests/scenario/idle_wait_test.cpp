// A waiting door sleeps until something is due: the next change of the
// minutes on the status line or of the inactivity count, never tick by tick.
#include <gtest/gtest.h>

#include "support/visit_run.h"

namespace dw::test {
namespace {

TEST(IdleWait, AtMostOneWakeUpASecondAtEveryKindOfWait) {
    // Silent at the menu, the row prompt, the column prompt and the quit
    // question, until the inactivity limit ends the call.
    const std::vector<std::string> silentAt[] = {{}, {"3"}, {"3", "b"}, {"3", "q"}};
    for (const auto& keys : silentAt) {
        SCOPED_TRACE(testing::PrintToString(keys));
        Node node;
        EXPECT_EQ(node.call(keys), 0);
        const std::int64_t seconds = node.machine.elapsedMillis() / 1000;
        EXPECT_GT(seconds, 120);
        EXPECT_LE(node.machine.waitCount(), seconds);
    }
}

}  // namespace
}  // namespace dw::test
