#pragma once
// libvterm with its screen layer, 80 x 25, bytes as bytes (no UTF-8): the
// reference interpreter the local screen is measured against.
#include <string_view>

struct VTerm;

namespace dw::bench {

class VtermScreen {
public:
    VtermScreen();
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void write(std::string_view bytes);

private:
    VTerm* vt_;
};

}  // namespace dw::bench
