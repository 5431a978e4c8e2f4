#include "door/start_up.h"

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
    kit_.screen.reset(25, false);
    kit_.screen.show(std::string(kCrLf) + line + std::string(kCrLf));
    kit_.present();
    kit_.log.write(line);
}

// A node folder that takes no new file loses every score at the end of the
// call; the sysop hears of it now, and the caller may still play.
void StartUp::checkNodeFolder() {
    const std::string problem = kit_.platform.folderWriteProblem(".");
    if (problem.empty()) return;
    const std::string line = "WARNING: the node folder " + kit_.platform.currentFolder() + " cannot be written (" +
                             problem + "): no score will be saved.";
    kit_.status.statusMessage(line.substr(0, 78));
    kit_.present();
    kit_.log.write(line);
}

std::optional<StartedCall> StartUp::run(const std::string& commandTail) {
    CommandTail tail = splitCommandTail(commandTail);
    const bool login = options_.login != LoginMode::None;
    kit_.log.setNode(options_.node);
    DropFileResult drop;
    if (login) {
        // No drop file: the one operand is the configuration file.
        tail.configPath = std::move(tail.dropFilePath);
        tail.dropFilePath.clear();
        drop.caller = loginCaller(options_);
    } else {
        drop = readCallerInfo(kit_.platform, tail, options_);
    }
    if (!drop.caller) {
        showError(drop.errorLine);
        return std::nullopt;
    }
    StartedCall call{std::move(*drop.caller), {}, {}, {}};
    call.caller.userName = properCaseName(printableName(call.caller.userName));
    kit_.log.setCaller(call.caller.userName);

    DoorTexts texts = buildDoorTexts(call.caller);
    const DoorSettings settings = buildDoorSettings();
    writeBannerMarkers(texts, call.caller.graphicsFlag, kit_.platform.probeEnvironment().multitasker);

    ConfigResult config = readGameConfig(kit_.platform, configPathFor(tail.configPath));
    if (!config.config) {
        showError(config.errorLine);
        return std::nullopt;
    }
    call.config = std::move(*config.config);

    LinkKind linkKind = LinkKind::Fossil;
    const Handover handed = kit_.platform.handover(call.caller.socketHandle);
    const std::optional<LinkRequest> link = chooseLink(call.caller, options_, handed);
    if (nobodyToPlay(link, handed)) {
        showError(kNobodyToPlay);
        return std::nullopt;
    }
    supervisor_.allowShell(options_.sysopShell);
    supervisor_.consoleMayBeCallers(!link && call.caller.dropFileKind != DropFileKind::Local);
    kit_.setSupervision(&supervisor_);
    kit_.openDoorKit(texts, settings, linkKind, link);
    if (link && !kit_.port.isOpen()) {
        showError("ERROR: the caller's connection cannot be opened: " + kit_.port.openFailure() + ".");
        return std::nullopt;
    }
    checkNodeFolder();
    supervisor_.setLeaveEvent(LeaveEvent::NoticeOnly);
    kit_.out.kitClearScreen();
    if (login && !logIn(call)) return std::nullopt;
    return call;
}

// The caller's name comes from the login; the minutes start once it is in.
bool StartUp::logIn(StartedCall& call) {
    LoginResult result = options_.login == LoginMode::Rlogin
                             ? RloginLogin(kit_, kit_.platform).run()
                             : CallerLogin(kit_, kit_.platform, options_.newPlayers).run();
    if (result.name) {
        call.caller.userName = *result.name;
        call.playing = std::move(result.playing);
        call.bbs = std::move(result.bbs);
        kit_.log.setCaller(call.caller.userName);
        const DoorTexts texts = buildDoorTexts(call.caller);
        kit_.state.texts[text::kChatHello] = texts.chatHello();
        kit_.state.texts[text::kUserName] = texts.userName();
        kit_.startClock();
    }
    kit_.log.write(result.logLine);
    return result.name.has_value();
}

}  // namespace dw
