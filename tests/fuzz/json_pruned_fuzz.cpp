// Fuzzes the pruned JSON read: the first input byte picks one of the test shapes, the rest is
// the text. Whenever the fast reader answers, the event reader must accept the text and report
// the same, report for report; the combined read must give the event reader's value or its
// very fault description, which is the whole read's (parse_json). The text given in three pieces
// is read as it is whole.
// fuzz-seconds: 30
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/json_fast_read.h"
#include "common/json_pruned_read.h"
#include "common/json_text.h"
#include "support/json_read_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto shapes = kestu::testing::json_read_shapes();
  if (size == 0) return 0;
  const auto& shape = shapes[data[0] % shapes.size()];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr int kDepth = 16;  // small, so the fuzzer reaches the limit

  kestu::testing::JsonReportLog event_log;
  kestu::testing::JsonReportLog fast_log;
  const auto events = kestu::read_json_pruned_by_events(text, shape, kDepth, event_log);
  const bool fast = kestu::read_json_pruned_fast(text, shape, kDepth, fast_log);
  if (fast && (!events || fast_log.text() != event_log.text())) std::abort();

  kestu::testing::JsonReportLog pieces_log;
  kestu::JsonPrunedStream stream(shape, kDepth, pieces_log);
  const std::size_t cut = text.size() / 3;
  const std::size_t second = cut + (data[0] >> 3) % (text.size() - cut + 1);
  const bool pieces = stream.write(text.substr(0, cut)) &&
                      stream.write(text.substr(cut, second - cut)) &&
                      stream.write(text.substr(second)) && stream.finish();
  if (pieces != fast || (fast && pieces_log.text() != fast_log.text())) std::abort();
  const auto built = kestu::parse_json_pruned_by_events(text, shape, kDepth);
  const auto combined = kestu::parse_json_pruned(text, shape, kDepth);
  if (combined.has_value() != events.has_value()) std::abort();
  if (events ? !kestu::testing::same_json(*combined, *built) : combined.error() != events.error()) {
    std::abort();
  }
  // The event read cuts long runs short at first; its faults are still those of the whole read.
  const auto whole = kestu::parse_json(text, {.max_depth = kDepth, .refuse_byte_order_mark = true});
  if (whole.has_value() != events.has_value() || (!events && whole.error() != events.error())) {
    std::abort();
  }
  return 0;
}
