#pragma once
// Opening a file the user named, once, and checking what was opened.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/unique_fd.h"

namespace kestu::commands {

struct OpenedFile {
  UniqueFd fd;
  std::uint64_t size = 0;
};

// Follows links. A path that is no regular file fails with "Selected path is not a file";
// the check is repeated on the opened descriptor, so a file swapped for a FIFO or a device
// between the query and the open is refused without blocking on it.
Result<OpenedFile> open_regular_file(const std::filesystem::path& path);

// The extension of the path's last component (after its last dot; a name that begins with
// its only dot has none) equals `lower_ascii` when ASCII letters are lower-cased. A missing
// extension or one that is not valid UTF-8 never matches.
bool has_extension(const std::filesystem::path& path, std::string_view lower_ascii);

// The last component of the path as text, when it has one and it is valid UTF-8.
std::optional<std::string> utf8_file_name(const std::filesystem::path& path);

}  // namespace kestu::commands
