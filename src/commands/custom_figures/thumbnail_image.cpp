/*
 * Tells an image's type from its leading bytes and holds the file names a thumbnail may have. The
 * two must agree: a new type needs its name in the list as well.
 */
#include "commands/custom_figures/thumbnail_image.h"

#include <algorithm>
#include <array>

namespace kestu::commands {

namespace {

// The size test guards the comparison: a four-byte prefix at 8 needs at least 12 bytes.
bool starts_with(std::span<const uint8_t> bytes, std::span<const uint8_t> prefix, size_t at = 0) {
  return bytes.size() >= at + prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
}

constexpr std::array<uint8_t, 8> kPng{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};
constexpr std::array<uint8_t, 4> kRiff{'R', 'I', 'F', 'F'};
constexpr std::array<uint8_t, 4> kWebp{'W', 'E', 'B', 'P'};

}  // namespace

std::optional<std::string_view> thumbnail_extension(std::span<const uint8_t> bytes) {
  if (starts_with(bytes, kPng)) return "png";
  if (starts_with(bytes, kJpeg)) return "jpg";
  // Other formats such as WAV also start with RIFF, so the tag at offset 8 decides; bytes 4 to 7
  // hold a length and are not compared.
  if (bytes.size() >= 12 && starts_with(bytes, kRiff) && starts_with(bytes, kWebp, 8)) {
    return "webp";
  }
  return std::nullopt;
}

bool is_thumbnail_file_name(std::string_view name) {
  return name == "thumbnail.png" || name == "thumbnail.jpg" || name == "thumbnail.webp";
}

}  // namespace kestu::commands
