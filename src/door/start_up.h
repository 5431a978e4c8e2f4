#pragma once
// The door's start-up, from the command tail to the open link: the caller
// from the drop file, the kit's tables, the configuration, the link start,
// the leave event armed for an end with nothing in play.
#include <memory>
#include <optional>
#include <string>

#include "door/door_options.h"
#include "door/started_call.h"
#include "door/supervisor.h"
#include "term/kit.h"

namespace dw {

class StartUp {
public:
    StartUp(Platform& platform, Kit& kit, Supervisor& supervisor, const DoorOptions& options)
        : platform_(platform), kit_(kit), supervisor_(supervisor), options_(options) {}

    // Runs every step in order. nullopt when the drop file, the
    // configuration or the caller's connection cannot be used: the error
    // line is then on the local screen and in the sysop's log, and nothing
    // was sent to the caller.
    std::optional<StartedCall> run(const std::string& commandTail);

private:
    void showError(const std::string& line);
    void checkNodeFolder();
    // False when the caller could not log in and the call ends.
    bool logIn(StartedCall& call);

    Platform& platform_;
    Kit& kit_;
    Supervisor& supervisor_;
    const DoorOptions& options_;
};

}  // namespace dw
