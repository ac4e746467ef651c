#include "common/json_resume_point.h"

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "common/json_sax.h"

namespace kestu {

namespace {

namespace bj = boost::json;

// How far before a fault the text is read a byte at a time, which shows where each token ends.
constexpr std::uint64_t kReadByteByByte = 4096;

// The line feeds in the bytes counted, and the bytes after the last.
struct LinePlace {
  std::uint64_t lines = 0;
  std::uint64_t columns = 0;

  void add(std::string_view bytes) {
    const std::size_t last = bytes.rfind('\n');
    if (last == std::string_view::npos) {
      columns += bytes.size();
      return;
    }
    lines += static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    columns = bytes.size() - last - 1;
  }
};

// The parser's events as far as they tell where a reader stands: the containers open and the
// last token to end.
class PlaceEvents {
 public:
  static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_array_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_key_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_string_size = std::numeric_limits<std::size_t>::max();

  enum class Last { opened, value, key };

  bool on_document_begin(bj::error_code&) { return true; }
  bool on_document_end(bj::error_code&) { return true; }
  bool on_array_begin(bj::error_code&) { return opened(false); }
  bool on_array_end(std::size_t, bj::error_code&) { return closed(); }
  bool on_object_begin(bj::error_code&) { return opened(true); }
  bool on_object_end(std::size_t, bj::error_code&) { return closed(); }
  bool on_string_part(bj::string_view, std::size_t, bj::error_code&) { return true; }
  bool on_string(bj::string_view, std::size_t, bj::error_code&) { return ended(Last::value); }
  bool on_key_part(bj::string_view, std::size_t, bj::error_code&) { return true; }
  bool on_key(bj::string_view, std::size_t, bj::error_code&) { return ended(Last::key); }
  bool on_number_part(bj::string_view, bj::error_code&) { return true; }
  bool on_int64(std::int64_t, bj::string_view, bj::error_code&) { return number_ended(); }
  bool on_uint64(std::uint64_t, bj::string_view, bj::error_code&) { return number_ended(); }
  bool on_double(double, bj::string_view, bj::error_code&) { return number_ended(); }
  bool on_bool(bool, bj::error_code&) { return ended(Last::value); }
  bool on_null(bj::error_code&) { return ended(Last::value); }
  bool on_comment_part(bj::string_view, bj::error_code&) { return true; }
  bool on_comment(bj::string_view, bj::error_code&) { return true; }

  // Whether a token ended in the bytes given since the last call.
  bool take_ended() { return std::exchange(ended_, false); }
  // Whether the last token to end was a number: the parser sees its end only at the byte after
  // it, which belongs to what follows.
  bool last_was_number() const { return number_; }

  // A text that leaves the event reader where the tokens read so far do.
  std::string stand_in() const {
    if (open_.empty()) return "null";  // the value has ended
    std::string text;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const bool object = open_[i];
      text += object ? '{' : '[';
      if (i + 1 < open_.size()) {
        if (object) text += "\"\":";  // the key of the container open within it
      } else if (last_ == Last::key) {
        text += "\"\"";
      } else if (last_ == Last::value) {
        text += object ? "\"\":null" : "null";
      }
    }
    return text;
  }

 private:
  bool opened(bool object) {
    open_.push_back(object);
    return ended(Last::opened);
  }
  bool closed() {
    open_.pop_back();
    return ended(Last::value);
  }
  bool number_ended() {
    ended(Last::value);
    number_ = true;
    return true;
  }
  bool ended(Last last) {
    last_ = last;
    ended_ = true;
    number_ = false;
    return true;
  }

  std::vector<bool> open_;  // the containers open, innermost last; true for an object
  Last last_ = Last::value;
  bool ended_ = false;
  bool number_ = false;
};

bj::parse_options unlimited() {
  bj::parse_options options;
  // The text up to the fault was read once within the limit; only the parser's stack grows.
  options.max_depth = std::numeric_limits<std::size_t>::max();
  return options;
}

bool separates_tokens(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == ',' || byte == ':';
}

// Whether a byte that starts a token starts a string or a number: the event reader quotes a
// fault from the start of the last of those.
bool starts_quote(char byte) { return byte == '"' || byte == '-' || (byte >= '0' && byte <= '9'); }

// The stretches read a byte at a time, in order: the last few KiB before the fault, and a
// few hundred bytes at some distances before it, where a token may end when none ends in the
// last few KiB (a long run of white space, or a long string or number, up to the fault).
std::vector<std::pair<std::uint64_t, std::uint64_t>> byte_by_byte(std::uint64_t fault) {
  constexpr std::uint64_t kProbe = 512;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> stretches;
  for (const std::uint64_t distance : {8u << 20, 1u << 20, 64u << 10}) {
    if (fault >= distance + kProbe) {
      stretches.emplace_back(fault - distance - kProbe, fault - distance);
    }
  }
  stretches.emplace_back(fault > kReadByteByByte ? fault - kReadByteByByte : 0, fault + 1);
  return stretches;
}

}  // namespace

std::optional<JsonResumePoint> find_json_resume_point(JsonTextPieces& text, std::uint64_t fault) {
  // A fault at least this far after the point is quoted the same whatever stands before it.
  constexpr std::uint64_t kQuoteMargin = 256;
  text.rewind();
  bj::basic_parser<PlaceEvents> parser(unlimited());
  PlaceEvents& events = parser.handler();
  const auto stretches = byte_by_byte(fault);
  auto stretch = stretches.begin();
  std::optional<JsonResumePoint> last;          // the end of the last token seen to end
  std::optional<JsonResumePoint> before_quote;  // `last` where the last string or number began
  std::optional<JsonResumePoint> far_enough;    // the last point kQuoteMargin before the fault
  bool between_tokens = stretch->first == 0;    // unknown after bytes read at once
  LinePlace place;
  std::uint64_t at = 0;
  bool stopped = false;  // at the fault, or past the last stretch
  for (std::string_view piece = text.next(); !piece.empty() && !stopped; piece = text.next()) {
    while (!piece.empty() && !stopped) {
      if (at >= stretch->second) {
        stopped = ++stretch == stretches.end();
        between_tokens = false;
        continue;
      }
      if (at < stretch->first) {
        const std::string_view bulk =
            piece.substr(0, std::min<std::uint64_t>(piece.size(), stretch->first - at));
        bj::error_code ec;
        parser.write_some(true, bulk.data(), bulk.size(), ec);
        if (ec) return std::nullopt;  // not the text the fast reader read
        place.add(bulk);
        at += bulk.size();
        piece.remove_prefix(bulk.size());
        events.take_ended();
        continue;
      }
      const char& byte = piece.front();
      piece.remove_prefix(1);
      const LinePlace before = place;
      place.add({&byte, 1});
      bj::error_code ec;
      parser.write_some(true, &byte, 1, ec);
      bool starts_token = between_tokens && !separates_tokens(byte);
      if (events.take_ended()) {
        const bool number = events.last_was_number();
        const LinePlace& there = number ? before : place;
        last = JsonResumePoint{.offset = number ? at : at + 1,
                               .stand_in = events.stand_in(),
                               .lines = there.lines,
                               .columns = there.columns};
        if (last->offset + kQuoteMargin <= fault) far_enough = last;
        // A number ends at the byte after it, which may start the next token.
        starts_token = number && !separates_tokens(byte);
        between_tokens = !starts_token;
      } else if (starts_token) {
        between_tokens = false;
      }
      if (starts_token && starts_quote(byte)) before_quote = last;
      ++at;
      stopped = static_cast<bool>(ec);  // the fault
    }
  }
  if (before_quote && (!far_enough || before_quote->offset > far_enough->offset)) {
    return before_quote;
  }
  return far_enough;
}

}  // namespace kestu
