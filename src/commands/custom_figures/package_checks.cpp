/*
 * Decides whether a package may be used, going from the cheapest facts to the costlier ones. The
 * entry count is tested before the directory is listed, the listed names and declared sizes before
 * any entry is expanded, and the manifest is the only entry read here. The set of names from the
 * directory walk then serves to check that the files the manifest refers to exist. The first
 * broken rule ends the work with its message, so the order of the checks decides which error is
 * shown.
 */
#include "commands/custom_figures/package_checks.h"

#include <algorithm>

#include "commands/custom_figures/metadata_checks.h"
#include "common/utf8.h"

namespace kestu::commands {

namespace {

bool allowed_name(std::string_view name) {
  return std::find(kPackageEntryNames.begin(), kPackageEntryNames.end(), name) !=
         kPackageEntryNames.end();
}

std::string limit_message(std::string_view name) {
  if (name == kModelEntry) return "Packaged model exceeds the 200 MiB model limit";
  if (name == kThumbnailEntry || name == kReferenceEntry) {
    return std::string(name) + " exceeds the 5 MiB image limit";
  }
  return std::string(name) + " exceeds the 1 MiB JSON limit";
}

}  // namespace

Result<PackageNames> check_package_directory(const std::vector<PackageEntry>& entries) {
  PackageNames names;
  std::uint64_t total = 0;
  for (const PackageEntry& entry : entries) {
    // Names are shown as text even when the archive stored other bytes.
    if (!allowed_name(entry.name)) {
      return fail("Package entry is not allowed: " + utf8_lossy(entry.name));
    }
    // insert() reports false for a name already in the set. A repeated name would leave it unclear
    // which of the two entries is meant.
    if (!names.insert(entry.name).second) {
      return fail("Package contains a duplicate entry: " + entry.name);
    }
    if (entry.is_link) return fail("Package links are not allowed");
    // Without this test a huge declared size could wrap the sum: 100 plus 2^64 - 50 would come out
    // as 50 and pass the limit below.
    if (__builtin_add_overflow(total, entry.declared_size, &total)) {
      return fail("Package expanded size overflowed");
    }
    if (total > kPackageExpandedLimitBytes) {
      return fail("Package exceeds the 220 MiB expanded-size limit");
    }
    // Comes after the total, so an entry that breaks both limits is reported as an oversized
    // package.
    if (entry.declared_size > package_entry_limit(entry.name)) {
      return fail(limit_message(entry.name));
    }
  }
  if (!names.contains(kManifestEntry) || !names.contains(kModelEntry)) {
    return fail("Package must contain manifest.json and model.glb");
  }
  return names;
}

Status validate_figure_manifest(const KestuFigureManifest& manifest, const PackageNames& names) {
  if (manifest.package_schema_version != 1) {
    return fail("Unsupported package schema version " +
                std::to_string(manifest.package_schema_version));
  }
  if (auto valid = validate_figure_metadata(manifest.name, manifest.description,
                                            manifest.recommended_display_config);
      !valid) {
    return valid;
  }
  // An absent field is accepted; a present one must be exactly the fixed entry name, so a manifest
  // cannot rename files.
  auto maps_to = [](const std::optional<std::string>& field, std::string_view entry) {
    return !field || *field == entry;
  };
  if (manifest.model != kModelEntry || !maps_to(manifest.thumbnail, kThumbnailEntry) ||
      !maps_to(manifest.reference, kReferenceEntry) ||
      !maps_to(manifest.provenance, kProvenanceEntry)) {
    return fail("Package manifest contains an unsupported file mapping");
  }
  // The model is not in this list because the directory walk has already required it. The opposite
  // case, an entry present but not named in the manifest, is accepted.
  for (const auto* field : {&manifest.thumbnail, &manifest.reference, &manifest.provenance}) {
    if (*field && !names.contains(**field)) {
      return fail("Package manifest references missing " + **field);
    }
  }
  return {};
}

Result<CheckedPackage> check_package(zip_t* archive) {
  auto count = package_entry_count(archive);
  if (!count) return fail(count.error());
  if (*count < 1 || *count > kMaxPackageEntries) {
    return fail("Package entry count is outside the allowed range");
  }
  auto entries = list_package_entries(archive);
  if (!entries) return fail(entries.error());
  auto names = check_package_directory(*entries);
  if (!names) return fail(names.error());
  // Always finds an entry, as check_package_directory has just refused directories without a
  // manifest; keep that order, because the iterator is dereferenced untested.
  const auto manifest_entry = std::find_if(entries->begin(), entries->end(),
                                           [](const auto& e) { return e.name == kManifestEntry; });
  // The limit applies to the bytes really expanded, so a manifest that declares a small size but
  // expands beyond it still fails.
  auto text = read_package_entry(archive, manifest_entry->index, kPackageJsonLimitBytes);
  if (!text) return fail(text.error());
  auto manifest = deserialize_figure_manifest(*text);
  if (!manifest) return fail(manifest.error());
  if (auto valid = validate_figure_manifest(*manifest, *names); !valid) {
    return fail(valid.error());
  }
  return CheckedPackage{std::move(*entries), std::move(*manifest)};
}

}  // namespace kestu::commands
