// Local-screen interpreter throughput, the console painter off: the bytes
// of recorded visits and of synthetic redraws, fed as the kit feeds them.
// libvterm with its screen layer reads the same bytes as the reference.
#include <benchmark/benchmark.h>

#include <exception>
#include <functional>

#include "door/door_tables.h"
#include "harness/vterm_screen.h"
#include "recorded_streams.h"
#include "term/kit_tables.h"
#include "term/local_screen.h"

namespace dw::bench {

namespace {

enum class Source { AnsiVisit, AvatarVisit, Redraws1MB, Redraws20MB };

constexpr std::size_t kMegabyte = 1'000'000;

// The stream, recorded once per run; null (and the benchmark failed) when
// the recording went wrong.
const ByteStream* streamFor(benchmark::State& state, Source source) {
    static const std::function<ByteStream()> kRecorders[] = {recordAnsiVisit, recordAvatarVisit,
                                                             [] { return redrawStreamOfSize(kMegabyte); },
                                                             [] { return redrawStreamOfSize(20 * kMegabyte); }};
    static ByteStream streams[4];
    static bool recorded[4] = {};
    const auto index = static_cast<std::size_t>(source);
    try {
        if (!recorded[index]) {
            streams[index] = kRecorders[index]();
            recorded[index] = true;
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
    return &streams[index];
}

void countBytes(benchmark::State& state, const ByteStream& stream) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
    state.counters["stream_bytes"] = static_cast<double>(stream.size());
}

// The local screen as the door sets it up: its window and AVATAR switch.
void localScreen(benchmark::State& state, Source source) {
    const ByteStream* stream = streamFor(state, source);
    if (stream == nullptr) return;
    const DoorSettings settings = buildDoorSettings();
    VideoMemory video;
    LocalScreen screen(video);
    screen.reset(settings.screenRows(), settings.avatarLocal());
    for (auto _ : state) {
        for (const std::string& chunk : stream->chunks) screen.show(chunk);
        benchmark::DoNotOptimize(video.cells.data());
        benchmark::ClobberMemory();
    }
    countBytes(state, *stream);
}

// 80 x 25, bytes as bytes (no UTF-8), as the local screen reads them.
void libvterm(benchmark::State& state, Source source) {
    const ByteStream* stream = streamFor(state, source);
    if (stream == nullptr) return;
    harness::VtermScreen screen(25, 80, harness::VtermInput::Bytes);
    for (auto _ : state) {
        for (const std::string& chunk : stream->chunks) screen.feed(chunk);
        benchmark::ClobberMemory();
    }
    countBytes(state, *stream);
}

}  // namespace

BENCHMARK_CAPTURE(localScreen, ansi_visit, Source::AnsiVisit);
BENCHMARK_CAPTURE(libvterm, ansi_visit, Source::AnsiVisit);
BENCHMARK_CAPTURE(localScreen, redraws_1mb, Source::Redraws1MB);
BENCHMARK_CAPTURE(libvterm, redraws_1mb, Source::Redraws1MB);
BENCHMARK_CAPTURE(localScreen, redraws_20mb, Source::Redraws20MB);
BENCHMARK_CAPTURE(libvterm, redraws_20mb, Source::Redraws20MB);
// libvterm knows no AVATAR; this one has no reference of its own.
BENCHMARK_CAPTURE(localScreen, avatar_visit, Source::AvatarVisit);

}  // namespace dw::bench
