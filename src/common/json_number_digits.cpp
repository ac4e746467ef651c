#include "common/json_number_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestu {

void JsonNumberDigits::start(bool negative) {
  // Field by field: the kept digits keep their room, and the bytes remembered need no clearing.
  part_ = Part::integer;
  negative_ = negative;
  exponent_negative_ = cut_ = sticky_ = zeroing_ = one_next_ = substituted_ = false;
  integer_digits_ = point_zeros_ = exponent_ = handed_ = 0;
  kept_.clear();
}

void JsonNumberDigits::add(const char* from, const char* to) {
  // Far beyond any double's scale, yet far from overflowing a sum with a count of digits.
  constexpr std::uint64_t kFar = std::uint64_t{1} << 50;
  if (part_ == Part::exponent) {
    for (; from != to && exponent_ < kFar; ++from) exponent_ = exponent_ * 10 + (*from - '0');
    exponent_ = std::min(exponent_, kFar);
    return;
  }
  const auto not_zero = [](char digit) { return digit != '0'; };
  const auto count = [](const char* a, const char* b) { return static_cast<std::uint64_t>(b - a); };
  if (kept_.empty()) {  // zeros before the first significant digit: a lone 0, or after the point
    const char* first = std::find_if(from, to, not_zero);
    if (part_ == Part::fraction) point_zeros_ = std::min(point_zeros_ + count(from, first), kFar);
    from = first;
  }
  if (part_ == Part::integer) integer_digits_ = std::min(integer_digits_ + count(from, to), kFar);
  const auto keep = std::min<std::size_t>(count(from, to), kKept - kept_.size());
  kept_.append(from, keep);
  sticky_ = sticky_ || std::find_if(from + keep, to, not_zero) != to;
}

void JsonNumberDigits::add_left_out(const char* from, const char* to) {
  add(from, to);
  cut_ = true;
  if (part_ == Part::fraction) zeroing_ = true;
}

char JsonNumberDigits::hand_over(char byte) {
  last_[handed_++ % kRemembered] = byte;
  if (byte < '0' || byte > '9') return byte;
  char handed = byte;
  if (one_next_) {
    one_next_ = false;
    handed = '1';
  } else if (zeroing_ && part_ == Part::fraction) {
    handed = '0';
  }
  substituted_ = substituted_ || handed != byte;
  return handed;
}

std::string JsonNumberDigits::written(std::string_view token) const {
  std::string text(token);
  if (!substituted_) return text;
  // The digits among the last bytes remembered, as far as they are in the token. What follows
  // the number may be quoted otherwise (a control byte as "<U+0003>"), but only after its digits.
  const auto is_digit = [](char byte) { return byte >= '0' && byte <= '9'; };
  const std::size_t end = std::min<std::uint64_t>(text.size(), handed_);
  const std::size_t from = end > kRemembered ? end - kRemembered : 0;
  for (std::size_t at = from; at < end; ++at) {
    const char byte = last_[at % kRemembered];
    if (is_digit(byte) && is_digit(text[at])) text[at] = byte;
  }
  return text;
}

std::optional<double> JsonNumberDigits::value() const {
  const double zero = negative_ ? -0.0 : 0.0;
  if (kept_.empty()) return zero;
  // The number is 0.<kept...> times 10 to the power of `scale`.
  const auto exponent = static_cast<std::int64_t>(exponent_);
  const std::int64_t scale = (integer_digits_ != 0 ? static_cast<std::int64_t>(integer_digits_)
                                                   : -static_cast<std::int64_t>(point_zeros_)) +
                             (exponent_negative_ ? -exponent : exponent);
  if (scale > 400) return std::nullopt;
  if (scale < -400) return zero;
  // The digits kept, a 1 after them for the nonzero ones left out, and no point: strtod reads it
  // alike in every locale.
  std::string digits = kept_;
  if (sticky_) digits += '1';
  const std::string text =
      digits + "e" + std::to_string(scale - static_cast<std::int64_t>(digits.size()));
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return negative_ ? -value : value;
}

}  // namespace kestu
