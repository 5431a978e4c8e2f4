#pragma once
// The simulated machine with a deadline in virtual time: a door that is
// still running long after its caller and the sysop stopped has lost its
// way, and the run stops with an exception instead of going on for ever.
// On request the link speaks telnet, as a socket from the BBS would.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/telnet_link.h"
#include "support/simulated_platform.h"

namespace dw::fuzz {

class BoundedMachine : public test::SimulatedPlatform {
public:
    explicit BoundedMachine(bool telnet) : telnet_(telnet) { keepCallerBytes = false; }

    void setDeadline(std::int64_t millis) { deadlineMillis_ = millis; }

    // A wait for the next tick wakes up to half a second late, as on a
    // loaded machine: the door must not depend on waking every tick, and
    // an idle call costs a tenth of the steps. Input still wakes it at once.
    void waitForActivity(LinkDevice* link, int timeoutMillis) override {
        checkDeadline();
        SimulatedPlatform::waitForActivity(link, timeoutMillis > 0 ? std::max(timeoutMillis, kLateWakeMillis) : 0);
    }
    void sleep(int millis) override {
        checkDeadline();
        SimulatedPlatform::sleep(millis);
    }
    // Nobody looks at the sysop's screen here: keeping its pictures and
    // their history would cost more than the door's own work.
    void present(const VideoMemory& /*screen*/) override {}
    std::unique_ptr<LinkDevice> openLink(const LinkRequest& request, std::string& failure) override {
        std::unique_ptr<LinkDevice> link = SimulatedPlatform::openLink(request, failure);
        if (telnet_ && link) link = std::make_unique<TelnetLink>(std::move(link));
        return link;
    }

private:
    static constexpr int kLateWakeMillis = 500;

    void checkDeadline() const {
        if (elapsedMillis() > deadlineMillis_) throw std::runtime_error("the door outlived its deadline");
    }

    std::int64_t deadlineMillis_ = 0;
    bool telnet_;
};

}  // namespace dw::fuzz
