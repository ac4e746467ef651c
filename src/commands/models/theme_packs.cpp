/*
 * Lists the theme packs installed below the app data directory, creating their folder when it is
 * missing. Each subfolder's "manifest.json" is read with a size limit, checked as UTF-8, parsed
 * into a ThemePackManifest and paired with the folder's path; the packs are then sorted by name
 * and written as JSON. A pack that fails one of these steps is left out, whereas a failure of the
 * folder or its listing fails the call.
 */
#include "commands/models/theme_packs.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

#include "commands/models/models_dir.h"
#include "commands/models/small_file.h"
#include "common/file_io.h"
#include "common/json_text.h"
#include "common/utf8.h"

namespace kestu::commands {

namespace {

// Manifests are a few hundred bytes; anything far larger is not one, and reading it would
// hold up the main thread.
constexpr size_t kMaxManifestBytes = 1 << 20;

Result<std::string> required_text(const nlohmann::json& value, std::string_view field) {
  if (!value.is_string()) return fail("invalid type for `" + std::string(field) + "`");
  return value.get<std::string>();
}

Result<std::optional<std::string>> optional_text(const nlohmann::json& value,
                                                 std::string_view field) {
  if (value.is_null()) return std::optional<std::string>();
  if (!value.is_string()) return fail("invalid type for `" + std::string(field) + "`");
  return std::optional<std::string>(value.get<std::string>());
}

// Takes the six values in the order of kFields. A null pointer means the field was absent, which
// differs from a pointer to a JSON null: an absent "version" gives "missing field `version`", a
// null one gives "invalid type for `version`". For the last three fields, both become nullopt.
Result<ThemePackManifest> manifest_from_values(const std::array<const nlohmann::json*, 6>& values) {
  static const nlohmann::json null_value;
  const auto at = [&](size_t i) -> const nlohmann::json& {
    return values[i] ? *values[i] : null_value;
  };
  static constexpr std::array<std::string_view, 6> kFields = {"id",          "name",   "version",
                                                              "description", "author", "pack_type"};
  ThemePackManifest manifest;
  std::string* required[] = {&manifest.id, &manifest.name, &manifest.version};
  for (size_t i = 0; i < 3; ++i) {
    if (!values[i]) return fail("missing field `" + std::string(kFields[i]) + "`");
    auto text = required_text(at(i), kFields[i]);
    if (!text) return fail(text.error());
    *required[i] = std::move(*text);
  }
  std::optional<std::string>* optional[] = {&manifest.description, &manifest.author,
                                            &manifest.pack_type};
  // Slots 3 to 5 land in optional[0] to optional[2], so "description" at index 3 goes to
  // optional[0]. An absent value passes through at() as JSON null.
  for (size_t i = 3; i < 6; ++i) {
    auto text = optional_text(at(i), kFields[i]);
    if (!text) return fail(text.error());
    *optional[i - 3] = std::move(*text);
  }
  return manifest;
}

}  // namespace

// The ordered JSON type keeps insertion order, so these assignments fix the order of the keys in
// the output.
nlohmann::ordered_json to_ordered_json(const InstalledThemePack& pack) {
  const auto text_or_null = [](const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["id"] = pack.manifest.id;
  out["name"] = pack.manifest.name;
  out["version"] = pack.manifest.version;
  out["description"] = text_or_null(pack.manifest.description);
  out["author"] = text_or_null(pack.manifest.author);
  out["pack_type"] = text_or_null(pack.manifest.pack_type);
  out["path"] = pack.path;
  return out;
}

// Accepts a manifest as an object with named keys or as an array of exactly six values by
// position. Both forms fill the same table of pointers into `parsed`, which therefore has to
// outlive the call to manifest_from_values. Unknown keys of an object are ignored.
Result<ThemePackManifest> parse_theme_pack_manifest(std::string_view text) {
  auto parsed = parse_json(text, {.refuse_duplicate_keys = true});
  if (!parsed) return fail(parsed.error());
  std::array<const nlohmann::json*, 6> values{};
  if (parsed->is_object()) {
    // Must keep the order of kFields in manifest_from_values, since the index alone ties a value
    // to its field.
    static constexpr std::array<const char*, 6> kKeys = {"id",          "name",   "version",
                                                         "description", "author", "pack_type"};
    for (size_t i = 0; i < kKeys.size(); ++i) {
      const auto found = parsed->find(kKeys[i]);
      if (found != parsed->end()) values[i] = &*found;
    }
  } else if (parsed->is_array()) {
    // Optional fields cannot be left off in this form: a pack without an author still needs a null
    // in the fifth place.
    if (parsed->size() != 6) return fail("invalid length " + std::to_string(parsed->size()));
    for (size_t i = 0; i < 6; ++i) values[i] = &(*parsed)[i];
  } else {
    return fail("invalid type: expected a manifest object");
  }
  return manifest_from_values(values);
}

Result<std::filesystem::path> ensure_theme_packs_dir(shell::AppHandle& app) {
  auto data = app.app_data_dir();
  if (!data) return fail(data.error());
  auto dir = *data / "theme-packs";
  if (auto made = ensure_directory(dir); !made) return fail(made.error());
  return dir;
}

Result<std::string> get_theme_packs_dir(shell::AppHandle& app) {
  auto dir = ensure_theme_packs_dir(app);
  if (!dir) return fail(dir.error());
  return path_text(*dir);
}

Result<nlohmann::ordered_json> list_installed_theme_packs(shell::AppHandle& app) {
  auto dir = ensure_theme_packs_dir(app);
  if (!dir) return fail(dir.error());

  std::error_code error;
  std::filesystem::directory_iterator entries(*dir, error);
  if (error) return fail(os_error_text(error.value()));

  std::vector<InstalledThemePack> packs;
  // A failed increment turns the iterator into the end iterator, so the loop stops and the error
  // is still there for the check after it.
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const auto path = entries->path();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    const auto manifest_path = path / "manifest.json";
    if (::stat(manifest_path.c_str(), &info) != 0) continue;
    auto text = read_small_file(manifest_path, kMaxManifestBytes);
    if (!text || !is_valid_utf8(*text)) continue;
    auto manifest = parse_theme_pack_manifest(*text);
    // The parser's reason is dropped here, so one broken manifest does not hide the other packs.
    if (!manifest) continue;
    packs.push_back({std::move(*manifest), path_text(path)});
  }
  // An entry the listing cannot read ends the whole command.
  if (error) return fail(os_error_text(error.value()));

  // Packs of equal name keep their listing order. Names compare byte by byte, so "Zebra" comes
  // before "apple".
  std::ranges::stable_sort(
      packs, {}, [](const InstalledThemePack& p) -> const std::string& { return p.manifest.name; });
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& pack : packs) out.push_back(to_ordered_json(pack));
  return out;
}

}  // namespace kestu::commands
