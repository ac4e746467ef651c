// Inspects GLBs whose JSON chunks are large and dense: about 1, 8 and 30 MB of glTF shaped as
// many nodes, many accessors, many primitives, and many bare primitives ({"indices":n}, the
// densest a primitive gets), meshes before the accessors they use as exporters write them. Each
// inspection runs in a child process of its own (bench_glb_inspect_child, linked with only what
// the inspection needs), alternating with python3's json.loads of the same text in a child of
// its own, pair by pair; each reports the CPU time and the wall time of its work, and the kernel
// reports each child's peak resident set. Every pair is printed with the load it ran at, then
// the median of the pairs' ratios with their range. The machine is shared: the goal is judged on
// CPU time, which other processes disturb far less than wall time, but not alike for both
// sides (the header says how).
// Goals: inspection time at most 0.25 of json.loads; peak resident set of the inspecting process
// at most 3 times the chunk plus 16 MiB.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "support/glb_builder.h"
#include "support/scratch_dir.h"

namespace {

// json.loads of the file's text, timed alone (reading the file is not): CPU and wall seconds.
constexpr const char* kPythonLoads =
    "import json, sys, time\n"
    "text = open(sys.argv[1], encoding='utf-8').read()\n"
    "cpu, wall = time.process_time(), time.perf_counter()\n"
    "document = json.loads(text)\n"
    "print(time.process_time() - cpu, time.perf_counter() - wall)\n";

struct ChunkShape {
  const char* name;
  std::string head;  // the document up to its long array's first item
  std::string (*item)(std::size_t index);
  std::string tail;
};

const std::string kAsset = R"({"asset":{"version":"2.0","generator":"bench"},"scene":0,)"
                           R"("scenes":[{"nodes":[0]}],)";
// 64 accessors of 24 to 213 vertices: the indices of the primitives below refer to them.
std::string small_accessors() {
  std::string text = R"("accessors":[)";
  for (int i = 0; i < 64; ++i) {
    if (i > 0) text += ',';
    text += R"({"bufferView":0,"componentType":5123,"count":)" + std::to_string(24 + 3 * i) +
            R"(,"type":"SCALAR"})";
  }
  return text + "]";
}

std::vector<ChunkShape> chunk_shapes() {
  const std::string one_mesh = R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},)"
                               R"("indices":1}]}],)";
  return {
      {"nodes", kAsset + one_mesh + small_accessors() + R"(,"nodes":[)",
       [](std::size_t i) {
         const std::string n = std::to_string(i);
         return R"({"name":"node )" + n + R"(","mesh":0,"children":[)" + std::to_string(i + 1) +
                R"(],"translation":[)" + n + R"(.5,1.25,-3.0],"rotation":[0,0,0.7071068,)" +
                R"(0.7071068],"scale":[1,1,1]})";
       },
       "]}"},
      {"accessors", kAsset + one_mesh + R"("nodes":[{"mesh":0}],"accessors":[)",
       [](std::size_t i) {
         return R"({"bufferView":)" + std::to_string(i % 97) + R"(,"byteOffset":)" +
                std::to_string(i * 12 % 65536) + R"(,"componentType":5126,"count":)" +
                std::to_string(24 + i % 1000) +
                R"(,"type":"VEC3","max":[1.0,2.5,1.0],"min":[-1.0,-2.5,-1.0]})";
       },
       "]}"},
      {"primitives", kAsset + R"("nodes":[{"mesh":0}],"meshes":[)",
       [](std::size_t i) {
         std::string mesh = R"({"name":"mesh )" + std::to_string(i) + R"(","primitives":[)";
         for (std::size_t p = 0; p < 8; ++p) {
           const std::string a = std::to_string((i + p) % 60);
           if (p > 0) mesh += ',';
           mesh += R"({"attributes":{"POSITION":)" + a + R"(,"NORMAL":)" + a + R"(,"TEXCOORD_0":)" +
                   a + R"(},"indices":)" + a + R"(,"material":0,"mode":4})";
         }
         return mesh + "]}";
       },
       "]," + small_accessors() + "}"},
      {"bare primitives", kAsset + R"("nodes":[{"mesh":0}],"meshes":[{"primitives":[)",
       [](std::size_t i) { return R"({"indices":)" + std::to_string(i % 64) + "}"; },
       "]}]," + small_accessors() + "}"},
  };
}

// A document of about `target` bytes: the shape's head, items while they fit, its tail.
std::string chunk_text(const ChunkShape& shape, std::size_t target) {
  std::string text = shape.head;
  for (std::size_t i = 0;; ++i) {
    const std::string item = shape.item(i);
    if (text.size() + item.size() + 1 + shape.tail.size() > target && i > 0) break;
    if (i > 0) text += ',';
    text += item;
  }
  return text + shape.tail;
}

struct Figures {
  std::vector<bench::PairedSample> cpu;  // inspection, json.loads: CPU ms
  std::vector<bench::PairedSample> wall;
  std::vector<double> inspect_mib;
  std::vector<double> loads_mib;
};

// Pairs of runs, the inspection then json.loads, each pair printed with the load it ran at.
Figures measure(const std::string& child, const std::filesystem::path& glb,
                const std::filesystem::path& json, int pairs) {
  Figures f;
  for (int pair = 0; pair < pairs; ++pair) {
    const std::string load = bench::load_average();
    const bench::ChildRun inspected = bench::run_measured_child({child, glb.string()});
    std::istringstream words(inspected.output);
    double inspect_cpu = 0, inspect_wall = 0;
    std::string classification;
    words >> inspect_cpu >> inspect_wall >> classification;
    if (classification != "ready") throw std::runtime_error("unexpected: " + inspected.output);

    const bench::ChildRun loaded =
        bench::run_measured_child({"python3", "-c", kPythonLoads, json.string()});
    std::istringstream times(loaded.output);
    double loads_cpu = 0, loads_wall = 0;
    times >> loads_cpu >> loads_wall;

    f.cpu.push_back({inspect_cpu * 1e3, loads_cpu * 1e3, load});
    f.wall.push_back({inspect_wall * 1e3, loads_wall * 1e3, load});
    f.inspect_mib.push_back(inspected.peak_rss_mib);
    f.loads_mib.push_back(loaded.peak_rss_mib);
    std::printf(
        "    pair %d  load %-14s  cpu ms %8.1f /%8.1f = %5.3f   wall ms %8.1f /%8.1f   "
        "MiB %7.1f /%7.1f\n",
        pair + 1, load.c_str(), inspect_cpu * 1e3, loads_cpu * 1e3, inspect_cpu / loads_cpu,
        inspect_wall * 1e3, loads_wall * 1e3, inspected.peak_rss_mib, loaded.peak_rss_mib);
    std::fflush(stdout);
  }
  return f;
}

}  // namespace

int main() {
  const std::string child = bench::program_beside_this("bench_glb_inspect_child");
  kestu::testing::ScratchDir dir;
  std::printf("load average at start: %s (8 cores)\n", bench::load_average().c_str());
  std::printf(
      "The two sides run alternately, so both meet the same load, but load does not "
      "disturb them alike: json.loads builds its document in tens to hundreds of MiB of "
      "fresh memory (its MiB column), the inspection streams the chunk through a few "
      "MiB; page faults and memory bandwidth, which load makes dearer, weigh more on "
      "json.loads, so a ratio measured under heavy load may come out lower than on a "
      "quiet machine.\n");
  {
    const auto minimal = dir / "minimal.glb";
    kestu::testing::GlbBuilder().json(kestu::testing::minimal_gltf()).write(minimal);
    std::printf("inspecting process of a minimal GLB: %.1f MiB resident at most\n",
                bench::run_measured_child({child, minimal.string()}).peak_rss_mib);
  }
  bool met = true;
  for (const ChunkShape& shape : chunk_shapes()) {
    for (const std::size_t target : {1'000'000u, 8'000'000u, 30'000'000u}) {
      const auto glb = dir / "chunk.glb";
      const auto json = dir / "chunk.json";
      std::size_t size = 0;
      {
        const std::string text = chunk_text(shape, target);
        size = text.size();
        kestu::testing::GlbBuilder().json_text(text).bin(std::string(64, '\0')).write(glb);
        std::ofstream(json, std::ios::binary) << text;
      }
      std::printf("%s, %.2f MB of JSON: inspection / json.loads\n", shape.name,
                  static_cast<double>(size) / 1e6);
      Figures f = measure(child, glb, json, target > 10'000'000u ? 5 : 9);

      const double chunk_mib = static_cast<double>(size) / (1024.0 * 1024.0);
      const double bound_mib = 3 * chunk_mib + 16;
      const bench::RatioSummary cpu = bench::ratio_summary(f.cpu);
      const bench::RatioSummary wall = bench::ratio_summary(f.wall);
      const double inspect_mib = *std::max_element(f.inspect_mib.begin(), f.inspect_mib.end());
      const bool fast_enough = cpu.median <= 0.25;
      const bool small_enough = inspect_mib <= bound_mib;
      met = met && fast_enough && small_enough;
      std::printf(
          "  %-16s %6.2f MB  cpu ratio median %5.3f%s (range %5.3f-%5.3f)  wall ratio "
          "median %5.3f (range %5.3f-%5.3f)  inspect MiB at most %6.1f%s (bound %6.1f, "
          "json.loads median %6.1f)\n",
          shape.name, static_cast<double>(size) / 1e6, cpu.median, fast_enough ? " " : "!", cpu.low,
          cpu.high, wall.median, wall.low, wall.high, inspect_mib, small_enough ? " " : "!",
          bound_mib, bench::median(f.loads_mib));
      std::fflush(stdout);
    }
  }
  std::printf("load average at end: %s\n", bench::load_average().c_str());
  std::printf("goals (median cpu ratio <= 0.25, inspect MiB <= bound; ! marks a miss): %s\n",
              met ? "met" : "MISSED");
  return 0;
}
