#pragma once
// Positions, sizes and monitors as the pages receive them.
#include <optional>

#include <nlohmann/json.hpp>

#include "shell/geometry.h"

namespace shell {

nlohmann::ordered_json to_json(PhysicalPosition position);
nlohmann::ordered_json to_json(PhysicalSize size);
// {name, position, size, scaleFactor, workArea: {position, size}}
nlohmann::ordered_json to_json(const Monitor& monitor);
nlohmann::ordered_json to_json(const std::optional<Monitor>& monitor);

}  // namespace shell
