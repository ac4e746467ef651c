/*
 * Turns entry records into the bytes of a ZIP archive in memory and parses a central directory
 * back out of such bytes. zip_entry fills a record whose size, CRC and data agree; build_zip then
 * copies the fields as they stand without comparing them, so a caller can alter a record in
 * between to declare something false. The put helpers append to a growing string and the get
 * helpers read at a position, both in the little-endian order ZIP uses. Compressed data is raw
 * deflate, made in one call by deflate_raw or in pieces by deflate_zeros.
 */
#include "zip_builder.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace kestu::testing {

namespace {

void put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
// Low half first: 0x04034b50 comes out as the bytes 50 4b 03 04, which is "PK" followed by 3 and
// 4.
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}
void put64(std::string& out, std::uint64_t value) {
  put32(out, static_cast<std::uint32_t>(value));
  put32(out, static_cast<std::uint32_t>(value >> 32));
}
// The cast to an unsigned byte comes before widening; where char is signed, a byte such as 0x80
// would otherwise become negative and set the high bits of the result.
std::uint32_t get16(std::string_view in, std::size_t at) {
  return static_cast<std::uint8_t>(in[at]) | (static_cast<std::uint8_t>(in[at + 1]) << 8);
}
std::uint32_t get32(std::string_view in, std::size_t at) {
  return get16(in, at) | (get16(in, at + 2) << 16);
}

std::string deflate_raw(std::string_view data) {
  z_stream stream{};
  // Negative window bits select raw deflate with a 32 KiB window and no zlib header or trailer,
  // which is the form method 8 stores.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // The buffer has the size given by deflateBound, so a single Z_FINISH call can complete the
  // stream and any result but Z_STREAM_END counts as failure.
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

RawZipEntry zip_entry(std::string name, std::string_view data, bool deflate) {
  RawZipEntry entry;
  entry.name = std::move(name);
  entry.size = data.size();
  // CRC and size describe the uncompressed bytes, also when the stored data is deflated.
  entry.crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  entry.method = deflate ? 8 : 0;
  entry.data = deflate ? deflate_raw(data) : std::string(data);
  return entry;
}

// Memory for the input stays at one 1 MiB block however large the count, because the same zeros
// are fed again on each pass. A count of 2.5 MiB takes 1, 1 and 0.5 MiB, the last with Z_FINISH. A
// count of 0 still runs one pass and gives a valid empty stream.
std::string deflate_zeros(std::uint64_t count) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  const std::string zeros(1 << 20, '\0');
  std::string out;
  std::string piece(1 << 16, '\0');
  std::uint64_t left = count;
  int flush = Z_NO_FLUSH;
  do {
    const auto take = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
    left -= take;
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = take;
    // A full output piece may mean more is pending, so deflate is called again until it leaves
    // room.
    do {
      stream.next_out = reinterpret_cast<Bytef*>(piece.data());
      stream.avail_out = static_cast<uInt>(piece.size());
      deflate(&stream, flush);
      out.append(piece.data(), piece.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&stream);
  return out;
}

std::string build_zip(const std::vector<RawZipEntry>& entries) {
  std::string out;
  std::string central;
  for (const RawZipEntry& entry : entries) {
    // Taken before the local header is appended, since the central record must point at that
    // header's first byte.
    const auto offset = static_cast<std::uint32_t>(out.size());
    std::string extra;
    if (entry.zip64) {
      put16(extra, 0x0001);
      // Length of the two 8-byte sizes that follow, uncompressed first; with the 4-byte field
      // header the extra field is 20 bytes.
      put16(extra, 16);
      put64(extra, entry.size);
      put64(extra, entry.data.size());
    }
    // All ones in a 32-bit size tells a reader to take the real value from the zip64 extra field.
    const std::uint32_t size32 = entry.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(entry.size);
    const std::uint32_t compressed32 =
        entry.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(entry.data.size());
    // Format version needed to extract: 4.5 for zip64, 2.0 for deflate.
    const std::uint16_t version = entry.zip64 ? 45 : 20;

    put32(out, 0x04034b50);
    put16(out, version);
    put16(out, entry.flags);
    put16(out, entry.method);
    put16(out, 0);     // 00:00:00
    put16(out, 0x21);  // 1980-01-01
    put32(out, entry.crc);
    put32(out, compressed32);
    put32(out, size32);
    put16(out, static_cast<std::uint32_t>(entry.name.size()));
    put16(out, static_cast<std::uint32_t>(extra.size()));
    out += entry.name;
    out += extra;
    out += entry.data;

    // The central record repeats the local values and is collected separately, because all central
    // records must follow the last entry's data.
    put32(central, 0x02014b50);
    // Host in the high byte, version in the low one: host 3 with version 20 gives 0x0314.
    put16(central, (static_cast<std::uint32_t>(entry.host) << 8) | version);
    put16(central, version);
    put16(central, entry.flags);
    put16(central, entry.method);
    put16(central, 0);
    put16(central, 0x21);
    put32(central, entry.crc);
    put32(central, compressed32);
    put32(central, size32);
    put16(central, static_cast<std::uint32_t>(entry.name.size()));
    put16(central, static_cast<std::uint32_t>(extra.size()));
    put16(central, 0);  // comment
    put16(central, 0);  // disk
    put16(central, 0);  // internal attributes
    // For a Unix host the file mode sits in the upper 16 bits; the default 0100644 becomes
    // 0x81A40000.
    put32(central, entry.external_attributes);
    put32(central, offset);
    central += entry.name;
    central += extra;
  }
  // Must be read before the central records are appended, while the size of out is still their
  // starting position.
  const auto central_offset = static_cast<std::uint32_t>(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // Entry count on this disk, then in the whole archive; they are equal for a single-part file.
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(central.size()));
  put32(out, central_offset);
  put16(out, 0);
  return out;
}

void write_zip(const std::filesystem::path& path, const std::vector<RawZipEntry>& entries) {
  const std::string bytes = build_zip(entries);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this check covers it too.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Expects the 22-byte end record at the very end, so an archive with a trailing comment is
// refused. An archive of no entries is just that record and gives an empty list. Extra fields are
// measured but not decoded: a zip64 entry from build_zip reports both sizes as 0xFFFFFFFF and an
// extra_length of 20.
std::vector<CentralEntry> read_central_directory(std::string_view zip) {
  if (zip.size() < 22 || get32(zip, zip.size() - 22) != 0x06054b50) {
    throw std::runtime_error("no end of central directory record");
  }
  const std::size_t end = zip.size() - 22;
  const std::uint32_t count = get16(zip, end + 10);
  std::size_t at = get32(zip, end + 16);
  std::vector<CentralEntry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (get32(zip, at) != 0x02014b50) throw std::runtime_error("bad central header");
    CentralEntry entry;
    entry.host = static_cast<std::uint8_t>(get16(zip, at + 4) >> 8);
    entry.method = static_cast<std::uint16_t>(get16(zip, at + 10));
    entry.dos_time = static_cast<std::uint16_t>(get16(zip, at + 12));
    entry.dos_date = static_cast<std::uint16_t>(get16(zip, at + 14));
    entry.compressed_size = get32(zip, at + 20);
    entry.size = get32(zip, at + 24);
    const std::uint32_t name_length = get16(zip, at + 28);
    entry.extra_length = static_cast<std::uint16_t>(get16(zip, at + 30));
    const std::uint32_t comment_length = get16(zip, at + 32);
    entry.external_attributes = get32(zip, at + 38);
    entry.name = std::string(zip.substr(at + 46, name_length));
    entries.push_back(entry);
    // The fixed part is 46 bytes, so a record named "a.txt" with no extra field or comment
    // advances by 51.
    at += 46 + name_length + entry.extra_length + comment_length;
  }
  return entries;
}

}  // namespace kestu::testing
