#pragma once
// Builds GLB files byte by byte for tests, fuzz seeds and benchmarks: any magic, version,
// declared length and raw chunk, so broken containers are as easy to make as good ones.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kestu::testing {

inline constexpr std::uint32_t kGlbChunkJson = 0x4E4F534A;
inline constexpr std::uint32_t kGlbChunkBin = 0x004E4942;

class GlbBuilder {
 public:
  GlbBuilder& magic(std::uint32_t value);
  GlbBuilder& version(std::uint32_t value);
  // Declared length; by default the real length of the bytes built.
  GlbBuilder& declared_length(std::uint32_t value);
  // A JSON chunk holding the text padded to a multiple of 4 with `pad`.
  GlbBuilder& json_text(const std::string& text, char pad = ' ');
  GlbBuilder& json(const nlohmann::json& document);
  // A binary chunk, zero-padded to a multiple of 4.
  GlbBuilder& bin(const std::string& data);
  // A chunk exactly as given: no padding; `length` defaults to the data's size.
  GlbBuilder& raw_chunk(std::uint32_t type, const std::string& data,
                        std::optional<std::uint32_t> length = std::nullopt);
  // Bytes appended after the chunks as they are.
  GlbBuilder& tail(const std::string& bytes);

  std::string bytes() const;
  void write(const std::filesystem::path& path) const;

 private:
  std::uint32_t magic_ = 0x46546C67;
  std::uint32_t version_ = 2;
  std::optional<std::uint32_t> declared_;
  std::string body_;
};

// A small valid glTF document: asset 2.0, one scene, one node, one mesh with one indexed
// triangle list primitive of 36 indices (12 triangles).
nlohmann::json minimal_gltf();
std::string minimal_glb();

// Writes a valid GLB of exactly `size` bytes (a multiple of 4, at least 1 KiB) whose
// binary chunk is a hole: no disk space is used for it. `declared` overrides the header.
void write_sparse_glb(const std::filesystem::path& path, std::uint64_t size,
                      std::optional<std::uint32_t> declared = std::nullopt);

}  // namespace kestu::testing
