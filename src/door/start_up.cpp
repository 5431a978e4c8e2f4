#include "door/start_up.h"

#include <malloc.h>

#include "door/command_tail.h"
#include "door/door_tables.h"
#include "door/drop_file_reader.h"
#include "door/link_choice.h"
#include "login/caller_login.h"
#include "login/rlogin_login.h"
#include "term/kit_control_texts.h"
#include "text/printable_name.h"
#include "text/proper_case.h"

namespace dw {
namespace {

// The likely mistake: a BBS that connected its caller to standard input
// and output, and a drop file that says local.
constexpr const char* kNobodyToPlay =
    "ERROR: local mode, but neither standard input nor output is a terminal: nobody can play. Start the door "
    "with --caller=stdio where the BBS connects its caller to them.";

// A caller with no drop file, whose name the login will give.
CallerInfo loginCaller(const DoorOptions& options) {
    const char* kind = options.login == LoginMode::Telnet   ? "Telnet"
                       : options.login == LoginMode::Rlogin ? "Rlogin"
                                                            : "WebSocket";
    return CallerInfo{"", DropFileKind::Local, "", "", kind, "1", "1", std::to_string(options.loginMinutes), {}};
}

}  // namespace

// An error before anything reached the caller: on the local screen and
// in the sysop's log.
void StartUp::showError(const std::string& line) {
    kit_.clearLocalScreen();
    kit_.resetLocalScreen(25, false);
    kit_.showLocally(std::string(kCrLf) + line + std::string(kCrLf));
    kit_.present();
    kit_.logToSysop(line);
}

// A node folder that takes no new file loses every score at the end of the
// call; the sysop hears of it now, and the caller may still play.
void StartUp::checkNodeFolder() {
    const std::string problem = platform_.folderWriteProblem(".");
    if (problem.empty()) return;
    const std::string line = "WARNING: the node folder " + platform_.currentFolder() + " cannot be written (" +
                             problem + "): no score will be saved.";
    kit_.statusMessage(line.substr(0, 78));
    kit_.present();
    kit_.logToSysop(line);
}

std::optional<StartedCall> StartUp::run(const std::string& commandTail) {
    CommandTail tail = splitCommandTail(commandTail);
    const bool login = options_.login != LoginMode::None;
    kit_.setLogNode(options_.node);
    DropFileResult drop;
    if (login) {
        // No drop file: the one operand is the configuration file.
        tail.configPath = std::move(tail.dropFilePath);
        tail.dropFilePath.clear();
        drop.caller = loginCaller(options_);
    } else {
        drop = readCallerInfo(platform_, tail, options_);
    }
    if (!drop.caller) {
        showError(drop.errorLine);
        return std::nullopt;
    }
    StartedCall call{std::move(*drop.caller), {}, {}, {}};
    call.caller.userName = properCaseName(printableName(call.caller.userName));
    kit_.setLogCaller(call.caller.userName);

    DoorTexts texts = buildDoorTexts(call.caller);
    const DoorSettings settings = buildDoorSettings();
    writeBannerMarkers(texts, call.caller.graphicsFlag, platform_.probeEnvironment().multitasker);

    ConfigResult config = readGameConfig(platform_, configPathFor(tail.configPath));
    if (!config.config) {
        showError(config.errorLine);
        return std::nullopt;
    }
    call.config = std::move(*config.config);

    LinkKind linkKind = LinkKind::Fossil;
    const Handover handed = platform_.handover(call.caller.socketHandle);
    const std::optional<LinkRequest> link = chooseLink(call.caller, options_, handed);
    if (nobodyToPlay(link, handed)) {
        showError(kNobodyToPlay);
        return std::nullopt;
    }
    supervisor_.allowShell(options_.sysopShell);
    supervisor_.consoleMayBeCallers(!link && call.caller.dropFileKind != DropFileKind::Local);
    kit_.setSupervision(&supervisor_);
    kit_.openDoorKit(texts, settings, linkKind, link);
    if (link && !kit_.linkOpen()) {
        showError("ERROR: the caller's connection cannot be opened: " + kit_.linkOpenFailure() + ".");
        return std::nullopt;
    }
    checkNodeFolder();
    supervisor_.setLeaveEvent(LeaveEvent::NoticeOnly);
    kit_.kitClearScreen();
    if (login && !logIn(call)) return std::nullopt;
    return call;
}

// The caller's name comes from the login; the minutes start once it is in.
bool StartUp::logIn(StartedCall& call) {
    LoginResult result = options_.login == LoginMode::Rlogin ? RloginLogin(kit_, platform_).run()
                                                             : CallerLogin(kit_, platform_, options_.newPlayers).run();
    // The hash's and the store's memory, freed, goes back to the system
    // rather than stay with the node for the whole visit.
    malloc_trim(0);
    if (result.name) {
        call.caller.userName = *result.name;
        call.playing = std::move(result.playing);
        call.bbs = std::move(result.bbs);
        kit_.setLogCaller(call.caller.userName);
        const DoorTexts texts = buildDoorTexts(call.caller);
        kit_.setText(text::kChatHello, texts.chatHello());
        kit_.setText(text::kUserName, texts.userName());
        kit_.startClock();
    }
    kit_.logToSysop(result.logLine);
    return result.name.has_value();
}

}  // namespace dw
