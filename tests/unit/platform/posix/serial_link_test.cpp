// The serial link on a pseudo-terminal: the link opens the slave side by
// its path, as it would a modem line, and the test plays the modem on the
// master side.
#include "platform/posix/serial_link.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/link_peer.h"

namespace dw {
namespace {

using test::everyByteValue;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(SerialLinkOpen, RefusesWhatIsNoTerminal) {
    for (const char* path : {"/nonexistent/ttyX", "/dev/null"}) {
        // The first path cannot be opened at all; the second opens but has no terminal settings,
        // so a successful open alone must not yield a link.
        EXPECT_EQ(openSerialLink(path), nullptr) << path;
    }
}

class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        // Read before the link opens the line, since opening it changes these settings and two
        // tests compare against the earlier ones.
        ASSERT_EQ(tcgetattr(slave_, &before_), 0);
        const char* name = ttyname(slave_);
        ASSERT_NE(name, nullptr);
        link_ = openSerialLink(name);
        ASSERT_NE(link_, nullptr);
        // With O_NONBLOCK a read of an empty master fails at once instead of hanging the test.
        ASSERT_EQ(fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK), 0);
    }

    void TearDown() override {
        // The link goes first, while both ends of the pseudo-terminal are still there for it to
        // restore.
        link_.reset();
        closeMaster();
        if (slave_ >= 0) ::close(slave_);
    }

    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        // The -1 lets TearDown call this again after a test has hung up, without closing a number
        // that may since belong to another descriptor.
        master_ = -1;
    }

    void writeMaster(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    std::string readMaster(std::size_t count) { return test::readPeer(master_, count); }
    std::string receiveFromLink(std::size_t count) { return test::receiveFrom(*link_, count); }

    void waitUntilLinkReadable() {
        pollfd readable{link_->waitDescriptor(), POLLIN, 0};
        ASSERT_EQ(::poll(&readable, 1, 1000), 1);
    }

    int master_ = -1;
    int slave_ = -1;
    termios before_{};
    std::unique_ptr<LinkDevice> link_;
};

TEST_F(SerialLinkTest, SetsRawLineWithHardwareFlowAndKeepsSpeed) {
    termios now{};
    ASSERT_EQ(tcgetattr(slave_, &now), 0);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(now.c_iflag & (IXON | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(now.c_oflag & OPOST, 0u);
    // HUPCL is in the mask but not in the expected value, so it must be off; CSIZE covers the
    // whole size field, which must be exactly CS8.
    EXPECT_EQ(now.c_cflag & (CRTSCTS | HUPCL | CSIZE), static_cast<tcflag_t>(CRTSCTS | CS8));
    EXPECT_EQ(cfgetispeed(&now), cfgetispeed(&before_));
    EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&before_));
}

TEST_F(SerialLinkTest, GivesTheLineBackAsItWas) {
    link_.reset();
    termios after{};
    // The settings belong to the terminal, not to one descriptor, so the test's own slave shows
    // what the closed link left behind.
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
    EXPECT_EQ(after.c_cflag, before_.c_cflag);
}

TEST_F(SerialLinkTest, CarriesEveryByteValueBothWays) {
    // The tail holds bytes a terminal would alter or swallow: CR under ICRNL, LF under OPOST, and
    // 0x11 and 0x13 under IXON.
    const std::string bytes = everyByteValue() + "\r\n\x1b[0m\x11\x13";
    writeMaster(bytes);
    EXPECT_EQ(receiveFromLink(bytes.size()), bytes);
    EXPECT_EQ(link_->send(bytes), bytes.size());
    EXPECT_EQ(readMaster(bytes.size()), bytes);
    EXPECT_FALSE(link_->carrierLost());
}

TEST_F(SerialLinkTest, ReceiveReturnsAtOnceWhenNothingWaits) {
    char buffer[16];
    const auto start = Clock::now();
    EXPECT_EQ(link_->receive(buffer, sizeof buffer), 0u);
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_FALSE(link_->carrierLost());
}

TEST_F(SerialLinkTest, DiscardInputDropsWhatArrived) {
    writeMaster("typed ahead");
    // Without this wait the discard could run before the bytes arrive, and they would turn up in
    // the receive below.
    waitUntilLinkReadable();
    link_->discardInput();
    char buffer[16];
    EXPECT_EQ(link_->receive(buffer, sizeof buffer), 0u);
    writeMaster("Y");
    EXPECT_EQ(receiveFromLink(1), "Y");
}

TEST_F(SerialLinkTest, DtrChangesAreIgnoredWithoutModemLines) {
    // A pseudo-terminal has no DTR line to move, and that must not pass for a lost carrier.
    link_->setDtr(false);
    link_->setDtr(true);
    EXPECT_FALSE(link_->carrierLost());
    EXPECT_EQ(link_->send("ok"), 2u);
    EXPECT_EQ(readMaster(2), "ok");
}

TEST_F(SerialLinkTest, CarrierIsLostOnceTheOtherSideHangsUp) {
    closeMaster();
    EXPECT_TRUE(link_->carrierLost());
    char buffer[16];
    EXPECT_EQ(link_->receive(buffer, sizeof buffer), 0u);
    const auto start = Clock::now();
    // 10000 bytes with nobody reading: send must give up with 0 rather than wait for room.
    EXPECT_EQ(link_->send(std::string(10000, 'x')), 0u);
    EXPECT_LT(Clock::now() - start, 500ms);
    EXPECT_TRUE(link_->carrierLost());
}

}  // namespace
}  // namespace dw
