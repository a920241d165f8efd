// Starting a reference tool as its own process and waiting for it, so that a
// benchmark can time a command-line tool beside the library code.
#pragma once

#include <string>
#include <vector>

namespace pimola::bench {

// Runs the program with its arguments, output thrown away. Gives the CPU
// seconds (user + system) the child used, or a negative value when it could
// not run or did not end with status 0. CPU time, not wall time, so that the
// other work on a shared machine does not count.
double lance(const std::vector<std::string>& arguments);

// The fixture folder, from PIMOLA_BENCH_FIXTURES (tools/bench.sh sets it).
std::string fixtures();

}  // namespace pimola::bench
