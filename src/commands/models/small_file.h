#pragma once
// Reading small files that the user (or anything else) may have placed in our folders.
#include <filesystem>
#include <optional>
#include <string>

namespace kestu::commands {

// The bytes of `path` when it is (or links to) a regular file of at most `max_bytes`;
// nullopt for anything else or any failure. Opened without blocking, so a FIFO planted at
// the name cannot stall the main thread.
std::optional<std::string> read_small_file(const std::filesystem::path& path, size_t max_bytes);

}  // namespace kestu::commands
