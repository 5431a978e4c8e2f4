#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/coalescing_link.h"

namespace dw::test {
namespace {

// A link that records each write and each DTR change, in order.
struct RecordingLink : LinkDevice {
    explicit RecordingLink(std::vector<std::string>& events) : events(events) {}
    std::size_t send(std::string_view bytes) override {
        events.emplace_back(bytes);
        return bytes.size();
    }
    std::size_t receive(char*, std::size_t) override { return 0; }
    bool carrierLost() override { return false; }
    void setDtr(bool high) override { events.push_back(high ? "<dtr on>" : "<dtr off>"); }
    void discardInput() override {}
    int waitDescriptor() const override { return 7; }
    std::vector<std::string>& events;
};

TEST(CoalescingLink, GathersUntilFlushedOrFull) {
    std::vector<std::string> events;
    std::vector<CoalescingLink*> open;
    {
        CoalescingLink link(std::make_unique<RecordingLink>(events), open);
        EXPECT_EQ(open, std::vector<CoalescingLink*>{&link});
        EXPECT_EQ(link.waitDescriptor(), 7);
        link.send("\x1b[20;21H");
        link.send("B");
        EXPECT_TRUE(events.empty());
        link.flush();
        link.flush();  // nothing more to write
        EXPECT_EQ(events, std::vector<std::string>{"\x1b[20;21HB"});

        link.send(std::string(CoalescingLink::kFlushAt - 1, 'a'));
        EXPECT_EQ(events.size(), 1u);
        link.send("b");  // now full: written at once
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].size(), CoalescingLink::kFlushAt);

        link.send("bye");
        link.setDtr(false);  // what was sent goes before the hang-up
        link.send("left");
    }
    EXPECT_EQ(std::vector<std::string>(events.begin() + 2, events.end()),
              (std::vector<std::string>{"bye", "<dtr off>", "left"}));  // the rest on closing
    EXPECT_TRUE(open.empty());
}

}  // namespace
}  // namespace dw::test
