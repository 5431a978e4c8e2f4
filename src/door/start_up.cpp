#include "door/start_up.h"

#include "door/command_tail.h"
#include "door/door_tables.h"
#include "door/drop_file_reader.h"
#include "door/goodbye.h"
#include "door/printable_name.h"
#include "door/proper_case.h"
#include "term/kit_control_texts.h"

namespace dw {

// An error before the link exists: on the local screen only.
void StartUp::showError(const std::string& line) {
    kit_.video.cells.fill(Cell{' ', 7});
    kit_.screen.reset(25, false);
    kit_.screen.show(std::string(kCrLf) + line + std::string(kCrLf));
    kit_.present();
}

std::optional<StartedCall> StartUp::run(const std::string& commandTail) {
    const CommandTail tail = splitCommandTail(commandTail);
    DropFileResult drop = readCallerInfo(kit_.platform, tail);
    if (!drop.caller) {
        showError(drop.errorLine);
        return std::nullopt;
    }
    StartedCall call{std::move(*drop.caller), {}};
    call.caller.userName = properCaseName(printableName(call.caller.userName));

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
    int interruptLine = call.config.serialIrq;
    kit_.setSupervision(&supervisor_);
    kit_.openDoorKit(texts, settings, linkKind, 2, interruptLine, call.caller.link);
    supervisor_.enableLeaveEvent(true);
    kit_.out.kitClearScreen();
    graphicsCheck(call);
    return call;
}

// A caller whose BBS did not report ANSI is warned and may leave.
void StartUp::graphicsCheck(const StartedCall& call) {
    const std::string& flag = call.caller.graphicsFlag;
    if (flag == "1" || flag == "2") return;
    KitOutput& out = kit_.out;
    out.kitPrintLine("This game uses extensive Ansi graphics .");
    kit_.input.pauseSeconds(1);
    out.kitPrintLine("Ansi not detected ! ");
    out.kitPrintLine("You may end up with garbage characters .");
    out.kitPrintLine("on your screen if you continue .....");
    out.kitPrintLine("Do you want to continue ..(C)..");
    out.kitPrintLine("or do you want to leave ..(L)..");
    for (;;) {
        const std::string key = kit_.input.waitKey();
        if (key == "L" || key == "l") sayGoodbye(kit_, supervisor_, call.config);
        if (key == "C" || key == "c") return;
    }
}

}  // namespace dw
