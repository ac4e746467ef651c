// Inspects GLB files whose JSON chunks are shaped to make a reader hold or redo much: millions
// of extension names or of external images and buffers, a long run of escapes, digits or spaces
// before a fault, numbers of 32 million digits with an exponent, a fault at the end of a dense
// chunk, and a 32 MiB generator. Each shape runs in a child process of its own
// (bench_glb_inspect_child), alternating with a dense valid chunk of the same size (meshes,
// primitives and accessors) measured in the same run; the child reports its CPU time and its
// own peak resident set before and after the inspection.
// Goals, for every shape: the peak above the idle child at most 3 x the chunk + 16 MiB, the CPU
// time at most 5 x the dense chunk's, and the answer at most 64 KiB.
//   bench_glb_json_shapes [pairs] [part of a shape's label: only those shapes]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "support/glb_builder.h"
#include "support/scratch_dir.h"

namespace {

constexpr std::size_t kChunk = 32 * 1024 * 1024;

struct Inspected {
  double cpu_ms = 0;
  std::string classification;
  std::size_t error_bytes = 0;
  std::size_t answer_bytes = 0;
  double above_idle_mib = 0;
};

Inspected inspect(const std::string& child, const std::filesystem::path& glb) {
  const bench::ChildRun run = bench::run_measured_child({child, glb.string()});
  std::istringstream words(run.output);
  Inspected out;
  double wall = 0;
  std::string primitives, triangles;
  long idle_kib = 0, peak_kib = 0;
  words >> out.cpu_ms >> wall >> out.classification >> primitives >> triangles >> out.error_bytes >>
      out.answer_bytes >> idle_kib >> peak_kib;
  out.cpu_ms *= 1e3;
  out.above_idle_mib = static_cast<double>(peak_kib - idle_kib) / 1024.0;
  return out;
}

// `head`, then `count` times `item` joined by `separator`, then `tail`, padded with spaces to
// exactly kChunk bytes.
std::string repeated(const std::string& head, const std::string& item, const std::string& separator,
                     const std::string& tail) {
  std::string text = head;
  const std::size_t room = kChunk - head.size() - tail.size();
  const std::size_t count = (room + separator.size()) / (item.size() + separator.size());
  text.reserve(kChunk);
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) text += separator;
    text += item;
  }
  text += tail;
  text.resize(kChunk, ' ');
  return text;
}

// The minimal model's members, without its closing brace, to put more members after.
std::string model_head() {
  std::string text = kestu::testing::minimal_gltf().dump();
  text.pop_back();
  return text;
}

// A valid model of nothing but meshes, primitives and accessors, of about `bytes`, padded with
// spaces to kChunk.
std::string dense_chunk(std::size_t bytes = kChunk) {
  const std::string primitive = R"({"attributes":{"POSITION":0,"NORMAL":1},"indices":2,"mode":4})";
  std::string text = R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                     R"("accessors":[{"count":36},{"count":36},{"count":36}],"meshes":[)";
  const std::string mesh_head = R"({"primitives":[)";
  while (text.size() + 2048 < bytes) {
    text += mesh_head;
    for (int i = 0; i < 16; ++i) text += (i ? "," : "") + primitive;
    text += "]},";
  }
  text.pop_back();
  text += "]}";
  text.resize(kChunk, ' ');
  return text;
}

// The dense chunk with one byte written at `from_end` bytes after its value's last byte: 1 puts
// junk after the value, 0 a fault in place of its closing brace.
std::string dense_chunk_with_junk(std::size_t from_end) {
  std::string text = dense_chunk();
  text[text.find_last_not_of(' ') + from_end] = 'x';
  return text;
}

struct Shape {
  std::string label;
  std::function<std::string()> text;
};

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::string child = bench::program_beside_this("bench_glb_inspect_child");
  kestu::testing::ScratchDir dir;
  const std::vector<Shape> shapes = {
      {"extensionsRequired names",
       [] { return repeated(model_head() + R"(,"extensionsRequired":[)", R"("a")", ",", "]}"); }},
      {"extensionsUsed names",
       [] { return repeated(model_head() + R"(,"extensionsUsed":[)", R"("a")", ",", "]}"); }},
      {"images with a uri",
       [] { return repeated(model_head() + R"(,"images":[)", R"({"uri":"a"})", ",", "]}"); }},
      {"buffers with a uri",
       [] { return repeated(model_head() + R"(,"buffers":[)", R"({"uri":"a"})", ",", "]}"); }},
      {"\\n escapes then 0xFF",
       [] { return repeated(model_head() + R"(,"extras":")", R"(\n)", "", "\xFF\"}"); }},
      {"32-million-digit integer",
       [] { return repeated(model_head() + R"(,"extras":1)", "0", "", "}"); }},
      {"digits then e5", [] { return repeated(model_head() + R"(,"extras":1)", "0", "", "e5}"); }},
      {"digits then e-33554000",
       [] { return repeated(model_head() + R"(,"extras":1)", "0", "", "e-33554000}"); }},
      {"fraction digits then junk",
       [] { return repeated(model_head() + R"(,"extras":1.)", "0", "", "x}"); }},
      {"0.000...1e33553990",
       [] { return repeated(model_head() + R"(,"extras":0.)", "0", "", "1e33553990}"); }},
      {"spaces then junk", [] { return repeated(model_head() + ",", " ", "", "junk}"); }},
      {"dense chunk then junk", [] { return dense_chunk_with_junk(1); }},
      {"dense chunk, x for its }", [] { return dense_chunk_with_junk(0); }},
      {"dense, 1 MiB of spaces, junk",
       [] {
         std::string text = dense_chunk(kChunk - (1 << 20));
         text.back() = 'x';
         return text;
       }},
      {"32 MiB generator (valid)",
       [] {
         std::string head = R"({"asset":{"version":"2.0","generator":")";
         return repeated(head, "g", "",
                         R"("},"scenes":[{}],"meshes":[{"primitives":[{"attributes":{}}]}]})");
       }},
  };

  const auto reference = dir / "dense.glb";
  kestu::testing::GlbBuilder().json_text(dense_chunk()).write(reference);
  std::printf("load average at start: %s (8 cores)\n", bench::load_average().c_str());
  std::printf(
      "Each shape is a %zu-byte JSON chunk, against a dense valid chunk of the same size, "
      "%d pairs each, alternating.\n",
      kChunk, pairs);
  const double chunk_mib = static_cast<double>(kChunk) / (1024.0 * 1024.0);
  const double bound_mib = 3 * chunk_mib + 16;
  bool all_met = true;
  const std::string only = argc > 2 ? argv[2] : "";
  for (const Shape& shape : shapes) {
    if (shape.label.find(only) == std::string::npos) continue;
    const auto path = dir / "shape.glb";
    kestu::testing::GlbBuilder().json_text(shape.text()).write(path);
    std::vector<bench::PairedSample> cpu;
    double peak = 0;
    std::size_t answer = 0, error = 0;
    std::string classification;
    for (int pair = 0; pair < pairs; ++pair) {
      const std::string load = bench::load_average();
      const Inspected a = pair % 2 ? inspect(child, path) : Inspected{};
      const Inspected b = inspect(child, reference);
      const Inspected c = pair % 2 ? a : inspect(child, path);
      cpu.push_back({c.cpu_ms, b.cpu_ms, load});
      peak = std::max(peak, c.above_idle_mib);
      answer = std::max(answer, c.answer_bytes);
      error = std::max(error, c.error_bytes);
      classification = c.classification;
      std::printf(
          "  %-26s pair %d load %-16s cpu ms %8.1f / dense %7.1f   +MiB %7.1f / dense %6.1f\n",
          shape.label.c_str(), pair + 1, load.c_str(), c.cpu_ms, b.cpu_ms, c.above_idle_mib,
          b.above_idle_mib);
      std::fflush(stdout);
    }
    const bench::RatioSummary ratio = bench::ratio_summary(cpu);
    const bool met = ratio.median <= 5 && peak <= bound_mib && answer <= 64 * 1024;
    all_met = all_met && met;
    std::printf(
        "%-28s %-11s cpu ratio median %5.2f (%.2f-%.2f)%s  peak +%.1f MiB%s (bound %.1f)  "
        "answer %zu bytes%s  refusal %zu bytes\n",
        shape.label.c_str(), classification.c_str(), ratio.median, ratio.low, ratio.high,
        ratio.median <= 5 ? "" : "!", peak, peak <= bound_mib ? "" : "!", bound_mib, answer,
        answer <= 64 * 1024 ? "" : "!", error);
    std::fflush(stdout);
  }
  std::printf("load average at end: %s\n", bench::load_average().c_str());
  std::printf(
      "goals (cpu ratio <= 5, peak <= 3 x chunk + 16 MiB, answer <= 64 KiB; ! marks a "
      "miss): %s\n",
      all_met ? "met" : "MISSED");
  return 0;
}
