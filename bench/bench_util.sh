# Helpers shared by the shell benchmarks (sourced): the load at every pair and the summary of
# per-pair ratios, printed by bench_ratio_summary in the same words as the compiled benchmarks.
# Needs $build set to the build directory.

# bench_pair <i> <n>: prints the pair's heading with the load and keeps the one-minute load in
# $bench_pair_load for the ratios of that pair.
bench_pair() {
  bench_pair_load=$(cut -d' ' -f1 /proc/loadavg)
  echo "pair $1 of $2 (load $(cut -d' ' -f1-3 /proc/loadavg))"
}

# bench_pair_ratio <file> <numerator> <denominator>: appends "<load> <ratio>" for this pair.
bench_pair_ratio() {
  awk -v load="$bench_pair_load" -v a="$2" -v b="$3" 'BEGIN { if (b > 0) print load, a / b }' >>"$1"
}

# bench_summary <label> <goal or 0> <file of "<load> <ratio>" lines>
bench_summary() { "$build/bench/bench_ratio_summary" "$1" "$2" <"$3"; }

# bench_summary_needs: fails with a message unless the summary program is built.
bench_summary_needs() {
  [ -x "$build/bench/bench_ratio_summary" ] ||
    { echo "missing $build/bench/bench_ratio_summary: build first (scripts/build)" >&2; exit 1; }
}
