#pragma once
// The harness the benchmarks share (tests/harness), under the names the
// end-to-end tests use: the started program, its node folder, descriptors
// and socket pairs, and the libvterm screens that read what it shows.
#include "harness/child_process.h"
#include "harness/node_folder.h"
#include "harness/owned_fd.h"
#include "harness/vterm_screen.h"

namespace dw::e2e {

using harness::callerLink;
using harness::ChildProcess;
using harness::Launch;
using harness::modeDifferences;
using harness::NodeFolder;
using harness::OwnedFd;
using harness::ScreenCell;
using harness::screenDifferences;
using harness::VtermScreen;

}  // namespace dw::e2e
