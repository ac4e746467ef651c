#pragma once
// Reading a figure package with libzip: the archive opened on a checked descriptor, its central
// directory as a list, and entries read under a cap on their expanded size.
#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "common/sha256.h"
#include "common/unique_fd.h"

namespace kestu::commands {

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

// Takes over the descriptor (libzip closes it with the archive).
Result<ZipArchive> open_zip_descriptor(UniqueFd fd);
// An archive over bytes in memory (the fuzz target's way in); the bytes must outlive it.
Result<ZipArchive> open_zip_bytes(const void* data, std::size_t size);

struct PackageEntry {
  std::uint64_t index = 0;
  std::string name;  // the raw bytes of the stored name
  std::uint64_t declared_size = 0;
  bool is_link = false;  // a Unix file mode of a symbolic link
};

// How many entries the central directory lists.
Result<std::uint64_t> package_entry_count(zip_t* archive);

// The entries in central-directory order.
Result<std::vector<PackageEntry>> list_package_entries(zip_t* archive);

// Reads an entry, expanding it, but never more than limit + 1 bytes; more than the limit fails
// with "Package entry exceeds its expanded-size limit" whatever the directory declared.
Result<std::string> read_package_entry(zip_t* archive, std::uint64_t index, std::uint64_t limit);

// The same, streamed to `out` in pieces; the digest, when given, sees every byte written.
// Answers the first bytes of the entry (up to 8) for a signature check.
Result<std::string> extract_package_entry(zip_t* archive, std::uint64_t index, std::uint64_t limit,
                                          int out, Sha256* digest);

}  // namespace kestu::commands
