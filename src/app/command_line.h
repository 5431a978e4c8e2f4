#pragma once
// The door's command line: GNU-style options, then the command tail (the
// drop file and the configuration file).
#include <string>
#include <vector>

#include "door/door_options.h"

namespace dw {

struct CommandLine {
    enum class Action {
        Run,           // play the call
        Help,          // -h or --help
        Version,       // -V or --version
        Refused,       // an option that is unknown, lacks its value or has a wrong one
        LeagueKeygen,  // --league-keygen [KEYFILE]
        LeagueImport,  // --league-import [LEAGUEFILE [RECEIVED]]
        LeagueHub,     // --league-hub [LEAGUEFILE [RECEIVED]]
        LeagueAdd,     // --league-add ADDRESS PUBLIC-KEY [LEAGUEFILE]
        LeagueRemove,  // --league-remove ADDRESS [LEAGUEFILE]
    };
    Action action = Action::Run;
    DoorOptions options;
    std::string commandTail;            // the operands joined by single blanks
    std::vector<std::string> operands;  // the same one by one, for the league's commands
    std::string error;                  // the one line for standard error when refused
    // The line asks for the login mode, even where it is refused: the
    // caller is then on standard input and output, waiting to be told.
    bool loginAsked = false;
};

// Reads argv as getopt_long does (options may follow the operands; `--`
// ends them). Not reentrant across threads: getopt keeps global state.
CommandLine parseCommandLine(int argc, char* argv[]);

}  // namespace dw
