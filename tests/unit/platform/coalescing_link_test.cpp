#include <gtest/gtest.h>
#include <poll.h>

#include <string>
#include <vector>

#include "platform/coalescing_link.h"

namespace dw::test {
namespace {

// A link that records each write, each read and each DTR change, in order;
// each read takes the next of its inputs.
struct RecordingLink : LinkDevice {
    explicit RecordingLink(std::vector<std::string>& events, std::vector<std::string> inputs = {})
        : events(events), inputs(std::move(inputs)) {}
    std::size_t send(std::string_view bytes) override {
        events.emplace_back(bytes);
        return bytes.size();
    }
    std::size_t receive(char* buffer, std::size_t max) override {
        events.emplace_back("<read>");
        if (inputs.empty()) return 0;
        const std::string input = inputs.front().substr(0, max);
        inputs.erase(inputs.begin());
        input.copy(buffer, input.size());
        return input.size();
    }
    bool carrierLost() override { return false; }
    void setDtr(bool high) override { events.push_back(high ? "<dtr on>" : "<dtr off>"); }
    void discardInput() override {}
    int waitDescriptor() const override { return 7; }
    std::vector<std::string>& events;
    std::vector<std::string> inputs;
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

// A full read may have left more behind; a short one left nothing until
// the door flushes before its next wait.
TEST(CoalescingLink, ReadsAgainOnlyAfterAFullReadOrAFlush) {
    std::vector<std::string> events;
    std::vector<CoalescingLink*> open;
    CoalescingLink link(std::make_unique<RecordingLink>(events, std::vector<std::string>{"abcd", "ef", "g", "h"}), open);
    char buffer[4];
    const auto read = [&] { return std::string(buffer, link.receive(buffer, sizeof buffer)); };
    EXPECT_EQ(read(), "abcd");
    EXPECT_EQ(read(), "ef");
    EXPECT_EQ(read(), "");
    EXPECT_EQ(read(), "");
    EXPECT_EQ(events.size(), 2u);
    link.flush();
    EXPECT_EQ(read(), "g");
    link.send("x");
    link.flush();
    EXPECT_EQ(read(), "h");
    EXPECT_EQ(events, (std::vector<std::string>{"<read>", "<read>", "<read>", "x", "<read>"}));
}

// The wait flushes, then polls: a poll that saw nothing on the link spares
// the read after it, one that saw bytes lets it read.
TEST(CoalescingLink, AQuietPollSparesTheReadAfterIt) {
    std::vector<std::string> events;
    std::vector<CoalescingLink*> open;
    CoalescingLink link(std::make_unique<RecordingLink>(events, std::vector<std::string>{"a"}), open);
    char buffer[4];
    link.flush();
    link.polled(0);
    EXPECT_EQ(link.receive(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(events.empty());
    link.flush();
    link.polled(POLLIN);
    EXPECT_EQ(std::string(buffer, link.receive(buffer, sizeof buffer)), "a");
    EXPECT_EQ(events, (std::vector<std::string>{"<read>"}));
}

}  // namespace
}  // namespace dw::test
