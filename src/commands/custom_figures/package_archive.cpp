/*
 * Opens zip archives through libzip, from a descriptor or from memory, lists their entries and
 * expands single entries under a byte limit. Both ways of reading an entry share one loop that
 * refuses encryption, counts the bytes that really arrive and passes each piece to a callback,
 * which either collects it or hashes and writes it. The listing reports only what the directory
 * declares, so the loop's own count is what bounds the expanded data. libzip's errors become text
 * before the objects that own them are released.
 */
#include "commands/custom_figures/package_archive.h"

#include <unistd.h>

#include <vector>

#include "commands/custom_figures/file_copy.h"
#include "common/file_io.h"

namespace kestu::commands {

namespace {

constexpr const char* kEntryTooLarge = "Package entry exceeds its expanded-size limit";
constexpr std::uint32_t kUnixFileTypeMask = 0170000;
constexpr std::uint32_t kUnixSymbolicLink = 0120000;

// libzip looks for the ZIP64 data of an entry whose size or offset reads 0xFFFFFFFF and, when
// the entry has none, answers "No such file" of a package that is right there: the fault is
// the entry's.
constexpr const char* kInvalidEntrySize =
    "Package entry has an invalid size: it declares ZIP64 data that it does not hold";

std::string zip_error_text(zip_error_t* error) {
  if (zip_error_code_zip(error) == ZIP_ER_NOENT) return kInvalidEntrySize;
  return zip_error_strerror(error);
}

std::string archive_error_text(zip_t* archive) { return zip_error_text(zip_get_error(archive)); }

struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileClose>;

// Reads the entry piece by piece, stopping once more than `limit` bytes have arrived.
template <class Sink>
Status read_capped(zip_t* archive, std::uint64_t index, std::uint64_t limit, Sink&& sink) {
  // Without this, libzip answers an encrypted entry with "No password provided", which sends
  // the user looking for a password that no package uses.
  zip_stat_t stat;
  // Clears the valid mask, whose bits then tell which fields libzip really filled in.
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0) return fail(archive_error_text(archive));
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
    return fail("Encrypted package entries are not supported");
  }
  // The owner closes the entry on every return below, and so before the caller can discard the
  // archive.
  ZipFile file(zip_fopen_index(archive, index, 0));
  if (!file) return fail(archive_error_text(archive));
  std::vector<char> buffer(kCopyPieceBytes, '\0');
  std::uint64_t total = 0;
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
    if (got < 0) return fail(zip_error_text(zip_file_get_error(file.get())));
    if (got == 0) return {};
    total += static_cast<std::uint64_t>(got);
    // Tested before the sink runs, so the piece that crosses the limit is dropped whole and the
    // sink gets at most `limit` bytes. An entry of exactly `limit` bytes passes.
    if (total > limit) return fail(kEntryTooLarge);
    if (auto taken = sink(buffer.data(), static_cast<std::size_t>(got)); !taken) return taken;
  }
}

}  // namespace

Result<ZipArchive> open_zip_descriptor(UniqueFd fd) {
  int code = 0;
  // Ownership leaves the UniqueFd first, because on success libzip closes the descriptor; keeping
  // both owners would close it twice.
  const int raw = fd.release();
  zip_t* archive = zip_fdopen(raw, 0, &code);
  if (archive == nullptr) {
    ::close(raw);  // libzip keeps the descriptor only when it succeeds
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string first, since the message may belong to the error object that the next
    // line frees.
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    return fail(text);
  }
  return ZipArchive(archive);
}

Result<ZipArchive> open_zip_bytes(const void* data, std::size_t size) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which stays the caller's; the source refers to it
  // without copying.
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  if (source == nullptr) {
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    return fail(text);
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    // The archive takes over the source only when opening succeeds, so on failure it must be freed
    // here.
    zip_source_free(source);
    std::string text = zip_error_text(&error);
    zip_error_fini(&error);
    return fail(text);
  }
  zip_error_fini(&error);
  return ZipArchive(archive);
}

Result<std::uint64_t> package_entry_count(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return fail(archive_error_text(archive));
  return static_cast<std::uint64_t>(count);
}

Result<std::vector<PackageEntry>> list_package_entries(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return fail(archive_error_text(archive));
  std::vector<PackageEntry> entries;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The raw flag gives the name's stored bytes; without it libzip may convert them to UTF-8, and
    // later name checks would see another spelling.
    if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &stat) != 0) {
      return fail(archive_error_text(archive));
    }
    PackageEntry entry;
    entry.index = i;
    // A missing name becomes empty and a missing size becomes 0, so a declared size of 0 can also
    // mean that none was known.
    entry.name = (stat.valid & ZIP_STAT_NAME) != 0 && stat.name != nullptr ? stat.name : "";
    entry.declared_size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, i, 0, &system, &attributes) != 0) {
      return fail(archive_error_text(archive));
    }
    // Unix systems store the file mode in the upper 16 bits. Attributes of 0xA1FF0000 give mode
    // 0120777, which the mask reduces to 0120000, a symbolic link. For other systems those bits
    // have no such meaning, hence the test of the system first.
    entry.is_link = system == ZIP_OPSYS_UNIX && attributes != 0 &&
                    ((attributes >> 16) & kUnixFileTypeMask) == kUnixSymbolicLink;
    entries.push_back(std::move(entry));
  }
  return entries;
}

Result<std::string> read_package_entry(zip_t* archive, std::uint64_t index, std::uint64_t limit) {
  std::string out;
  auto read = read_capped(archive, index, limit, [&](const char* bytes, std::size_t size) {
    out.append(bytes, size);
    return Status{};
  });
  if (!read) return fail(read.error());
  return out;
}

// Pieces reach `out` as they arrive, so after a failure it may hold part of the entry and the
// digest covers only part of it; the caller must discard both. The descriptor is left open.
Result<std::string> extract_package_entry(zip_t* archive, std::uint64_t index, std::uint64_t limit,
                                          int out, Sha256* digest) {
  std::string head;
  auto read = read_capped(archive, index, limit, [&](const char* bytes, std::size_t size) {
    // Gathers the head across pieces, since the first may be shorter than 8 bytes: pieces of 5 and
    // 10 bytes give 5 and then 3.
    if (head.size() < 8) head.append(bytes, std::min<std::size_t>(size, 8 - head.size()));
    if (digest != nullptr) digest->update(std::string_view(bytes, size));
    return write_all(out, std::string_view(bytes, size));
  });
  if (!read) return fail(read.error());
  return head;
}

}  // namespace kestu::commands
