// Inspects GLBs whose JSON chunks are large and dense: about 1, 8 and 30 MB of glTF shaped as
// many nodes, many accessors, many primitives, and many bare primitives ({"indices":n}, the
// densest a primitive gets), meshes before the accessors they use as exporters write them. Each
// inspection runs in a child process of its own (bench_glb_inspect_child, linked with only what
// the inspection needs), alternating with python3's json.loads of the same text in a child of
// its own; each reports the CPU time and the wall time of its work, and the kernel reports each
// child's peak resident set. Medians over several runs. The machine is shared: the load is
// printed, and the goal is judged on CPU time, which other processes disturb far less.
// Goals: inspection time at most 0.25 of json.loads; peak resident set of the inspecting process
// at most 3 times the chunk plus 16 MiB.
#include <malloc.h>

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
  double inspect_cpu_ms = 0;
  double inspect_wall_ms = 0;
  double loads_cpu_ms = 0;
  double loads_wall_ms = 0;
  double inspect_mib = 0;
  double loads_mib = 0;
};

// A child started now counts this process's resident set as its own until it replaces its
// image: the benchmark's peak is brought down to what it holds first.
bench::ChildRun run_child(const std::vector<std::string>& argv) {
  ::malloc_trim(0);
  bench::reset_peak_rss();
  return bench::run_measured(argv);
}

Figures measure(const std::string& child, const std::filesystem::path& glb,
                const std::filesystem::path& json, int runs) {
  std::vector<double> inspect_cpu, inspect_wall, loads_cpu, loads_wall, inspect_mib, loads_mib;
  for (int run = 0; run < runs; ++run) {
    const bench::ChildRun inspected = run_child({child, glb.string()});
    std::istringstream words(inspected.output);
    double cpu = 0, wall = 0;
    std::string classification;
    words >> cpu >> wall >> classification;
    if (classification != "ready") throw std::runtime_error("unexpected: " + inspected.output);
    inspect_cpu.push_back(cpu);
    inspect_wall.push_back(wall);
    inspect_mib.push_back(inspected.peak_rss_mib);

    const bench::ChildRun loaded = run_child({"python3", "-c", kPythonLoads, json.string()});
    std::istringstream times(loaded.output);
    times >> cpu >> wall;
    loads_cpu.push_back(cpu);
    loads_wall.push_back(wall);
    loads_mib.push_back(loaded.peak_rss_mib);
  }
  return {bench::median(inspect_cpu) * 1e3, bench::median(inspect_wall) * 1e3,
          bench::median(loads_cpu) * 1e3,   bench::median(loads_wall) * 1e3,
          bench::median(inspect_mib),       bench::median(loads_mib)};
}

}  // namespace

int main() {
  const std::string child =
      (std::filesystem::canonical("/proc/self/exe").parent_path() / "bench_glb_inspect_child")
          .string();
  kestu::testing::ScratchDir dir;
  std::printf("load average at start: %s (8 cores)\n", bench::load_average().c_str());
  {
    const auto minimal = dir / "minimal.glb";
    kestu::testing::GlbBuilder().json(kestu::testing::minimal_gltf()).write(minimal);
    std::printf("inspecting process of a minimal GLB: %.1f MiB resident at most\n",
                run_child({child, minimal.string()}).peak_rss_mib);
  }
  std::printf("%-16s %8s %18s %18s %13s %12s %10s %10s\n", "shape", "JSON MB",
              "inspect ms cpu/wall", "loads ms cpu/wall", "ratio cpu/wall", "inspect MiB",
              "bound MiB", "loads MiB");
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
      const Figures f = measure(child, glb, json, target > 10'000'000u ? 5 : 9);

      const double chunk_mib = static_cast<double>(size) / (1024.0 * 1024.0);
      const double bound_mib = 3 * chunk_mib + 16;
      const double cpu_ratio = f.inspect_cpu_ms / f.loads_cpu_ms;
      const bool fast_enough = cpu_ratio <= 0.25;
      const bool small_enough = f.inspect_mib <= bound_mib;
      met = met && fast_enough && small_enough;
      std::printf("%-16s %8.2f %8.1f /%8.1f %8.1f /%8.1f %5.3f%s/%5.3f %11.1f%s %10.1f %10.1f\n",
                  shape.name, static_cast<double>(size) / 1e6, f.inspect_cpu_ms, f.inspect_wall_ms,
                  f.loads_cpu_ms, f.loads_wall_ms, cpu_ratio, fast_enough ? " " : "!",
                  f.inspect_wall_ms / f.loads_wall_ms, f.inspect_mib, small_enough ? " " : "!",
                  bound_mib, f.loads_mib);
      std::fflush(stdout);
    }
  }
  std::printf("load average at end: %s\n", bench::load_average().c_str());
  std::printf("goals (cpu ratio <= 0.25, inspect MiB <= bound; ! marks a miss): %s\n",
              met ? "met" : "MISSED");
  return 0;
}
