// Long runs before a fault (white space, digits, escapes) are read at a bounded cost by the
// shortened event read, and described exactly as the whole read describes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/json_pruned_read.h"
#include "common/json_sax.h"
#include "common/json_text.h"
#include "support/json_read_cases.h"

namespace {

using nlohmann::json;

constexpr std::size_t kLong = 32 * 1024 * 1024;

// Keeps nothing; notes how much of its last token the reader held at a fault.
class TokenProbe : public kestu::JsonSaxEvents<TokenProbe> {
 public:
  bool key(json::string_t&) { return true; }
  bool scalar(json) { return true; }
  bool open(bool) { return true; }
  bool close() { return true; }
  bool parse_error(std::size_t at, const std::string& last_read,
                   const nlohmann::detail::exception& error) {
    last_read_bytes = last_read.size();
    return JsonSaxEvents::parse_error(at, last_read, error);
  }
  std::size_t last_read_bytes = 0;
};

// The text in pieces of 64 KiB, as the GLB reader hands its chunk over.
class Pieces final : public kestu::JsonTextPieces {
 public:
  explicit Pieces(std::string_view text) : text_(text) {}
  std::string_view next() override {
    const std::string_view piece = text_.substr(std::min(done_, text_.size()), 64 * 1024);
    done_ += piece.size();
    return piece;
  }
  void rewind() override { done_ = 0; }

 private:
  std::string_view text_;
  std::size_t done_ = 0;
};

// Builds the document and counts the reads started over: a shortened read that answers is the
// only one.
class CountingBuilder final : public kestu::JsonPrunedSink {
 public:
  void value(json scalar) override { built_.value(std::move(scalar)); }
  void begin_object() override { built_.begin_object(); }
  void member(std::string_view name) override { built_.member(name); }
  void end_object() override { built_.end_object(); }
  void begin_array() override { built_.begin_array(); }
  void end_array() override { built_.end_array(); }
  void counted_array(std::uint64_t items) override { built_.counted_array(items); }
  void restart() override {
    ++restarts;
    built_.restart();
  }
  json take() { return built_.take(); }
  int restarts = 0;

 private:
  kestu::JsonPrunedBuilder built_;
};

std::string repeated(std::string_view item, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + item.size());
  while (text.size() < bytes) text += item;
  return text;
}

struct LongRun {
  const char* name;
  std::string text;
};

std::vector<LongRun> long_runs() {
  return {
      {"escapes then 0xFF", "{\"extras\":\"" + repeated("\\n", kLong) + "\xFF\"}"},
      {"integer digits", "{\"extras\":1" + std::string(kLong, '0') + "}"},
      {"spaces then junk", "{\"a\":1," + std::string(kLong, ' ') + "junk}"},
      {"lines of spaces then junk",
       "{\"a\":1,\n" + repeated(std::string(1000, ' ') + "\r\n\t", 300000) + "   junk}"},
      {"a line feed then spaces then the end", "[1,\n\n" + std::string(300000, ' ')},
      {"negative integer then fraction", "[-9" + std::string(300000, '9') + ".5]"},
      {"escapes, text and wide characters then a control byte",
       "[\"" + repeated("ab\\t\\\"\xC3\xA9\\\\\\u0041\\ud83d\\ude00x", 300000) + "\x01\"]"},
      {"a lone low surrogate after a long run", "[\"" + repeated("\\u00e9", 300000) + "\\udc00\"]"},
      {"digits before a stray key", "{\"a\":1" + std::string(300000, '7') + " \"b\":2}"},
      // An exponent can bring a long integer back in range, or leave it out of range where
      // the digits kept alone would not be.
      {"digits with an exponent then junk", "[1" + std::string(5000, '0') + "e-5000, x]"},
      {"digits with an exponent out of range", "[1" + std::string(5000, '0') + "e-4000]"},
      {"digits then e5", "{\"extras\":1" + std::string(kLong, '0') + "e5}"},
      {"digits in range by their exponent then junk",
       "{\"extras\":-3" + std::string(300000, '1') + "e-300000,}"},
      {"fraction digits then junk", "{\"extras\":1." + std::string(kLong, '0') + "x}"},
      {"zeros after the point then junk", "[0." + std::string(300000, '0') + "5 x]"},
      {"zeros after the point out of range by the exponent",
       "[0." + std::string(300000, '0') + "1e300400]"},
      {"zeros after the point in range by the exponent then junk",
       "[0." + std::string(300000, '0') + "1e300000, x]"},
      {"zeros after the point then a bad exponent", "[0." + std::string(300000, '0') + "1e+x]"},
      {"fraction digits then a bad exponent", "[2." + std::string(300000, '7') + "E-]"},
      // A quote where a digit must come is still the number's fault, quoted with its digits.
      {"fraction digits then a quote for the exponent",
       "[-2." + std::string(3000, '7') + "e\"a\"]"},
      {"fraction digits then a quote after the exponent's sign",
       "[2." + std::string(3000, '7') + "E+\"]"},
      {"fraction digits then a control byte", "[0." + std::string(5000, '3') + "\x03]"},
      {"fraction digits then a bad literal", "[0." + std::string(5000, '3') + "nulL]"},
      // A literal right after a number: the lexer reads its bytes without starting a token, so
      // its fault quotes the number too, however the literal breaks.
      {"fraction digits then a literal a digit breaks", "[0." + std::string(3680, '3') + "n3]"},
      {"zeros and digits after the point then a literal a quote breaks",
       "[0." + std::string(1389, '0') + std::string(2291, '3') + "f\"]"},
      // A number's end that starts another: a sign after fraction digits, a digit after a 0.
      {"fraction digits, then another number with a bad exponent",
       "[0." + std::string(1900, '0') + "-2.5e+x]"},
      {"a 0, then another number with a bad exponent",
       "[-0" + std::string(3000, '5') + ".5" + std::string(3000, '0') + "1e+x]"},
      {"exponent digits then junk", "[1e" + std::string(300000, '0') + "5x]"},
      {"digits, an exponent with a digit in its middle, junk",
       "[1" + std::string(5000, '0') + "e-" + std::string(2000, '0') + "1" +
           std::string(2000, '0') + ",x]"},
      {"exponent digits out of range", "[1e+" + std::string(300000, '0') + "309]"},
  };
}

// Every shape's fault, read shortened whole and in pieces, and through the pruned reads, is the
// whole read's (parse_json cuts nothing), and the shortened read holds little of the long token.
TEST(JsonLongRuns, FaultsAreTheWholeReadsAtABoundedCost) {
  const kestu::JsonShape shape = kestu::JsonShape::object({{"a", kestu::JsonShape::scalar()}});
  for (const LongRun& run : long_runs()) {
    SCOPED_TRACE(run.name);
    const auto expected = kestu::parse_json(run.text, {.refuse_byte_order_mark = true});
    ASSERT_FALSE(expected);
    ASSERT_LE(expected.error().size(), 300u) << expected.error();

    TokenProbe shortened;
    const kestu::Status got =
        shortened.read(run.text, {.refuse_byte_order_mark = true, .shorten_long_strings = true});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error(), expected.error());
    EXPECT_LE(shortened.last_read_bytes, 4096u);

    Pieces pieces(run.text);
    TokenProbe in_pieces;
    const kestu::Status piecewise =
        in_pieces.read(pieces, {.refuse_byte_order_mark = true, .shorten_long_strings = true});
    ASSERT_FALSE(piecewise);
    EXPECT_EQ(piecewise.error(), expected.error());
    // Under a hundredth of each piece is handed over.
    EXPECT_LE(in_pieces.last_read_bytes, run.text.size() / 100 + 4096);

    const auto pruned = kestu::parse_json_pruned_by_events(run.text, shape);
    ASSERT_FALSE(pruned);
    EXPECT_EQ(pruned.error(), expected.error());
    Pieces for_pruned(run.text);
    CountingBuilder builder;
    const auto pruned_pieces = kestu::read_json_pruned_by_events(for_pruned, shape, 128, builder);
    ASSERT_FALSE(pruned_pieces);
    EXPECT_EQ(pruned_pieces.error(), expected.error());
    EXPECT_EQ(builder.restarts, 0);
  }
}

// The place after a cut run of white space counts every line and column left out.
TEST(JsonLongRuns, PlaceAfterLongWhiteSpace) {
  std::string text = "[1,\n";
  for (int line = 0; line < 5000; ++line) text += std::string(999, ' ') + "\n";
  text += std::string(2000, ' ') + "x]";
  TokenProbe shortened;
  const auto got =
      shortened.read(text, {.refuse_byte_order_mark = true, .shorten_long_strings = true});
  ASSERT_FALSE(got);
  EXPECT_TRUE(got.error().starts_with("parse error at line 5002, column 2001: ")) << got.error();
  EXPECT_TRUE(shortened.shortened());
  EXPECT_LE(shortened.last_read_bytes, 4096u);
}

// A number of long runs of digits keeps its value, rounded as the whole number rounds, with the
// shortened read holding little of it.
TEST(JsonLongRuns, LongNumbersKeepTheirValues) {
  const std::string zeros(1500, '0');
  const std::vector<std::string> numbers = {
      "1" + std::string(3000, '0') + "1e-2990",
      "-" + std::string(5000, '9') + "e-4990",
      // Halfway between two doubles (2^53 + 1), then just above it by a digit far in the middle.
      "9007199254740993" + zeros + zeros + "e-3000",
      "9007199254740993" + zeros + "1" + zeros + "e-3001",
      // Across pieces, cut in each.
      "9007199254740993" + std::string(200000, '0') + "1" + std::string(200000, '0') + "E-400001",
      // Below the least double, the least, and about the greatest.
      "1" + std::string(5000, '0') + "e-6000",
      "-1" + std::string(5000, '0') + "e-6000",
      "4940656458412465441765687928682213723651" + std::string(5000, '0') + "e-5362",
      "17976931348623157" + std::string(5000, '0') + "e-4708",
      "1" + std::string(5000, '0') + ".25e-5000",
      // Long fractions and exponents.
      "9007199254740993." + zeros + zeros,
      "9007199254740993." + zeros + "1" + zeros,
      "-0." + std::string(5000, '0') + "7",
      "0." + std::string(5000, '0'),
      "25e-" + std::string(5000, '0') + "1",
      "1e-" + std::string(2000, '0') + "1" + std::string(2000, '0'),
      "1" + std::string(5000, '0') + "e-" + std::string(3000, '0') + "5000",
      "0." + std::string(5000, '0') + "123e5003",
      "-0.5" + std::string(5000, '0') + "1e1",
      "1" + std::string(5000, '0') + "e-" + std::string(2000, '0') + "1" + std::string(2000, '0'),
  };
  const kestu::JsonShape shape = kestu::JsonShape::object({{"a", kestu::JsonShape::scalar()}});
  for (const std::string& number : numbers) {
    SCOPED_TRACE(number.substr(0, 40) + "…" + number.substr(number.size() - 12));
    const std::string text = "{\"a\":" + number + "}";
    const json whole = json::parse(number);
    const auto pruned = kestu::parse_json_pruned_by_events(text, shape);
    ASSERT_TRUE(pruned) << pruned.error();
    EXPECT_TRUE(kestu::testing::same_json(pruned->at("a"), whole)) << pruned->at("a");
    Pieces pieces(text);
    CountingBuilder builder;
    ASSERT_TRUE(kestu::read_json_pruned_by_events(pieces, shape, 128, builder));
    EXPECT_TRUE(kestu::testing::same_json(builder.take().at("a"), whole));
    EXPECT_EQ(builder.restarts, 0);
  }
}

}  // namespace
