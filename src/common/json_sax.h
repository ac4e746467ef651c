#pragma once
// The event reader's (nlohmann's SAX) callbacks, passed on to a handler that takes each scalar
// as one value and each container's start with its kind, and one run of the reader over a text.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/json_number_digits.h"
#include "common/json_text.h"
#include "common/result.h"

namespace kestu {

// How one run of the event reader takes its text.
struct JsonLexing {
  // A byte-order mark before the value is refused instead of skipped.
  bool refuse_byte_order_mark = false;
  // The middle of a long run (JsonLexerInput) is not handed to the reader: a fault is then
  // found and described with a fraction of the memory and time, while the values of such strings
  // are cut short (JsonSaxEvents::cut_a_string tells; read again to have them).
  bool shorten_long_strings = false;
  // The text handed over takes up a longer one after its start, which it stands in for: a place
  // the reader finds is moved on by these line feeds, and on its first line by these bytes
  // (modulo 2^64, as the stand-in may be longer than the line it replaces).
  std::size_t lines_before = 0;
  std::size_t columns_before = 0;
};

// A text handed over in pieces, in order; an empty piece ends it. The first piece holds the
// first three bytes of a text that has them.
class JsonTextPieces {
 public:
  virtual ~JsonTextPieces() = default;
  virtual std::string_view next() = 0;
  // Starts the text over from its first piece.
  virtual void rewind() = 0;
};

// A text held whole, as one piece.
class JsonTextInOnePiece final : public JsonTextPieces {
 public:
  explicit JsonTextInOnePiece(std::string_view text) : text_(text) {}
  std::string_view next() override { return std::exchange(left_, {}); }
  void rewind() override { left_ = text_; }

 private:
  std::string_view text_;
  std::string_view left_ = text_;
};

// The bytes of a text for the event reader's lexer. The lexer takes a zero byte outside a
// string for the end of its input, as in a C string; here it is a byte that no JSON text
// holds there, handed over as a code that matches none of the lexer's cases.
//
// When asked to shorten, the middle of a long run that the lexer takes one byte at a time and
// keeps whole in its token is not handed over: plain characters and simple escapes in a string,
// white space between tokens, the digits of a number. The run's start and end are, so a fault
// after it has the same quote; its place is put right by the lines and columns left out. A
// number that lost digits is valued from all of them (JsonNumberDigits).
class JsonLexerInput {
 public:
  using char_type = char;
  using int_type = std::char_traits<char>::int_type;

  // What a run is made of.
  enum class Run { string, space, digits };

  struct State {
    const char* at;
    const char* end;
    bool shorten;
    enum class Place {
      outside,
      string,
      escape,
      integer,
      fraction,
      exponent,
      literal
    } place = Place::outside;
    // In a literal: the bytes it still needs. The lexer reads them without starting a token, so
    // a fault there quotes the number before the literal, if one came right before it.
    const char* literal_rest = nullptr;
    const char* run_end = nullptr;    // end of the run the reader is in
    const char* skip_from = nullptr;  // where the middle of a long run starts, when one is cut
    const char* skip_to = nullptr;
    std::size_t skip_lines = 0;       // line feeds between skip_from and skip_to
    std::size_t skip_column = 0;      // with line feeds there: bytes after the last of them
    Run skip_run = Run::space;        // what the run cut is made of
    std::size_t skipped = 0;          // bytes not handed over in all
    std::size_t skipped_lines = 0;    // line feeds among them
    std::size_t skipped_on_line = 0;  // of them, since the last line feed handed over
    bool token_cut = false;           // the string or number being read lost a run
    bool string_cut = false;          // some string lost a run
    JsonNumberDigits number = {};     // the number being read, when shortening
    // Of the number being read: only its sign so far, its integer part is a 0 (a digit after
    // it starts another number), and the exponent has just begun (a sign may follow).
    bool sign_only = false;
    bool lone_zero = false;
    bool exponent_open = false;
    // A digit must come next (after the sign, the point, the exponent's letter or its sign):
    // any other byte is the number's fault, and the lexer quotes it with the number.
    bool digit_due = false;
    JsonTextPieces* more = nullptr;  // the pieces after this one, if any
  };

  static constexpr int_type kZeroOutsideString = 0x100;

  explicit JsonLexerInput(State& state) : state_(&state) {}

  int_type get_character() {
    State& s = *state_;
    if (s.at == s.skip_from) skip(s);
    if (s.at == s.end && !next_piece(s)) return std::char_traits<char>::eof();
    const auto byte = static_cast<unsigned char>(*s.at++);
    if (byte == '\n') s.skipped_on_line = 0;
    switch (s.place) {
      case State::Place::outside:
        return outside(s, byte);
      case State::Place::string:
        if (byte == '"') {
          s.place = State::Place::outside;
          break;
        }
        if (byte == '\\') s.place = State::Place::escape;
        if (s.shorten && s.at > s.run_end) enter_run(s, s.at - 1, Run::string);
        break;
      case State::Place::escape:
        s.place = State::Place::string;
        break;
      case State::Place::literal:
        // Past its end, or at the byte that does not match (where the lexer stops), it is over.
        if (byte != static_cast<unsigned char>(*s.literal_rest) || *++s.literal_rest == '\0') {
          s.place = State::Place::outside;
        }
        break;
      case State::Place::integer:
      case State::Place::fraction:
      case State::Place::exponent:
        if (byte < '0' || byte > '9') {
          if (s.shorten) s.number.hand_over(static_cast<char>(byte));
          return in_number(s, byte);
        }
        if (s.lone_zero) {
          s.place = State::Place::outside;
          return outside(s, byte);
        }
        if (s.sign_only) s.lone_zero = byte == '0';
        s.sign_only = s.exponent_open = s.digit_due = false;
        if (s.shorten) return digit(s);
        break;
    }
    return byte;
  }

 private:
  static int_type outside(State& s, unsigned char byte, bool ends_faulty_number = false) {
    // The reader quotes the text from where its last string or number began: a quote after a
    // number that lacks a digit is still the number's, not the start of a string.
    if (byte == '"' && !ends_faulty_number) s.number.end();
    if (byte == '"') {
      s.place = State::Place::string;
      s.token_cut = false;
    } else if (byte == '-' || (byte >= '0' && byte <= '9')) {
      s.place = State::Place::integer;
      s.token_cut = false;
      s.sign_only = s.digit_due = byte == '-';
      s.lone_zero = byte == '0';
      if (s.shorten) {
        s.number.start(byte == '-');
        if (byte != '-') return digit(s);
        s.number.hand_over('-');
      }
    } else if (byte == 't' || byte == 'f' || byte == 'n') {
      s.place = State::Place::literal;
      s.literal_rest = byte == 't' ? "rue" : byte == 'f' ? "alse" : "ull";
    } else if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') {
      if (s.shorten && s.at > s.run_end) enter_run(s, s.at - 1, Run::space);
    } else if (byte == 0) {
      return kZeroOutsideString;
    }
    return byte;
  }

  // A digit of a number, just read: what the reader is handed for it.
  static int_type digit(State& s) {
    s.number.add(s.at - 1, s.at);
    if (s.at > s.run_end) enter_run(s, s.at - 1, Run::digits);
    return static_cast<unsigned char>(s.number.hand_over(s.at[-1]));
  }

  // A byte of a number other than a digit, as the lexer takes it: the point after the integer
  // part, an exponent after either, a sign at the start of the exponent; any other byte follows
  // the number (and may start another). The lexer finds the faults; a number with one is not
  // valued.
  static int_type in_number(State& s, unsigned char byte) {
    using Part = JsonNumberDigits::Part;
    using Place = State::Place;
    if (byte == '.' && s.place == Place::integer) {
      s.place = Place::fraction;
      s.lone_zero = false;
      s.digit_due = true;
      s.number.enter(Part::fraction);
    } else if ((byte == 'e' || byte == 'E') && s.place != Place::exponent) {
      s.place = Place::exponent;
      s.lone_zero = false;
      s.exponent_open = s.digit_due = true;
      s.number.enter(Part::exponent);
    } else if ((byte == '+' || byte == '-') && s.place == Place::exponent && s.exponent_open) {
      s.exponent_open = false;
      s.number.exponent_sign(static_cast<char>(byte));
    } else {
      s.place = Place::outside;
      return outside(s, byte, s.digit_due);
    }
    s.sign_only = false;
    return byte;
  }

  static void skip(State& s);
  static void enter_run(State& s, const char* start, Run run);
  static bool next_piece(State& s);

  State* state_;
};

// Derived provides scalar(json), open(bool is_array), close() and, for objects, key(string&).
template <class Derived>
class JsonSaxEvents {
 public:
  using json = nlohmann::json;

  bool null() { return derived().scalar(nullptr); }
  bool boolean(bool value) { return derived().scalar(value); }
  bool number_integer(json::number_integer_t value) { return derived().scalar(value); }
  bool number_unsigned(json::number_unsigned_t value) { return derived().scalar(value); }
  // A number that lost digits to a shortened read has the value, or the fault, of the whole.
  bool number_float(json::number_float_t value, const json::string_t& token) {
    if (input_ != nullptr && input_->number.cut()) {
      const std::optional<double> whole = input_->number.value();
      if (!whole) return overflow(input_->number.written(token));
      value = *whole;
    }
    return derived().scalar(value);
  }
  bool string(json::string_t& value) { return derived().scalar(std::move(value)); }
  bool binary(json::binary_t& value) { return derived().scalar(json::binary(std::move(value))); }

  bool start_object(std::size_t) { return derived().open(false); }
  bool start_array(std::size_t) { return derived().open(true); }
  bool end_object() { return derived().close(); }
  bool end_array() { return derived().close(); }

  bool parse_error(std::size_t, const std::string& last_read,
                   const nlohmann::detail::exception& error) {
    // Out of range only for the digits it lost: the whole text answers. (The digits the reader
    // is handed keep it from that; this is the guard.)
    if (error.id == 406 && input_ != nullptr && input_->number.cut() && input_->number.value()) {
      unsure_ = true;
    }
    if (input_ != nullptr && input_->number.handed_other_digits()) {
      // The number's own fault: quoted as it is written.
      const std::string written = input_->number.written(last_read);
      if (written != last_read) {
        std::string what = error.what();
        const std::size_t at = what.rfind(last_read);
        if (at != std::string::npos) what.replace(at, last_read.size(), written);
        return refuse(json_error_text(std::runtime_error(what), written, input_->skipped_lines,
                                      input_->skipped_on_line));
      }
    }
    return refuse(
        json_error_text(error, last_read, input_->skipped_lines, input_->skipped_on_line));
  }

  // Reads `text` (exactly one JSON value) through the handler; fails with the first fault.
  Status read(std::string_view text, JsonLexing lexing = {}) { return read(text, nullptr, lexing); }

  // The same for a text in pieces.
  Status read(JsonTextPieces& pieces, JsonLexing lexing = {}) {
    return read(pieces.next(), &pieces, lexing);
  }

  // Whether the last read cut a run short (JsonLexing::shorten_long_strings).
  bool shortened() const { return shortened_; }
  // Whether it cut a string: only strings are handed over other than they are.
  bool cut_a_string() const { return cut_a_string_; }
  // Whether it failed where a read of the whole text may not: only that read then answers.
  bool unsure() const { return unsure_; }

 protected:
  bool refuse(std::string text) {
    error_ = std::move(text);
    return false;
  }

 private:
  Status read(std::string_view first, JsonTextPieces* more, JsonLexing lexing) {
    if (lexing.refuse_byte_order_mark && first.starts_with(kByteOrderMark)) {
      return fail(std::string(kByteOrderMarkFault));
    }
    JsonLexerInput::State input{first.data(), first.data() + first.size(),
                                lexing.shorten_long_strings};
    input.run_end = first.data();
    input.skipped_lines = lexing.lines_before;
    input.skipped_on_line = lexing.columns_before;
    input.more = first.empty() ? nullptr : more;
    // One pass over the text: nlohmann's callback parser would rescan each container's items
    // after every nested value, which is quadratic in large glTF arrays.
    nlohmann::detail::parser<json, JsonLexerInput> parser(JsonLexerInput(input), nullptr,
                                                          /*allow_exceptions_=*/true,
                                                          /*skip_comments=*/false);
    input_ = &input;
    unsure_ = false;
    const bool parsed = parser.sax_parse(&derived(), /*strict=*/true);
    shortened_ = input.skipped != 0;
    cut_a_string_ = input.string_cut;
    if (!parsed) return fail(error_.value_or("parse error"));
    return {};
  }

  Derived& derived() { return static_cast<Derived&>(*this); }

  // The fault of a number that the reader found in range only for the digits it lost: the whole
  // read's, which quotes the number as it was written.
  bool overflow(std::string written) {
    // The reader keeps a fraction's point as the locale writes it, as strtod reads it.
    const std::lconv* locale = std::localeconv();
    const char point = locale->decimal_point == nullptr ? '.' : *locale->decimal_point;
    std::replace(written.begin(), written.end(), point, '.');
    return parse_error(0, written,
                       nlohmann::detail::out_of_range::create(
                           406, "number overflow parsing '" + written + "'", nullptr));
  }

  std::optional<std::string> error_;
  const JsonLexerInput::State* input_ = nullptr;  // of the read under way
  bool shortened_ = false;
  bool cut_a_string_ = false;
  bool unsure_ = false;
};

}  // namespace kestu
