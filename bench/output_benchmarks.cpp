// The output path: whole game screens drawn through the kit's printers to
// a caller on a socket, with the console painter on for the sysop's copy.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <exception>
#include <thread>
#include <utility>

#include "screens/game_screen.h"
#include "game/grid_geometry.h"
#include "harness/owned_fd.h"
#include "socket_platform.h"
#include "support/open_kit.h"

namespace dw::bench {

namespace {

// The caller's side: takes everything the door sends until it hangs up.
void readAll(int fd) {
    char bytes[65536];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
}

// One full game screen: the clear, the frame, the grid labels, the side
// panel, the queue boxes and a piece in every cell. The pieces shift with
// each draw, so the painter has cells to send every time.
void drawGameScreen(Kit& kit, const Truck& truck, SidePanelValues& panel, int draw) {
    Printer& out = kit;  // the screens print through the kit, as in a call
    out.kitClearScreen();
    drawFrame(out);
    drawGridLabels(out);
    panel.LoadsToday = 1 + draw % 3;
    drawSidePanel(out, panel);
    const int slot = kTruckSize - draw % (kTruckSize - 1);
    showQueueBoxes(out, truck, slot);
    for (int cell = 1; cell <= kCells; ++cell) {
        drawCell(out, cell, truck.PieceGlyph(1 + (cell + draw) % kTruckSize), "@X3F");
    }
    showCounter(out, 6, draw % 100);
    kit.present();
}

void gameScreenDraws(benchmark::State& state) {
    std::pair<harness::OwnedFd, harness::OwnedFd> ends;
    try {
        ends = harness::callerLink();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    auto& [kitEnd, callerEnd] = ends;
    std::thread caller(readAll, callerEnd.get());
    {
        SocketPlatform machine(kitEnd.release());  // the link takes this end over and closes it
        Kit kit(machine);
        test::openKit(kit, test::remoteCaller("60"));
        if (!kit.linkOpen()) {
            state.SkipWithError("the kit did not open the socket");
        } else {
            Truck truck;
            PipeRandom random(PipeRandom::kFirstSeed);
            truck.shuffle(
                random, [] { return ClockReading{}; }, [](int) {});
            SidePanelValues panel{1, 3, "Top Dog", 900, "John Smith"};
            int draw = 0;
            drawGameScreen(kit, truck, panel, draw++);  // the painter's first, whole paint
            const std::size_t sentBefore = machine.bytesSent();
            const std::size_t sendsBefore = machine.sends();
            const std::size_t paintedBefore = machine.bytesPainted();
            for (auto _ : state) drawGameScreen(kit, truck, panel, draw++);
            const auto draws = static_cast<double>(state.iterations());
            state.counters["draws_per_s"] = benchmark::Counter(draws, benchmark::Counter::kIsRate);
            state.counters["bytes_per_draw"] = static_cast<double>(machine.bytesSent() - sentBefore) / draws;
            state.counters["sends_per_draw"] = static_cast<double>(machine.sends() - sendsBefore) / draws;
            state.counters["painted_per_draw"] = static_cast<double>(machine.bytesPainted() - paintedBefore) / draws;
        }
    }
    // Ends the reader even when the kit never took the socket over.
    shutdown(callerEnd.get(), SHUT_RDWR);
    caller.join();
}

}  // namespace

BENCHMARK(gameScreenDraws)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace dw::bench
