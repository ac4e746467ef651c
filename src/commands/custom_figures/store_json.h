#pragma once
// JSON files of the custom-figure store ("figure.json", "prepared.json"): pretty-printed with a
// two-space indent and no final line feed, written to "<name>.json.tmp" (created without
// following a link at that name), flushed, renamed over the final name, and the folder flushed.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu::commands {

// The final name with its extension replaced by "json.tmp": figure.json -> figure.json.tmp.
std::filesystem::path store_json_temporary_path(const std::filesystem::path& path);

// Pretty form of a store record. Never throws: text that is not UTF-8 is written as U+FFFD.
std::string store_json_text(const nlohmann::ordered_json& value);

Status write_store_json(const std::filesystem::path& path, const nlohmann::ordered_json& value);

}  // namespace kestu::commands
