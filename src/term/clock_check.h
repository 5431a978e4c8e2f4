#pragma once
// The kit's clock, run after every print and key poll. Implemented by the
// status line; the printers only know this interface.
namespace dw {

class ClockCheck {
public:
    virtual ~ClockCheck() = default;
    // Mode 0: time check and time field; mode 1: repaint the status area.
    virtual void clockCheck(int mode) = 0;
};

}  // namespace dw
