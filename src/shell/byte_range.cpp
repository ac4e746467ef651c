/*
 * Turns the text of a Range header and a file size into one RangeChoice. The text is narrowed step
 * by step through views into the caller's string: first the unit, then the parts before and after
 * the dash. Text that does not fit the accepted form yields the whole file, while a proper range
 * holding no byte of the file is unsatisfiable.
 */
#include "shell/byte_range.h"

#include <charconv>
#include <limits>

#include "shell/ascii.h"

namespace shell {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Digits only; a number too large for 64 bits counts as the largest one (it is past any end).
std::optional<std::uint64_t> number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "12x" and "+5" are refused
  // here. On overflow it still passes over all the digits, which lets a huge number reach the next
  // check.
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
  if (error != std::errc{}) return std::nullopt;
  return value;
}

}  // namespace

RangeChoice choose_range(std::optional<std::string_view> header, std::uint64_t size) {
  const RangeChoice whole{RangeChoice::Kind::whole, 0, size};
  const RangeChoice unsatisfiable{RangeChoice::Kind::unsatisfiable, 0, 0};
  if (!header) return whole;
  const std::string_view text = trim(*header);
  constexpr std::string_view unit = "bytes=";
  if (text.size() < unit.size() || !ascii_iequals(text.substr(0, unit.size()), unit)) return whole;
  const std::string_view spec = trim(text.substr(unit.size()));
  const auto dash = spec.find('-');
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return whole;
  const std::string_view first_text = trim(spec.substr(0, dash));
  const std::string_view last_text = trim(spec.substr(dash + 1));

  if (first_text.empty()) {  // the last n bytes
    const auto suffix = number(last_text);
    if (!suffix) return whole;
    if (*suffix == 0 || size == 0) return unsatisfiable;
    // With size 1000, "-200" gives first 800 and length 200; "-5000" is cut to all 1000 bytes from
    // 0.
    const std::uint64_t length = std::min(*suffix, size);
    return {RangeChoice::Kind::partial, size - length, length};
  }
  const auto first = number(first_text);
  if (!first) return whole;
  // For an empty file size - 1 would wrap to the largest number. The 0 is never answered, as every
  // first is then at or past the end.
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!last_text.empty()) {
    const auto given = number(last_text);
    // Tested before the size, so "900-100" is ignored even for a file of 50 bytes.
    if (!given || *given < *first) return whole;
    last = std::min(last, *given);
  }
  // Past this check last is at least first, so the subtraction below cannot wrap: "900-2000" of
  // 1000 bytes gives last 999 and length 100.
  if (*first >= size) return unsatisfiable;
  return {RangeChoice::Kind::partial, *first, last - *first + 1};
}

}  // namespace shell
