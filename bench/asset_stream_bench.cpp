// Serves a 200 MiB custom figure through the asset scheme of the real application (GTK backend,
// WebKitGTK) while the control panel's page reads it with fetch and, all along, times command
// round trips. Prints the host's resident-set growth during the transfer and the worst round
// trip, beside `cat` reading the same file to /dev/null and the worst round trip of the five
// seconds before the transfer (on a busy machine that one is far from zero). The application and
// cat alternate over pairs; each of the application's runs starts with fresh caches. Load
// disturbs the two sides differently: the application's stream is paced by the page, which
// answers between chunks and runs a command every 20 ms on its timers, while cat reads at the
// disk cache's pace.
//   bench_asset_stream [pairs (default 5)] [path to vellicor]   (default: src/vellicor of the
//   build tree)
// Needs an X display; without one it starts itself again under xvfb-run and a D-Bus session.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kFigureBytes = 200ull << 20;
constexpr const char* kFigureId = "user-6f1c2a4e-8b3d-4c5e-9f70-1a2b3c4d5e6f";

// The page's side: read the figure to its end, a command every 20 ms meanwhile, then quit.
std::string probe_script(const fs::path& figure) {
  return R"JS((() => {
  if (!location.pathname.startsWith("/main")) return;
  const invoke = (cmd, args = {}) => window.webkit.messageHandlers.ipc.postMessage({ cmd, args });
  const say = (text) => console.log(`[bench] ${text}`);
  window.addEventListener("load", () => setTimeout(async () => {
    const url = "asset://localhost/" + encodeURIComponent()JS" +
         nlohmann::json(figure.string()).dump() + R"JS();
    let worst = 0, trips = 0, busy = false, reading = true;
    const trip = async () => {
      if (busy || !reading) return;
      busy = true;
      const began = performance.now();
      await invoke("load_window_position");
      if (reading) { worst = Math.max(worst, performance.now() - began); trips += 1; }
      busy = false;
    };
    // The same trips first with no transfer: the machine's own latency at this moment.
    let timer = setInterval(trip, 20);
    await new Promise((resolve) => setTimeout(resolve, 5000));
    clearInterval(timer);
    while (busy) await new Promise((resolve) => setTimeout(resolve, 5));
    const quiet = worst, quietTrips = trips;
    worst = 0;
    trips = 0;
    say("start");
    const began = performance.now();
    timer = setInterval(trip, 20);
    let bytes = 0;
    try {
      const response = await fetch(url);
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        bytes += value.length;
      }
    } catch (error) {
      say(`failed ${error}`);
    }
    reading = false;
    clearInterval(timer);
    say(`done ${bytes} ${(performance.now() - began).toFixed(1)} ${worst.toFixed(1)} ${trips} ` +
        `${quiet.toFixed(1)} ${quietTrips}`);
    invoke("exit_app");
  }, 3000));
})();
)JS";
}

std::uint64_t rss_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      std::uint64_t kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

struct Run {
  std::uint64_t bytes = 0;
  double transfer_ms = 0;
  double worst_trip_ms = 0;
  int trips = 0;
  double quiet_worst_trip_ms = 0;
  int quiet_trips = 0;
  double rss_growth_mib = 0;
};

Run run_application(const fs::path& app, const fs::path& home, const fs::path& probe) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    ::setenv("KESTU_TEST_INIT_SCRIPT", probe.c_str(), 1);
    ::unsetenv("KESTU_START_MODE");
    ::execl(app.c_str(), app.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);

  std::atomic<bool> sampling{false};
  std::atomic<std::uint64_t> baseline{0};
  std::atomic<std::uint64_t> peak{0};
  std::atomic<bool> finished{false};
  std::thread sampler([&] {
    while (!finished) {
      if (sampling) {
        const std::uint64_t now = rss_kib(pid);
        if (now > peak) peak = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  Run run;
  FILE* lines = ::fdopen(out[0], "r");
  char buffer[4096];
  bool done = false;
  while (std::fgets(buffer, sizeof buffer, lines) != nullptr) {
    const std::string line = buffer;
    if (line.find("[bench] start") != std::string::npos) {
      baseline = rss_kib(pid);
      peak = baseline.load();
      sampling = true;
    } else if (const auto at = line.find("[bench] done "); at != std::string::npos) {
      sampling = false;
      std::sscanf(line.c_str() + at + 13, "%lu %lf %lf %d %lf %d", &run.bytes, &run.transfer_ms,
                  &run.worst_trip_ms, &run.trips, &run.quiet_worst_trip_ms, &run.quiet_trips);
      done = true;
    } else if (line.find("[bench] failed") != std::string::npos) {
      std::fputs(line.c_str(), stderr);
    }
  }
  std::fclose(lines);
  int status = 0;
  ::waitpid(pid, &status, 0);
  finished = true;
  sampler.join();
  if (!done) throw std::runtime_error("the application ended without finishing the transfer");
  run.rss_growth_mib = static_cast<double>(peak - baseline) / 1024.0;
  return run;
}

// `cat file > /dev/null`: its time and its peak resident set.
std::pair<double, double> run_cat(const fs::path& file) {
  rusage before{};
  ::getrusage(RUSAGE_CHILDREN, &before);
  const double seconds = bench::best_seconds(1, [&] { bench::run_tool({"cat", file.string()}); });
  rusage after{};
  ::getrusage(RUSAGE_CHILDREN, &after);
  return {seconds * 1e3, static_cast<double>(after.ru_maxrss) / 1024.0};
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path self = fs::canonical("/proc/self/exe");
  if (std::getenv("DISPLAY") == nullptr) {
    std::vector<std::string> args{"xvfb-run",         "-a", "-s",         "-screen 0 1280x1024x24",
                                  "dbus-run-session", "--", self.string()};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> raw;
    for (auto& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execvp(raw[0], raw.data());
    std::perror("xvfb-run");
    return 1;
  }
  const int pairs = bench::pairs_arg(argc, argv);
  const fs::path app = argc > 2 ? fs::path(argv[2]) : self.parent_path() / "../src/vellicor";

  kestu::testing::ScratchDir home;
  for (const char* dir : {"data", "cache", "config", "runtime"}) {
    fs::create_directories(home.path() / dir);
  }
  fs::permissions(home.path() / "runtime", fs::perms::owner_all);
  const fs::path figure =
      home.path() / "data/com.kestu.desktop-display/custom-models" / kFigureId / "model.glb";
  fs::create_directories(figure.parent_path());
  bench::write_large_glb(figure, kFigureBytes);
  const fs::path probe = home.path() / "probe.js";
  std::ofstream(probe) << probe_script(figure);

  // Warms the page cache for both contenders. Its peak resident set is cat's own: the
  // children's accounting later also holds the application's runs.
  const double cat_rss_mib = run_cat(figure).second;
  std::vector<Run> runs;
  const auto values = bench::run_pairs(
      pairs, {{"application",
               [&] {
                 fs::remove_all(home.path() / "cache");
                 fs::create_directories(home.path() / "cache");
                 runs.push_back(run_application(fs::weakly_canonical(app), home.path(), probe));
                 if (runs.back().bytes != kFigureBytes) {
                   throw std::runtime_error("the page received " +
                                            std::to_string(runs.back().bytes) + " bytes");
                 }
                 return runs.back().transfer_ms / 1e3;
               }},
              {"cat", [&] { return run_cat(figure).first / 1e3; }}});

  bench::PairedRatios growth{{}, values.loads}, worst{{}, values.loads},
      worst_to_quiet{{}, values.loads};
  for (const Run& run : runs) {
    growth.ratios.push_back(run.rss_growth_mib);
    worst.ratios.push_back(run.worst_trip_ms);
    worst_to_quiet.ratios.push_back(run.worst_trip_ms / std::max(run.quiet_worst_trip_ms, 1.0));
  }
  std::printf("200 MiB custom figure through the asset handler, read by the page with fetch\n");
  bench::print_ratio_summary("transfer / cat to /dev/null", values.ratio(0, 1));
  bench::print_ratio_summary("host RSS growth in MiB (cat's whole RSS: " +
                                 std::to_string(static_cast<int>(cat_rss_mib)) + " MiB)",
                             growth, 32);
  bench::print_ratio_summary("worst command round trip in ms", worst, 100);
  bench::print_ratio_summary("worst round trip / the same with no transfer just before",
                             worst_to_quiet);
  return 0;
}
