// ductwright: the door program a BBS starts for one caller.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/command_line.h"
#include "app/door.h"
#include "app/league_command.h"
#include "app/usage_text.h"
#include "platform/posix/last_line.h"
#include "platform/posix/posix_platform.h"

namespace {

// The league's commands run without a call: no console is taken over.
int runLeague(dw::LeagueCommand command, const dw::CommandLine& line) {
    try {
        dw::PosixPlatform platform(false, false);
        std::string out;
        const int code = dw::runLeagueCommand(platform, command, line.operands, out);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return code;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ductwright: %s\n", failure.what());
    }
    return 1;
}

// A command line the door cannot use: status 2, as getopt's programs give.
constexpr int kUsageError = 2;
constexpr std::string_view kNotSetUp = "\r\nThis door is not set up right; the sysop has been told. Goodbye.\r\n";

// The usage lines alone: the first paragraph of the help text.
std::string_view usageLines() {
    const std::string_view text = dw::kUsageText;
    return text.substr(0, text.find("\n\n") + 1);
}

}  // namespace

int main(int argc, char** argv) {
    const dw::CommandLine line = dw::parseCommandLine(argc, argv);
    switch (line.action) {
        case dw::CommandLine::Action::Help: std::fputs(dw::kUsageText, stdout); return 0;
        case dw::CommandLine::Action::Version: std::fputs(dw::kVersionText, stdout); return 0;
        case dw::CommandLine::Action::Refused:
            // No call was served. A caller of the login mode is on the line
            // already and hears why it closes.
            std::fprintf(stderr, "ductwright: %s\n", line.error.c_str());
            std::fwrite(usageLines().data(), 1, usageLines().size(), stderr);
            std::fflush(stderr);
            if (line.loginAsked) dw::sendLastLine(kNotSetUp);
            return kUsageError;
        case dw::CommandLine::Action::LeagueKeygen: return runLeague(dw::LeagueCommand::Keygen, line);
        case dw::CommandLine::Action::LeagueImport: return runLeague(dw::LeagueCommand::Import, line);
        case dw::CommandLine::Action::LeagueHub: return runLeague(dw::LeagueCommand::Hub, line);
        case dw::CommandLine::Action::LeagueAdd: return runLeague(dw::LeagueCommand::AddMember, line);
        case dw::CommandLine::Action::LeagueRemove: return runLeague(dw::LeagueCommand::RemoveMember, line);
        case dw::CommandLine::Action::Run: break;
    }
    // The BBS may hang up the line once the door has closed the link, while
    // it is still on its way out: a SIGHUP then must not stand in for exit
    // code 0. During the call the platform's own handler takes the signal,
    // and this disposition comes back after it.
    std::signal(SIGHUP, SIG_IGN);
    try {
        dw::PosixPlatform platform(!line.options.callerOnStandardIo, line.options.callerOnStandardIo,
                                   line.options.connectAddress.has_value());
        dw::Door door(platform, line.commandTail, line.options);
        return door.run();
    } catch (const std::exception&) {
        // The BBS only ever sees 0; the console was restored on the way out.
        return 0;
    }
}
