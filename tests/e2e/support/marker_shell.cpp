/*
 * Writes an executable script that leaves a marker file when run, and reports whether that file
 * exists.
 */
#include "support/marker_shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace dw::e2e {

MarkerShell::MarkerShell(const NodeFolder& node)
    : path_(node.besidePath("shell.sh")), marker_(node.besidePath("shell-ran")) {
    std::ofstream script(path_, std::ios::binary | std::ios::trunc);
    script << "#!/bin/sh\n: > '" << marker_ << "'\n";
    script.close();
    // Checked after close(), so that a failed flush is noticed too.
    if (!script || chmod(path_.c_str(), 0755) != 0) throw std::runtime_error("cannot write " + path_);
}

bool MarkerShell::ran() const { return access(marker_.c_str(), F_OK) == 0; }

}  // namespace dw::e2e
