/*
 * Builds a ZIP package through libzip with two callback sources, one that supplies an entry's data
 * from a file and one that receives the archive. create_zip_writer opens the archive, the add
 * functions only queue entries, and finish_zip makes libzip pull the queued data, compress it and
 * write it, so errors in streaming and writing surface there. Descriptors, buffers and digests are
 * borrowed until then. Each callback's state lives on the heap and belongs to libzip once its
 * source exists.
 */
#include "commands/custom_figures/package_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace kestu::commands {

namespace {

// DOS date and time of 1980-01-01 00:00:00, the earliest a ZIP entry can carry.
constexpr zip_uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;
// The date above packs years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
// bits 0 to 4, so 0, 1 and 1 give 33.
constexpr zip_uint16_t kDosTimeMidnight = 0;
// For an entry marked as made on Unix, the upper 16 bits hold the file mode: a regular file with
// permissions 0644, which shifted gives 0x81A40000.
constexpr zip_uint32_t kRegularFileAttributes = 0100644u << 16;

// Returns a copy, because libzip's text belongs to the archive and is gone once the archive is
// freed.
std::string archive_error_text(zip_t* archive) {
  return zip_error_strerror(zip_get_error(archive));
}

// The state a source function was created with is its own: freed when libzip frees the source.
template <class State>
zip_int64_t free_source_state(State* state) {
  const std::unique_ptr<State> owned(state);
  // The error's own memory goes first; the state around it is deleted when owned leaves scope.
  zip_error_fini(&owned->error);
  return 0;
}

struct StreamState {
  int fd;
  std::uint64_t size;
  std::uint64_t offset = 0;
  Sha256* digest;
  zip_error_t error;
};

// Answers libzip's read commands. A read returns the number of bytes delivered, 0 for the end of
// the data, or -1 after the reason is stored in state->error, which libzip then fetches with
// ZIP_SOURCE_ERROR.
zip_int64_t stream_source(void* state_pointer, void* data, zip_uint64_t length,
                          zip_source_cmd_t command) {
  auto* state = static_cast<StreamState*>(state_pointer);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      state->offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // Never reads past the declared size, even if the file has grown: with size 10 and offset 8,
      // a request for 4096 bytes reads at most 2, and at offset 10 the answer is 0.
      const std::uint64_t left = state->size - state->offset;
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length, left));
      if (want == 0) return 0;
      ssize_t got;
      do {
        // pread takes its own offset, so the descriptor's file position is neither used nor moved.
        got = ::pread(state->fd, data, want, static_cast<off_t>(state->offset));
      } while (got < 0 && errno == EINTR);
      if (got < 0) {
        zip_error_set(&state->error, ZIP_ER_READ, errno);
        return -1;
      }
      // Hashes got bytes rather than want, since pread may deliver fewer. This happens before
      // compression, so the digest is that of the uncompressed data.
      if (state->digest != nullptr) {
        state->digest->update(
            std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(got)));
      }
      state->offset += static_cast<std::uint64_t>(got);
      return got;
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = state->size;
      // libzip takes from the struct only the fields flagged as valid, here just the size.
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&state->error, data, length);
    case ZIP_SOURCE_FREE:
      return free_source_state(state);  // handed to libzip in add_zip_stream
    case ZIP_SOURCE_SUPPORTS:
      // The -1 ends the argument list. Seeking is not claimed, so libzip has to read this source
      // from front to back.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// The archive's own source: libzip writes the package through it, straight into the caller's
// file. The file starts empty, so the source answers that no archive exists yet.
struct FileSink {
  int fd;
  // Where the next write lands, kept here because pwrite does not move the descriptor's position.
  std::uint64_t position = 0;
  // One past the highest byte written; seeks are measured against it and going back does not lower
  // it.
  std::uint64_t end = 0;
  zip_error_t error;
};

// zip_close drives this: BEGIN_WRITE empties the file, WRITE and SEEK_WRITE fill it, and
// COMMIT_WRITE ends it. Seeking back lets libzip complete an entry's header after its data is
// written.
zip_int64_t file_sink(void* state_pointer, void* data, zip_uint64_t length,
                      zip_source_cmd_t command) {
  auto* sink = static_cast<FileSink*>(state_pointer);
  switch (command) {
    case ZIP_SOURCE_STAT:
      // How libzip learns that it starts a new archive rather than reading one.
      zip_error_set(&sink->error, ZIP_ER_READ, ENOENT);
      return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
      if (::ftruncate(sink->fd, 0) != 0) {
        zip_error_set(&sink->error, ZIP_ER_WRITE, errno);
        return -1;
      }
      sink->position = sink->end = 0;
      return 0;
    case ZIP_SOURCE_WRITE: {
      const auto* bytes = static_cast<const char*>(data);
      // pwrite may take only part of the data: if 60 of 100 bytes are written, the next round
      // writes 40 at position + 60. The position moves only after the whole buffer is out.
      for (zip_uint64_t done = 0; done < length;) {
        const ssize_t wrote = ::pwrite(sink->fd, bytes + done, length - done,
                                       static_cast<off_t>(sink->position + done));
        if (wrote < 0) {
          if (errno == EINTR) continue;
          zip_error_set(&sink->error, ZIP_ER_WRITE, errno);
          return -1;
        }
        done += static_cast<zip_uint64_t>(wrote);
      }
      sink->position += length;
      // After a seek from 500 back to 100 and a write of 30 bytes, position is 130 but end must
      // stay 500.
      sink->end = std::max(sink->end, sink->position);
      return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
      // data carries the offset and its origin; libzip refuses a target before 0 or beyond end and
      // records the error itself.
      const zip_int64_t to =
          zip_source_seek_compute_offset(sink->position, sink->end, data, length, &sink->error);
      if (to < 0) return -1;
      sink->position = static_cast<std::uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(sink->position);
    // The bytes already went to the caller's file, so a commit has nothing to move into place.
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:  // the caller removes the file of a failed export
      return 0;
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&sink->error, data, length);
    case ZIP_SOURCE_FREE:
      return free_source_state(sink);  // handed to libzip in create_zip_writer
    case ZIP_SOURCE_SUPPORTS:
      // libzip writes only to a source that claims the whole writable set; reading, seeking
      // and removing are never asked of a new archive and are refused below.
      return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
      zip_error_set(&sink->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// Takes over the source whatever the outcome, so callers must not free it after a failure.
Status add_source(zip_t* archive, std::string_view name, zip_source_t* source,
                  EntryCompression compression) {
  const std::string entry_name(name);
  // Without ZIP_FL_OVERWRITE, a name already in the archive makes this call fail.
  const zip_int64_t index = zip_file_add(archive, entry_name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The archive owns the source only after a successful add. Past this point freeing it here
    // would free it twice.
    zip_source_free(source);
    return fail(archive_error_text(archive));
  }
  const auto at = static_cast<zip_uint64_t>(index);
  const zip_int32_t method =
      compression == EntryCompression::stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  // The final 0 selects libzip's default compression level.
  if (zip_set_file_compression(archive, at, method, 0) != 0 ||
      zip_file_set_dostime(archive, at, kDosTimeMidnight, kDosDate1980, 0) != 0 ||
      zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kRegularFileAttributes) !=
          0) {
    return fail(archive_error_text(archive));
  }
  return {};
}

}  // namespace

Result<ZipArchive> create_zip_writer(int fd) {
  auto sink = std::make_unique<FileSink>(FileSink{fd, 0, 0, {}});
  zip_error_init(&sink->error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(file_sink, sink.get(), &error);
  if (source == nullptr) {
    // No source exists to receive ZIP_SOURCE_FREE, so the error is closed by hand and the
    // unique_ptr deletes the sink.
    zip_error_fini(&sink->error);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return fail(text);
  }
  sink.release();  // the source owns it now and frees it on ZIP_SOURCE_FREE
  zip_t* archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    // A failed open leaves the source with this function; freeing it also deletes the sink through
    // ZIP_SOURCE_FREE.
    zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return fail(text);
  }
  zip_error_fini(&error);
  return ZipArchive(archive);
}

Status add_zip_bytes(zip_t* archive, std::string_view name, std::string_view bytes,
                     EntryCompression compression) {
  // The final 0 tells libzip not to free the bytes; it keeps the pointer and reads them when the
  // archive is closed.
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (source == nullptr) return fail(archive_error_text(archive));
  return add_source(archive, name, source, compression);
}

// Reading starts at the beginning of the file, whatever the descriptor's current position. A null
// digest skips the hashing.
Status add_zip_stream(zip_t* archive, std::string_view name, int fd, std::uint64_t size,
                      EntryCompression compression, Sha256* digest) {
  auto state = std::make_unique<StreamState>(StreamState{fd, size, 0, digest, {}});
  zip_error_init(&state->error);
  zip_source_t* source = zip_source_function(archive, stream_source, state.get());
  if (source == nullptr) {
    zip_error_fini(&state->error);
    return fail(archive_error_text(archive));
  }
  state.release();  // the source owns it now and frees it on ZIP_SOURCE_FREE
  return add_source(archive, name, source, compression);
}

Status finish_zip(ZipArchive archive) {
  // zip_close frees the archive on success, so the smart pointer has to let go first or it would
  // be freed again.
  zip_t* raw = archive.release();
  if (zip_close(raw) != 0) {
    // On failure the archive still exists: its error text is copied before zip_discard frees both.
    std::string text = archive_error_text(raw);
    zip_discard(raw);
    return fail(text);
  }
  return {};
}

}  // namespace kestu::commands
