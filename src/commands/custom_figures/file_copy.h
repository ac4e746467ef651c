#pragma once
// Streaming file work of the imports and the export: copies and digests in 1 MiB pieces.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/result.h"
#include "common/sha256.h"
#include "common/unique_fd.h"

namespace kestu::commands {

inline constexpr std::size_t kCopyPieceBytes = 1'048'576;

// Creates a new file for writing; fails if anything (a link included) is at that name already.
Result<UniqueFd> create_new_file(const std::filesystem::path& path);

// Copies from `source` (from offset 0, by positioned reads) to `destination`, hashing the bytes
// copied, and stops after at most `cap` bytes: a source that grows, or is no longer what was
// checked, can never make the copy longer. Answers the number of bytes copied.
Result<std::uint64_t> copy_capped(int source, int destination, std::uint64_t cap, Sha256& digest);

// Flushes data and metadata to the storage device (repeated when interrupted).
Status flush_to_device(int fd);

// Closes the file, reporting a late write error.
Status close_file(UniqueFd& fd);

// The file's SHA-256 as 64 lower-case hexadecimal digits, or the file system's message.
Result<std::string> sha256_file_hex(const std::filesystem::path& path);
Result<std::string> sha256_fd_hex(int fd);

}  // namespace kestu::commands
