/*
 * Builds the JSON for geometry values, the monitor's form being put together from those of its
 * positions and sizes.
 */
#include "shell/geometry_json.h"

namespace shell {

nlohmann::ordered_json to_json(PhysicalPosition position) {
  // nlohmann reads a list of pairs that each begin with a string as an object: {"x":10,"y":20}.
  return {{"x", position.x}, {"y", position.y}};
}

nlohmann::ordered_json to_json(PhysicalSize size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::ordered_json to_json(const Monitor& monitor) {
  nlohmann::ordered_json out;
  out["name"] = monitor.name;
  out["position"] = to_json(monitor.position);
  out["size"] = to_json(monitor.size);
  out["scaleFactor"] = monitor.scale_factor;
  out["workArea"] = {{"position", to_json(monitor.work_area_position)},
                     {"size", to_json(monitor.work_area_size)}};
  return out;
}

nlohmann::ordered_json to_json(const std::optional<Monitor>& monitor) {
  // No monitor becomes JSON null; both arms must have the same type.
  return monitor ? to_json(*monitor) : nlohmann::ordered_json(nullptr);
}

}  // namespace shell
