/*
 * Checks and makes the ids of figures and import operations; both kinds rest on the same UUID
 * helpers, and a figure id adds the prefix.
 */
#include "commands/custom_figures/figure_ids.h"

#include "common/uuid.h"

namespace kestu::commands {

Status validate_custom_figure_id(std::string_view id) {
  if (!id.starts_with(kCustomFigureIdPrefix)) {
    return fail("Custom figure ID must start with user-");
  }
  // The prefix is known to be there, so substr cannot start past the end.
  if (!is_uuid_text(id.substr(kCustomFigureIdPrefix.size()))) {
    return fail("Custom figure ID is malformed");
  }
  return {};
}

Status validate_operation_id(std::string_view id) {
  if (!is_uuid_text(id)) return fail("Import operation ID is malformed");
  return {};
}

Result<std::string> new_operation_id() { return new_uuid_v4(); }

Result<std::string> new_custom_figure_id() {
  auto uuid = new_uuid_v4();
  if (!uuid) return fail(uuid.error());
  return std::string(kCustomFigureIdPrefix) + *uuid;
}

}  // namespace kestu::commands
