// Fuzzes the pruned JSON read: the first input byte picks one of the test shapes, the rest is
// the text. Whenever the fast reader answers, the event reader must accept the text and give
// the same value, kind for kind; the combined read must give the event reader's value or its
// very fault description.
// fuzz-seconds: 30
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/json_fast_read.h"
#include "common/json_text.h"
#include "support/json_read_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto shapes = kestu::testing::json_read_shapes();
  if (size == 0) return 0;
  const auto& shape = shapes[data[0] % shapes.size()];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr int kDepth = 16;  // small, so the fuzzer reaches the limit

  const auto events = kestu::parse_json_pruned_by_events(text, shape, kDepth);
  const auto fast = kestu::parse_json_pruned_fast(text, shape, kDepth);
  if (fast && (!events || !kestu::testing::same_json(*fast, *events))) std::abort();
  const auto combined = kestu::parse_json_pruned(text, shape, kDepth);
  if (combined.has_value() != events.has_value()) std::abort();
  if (events ? !kestu::testing::same_json(*combined, *events)
             : combined.error() != events.error()) {
    std::abort();
  }
  return 0;
}
