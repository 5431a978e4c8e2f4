#pragma once
// A BBS node folder of its own for one run of the door, inside a scratch
// folder under the system's temporary directory that also holds what the
// test keeps beside the node (the door's standard error); all of it is
// removed at the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::harness {

class NodeFolder {
public:
    NodeFolder();
    ~NodeFolder();
    NodeFolder(const NodeFolder&) = delete;
    NodeFolder& operator=(const NodeFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view name) const { return path_ + "/" + std::string(name); }
    // A file beside the node folder, not in it.
    std::string besidePath(std::string_view name) const { return root_ + "/" + std::string(name); }
    void write(std::string_view name, std::string_view bytes) const;
    std::optional<std::string> read(std::string_view name) const;
    // The names of the entries, sorted.
    std::vector<std::string> names() const;

private:
    std::string root_;
    std::string path_;
};

}  // namespace dw::harness
