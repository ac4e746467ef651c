#pragma once
// The downloaded models on disk, with the version each was downloaded as.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

struct CachedModel {
  std::string asset_id;
  std::optional<std::string> version;
};

// {"assetId", "version"} in that order; a missing version is null.
nlohmann::ordered_json to_ordered_json(const CachedModel& model);

// Every folder below the models folder that holds "model.glb", in listing order.
Result<nlohmann::ordered_json> list_cached_models(shell::AppHandle& app);

}  // namespace kestu::commands
