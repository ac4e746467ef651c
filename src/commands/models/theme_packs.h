#pragma once
// Installed theme packs: the folder they are placed in from outside, and their list.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

struct ThemePackManifest {
  std::string id;
  std::string name;
  std::string version;
  std::optional<std::string> description;
  std::optional<std::string> author;
  std::optional<std::string> pack_type;
};

struct InstalledThemePack {
  ThemePackManifest manifest;
  std::string path;
};

// Keys in the order id, name, version, description, author, pack_type, path; absent
// optional fields are written as null.
nlohmann::ordered_json to_ordered_json(const InstalledThemePack& pack);

// Reads a manifest's text: an object with the six fields (others ignored), or an array of
// exactly those six values in order. Duplicate keys and trailing text make it invalid.
Result<ThemePackManifest> parse_theme_pack_manifest(std::string_view text);

// <app data>/theme-packs, created with its parents when missing.
Result<std::filesystem::path> ensure_theme_packs_dir(shell::AppHandle& app);

Result<std::string> get_theme_packs_dir(shell::AppHandle& app);

// Packs with a readable, valid manifest, sorted by name (UTF-8 bytes, stable).
Result<nlohmann::ordered_json> list_installed_theme_packs(shell::AppHandle& app);

}  // namespace kestu::commands
