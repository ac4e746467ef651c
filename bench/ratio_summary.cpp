// Prints the median and range of per-pair ratios for the shell benchmarks, in the same words as
// the compiled ones: reads "<load> <ratio>" lines from standard input.
//   bench_ratio_summary <label> [goal: the ratio's upper bound, 0 or absent for none]
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "bench_util.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <label> [goal] < lines of \"<load> <ratio>\"\n", argv[0]);
    return 2;
  }
  bench::PairedRatios run;
  for (double load = 0, ratio = 0; std::cin >> load >> ratio;) {
    run.loads.push_back(load);
    run.ratios.push_back(ratio);
  }
  bench::print_ratio_summary(argv[1], run, argc > 2 ? std::atof(argv[2]) : 0);
  return run.ratios.empty() ? 1 : 0;
}
