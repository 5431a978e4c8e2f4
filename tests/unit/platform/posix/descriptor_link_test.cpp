// The descriptor link on a socket pair, the way a BBS hands over a telnet
// caller, and on pipes, the way standard input and output arrive.
#include "platform/posix/descriptor_link.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/posix/descriptor_io.h"
#include "support/link_peer.h"

namespace dw {
namespace {

using test::everyByteValue;
using test::readPeer;
using test::receiveFrom;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

void writePeer(int fd, const std::string& bytes) {
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool sigpipePending() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

TEST(DescriptorLinkOpen, RefusesDescriptorsThatAreNotOpen) {
    int closed[2];
    ASSERT_EQ(pipe(closed), 0);
    ::close(closed[0]);
    ::close(closed[1]);
    for (const int fd : {-1, closed[0]}) {
        EXPECT_EQ(openDescriptorLink(fd, fd), nullptr) << fd;
    }
}

class DescriptorLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        mine_ = pair[0];
        peer_ = pair[1];
        link_ = openDescriptorLink(mine_, mine_);
        ASSERT_NE(link_, nullptr);
    }

    void TearDown() override {
        link_.reset();
        closePeer();
    }

    void closePeer() {
        if (peer_ >= 0) ::close(peer_);
        peer_ = -1;
    }

    int mine_ = -1;
    int peer_ = -1;
    std::unique_ptr<LinkDevice> link_;
};

TEST_F(DescriptorLinkTest, CarriesEveryByteValueBothWays) {
    const std::string bytes = everyByteValue() + everyByteValue();
    writePeer(peer_, bytes);
    EXPECT_EQ(receiveFrom(*link_, bytes.size()), bytes);
    EXPECT_EQ(link_->send(bytes), bytes.size());
    EXPECT_EQ(readPeer(peer_, bytes.size()), bytes);
    EXPECT_EQ(link_->waitDescriptor(), mine_);
}

TEST_F(DescriptorLinkTest, ReceiveReturnsAtOnceWhenNothingWaits) {
    char buffer[16];
    // A wait for input would last until the peer sent something: never
    // here. A second is what the busiest machine needs for one read.
    const auto start = Clock::now();
    EXPECT_EQ(link_->receive(buffer, sizeof buffer), 0u);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_FALSE(link_->carrierLost());
}

TEST_F(DescriptorLinkTest, CarrierIsLostWhenThePeerClosesButItsLastBytesArrive) {
    writePeer(peer_, "bye");
    closePeer();
    EXPECT_TRUE(link_->carrierLost());
    EXPECT_EQ(receiveFrom(*link_, 3), "bye");
    EXPECT_TRUE(link_->carrierLost());
}

// What a wait's poll saw is the carrier until the next sleep: a hang-up it
// saw is a loss at once, a quiet poll needs no look of the link's own, and
// after unwatched the link looks for itself again.
TEST_F(DescriptorLinkTest, TheCarrierComesFromTheWaitsPollUntilASleep) {
    struct Case {
        const char* name;
        short revents;     // what the wait's poll saw
        bool peerClosed;   // before the carrier is asked
        bool unwatched;    // a sleep came between
        bool lost;
    } cases[] = {
        {"a quiet poll, the peer there", 0, false, false, false},
        {"a read hang-up seen by the poll", POLLIN | POLLRDHUP, false, false, true},
        {"a hang-up seen by the poll", POLLHUP, false, false, true},
        {"an error seen by the poll", POLLERR, false, false, true},
        {"a quiet poll, the peer gone since: the next wait tells", 0, true, false, false},
        {"a sleep after the quiet poll: the link looks", 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        link_->polled(c.revents);
        if (c.peerClosed) closePeer();
        if (c.unwatched) link_->unwatched();
        EXPECT_EQ(link_->carrierLost(), c.lost);
    }
}

TEST_F(DescriptorLinkTest, LoweringDtrHangsThePeerUp) {
    link_->setDtr(false);
    char byte = 0;
    pollfd readable{peer_, POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, 1000), 1);
    EXPECT_EQ(::read(peer_, &byte, 1), 0);
    link_->setDtr(true);
    EXPECT_TRUE(link_->carrierLost());
}

TEST_F(DescriptorLinkTest, DiscardInputDropsWhatArrived) {
    writePeer(peer_, std::string(20000, 'k'));
    link_->discardInput();
    char buffer[16];
    EXPECT_EQ(link_->receive(buffer, sizeof buffer), 0u);
    writePeer(peer_, "Y");
    EXPECT_EQ(receiveFrom(*link_, 1), "Y");
    EXPECT_FALSE(link_->carrierLost());
}

TEST_F(DescriptorLinkTest, GivesUpOnAPeerThatNeverReadsAndRecoversWhenItDoes) {
    const int small = 4096;
    ASSERT_EQ(setsockopt(mine_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    ASSERT_EQ(setsockopt(peer_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    const std::string flood(1 << 20, 'f');

    // A slow peer gets the stall's time before bytes go, and the wait ends.
    const std::chrono::milliseconds stall{DescriptorWriter::kStallMillis};
    auto start = Clock::now();
    EXPECT_LT(link_->send(flood), flood.size());
    const auto firstSend = Clock::now() - start;
    EXPECT_GE(firstSend, stall);
    EXPECT_LT(firstSend, 10 * stall);

    // The peer is known to be stuck: no second wait, so well under a stall
    // even on a loaded machine.
    start = Clock::now();
    EXPECT_LT(link_->send(flood), flood.size());
    EXPECT_LT(Clock::now() - start, stall * 3 / 4);
    EXPECT_FALSE(link_->carrierLost());

    char chunk[65536];
    while (::recv(peer_, chunk, sizeof chunk, MSG_DONTWAIT) > 0) {
    }
    EXPECT_EQ(link_->send("after"), 5u);
    EXPECT_EQ(readPeer(peer_, 5), "after");
}

TEST_F(DescriptorLinkTest, ClosesItsDescriptorAndRestoresItsFlags) {
    const int shared = dup(mine_);
    ASSERT_GE(shared, 0);
    EXPECT_NE(fcntl(shared, F_GETFL) & O_NONBLOCK, 0);
    link_.reset();
    EXPECT_EQ(fcntl(mine_, F_GETFD), -1);
    EXPECT_EQ(fcntl(shared, F_GETFL) & O_NONBLOCK, 0);
    ::close(shared);
}

// A socket whose peer closed, one whose peer only stopped reading (which
// poll does not show, so the write itself fails), and an output pipe, as
// standard output can be.
TEST(DescriptorLinkSend, ToAGonePeerDropsBytesWithoutSigpipe) {
    enum class PeerEnd { Close, StopReading };
    struct Case {
        const char* name;
        bool pipes;
        PeerEnd peerEnd;
    };
    for (const Case& c : {Case{"socket closed", false, PeerEnd::Close},
                          Case{"socket not reading", false, PeerEnd::StopReading},
                          Case{"pipe closed", true, PeerEnd::Close}}) {
        int in[2];
        int out[2];
        if (c.pipes) {
            ASSERT_EQ(pipe(in), 0);
            ASSERT_EQ(pipe(out), 0);
        } else {
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, in), 0);
            out[0] = in[1];
            out[1] = in[0];
        }
        auto link = openDescriptorLink(in[0], out[1]);
        ASSERT_NE(link, nullptr) << c.name;
        if (c.peerEnd == PeerEnd::Close) {
            ::close(out[0]);
        } else {
            ASSERT_EQ(::shutdown(out[0], SHUT_RD), 0);
        }
        EXPECT_EQ(link->send("lost"), 0u) << c.name;
        EXPECT_TRUE(link->carrierLost()) << c.name;
        EXPECT_EQ(link->send("again"), 0u) << c.name;
        EXPECT_FALSE(sigpipePending()) << c.name;
        link.reset();
        if (c.peerEnd == PeerEnd::StopReading) ::close(out[0]);
        if (c.pipes) ::close(in[1]);
    }
}

// A BBS that relays its caller's socket to the door's terminal or pipes
// hands the socket down as well: hanging up shuts it down, so the BBS
// sees its caller gone, and leaves it open. What is no inherited socket
// is left alone.
TEST(DescriptorLinkPipes, HangingUpShutsTheRelayedSocketDown) {
    int caller[2];
    int notASocket[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, caller), 0);
    ASSERT_EQ(pipe(notASocket), 0);
    struct Case {
        const char* name;
        int relayed;
        bool shutDown;
    };
    // The caller's socket last: once shut down it stays so.
    for (const Case& c : {Case{"a pipe", notASocket[1], false}, Case{"standard error", STDERR_FILENO, false},
                          Case{"none", -1, false}, Case{"the caller's socket", caller[0], true}}) {
        SCOPED_TRACE(c.name);
        int input[2];
        int output[2];
        ASSERT_EQ(pipe(input), 0);
        ASSERT_EQ(pipe(output), 0);
        auto link = openDescriptorLink(input[0], output[1], c.relayed);
        ASSERT_NE(link, nullptr);
        EXPECT_FALSE(link->hasDtrLine());
        link->setDtr(false);
        link->setDtr(true);
        EXPECT_EQ(link->carrierLost(), c.shutDown);
        pollfd readable{caller[1], POLLIN, 0};
        EXPECT_EQ(::poll(&readable, 1, 0), c.shutDown ? 1 : 0);
        link.reset();
        ::close(input[1]);
        ::close(output[0]);
        EXPECT_NE(fcntl(caller[0], F_GETFD), -1);  // shut down, never closed
        EXPECT_NE(fcntl(notASocket[1], F_GETFD), -1);
    }
    char byte = 0;
    EXPECT_EQ(::read(caller[1], &byte, 1), 0);  // the far end reads the end of the call
    for (const int fd : {caller[0], caller[1], notASocket[0], notASocket[1]}) ::close(fd);
}

TEST(DescriptorLinkPipes, SeparateInputAndOutputCarryBytesAndHangUp) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    auto link = openDescriptorLink(input[0], output[1]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->waitDescriptor(), input[0]);
    const std::string bytes = everyByteValue();
    writePeer(input[1], bytes);
    EXPECT_EQ(receiveFrom(*link, bytes.size()), bytes);
    EXPECT_EQ(link->send(bytes), bytes.size());
    EXPECT_EQ(readPeer(output[0], bytes.size()), bytes);
    EXPECT_FALSE(link->carrierLost());
    ::close(input[1]);
    EXPECT_TRUE(link->carrierLost());
    link.reset();
    ::close(output[0]);
}

}  // namespace
}  // namespace dw
