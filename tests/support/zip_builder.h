#pragma once
// Writes ZIP archives byte by byte for tests and fuzz seeds, including the ones a well-behaved
// writer refuses to make: repeated names, names with folders or "..", symbolic links, false
// declared sizes and zip64 sizes. Also reads a central directory back for checks of what our
// own export wrote.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestu::testing {

struct RawZipEntry {
  std::string name;          // stored as these bytes
  std::string data;          // as stored (compressed when method is 8)
  std::uint16_t method = 0;  // 0 stored, 8 deflate
  std::uint64_t size = 0;    // uncompressed size written in the headers
  std::uint32_t crc = 0;
  std::uint8_t host = 3;  // 3 = Unix, 0 = MS-DOS
  std::uint32_t external_attributes = 0100644u << 16;
  bool zip64 = false;       // sizes in a zip64 extra field
  std::uint16_t flags = 0;  // general purpose flags; bit 0 marks the entry encrypted
};

// An entry holding `data` stored or deflated, with its true size and CRC.
RawZipEntry zip_entry(std::string name, std::string_view data, bool deflate = false);
// A deflate stream of `count` zero bytes, made piece by piece.
std::string deflate_zeros(std::uint64_t count);

std::string build_zip(const std::vector<RawZipEntry>& entries);
void write_zip(const std::filesystem::path& path, const std::vector<RawZipEntry>& entries);

struct CentralEntry {
  std::string name;
  std::uint16_t method = 0;
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint8_t host = 0;
  std::uint32_t external_attributes = 0;
  std::uint16_t extra_length = 0;
};
// The central directory of an archive without zip64 records or comment.
std::vector<CentralEntry> read_central_directory(std::string_view zip);

}  // namespace kestu::testing
