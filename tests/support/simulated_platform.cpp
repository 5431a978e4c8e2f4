/*
 * Runs a door against a scripted machine held in memory. Timed events and idle-queued events wait
 * in two queues, and deliverDue moves those whose time has come into the key queue, the inbound
 * bytes, the carrier flag or the stop request, where the Platform calls and the nested Link find
 * them. In this code the clock advances only in waitForActivity and sleep, so a script plays out
 * at the pace at which the door waits. Files are a map from path to bytes, and folders exist only
 * as path prefixes. The players' store is the exception: it gets a real folder on disk.
 */
#include "support/simulated_platform.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/calendar.h"
#include "platform/dos_wildcard.h"

namespace dw::test {

namespace {

// Carries no state and excludes nobody: lockFile hands out a new one at every call, even twice for
// the same path.
class SimulatedLock : public FileLock {};

// Held in the machine's set until destroyed.
class SimulatedHeldLock : public FileLock {
public:
    // Keeps a reference to the machine's set, so the lock must be destroyed before the machine.
    // The path must not be in the set yet, which tryLockFile checks first; otherwise this
    // destructor would also release the other holder's entry.
    SimulatedHeldLock(std::set<std::string>& held, std::string path) : held_(held), path_(std::move(path)) {
        held_.insert(path_);
    }
    ~SimulatedHeldLock() override { held_.erase(path_); }
    // A copy would erase the path when it died and free the lock while the first holder still had
    // it.
    SimulatedHeldLock(const SimulatedHeldLock&) = delete;
    SimulatedHeldLock& operator=(const SimulatedHeldLock&) = delete;

private:
    std::set<std::string>& held_;
    std::string path_;
};
}  // namespace

// The caller's end of the line, seen from the door.
class SimulatedPlatform::Link : public LinkDevice {
public:
    explicit Link(SimulatedPlatform& machine) : machine_(machine) {}
    ~Link() override { machine_.linkOpen_ = false; }

    // With the carrier gone it takes 0 bytes, records nothing and sets off no answer.
    std::size_t send(std::string_view bytes) override {
        if (!machine_.carrier_) return 0;
        if (machine_.keepCallerBytes) {
            machine_.received_.append(bytes);
            machine_.sends_.emplace_back(bytes);
        }
        auto& answers = machine_.answers_;
        // Only the front answer is tested, so answers come strictly in order and at most one per
        // send. The trigger must lie whole within a single send; one split over two sends does not
        // match.
        if (!answers.empty() && bytes.find(answers.front().trigger) != std::string_view::npos) {
            // The reply joins the timed events rather than the inbound bytes. With a delay of 20
            // ms, a send at 1,000 ms makes it due at 1,020 ms, so the door has to wait before it
            // can read it.
            machine_.schedule(machine_.nowMicros_ + answers.front().delayMicros,
                              Event{EventKind::CallerBytes, {}, std::move(answers.front().reply), StopRequest::None});
            answers.pop_front();
        }
        return bytes.size();
    }
    // Does not look at the carrier: bytes that arrived before a drop can still be read after it.
    // What exceeds max stays for the next call.
    std::size_t receive(char* buffer, std::size_t max) override {
        machine_.deliverDue();
        const std::size_t n = std::min(max, machine_.inbound_.size());
        std::copy_n(machine_.inbound_.begin(), n, buffer);
        machine_.inbound_.erase(0, n);
        if (n > 0) machine_.immediateReturns_ = 0;  // the door took what woke it
        if (n > 0 && machine_.onCallerBytesTaken) machine_.onCallerBytesTaken(std::string_view(buffer, n));
        return n;
    }
    bool carrierLost() override {
        machine_.deliverDue();
        return !machine_.carrier_;
    }
    // Counts every call with low, even if the line is low already, and leaves the carrier as it
    // is.
    void setDtr(bool high) override {
        if (!high) ++machine_.lineDrops_;
        machine_.dtrHigh_ = high;
    }
    bool hasDtrLine() const override { return machine_.dtrLine; }
    // Drops only what has been delivered; scripted bytes still in the event queues arrive later.
    void discardInput() override { machine_.inbound_.clear(); }
    int waitDescriptor() const override { return -1; }

private:
    SimulatedPlatform& machine_;
};

// The start as microseconds since midnight: 10:00:00.00 gives 36,000 s, or 36,000,000,000. The LL
// factors keep the sum in 64 bits, as that value does not fit a 32-bit int.
SimulatedPlatform::SimulatedPlatform(DateTime start)
    : start_(start),
      startMicrosOfDay_(((start.hour * 60LL + start.minute) * 60 + start.second) * 1'000'000LL +
                        start.hundredths * 10'000LL) {}

// The time counts from the machine's start, not from now; a moment already past is delivered at
// the next deliverDue.
void SimulatedPlatform::localKeyAt(std::int64_t atMillis, LocalKey key) {
    schedule(atMillis * 1000, Event{EventKind::LocalKey, key, {}, StopRequest::None});
}

void SimulatedPlatform::callerBytesAt(std::int64_t atMillis, std::string bytes) {
    schedule(atMillis * 1000, Event{EventKind::CallerBytes, {}, std::move(bytes), StopRequest::None});
}

void SimulatedPlatform::schedule(std::int64_t atMicros, Event event) {
    timed_.push_back({atMicros, std::move(event)});
    // The sort must be stable, so that events with the same time are delivered in the order they
    // were scripted. deliverDue and sleep rely on the time order.
    std::stable_sort(timed_.begin(), timed_.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.atMicros < b.atMicros; });
}

void SimulatedPlatform::answerWhenSent(std::string trigger, std::string reply, std::int64_t delayMillis) {
    answers_.push_back({std::move(trigger), std::move(reply), delayMillis * 1000});
}

void SimulatedPlatform::carrierDropAt(std::int64_t atMillis) {
    schedule(atMillis * 1000, Event{EventKind::CarrierDrop, {}, {}, StopRequest::None});
}

void SimulatedPlatform::stopRequestAt(std::int64_t atMillis, StopRequest request) {
    schedule(atMillis * 1000, Event{EventKind::Stop, {}, {}, request});
}

void SimulatedPlatform::wallClockStepAt(std::int64_t atMillis, std::int64_t stepMillis) {
    wallSteps_.emplace_back(atMillis * 1000, stepMillis * 1000);
}

// Steps add up and count from their moment on, so their order in the list does not matter. Started
// at 10:00 with a step of 3,600,000 ms at 5,000 ms, the wall clock goes from just before 10:00:05
// to 11:00:05.
std::int64_t SimulatedPlatform::wallMicros() const {
    std::int64_t micros = startMicrosOfDay_ + nowMicros_;
    for (const auto& [at, step] : wallSteps_) {
        if (at <= nowMicros_) micros += step;
    }
    return micros;
}

void SimulatedPlatform::localKeyWhenIdle(LocalKey key, std::int64_t delayMillis) {
    idle_.push_back({delayMillis * 1000, Event{EventKind::LocalKey, key, {}, StopRequest::None}});
}

void SimulatedPlatform::localTextWhenIdle(const std::string& text, std::int64_t delayMillis) {
    // One event per character, each with its own delay: three characters at 100 ms take at least
    // 300 ms of virtual time, and the door must go idle before each.
    for (char c : text) localKeyWhenIdle(LocalKey{static_cast<std::uint8_t>(c), 0, false}, delayMillis);
}

void SimulatedPlatform::callerWhenIdle(std::string bytes, std::int64_t delayMillis) {
    idle_.push_back({delayMillis * 1000, Event{EventKind::CallerBytes, {}, std::move(bytes), StopRequest::None}});
}

void SimulatedPlatform::carrierDropWhenIdle(std::int64_t delayMillis) {
    idle_.push_back({delayMillis * 1000, Event{EventKind::CarrierDrop, {}, {}, StopRequest::None}});
}

void SimulatedPlatform::stopRequestWhenIdle(StopRequest request, std::int64_t delayMillis) {
    idle_.push_back({delayMillis * 1000, Event{EventKind::Stop, {}, {}, request}});
}

void SimulatedPlatform::deliver(Event& event) {
    switch (event.kind) {
        case EventKind::LocalKey: keys_.push_back(event.key); break;
        case EventKind::CallerBytes:
            // Bytes that fall due after a carrier drop are lost, as nobody is on the line.
            if (carrier_) inbound_ += event.bytes;
            break;
        case EventKind::CarrierDrop: carrier_ = false; break;
        case EventKind::Stop:
            // The first stop request wins; a later one does not replace it.
            if (stop_ == StopRequest::None) stop_ = event.stop;
            break;
    }
}

// Moves every event whose time has come into the machine's buffers.
void SimulatedPlatform::deliverDue() {
    while (!timed_.empty() && timed_.front().atMicros <= nowMicros_) {
        deliver(timed_.front().event);
        timed_.erase(timed_.begin());
    }
    // Delivers at most one idle event per call, because the due time is reset below. The next
    // event's delay starts only when the door waits or sleeps again.
    while (idleDueMicros_ && *idleDueMicros_ <= nowMicros_ && !idle_.empty()) {
        deliver(idle_.front().event);
        idle_.pop_front();
        idleDueMicros_.reset();
    }
}

std::optional<std::int64_t> SimulatedPlatform::nextEventMicros() const {
    std::optional<std::int64_t> next;
    if (!timed_.empty()) next = timed_.front().atMicros;
    if (idleDueMicros_ && (!next || *idleDueMicros_ < *next)) next = idleDueMicros_;
    return next;
}

// Caller bytes count only for a wait on the link. Without that, a wait that leaves the link out
// would return at once over and over because of bytes its caller does not read.
bool SimulatedPlatform::somethingPending(bool withLink) const {
    return !keys_.empty() || (withLink && !inbound_.empty()) || stop_ != StopRequest::None;
}

std::uint32_t SimulatedPlatform::biosTicks() {
    // The remainder makes the count start again at midnight. Multiplying before dividing keeps the
    // fraction of a day that integer division would lose.
    const std::int64_t ofDay = wallMicros() % kMicrosPerDay;
    return static_cast<std::uint32_t>(ofDay * kTicksPerDay / kMicrosPerDay);
}

// The steady clock runs in step with the unstepped wall clock, so that a
// test's tick counts read the same on both.
std::int64_t SimulatedPlatform::steadyTicks() { return steadyTicksAt(startMicrosOfDay_ + nowMicros_); }

// Uses the same unstepped base as steadyTicks, so a tick computed from one fits the other whatever
// the wall clock does.
int SimulatedPlatform::millisUntilTick(std::int64_t tick) {
    return millisUntilTickAt(startMicrosOfDay_ + nowMicros_, tick);
}

DateTime SimulatedPlatform::now() {
    const std::int64_t total = wallMicros();
    // Whole days past the start day's midnight carry into the date. Started at 23:59:00, two
    // minutes later total is 86,460 s: one day more and 60 s into it, so 00:01:00.
    const std::int64_t days = daysFromCivil(start_.year, start_.month, start_.day) + total / kMicrosPerDay;
    const std::int64_t ofDay = total % kMicrosPerDay;
    const CivilDate date = civilFromDays(days);
    const std::int64_t seconds = ofDay / 1'000'000;
    return DateTime{date.year,
                    date.month,
                    date.day,
                    static_cast<int>(seconds / 3600),
                    static_cast<int>(seconds / 60 % 60),
                    static_cast<int>(seconds % 60),
                    static_cast<int>(ofDay / 10'000 % 100)};
}

// Leaves the key queued and the count of immediate returns untouched, so a loop that waits and
// only peeks runs into the limit of noteImmediateReturn.
std::optional<LocalKey> SimulatedPlatform::peekKey() {
    deliverDue();
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
}

std::optional<LocalKey> SimulatedPlatform::readKey() {
    deliverDue();
    if (keys_.empty()) return std::nullopt;
    const LocalKey key = keys_.front();
    keys_.pop_front();
    immediateReturns_ = 0;
    return key;
}

void SimulatedPlatform::present(const VideoMemory& screen) {
    presented_ = screen;
    ++presentCount_;
    const auto note = [&screen](std::vector<std::string>& history, int row) {
        std::string text;
        for (int column = 1; column <= VideoMemory::kColumns; ++column) {
            text += static_cast<char>(screen.at(row, column).character);
        }
        // Compares with the last entry only, so a text that goes and comes back is listed again.
        // Colours are not compared: a change of attribute alone adds nothing.
        if (history.empty() || history.back() != text) history.push_back(std::move(text));
    };
    note(topRows_, 1);
    note(statusRows_, 25);
}

std::string SimulatedPlatform::folderWriteProblem(const std::string& /*folder*/) {
    return readOnlyFolder ? "Read-only file system" : "";
}

std::unique_ptr<LinkDevice> SimulatedPlatform::openLink(const LinkRequest& request, std::string& failure) {
    // Noted before the failure check, so a test can also see which link was asked for when opening
    // fails.
    openedPort_ = request.number;
    openedLink_ = request;
    if (!linkFailure.empty()) {
        failure = linkFailure;
        return nullptr;
    }
    linkOpen_ = true;
    return std::make_unique<Link>(*this);
}

// Jumps the clock to the next event or the timeout, whichever comes first.
void SimulatedPlatform::waitForActivity(LinkDevice* link, int timeoutMillis) {
    ++waitCount_;
    deliverDue();
    // Input the door has not taken makes the wait return without moving the clock, as a real wait
    // would.
    if (somethingPending(link != nullptr)) {
        noteImmediateReturn();
        return;
    }
    // The delay starts at the first wait that finds nothing to do. Later waits keep that due time,
    // so a door polling in short waits does not push the event back.
    if (!idle_.empty() && !idleDueMicros_) {
        idleDueMicros_ = nowMicros_ + idle_.front().delayMicros;
    }
    std::int64_t until = nowMicros_ + std::max(0, timeoutMillis) * 1000LL;
    // At time 0 with a timeout of 1,000 ms and a key due at 100 ms, the clock goes to 100 ms and
    // the key is delivered below. The max keeps the clock from running backwards.
    if (const auto next = nextEventMicros(); next && *next < until) until = std::max(*next, nowMicros_);
    // A wait with timeout zero and nothing pending leaves the count as it is: it neither counts as
    // an immediate return nor clears them.
    if (until > nowMicros_) immediateReturns_ = 0;
    nowMicros_ = until;
    deliverDue();
}

// A door that waits again and again without anything changing spins; on a
// real machine it would burn a core. Fail the test instead of hanging it.
void SimulatedPlatform::noteImmediateReturn() {
    if (++immediateReturns_ > kMostImmediateReturns) {
        throw std::runtime_error("the door waits in a loop that never sleeps");
    }
}

// Keys and caller bytes do not cut the pause short; they are delivered when it ends. A stop
// request already pending makes it return at once.
void SimulatedPlatform::sleep(int millis) {
    ++waitCount_;
    deliverDue();
    if (stop_ != StopRequest::None) {
        noteImmediateReturn();
        return;
    }
    std::int64_t until = nowMicros_ + std::max(0, millis) * 1000LL;
    // Idle-queued input starts its delay once the door pauses, too.
    if (!idle_.empty() && !idleDueMicros_) idleDueMicros_ = nowMicros_ + idle_.front().delayMicros;
    // A stop request ends the pause early, as a signal would.
    for (const TimedEvent& e : timed_) {
        // The events are in time order, so nothing after this one can fall within the pause. In a
        // pause of 1,000 ms, a stop due at 400 ms moves the clock by 400 ms only.
        if (e.atMicros >= until) break;
        if (e.event.kind == EventKind::Stop) {
            until = std::max(e.atMicros, nowMicros_);
            break;
        }
    }
    nowMicros_ = until;
    deliverDue();
}

// The same matching as a folder listing: the folder exactly, the last part by DOS rules.
int SimulatedPlatform::countMatches(const std::string& path) {
    // Keeps the closing slash, so that cutting folder.size() characters leaves the bare name. A
    // path without a slash has an empty folder.
    const auto folderOf = [](std::string_view p) {
        const auto slash = p.rfind('/');
        return slash == std::string_view::npos ? std::string_view() : p.substr(0, slash + 1);
    };
    const std::string_view folder = folderOf(path);
    const std::string_view name = std::string_view(path).substr(folder.size());
    return static_cast<int>(std::count_if(files.begin(), files.end(), [&](const auto& entry) {
        const std::string& file = entry.first;
        return folderOf(file) == folder && dosNameMatches(name, file.substr(folder.size()));
    }));
}

// A missing file and an unreadable one look the same to the door. A file longer than mostBytes is
// cut without notice.
std::optional<std::string> SimulatedPlatform::readFile(const std::string& path, std::size_t mostBytes) {
    const auto found = files.find(path);
    if (found == files.end() || unreadable.count(path) > 0) return std::nullopt;
    return found->second.substr(0, mostBytes);
}

SimulatedPlatform::~SimulatedPlatform() {
    std::error_code ignored;
    // Removes only a folder this machine made; a shared one is left to its owner. The error_code
    // overload reports failure without throwing a filesystem error out of the destructor.
    if (ownsStoreFolder_) std::filesystem::remove_all(storeFolder_, ignored);
}

std::string SimulatedPlatform::storeFolder() {
    // Made on first use, so machines without a store leave nothing on disk. A folder to be shared
    // must be set before that: then this branch is skipped and the machine does not own the
    // folder.
    if (storeFolder_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dw-store-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, hence the writable string, which
        // afterwards holds the real path.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder for the store");
        storeFolder_ = pattern;
        ownsStoreFolder_ = true;
    }
    return storeFolder_;
}

// A real database, in a folder of its own; a machine whose writes fail
// gets it read-only.
DatabasePlace SimulatedPlatform::databasePlace(const std::string& name) {
    return {storeFolder() + "/" + name, failWrites || readOnlyFolder};
}

bool SimulatedPlatform::writeFileAtomic(const std::string& path, std::string_view bytes) {
    // A failed write leaves the old bytes and the write count as they were.
    if (failWrites || readOnlyFolder) return false;
    files[path] = std::string(bytes);
    ++writeCounts_[path];
    return true;
}

int SimulatedPlatform::writeCount(const std::string& path) const {
    const auto found = writeCounts_.find(path);
    return found == writeCounts_.end() ? 0 : found->second;
}

std::vector<std::string> SimulatedPlatform::listFiles(const std::string& folder) {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    for (const auto& entry : files) {
        const std::string& path = entry.first;
        // rfind from position 0 tests for the prefix, and a further slash marks something deeper.
        // For "/node", "/node/a.txt" is listed and "/node/sub/b.txt" is not.
        if (path.rfind(prefix, 0) != 0 || path.find('/', prefix.size()) != std::string::npos) continue;
        // Names with a leading dot are left out here, while listEntries includes them.
        if (path[prefix.size()] != '.') names.push_back(path.substr(prefix.size()));
    }
    return names;
}

std::vector<FolderEntry> SimulatedPlatform::listEntries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    const std::string prefix = folder + "/";
    for (const auto& [path, bytes] : files) {
        if (path.rfind(prefix, 0) != 0 || path.find('/', prefix.size()) != std::string::npos) continue;
        const auto changed = modified.find(path);
        entries.push_back(
            {path.substr(prefix.size()), FolderEntry::Kind::Regular, changed == modified.end() ? 0 : changed->second});
    }
    // A folder is listed only if a test named it here; files below it do not make it appear.
    for (const auto& [path, kind] : otherEntries) {
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos) {
            entries.push_back({path.substr(prefix.size()), kind, 0});
        }
    }
    // Two lists, each in order, were joined one after the other, so the whole needs sorting by
    // name.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

// Refuses while a file lies anywhere below the path. Nothing is erased, since a folder is no more
// than a prefix.
bool SimulatedPlatform::removeFolder(const std::string& path) {
    const std::string prefix = path + "/";
    for (const auto& entry : files) {
        if (entry.first.rfind(prefix, 0) == 0) return false;
    }
    return !readOnlyFolder;
}

bool SimulatedPlatform::moveFile(const std::string& from, const std::string& to) {
    const auto found = files.find(from);
    // Never overwrites: an existing target makes the move fail and leaves both files alone.
    if (readOnlyFolder || found == files.end() || files.contains(to)) return false;
    // Inserting into a std::map keeps iterators valid, so found may still be read here.
    files[to] = found->second;
    files.erase(from);
    return true;
}

std::optional<unsigned> SimulatedPlatform::filePermissions(const std::string& path) {
    if (!files.contains(path)) return std::nullopt;
    const auto mode = modes.find(path);
    return mode == modes.end() ? 0600U : mode->second;
}

bool SimulatedPlatform::createPrivateFile(const std::string& path, std::string_view bytes) {
    // An existing file is refused, not replaced. Files made this way do not show in writeCount.
    if (readOnlyFolder || files.contains(path)) return false;
    files[path] = std::string(bytes);
    return true;
}

std::unique_ptr<FileLock> SimulatedPlatform::lockFile(const std::string& /*path*/) {
    return std::make_unique<SimulatedLock>();
}

// A read-only folder takes no new lock file.
TriedLock SimulatedPlatform::tryLockFile(const std::string& path) {
    if (readOnlyFolder) return {};
    // Held covers paths a test put in the set as well as locks this machine gave out; the latter
    // leave the set when their lock object is destroyed.
    if (heldLocks.contains(path)) return {TriedLock::Outcome::Held, nullptr};
    return {TriedLock::Outcome::Taken, std::make_unique<SimulatedHeldLock>(heldLocks, path)};
}

bool SimulatedPlatform::runShell() {
    ++shellCount_;
    return true;
}

StopRequest SimulatedPlatform::stopRequest() {
    // Delivers first, so a stop that has fallen due is seen without another wait. Reading the
    // request does not clear it.
    deliverDue();
    return stop_;
}

std::optional<std::string> SimulatedPlatform::environmentValue(const std::string& name) {
    const auto found = environment.find(name);
    // A variable set to an empty text is still returned; only a missing one gives nullopt.
    if (found == environment.end()) return std::nullopt;
    return found->second;
}

}  // namespace dw::test
