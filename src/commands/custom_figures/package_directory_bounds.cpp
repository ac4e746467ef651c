/*
 * Checks how large a directory a zip file claims to have, reading only the end of the file and any
 * ZIP64 record it points to. Both public variants, for a descriptor and for bytes in memory, wrap
 * their source in a read callback and share one scan. The scan tests each plausible end record
 * instead of choosing one, so whichever of them a reader settles on has been held to the limits.
 * Finding no end record is not an error here; success says only that no oversized claim was seen.
 */
#include "commands/custom_figures/package_directory_bounds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "commands/custom_figures/package_format.h"
#include "common/file_io.h"

namespace kestu::commands {

namespace {

constexpr std::uint32_t kEndRecordSignature = 0x06054b50;       // "PK\5\6"
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;    // "PK\6\7"
constexpr std::uint32_t kZip64EndRecordSignature = 0x06064b50;  // "PK\6\6"
constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kZip64EndRecordBytes = 56;
constexpr std::size_t kMaxCommentBytes = 65535;
// Where readers look for the end record: behind it a comment of up to 65,535 bytes, before it
// the ZIP64 locator.
constexpr std::size_t kTailBytes = kMaxCommentBytes + 1 + kEndRecordBytes + kZip64LocatorBytes;
// A directory entry: 46 fixed bytes, then a name, an extra field and a comment of up to 65,535
// bytes each.
constexpr std::uint64_t kMaxDirectoryEntryBytes = 46 + 3 * 65535;
constexpr std::uint64_t kMaxDirectoryBytes = kMaxPackageEntries * kMaxDirectoryEntryBytes;

// Takes the last byte first, as it is the most significant: the bytes 34 12 (hex) give 0x12, then
// 0x1234. The count must not exceed 8, or high bits are shifted out.
std::uint64_t little_endian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

// What an end record states about its directory; nothing here compares it with the entries really
// present.
struct DirectoryClaim {
  std::uint64_t entries = 0;
  std::uint64_t bytes = 0;
};

// The ZIP64 end record the locator points to, or nothing when a reader would refuse it.
Result<std::optional<DirectoryClaim>> zip64_claim(const unsigned char* locator, std::uint64_t size,
                                                  const ReadPackageBytes& read) {
  const std::uint64_t offset = little_endian(locator + 8, 8);
  // Compares by subtraction because offset + 56 could wrap for an offset near 2^64; the first test
  // keeps the subtraction from wrapping in turn.
  if (offset > size || size - offset < kZip64EndRecordBytes) return std::nullopt;
  std::array<unsigned char, kZip64EndRecordBytes> record{};
  auto got = read(offset, record);
  if (!got) return fail(got.error());
  // An empty answer makes the caller skip this candidate, while a failed read above ends the whole
  // check.
  if (*got < record.size()) return std::nullopt;
  const unsigned char* r = record.data();
  if (little_endian(r, 4) != kZip64EndRecordSignature) return std::nullopt;
  const std::uint64_t disk = little_endian(r + 16, 4);
  const std::uint64_t directory_disk = little_endian(r + 20, 4);
  const std::uint64_t entries_here = little_endian(r + 24, 8);
  const std::uint64_t entries = little_endian(r + 32, 8);
  if (disk != 0 || directory_disk != 0 || entries_here != entries) return std::nullopt;
  return DirectoryClaim{.entries = entries, .bytes = little_endian(r + 40, 8)};
}

}  // namespace

Status check_package_directory_bounds(std::uint64_t size, const ReadPackageBytes& read) {
  const std::size_t tail_size = static_cast<std::size_t>(std::min<std::uint64_t>(size, kTailBytes));
  std::vector<unsigned char> tail(tail_size);
  // Files shorter than the tail are read from offset 0. One of 100,000 bytes is read from 34,422,
  // as the tail spans 65,578.
  auto got = read(size - tail_size, tail);
  if (!got) return fail(got.error());
  // A read may return fewer bytes than asked for; the zero filling behind them must not be
  // scanned.
  tail.resize(*got);
  // Goes on after a match, since the signature may also occur inside a comment or other data. The
  // bound keeps all 22 bytes of a record within the tail, and an empty file never enters the loop.
  for (std::size_t at = 0; at + kEndRecordBytes <= tail.size(); ++at) {
    const unsigned char* r = tail.data() + at;
    if (little_endian(r, 4) != kEndRecordSignature) continue;
    const std::uint64_t disk = little_endian(r + 4, 2);
    const std::uint64_t directory_disk = little_endian(r + 6, 2);
    const std::uint64_t entries_here = little_endian(r + 8, 2);
    DirectoryClaim claim{.entries = little_endian(r + 10, 2), .bytes = little_endian(r + 12, 4)};
    // Readers refuse a record of a split archive before they read any directory.
    if (disk != 0 || directory_disk != 0 || entries_here != claim.entries) continue;
    // The first test ensures that the 20 bytes before the record lie inside the tail before they
    // are read.
    if (at >= kZip64LocatorBytes &&
        little_endian(r - kZip64LocatorBytes, 4) == kZip64LocatorSignature) {
      auto zip64 = zip64_claim(r - kZip64LocatorBytes, size, read);
      if (!zip64) return fail(zip64.error());
      if (!*zip64) continue;
      // The ZIP64 numbers replace the short ones, whose 16-bit entry count and 32-bit size cannot
      // express larger values.
      claim = **zip64;
    }
    // Both numbers are bounded, because a small entry count can stand beside a huge directory
    // size; the two cases share one message.
    if (claim.entries > kMaxPackageEntries || claim.bytes > kMaxDirectoryBytes) {
      return fail("Package entry count is outside the allowed range");
    }
  }
  return {};
}

// Reads at explicit offsets and leaves the descriptor open for the caller.
Status check_package_directory_bounds(int fd, std::uint64_t size) {
  return check_package_directory_bounds(size,
                                        [fd](std::uint64_t offset, std::span<unsigned char> out) {
                                          return read_at(fd, offset, out);
                                        });
}

Status check_package_directory_bounds(std::string_view bytes) {
  return check_package_directory_bounds(
      bytes.size(),
      [bytes](std::uint64_t offset, std::span<unsigned char> out) -> Result<std::size_t> {
        // Must come before the subtraction below, which would wrap for an offset past the end; 0
        // bytes then counts as a short read.
        if (offset >= bytes.size()) return std::size_t{0};
        const std::size_t count =
            std::min<std::size_t>(out.size(), bytes.size() - static_cast<std::size_t>(offset));
        std::memcpy(out.data(), bytes.data() + offset, count);
        return count;
      });
}

}  // namespace kestu::commands
