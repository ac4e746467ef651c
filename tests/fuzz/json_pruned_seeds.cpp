// Writes the seed corpus of json_pruned_fuzz: every reader test case, once with each shape.
#include <fstream>
#include <iostream>
#include <string>

#include "support/json_read_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: json_pruned_seeds <folder>\n";
    return 2;
  }
  const auto cases = kestu::testing::json_read_cases();
  const auto shapes = kestu::testing::json_read_shapes().size();
  int n = 0;
  for (const auto& read_case : cases) {
    for (std::size_t shape = 0; shape < shapes; ++shape) {
      std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(n++), std::ios::binary);
      out << static_cast<char>(shape) << read_case.text;
    }
  }
  return 0;
}
