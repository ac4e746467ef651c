#include "common/json_fast_read.h"

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "common/json_pruned_frames.h"

namespace kestu {

namespace {

using nlohmann::json;
namespace bj = boost::json;

// The parser's events turned into pruned reports through the frames the event reader's events
// drive too. A value the two readers could read apart, nesting past the limit and a lone scalar
// at the top make it stand aside.
class FastEvents {
 public:
  static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_array_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_key_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_string_size = std::numeric_limits<std::size_t>::max();

  FastEvents(const JsonShape& shape, int max_depth, JsonPrunedSink& sink)
      : frames_(shape, max_depth, sink) {}

  bool on_document_begin(bj::error_code&) { return true; }
  bool on_document_end(bj::error_code&) { return true; }
  bool on_array_begin(bj::error_code& ec) { return frames_.open(true) || stand_aside(ec); }
  bool on_array_end(std::size_t, bj::error_code&) { return close(); }
  bool on_object_begin(bj::error_code& ec) { return frames_.open(false) || stand_aside(ec); }
  bool on_object_end(std::size_t, bj::error_code&) { return close(); }

  // A string's pieces: kept only when it is reported.
  bool on_string_part(bj::string_view part, std::size_t, bj::error_code& ec) {
    if (!in_string_) {
      if (frames_.at_top()) return stand_aside(ec);
      in_string_ = true;
      string_shape_ = frames_.arrive();
      text_.clear();
    }
    if (string_shape_ != nullptr) keep_string_part(part);
    return true;
  }
  bool on_string(bj::string_view last, std::size_t, bj::error_code& ec) {
    if (!in_string_) {
      if (frames_.at_top()) return stand_aside(ec);
      frames_.report_text(frames_.arrive(), {last.data(), last.size()});
      return true;
    }
    in_string_ = false;
    if (string_shape_ != nullptr) {
      keep_string_part(last);
      frames_.report_text(string_shape_, text_);
    }
    text_.clear();
    return true;
  }

  bool on_key_part(bj::string_view part, std::size_t, bj::error_code&) {
    text_.append(part.data(), part.size());
    return true;
  }
  bool on_key(bj::string_view last, std::size_t, bj::error_code&) {
    std::string_view name(last.data(), last.size());
    if (!text_.empty()) {
      text_.append(name);
      name = text_;
    }
    frames_.key(name);
    text_.clear();
    return true;
  }

  // A number longer than this is left to the event reader, which need not keep all of it.
  static constexpr std::size_t kLongestNumber = 4096;

  bool on_number_part(bj::string_view part, bj::error_code& ec) {
    if (number_.size() + part.size() > kLongestNumber) return stand_aside(ec);
    number_.append(part.data(), part.size());
    return true;
  }
  // Integers typed as the event reader types them: one without a sign unsigned (so "0" is, and
  // "-0" is a signed 0), one with a sign signed.
  bool on_int64(std::int64_t value, bj::string_view last, bj::error_code& ec) {
    const bool negative = number_text(last).front() == '-';
    number_.clear();
    if (frames_.at_top()) return stand_aside(ec);
    if (const JsonShape* shape = frames_.arrive()) {
      frames_.report(shape, negative ? json(value) : json(static_cast<std::uint64_t>(value)));
    }
    return true;
  }
  bool on_uint64(std::uint64_t value, bj::string_view, bj::error_code& ec) {
    number_.clear();
    if (frames_.at_top()) return stand_aside(ec);
    frames_.report(frames_.arrive(), value);
    return true;
  }
  // A fraction, an exponent, or an integer past 64 bits: read from the text by the standard
  // library, rounded as the event reader's strtod rounds. Out of range either way is left to
  // the event reader, which refuses an overflow; a plain decimal of under 300 characters can be
  // neither, and is not read again where it is not reported.
  bool on_double(double, bj::string_view last, bj::error_code& ec) {
    const std::string_view text = number_text(last);
    if (frames_.at_top() || text.size() > kLongestNumber) return stand_aside(ec);
    const JsonShape* shape = frames_.arrive();
    const bool plain = text.size() < 300 && text.find_first_of("eE") == std::string_view::npos;
    if (shape != nullptr || !plain) {
      double read = 0;
      const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), read);
      if (fault != std::errc() || end != text.data() + text.size()) return stand_aside(ec);
      frames_.report(shape, read);
    }
    number_.clear();
    return true;
  }

  bool on_bool(bool truth, bj::error_code& ec) {
    if (frames_.at_top()) return stand_aside(ec);
    frames_.report(frames_.arrive(), truth);
    return true;
  }
  bool on_null(bj::error_code& ec) {
    if (frames_.at_top()) return stand_aside(ec);
    frames_.report(frames_.arrive(), nullptr);
    return true;
  }
  bool on_comment_part(bj::string_view, bj::error_code& ec) { return stand_aside(ec); }
  bool on_comment(bj::string_view, bj::error_code& ec) { return stand_aside(ec); }

 private:
  static bool stand_aside(bj::error_code& ec) {
    ec = bj::error::exception;
    return false;
  }

  // The number's whole text: the pieces before the last one, and the last.
  std::string_view number_text(bj::string_view last) {
    if (number_.empty()) return {last.data(), last.size()};
    number_.append(last.data(), last.size());
    return number_;
  }

  bool close() {
    frames_.close();
    return true;
  }

  // Appends a piece of a reported string, as far as the sink keeps it.
  void keep_string_part(bj::string_view part) {
    const std::size_t kept = frames_.kept_string_bytes();
    if (text_.size() >= kept) return;
    text_.append(part.data(), std::min(part.size(), kept - text_.size()));
  }

  JsonPrunedFrames frames_;
  bool in_string_ = false;  // within a string given in pieces
  const JsonShape* string_shape_ = nullptr;
  std::string text_;    // the string or key read so far
  std::string number_;  // the number's text read so far
};

bj::parse_options options(int max_depth) {
  bj::parse_options options;
  // The events' own limit answers first; the parser's only bounds its own stack.
  options.max_depth = static_cast<std::size_t>(std::max(max_depth, 0)) + 1;
  return options;
}

bool is_white_space(char c, bool padding) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || (padding && c == '\0');
}

}  // namespace

class JsonPrunedStream::Reader {
 public:
  Reader(const JsonShape& shape, int max_depth, JsonPrunedSink& sink)
      : parser_(options(max_depth), shape, max_depth, sink) {}

  bool write(std::string_view piece, bool padding) {
    if (failed_) return false;
    if (parser_.done()) return after_value(piece, padding);
    bj::error_code ec;
    const std::size_t read = parser_.write_some(true, piece.data(), piece.size(), ec);
    if (ec) return fail(ec, read);
    parsed_ += read;
    written_ += read;
    return read == piece.size() || after_value(piece.substr(read), padding);
  }

  bool finish() {
    if (failed_) return false;
    if (parser_.done()) return true;
    bj::error_code ec;
    parser_.write_some(false, nullptr, 0, ec);
    return !ec && parser_.done() ? true : fail(ec, 0);
  }

  const std::optional<std::uint64_t>& fault() const { return fault_; }

 private:
  // The parser stopped `read` bytes after those written before: at a fault of the text, unless
  // the events stood aside.
  bool fail(const bj::error_code& ec, std::size_t read) {
    if (ec != bj::error::exception) fault_ = written_ + read;
    failed_ = true;
    return false;
  }

  // Only white space (and padding, where allowed) may follow the value.
  bool after_value(std::string_view rest, bool padding) {
    for (const char c : rest) {
      if (!is_white_space(c, padding)) {
        fault_ = parsed_;
        failed_ = true;
        return false;
      }
    }
    written_ += rest.size();
    return true;
  }

  bj::basic_parser<FastEvents> parser_;
  bool failed_ = false;
  std::uint64_t written_ = 0;  // bytes of the text taken so far
  std::uint64_t parsed_ = 0;   // of them, those the parser read: the value and white space after it
  std::optional<std::uint64_t> fault_;
};

JsonPrunedStream::JsonPrunedStream(const JsonShape& shape, int max_depth, JsonPrunedSink& sink)
    : reader_(std::make_unique<Reader>(shape, max_depth, sink)) {}

JsonPrunedStream::~JsonPrunedStream() = default;

bool JsonPrunedStream::write(std::string_view piece, bool padding) {
  return reader_->write(piece, padding);
}

bool JsonPrunedStream::finish() { return reader_->finish(); }

std::optional<std::uint64_t> JsonPrunedStream::fault() const { return reader_->fault(); }

bool read_json_pruned_fast(std::string_view text, const JsonShape& shape, int max_depth,
                           JsonPrunedSink& sink) {
  JsonPrunedStream stream(shape, max_depth, sink);
  return stream.write(text) && stream.finish();
}

std::optional<json> parse_json_pruned_fast(std::string_view text, const JsonShape& shape,
                                           int max_depth) {
  JsonPrunedBuilder builder;
  if (!read_json_pruned_fast(text, shape, max_depth, builder)) return std::nullopt;
  return builder.take();
}

}  // namespace kestu
