#pragma once
// JSON text in and out: compact sorted output and a parser that reports faults as values.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu {

// Compact JSON (no white space), object keys in byte order, text as raw UTF-8. Never throws:
// a string holding invalid UTF-8 is written with U+FFFD in its place.
std::string to_compact_json(const nlohmann::json& value);

struct JsonReadOptions {
  // Nesting deeper than this is refused, so a hostile file cannot exhaust the stack when the
  // value is later written or walked.
  int max_depth = 128;
  // nlohmann keeps the last of two equal keys silently; readers of outside files refuse them.
  bool refuse_duplicate_keys = false;
};

// Parses exactly one JSON value (white space around it allowed). The error is the reader's
// description of the fault, without the library's internal exception tag.
Result<nlohmann::json> parse_json(std::string_view text, JsonReadOptions options = {});

// The description of a JSON library exception without its "[json.exception...] " tag.
std::string json_error_text(const std::exception& error);

}  // namespace kestu
