/*
 * Holds the single set of options shared by the whole run.
 */
#include "bench_options.h"

namespace dw::bench {

BenchOptions& benchOptions() {
    static BenchOptions options;
    return options;
}

}  // namespace dw::bench
