/*
 * Assembles GLB containers in memory and writes them to disk, sound or broken as the caller asks.
 * Chunks gather in one body string in the order of the calls, and the 12-byte header is put before
 * it only when the bytes are asked for. The sparse writer builds on this, then extends the file to
 * its full size.
 */
#include "glb_builder.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace kestu::testing {

namespace {

// Shifting sends the lowest byte first whatever the host's byte order: 0x46546C67 goes out as 67
// 6C 54 46.
void put_le32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

GlbBuilder& GlbBuilder::magic(std::uint32_t value) {
  magic_ = value;
  return *this;
}

GlbBuilder& GlbBuilder::version(std::uint32_t value) {
  version_ = value;
  return *this;
}

// Kept apart from the body, so it may be set before or after the chunks.
GlbBuilder& GlbBuilder::declared_length(std::uint32_t value) {
  declared_ = value;
  return *this;
}

GlbBuilder& GlbBuilder::json_text(const std::string& text, char pad) {
  // Padding goes into a copy and counts in the chunk's length: 5 characters become 8.
  std::string data = text;
  while (data.size() % 4 != 0) data.push_back(pad);
  return raw_chunk(kGlbChunkJson, data);
}

GlbBuilder& GlbBuilder::json(const nlohmann::json& document) { return json_text(document.dump()); }

GlbBuilder& GlbBuilder::bin(const std::string& data) {
  std::string padded = data;
  while (padded.size() % 4 != 0) padded.push_back('\0');
  return raw_chunk(kGlbChunkBin, padded);
}

GlbBuilder& GlbBuilder::raw_chunk(std::uint32_t type, const std::string& data,
                                  std::optional<std::uint32_t> length) {
  // A given length is written unchecked, so a chunk can claim more or less than it holds.
  put_le32(body_, length.value_or(static_cast<std::uint32_t>(data.size())));
  put_le32(body_, type);
  body_ += data;
  return *this;
}

GlbBuilder& GlbBuilder::tail(const std::string& bytes) {
  body_ += bytes;
  return *this;
}

std::string GlbBuilder::bytes() const {
  std::string out;
  put_le32(out, magic_);
  put_le32(out, version_);
  // The 12 is the header itself: magic, version and this length, 4 bytes each.
  put_le32(out, declared_.value_or(static_cast<std::uint32_t>(12 + body_.size())));
  out += body_;
  return out;
}

void GlbBuilder::write(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string data = bytes();
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

nlohmann::json minimal_gltf() {
  return nlohmann::json::parse(R"({
    "asset": {"version": "2.0", "generator": "kestu test builder"},
    "scene": 0,
    "scenes": [{"nodes": [0]}],
    "nodes": [{"mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "accessors": [
      {"componentType": 5126, "count": 8, "type": "VEC3"},
      {"componentType": 5123, "count": 36, "type": "SCALAR"}
    ],
    "buffers": [{"byteLength": 4}]
  })");
}

std::string minimal_glb() { return GlbBuilder().json(minimal_gltf()).bin("\0\0\0\0").bytes(); }

void write_sparse_glb(const std::filesystem::path& path, std::uint64_t size,
                      std::optional<std::uint32_t> declared) {
  GlbBuilder builder;
  builder.json(minimal_gltf());
  // The 8 is the binary chunk's own length and type. With 500 bytes built, a size of 1024 leaves
  // 516 for the hole.
  const std::uint64_t used = builder.bytes().size() + 8;
  if (size % 4 != 0 || size < used) throw std::invalid_argument("bad sparse GLB size");
  const std::uint64_t bin_length = size - used;
  // The chunk header claims the hole that ftruncate leaves after it.
  builder.raw_chunk(kGlbChunkBin, "", static_cast<std::uint32_t>(bin_length));
  // Must be set here, since the default would count only the bytes in the body and miss the hole.
  builder.declared_length(declared.value_or(static_cast<std::uint32_t>(size)));
  builder.write(path);
  if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0) {
    throw std::runtime_error("cannot extend " + path.string());
  }
}

}  // namespace kestu::testing
