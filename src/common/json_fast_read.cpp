#include "common/json_fast_read.h"

#include <simdjson.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

namespace kestu {

namespace {

using nlohmann::json;
namespace ondemand = simdjson::ondemand;

static_assert(kJsonReadPadding >= simdjson::SIMDJSON_PADDING);

// Walks every value of the text, so that each is checked as the event reader checks it (the
// parser checks a value only when it is read; UTF-8 and control characters inside strings it
// checks for the whole text first), and reports what the shape selects, as the event reader's
// pruned read does. Any fault, and any value the two readers could read apart, gives up.
class FastWalk {
 public:
  FastWalk(JsonPrunedSink& sink, int max_depth) : sink_(sink), max_depth_(max_depth) {}

  bool root(ondemand::document& document, const JsonShape& shape) {
    ondemand::json_type type;
    if (document.type().get(type) != simdjson::SUCCESS || max_depth_ < 1) return false;
    // A lone scalar is left to the event reader: the parser checks what follows a scalar at
    // the top level its own way.
    bool read = false;
    if (type == ondemand::json_type::object) {
      ondemand::object object;
      read =
          document.get_object().get(object) == simdjson::SUCCESS && walk_object(object, &shape, 1);
    } else if (type == ondemand::json_type::array) {
      ondemand::array array;
      read = document.get_array().get(array) == simdjson::SUCCESS && walk_array(array, &shape, 1);
    }
    // Nothing may follow the value: the parser's place is then past the text's last token.
    return read && document.current_location().error() == simdjson::OUT_OF_BOUNDS;
  }

 private:
  // One value inside `level` containers; `shape` null when it is not reported.
  bool walk(ondemand::value& value, const JsonShape* shape, int level) {
    ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) return false;
    switch (type) {
      case ondemand::json_type::object: {
        ondemand::object object;
        if (level >= max_depth_ || value.get_object().get(object) != simdjson::SUCCESS) {
          return false;
        }
        return walk_object(object, shape, level + 1);
      }
      case ondemand::json_type::array: {
        ondemand::array array;
        if (level >= max_depth_ || value.get_array().get(array) != simdjson::SUCCESS) {
          return false;
        }
        return walk_array(array, shape, level + 1);
      }
      case ondemand::json_type::string:
        return walk_string(value, shape);
      case ondemand::json_type::number:
        return walk_number(value, shape);
      case ondemand::json_type::boolean: {
        bool truth = false;
        if (value.get_bool().get(truth) != simdjson::SUCCESS) return false;
        if (kept(shape)) report(shape, truth);
        return true;
      }
      case ondemand::json_type::null: {
        bool null = false;
        if (value.is_null().get(null) != simdjson::SUCCESS || !null) return false;
        if (kept(shape)) report(shape, nullptr);
        return true;
      }
    }
    return false;
  }

  // A value of another kind than its shape is reported as null, without its contents.
  static bool reported_as(const JsonShape* shape, JsonShape::Kind kind, JsonPrunedSink& sink) {
    if (shape == nullptr) return false;
    if (shape->kind == kind) return true;
    sink.value(nullptr);
    return false;
  }

  bool walk_object(ondemand::object& object, const JsonShape* shape, int level) {
    const bool reported = reported_as(shape, JsonShape::Kind::object, sink_);
    if (reported) sink_.begin_object();
    for (auto found : object) {
      ondemand::field field;
      std::string_view key;
      if (std::move(found).get(field) != simdjson::SUCCESS || !read_key(field, key)) return false;
      const JsonShape* member_shape = nullptr;
      if (reported) {
        if (const JsonShapeMember* wanted = shape->named(key)) {
          sink_.member(key);
          member_shape = &wanted->shape;
        }
      }
      if (!walk(field.value(), member_shape, level)) return false;
    }
    if (reported) sink_.end_object();
    return true;
  }

  bool walk_array(ondemand::array& array, const JsonShape* shape, int level) {
    const bool reported = reported_as(shape, JsonShape::Kind::array, sink_);
    const bool counting = reported && shape->counts_items();
    const JsonShape* item_shape = reported && !counting ? &shape->item.front() : nullptr;
    if (reported && !counting) sink_.begin_array();
    std::uint64_t items = 0;
    for (auto found : array) {
      ondemand::value item;
      if (std::move(found).get(item) != simdjson::SUCCESS || !walk(item, item_shape, level)) {
        return false;
      }
      ++items;
    }
    if (counting) {
      sink_.counted_array(items);
    } else if (reported) {
      sink_.end_array();
    }
    return true;
  }

  // A key without escapes is read in place; one with escapes is unescaped, which checks them.
  static bool read_key(ondemand::field& field, std::string_view& key) {
    const char* const start = field.key().raw();
    const char* end = start;
    while (*end != '"' && *end != '\\') ++end;
    if (*end == '"') {
      key = std::string_view(start, static_cast<std::size_t>(end - start));
      return true;
    }
    return field.unescaped_key().get(key) == simdjson::SUCCESS;
  }

  bool walk_string(ondemand::value& value, const JsonShape* shape) {
    // The string's token: its quotes and any white space up to the next token.
    const std::string_view token = value.raw_json_token();
    if (token.find('\\') != std::string_view::npos) {
      std::string_view text;
      if (value.get_string().get(text) != simdjson::SUCCESS) return false;
      if (kept(shape)) report(shape, std::string(text));
      return true;
    }
    ondemand::raw_json_string raw;
    if (value.get_raw_json_string().get(raw) != simdjson::SUCCESS) return false;
    if (kept(shape)) report(shape, std::string(token.substr(1, token.rfind('"') - 1)));
    return true;
  }

  // Numbers typed as the event reader types them: an integer without a sign is unsigned (so
  // "0" is, and "-0" is a signed 0), one with a sign signed. The parser checks the number's
  // form; a fraction or an exponent is read from the text by the standard library, rounded
  // as the event reader's strtod rounds (this build of the parser reads numbers of more than
  // 19 digits as 0).
  bool walk_number(ondemand::value& value, const JsonShape* shape) {
    const bool negative = value.is_negative();
    const std::string_view token = value.raw_json_token();
    ondemand::number number;
    if (value.get_number().get(number) != simdjson::SUCCESS) return false;
    if (!kept(shape)) return true;
    switch (number.get_number_type()) {
      case ondemand::number_type::floating_point_number: {
        double read = 0;
        const auto [end, fault] = std::from_chars(token.data(), token.data() + token.size(), read);
        // Out of range (either way) is left to the event reader.
        if (fault != std::errc()) return false;
        report(shape, read);
        return true;
      }
      case ondemand::number_type::signed_integer:
        if (negative) {
          report(shape, number.get_int64());
        } else {
          report(shape, static_cast<std::uint64_t>(number.get_int64()));
        }
        return true;
      case ondemand::number_type::unsigned_integer:
        report(shape, number.get_uint64());
        return true;
    }
    return false;
  }

  // Whether a scalar in this place is reported with its value.
  static bool kept(const JsonShape* shape) { return shape != nullptr; }

  void report(const JsonShape* shape, json scalar) {
    sink_.value(shape->kind == JsonShape::Kind::ignored ? json(nullptr) : std::move(scalar));
  }

  JsonPrunedSink& sink_;
  int max_depth_;
};

}  // namespace

bool read_json_pruned_fast(std::string_view text, const JsonShape& shape, int max_depth,
                           JsonPrunedSink& sink, std::size_t padding) {
  if (text.empty()) return false;
  std::string copy;
  simdjson::padded_string_view input(text.data(), text.size(), text.size() + padding);
  if (padding < simdjson::SIMDJSON_PADDING) {
    copy.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    copy.assign(text);
    input = simdjson::padded_string_view(copy);
  }
  ondemand::parser parser;
  ondemand::document document;
  if (parser.iterate(input).get(document) != simdjson::SUCCESS) return false;
  return FastWalk(sink, max_depth).root(document, shape);
}

std::optional<json> parse_json_pruned_fast(std::string_view text, const JsonShape& shape,
                                           int max_depth) {
  JsonPrunedBuilder builder;
  if (!read_json_pruned_fast(text, shape, max_depth, builder)) return std::nullopt;
  return builder.take();
}

}  // namespace kestu
