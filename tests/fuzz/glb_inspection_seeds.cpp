// Writes the seed corpus of glb_inspection_fuzz: a few well-formed and broken GLB files
// (first byte 0) and glTF documents for the JSON-chunk mode (first byte 1).
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/glb_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: glb_inspection_seeds <folder>\n";
    return 2;
  }
  using kestu::testing::GlbBuilder;
  using nlohmann::json;
  const json base = kestu::testing::minimal_gltf();

  std::vector<std::string> seeds;
  auto add_file = [&](const std::string& bytes) { seeds.push_back(std::string(1, '\0') + bytes); };
  auto add_json = [&](const json& document) { seeds.push_back("\x01" + document.dump()); };

  add_file(kestu::testing::minimal_glb());
  add_file(GlbBuilder().bin("abcd").json(base).bytes());
  add_file(GlbBuilder().json(base).json_text("second").bin("xyz").bytes());
  add_file(GlbBuilder().bytes());
  add_file(GlbBuilder().version(1).json(base).bytes());
  add_file(GlbBuilder().raw_chunk(kestu::testing::kGlbChunkJson, "{}    ", 6).bytes());

  add_json(base);
  json draco = base;
  draco["extensionsRequired"] = {"KHR_draco_mesh_compression", "KHR_texture_transform"};
  draco["extensionsUsed"] = draco["extensionsRequired"];
  add_json(draco);
  json external = base;
  external["images"] = {{{"uri", "tex.png"}}, {{"uri", "data:image/png;base64,AA"}}};
  external["buffers"] = {{{"uri", "a.bin"}}};
  add_json(external);
  json strips = base;
  strips["meshes"][0]["primitives"] = {{{"mode", 5}, {"attributes", {{"POSITION", 0}}}},
                                       {{"mode", 1}, {"indices", 9}}};
  add_json(strips);
  // A document followed by a zero byte and junk, and one behind a byte-order mark: no JSON.
  seeds.push_back("\x01" + base.dump() + std::string("\0garbage", 8));
  seeds.push_back("\x01\xEF\xBB\xBF" + base.dump());
  // Small versions of the shapes that once made the inspection unbounded: more names and
  // external resources than an answer keeps, long values, and long runs before a fault.
  json many = base;
  many["extensionsRequired"] = json::array();
  many["extensionsUsed"] = json::array();
  many["images"] = json::array();
  for (int i = 0; i < 200; ++i) {
    many["extensionsRequired"].push_back("E" + std::to_string(i));
    many["extensionsUsed"].push_back("U");
    many["images"].push_back({{"uri", "t.png"}});
  }
  add_json(many);
  json long_values = base;
  long_values["asset"]["generator"] = std::string(2000, 'g');
  long_values["asset"]["version"] = "2.0" + std::string(600, '\n');
  add_json(long_values);
  std::string escapes;
  for (int i = 0; i < 2000; ++i) escapes += "\\n";
  seeds.push_back("\x01{\"extras\":\"" + escapes + "\xFF\"}");
  seeds.push_back("\x01{\"extras\":1" + std::string(3000, '0') + "}");
  seeds.push_back("\x01{\"extras\":1," + std::string(3000, ' ') + "junk}");
  // Long numbers with an exponent: digits, zeros after a point, and a long exponent.
  seeds.push_back("\x01{\"extras\":1" + std::string(3000, '0') + "e5}");
  seeds.push_back("\x01{\"extras\":0." + std::string(3000, '0') + "1e3001}");
  seeds.push_back("\x01{\"extras\":1e" + std::string(3000, '0') + "5x}");

  for (size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(i), std::ios::binary);
    out << seeds[i];
  }
  return 0;
}
