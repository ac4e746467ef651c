#pragma once
// Small file helpers with the failure texts of the operating system.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "common/result.h"

namespace kestu {

// The operating system's description of errno, as commands pass it on.
std::string os_error_text(int error_number);

// Reads a whole (small) file.
Result<std::string> read_file(const std::filesystem::path& path);

// Reads a whole file that must be a regular file at that very name: a symbolic link there fails
// ("Too many levels of symbolic links"), so does a folder, a pipe or a device (never blocks), and
// a file larger than max_bytes ("File too large"). For files of a store that a planted link must
// not redirect.
Result<std::string> read_regular_file(const std::filesystem::path& path, size_t max_bytes);

// Reads from an open descriptor to its end, appending to out; fails with "File too large" once
// out would grow past max_bytes. Interrupted reads are retried.
Status read_to_end(int fd, size_t max_bytes, std::string& out);

// Reads out.size() bytes at offset without moving the descriptor's position; fewer only at
// the end of the file. Interrupted reads are retried.
Result<size_t> read_at(int fd, uint64_t offset, std::span<unsigned char> out);

// Writes all of bytes to an open descriptor, retrying short and interrupted writes.
Status write_all(int fd, std::string_view bytes);

// Writes a file atomically: a temporary file beside it (created without following a
// link planted at its name), flushed to disk, renamed over the final name, and the
// folder flushed so the rename itself survives a crash. Once the rename is done the write
// succeeds: a failed folder flush only goes to standard error.
Status write_file_atomic(const std::filesystem::path& path, std::string_view bytes,
                         const std::filesystem::path& temporary_path = {});

// Flushes a folder's entries (after a rename or a create inside it).
Status sync_directory(const std::filesystem::path& directory);

// The same for a change that already stands (a rename or a removal is done): a failure is
// written to standard error and not answered, since the caller's change happened either way.
// An empty path means the current folder.
void sync_directory_after_change(const std::filesystem::path& directory);

}  // namespace kestu
