#pragma once
// The answer to one call of a page, kept until the App answers it (possibly much later, e.g.
// when a download finishes).
#include <webkit2/webkit2.h>

#include "shell/backend.h"

namespace shell::gtk {

class ScriptReply final : public Reply {
 public:
  // Takes its own references to the reply and to the page's script context.
  ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context);
  ~ScriptReply() override;
  ScriptReply(const ScriptReply&) = delete;
  ScriptReply& operator=(const ScriptReply&) = delete;

  // Both may be called from any thread; the page is answered from the main thread.
  void resolve(std::string json) override;
  void reject(std::string error_text) override;

 private:
  // Hands the references over to a task on the main thread, which answers and drops them.
  void answer(bool ok, std::string text);
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

}  // namespace shell::gtk
