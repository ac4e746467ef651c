#include "commands/custom_figures/glb_container.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "commands/custom_figures/glb_inspect.h"
#include "common/file_io.h"
#include "common/json_fast_read.h"
#include "common/json_pruned_read.h"
#include "common/json_resume_point.h"
#include "common/json_sax.h"

namespace kestu::commands {

namespace {

constexpr std::uint32_t kMagicGltf = 0x46546C67;  // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;  // "JSON"
constexpr std::size_t kWindowBytes = 64 * 1024;
// A JSON chunk that ends before its declared length once the header and the size agreed: the
// file shrank (or was replaced) while it was being read.
constexpr const char* kChunkEndedEarly =
    "The file changed while it was being read: its JSON chunk ended early";

std::uint32_t le32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Positioned reads through one window, so a file of many tiny chunks costs one system
// call per 64 KiB rather than one per chunk header, and skipping a chunk costs nothing.
class WindowedReader {
 public:
  explicit WindowedReader(int fd) : fd_(fd), window_(kWindowBytes) {}

  // Reads up to out.size() bytes at offset; fewer only at the end of the file.
  Result<std::size_t> read_at(std::uint64_t offset, std::span<unsigned char> out) {
    std::size_t done = 0;
    // Whatever the window already holds.
    if (offset >= window_start_ && offset < window_start_ + window_length_) {
      const auto skip = static_cast<std::size_t>(offset - window_start_);
      done = std::min(out.size(), window_length_ - skip);
      // An empty span may have no storage at all, and memcpy must not see a null pointer.
      if (done != 0) std::memcpy(out.data(), window_.data() + skip, done);
    }
    if (done == out.size()) return done;
    const std::uint64_t next = offset + done;
    const std::size_t left = out.size() - done;
    if (left >= kWindowBytes) {
      // Large reads (the JSON chunk) go straight into the caller's buffer.
      auto got = pread_full(next, out.subspan(done));
      if (!got) return got;
      return done + *got;
    }
    auto got = pread_full(next, window_);
    if (!got) return got;
    window_start_ = next;
    window_length_ = *got;
    const std::size_t take = std::min(left, window_length_);
    if (take != 0) std::memcpy(out.data() + done, window_.data(), take);
    return done + take;
  }

 private:
  Result<std::size_t> pread_full(std::uint64_t offset, std::span<unsigned char> out) {
    return kestu::read_at(fd_, offset, out);
  }

  int fd_;
  std::vector<unsigned char> window_;
  std::uint64_t window_start_ = 0;
  std::size_t window_length_ = 0;
};

bool is_json_padding(unsigned char byte) {
  return byte == 0x00 || byte == 0x09 || byte == 0x0A || byte == 0x0D || byte == 0x20;
}

// Reads the JSON chunk through the fast reader a window at a time, so no copy of the chunk is
// held: answers false when the reader stands aside or finds a fault.
Result<bool> stream_json_chunk(WindowedReader& reader, std::uint64_t start, std::uint64_t length,
                               JsonPrunedStream& stream) {
  std::vector<unsigned char> piece(kWindowBytes);
  for (std::uint64_t done = 0; done < length;) {
    const auto size =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), length - done));
    auto got = reader.read_at(start + done, std::span(piece).first(size));
    if (!got) return fail(got.error());
    if (*got < size) return fail(kChunkEndedEarly);
    if (!stream.write(std::string_view(reinterpret_cast<const char*>(piece.data()), size),
                      /*padding=*/true)) {
      return false;
    }
    done += size;
  }
  return stream.finish();
}

// The length of the JSON chunk less its trailing padding, read from its end a window at a time.
Result<std::uint64_t> unpadded_length(WindowedReader& reader, std::uint64_t start,
                                      std::uint64_t length) {
  std::vector<unsigned char> piece(kWindowBytes);
  for (std::uint64_t end = length; end > 0;) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), end));
    auto got = reader.read_at(start + end - size, std::span(piece).first(size));
    if (!got) return fail(got.error());
    if (*got < size) return fail(kChunkEndedEarly);
    for (std::size_t i = size; i > 0; --i) {
      if (!is_json_padding(piece[i - 1])) return end - (size - i);
    }
    end -= size;
  }
  return std::uint64_t{0};
}

// The JSON chunk, less its trailing padding, in windows for the event reader; no copy of the
// whole chunk is held. A read that fails ends the text and is kept to be answered.
class ChunkPieces final : public JsonTextPieces {
 public:
  ChunkPieces(WindowedReader& reader, std::uint64_t start, std::uint64_t length)
      : reader_(reader), start_(start), length_(length), piece_(kWindowBytes) {}

  std::string_view next() override {
    if (done_ >= length_ || error_) return {};
    const auto size =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece_.size(), length_ - done_));
    auto got = reader_.read_at(start_ + done_, std::span(piece_).first(size));
    if (!got || *got < size) {
      error_ = got ? std::string(kChunkEndedEarly) : got.error();
      return {};
    }
    done_ += size;
    return {reinterpret_cast<const char*>(piece_.data()), size};
  }
  void rewind() override { done_ = 0; }

  const std::optional<std::string>& error() const { return error_; }

 private:
  WindowedReader& reader_;
  std::uint64_t start_;
  std::uint64_t length_;
  std::uint64_t done_ = 0;
  std::vector<unsigned char> piece_;
  std::optional<std::string> error_;
};

// Reads the JSON chunk, less its trailing padding, through the event reader: from shortly
// before the fault that the fast reader found where it can, else whole.
Result<Status> read_json_chunk_by_events(WindowedReader& reader, std::uint64_t start,
                                         std::uint64_t length, std::optional<std::uint64_t> fault,
                                         JsonPrunedSink& sink) {
  auto used = unpadded_length(reader, start, length);
  if (!used) return fail(used.error());
  if (fault) {
    ChunkPieces whole(reader, start, length);
    const auto point = find_json_resume_point(whole, *fault);
    if (whole.error()) return fail(*whole.error());
    if (point && point->offset <= *used) {
      ChunkPieces rest(reader, start + point->offset, *used - point->offset);
      auto read =
          read_json_pruned_resumed(*point, rest, gltf_inspected_shape(), kGltfMaxNesting, sink);
      if (rest.error()) return fail(*rest.error());
      if (read) return std::move(*read);
    }
  }
  ChunkPieces pieces(reader, start, *used);
  Status read = read_json_pruned_by_events(pieces, gltf_inspected_shape(), kGltfMaxNesting, sink);
  if (pieces.error()) return fail(*pieces.error());
  return read;
}

// The 12-byte header against the file's size; answers whether the chunks may be walked, which
// needs every check so far (the size limit's included) to have passed.
bool check_header(WindowedReader& reader, std::uint64_t size, std::vector<std::string>& errors) {
  std::array<unsigned char, 12> header{};
  auto got = reader.read_at(0, header);
  if (!got || *got < header.size()) {
    errors.push_back("GLB header is shorter than 12 bytes: " +
                     (got ? std::string("failed to fill whole buffer") : got.error()));
    return false;
  }
  const std::uint32_t magic = le32(header.data());
  const std::uint32_t version = le32(header.data() + 4);
  // Compared in 64 bits: a file of 4 GiB + 12 bytes must not pass as a 12-byte one.
  const std::uint64_t declared = le32(header.data() + 8);
  if (magic != kMagicGltf) errors.push_back("Expected GLB magic glTF");
  if (version != 2) {
    errors.push_back("Expected glTF 2.0, received version " + std::to_string(version));
  }
  if (declared != size) {
    errors.push_back("GLB declared " + std::to_string(declared) + " bytes but file has " +
                     std::to_string(size));
  }
  return errors.empty();
}

}  // namespace

Result<GlbContainerScan> scan_glb_container(int fd, std::uint64_t size,
                                            std::vector<std::string>& errors) {
  GlbContainerScan scan;
  WindowedReader reader(fd);
  if (!check_header(reader, size, errors)) return scan;

  std::uint64_t offset = 12;
  while (offset < size) {
    std::array<unsigned char, 8> chunk_header{};
    auto read = reader.read_at(offset, chunk_header);
    if (!read || *read < chunk_header.size()) {
      errors.push_back("GLB has a truncated chunk header");
      break;
    }
    const std::uint64_t length = le32(chunk_header.data());
    const std::uint32_t type = le32(chunk_header.data() + 4);
    if (length % 4 != 0) {
      errors.push_back("GLB chunk at " + std::to_string(offset) + " is not 4-byte aligned");
      break;
    }
    const std::uint64_t end = offset + 8 + length;
    if (end > size) {
      errors.push_back("GLB chunk at " + std::to_string(offset) +
                       " exceeds the declared file length");
      break;
    }
    if (type == kChunkJson && !scan.facts) {
      if (length > kGlbJsonChunkLimitBytes) {
        errors.push_back("GLB JSON chunk is too large");
        break;
      }
      GltfFactsReader facts;
      JsonPrunedStream stream(gltf_inspected_shape(), kGltfMaxNesting, facts);
      auto streamed = stream_json_chunk(reader, offset + 8, length, stream);
      if (!streamed) return fail(streamed.error());
      if (!*streamed) {
        // Whatever the fast reader leaves is read by the event reader, which gives the faults
        // their descriptions.
        facts.restart();
        auto by_events =
            read_json_chunk_by_events(reader, offset + 8, length, stream.fault(), facts);
        if (!by_events) return fail(by_events.error());
        if (!*by_events) {
          errors.push_back("GLB JSON chunk is invalid: " + by_events->error());
          break;
        }
      }
      scan.facts = facts.facts();
    }
    // Any other chunk is skipped: the next read simply starts at its end.
    offset = end;
  }
  return scan;
}

}  // namespace kestu::commands
