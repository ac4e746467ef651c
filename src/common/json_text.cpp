#include "common/json_text.h"

#include "common/json_pruned_read.h"
#include "common/json_sax.h"
#include "common/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kestu {

std::string to_compact_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// The description without the library's "[json.exception...] " tag.
std::string_view untagged(const std::exception& error) {
  std::string_view text = error.what();
  if (text.starts_with("[json.exception.")) {
    const auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return text;
}

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Moves a place in the event reader's quote back to the start of an escape it wrote for a
// control character ("<U+0001>") when the place is inside one.
std::size_t before_control_escape(std::string_view text, std::size_t place) {
  constexpr std::size_t kEscapeBytes = 8;
  const std::size_t open = text.rfind('<', place);
  if (open == std::string_view::npos || open == place || place - open >= kEscapeBytes) {
    return place;
  }
  const std::string_view escape = text.substr(open, kEscapeBytes);
  return escape.size() == kEscapeBytes && escape.starts_with("<U+") && escape.back() == '>' ? open
                                                                                            : place;
}

// Adds `shift` to the number after `label` in "parse error at line L, column C: ...".
void shift_place(std::string& text, std::string_view label, std::size_t shift) {
  if (shift == 0 || !text.starts_with("parse error at line ")) return;
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return;
  const std::size_t digits = at + label.size();
  std::size_t end = digits;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == digits) return;
  const std::size_t value = std::stoull(text.substr(digits, end - digits));
  text.replace(digits, end - digits, std::to_string(value + shift));
}

}  // namespace

std::string quoted_text_piece(std::string_view text, bool keep_end) {
  if (text.size() <= kQuotedTextBytes) return std::string(text);
  constexpr std::string_view kEllipsis = "\u2026";
  if (keep_end) {
    std::size_t start = text.size() - kQuotedTextBytes;
    while (start < text.size() && continues_character(text[start])) ++start;
    start = before_control_escape(text, start);
    return std::string(kEllipsis) + std::string(text.substr(start));
  }
  std::size_t end = kQuotedTextBytes;
  while (end > 0 && continues_character(text[end])) --end;
  return std::string(text.substr(0, end)) + std::string(kEllipsis);
}

std::string json_error_text(const std::exception& error) {
  // The description quotes the bytes last read, which need not be UTF-8; it is shown as text.
  return utf8_lossy(untagged(error));
}

std::string json_error_text(const std::exception& error, std::string_view last_read,
                            std::size_t line_shift, std::size_t column_shift) {
  std::string text(untagged(error));
  if (last_read.size() > kQuotedTextBytes) {
    // The token is quoted after "last read: " in syntax errors, after "parsing " in a number
    // out of range.
    for (const std::string_view before : {"last read: '", "parsing '"}) {
      const std::size_t open = text.find(before);
      if (open == std::string::npos) continue;
      const std::size_t start = open + before.size();
      if (text.compare(start, last_read.size(), last_read) != 0 ||
          text.compare(start + last_read.size(), 1, "'") != 0) {
        continue;
      }
      text.replace(start, last_read.size(), quoted_text_piece(last_read, /*keep_end=*/true));
      break;
    }
  }
  shift_place(text, " at line ", line_shift);
  shift_place(text, ", column ", column_shift);
  return utf8_lossy(text);
}

namespace {

// Whether none of eight bytes ends a run of plain ASCII in a string: a byte below 0x20, the
// quote, the backslash, 0x7F and above. (x - 1) & ~x has its high bit set in a byte that is
// zero, and in higher bytes only when a lower one is; the same with n for bytes below n.
bool plain_ascii_word(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  const auto zero_byte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  return ((word & kHigh) | ((word - kOnes * 0x20) & ~word & kHigh) |
          zero_byte(word ^ (kOnes * '"')) | zero_byte(word ^ (kOnes * '\\')) |
          zero_byte(word ^ (kOnes * 0x7F))) == 0;
}

// The length of the valid UTF-8 character of two or more bytes at `p`, or 0 (the forms the
// reader takes in a string).
std::size_t wide_character(const unsigned char* p, const unsigned char* stop) {
  const unsigned char lead = *p;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(stop - p) < length || p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

bool JsonLexerInput::next_piece(State& s) {
  if (s.more == nullptr) return false;
  const std::string_view piece = s.more->next();
  if (piece.empty()) {
    s.more = nullptr;
    return false;
  }
  s.at = piece.data();
  s.end = piece.data() + piece.size();
  s.run_end = s.at;
  s.skip_from = nullptr;
  return true;
}

void JsonLexerInput::skip(State& s) {
  const auto length = static_cast<std::size_t>(s.skip_to - s.skip_from);
  s.skipped += length;
  s.skipped_lines += s.skip_lines;
  // The reader has just been handed a line feed when the cut holds more of them.
  s.skipped_on_line = s.skip_lines != 0 ? s.skip_column : s.skipped_on_line + length;
  if (s.skip_run == Run::string) s.string_cut = true;
  if (s.skip_run == Run::digits) s.number.add_left_out(s.skip_from, s.skip_to);
  s.token_cut = true;
  s.at = s.skip_to;
  s.skip_from = nullptr;
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;

bool is_space(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

bool is_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

bool is_simple_escape(unsigned char byte) {
  return byte == '"' || byte == '\\' || byte == '/' || byte == 'b' || byte == 'f' || byte == 'n' ||
         byte == 'r' || byte == 't';
}

// The value of the four hex digits at `p`, or -1.
long hex4(const unsigned char* p) {
  long value = 0;
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = p[i];
    const int digit = is_digit(c)                              ? c - '0'
                      : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                               : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The length of the escape at `p` when the reader takes it without a fault: a simple one, a
// \u of no surrogate, or a \u pair of a high and a low surrogate; else 0.
std::size_t escape_length(const unsigned char* p, const unsigned char* stop) {
  if (stop - p < 2) return 0;
  if (is_simple_escape(p[1])) return 2;
  if (p[1] != 'u' || stop - p < 6) return 0;
  const long first = hex4(p + 2);
  if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) return 0;
  if (first < 0xD800 || first > 0xDBFF) return 6;
  if (stop - p < 12 || p[6] != '\\' || p[7] != 'u') return 0;
  const long second = hex4(p + 8);
  return second >= 0xDC00 && second <= 0xDFFF ? 12 : 0;
}

// The end of the run of `kind` from `start`, as far as the piece at hand goes. `head` is the
// first place, between two of the run's characters, after `head_bytes` of what the reader keeps
// of it (an escape is taken as one byte, the least it is kept as); `tail` one at least 80 and at
// most 216 bytes before the end (or null when the run is shorter).
struct RunScan {
  const unsigned char* end;
  const unsigned char* head = nullptr;
  const unsigned char* tail = nullptr;
};

RunScan scan_run(const unsigned char* p, const unsigned char* stop, JsonLexerInput::Run kind,
                 std::size_t head_bytes) {
  using Run = JsonLexerInput::Run;
  const unsigned char* const start = p;
  std::size_t escapes = 0;  // each kept as one byte of two
  RunScan scan{};
  // Places between characters at least 64 bytes apart; the third last is the tail.
  const unsigned char* marks[3] = {nullptr, nullptr, nullptr};
  const auto mark = [&] {
    if (scan.head == nullptr && static_cast<std::size_t>(p - start) - escapes >= head_bytes) {
      scan.head = p;
    }
    if (marks[0] == nullptr ? p - start >= 64 : p - marks[0] >= 64) {
      marks[2] = marks[1];
      marks[1] = marks[0];
      marks[0] = p;
    }
  };
  while (p != stop) {
    if (stop - p >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, sizeof word);
      const bool whole = kind == Run::string  ? plain_ascii_word(word)
                         : kind == Run::space ? word == kOnes * ' '
                                              : false;
      if (whole) {
        p += 8;
        mark();
        continue;
      }
    }
    const unsigned char byte = *p;
    if (kind == Run::space) {
      if (!is_space(byte)) break;
      ++p;
    } else if (kind == Run::digits) {
      if (!is_digit(byte)) break;
      ++p;
    } else if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      ++p;
    } else if (byte == '\\') {
      const std::size_t escape = escape_length(p, stop);
      if (escape == 0) break;
      p += escape;
      escapes += escape - 1;
    } else if (const std::size_t wide = byte >= 0x80 ? wide_character(p, stop) : 0) {
      p += wide;
    } else {
      break;
    }
    mark();
  }
  scan.end = p;
  scan.tail = marks[2];
  return scan;
}

}  // namespace

// The middle of a long run is not handed over: the reader finds no fault in it. Of a string or
// number, the first kShortenedStringHeadBytes as the reader keeps them are handed over, so the
// start of the string is exact; of every run at least 80 bytes at its end, so a fault after it
// has the same place and quote. A cut of white space holding line feeds starts after one, so
// the column after it is known. A number's digits are counted, kept or not (JsonNumberDigits).
void JsonLexerInput::enter_run(State& s, const char* start, Run run) {
  constexpr std::ptrdiff_t kLongRun = 1024;
  const auto* first = reinterpret_cast<const unsigned char*>(start);
  // The start of a string or number is handed over once; white space needs none. A run after
  // a piece boundary may start in the hex digits of a \u escape: the cut starts past them.
  const std::size_t head = run == Run::space ? 0 : s.token_cut ? 8 : kShortenedStringHeadBytes;
  const RunScan scan = scan_run(first, reinterpret_cast<const unsigned char*>(s.end), run, head);
  s.run_end = reinterpret_cast<const char*>(scan.end);
  if (scan.end - first < kLongRun || scan.head == nullptr || scan.tail == nullptr) return;
  const char* from = reinterpret_cast<const char*>(scan.head);
  const char* to = reinterpret_cast<const char*>(scan.tail);
  s.skip_lines = 0;
  if (run == Run::space) {
    const char* feed = static_cast<const char*>(std::memchr(from, '\n', to - from));
    if (feed != nullptr) {
      from = feed + 1;
      const std::string_view cut(from, to - from);
      s.skip_lines = static_cast<std::size_t>(std::count(cut.begin(), cut.end(), '\n'));
      if (s.skip_lines != 0) s.skip_column = cut.size() - 1 - cut.rfind('\n');
    }
  }
  if (to - from < 64) return;
  s.skip_from = from;
  s.skip_to = to;
  s.skip_run = run;
  if (run == Run::digits && s.place == State::Place::exponent &&
      std::any_of(from, to, [](char digit) { return digit != '0'; })) {
    s.number.start_run_with_one();
  }
}

namespace {

using nlohmann::json;

// Builds the value from the reader's events in one pass, refusing deep nesting and, when
// asked, a key its object already holds (the object being built is the set of keys seen).
class GuardedBuilder : public JsonSaxEvents<GuardedBuilder> {
 public:
  GuardedBuilder(json& root, JsonReadOptions options) : root_(root), options_(options) {}

  bool key(json::string_t& name) {
    auto& members = open_.back()->get_ref<json::object_t&>();
    // try_emplace leaves `name` alone when the key is there already.
    auto [slot, added] = members.try_emplace(std::move(name));
    if (!added && options_.refuse_duplicate_keys) {
      return refuse("duplicate key `" + quoted_text_piece(slot->first) + "`");
    }
    member_ = &slot->second;  // the last of two equal keys wins when they are allowed
    return true;
  }

  bool scalar(json value) {
    place(std::move(value));
    return true;
  }

  bool open(bool is_array) {
    if (open_.size() >= static_cast<std::size_t>(options_.max_depth)) {
      return refuse("recursion limit exceeded");
    }
    open_.push_back(place(is_array ? json::array() : json::object()));
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

 private:
  // Stores a value where the reader stands and answers where it went.
  json* place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      auto& items = parent.get_ref<json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    *member_ = std::move(value);
    return member_;
  }

  json& root_;
  JsonReadOptions options_;
  std::vector<json*> open_;  // containers being filled, innermost last
  json* member_ = nullptr;   // the member the next value of the innermost object goes to
};

}  // namespace

Result<nlohmann::json> parse_json(std::string_view text, JsonReadOptions options) {
  json value;
  GuardedBuilder builder(value, options);
  if (auto read = builder.read(text, {.refuse_byte_order_mark = options.refuse_byte_order_mark});
      !read) {
    return fail(read.error());
  }
  return value;
}

}  // namespace kestu
