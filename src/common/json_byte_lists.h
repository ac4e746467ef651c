#pragma once
// A JSON reader for the pages' command messages. A thumbnail arrives as a list of up to 5 MiB
// numbers 0 to 255; as a DOM that is one 16-byte value per byte plus the list's bookkeeping.
// This reader keeps such a list as one byte vector (a JSON "binary" value) instead, and limits
// the nesting depth so that no later recursive walk of the value can exhaust the stack.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu {

struct ByteListOptions {
  // Deeper nesting is refused ("recursion limit exceeded").
  std::size_t max_depth = 128;
  // Lists nested exactly this deep (counting the list itself) whose parent is an object and
  // whose every element is an integer 0..255 become binary values; 3 is where the arguments'
  // values sit in {"cmd": ..., "args": {"data": [...]}}. Empty lists stay lists.
  std::size_t byte_list_depth = 3;
};

Result<nlohmann::json> parse_json_with_byte_lists(std::string_view text,
                                                  ByteListOptions options = {});

// A binary value back as the list of numbers it was sent as; any other value unchanged.
nlohmann::json expand_byte_list(nlohmann::json value);

}  // namespace kestu
