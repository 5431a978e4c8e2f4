#pragma once
// What the door sends a caller who types a script of keys, one key each
// time the door waits for one: found on the simulated machine, so that a
// benchmark of the real program knows where each answer ends.
#include <string>
#include <vector>

namespace dw::bench {

// The node folder both the simulated and the real door start in.
struct NodeFiles {
    std::string dropFileName;  // as given to the door, in the folder
    std::string dropFile;
    std::string config;  // DUCTW.CFG
};

// DOOR.SYS for an ANSI caller on the inherited socket at descriptor 5.
NodeFiles socketCallerNode();

struct ScriptedCall {
    std::string startScreen;           // everything before the first wait for a key
    std::vector<std::string> answers;  // one per key, in order
    std::vector<int> answerSends;      // the writes to the link each answer took
};

// Runs the call on the simulated machine; the carrier drops after the last
// key. Throws when the door stopped asking for keys before the script ended.
ScriptedCall scriptAnswers(const NodeFiles& node, const std::vector<std::string>& keys);

// Keys at the row prompt that each get an answer: a row letter (echoed,
// then the column prompt), a digit (echoed, then the Sure prompt), N (back
// to the row prompt), Q (the quit question), N (back again); count keys.
std::vector<std::string> rowPromptKeys(int count);

}  // namespace dw::bench
