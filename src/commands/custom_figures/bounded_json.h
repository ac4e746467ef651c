#pragma once
// JSON reading for files and chunks that come from outside: a bounded nesting depth (so a
// chunk of nothing but "[" cannot exhaust the stack of later recursive walks) and a choice
// of what a key given twice in one object means.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu::commands {

enum class DuplicateKeys {
  keep_last,  // as JSON.parse does: the web view sees the same document we checked
  refuse,     // records we wrote ourselves: a repeated key means the file was tampered with
};

struct BoundedJsonOptions {
  std::size_t max_depth = 128;
  DuplicateKeys duplicate_keys = DuplicateKeys::refuse;
};

// Parses one JSON value from the whole text. Errors are the reader's description
// ("syntax error at line 1, column 5: ...", "duplicate key `name` ...").
Result<nlohmann::json> parse_bounded_json(std::string_view text, BoundedJsonOptions options = {});

}  // namespace kestu::commands
