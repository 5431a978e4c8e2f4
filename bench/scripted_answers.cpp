#include "scripted_answers.h"

#include <deque>
#include <stdexcept>

#include "app/door.h"
#include "support/door_files.h"
#include "support/simulated_platform.h"

namespace dw::bench {

namespace {

// Types the next key whenever the door waits on the link, noting how much
// the caller had received by then: each wait ends one answer.
class ScriptedMachine : public test::SimulatedPlatform {
public:
    explicit ScriptedMachine(const std::vector<std::string>& keys) : keys_(keys.begin(), keys.end()) {}

    void waitForActivity(LinkDevice* link, int timeoutMillis) override {
        // A pause waits without the link; only a wait for a key takes one.
        if (link != nullptr && !dropped_) {
            ends_.push_back({callerReceived().size(), callerSends().size()});
            if (keys_.empty()) {
                carrierDropAt(elapsedMillis());
                dropped_ = true;
            } else {
                callerBytesAt(elapsedMillis(), keys_.front());
                keys_.pop_front();
            }
        }
        SimulatedPlatform::waitForActivity(link, timeoutMillis);
    }

    // Where each answer ended, in bytes and in sends: the start screen, then one per key.
    struct End {
        std::size_t bytes;
        std::size_t sends;
    };
    const std::vector<End>& ends() const { return ends_; }
    bool scriptDone() const { return dropped_; }

private:
    std::deque<std::string> keys_;
    std::vector<End> ends_;
    bool dropped_ = false;
};

}  // namespace

NodeFiles socketCallerNode() {
    return {"DOOR.SYS", test::doorSys("JOHN SMITH", "60", "GR", "COM5:"), test::sampleConfig()};
}

ScriptedCall scriptAnswers(const NodeFiles& node, const std::vector<std::string>& keys) {
    ScriptedMachine machine(keys);
    machine.files[node.dropFileName] = node.dropFile;
    machine.files["DUCTW.CFG"] = node.config;
    Door door(machine, node.dropFileName);
    door.run();
    if (!machine.scriptDone()) throw std::runtime_error("the door ended before the script of keys did");

    const std::string& all = machine.callerReceived();
    const auto& ends = machine.ends();
    ScriptedCall call;
    call.startScreen = all.substr(0, ends[0].bytes);
    for (std::size_t key = 1; key < ends.size(); ++key) {
        call.answers.push_back(all.substr(ends[key - 1].bytes, ends[key].bytes - ends[key - 1].bytes));
        call.answerSends.push_back(static_cast<int>(ends[key].sends - ends[key - 1].sends));
    }
    return call;
}

std::vector<std::string> rowPromptKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        switch (i % 5) {
            case 0:
                keys.emplace_back(1, static_cast<char>('A' + (i / 5) % 10));
                break;
            case 1:
                keys.emplace_back(1, static_cast<char>('0' + (i / 5) % 10));
                break;
            case 3:
                keys.emplace_back("Q");
                break;
            default:
                keys.emplace_back("N");
                break;
        }
    }
    return keys;
}

}  // namespace dw::bench
