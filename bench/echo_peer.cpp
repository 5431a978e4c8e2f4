// bench_echo: the trivial program the door is measured against. Started
// like the door, it says "Your Choice ?" on the caller's descriptor 5 (the
// end of the door's main menu), then sends back
// every byte it receives until the caller hangs up. Given a file of
// answers (each a decimal length, a newline and the bytes), it answers
// each byte with the next of them instead, in one write.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "trivial_greeting.h"

namespace {

constexpr int kCaller = 5;

// Writes all of the bytes; false when the caller is gone.
bool sendAll(const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(kCaller, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

std::vector<std::string> readAnswers(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> answers;
    std::size_t length = 0;
    while (file >> length && file.get() == '\n') {
        std::string answer(length, '\0');
        if (!file.read(answer.data(), static_cast<std::streamsize>(length))) break;
        answers.push_back(std::move(answer));
    }
    return answers;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> answers = argc > 1 ? readAnswers(argv[1]) : std::vector<std::string>{};
    std::size_t next = 0;
    if (!sendAll(dw::bench::kTrivialGreeting.data(), dw::bench::kTrivialGreeting.size())) return 1;
    char bytes[256];
    for (;;) {
        pollfd caller{kCaller, POLLIN, 0};
        if (poll(&caller, 1, -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        const ssize_t count = read(kCaller, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return 0;
        if (answers.empty()) {
            if (!sendAll(bytes, static_cast<std::size_t>(count))) return 0;
            continue;
        }
        for (ssize_t i = 0; i < count; ++i) {
            const std::string& answer = answers[next++ % answers.size()];
            if (!sendAll(answer.data(), answer.size())) return 0;
        }
    }
}
