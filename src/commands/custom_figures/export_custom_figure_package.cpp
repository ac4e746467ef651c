#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "commands/custom_figures/custom_figure_record.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/file_copy.h"
#include "commands/custom_figures/package_commands.h"
#include "commands/custom_figures/package_format.h"
#include "commands/custom_figures/package_writer.h"
#include "commands/custom_figures/source_file.h"
#include "commands/custom_figures/store_paths.h"
#include "common/file_io.h"
#include "common/file_system_calls.h"
#include "common/timestamp.h"

namespace kestu::commands {

namespace {

struct OpenFile {
  UniqueFd fd;
  std::uint64_t size = 0;
};

// Files of the store are read without following a link placed at their name.
Result<OpenFile> open_store_file(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return fail(os_error_text(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return fail(os_error_text(errno));
  if (!S_ISREG(info.st_mode)) return fail(os_error_text(EINVAL));
  return OpenFile{std::move(fd), static_cast<std::uint64_t>(info.st_size)};
}

// The package while it is written. Preferably an unnamed file in the destination's folder
// (O_TMPFILE), which a crash leaves nowhere; where the file system has no unnamed files, the
// fixed name "<name>.kestufigure.tmp" beside the destination, which the next export to that
// destination replaces. Either way nothing piles up beside the user's files.
class TemporaryPackage {
 public:
  static Result<TemporaryPackage> create(const std::filesystem::path& destination) {
    std::filesystem::path named = destination;
    named.replace_extension("kestufigure.tmp");
    std::filesystem::path folder = destination.parent_path();
    if (folder.empty()) folder = ".";
    UniqueFd unnamed(
        file_system_calls().open_unnamed_file(folder.c_str(), O_RDWR | O_CLOEXEC, kPackageMode));
    if (unnamed.valid()) return TemporaryPackage(std::move(unnamed), std::move(named), false);
    if (errno != EOPNOTSUPP && errno != EISDIR) return fail(os_error_text(errno));
    // A stale file (or a link planted there) goes first; the new one is created, never
    // followed through a link.
    ::unlink(named.c_str());
    UniqueFd fd(
        ::open(named.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPackageMode));
    if (!fd.valid()) return fail(os_error_text(errno));
    return TemporaryPackage(std::move(fd), std::move(named), true);
  }
  TemporaryPackage(TemporaryPackage&& other) noexcept
      : fd_(std::move(other.fd_)),
        named_(std::move(other.named_)),
        has_name_(std::exchange(other.has_name_, false)) {}
  TemporaryPackage& operator=(TemporaryPackage&&) = delete;
  ~TemporaryPackage() {
    if (has_name_) ::unlink(named_.c_str());
  }

  int fd() const { return fd_.get(); }

  // Flushes the finished package and moves it over the destination, replacing a file there.
  Status put_in_place(const std::filesystem::path& destination) {
    if (auto flushed = flush_to_device(fd_.get()); !flushed) return flushed;
    if (!has_name_) {
      // The unnamed file gets the fixed name first: a link cannot replace a file, a rename can.
      ::unlink(named_.c_str());
      if (!link_unnamed_file(fd_.get(), named_)) return fail(os_error_text(errno));
      has_name_ = true;
    }
    if (fd_.reset() != 0) return fail(os_error_text(errno));
    if (::rename(named_.c_str(), destination.c_str()) != 0) return fail(os_error_text(errno));
    has_name_ = false;
    sync_directory_after_change(destination.parent_path());
    return {};
  }

 private:
  static constexpr mode_t kPackageMode = 0644;

  TemporaryPackage(UniqueFd fd, std::filesystem::path named, bool has_name)
      : fd_(std::move(fd)), named_(std::move(named)), has_name_(has_name) {}

  // AT_EMPTY_PATH needs a capability that users lack; the descriptor's /proc entry does not.
  static bool link_unnamed_file(int fd, const std::filesystem::path& name) {
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }

  UniqueFd fd_;
  std::filesystem::path named_;
  bool has_name_ = false;  // the named file exists and is ours to remove
};

}  // namespace

Result<std::string> export_custom_figure_package(shell::AppHandle& app, const std::string& id,
                                                 const std::string& destination_path) {
  if (auto valid = validate_custom_figure_id(id); !valid) return fail(valid.error());
  const std::filesystem::path destination(destination_path);
  if (!has_extension(destination, "kestufigure")) {
    return fail("Export destination must end in .kestufigure");
  }
  auto root = custom_models_root(app);
  if (!root) return fail(root.error());
  const std::filesystem::path folder = *root / id;
  if (auto checked = check_store_folder(folder); !checked) return fail(checked.error());
  auto record = read_custom_figure_record(folder / kFigureRecordFile);
  if (!record) return fail(record.error());

  auto model = open_store_file(folder / kModelFile);
  if (!model) return fail(model.error());
  auto model_sha256 = sha256_fd_hex(model->fd.get());
  if (!model_sha256) return fail(model_sha256.error());
  const bool with_thumbnail = record->thumbnailFile == kThumbnailEntry;
  std::optional<OpenFile> thumbnail;
  if (with_thumbnail) {
    auto opened = open_store_file(folder / kThumbnailEntry);
    if (!opened) return fail(opened.error());
    thumbnail = std::move(*opened);
  }

  const KestuFigureManifest manifest{
      .package_schema_version = 1,
      .name = record->name,
      .description = record->description,
      .model = std::string(kModelEntry),
      .thumbnail = with_thumbnail ? std::optional<std::string>(kThumbnailEntry) : std::nullopt,
      .reference = std::nullopt,
      .provenance = std::string(kProvenanceEntry),
      .model_sha256 = *model_sha256,
      .recommended_display_config = record->displayConfig,
  };
  const std::string manifest_text = to_ordered_json(manifest).dump(
      2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  const std::string provenance_text =
      package_provenance(now_timestamp(), *model_sha256, record->sourceFileName)
          .dump(2, ' ', false, nlohmann::json::error_handler_t::replace);

  auto temporary = TemporaryPackage::create(destination);
  if (!temporary) return fail(temporary.error());
  auto archive = create_zip_writer(temporary->fd());
  if (!archive) return fail(archive.error());
  // The model is hashed again while it is copied, so the package can only hold the bytes its
  // manifest's digest describes.
  Sha256 packaged_digest;
  if (auto added =
          add_zip_bytes(archive->get(), kManifestEntry, manifest_text, EntryCompression::deflate);
      !added) {
    return fail(added.error());
  }
  if (auto added = add_zip_stream(archive->get(), kModelEntry, model->fd.get(), model->size,
                                  EntryCompression::stored, &packaged_digest);
      !added) {
    return fail(added.error());
  }
  if (thumbnail) {
    if (auto added = add_zip_stream(archive->get(), kThumbnailEntry, thumbnail->fd.get(),
                                    thumbnail->size, EntryCompression::deflate, nullptr);
        !added) {
      return fail(added.error());
    }
  }
  if (auto added = add_zip_bytes(archive->get(), kProvenanceEntry, provenance_text,
                                 EntryCompression::deflate);
      !added) {
    return fail(added.error());
  }
  if (auto finished = finish_zip(std::move(*archive)); !finished) return fail(finished.error());
  if (packaged_digest.hex_digest() != *model_sha256) {
    return fail("Custom figure model changed during export");
  }

  if (auto placed = temporary->put_in_place(destination); !placed) return fail(placed.error());
  return destination_path;
}

}  // namespace kestu::commands
