#pragma once
// The sysop's log: one dated line for every error, file problem and forced
// end of a call, with the node folder and the caller's name, so that a
// sysop who was not watching can tell what happened. The platform writes
// it to standard error, never to the caller.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace dw {

class SysopLog {
public:
    explicit SysopLog(Platform& platform) : platform_(platform) {}

    // The caller's name once the drop file has been read.
    void setCaller(std::string name) { caller_ = std::move(name); }
    // The node's number, shown after the folder, for nodes that share one.
    void setNode(int node) { node_ = node; }
    void write(std::string_view message);

private:
    Platform& platform_;
    std::string caller_;
    int node_ = -1;
};

// "2026-12-21 05:59:01 /srv/bbs/node1 John Smith: message", with every
// control byte of the parts shown as a blank, so a name or a path cannot
// act on the sysop's terminal or split the line.
std::string sysopLogLine(const DateTime& when, std::string_view folder, std::string_view caller,
                         std::string_view message);

}  // namespace dw
