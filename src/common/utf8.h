#pragma once
// UTF-8 checks and lossy conversion for texts and paths that come from the file system.
#include <filesystem>
#include <string>
#include <string_view>

namespace kestu {

// The reader's description of text that is not valid UTF-8.
inline constexpr std::string_view kInvalidUtf8Text = "stream did not contain valid UTF-8";

bool is_valid_utf8(std::string_view bytes);

// Replaces every ill-formed sequence (its maximal valid prefix) with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Removes leading and trailing Unicode white space (White_Space property) from valid UTF-8.
std::string_view trim_white_space(std::string_view text);

// A path as answered to the page: its bytes, invalid sequences replaced with U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace kestu
