#pragma once
// A connection for a link layer under test: it hands over the scripted reads
// one by one and records what was written.
#include <algorithm>
#include <deque>
#include <string>

#include "platform/link_device.h"

namespace dw::test {

struct ScriptedLink : LinkDevice {
    ScriptedLink(std::deque<std::string>& reads, std::string& written) : reads(reads), written(written) {}
    std::size_t send(std::string_view bytes) override {
        written += bytes;
        return bytes.size();
    }
    std::size_t receive(char* buffer, std::size_t max) override {
        if (reads.empty()) return 0;
        std::string& next = reads.front();
        const std::size_t count = std::min(max, next.size());
        next.copy(buffer, count);
        next.erase(0, count);
        if (next.empty()) reads.pop_front();
        return count;
    }
    bool carrierLost() override { return false; }
    void setDtr(bool) override {}
    void discardInput() override {}
    int waitDescriptor() const override { return 3; }
    std::deque<std::string>& reads;
    std::string& written;
};

}  // namespace dw::test
