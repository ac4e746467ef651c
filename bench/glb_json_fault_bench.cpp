// Inspects a GLB whose JSON chunk is one long string and a stray byte: a document of about
// 32 MB, nearly all of it one string that the checks do not read, with a control byte before
// the string's closing quote.
// The reference is the same chunk with a letter in the stray byte's place, which the inspection
// reads without fault. Each inspection runs in a child process of its own
// (bench_glb_inspect_child), the faulty chunk and the sound one alternating pair by pair; each
// child reports its CPU and wall time, and the kernel its peak resident set.
// Goals: the faulty chunk's inspection takes at most 5 times the sound one's CPU time, its
// inspecting process holds at most 3 times the chunk plus 16 MiB, and its error text quotes a
// short piece of the chunk (under 300 bytes in all).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "support/glb_builder.h"
#include "support/scratch_dir.h"

namespace {

struct Inspected {
  double cpu_ms = 0;
  double wall_ms = 0;
  std::string classification;
  std::size_t error_bytes = 0;
  double peak_mib = 0;
};

Inspected inspect(const std::string& child, const std::filesystem::path& glb) {
  const bench::ChildRun run = bench::run_measured_child({child, glb.string()});
  std::istringstream words(run.output);
  Inspected out;
  std::string primitives, triangles;
  words >> out.cpu_ms >> out.wall_ms >> out.classification >> primitives >> triangles >>
      out.error_bytes;
  out.cpu_ms *= 1e3;
  out.wall_ms *= 1e3;
  out.peak_mib = run.peak_rss_mib;
  return out;
}

// The minimal model of `size` bytes, nearly all of them a string in its "extras" whose last
// byte is `last`.
std::string chunk_text(std::size_t size, char last) {
  nlohmann::json document = kestu::testing::minimal_gltf();
  document["extras"] = "";
  const std::string frame = document.dump();
  const std::size_t at = frame.find("\"extras\":\"") + 10;
  std::string text = frame.substr(0, at) + std::string(size - frame.size() - 1, 'g') + last;
  return text + frame.substr(at);
}

}  // namespace

int main() {
  const std::string child = bench::program_beside_this("bench_glb_inspect_child");
  kestu::testing::ScratchDir dir;
  constexpr std::size_t kChunk = 32 * 1024 * 1024 - 64;
  const auto faulty = dir / "faulty.glb";
  const auto sound = dir / "sound.glb";
  kestu::testing::GlbBuilder().json_text(chunk_text(kChunk, '\x01')).write(faulty);
  kestu::testing::GlbBuilder().json_text(chunk_text(kChunk, 'g')).write(sound);

  std::printf("load average at start: %s (8 cores)\n", bench::load_average().c_str());
  std::printf(
      "A 32 MiB JSON chunk, one string and a stray byte, against the same chunk without "
      "the fault. Both sides are the same single-threaded program on chunks of one size, "
      "run alternately, so load disturbs them alike.\n");
  constexpr int kPairs = 7;
  std::vector<bench::PairedSample> cpu;
  std::vector<double> faulty_mib;
  std::size_t error_bytes = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    const std::string load = bench::load_average();
    const Inspected a = inspect(child, faulty);
    const Inspected b = inspect(child, sound);
    if (a.classification != "invalid" || b.classification != "ready") {
      std::fprintf(stderr, "unexpected classifications: %s, %s\n", a.classification.c_str(),
                   b.classification.c_str());
      return 1;
    }
    cpu.push_back({a.cpu_ms, b.cpu_ms, load});
    faulty_mib.push_back(a.peak_mib);
    error_bytes = std::max(error_bytes, a.error_bytes);
    std::printf(
        "  pair %d  load %-14s  cpu ms %7.1f /%7.1f = %5.2f   wall ms %7.1f /%7.1f   MiB "
        "%6.1f /%6.1f   error bytes %zu\n",
        pair + 1, load.c_str(), a.cpu_ms, b.cpu_ms, a.cpu_ms / b.cpu_ms, a.wall_ms, b.wall_ms,
        a.peak_mib, b.peak_mib, a.error_bytes);
    std::fflush(stdout);
  }
  const bench::RatioSummary ratio = bench::ratio_summary(cpu);
  const double chunk_mib = static_cast<double>(kChunk) / (1024.0 * 1024.0);
  const double bound_mib = 3 * chunk_mib + 16;
  const double peak_mib = *std::max_element(faulty_mib.begin(), faulty_mib.end());
  const bool fast_enough = ratio.median <= 5;
  const bool small_enough = peak_mib <= bound_mib;
  const bool brief = error_bytes < 300;
  std::printf(
      "cpu ratio median %.2f%s (range %.2f-%.2f); faulty inspection at most %.1f MiB%s "
      "(bound %.1f); error text %zu bytes%s\n",
      ratio.median, fast_enough ? "" : "!", ratio.low, ratio.high, peak_mib,
      small_enough ? "" : "!", bound_mib, error_bytes, brief ? "" : "!");
  std::printf("load average at end: %s\n", bench::load_average().c_str());
  std::printf("goals (cpu ratio <= 5, MiB <= bound, error text < 300 bytes; ! marks a miss): %s\n",
              fast_enough && small_enough && brief ? "met" : "MISSED");
  return 0;
}
