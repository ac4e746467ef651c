#pragma once
// A fast reader for pruned JSON reads (simdjson's DOM parser). It answers only a text it
// accepts whole and whose values it reads exactly as the event reader does; for anything else
// it stands aside, and the event reader answers with its own faults and descriptions.
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/json_text.h"

namespace kestu {

// Larger texts go to the event reader: the fast reader's index and tape take up to about a
// dozen bytes per byte of text: a 32 MiB chunk of "[0,0,...]" took some 350 MiB.
inline constexpr std::size_t kJsonFastReadMaxBytes = 4 * 1024 * 1024;

// What parse_json_pruned answers for `text` when the fast reader can tell; nothing when the
// text is refused (by the depth limit too), too large, or holds a value whose reading
// could differ from the event reader's.
std::optional<nlohmann::json> parse_json_pruned_fast(std::string_view text, const JsonShape& shape,
                                                     int max_depth);

}  // namespace kestu
