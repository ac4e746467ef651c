#pragma once
// The checks a figure package passes before anything is extracted: its directory (count,
// names, links, declared sizes) and its manifest.
#include <set>
#include <string>
#include <vector>

#include <zip.h>

#include "commands/custom_figures/package_archive.h"
#include "commands/custom_figures/package_format.h"
#include "common/result.h"

namespace kestu::commands {

using PackageNames = std::set<std::string, std::less<>>;

// Walks the entries in directory order; answers the names seen.
Result<PackageNames> check_package_directory(const std::vector<PackageEntry>& entries);

// The manifest's rules, the first failing one answered.
Status validate_figure_manifest(const KestuFigureManifest& manifest, const PackageNames& names);

struct CheckedPackage {
  std::vector<PackageEntry> entries;
  KestuFigureManifest manifest;
};

// Everything that runs on the directory and the manifest alone: the entry count, the walk,
// the two required entries, reading and validating the manifest.
Result<CheckedPackage> check_package(zip_t* archive);

}  // namespace kestu::commands
