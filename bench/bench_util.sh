# Helpers shared by the shell benchmarks (sourced): the load at every pair and the summary of
# per-pair ratios, printed by bench_ratio_summary in the same words as the compiled benchmarks.
# Needs $build set to the build directory.

# The one-minute load average.
bench_load() { cut -d' ' -f1 /proc/loadavg; }

# bench_pair <i> <n>: prints the pair's heading with the load and keeps the one-minute load in
# $bench_pair_load for the ratios of that pair.
bench_pair() {
  bench_pair_load=$(bench_load)
  echo "pair $1 of $2 (load $(cut -d' ' -f1-3 /proc/loadavg))"
}

# bench_summary <label> <goal or 0> < lines of "<load> <ratio>"
bench_summary() { "$build/bench/bench_ratio_summary" "$@"; }
