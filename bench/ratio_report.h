// Running a benchmark program whose results are read as ratios to a reference measured
// in the same run, so that they compare across machines and loads.
#pragma once

namespace zq::bench {

// Runs the benchmarks selected on the command line. Each result gets a counter "ratio"
// (its time per iteration over the reference's); a table of name, time and ratio follows
// the usual output. The reference must be registered first, so that it runs first.
int RunWithRatios(int argc, char** argv, const char* referenceName);

}  // namespace zq::bench
