#pragma once
// A fast reader for pruned JSON reads (simdjson's On-Demand parser). It walks every value of the
// text once, in place, keeping no document: its memory is the parser's index of the text (four
// bytes per token) and the values the sink keeps. It answers only a text it accepts whole and
// whose values it reads exactly as the event reader does; for anything else it stands aside,
// and the event reader answers with its own faults and descriptions.
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/json_pruned_read.h"

namespace kestu {

// Reads `text` as read_json_pruned_by_events would, reporting to `sink`, and answers true; or
// answers false when the text is refused (by the depth limit too), is a lone scalar, or holds a
// value whose reading could differ from the event reader's: the sink may then hold part of the
// reports. `padding`: the bytes readable after the text's end (fewer than kJsonReadPadding:
// the text is copied).
bool read_json_pruned_fast(std::string_view text, const JsonShape& shape, int max_depth,
                           JsonPrunedSink& sink, std::size_t padding = 0);

// The same, building the document.
std::optional<nlohmann::json> parse_json_pruned_fast(std::string_view text, const JsonShape& shape,
                                                     int max_depth);

}  // namespace kestu
