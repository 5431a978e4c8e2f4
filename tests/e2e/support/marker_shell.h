#pragma once
// A stand-in for the sysop's shell: a script, given to the door as $SHELL,
// that leaves a marker file beside the node folder and exits at once, so a
// test can tell whether the door started a shell.
#include <string>

#include "support/harness.h"

namespace dw::e2e {

class MarkerShell {
public:
    explicit MarkerShell(const NodeFolder& node);
    // What to set SHELL to.
    const std::string& path() const { return path_; }
    bool ran() const;

private:
    std::string path_;
    std::string marker_;
};

}  // namespace dw::e2e
