#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "commands/custom_figures/custom_figure_record.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/file_copy.h"
#include "commands/custom_figures/package_commands.h"
#include "commands/custom_figures/package_format.h"
#include "commands/custom_figures/package_writer.h"
#include "commands/custom_figures/source_file.h"
#include "commands/custom_figures/store_paths.h"
#include "common/file_io.h"
#include "common/timestamp.h"
#include "common/uuid.h"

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

// A temporary file beside the destination with a name of its own, created new (never through
// a link): "<name>.<random>.kestufigure.tmp". Removed again unless the export completes.
class TemporaryPackage {
 public:
  static Result<TemporaryPackage> create(const std::filesystem::path& destination) {
    auto random = new_uuid_v4();
    if (!random) return fail(random.error());
    std::filesystem::path path = destination;
    path.replace_extension();
    path += "." + random->substr(0, 8) + random->substr(9, 4) + ".kestufigure.tmp";
    auto fd = create_new_file(path);
    if (!fd) return fail(fd.error());
    return TemporaryPackage(std::move(path));
  }
  TemporaryPackage(TemporaryPackage&& other) noexcept
      : path_(std::move(other.path_)), armed_(std::exchange(other.armed_, false)) {}
  TemporaryPackage& operator=(TemporaryPackage&&) = delete;
  ~TemporaryPackage() {
    if (armed_) ::unlink(path_.c_str());
  }
  const std::filesystem::path& path() const { return path_; }
  void disarm() { armed_ = false; }

 private:
  explicit TemporaryPackage(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
  bool armed_ = true;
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
  auto archive = create_zip_file(temporary->path());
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

  UniqueFd written(::open(temporary->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!written.valid()) return fail(os_error_text(errno));
  if (auto flushed = flush_to_device(written.get()); !flushed) return fail(flushed.error());
  written.reset();
  if (::rename(temporary->path().c_str(), destination.c_str()) != 0) {
    return fail(os_error_text(errno));
  }
  temporary->disarm();
  std::filesystem::path parent = destination.parent_path();
  (void)sync_directory(parent.empty() ? std::filesystem::path(".") : parent);
  return destination_path;
}

}  // namespace kestu::commands
