// Writes the seed corpus of package_checks_fuzz: a good package and a few that break one rule
// each, made with the raw ZIP writer.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/sha256.h"
#include "support/glb_builder.h"
#include "support/zip_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: package_checks_seeds <folder>\n";
    return 2;
  }
  using kestu::testing::RawZipEntry;
  using kestu::testing::zip_entry;
  // Made before the manifest, which carries the digest of exactly these bytes.
  const std::string model = kestu::testing::minimal_glb();
  nlohmann::json manifest = {{"package_schema_version", 1},
                             {"name", "Seed"},
                             {"description", ""},
                             {"model", "model.glb"},
                             {"thumbnail", "thumbnail.png"},
                             {"reference", nullptr},
                             {"provenance", "provenance.json"},
                             {"model_sha256", kestu::sha256_hex(model)},
                             {"recommended_display_config", {{"display_scale", 1}}}};
  const std::vector<RawZipEntry> good = {
      zip_entry("manifest.json", manifest.dump(2), true),
      zip_entry("model.glb", model),
      zip_entry("thumbnail.png", "\x89PNG\r\n\x1a\nxx", true),
      zip_entry("provenance.json", R"({"schema_version":1})", true),
  };
  // The unbroken package is seed 0; the variants follow in the order of the calls below.
  std::vector<std::vector<RawZipEntry>> seeds = {good};
  // Each edit works on a fresh copy of the good entries, so faults do not add up from one seed to
  // the next. In the copy, index 0 is the manifest, 1 the model, 2 the thumbnail and 3 the
  // provenance.
  auto variant = [&](auto edit) {
    std::vector<RawZipEntry> entries = good;
    edit(entries);
    seeds.push_back(entries);
  };
  // A second entry with the name model.glb.
  variant([](auto& e) { e.push_back(e[1]); });
  // The upper 16 bits hold the Unix mode: 0120000 marks a symbolic link and 0777 is its
  // permissions.
  variant([](auto& e) { e[2].external_attributes = 0120777u << 16; });
  // A name that climbs out of the folder it would be extracted to.
  variant([](auto& e) { e[1].name = "../model.glb"; });
  variant([](auto& e) {
    e[1].zip64 = true;
    // Claims 2^40 bytes, one TiB, for a tiny model. The ordinary size field has 32 bits, hence the
    // zip64 form.
    e[1].size = 1ull << 40;
  });
  // The key name appears twice in one object.
  variant([](auto& e) { e[0] = zip_entry("manifest.json", R"({"name":"a","name":"b"})"); });
  variant([&](auto& e) {
    // A whole manifest, then a zero byte and junk: a reader that stops at the zero would take it
    // for good. The explicit length carries the zero into the string.
    e[0] =
        zip_entry("manifest.json", manifest.dump(2) + std::string("\0 this is not JSON", 19), true);
  });
  // The good manifest behind a UTF-8 byte-order mark.
  variant(
      [&](auto& e) { e[0] = zip_entry("manifest.json", "\xEF\xBB\xBF" + manifest.dump(2), true); });
  // Leaves the manifest alone, without the model it names.
  variant([](auto& e) { e.resize(1); });
  variant([](auto& e) { e[0].flags = 1; });  // encrypted

  for (size_t i = 0; i < seeds.size(); ++i) {
    kestu::testing::write_zip(std::string(argv[1]) + "/seed-" + std::to_string(i), seeds[i]);
  }
  return 0;
}
