// "plugin:window|<command>": queries and operations on the calling window, or on the window
// that args.label names.
#include <cmath>
#include <limits>
#include <string_view>

#include "shell/app.h"
#include "shell/geometry_json.h"
#include "shell/ipc.h"
#include "shell/shell_args.h"
#include "shell/shell_commands.h"

namespace shell {

namespace {

using Json = nlohmann::ordered_json;
using kestu::Result;

std::string text_of(const Json& value) { return value.dump(); }

// Turns a window query's result into the reply text: an error passes through unchanged, a value is
// written as JSON, so true becomes true and the string dark gets its quotes.
template <class T>
Result<std::string> answer(const Result<T>& value) {
  if (!value) return kestu::fail(value.error());
  return text_of(Json(*value));
}

// An operation that succeeds has no value to report, so the reply is the JSON null.
Result<std::string> answer(const kestu::Status& status) {
  if (!status) return kestu::fail(status.error());
  return std::string("null");
}

// Physical positions are whole pixels, so a fraction is rounded, halves away from zero: 10.5 gives
// 11 and -10.5 gives -11.
Result<int32_t> physical_coordinate(const nlohmann::json& value, std::string_view key,
                                    std::string_view command) {
  auto number = args::number(value, key, command);
  if (!number) return kestu::fail(number.error());
  const double rounded = std::round(*number);
  // Tested on the rounded double before the cast, since converting a double outside the int32_t
  // range is undefined. 2147483647.4 still passes; 2147483647.5 rounds up to 2147483648 and is
  // refused.
  if (rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max()) {
    return kestu::fail(args::invalid(key, command, "out of range"));
  }
  return static_cast<int32_t>(rounded);
}

// {value: {type: "Physical" | "Logical", ...}}
Result<std::pair<std::string, nlohmann::json>> typed_value(const ShellCall& call) {
  auto value = args::get(call.args, "value");
  // A missing value and one that is not an object get the same error; only after this test can
  // "type" be looked up in it.
  if (!value || !value->is_object()) {
    return kestu::fail(args::invalid("value", call.name, "expected {type, ...}"));
  }
  auto type = args::text(*value, "type", call.name);
  if (!type) return kestu::fail(type.error());
  // The comparison is case-sensitive. Refusing other names here lets set_position and set_size
  // take anything that is not "Physical" as logical.
  if (*type != "Physical" && *type != "Logical") {
    return kestu::fail(args::invalid("value", call.name,
                                     "unknown variant `" + *type +
                                         "`, expected `Physical` or "
                                         "`Logical`"));
  }
  return std::pair{*type, *value};
}

// Both coordinates are read before the window is touched, so a bad y never leaves it moved along x
// alone. Physical coordinates are rounded to whole pixels, while logical ones keep their fractions
// and go to a separate Window method.
Result<std::string> set_position(Window& window, const ShellCall& call) {
  auto value = typed_value(call);
  if (!value) return kestu::fail(value.error());
  const auto& [type, fields] = *value;
  if (type == "Physical") {
    auto x = physical_coordinate(fields, "x", call.name);
    if (!x) return kestu::fail(x.error());
    auto y = physical_coordinate(fields, "y", call.name);
    if (!y) return kestu::fail(y.error());
    return answer(window.set_position({*x, *y}));
  }
  auto x = args::number(fields, "x", call.name);
  if (!x) return kestu::fail(x.error());
  auto y = args::number(fields, "y", call.name);
  if (!y) return kestu::fail(y.error());
  return answer(window.set_logical_position({*x, *y}));
}

// Window::set_size takes logical sizes only, so a physical size is divided by the window's scale
// factor first: 1200 by 900 at a factor of 1.5 becomes 800 by 600. A logical size is divided by 1
// and passes unchanged.
Result<std::string> set_size(Window& window, const ShellCall& call) {
  auto value = typed_value(call);
  if (!value) return kestu::fail(value.error());
  const auto& [type, fields] = *value;
  auto width = args::number(fields, "width", call.name);
  if (!width) return kestu::fail(width.error());
  auto height = args::number(fields, "height", call.name);
  if (!height) return kestu::fail(height.error());
  // Zero is accepted. The test covers both types, as the division below never changes the sign.
  if (*width < 0 || *height < 0) {
    return kestu::fail(args::invalid("value", call.name, "a size cannot be negative"));
  }
  double scale = 1.0;
  if (type == "Physical") {
    auto factor = window.scale_factor();
    if (!factor) return kestu::fail(factor.error());
    // A factor of zero or less counts as 1, which keeps the division from giving an infinite or
    // negative size.
    scale = *factor > 0 ? *factor : 1.0;
  }
  return answer(window.set_size({*width / scale, *height / scale}));
}

// Answers with the first monitor in list order that contains the point, or null when none does,
// which is not an error.
Result<std::string> monitor_from_point(App& app, const ShellCall& call) {
  auto x = args::number(call.args, "x", call.name);
  if (!x) return kestu::fail(x.error());
  auto y = args::number(call.args, "y", call.name);
  if (!y) return kestu::fail(y.error());
  auto monitors = app.available_monitors();
  if (!monitors) return kestu::fail(monitors.error());
  for (const Monitor& m : *monitors) {
    // The left and top edges belong to the monitor, the right and bottom ones do not. With one at
    // x 0, 1920 wide, x 1919.5 is inside and 1920 falls to a neighbour starting there. The sums
    // are made in double, so a far position plus a large size cannot overflow an integer.
    if (*x >= m.position.x && *y >= m.position.y &&
        *x < static_cast<double>(m.position.x) + m.size.width &&
        *y < static_cast<double>(m.position.y) + m.size.height) {
      return text_of(to_json(m));
    }
  }
  return std::string("null");
}

}  // namespace

// Tests the names in a fixed order: screen commands first, then the lookup of the target window,
// then queries, configured attributes and operations. The screen commands return before the label
// is read, so they work even when no window matches it. A new command that uses the window belongs
// after the null check.
Result<std::string> run_window_command(App& app, const ShellCall& call) {
  const std::string_view name = call.name;
  // Commands about the screens rather than one window.
  if (name == "get_all_windows") return text_of(Json(app.window_labels()));
  if (name == "primary_monitor") {
    auto monitor = app.primary_monitor();
    if (!monitor) return kestu::fail(monitor.error());
    return text_of(to_json(*monitor));
  }
  if (name == "available_monitors") {
    auto monitors = app.available_monitors();
    if (!monitors) return kestu::fail(monitors.error());
    Json list = Json::array();
    for (const auto& m : *monitors) list.push_back(to_json(m));
    return text_of(list);
  }
  if (name == "monitor_from_point") return monitor_from_point(app, call);
  if (name == "cursor_position") {
    auto position = app.backend().cursor_position();
    if (!position) return kestu::fail(position.error());
    return text_of(to_json(*position));
  }

  // An absent label means the calling window, but an error from reading it ends the call instead
  // of falling back, so a bad label cannot act on the caller by accident.
  auto label = args::optional_text(call.args, "label", call.name);
  if (!label) return kestu::fail(label.error());
  const std::string target = label->value_or(call.window_label);
  Window* window = app.window(target);
  // Everything below dereferences the pointer. As this comes before the remaining names are
  // tested, an unknown command aimed at a missing window also reports "window not found".
  if (window == nullptr) return kestu::fail("window not found");

  if (name == "scale_factor") return answer(window->scale_factor());
  if (name == "inner_position" || name == "outer_position") {
    auto position = name == "inner_position" ? window->inner_position() : window->outer_position();
    if (!position) return kestu::fail(position.error());
    return text_of(to_json(*position));
  }
  if (name == "inner_size" || name == "outer_size") {
    auto size = name == "inner_size" ? window->inner_size() : window->outer_size();
    if (!size) return kestu::fail(size.error());
    return text_of(to_json(*size));
  }
  // The result holds an optional, so a failed query is an error, while a window on no monitor is a
  // successful answer that to_json receives as an empty optional.
  if (name == "current_monitor") {
    auto monitor = window->current_monitor();
    if (!monitor) return kestu::fail(monitor.error());
    return text_of(to_json(*monitor));
  }
  if (name == "is_minimized") return answer(window->is_minimized());
  if (name == "is_maximized") return answer(window->is_maximized());
  if (name == "is_focused") return answer(window->is_focused());
  if (name == "is_visible") return answer(window->is_visible());
  if (name == "is_fullscreen") return answer(window->is_fullscreen());
  if (name == "is_enabled") return answer(window->is_enabled());
  if (name == "is_always_on_top") return answer(window->is_always_on_top());
  if (name == "theme") return answer(window->theme());
  // Attributes the configuration fixes and nothing changes afterwards.
  const WindowConfig* config = app.window_config(target);
  if (name == "title" || name == "is_decorated" || name == "is_resizable" ||
      name == "is_maximizable" || name == "is_minimizable" || name == "is_closable") {
    // The configuration is looked up separately from the window, so it needs its own null check
    // before its fields are read.
    if (config == nullptr) return kestu::fail("window not found");
    if (name == "title") return text_of(Json(config->title));
    if (name == "is_decorated") return text_of(Json(config->decorations));
    if (name == "is_resizable") return text_of(Json(config->resizable));
    return std::string("true");  // every window can be maximized, minimized and closed
  }

  // From here on the commands act on the window, and their Status becomes null or the error text.
  if (name == "hide") return answer(window->hide());
  if (name == "show") return answer(window->show());
  if (name == "set_focus") return answer(window->set_focus());
  if (name == "unminimize") return answer(window->unminimize());
  if (name == "start_dragging") return answer(window->start_dragging());
  if (name == "internal_toggle_maximize") return answer(window->toggle_maximize());
  if (name == "set_always_on_top") {
    // The flag is read before the window is touched, so a bad value leaves the setting as it was.
    auto on = args::flag(call.args, "value", call.name);
    if (!on) return kestu::fail(on.error());
    return answer(window->set_always_on_top(*on));
  }
  if (name == "set_position") return set_position(*window, call);
  if (name == "set_size") return set_size(*window, call);
  // The error is built from call.command, not from the shorter name compared above.
  return kestu::fail(command_not_found(call.command));
}

}  // namespace shell
