#include "vterm_screen.h"

#include <vterm.h>

namespace dw::bench {

namespace {

// Answers to queries (cursor reports) go nowhere, as on a caller's screen
// nobody reads them back.
void dropOutput(const char* /*bytes*/, size_t /*length*/, void* /*user*/) {}

}  // namespace

VtermScreen::VtermScreen() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 0);
    vterm_output_set_callback(vt_, dropOutput, nullptr);
    VTermScreen* screen = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

}  // namespace dw::bench
