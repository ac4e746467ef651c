#pragma once
// Small helpers shared by the benchmarks: timing, the process's read/write counters, and
// running a reference tool by argument vector.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct IoCounters {
  std::uint64_t read_bytes = 0;     // rchar: bytes asked of read-like calls
  std::uint64_t written_bytes = 0;  // wchar
};

inline IoCounters io_counters() {
  std::ifstream io("/proc/self/io");
  IoCounters out;
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") out.read_bytes = value;
    if (key == "wchar:") out.written_bytes = value;
  }
  return out;
}

// Best of `runs` wall-clock seconds.
inline double best_seconds(int runs, const std::function<void()>& body) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// The median of some samples (sorted in place).
inline double median(std::vector<double>& samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// Median of `runs` wall-clock seconds: steadier than the best on a machine shared with others.
inline double median_seconds(int runs, const std::function<void()>& body) {
  std::vector<double> took;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    took.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return median(took);
}

// Runs a program (looked up on PATH) with its output discarded; throws unless it exits 0.
inline void run_tool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv[0] + " failed");
  }
}

// What a child process printed and the most memory it held resident.
struct ChildRun {
  std::string output;
  double peak_rss_mib = 0;
};

// Runs a program (looked up on PATH, or a path) and collects its standard output; its peak
// resident set comes from the kernel's accounting of the child (wait4). Throws unless it
// exits 0.
inline ChildRun run_measured(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (rc != 0) {
    ::close(pipe_fds[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  ChildRun run;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv[0] + " failed");
  }
  run.peak_rss_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// The machine's load averages over 1, 5 and 15 minutes, as the kernel prints them.
inline std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// One pair of an alternating comparison: side A's and side B's figure, run one after the
// other, and the load averages when the pair started.
struct PairedSample {
  double a = 0;
  double b = 0;
  std::string load;
};

// The median of a set of ratios, and their lowest and highest.
struct RatioSummary {
  double median = 0;
  double low = 0;
  double high = 0;
};

inline RatioSummary summarize_ratios(std::vector<double> ratios) {
  RatioSummary summary;
  if (ratios.empty()) return summary;
  summary.median = median(ratios);  // sorts
  summary.low = ratios.front();
  summary.high = ratios.back();
  return summary;
}

// The median of the pairs' ratios a / b, and their lowest and highest.
inline RatioSummary ratio_summary(const std::vector<PairedSample>& pairs) {
  std::vector<double> ratios;
  for (const PairedSample& pair : pairs) ratios.push_back(pair.a / pair.b);
  return summarize_ratios(std::move(ratios));
}

// The one-minute load average.
inline double load_now() {
  std::ifstream in("/proc/loadavg");
  double one = 0;
  in >> one;
  return one;
}

// Ratios of one contender to its reference, one per pair, with the load each pair began at.
struct PairedRatios {
  std::vector<double> ratios;
  std::vector<double> loads;
};

// The lowest load at which a goal must be met by the median for a claim, and the higher one a
// second run must also reach: a shared machine disturbs the two sides differently as it fills.
inline constexpr double kClaimLoadLow = 5;
inline constexpr double kClaimLoadHigh = 20;

// Prints "<label>: median M (range L to H over N pairs, load A to B)" and, when `goal` is above
// zero, whether the median is at most the goal and which load class this run counts for.
// The claim needs the median to meet the goal on one run at load 5 or more and one at 20 or more.
inline void print_ratio_summary(const std::string& label, const PairedRatios& run,
                                double goal = 0) {
  if (run.ratios.empty()) return;
  const RatioSummary summary = summarize_ratios(run.ratios);
  const double mid = summary.median;
  const auto [low_load, high_load] = std::minmax_element(run.loads.begin(), run.loads.end());
  const double least = run.loads.empty() ? 0 : *low_load;
  std::printf("%s: median %.3f (range %.3f to %.3f over %zu pairs, load %.1f to %.1f)\n",
              label.c_str(), mid, summary.low, summary.high, run.ratios.size(), least,
              run.loads.empty() ? 0 : *high_load);
  if (goal <= 0) return;
  const char* counts = least >= kClaimLoadHigh  ? "a run at load 20 or more"
                       : least >= kClaimLoadLow ? "a run at load 5 or more"
                                                : "no claim (load under 5 at some pair)";
  std::printf("  goal %.3g or less: %s by the median; this run counts as %s\n", goal,
              mid <= goal ? "met" : "NOT met", counts);
}

// Measures contenders side by side over `pairs` pairs: every pair runs each once, in the given
// order on odd pairs and reversed on even ones, and prints its load and each value (scaled by
// `scale` and followed by `unit`). Returns each contender's values in pair order.
struct Contender {
  std::string name;
  std::function<double()> measure;
};
struct PairedValues {
  std::vector<std::vector<double>> values;  // [contender][pair]
  std::vector<double> loads;

  // The per-pair ratio of contender `a` to contender `b`.
  PairedRatios ratio(std::size_t a, std::size_t b) const {
    PairedRatios out{{}, loads};
    for (std::size_t i = 0; i < loads.size(); ++i) {
      out.ratios.push_back(values[a][i] / values[b][i]);
    }
    return out;
  }
  double median_of(std::size_t contender) const {
    std::vector<double> copy = values[contender];
    return median(copy);
  }
};
inline PairedValues run_pairs(int pairs, const std::vector<Contender>& contenders,
                              double scale = 1e3, const char* unit = "ms") {
  PairedValues out;
  out.values.resize(contenders.size());
  for (int pair = 1; pair <= pairs; ++pair) {
    out.loads.push_back(load_now());
    std::printf("pair %d of %d (load %s):", pair, pairs, load_average().c_str());
    std::vector<std::size_t> order(contenders.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (pair % 2 == 0) std::reverse(order.begin(), order.end());
    for (const std::size_t i : order) out.values[i].push_back(contenders[i].measure());
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      const double shown = out.values[i].back() * scale;
      std::printf(shown >= 1000 ? "%s %s %.0f %s" : "%s %s %.4g %s", i ? "," : "",
                  contenders[i].name.c_str(), shown, unit);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return out;
}

// The number of pairs from the first argument, `fallback` (five) when there is none; never
// under five, so that every median rests on five pairs or more.
inline int pairs_arg(int argc, char** argv, int fallback = 5) {
  const int asked = argc > 1 ? std::atoi(argv[1]) : fallback;
  return std::max(asked, 5);
}

// Seconds one call of `body` takes.
inline double seconds_of(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident set of this process so far, in MiB.
inline double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace bench

#include <filesystem>

#include "support/glb_builder.h"

namespace bench {

// Writes a valid GLB of `size` bytes (a multiple of 4) whose binary chunk holds varied bytes,
// streamed in 1 MiB pieces so the benchmark itself never holds the file in memory.
inline void write_large_glb(const std::filesystem::path& path, std::uint64_t size) {
  kestu::testing::GlbBuilder builder;
  builder.json(kestu::testing::minimal_gltf());
  const std::uint64_t used = builder.bytes().size() + 8;
  const std::uint64_t bin = size - used;
  builder.raw_chunk(kestu::testing::kGlbChunkBin, "", static_cast<std::uint32_t>(bin));
  builder.declared_length(static_cast<std::uint32_t>(size));
  builder.write(path);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  std::string piece(1 << 20, '\0');
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (std::uint64_t written = 0; written < bin;) {
    for (std::size_t i = 0; i < piece.size(); i += 8) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      for (int b = 0; b < 8; ++b) piece[i + b] = static_cast<char>(state >> (8 * b));
    }
    const auto take =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), bin - written));
    out.write(piece.data(), static_cast<std::streamsize>(take));
    written += take;
  }
}

// The peak resident set since the last reset, in MiB (Linux: VmHWM, reset through clear_refs).
inline void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }
inline double peak_rss_since_reset_mib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kib = 0;
      status >> kib;
      return kib / 1024.0;
    }
  }
  return 0;
}

// A program built beside this one.
inline std::string program_beside_this(const std::string& name) {
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

// Runs a child as run_measured does. A child started now counts this process's resident set as
// its own until it replaces its image: this process's peak is brought down to what it holds.
inline ChildRun run_measured_child(const std::vector<std::string>& argv) {
  ::malloc_trim(0);
  reset_peak_rss();
  return run_measured(argv);
}

}  // namespace bench
