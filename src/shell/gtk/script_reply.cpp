#include "shell/gtk/script_reply.h"

#include "shell/gtk/main_thread.h"

namespace shell::gtk {

ScriptReply::ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(JSC_CONTEXT(g_object_ref(context))) {}

ScriptReply::~ScriptReply() {
  // A call must never hang in the page: a reply dropped unanswered is refused.
  if (reply_ != nullptr) answer(false, "the call was dropped without an answer");
}

void ScriptReply::resolve(std::string json) { answer(true, std::move(json)); }

void ScriptReply::reject(std::string error_text) { answer(false, std::move(error_text)); }

void ScriptReply::answer(bool ok, std::string text) {
  if (reply_ == nullptr) return;  // answered already
  WebKitScriptMessageReply* reply = reply_;
  JSCContext* context = context_;
  reply_ = nullptr;
  context_ = nullptr;
  run_on_main([reply, context, ok, text = std::move(text)] {
    if (ok) {
      // A JSON text never holds a raw NUL, so the C string carries it whole.
      JSCValue* value = jsc_value_new_string(context, text.c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, text.c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
}

}  // namespace shell::gtk
