/*
 * Builds the launch setups of the door and the echo program, and cuts the tail of an answer to
 * wait for.
 */
#include "door_setups.h"

#include <algorithm>
#include <stdexcept>

#include "scripted_answers.h"

namespace dw::bench {

namespace {

constexpr std::size_t kEndMark = 24;

}  // namespace

NodeProcess::Setup doorSetup(const std::map<std::string, std::string>& files) {
    const NodeFiles node = socketCallerNode();
    NodeProcess::Setup setup{DW_DOOR_PROGRAM, {node.dropFileName}, files};
    // Assigned after files is copied in, so the node's own drop file and DUCTW.CFG replace entries
    // of the same name.
    setup.files[node.dropFileName] = node.dropFile;
    setup.files["DUCTW.CFG"] = node.config;
    return setup;
}

NodeProcess::Setup echoSetup() { return {DW_ECHO_PROGRAM, {}, {}}; }

std::string endOf(const std::string& answer) {
    if (answer.empty()) throw std::runtime_error("a key of the script got no answer");
    return answer.substr(answer.size() - std::min(kEndMark, answer.size()));
}

}  // namespace dw::bench
