/*
 * Makes a uniquely named scratch folder with a folder called node inside it, writes, reads and
 * lists files in the inner one, and deletes the whole tree on destruction.
 */
#include "harness/node_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace dw::harness {

NodeFolder::NodeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ductwright-node-XXXXXX").string();
    // mkdtemp fills in the X's in place, so afterwards pattern holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    root_ = pattern;
    path_ = root_ + "/node";
    std::filesystem::create_directory(path_);
}

NodeFolder::~NodeFolder() {
    // With an error_code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void NodeFolder::write(std::string_view name, std::string_view bytes) const {
    std::ofstream file(pathOf(name), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that failed to open is caught here too, since its stream stays failed.
    if (!file) throw std::runtime_error("cannot write " + pathOf(name));
}

std::optional<std::string> NodeFolder::read(std::string_view name) const {
    std::ifstream file(pathOf(name), std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> NodeFolder::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace dw::harness
