/*
 * Serves generated door streams from a cache on disk, cut into socket-sized chunks. The first
 * request for a size and seed runs the Python generator and waits for it; later ones, in this run
 * or another, only read the file.
 */
#include "door_streams.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "harness/child_process.h"

namespace dw::bench {

namespace {

namespace fs = std::filesystem;

// python3 gen_stream.py --mb N --seed S OUT, into a temporary name first so
// that an interrupted run leaves no half stream behind.
void generate(int megabytes, int seed, const fs::path& file) {
    fs::create_directories(file.parent_path());
    const fs::path partial = file.string() + ".part";
    harness::Launch launch;
    launch.command = {"python3", DW_STREAM_GENERATOR,  "--mb",          std::to_string(megabytes),
                      "--seed",  std::to_string(seed), partial.string()};
    launch.folder = file.parent_path().string();
    launch.console = false;
    launch.errorPath = file.string() + ".log";
    harness::ChildProcess generator(launch);
    const auto status = generator.wait();
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        throw std::runtime_error("gen_stream.py failed for " + file.filename().string() + " (see " + file.string() +
                                 ".log)");
    }
    // Reached only after a clean exit, and within one folder, so the final name never shows a
    // partial stream. After a failure that name stays free and the next call generates again.
    fs::rename(partial, file);
}

}  // namespace

ByteStream doorStream(int megabytes, int seed) {
    const fs::path file =
        fs::path(DW_STREAM_CACHE) / ("door_" + std::to_string(megabytes) + "mb_seed" + std::to_string(seed) + ".ans");
    // The name holds only size and seed, so a changed generator does not refresh a file that is
    // already there.
    if (!fs::exists(file)) generate(megabytes, seed, file);
    std::ifstream in(file, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + file.string());
    ByteStream stream;
    // The last chunk may be shorter: 10000 bytes give 4096, 4096 and 1808.
    for (std::size_t at = 0; at < all.size(); at += kDoorStreamChunk)
        stream.chunks.push_back(all.substr(at, kDoorStreamChunk));
    return stream;
}

}  // namespace dw::bench
