#include "platform/posix/serial_link.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/descriptor_io.h"

namespace dw {

namespace {

class SerialLink final : public LinkDevice {
public:
    SerialLink(int fd, const termios& original) : fd_(fd), original_(original), writer_(fd, DescriptorKind::Terminal) {}

    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Gives the line back as the BBS set it. Output nobody can receive is
    // flushed so that closing does not wait for it to drain.
    ~SerialLink() override {
        if (carrierLost()) tcflush(fd_, TCOFLUSH);
        tcsetattr(fd_, TCSANOW, &original_);
        ::close(fd_);
    }

    // A byte that cannot go because the carrier is gone is dropped at once.
    std::size_t send(std::string_view bytes) override {
        if (bytes.empty() || carrierLost()) return 0;
        const WriteResult result = writer_.write(bytes);
        if (result.end == WriteEnd::PeerGone) hungUp_ = true;
        return result.written;
    }

    std::size_t receive(char* buffer, std::size_t max) override {
        const ReadResult result = readAvailable(fd_, DescriptorKind::Terminal, buffer, max);
        if (result.status == ReadStatus::PeerGone) hungUp_ = true;
        return result.count;
    }

    // DCD low where the device reports modem lines; a hang-up (seen by
    // read, write or poll) in any case, and that one for good.
    bool carrierLost() override {
        if (hungUp_) return true;
        if (descriptorHungUp(fd_, DescriptorKind::Terminal)) {
            hungUp_ = true;
            return true;
        }
        int lines = 0;
        return ::ioctl(fd_, TIOCMGET, &lines) == 0 && (lines & TIOCM_CAR) == 0;
    }

    // Devices without modem lines (a pseudo-terminal) ignore this.
    void setDtr(bool high) override {
        int dtr = TIOCM_DTR;
        ::ioctl(fd_, high ? TIOCMBIS : TIOCMBIC, &dtr);
    }

    bool hasDtrLine() const override { return modemLines_; }

    void discardInput() override { tcflush(fd_, TCIFLUSH); }

    int waitDescriptor() const override { return fd_; }

private:
    int fd_;
    termios original_;
    DescriptorWriter writer_;
    bool modemLines_ = hasModemLines(fd_);
    bool hungUp_ = false;
};

// The caller reports why the open failed, so errno must survive the close.
void closeKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

}  // namespace

std::unique_ptr<LinkDevice> openSerialLink(const std::string& devicePath) {
    // O_NONBLOCK: opening must not wait for carrier, and no read may block.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    termios original{};
    if (tcgetattr(fd, &original) != 0) {
        closeKeepingErrno(fd);
        return nullptr;
    }
    termios raw = original;
    cfmakeraw(&raw);  // leaves the speed as the BBS set it
    raw.c_cflag |= CRTSCTS | CREAD;
    // Closing must not hang the caller up: the BBS takes the call back.
    raw.c_cflag &= ~static_cast<tcflag_t>(HUPCL | CLOCAL);
    // MIN 1 makes an empty read EAGAIN, so a read of 0 means hang-up.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        closeKeepingErrno(fd);
        return nullptr;
    }
    return std::make_unique<SerialLink>(fd, original);
}

}  // namespace dw
