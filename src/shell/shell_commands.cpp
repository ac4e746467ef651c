/*
 * Routes an admitted plugin call to its handler and answers the page. Window, event and opener
 * commands run synchronously and return JSON text or an error, which run_shell_command() passes to
 * the reply in one place. Dialog calls take the whole call with them, because their answer comes
 * later.
 */
#include "shell/shell_commands.h"

#include "shell/app.h"
#include "shell/ipc.h"
#include "shell/shell_args.h"
#include "shell/url_scope.h"

namespace shell {

namespace {

// The event name is read before the command is chosen, so a call without it is refused for that
// even if the command is unknown. listen answers with the listener's id, which unlisten expects
// back as eventId.
kestu::Result<std::string> run_event_command(App& app, const ShellCall& call) {
  auto event = args::text(call.args, "event", call.name);
  if (!event) return kestu::fail(event.error());
  if (call.name == "listen") {
    auto channel = args::u32(call.args, "handler", call.name);
    if (!channel) return kestu::fail(channel.error());
    auto id = app.listen(call.window_label, *event, *channel);
    if (!id) return kestu::fail(id.error());
    return std::to_string(*id);
  }
  if (call.name == "unlisten") {
    auto id = args::u32(call.args, "eventId", call.name);
    if (!id) return kestu::fail(id.error());
    auto done = app.unlisten(call.window_label, *event, *id);
    if (!done) return kestu::fail(done.error());
    return std::string("null");
  }
  return kestu::fail(command_not_found(call.command));
}

kestu::Result<std::string> run_opener_command(App& app, const ShellCall& call) {
  if (call.name != "open_url") return kestu::fail(command_not_found(call.command));
  auto url = args::text(call.args, "url", call.name);
  if (!url) return kestu::fail(url.error());
  // An unscoped grant opens nothing: every grant of the opener names the scope it may use.
  const UrlScope* scope = call.grant != nullptr && call.grant->scope
                              ? app.context().acl.scope(*call.grant->scope)
                              : nullptr;
  const UrlScope empty;
  auto judged = judge_url(scope != nullptr ? *scope : empty, *url);
  if (!judged) return kestu::fail(judged.error());
  // What is opened is the value judge_url() returned, not the page's own text.
  auto opened = app.backend().open_url(*judged);
  if (!opened) return kestu::fail(opened.error());
  return std::string("null");
}

}  // namespace

void run_shell_command(App& app, ShellCall call) {
  // Returning here matters: the call has been moved from, and its reply belongs to the dialog
  // code.
  if (call.plugin == "dialog") return run_dialog_command(app, std::move(call));
  // This stands as the answer when no branch below matches, and it names the full command.
  kestu::Result<std::string> result = kestu::fail(command_not_found(call.command));
  if (call.plugin == "window") {
    result = run_window_command(app, call);
  } else if (call.plugin == "event") {
    result = run_event_command(app, call);
  } else if (call.plugin == "opener") {
    result = run_opener_command(app, call);
  }
  if (result) {
    call.reply->resolve(std::move(*result));
  } else {
    call.reply->reject(std::move(result.error()));
  }
}

}  // namespace shell
