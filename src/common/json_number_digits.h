#pragma once
// What a shortened JSON read keeps of a number whose digits it leaves out (json_sax.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestu {

// The digits of a number as a shortened read meets them, those it hands over and those it leaves
// out: enough to value the number as a read of the whole text does. A double rounds as the first
// 767 significant digits of a number and whether any later one is not 0 tell (every value
// halfway between two doubles, and the least that overflows, is written in fewer digits), so
// the first kKept are kept, the rest only counted.
class JsonNumberDigits {
 public:
  enum class Part : std::uint8_t { integer, fraction, exponent };
  static constexpr std::size_t kKept = 800;

  void start(bool negative);
  void enter(Part part) { part_ = part; }
  void exponent_sign(char sign) { exponent_negative_ = sign == '-'; }
  // Digits of the part the number is in, in order.
  void add(const char* from, const char* to);
  // The same for digits left out: the reader's own value of the number may then differ from the
  // whole text's.
  void add_left_out(const char* from, const char* to);
  bool cut() const { return cut_; }

  // What the reader is handed for a byte of the number, handed over in order: the byte itself,
  // or for a digit one that keeps the text the reader holds from being further out of range
  // than the whole. From the first fraction digits left out, every later fraction digit is
  // handed over as 0: what the reader holds is then the whole number cut short, or 0 when zeros
  // after the point were left out. An exponent that lost a digit other than 0 starts with a 1
  // (start_run_with_one): the reader's exponent is then as far beyond any double's
  // scale as the whole one.
  char hand_over(char byte);
  void start_run_with_one() { one_next_ = true; }
  // The text the reader holds in `token` from the start of the number, with the digits it was
  // handed in place of others put back where a description quotes them.
  std::string written(std::string_view token) const;
  bool handed_other_digits() const { return substituted_; }
  // A string has begun: descriptions no longer quote the number.
  void end() { substituted_ = false; }
  // The number's value, rounded as a read of the whole text rounds it; none when that is out of
  // range.
  std::optional<double> value() const;

 private:
  Part part_ = Part::integer;
  bool negative_ = false;
  bool exponent_negative_ = false;
  bool cut_ = false;
  bool sticky_ = false;               // a significant digit after the kept ones is not 0
  std::uint64_t integer_digits_ = 0;  // significant ones: none for a lone 0
  std::uint64_t point_zeros_ = 0;     // zeros after the point before the first significant digit
  std::uint64_t exponent_ = 0;        // held at a bound far beyond any double's scale
  std::string kept_;                  // the first significant digits
  // The last bytes of the number as they are in the text, by their place in it.
  static constexpr std::size_t kRemembered = 64;
  std::array<char, kRemembered> last_{};
  std::uint64_t handed_ = 0;  // bytes handed over
  bool zeroing_ = false;      // fraction digits are handed over as 0
  bool one_next_ = false;     // the next digit is handed over as 1
  bool substituted_ = false;  // some digit was handed over as another
};

}  // namespace kestu
