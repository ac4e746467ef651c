#include "common/json_text.h"

#include "common/utf8.h"

#include <set>
#include <vector>

namespace kestu {

std::string to_compact_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string json_error_text(const std::exception& error) {
  std::string_view text = error.what();
  if (text.starts_with("[json.exception.")) {
    const auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  // The description quotes the bytes last read, which need not be UTF-8; it is shown as text.
  return utf8_lossy(text);
}

namespace {

struct ReadRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

Result<nlohmann::json> parse_json(std::string_view text, JsonReadOptions options) {
  using nlohmann::json;
  // Keys seen so far in each object being read, innermost last.
  std::vector<std::set<std::string>> open_objects;
  int depth = 0;
  const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (++depth > options.max_depth) throw ReadRefused("recursion limit exceeded");
        if (event == json::parse_event_t::object_start && options.refuse_duplicate_keys) {
          open_objects.emplace_back();
        }
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        --depth;
        if (event == json::parse_event_t::object_end && options.refuse_duplicate_keys) {
          open_objects.pop_back();
        }
        break;
      case json::parse_event_t::key:
        if (options.refuse_duplicate_keys &&
            !open_objects.back().insert(parsed.get<std::string>()).second) {
          throw ReadRefused("duplicate key `" + parsed.get<std::string>() + "`");
        }
        break;
      case json::parse_event_t::value:
        break;
    }
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/true,
                       /*ignore_comments=*/false);
  } catch (const ReadRefused& refused) {
    return fail(refused.what());
  } catch (const json::exception& error) {
    return fail(json_error_text(error));
  }
}

}  // namespace kestu
