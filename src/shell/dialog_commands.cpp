// "plugin:dialog|<command>": open and save file dialogs, message and question dialogs. The
// backend answers on the main thread once the user has chosen.
#include "shell/app.h"
#include "shell/ipc.h"
#include "shell/shell_args.h"
#include "shell/shell_commands.h"

namespace shell {

namespace {

using kestu::Result;

// The text of a successful result goes to resolve as it stands, so callers pass finished JSON: a
// quoted path, an array, true or null.
void answer(const std::shared_ptr<Reply>& reply, const Result<std::string>& result) {
  if (result) {
    reply->resolve(*result);
  } else {
    reply->reject(result.error());
  }
}

// Shared by open and save. It stops at the first option that cannot be read and returns that
// error, so no dialog opens on half-read options.
Result<FileDialogOptions> file_options(const ShellCall& call) {
  FileDialogOptions options;
  const auto given = args::get(call.args, "options");
  // Without "options" the defaults of FileDialogOptions stand, and the dialog still opens.
  if (!given) return options;
  if (!given->is_object())
    return kestu::fail(args::invalid("options", call.name, "expected a map"));
  const auto& o = *given;
  auto title = args::optional_text(o, "title", call.name);
  if (!title) return kestu::fail(title.error());
  options.title = title->value_or("");
  auto default_path = args::optional_text(o, "defaultPath", call.name);
  if (!default_path) return kestu::fail(default_path.error());
  // Stays an optional, unlike the title, whose absence becomes the empty string.
  options.default_path = *default_path;
  auto multiple = args::optional_flag(o, "multiple", call.name);
  if (!multiple) return kestu::fail(multiple.error());
  options.multiple = *multiple;
  auto directory = args::optional_flag(o, "directory", call.name);
  if (!directory) return kestu::fail(directory.error());
  options.directory = *directory;
  // The list may be missing, but one bad entry in it refuses the whole call.
  if (auto filters = args::get(o, "filters")) {
    if (!filters->is_array()) {
      return kestu::fail(args::invalid("filters", call.name, "expected a sequence"));
    }
    for (const auto& item : *filters) {
      FileFilter filter;
      auto name = args::text(item, "name", call.name);
      if (!name) return kestu::fail(name.error());
      filter.name = *name;
      const auto extensions = args::get(item, "extensions");
      if (!extensions || !extensions->is_array()) {
        return kestu::fail(args::invalid("extensions", call.name, "expected a sequence"));
      }
      for (const auto& extension : *extensions) {
        if (!extension.is_string()) {
          return kestu::fail(args::invalid("extensions", call.name, "expected strings"));
        }
        filter.extensions.push_back(extension.get<std::string>());
      }
      options.filters.push_back(std::move(filter));
    }
  }
  return options;
}

// Reads its values from the top level of the arguments, where file_options looks inside "options".
Result<MessageDialogOptions> message_options(const ShellCall& call) {
  MessageDialogOptions options;
  auto message = args::text(call.args, "message", call.name);
  if (!message) return kestu::fail(message.error());
  options.message = *message;
  for (auto [key, target] :
       {std::pair{"title", &options.title}, std::pair{"kind", &options.kind}}) {
    auto value = args::optional_text(call.args, key, call.name);
    if (!value) return kestu::fail(value.error());
    *target = value->value_or("");
  }
  // Covers an absent kind and an empty one alike.
  if (options.kind.empty()) options.kind = "info";
  // Both labels are read whatever the command, so a malformed cancelLabel fails a plain message
  // too, though its value is not used there.
  auto ok_label = args::optional_text(call.args, "okLabel", call.name);
  if (!ok_label) return kestu::fail(ok_label.error());
  auto cancel_label = args::optional_text(call.args, "cancelLabel", call.name);
  if (!cancel_label) return kestu::fail(cancel_label.error());
  // A message has one button; a question has two, Yes / No or OK / Cancel.
  if (call.name == "ask") {
    options.ok_label = ok_label->value_or("Yes");
    options.cancel_label = cancel_label->value_or("No");
  } else if (call.name == "confirm") {
    options.ok_label = ok_label->value_or("OK");
    options.cancel_label = cancel_label->value_or("Cancel");
  } else {
    // May stay unset. cancel_label is left unset as well, and that is what keeps the GTK dialog to
    // a single button.
    options.ok_label = *ok_label;
  }
  return options;
}

}  // namespace

// Starts a dialog and returns without waiting. Bad options and unknown commands are answered
// before it returns, the others from the backend's callback, so each branch has to return after
// its own answer or the reply would be answered again further down.
void run_dialog_command(App& app, ShellCall call) {
  // The callbacks run after `call` is gone, so each captures its own copy of this shared pointer.
  const auto reply = call.reply;
  if (call.name == "open") {
    auto options = file_options(call);
    if (!options) return answer(reply, kestu::fail(options.error()));
    // Copied out because `options` is a local that no longer exists when the user answers.
    const bool multiple = options->multiple;
    app.backend().open_file_dialog(
        call.window_label, *options,
        [reply, multiple](std::optional<std::vector<std::string>> paths) {
          // A dialog closed without a choice resolves with null; it is not an error. With
          // `multiple` the page gets an array even for one file, ["/a/b.glb"], otherwise the bare
          // string "/a/b.glb".
          if (!paths || paths->empty()) return answer(reply, std::string("null"));
          if (multiple) return answer(reply, nlohmann::json(*paths).dump());
          answer(reply, nlohmann::json(paths->front()).dump());
        });
    return;
  }
  if (call.name == "save") {
    auto options = file_options(call);
    if (!options) return answer(reply, kestu::fail(options.error()));
    app.backend().save_file_dialog(call.window_label, *options,
                                   [reply](std::optional<std::string> path) {
                                     answer(reply, path ? nlohmann::json(*path).dump() : "null");
                                   });
    return;
  }
  if (call.name == "message" || call.name == "ask" || call.name == "confirm") {
    auto options = message_options(call);
    if (!options) return answer(reply, kestu::fail(options.error()));
    // A message resolves with null however it was closed; ask and confirm resolve with true or
    // false.
    const bool question = call.name != "message";
    app.backend().message_dialog(call.window_label, *options, [reply, question](bool accepted) {
      answer(reply, question ? (accepted ? "true" : "false") : "null");
    });
    return;
  }
  answer(reply, kestu::fail(command_not_found(call.command)));
}

}  // namespace shell
