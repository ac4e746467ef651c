// Feeds arbitrary text to the custom-figure record reader and to the id and text-field checks,
// and holds them to their promises: what the writer writes, the reader reads back unchanged;
// trimming is idempotent and never leaves the text; an id that passes names one folder. The
// command-message reader that packs byte lists must read what the plain reader reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "commands/custom_figures/custom_figure_record.h"
#include "commands/custom_figures/figure_ids.h"
#include "commands/custom_figures/metadata_checks.h"
#include "commands/custom_figures/store_json.h"
#include "commands/custom_figures/thumbnail_image.h"
#include "common/json_byte_lists.h"

namespace {

using namespace kestu::commands;

// Aborts rather than using assert, which NDEBUG would remove; the fuzzer records the abort as a
// crash with its input.
void check(bool condition) {
  if (!condition) std::abort();
}

void check_ids(std::string_view text) {
  if (validate_custom_figure_id(text)) {
    check(text.starts_with("user-"));
    // An id becomes a folder name: a slash would make two path parts of it, and a zero byte would
    // cut it short in a system call.
    check(text.find('/') == std::string_view::npos && text.find('\0') == std::string_view::npos);
    check(text.find("..") == std::string_view::npos);
  }
  if (validate_operation_id(text)) {
    check(text.find('/') == std::string_view::npos && text.find('.') == std::string_view::npos);
    // The lengths of a UUID's written forms: 32 hex digits, 36 with four hyphens, 38 with braces
    // around that, and 45 with the nine characters of "urn:uuid:" in front.
    check(text.size() == 32 || text.size() == 36 || text.size() == 38 || text.size() == 45);
  }
}

void check_text_fields(std::string_view text) {
  const std::string_view trimmed = trim_text_field(text);
  // Compares addresses, not contents: the result must be a view into the input, even when nothing
  // is left after trimming.
  check(trimmed.data() >= text.data() &&
        trimmed.data() + trimmed.size() <= text.data() + text.size());
  check(trim_text_field(trimmed) == trimmed);
  for (const bool required : {true, false}) {
    const auto whole = validate_text_field(text, kNameLabel, kNameMaxCharacters, required);
    const auto inner = validate_text_field(trimmed, kNameLabel, kNameMaxCharacters, required);
    // Outer white space must change neither the verdict nor the error text, so the length limit
    // has to apply to the trimmed text.
    check(whole.has_value() == inner.has_value());
    if (!whole) check(whole.error() == inner.error());
  }
  (void)validate_text_field(text, kDescriptionLabel, kDescriptionMaxCharacters, false);
}

void check_record(std::string_view text) {
  const auto record = parse_custom_figure_record(text);
  if (!record) return;
  (void)validate_display_config(record->displayConfig);
  const auto file = store_json_text(to_ordered_json(*record));
  // The input may have its own spacing and key order, so the round trip starts from the text the
  // writer makes of the record, not from the input.
  const auto again = parse_custom_figure_record(file);
  check(again.has_value());
  check(custom_figure_record_json(*again) == custom_figure_record_json(*record));
  if (record->thumbnailFile) (void)is_thumbnail_file_name(*record->thumbnailFile);
}

// Undoes the packing at every depth, since a byte list may sit anywhere in the document; the value
// itself is expanded first, then whatever it holds.
nlohmann::json expand_all(nlohmann::json value) {
  value = kestu::expand_byte_list(std::move(value));
  if (value.is_structured()) {
    for (auto& item : value) item = expand_all(item);
  }
  return value;
}

void check_byte_lists(std::string_view text) {
  const auto packed = kestu::parse_json_with_byte_lists(text);
  // With exceptions switched off, a syntax error gives a discarded value instead of a throw.
  const auto plain = nlohmann::json::parse(text, nullptr, false);
  if (packed) {
    check(!plain.is_discarded() && expand_all(*packed) == plain);
  } else {
    // Nesting depth is the one ground on which the packing reader may refuse a text that the plain
    // reader accepts.
    check(plain.is_discarded() || packed.error() == "recursion limit exceeded");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built with its size, because the input has no closing zero and may hold zeros inside.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_ids(text);
  check_text_fields(text);
  check_record(text);
  check_byte_lists(text);
  (void)thumbnail_extension({data, size});
  return 0;
}
