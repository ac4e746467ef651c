// Writes the seed corpus of custom_figure_record_fuzz: records as the store writes them (and a
// few damaged ones), ids in each of their forms, and text fields near their limits.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "commands/custom_figures/custom_figure_record.h"
#include "commands/custom_figures/store_json.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: custom_figure_record_seeds <folder>\n";
    // Status 2 sets wrong usage apart from success.
    return 2;
  }
  using namespace kestu::commands;
  CustomFigureRecord record;
  record.id = "user-0f8fad5b-d9cb-469f-a165-70867728950e";
  // Multi-byte characters and a line break, so the seed covers both encoding and escaping.
  record.name = "骑士 Moss\nKnight";
  record.description = "";
  record.sourceFileName = "knight.glb";
  record.bytes = 123456;
  record.sha256 = std::string(64, 'f');
  record.importedAt = "2024-05-06T07:08:09.123Z";
  // One millisecond after importedAt, so the two times can be told apart in the text.
  record.updatedAt = "2024-05-06T07:08:09.124Z";
  record.displayConfig = nlohmann::json::parse(
      R"({"display_scale":1.25,"material_finish":"matte","nested":{"b":[1,-2,3.5e-7],"a":null}})");
  std::vector<std::string> seeds;
  seeds.push_back(store_json_text(to_ordered_json(record)));
  // Set only after the first seed is made: seed 0 has no thumbnail, the records after it do.
  record.thumbnailFile = "thumbnail.png";
  seeds.push_back(custom_figure_record_json(record));
  // The length of 10 is spelled out because a plain literal would end at its leading zero byte.
  seeds.push_back(custom_figure_record_json(record) + std::string("\0 not json", 10));
  // The same record behind a UTF-8 byte-order mark.
  seeds.push_back("\xEF\xBB\xBF" + custom_figure_record_json(record));
  seeds.push_back(R"({"schemaVersion":1,"id":"x","name":"n","name":"m"})");
  // 4294967296 is 2^32, one more than 32 unsigned bits hold; the thumbnail name points out of its
  // folder.
  seeds.push_back(R"({"schemaVersion":4294967296,"bytes":-1,"thumbnailFile":"../x"})");
  // The UUID as 32 digits without hyphens, then in braces, then as a URN.
  seeds.push_back("user-0F8FAD5BD9CB469FA16570867728950E");
  seeds.push_back("user-{0f8fad5b-d9cb-469f-a165-70867728950e}");
  seeds.push_back("urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e");
  // Wide and no-break spaces in front, and behind the name line ends, a tab and a zero-width
  // space, which Unicode does not count as white space.
  seeds.push_back("\u3000\u00a0 name\r\n\t\u0085\u200b");
  // Control characters, one of them two bytes long in UTF-8, then two bytes that UTF-8 never uses.
  seeds.push_back("a\tb\rc\x7f\xc2\x85\xff\xfe");
  for (size_t i = 0; i < seeds.size(); ++i) {
    // Binary mode keeps the bytes as they are; the folder must already exist, as the stream does
    // not create it.
    std::ofstream(std::string(argv[1]) + "/seed-" + std::to_string(i), std::ios::binary)
        << seeds[i];
  }
  return 0;
}
