// The caller's terminal translation on any bytes: the result does not
// depend on how the bytes were split into sends, the BBS profile changes
// nothing, the VT profile only adds cursor homes, and the UTF-8 profile
// always gives well-formed UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "support/well_formed_utf8.h"
#include "term/terminal_translation.h"

namespace {

std::string withoutHomes(std::string text) {
    for (std::size_t at = text.find("\x1b[2J\x1b[H"); at != std::string::npos; at = text.find("\x1b[2J\x1b[H", at)) {
        text.erase(at + 4, 3);
        at += 4;
    }
    return text;
}

}  // namespace

// First byte: the profile (0 BBS, 1 VT, 2 UTF-8); second: the size of each
// send (1 to 64); the rest: the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const TerminalProfile profiles[] = {TerminalProfile::Bbs, TerminalProfile::Vt, TerminalProfile::Utf8};
    const TerminalProfile profile = profiles[input.byte() % 3];
    const std::size_t step = input.byte() % 64 + 1;
    const std::string bytes = input.rest();

    TerminalTranslation whole;
    whole.setProfile(profile);
    const std::string sent = whole.translate(bytes);

    TerminalTranslation split;
    split.setProfile(profile);
    std::string pieces;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        pieces += split.translate(std::string_view(bytes).substr(at, step));
    }
    fuzz::require(pieces == sent);

    switch (profile) {
        case TerminalProfile::Bbs: fuzz::require(sent == bytes); break;
        case TerminalProfile::Vt: fuzz::require(withoutHomes(sent) == bytes); break;
        case TerminalProfile::Utf8: fuzz::require(test::invalidUtf8At(sent) == std::string_view::npos); break;
        case TerminalProfile::Auto: break;
    }
    return 0;
}
