/*
 * Prepares a node folder and the launch of the door in it, and reads back what the door wrote on
 * standard error. doorLaunch sends that output to door.err beside the node folder, and doorErrors
 * reads the same path, so the log does not appear among the node's own files.
 */
#include "support/door_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/door_files.h"

namespace dw::e2e {

void writeSampleConfig(const NodeFolder& node) {
    std::ifstream sample(DW_SAMPLE_CONFIG, std::ios::binary);
    if (!sample) throw std::runtime_error("cannot read " + std::string(DW_SAMPLE_CONFIG));
    node.write("DUCTW.CFG", std::string(std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()));
}

Launch doorLaunch(const NodeFolder& node, std::vector<std::string> arguments) {
    Launch launch;
    launch.command.push_back(kDoorProgram);
    for (std::string& argument : arguments) launch.command.push_back(std::move(argument));
    launch.folder = node.path();
    launch.errorPath = node.besidePath("door.err");
    return launch;
}

std::string doorErrors(const NodeFolder& node) {
    std::ifstream file(node.besidePath("door.err"), std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as a door that logged
    // nothing.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string door32Sys(int commType, int handle, const std::string& name) {
    // The name fills lines six and seven, the caller's real name and alias.
    return test::dosLines({std::to_string(commType), std::to_string(handle), "38400", "Loopback BBS", "12", name,
                           name, "20", "45", "1", "3"});
}

bool runClocksFaster(Launch& launch, int times) {
    // Without a library path the launch stays unchanged, and false tells the test that the clocks
    // run at normal speed.
    if (std::string_view(DW_LIBFAKETIME).empty()) return false;
    // The sanitizer's runtime must come first among the preloads; here it cannot.
    const char* asan = std::getenv("ASAN_OPTIONS");
    launch.environment.push_back({"LD_PRELOAD", DW_LIBFAKETIME});
    launch.environment.push_back({"FAKETIME", "+0 x" + std::to_string(times)});
    // Options already set are kept in front of the colon, since this entry replaces the whole
    // variable in the child.
    launch.environment.push_back({"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"});
    return true;
}

std::optional<std::string> findProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string candidate = std::string(folders.substr(0, colon)) + "/" + std::string(name);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        // With "/usr/bin:/bin" the colon is at 8, so nine characters go and "/bin" is tried next;
        // the last folder has no colon and empties the list.
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
    }
    return std::nullopt;
}

}  // namespace dw::e2e
