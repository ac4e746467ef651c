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
  // The reader skips a byte-order mark before the value; readers of files that must not have
  // one (the JSON of a GLB, a package's manifest) refuse it.
  bool refuse_byte_order_mark = false;
};

// A UTF-8 byte-order mark, and the fault of a text that begins with one where it is refused.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kByteOrderMarkFault =
    "parse error at line 1, column 1: syntax error while parsing value - byte-order mark is "
    "not allowed";

// A description quotes at most this many bytes of the text it describes.
inline constexpr std::size_t kQuotedTextBytes = 40;

// A piece of text as a description quotes it: whole when it is short, else its first (or,
// with `keep_end`, its last) kQuotedTextBytes or so, cut between characters, with an ellipsis
// where the rest was.
std::string quoted_text_piece(std::string_view text, bool keep_end = false);

// Parses exactly one JSON value (white space around it allowed). The error is the reader's
// description of the fault, without the library's internal exception tag.
Result<nlohmann::json> parse_json(std::string_view text, JsonReadOptions options = {});

// The description of a JSON library exception without its "[json.exception...] " tag.
std::string json_error_text(const std::exception& error);

// The same for a fault of the event reader that had read `last_read` of its last token: the
// quote of the token is cut to its end, where the fault is, and the place is moved on by the
// `line_shift` line feeds and the `column_shift` bytes of the line that the reader was not handed.
std::string json_error_text(const std::exception& error, std::string_view last_read,
                            std::size_t line_shift, std::size_t column_shift);

}  // namespace kestu
