/*
 * Turns a .kestufigure archive into a staged import. The opened descriptor is checked and handed
 * to libzip, and the archive's contents are checked before a staging folder exists. The entries
 * are then streamed into that folder, and the model goes on only if its digest matches the
 * manifest and the GLB inspection does not refuse it. A failure after staging has begun returns
 * before keep_staged_import, so the folder is removed together with the StagedImport that owns it.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "commands/custom_figures/file_copy.h"
#include "commands/custom_figures/glb_inspect.h"
#include "commands/custom_figures/import_staging.h"
#include "commands/custom_figures/inspection_texts.h"
#include "commands/custom_figures/package_checks.h"
#include "commands/custom_figures/package_commands.h"
#include "commands/custom_figures/package_directory_bounds.h"
#include "commands/custom_figures/source_file.h"
#include "commands/custom_figures/staging_folder.h"
#include "commands/custom_figures/store_paths.h"
#include "common/file_io.h"
#include "common/timestamp.h"

namespace kestu::commands {

namespace {

constexpr const char* kPackageMissing = "Package is missing or exceeds the 230 MiB package limit";
// The hex escape ends at 89 because P is not a hex digit, and no byte is NUL, so the view spans
// all 8 bytes.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Opens the package once and checks the descriptor itself, so the archive libzip reads is the
// file that was checked, and the size of its directory before libzip reads it.
Result<UniqueFd> open_package(const std::filesystem::path& path) {
  struct stat info {};
  // Looking at the path first keeps a device or FIFO from being opened at all in the ordinary
  // case, since opening one can already have effects.
  if (::stat(path.c_str(), &info) != 0) return fail(os_error_text(errno));
  auto acceptable = [](const struct stat& s) {
    return S_ISREG(s.st_mode) && static_cast<std::uint64_t>(s.st_size) <= kPackageFileLimitBytes;
  };
  if (!acceptable(info)) return fail(kPackageMissing);
  // The path may have changed since stat: O_NONBLOCK keeps the open from waiting for a writer if
  // it is now a FIFO, and O_NOCTTY keeps a terminal from becoming the controlling one.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return fail(os_error_text(errno));
  // Overwrites info with the opened file's own data, so the size given to the directory check
  // below belongs to this descriptor and not to whatever stat saw.
  if (::fstat(fd.get(), &info) != 0) return fail(os_error_text(errno));
  if (!acceptable(info)) return fail(kPackageMissing);
  if (auto bounded =
          check_package_directory_bounds(fd.get(), static_cast<std::uint64_t>(info.st_size));
      !bounded) {
    return fail(bounded.error());
  }
  return fd;
}

// Accepts both letter cases, 64 digits for the 32 bytes of a digest; the caller lowers the case
// before comparing.
bool is_sha256_text(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::string lower_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Extracts every entry under its own (checked, fixed) name, streaming each under its cap and
// flushing it; answers the model's digest. A thumbnail the manifest names must be a PNG; one it
// does not name is kept as it is and never shown.
Result<std::string> extract_entries(zip_t* archive, const CheckedPackage& package,
                                    const StagingFolder& staging) {
  const bool thumbnail_shown = package.manifest.thumbnail.has_value();
  std::string model_digest;
  for (const PackageEntry& entry : package.entries) {
    auto out = create_new_file(staging / entry.name);
    if (!out) return fail(out.error());
    Sha256 digest;
    const bool is_model = entry.name == kModelEntry;
    // Only the model is hashed, while its bytes are being written, so it needs no second read. The
    // head returned is the entry's start, enough for the signature test below.
    auto head = extract_package_entry(archive, entry.index, package_entry_limit(entry.name),
                                      out->get(), is_model ? &digest : nullptr);
    if (!head) return fail(head.error());
    // The entry is already on disk here; a refusal relies on the caller's staging folder being
    // dropped.
    if (thumbnail_shown && entry.name == kThumbnailEntry && !head->starts_with(kPngSignature)) {
      return fail("Packaged thumbnail.png is not a PNG image");
    }
    if (auto flushed = flush_to_device(out->get()); !flushed) return fail(flushed.error());
    if (auto closed = close_file(*out); !closed) return fail(closed.error());
    if (is_model) model_digest = digest.hex_digest();
  }
  return model_digest;
}

}  // namespace

Result<PreparedImportResult> import_custom_figure_package(shell::AppHandle& app,
                                                          const std::string& package_path) {
  const std::filesystem::path package(package_path);
  if (!has_extension(package, "kestufigure")) return fail("Select a .kestufigure file");
  auto fd = open_package(package);
  if (!fd) return fail(fd.error());
  auto archive = open_zip_descriptor(std::move(*fd));
  if (!archive) return fail(archive.error());
  auto checked = check_package(archive->get());
  if (!checked) return fail(checked.error());
  const KestuFigureManifest& manifest = checked->manifest;

  // Staging starts only once the package has passed its checks, so a package refused above leaves
  // no folder behind.
  auto staging = begin_staged_import(app);
  if (!staging) return fail(staging.error());

  auto digest = extract_entries(archive->get(), *checked, staging->folder);
  if (!digest) return fail(digest.error());
  archive->reset();
  // The shape test comes first: without it, an empty manifest value would equal the empty digest
  // that extract_entries answers when no entry is the model. A manifest digest in capitals still
  // matches, as "AB" becomes "ab".
  if (!is_sha256_text(manifest.model_sha256) || lower_ascii(manifest.model_sha256) != *digest) {
    return fail("Packaged model failed SHA-256 validation");
  }
  const std::filesystem::path model = staging->folder / kModelEntry;
  auto inspection = inspect_glb_file(model);
  if (!inspection) return fail(inspection.error());
  if (refuses_import(inspection->classification)) {
    return fail(bounded_error_text("Packaged GLB is not importable: " +
                                   join_inspection_errors(inspection->errors)));
  }

  // The metadata takes a clone of the inspection because the original is moved into the result by
  // the call below.
  PreparedImportMetadata metadata{
      .operationId = staging->operation_id,
      .proposedId = staging->proposed_id,
      .sourceFileName = utf8_file_name(package).value_or("figure.kestufigure"),
      .bytes = inspection->bytes,
      .sha256 = *digest,
      .importedAt = now_timestamp(),
      .inspection = clone_glb_inspection(*inspection),
      .packageThumbnailFile = manifest.thumbnail,
  };
  return keep_staged_import(staging->folder, metadata, model, std::move(*inspection),
                            {.name = manifest.name,
                             .description = manifest.description,
                             .display_config = manifest.recommended_display_config});
}

}  // namespace kestu::commands
