// Local-screen interpreter throughput, the console painter off: the bytes
// of recorded visits and of synthetic redraws, fed as the kit feeds them,
// and door streams from gen_stream.py, fed in socket-sized pieces.
// libvterm with its screen layer reads the same bytes as the reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "bench_options.h"
#include "door/door_tables.h"
#include "door_streams.h"
#include "harness/vterm_screen.h"
#include "quantile.h"
#include "recorded_streams.h"
#include "support/scrolling_art.h"
#include "term/kit_tables.h"
#include "term/local_screen.h"

namespace dw::bench {

namespace {

constexpr std::size_t kMegabyte = 1'000'000;

// Where a benchmark's bytes come from: made once per run by record, under
// a name shared by the interpreters that read them.
struct StreamSource {
    std::string name;
    std::function<ByteStream()> record;
    int seed = 0;  // of a generated door stream; 0 for the project's own
};

StreamSource ansiVisit() { return {"ansi_visit", recordAnsiVisit}; }
StreamSource avatarVisit() { return {"avatar_visit", recordAvatarVisit}; }
StreamSource redraws(int megabytes) {
    return {"redraws_" + std::to_string(megabytes),
            [megabytes] { return redrawStreamOfSize(static_cast<std::size_t>(megabytes) * kMegabyte); }};
}
StreamSource doorStreamSource(int megabytes, int seed) {
    return {"door_" + std::to_string(megabytes) + "_" + std::to_string(seed),
            [megabytes, seed] { return doorStream(megabytes, seed); }, seed};
}

// Scrolling art, cut into socket-sized pieces like the door streams.
StreamSource scrollingArtSource(int megabytes) {
    return {"art_" + std::to_string(megabytes), [megabytes] {
                const std::string all = test::scrollingArt(static_cast<std::size_t>(megabytes) * kMegabyte, 1);
                ByteStream stream;
                for (std::size_t at = 0; at < all.size(); at += kDoorStreamChunk)
                    stream.chunks.push_back(all.substr(at, kDoorStreamChunk));
                return stream;
            }};
}

// The stream, recorded once per run; null (and the benchmark failed or
// skipped) when the recording went wrong or the run leaves the seed out.
const ByteStream* streamFor(benchmark::State& state, const StreamSource& source) {
    static std::map<std::string, ByteStream> streams;
    if (source.seed > benchOptions().doorStreamSeeds) {
        state.SkipWithError((std::string(kSkipped) + "--dw_seeds leaves this seed out").c_str());
        return nullptr;
    }
    const auto found = streams.find(source.name);
    if (found != streams.end()) return &found->second;
    try {
        return &streams.emplace(source.name, source.record()).first->second;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

void countBytes(benchmark::State& state, const ByteStream& stream) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
    state.counters["stream_bytes"] = static_cast<double>(stream.size());
}

// The local screen as the door sets it up: its window and AVATAR switch.
struct DoorLocalScreen {
    VideoMemory video;
    LocalScreen screen{video};

    DoorLocalScreen() {
        const DoorSettings settings = buildDoorSettings();
        screen.reset(settings.screenRows(), settings.avatarLocal());
    }
};

void localScreen(benchmark::State& state, const StreamSource& source) {
    const ByteStream* stream = streamFor(state, source);
    if (stream == nullptr) return;
    DoorLocalScreen door;
    VideoMemory& video = door.video;
    LocalScreen& screen = door.screen;
    for (auto _ : state) {
        for (const std::string& chunk : stream->chunks) screen.show(chunk);
        benchmark::DoNotOptimize(video.cells.data());
        benchmark::ClobberMemory();
    }
    countBytes(state, *stream);
}

// 80 x 25, bytes as bytes (no UTF-8), as the local screen reads them.
void libvterm(benchmark::State& state, const StreamSource& source) {
    const ByteStream* stream = streamFor(state, source);
    if (stream == nullptr) return;
    harness::VtermScreen screen(25, 80, harness::VtermInput::Bytes);
    for (auto _ : state) {
        for (const std::string& chunk : stream->chunks) screen.feed(chunk);
        benchmark::ClobberMemory();
    }
    countBytes(state, *stream);
}

// The local screen and libvterm in turn on the same stream, a round of each
// --dw_rounds times, so that both meet the machine's load alike: the
// medians of the rounds, and the ratio's median and range.
void localScreenBesideLibvterm(benchmark::State& state, const StreamSource& source) {
    const ByteStream* stream = streamFor(state, source);
    if (stream == nullptr) return;
    DoorLocalScreen door;
    VideoMemory& video = door.video;
    LocalScreen& screen = door.screen;
    harness::VtermScreen vterm(25, 80, harness::VtermInput::Bytes);
    const auto bytes = static_cast<double>(stream->size());
    std::vector<double> ours, theirs, ratios;
    for (auto _ : state) {
        double seconds = 0;
        for (int round = 0; round < benchOptions().doorStreamRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (const std::string& chunk : stream->chunks) screen.show(chunk);
            benchmark::DoNotOptimize(video.cells.data());
            benchmark::ClobberMemory();
            const auto between = std::chrono::steady_clock::now();
            for (const std::string& chunk : stream->chunks) vterm.feed(chunk);
            benchmark::ClobberMemory();
            const auto end = std::chrono::steady_clock::now();
            ours.push_back(bytes / std::chrono::duration<double>(between - start).count());
            theirs.push_back(bytes / std::chrono::duration<double>(end - between).count());
            ratios.push_back(ours.back() / theirs.back());
            seconds += std::chrono::duration<double>(end - start).count();
        }
        state.SetIterationTime(seconds);
    }
    state.counters["bytes_per_second"] = quantile(ours, 0.5);
    state.counters["libvterm_bytes_per_second"] = quantile(theirs, 0.5);
    state.counters["ratio"] = quantile(ratios, 0.5);
    state.counters["ratio_min"] = quantile(ratios, 0.0);
    state.counters["ratio_max"] = quantile(ratios, 1.0);
    state.counters["rounds"] = static_cast<double>(ratios.size());
    state.counters["stream_bytes"] = bytes;
}

}  // namespace

BENCHMARK_CAPTURE(localScreen, ansi_visit, ansiVisit());
BENCHMARK_CAPTURE(libvterm, ansi_visit, ansiVisit());
BENCHMARK_CAPTURE(localScreen, redraws_1mb, redraws(1));
BENCHMARK_CAPTURE(libvterm, redraws_1mb, redraws(1));
BENCHMARK_CAPTURE(localScreen, redraws_20mb, redraws(20));
BENCHMARK_CAPTURE(libvterm, redraws_20mb, redraws(20));
// Streams the project did not write, three seeds of each size, read in
// alternating rounds.
const bool kDoorStreamsRegistered = [] {
    for (const int megabytes : {1, 20}) {
        for (const int seed : {1, 2, 3}) {
            const std::string name = "door_" + std::to_string(megabytes) + "mb_seed" + std::to_string(seed);
            benchmark::RegisterBenchmark(("doorStream/" + name).c_str(), localScreenBesideLibvterm,
                                         doorStreamSource(megabytes, seed))
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();
// Art that scrolls at nearly every line: the local screen alone (for a
// profile), and in alternating rounds with libvterm.
BENCHMARK_CAPTURE(localScreen, scrolling_art_4mb, scrollingArtSource(4));
BENCHMARK_CAPTURE(localScreenBesideLibvterm, scrolling_art_4mb, scrollingArtSource(4))
    ->Name("artStream/scrolling_4mb")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// libvterm knows no AVATAR; this one has no reference of its own.
BENCHMARK_CAPTURE(localScreen, avatar_visit, avatarVisit());

}  // namespace dw::bench
