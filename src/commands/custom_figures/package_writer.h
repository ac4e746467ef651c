#pragma once
// Writing a figure package with libzip into an open file: entries from memory or streamed from
// an open file, each dated 1980-01-01 00:00:00 and marked as a regular Unix file.
#include <zip.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "commands/custom_figures/package_archive.h"
#include "common/result.h"
#include "common/sha256.h"

namespace kestu::commands {

enum class EntryCompression { stored, deflate };

// Opens a new archive written to the open descriptor (an empty file the caller created and
// keeps open until the archive is finished). libzip writes through it directly, so it makes no
// temporary file of its own beside the package.
Result<ZipArchive> create_zip_writer(int fd);

// The bytes must stay alive until the archive is finished.
Status add_zip_bytes(zip_t* archive, std::string_view name, std::string_view bytes,
                     EntryCompression compression);

// Streams `size` bytes of the open file into the entry when the archive is finished; the digest,
// when given, sees exactly the bytes packaged. The descriptor must stay open until then.
Status add_zip_stream(zip_t* archive, std::string_view name, int fd, std::uint64_t size,
                      EntryCompression compression, Sha256* digest);

// Writes the archive and releases it; the ZIP writer's or the file system's description.
Status finish_zip(ZipArchive archive);

}  // namespace kestu::commands
