// Fuzzes what a figure package passes before anything is extracted: the bounds on the directory
// its end records claim, libzip's reading of the archive, the directory walk (count, names, links,
// declared sizes) and the manifest's reading and rules. Any answer is fine; a crash, a leak,
// undefined behaviour or an error text that is not valid UTF-8 is not.
// fuzz-seconds: 30
#include <cstdint>
#include <cstdlib>

#include "commands/custom_figures/package_checks.h"
#include "commands/custom_figures/package_directory_bounds.h"
#include "common/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestu::commands;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto bounded = check_package_directory_bounds(bytes); !bounded) {
    if (!kestu::is_valid_utf8(bounded.error())) std::abort();
    return 0;
  }
  auto archive = open_zip_bytes(data, size);
  if (!archive) return 0;
  auto checked = check_package(archive->get());
  if (!checked) {
    if (!kestu::is_valid_utf8(checked.error())) std::abort();
    return 0;
  }
  // A package that passed holds the two required entries and at most five in all.
  bool manifest = false;
  bool model = false;
  for (const PackageEntry& entry : checked->entries) {
    manifest |= entry.name == kManifestEntry;
    model |= entry.name == kModelEntry;
  }
  if (!manifest || !model || checked->entries.size() > kMaxPackageEntries) std::abort();
  return 0;
}
