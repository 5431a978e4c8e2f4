// ductwright: the door program a BBS starts for one caller.
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/door.h"
#include "app/usage_text.h"
#include "door/command_tail.h"
#include "platform/posix/posix_platform.h"

namespace {

// The text that --help or --version asks for; null for any other first word,
// which is then a drop file's path. Neither word is a drop-file name the
// door recognises, so answering them takes nothing from the BBS.
const char* answerFor(int argc, char** argv) {
    if (argc < 2) return nullptr;
    const std::string_view word = argv[1];
    if (word == "--help") return dw::kUsageText;
    if (word == "--version") return dw::kVersionText;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* answer = answerFor(argc, argv)) {
        std::fputs(answer, stdout);
        return 0;
    }
    try {
        dw::PosixPlatform platform;
        dw::Door door(platform, dw::joinArguments(argc, argv));
        return door.run();
    } catch (const std::exception&) {
        // The BBS only ever sees 0; the console was restored on the way out.
        return 0;
    }
}
