#pragma once
// A fast reader for pruned JSON reads (Boost.JSON's incremental event parser). It takes the text
// whole or in pieces of any size and keeps no document and no index of the text: its memory is
// the open containers, the key, string or number it stands in, and what the sink keeps. It
// answers only a text it accepts whole and whose values it reads exactly as the event reader
// does; for anything else it stands aside, and the event reader answers with its own faults
// and descriptions.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/json_pruned_read.h"

namespace kestu {

// Reads one text given in pieces, as read_json_pruned_by_events would read the pieces joined,
// reporting to the sink as it goes.
class JsonPrunedStream {
 public:
  JsonPrunedStream(const JsonShape& shape, int max_depth, JsonPrunedSink& sink);
  ~JsonPrunedStream();
  JsonPrunedStream(const JsonPrunedStream&) = delete;
  JsonPrunedStream& operator=(const JsonPrunedStream&) = delete;

  // Reads the next piece; false once the reader has stood aside (later pieces are then
  // ignored). `padding`: whether bytes 0x00 may follow the value as well as white space.
  bool write(std::string_view piece, bool padding = false);
  // The text has ended: true when it was read whole and every report made. After false the
  // sink may hold part of the reports.
  bool finish();
  // After write or finish answered false: where the text itself is at fault, when that is why
  // the reader stopped rather than a value it stands aside for. That is the byte the reader
  // stopped at (the text's length when it ended early); after the value, where its reading
  // stopped: the first byte that is not white space.
  std::optional<std::uint64_t> fault() const;

 private:
  class Reader;
  std::unique_ptr<Reader> reader_;
};

// Reads `text` as read_json_pruned_by_events would, reporting to `sink`, and answers true; or
// answers false when the text is refused (by the depth limit too), is a lone scalar, or holds a
// value whose reading could differ from the event reader's: the sink may then hold part of the
// reports.
bool read_json_pruned_fast(std::string_view text, const JsonShape& shape, int max_depth,
                           JsonPrunedSink& sink);

// The same, building the document.
std::optional<nlohmann::json> parse_json_pruned_fast(std::string_view text, const JsonShape& shape,
                                                     int max_depth);

}  // namespace kestu
