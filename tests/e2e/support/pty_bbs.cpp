#include "support/pty_bbs.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>

#include "platform/telnet_filter.h"
#include "support/door_run.h"

namespace dw::e2e {

namespace {

constexpr std::size_t kChunk = 4096;
// Past this much unread by the caller, the relay stops reading the door.
constexpr std::size_t kBacklog = 65536;
// A hang-up or an error is read too, to learn of it.
constexpr short kReadable = POLLIN | POLLHUP | POLLERR;

// The caller's keys as a BBS's telnet server passes them on: commands and
// negotiations taken out, and the LF or NUL a telnet client sends after CR
// dropped, wherever they stand.
class TelnetKeys {
public:
    std::string filter(std::string_view received) {
        std::string keys(received);
        keys.resize(telnet_.receive(keys.data(), keys.size()));
        std::erase_if(keys, [](char c) { return c == '\n' || c == '\0'; });
        return keys;
    }

private:
    TelnetFilter telnet_;
};

void setFlag(int fd, int flag) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | flag); }

// Writes what the socket or terminal takes now of pending; true unless it
// failed. A socket is sent to without SIGPIPE, should the caller be gone.
bool writeSome(int fd, std::string& pending, bool socket) {
    const ssize_t written = socket ? send(fd, pending.data(), pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                                   : write(fd, pending.data(), pending.size());
    if (written > 0) pending.erase(0, static_cast<std::size_t>(written));
    return written >= 0 || errno == EAGAIN || errno == EINTR;
}

// What poll reported in slot for fd; nothing when the slot was not filled
// or fd has been closed since.
short eventsAt(const pollfd* watched, nfds_t count, nfds_t slot, int fd) {
    return slot < count && fd >= 0 && watched[slot].fd == fd ? watched[slot].revents : 0;
}

}  // namespace

Launch readmeLaunch(const NodeFolder& node, const std::string& shellPath, const std::string& caller) {
    writeSampleConfig(node);
    node.write("door32.sys", door32Sys(0, PtyBbs::kCallerSocket, caller));
    Launch launch = doorLaunch(node, {"--caller=stdio", "door32.sys"});
    launch.environment.push_back({"SHELL", shellPath});
    return launch;
}

PtyBbs::PtyBbs(Launch launch, ErrorOutput errors) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    master_ = OwnedFd(master);
    const OwnedFd terminal(slave);
    termios mode{};
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    setFlag(master, O_NONBLOCK);

    auto [callerEnd, bbsEnd] = callerLink();
    bbsEnd_ = std::move(bbsEnd);
    int ends[2];
    OwnedFd errorWrite;
    if (errors == ErrorOutput::LogPipe) {
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        errors_ = OwnedFd(ends[0]);
        errorWrite = OwnedFd(ends[1]);
    } else {
        logOpen_ = false;
    }
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
    wake_[0] = OwnedFd(ends[0]);
    wake_[1] = OwnedFd(ends[1]);

    launch.console = false;
    launch.standardIo = slave;
    launch.errorPath.clear();
    launch.errorFd = errors == ErrorOutput::LogPipe ? errorWrite.get() : slave;
    launch.inherited.push_back({kCallerSocket, bbsEnd_.get()});
    session_ = std::make_unique<DoorSession>(launch, callerEnd.release());
    // The terminal's slave side and the log's write end are the door's alone
    // from here, so their ends show when the door has gone.
    relay_ = std::thread(&PtyBbs::relay, this);
}

PtyBbs::~PtyBbs() {
    const char stop = 0;
    if (write(wake_[1].get(), &stop, 1) < 0) {
    }
    relay_.join();
}

std::optional<int> PtyBbs::waitForEnd(milliseconds timeout) {
    const std::optional<int> status = session_->waitForExit(timeout);
    if (status) session_->waitUntil([this] { return !session_->callerOnLine(); }, timeout);
    return status;
}

std::string PtyBbs::doorBytes() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return doorBytes_;
}

std::string PtyBbs::log(milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    logClosed_.wait_for(lock, timeout, [this] { return !logOpen_; });
    return log_;
}

// Moves bytes both ways and collects the log until the destructor says stop.
void PtyBbs::relay() {
    TelnetKeys keys;
    std::string toCaller;
    std::string toDoor;
    for (;;) {
        // The door has gone and the caller has all it sent: the call is over.
        if (master_.get() < 0 && toCaller.empty()) bbsEnd_.reset();
        pollfd watched[4];
        nfds_t count = 0;
        watched[count++] = {wake_[0].get(), POLLIN, 0};
        const nfds_t errorSlot = count;
        if (errors_.get() >= 0) watched[count++] = {errors_.get(), POLLIN, 0};
        const nfds_t masterSlot = count;
        if (master_.get() >= 0) {
            const short events = static_cast<short>((toCaller.size() < kBacklog ? POLLIN : 0) |
                                                    (toDoor.empty() ? 0 : POLLOUT));
            watched[count++] = {master_.get(), events, 0};
        }
        const nfds_t callerSlot = count;
        if (bbsEnd_.get() >= 0) {
            const short events = static_cast<short>(POLLIN | (toCaller.empty() ? 0 : POLLOUT));
            watched[count++] = {bbsEnd_.get(), events, 0};
        }
        if (poll(watched, count, -1) < 0) continue;
        if (watched[0].revents != 0) return;

        char chunk[kChunk];
        if (eventsAt(watched, count, errorSlot, errors_.get()) != 0) {
            const ssize_t got = read(errors_.get(), chunk, sizeof chunk);
            const std::lock_guard<std::mutex> lock(mutex_);
            if (got > 0) {
                log_.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                errors_.reset();
                logOpen_ = false;
                logClosed_.notify_all();
            }
        }
        const short doorEvents = eventsAt(watched, count, masterSlot, master_.get());
        if ((doorEvents & POLLOUT) != 0 && !writeSome(master_.get(), toDoor, false)) toDoor.clear();
        if ((doorEvents & kReadable) != 0) {
            const ssize_t got = read(master_.get(), chunk, sizeof chunk);
            if (got > 0) {
                const std::string_view bytes(chunk, static_cast<std::size_t>(got));
                toCaller += TelnetFilter::escape(bytes);
                const std::lock_guard<std::mutex> lock(mutex_);
                doorBytes_ += bytes;
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                master_.reset();  // the door has closed its terminal
            }
        }
        const short callerEvents = eventsAt(watched, count, callerSlot, bbsEnd_.get());
        if ((callerEvents & POLLOUT) != 0 && !writeSome(bbsEnd_.get(), toCaller, true)) toCaller.clear();
        if ((callerEvents & kReadable) != 0) {
            const ssize_t got = recv(bbsEnd_.get(), chunk, sizeof chunk, MSG_DONTWAIT);
            if (got > 0) {
                toDoor += keys.filter(std::string_view(chunk, static_cast<std::size_t>(got)));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                // The caller hung up: so does the BBS, on the door's terminal.
                callerGone_ = true;
                bbsEnd_.reset();
                master_.reset();
                toCaller.clear();
            }
        }
    }
}

}  // namespace dw::e2e
