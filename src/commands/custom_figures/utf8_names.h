#pragma once
// UTF-8 checks for text that came from the file system or an archive.
#include <filesystem>
#include <string>
#include <string_view>

namespace kestu::commands {

bool is_utf8(std::string_view bytes);

// The bytes as text: every ill-formed sequence becomes U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// A path as text for answers and messages (ill-formed bytes become U+FFFD).
inline std::string lossy_path_text(const std::filesystem::path& path) {
  return lossy_utf8(path.native());
}

}  // namespace kestu::commands
