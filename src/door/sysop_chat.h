#pragma once
// The sysop's line chat with the caller (Alt-C): both sides type, every key
// is echoed to both screens, and the caller's time stands still meanwhile.
#include <string>

#include "door/chat_clock.h"
#include "term/supervised_terminal.h"

namespace dw {

class Supervisor;

class SysopChat {
public:
    SysopChat(SupervisedTerminal& kit, Supervisor& supervisor) : kit_(kit), supervisor_(supervisor), clock_(kit) {}

    // Runs a chat until the sysop presses ESC.
    void sysopChat();

private:
    enum class Speaker {
        None,    // nobody has typed since chat began
        Sysop,   // the last key came from the local keyboard
        Caller,  // the last key came over the link
    };

    // One pass of the chat loop; true when the sysop ended the chat.
    bool chatPass();
    // The next key and its speaker's colours when the speaker changes;
    // empty when neither side typed.
    std::string nextKey();
    // Adds a typed character to the line and echoes it, wrapping at 80.
    void typeCharacter(char key);
    void endChat();

    SupervisedTerminal& kit_;
    Supervisor& supervisor_;
    ChatClock clock_;
    std::string line_;
    Speaker speaker_ = Speaker::None;
};

}  // namespace dw
