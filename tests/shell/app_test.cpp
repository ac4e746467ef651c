/*
 * Drives the whole shell through the headless backend: messages go in as a page would send them,
 * and the tests look at the answer and at the windows, dialogs, scripts and exit code it left
 * behind. Most tests share a fixture that starts the app on a scratch directory. Work for the main
 * thread waits in a queue until the backend is drained, and dialog answers are queued before the
 * call that uses them. The last tests leave the app unstarted and let run() do the starting.
 */
#include "shell/app.h"
#include "main/config.h"
#include "main/headless_app.h"

#include <gtest/gtest.h>

#include <string>

#include "support/asset_body.h"
#include "support/scratch_dir.h"

namespace {

using kestu::HeadlessApp;
using kestu::testing::ScratchDir;
using shell::headless::CallAnswer;

class AppTest : public ::testing::Test {
 protected:
  ScratchDir root;
  // Needs root for its paths, so it is declared after it. Members are destroyed in reverse order,
  // so the app also goes before the directory.
  HeadlessApp h{{.app_data_dir = root.path() / "data", .resource_dir = root.path() / "resources"}};

  // Expects success and returns the JSON text of the answer. On an error it records a failure
  // showing the error text and returns an empty string, so the test goes on.
  std::string ok(const CallAnswer& answer) {
    EXPECT_TRUE(answer.ok.has_value()) << answer.err.value_or("");
    return answer.ok.value_or("");
  }
  // The counterpart for calls that must fail: it returns the error text and shows the unexpected
  // answer otherwise.
  std::string err(const CallAnswer& answer) {
    EXPECT_TRUE(answer.err.has_value()) << answer.ok.value_or("");
    return answer.err.value_or("");
  }
  // Looks the window up on each call, so it also finds one rebuilt under the same label. The label
  // must name an open window, as the pointer is not checked.
  shell::headless::HeadlessWindow& window(const char* label) {
    return *h.backend().headless_window(label);
  }
};

TEST_F(AppTest, StartCreatesTheConfiguredWindowsInOrderWithTheirLabels) {
  ASSERT_TRUE(h.started().has_value());
  // The order is part of the check: "pet" is created before "main".
  EXPECT_EQ(h.app().window_labels(), (std::vector<std::string>{"pet", "main"}));
  // The label script has to be the first one, so that scripts after it can already read the label.
  EXPECT_EQ(window("pet").config().init_scripts.front(),
            "window.__KESTU_WINDOW_LABEL__ = \"pet\";");
  EXPECT_EQ(window("main").config().init_scripts.front(),
            "window.__KESTU_WINDOW_LABEL__ = \"main\";");
  EXPECT_TRUE(window("pet").state().always_on_top);
  // "main" comes up centred in the work area of the 1920 x 1080 screen.
  EXPECT_EQ(window("main").state().position, (shell::PhysicalPosition{360, 120}));
}

TEST_F(AppTest, EveryWindowGetsTheApplicationsIcon) {
  const auto icon = kestu::config::default_window_icon_rgba();
  for (const char* label : {"pet", "main"}) {
    EXPECT_EQ(window(label).config().icon_rgba, icon) << label;
    EXPECT_EQ(window(label).config().icon_size, kestu::config::kDefaultWindowIconSize) << label;
  }
  // A control panel rebuilt from code gets it too.
  ASSERT_TRUE(window("main").close().has_value());
  // Asked from "pet", since "main" was closed just before; the call creates it again.
  EXPECT_EQ(ok(h.call("pet", "show_main_window")), "null");
  EXPECT_EQ(window("main").config().icon_rgba, icon);
}

TEST_F(AppTest, MalformedMessagesAreAnsweredWithATextNeverACrash) {
  // The shape of the message is checked before the name. A name is echoed untouched, which is why
  // "exit_app " yields two spaces in the text. Names starting with "plugin:" go to the permission
  // check, so even a bare "plugin:" is refused there and not reported as unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"42", "invalid invoke message: expected an object"},
      {"[\"exit_app\"]", "invalid invoke message: expected an object"},
      {"null", "invalid invoke message: expected an object"},
      {"{}", "invalid invoke message: missing `cmd`"},
      {R"({"cmd":5})", "invalid invoke message: `cmd` must be a string"},
      {R"({"cmd":null,"args":{}})", "invalid invoke message: `cmd` must be a string"},
      {R"({"cmd":"Exit_app"})", "Command Exit_app not found"},
      {R"({"cmd":"exit_app "})", "Command exit_app  not found"},
      {R"({"cmd":""})", "Command  not found"},
      {R"({"cmd":"plugin:"})", "Command plugin: not allowed by ACL"},
      {R"({"cmd":"plugin:window|close"})", "Command plugin:window|close not allowed by ACL"},
  };
  for (const auto& [message, text] : cases) {
    EXPECT_EQ(err(h.call_message("main", message)), text) << message;
  }
  // Text that is no JSON, or nested without end, is refused by the reader.
  const std::string deep = R"({"cmd":"save_app_settings","args":{"settings":)" +
                           std::string(100000, '[') + std::string(100000, ']') + "}}";
  // The nested text has balanced brackets and would be valid JSON, so it is its depth that gets it
  // refused. Only the prefix is compared, because the rest is the reader's own wording.
  for (const std::string& message : {std::string(R"({"cmd":"exit_app","args":{)"), deep}) {
    EXPECT_TRUE(err(h.call_message("main", message)).starts_with("invalid invoke message: "));
  }
  // Several of the messages mention exit_app; none of them may have run it.
  EXPECT_FALSE(h.backend().exit_code().has_value());
}

TEST_F(AppTest, ApplicationCommandsNeedNoGrantButShellCommandsDo) {
  // The label "pet" has window commands granted but no dialog commands, while "other" below has no
  // grants at all.
  EXPECT_EQ(err(h.call("pet", "plugin:dialog|open", {{"options", nlohmann::json::object()}})),
            "Command plugin:dialog|open not allowed by ACL");
  EXPECT_EQ(err(h.call("other", "plugin:window|hide")),
            "Command plugin:window|hide not allowed by ACL");
  // Refused calls must have had no effect: nothing was hidden and no dialog was opened.
  EXPECT_TRUE(window("pet").state().visible);
  EXPECT_TRUE(h.backend().dialogs().empty());
  // A window of another label still reaches the application's own commands.
  EXPECT_EQ(ok(h.call("other", "exit_app")), "null");
  EXPECT_EQ(h.backend().exit_code(), std::optional<int>(0));
}

TEST_F(AppTest, WindowCommandsActOnTheCallerOrTheNamedWindow) {
  // Without a label the command acts on the window that sent it. Negative coordinates are valid,
  // as a window may lie partly off screen.
  EXPECT_EQ(ok(h.call("pet", "plugin:window|set_position",
                      {{"value", {{"type", "Physical"}, {"x", -40}, {"y", 12}}}})),
            "null");
  EXPECT_EQ(ok(h.call("pet", "plugin:window|outer_position")), R"({"x":-40,"y":12})");
  // Given in logical units; the scale is 1 here, so the physical size read back is 300 as well.
  EXPECT_EQ(ok(h.call("pet", "plugin:window|set_size",
                      {{"value", {{"type", "Logical"}, {"width", 300}, {"height", 300}}}})),
            "null");
  EXPECT_EQ(ok(h.call("pet", "plugin:window|inner_size")), R"({"width":300,"height":300})");
  // With a label the command acts on that window and not on the caller, which stays visible.
  EXPECT_EQ(ok(h.call("pet", "plugin:window|hide", {{"label", "main"}})), "null");
  EXPECT_FALSE(window("main").state().visible);
  EXPECT_TRUE(window("pet").state().visible);
  EXPECT_EQ(ok(h.call("pet", "plugin:window|start_dragging")), "null");
  // The headless window has nothing to drag and only counts the requests.
  EXPECT_EQ(window("pet").state().drags, 1);
  EXPECT_EQ(ok(h.call("main", "plugin:window|title")), R"("Vellicor")");
  EXPECT_EQ(ok(h.call("pet", "plugin:window|is_decorated")), "false");
  EXPECT_EQ(ok(h.call("pet", "plugin:window|is_resizable", {{"label", "main"}})), "true");
  // The permission check looks at the caller, so an unknown target gets past it and fails in the
  // lookup instead.
  EXPECT_EQ(err(h.call("pet", "plugin:window|show", {{"label", "nope"}})), "window not found");
  // A bad argument is reported with its name and the command's name without the plugin prefix.
  EXPECT_EQ(err(h.call("pet", "plugin:window|set_position", {{"value", {{"type", "Bogus"}}}})),
            "invalid args `value` for command `set_position`: unknown variant `Bogus`, expected "
            "`Physical` or `Logical`");
  EXPECT_EQ(err(h.call("pet", "plugin:window|set_always_on_top", {{"value", "yes"}})),
            "invalid args `value` for command `set_always_on_top`: invalid type: a string, "
            "expected a boolean");
}

TEST_F(AppTest, WindowStateQueriesAnswerWhatTheWindowIs) {
  // As configured: the display window stays on top, the control panel does not.
  EXPECT_EQ(ok(h.call("pet", "plugin:window|is_always_on_top")), "true");
  EXPECT_EQ(ok(h.call("main", "plugin:window|is_always_on_top")), "false");
  EXPECT_EQ(ok(h.call("pet", "plugin:window|set_always_on_top", {{"value", false}})), "null");
  // Asked from the other window, to show that the answer follows the named window and its changed
  // state, not the configured value.
  EXPECT_EQ(ok(h.call("main", "plugin:window|is_always_on_top", {{"label", "pet"}})), "false");

  EXPECT_EQ(ok(h.call("main", "plugin:window|is_fullscreen")), "false");
  EXPECT_EQ(ok(h.call("main", "plugin:window|is_enabled")), "true");
  EXPECT_EQ(ok(h.call("main", "plugin:window|theme")), R"("light")");
  // Changes the state behind the shell's back; the queries below must read it live and not repeat
  // an earlier answer.
  window("main").state().fullscreen = true;
  window("main").state().enabled = false;
  h.backend().set_theme("dark");
  EXPECT_EQ(ok(h.call("main", "plugin:window|is_fullscreen")), "true");
  EXPECT_EQ(ok(h.call("main", "plugin:window|is_enabled")), "false");
  EXPECT_EQ(ok(h.call("pet", "plugin:window|theme", {{"label", "main"}})), R"("dark")");

  // A window that is gone answers with the shell's text, not a value.
  ASSERT_TRUE(window("pet").close().has_value());
  for (const char* query : {"is_fullscreen", "is_enabled", "is_always_on_top", "theme"}) {
    // The question has to come from "main", because the window it asks about no longer exists.
    EXPECT_EQ(err(h.call("main", std::string("plugin:window|") + query, {{"label", "pet"}})),
              "window not found")
        << query;
  }
}

TEST_F(AppTest, MonitorsAreAnsweredWithTheirWorkAreas) {
  shell::Monitor left;
  left.name = "Left";
  left.size = {1920, 1080};
  left.work_area_size = {1920, 1040};
  shell::Monitor right;
  right.name = "Right";
  right.position = {1920, 0};
  right.size = {2560, 1440};
  right.scale_factor = 2;
  right.work_area_position = {1920, 25};
  right.work_area_size = {2560, 1415};
  // The second argument is the index of the primary screen, so "Right" is primary although it
  // comes second.
  h.backend().set_monitors({left, right}, 1);
  // Puts the window on the right screen, which begins at x = 1920. Current and primary monitor are
  // then the same one.
  ASSERT_TRUE(window("pet").set_position({2000, 100}).has_value());
  const std::string right_json =
      R"({"name":"Right","position":{"x":1920,"y":0},"size":{"width":2560,"height":1440},)"
      R"("scaleFactor":2.0,"workArea":{"position":{"x":1920,"y":25},"size":{"width":2560,"height":1415}}})";
  EXPECT_EQ(ok(h.call("pet", "plugin:window|current_monitor")), right_json);
  EXPECT_EQ(ok(h.call("pet", "plugin:window|primary_monitor")), right_json);
  EXPECT_EQ(ok(h.call("pet", "plugin:window|scale_factor")), "2.0");
  // On a screen of scale 2 the window's 288 x 360 logical pixels are 576 x 720 physical ones.
  EXPECT_EQ(ok(h.call("pet", "plugin:window|inner_size")), R"({"width":576,"height":720})");
  // The first 15 characters end just after the name, enough to tell which screen was picked.
  EXPECT_EQ(
      ok(h.call("pet", "plugin:window|monitor_from_point", {{"x", 5}, {"y", 5}})).substr(0, 15),
      R"({"name":"Left",)");
  // The point lies left of every screen, and the answer is null, not the nearest one.
  EXPECT_EQ(ok(h.call("pet", "plugin:window|monitor_from_point", {{"x", -5}, {"y", 5}})), "null");
}

TEST_F(AppTest, EventsReachEveryListeningWindowUntilUnlistened) {
  // The answer is the listener's id as JSON text. It is used as it stands in the expected script
  // and turned into a number for unlisten.
  const auto pet_id = ok(
      h.call("pet", "plugin:event|listen", {{"event", "custom-figures-changed"}, {"handler", 7}}));
  const auto main_id = ok(
      h.call("main", "plugin:event|listen", {{"event", "custom-figures-changed"}, {"handler", 3}}));
  // Listens to a different event, so it must add nothing to the script counts below.
  ok(h.call("main", "plugin:event|listen", {{"event", "other-event"}, {"handler", 4}}));
  ASSERT_TRUE(h.app().emit("custom-figures-changed", nullptr).has_value());
  ASSERT_EQ(h.backend().scripts("pet").size(), 1u);
  // A delivery is a script run in the window's page. The 7 is the handler the page passed to
  // listen, and the guard in front skips pages where the receiver is not there yet.
  EXPECT_EQ(h.backend().scripts("pet")[0],
            "window.__KESTU_IPC__ && window.__KESTU_IPC__.deliver(7, "
            "{\"event\":\"custom-figures-changed\",\"id\":" +
                pet_id + ",\"payload\":null});");
  ASSERT_EQ(h.backend().scripts("main").size(), 1u);

  // The listener is removed by its event name together with the id it was given.
  EXPECT_EQ(ok(h.call("pet", "plugin:event|unlisten",
                      {{"event", "custom-figures-changed"}, {"eventId", std::stoi(pet_id)}})),
            "null");
  ASSERT_TRUE(h.app().emit("custom-figures-changed", nullptr).has_value());
  // The count for "pet" stays at 1 after the second emit while that for "main" rises to 2, so only
  // the one listener was removed.
  EXPECT_EQ(h.backend().scripts("pet").size(), 1u);
  EXPECT_EQ(h.backend().scripts("main").size(), 2u);
  EXPECT_NE(h.backend().scripts("main")[1].find("\"id\":" + main_id), std::string::npos);

  // The space makes the name invalid; names are checked when a page starts to listen.
  EXPECT_EQ(err(h.call("main", "plugin:event|listen", {{"event", "bad event"}, {"handler", 1}})),
            "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  EXPECT_EQ(err(h.call("main", "plugin:event|listen", {{"event", "x"}, {"handler", "1"}})),
            "invalid args `handler` for command `listen`: invalid type: a string, expected u32");
}

TEST_F(AppTest, EmitFromAWorkerThreadIsDeliveredOnTheMainThread) {
  ok(h.call("pet", "plugin:event|listen", {{"event", "custom-figures-changed"}, {"handler", 1}}));
  // Joining first makes sure that the emit is over, so the empty script list below means it was
  // queued and not merely late.
  std::thread([&] { (void)h.app().emit("custom-figures-changed", nullptr); }).join();
  EXPECT_TRUE(h.backend().scripts("pet").empty());
  // Draining runs the queued work on this thread, which stands for the main thread, and the script
  // appears.
  h.backend().drain();
  EXPECT_EQ(h.backend().scripts("pet").size(), 1u);
}

TEST_F(AppTest, DialogsAnswerWithTheUsersChoice) {
  // Answers are queued beforehand and used up one per dialog, since no user is there to choose.
  h.backend().queue_open_answer(std::vector<std::string>{"/home/u/figure.glb"});
  const nlohmann::json filters = {{{"name", "GLB"}, {"extensions", {"glb"}}}};
  // One choice is allowed by default, so the answer is a single path; with "multiple" set, further
  // down, it is an array.
  EXPECT_EQ(ok(h.call("main", "plugin:dialog|open",
                      {{"options", {{"filters", filters}, {"title", "Pick"}}}})),
            R"("/home/u/figure.glb")");
  ASSERT_EQ(h.backend().dialogs().size(), 1u);
  EXPECT_EQ(h.backend().dialogs()[0].file.title, "Pick");
  EXPECT_EQ(h.backend().dialogs()[0].file.filters[0].extensions, std::vector<std::string>{"glb"});
  // The dialog belongs to the window that asked for it.
  EXPECT_EQ(h.backend().dialogs()[0].parent_label, "main");

  h.backend().queue_open_answer(std::vector<std::string>{"/a", "/b"});
  EXPECT_EQ(ok(h.call("main", "plugin:dialog|open", {{"options", {{"multiple", true}}}})),
            R"(["/a","/b"])");
  // Both queued answers are used up by now, which counts as a cancelled dialog and answers null.
  EXPECT_EQ(ok(h.call("main", "plugin:dialog|open", {{"options", nlohmann::json::object()}})),
            "null");
  h.backend().queue_save_answer("/home/u/Figure.kestufigure");
  EXPECT_EQ(ok(h.call("main", "plugin:dialog|save",
                      {{"options", {{"defaultPath", "Figure.kestufigure"}}}})),
            R"("/home/u/Figure.kestufigure")");

  h.backend().queue_message_answer(true);
  EXPECT_EQ(ok(h.call("main", "plugin:dialog|confirm", {{"message", "Delete?"}})), "true");
  EXPECT_EQ(h.backend().dialogs().back().message.cancel_label,
            std::optional<std::string>("Cancel"));
  // No answer is queued for this question either, and that reads as a refusal.
  EXPECT_EQ(ok(h.call("main", "plugin:dialog|ask", {{"message", "Sure?"}})), "false");
  EXPECT_EQ(ok(h.call("main", "plugin:dialog|message", {{"message", "Hi"}, {"kind", "error"}})),
            "null");
  // A plain message offers nothing to cancel, unlike confirm, and it answers null whatever was
  // pressed.
  EXPECT_FALSE(h.backend().dialogs().back().message.cancel_label.has_value());
  EXPECT_EQ(h.backend().dialogs().back().message.kind, "error");
  EXPECT_EQ(err(h.call("main", "plugin:dialog|confirm", nlohmann::json::object())),
            "invalid args `message` for command `confirm`: command confirm missing required key "
            "message");
}

TEST_F(AppTest, TheOpenerOpensOnlyAdmittedAddresses) {
  const std::string url =
      "https://" + std::string(KESTU_OFFICIAL_ASSET_HOST) + "/releases/macos/Vellicor-0.1.5.dmg";
  EXPECT_EQ(ok(h.call("main", "plugin:opener|open_url", {{"url", url}})), "null");
  EXPECT_EQ(h.backend().opened_urls(), std::vector<std::string>{url});
  const std::string other = "https://evil.example/releases/macos/x.dmg";
  // The window holds the grant here, so it is the address that is refused.
  EXPECT_EQ(err(h.call("main", "plugin:opener|open_url", {{"url", other}})),
            "Not allowed to open url " + other);
  // The other way round: the address is admitted, but "pet" lacks the grant for the command.
  EXPECT_EQ(err(h.call("pet", "plugin:opener|open_url", {{"url", url}})),
            "Command plugin:opener|open_url not allowed by ACL");
  // Still only the first address, so neither refused call reached the opener.
  EXPECT_EQ(h.backend().opened_urls().size(), 1u);
}

TEST_F(AppTest, CloseRequestsCloseUnlessAListenerDecides) {
  std::vector<std::string> seen;
  // Once a listener is registered, a close request no longer closes the window by itself; the
  // listener decides, and this one hides it.
  ASSERT_TRUE(h.app()
                  .listen_window_events("main",
                                        [&](const std::string& event) {
                                          seen.push_back(event);
                                          (void)h.app().window("main")->hide();
                                        })
                  .has_value());
  h.backend().request_close("main");
  EXPECT_EQ(seen, std::vector<std::string>{"close-requested"});
  ASSERT_NE(h.app().window("main"), nullptr);
  EXPECT_FALSE(window("main").state().visible);

  // Listening to an event from the page is not the same as listening to window events, so "pet"
  // still closes on request.
  ok(h.call("pet", "plugin:event|listen", {{"event", "e"}, {"handler", 1}}));
  h.backend().request_close("pet");
  EXPECT_EQ(h.app().window("pet"), nullptr);
  EXPECT_EQ(h.app().window_labels(), std::vector<std::string>{"main"});
  // The closed window's listeners went with it.
  ASSERT_TRUE(h.app().emit("e", nullptr).has_value());
  EXPECT_TRUE(h.backend().scripts("pet").empty());
}

TEST_F(AppTest, PageReadyTasksRunOnceForTheirWindowAndDelayedTasksWaitForTheirTime) {
  // The configured control panel's page waits for setup; the display window's does not.
  EXPECT_TRUE(window("pet").state().page_loading);
  EXPECT_FALSE(window("main").state().page_loading);
  // Starts the deferred page by hand, as setup would otherwise do.
  ASSERT_TRUE(window("main").load_page().has_value());
  EXPECT_TRUE(window("main").state().page_loading);

  int pet_ready = 0;
  int main_ready = 0;
  ASSERT_TRUE(h.app().when_page_ready("pet", [&] { ++pet_ready; }).has_value());
  ASSERT_TRUE(h.app().when_page_ready("main", [&] { ++main_ready; }).has_value());
  // An unknown label is an error at once; the task is not kept for a window that might come later.
  EXPECT_EQ(h.app().when_page_ready("nope", [] {}).error(), "window not found");
  h.backend().report_page_ready("pet");
  // The second report finds no task left, so the counter stays at 1.
  h.backend().report_page_ready("pet");
  EXPECT_EQ(pet_ready, 1);
  EXPECT_EQ(main_ready, 0);
  // A window's tasks go with it.
  ASSERT_TRUE(window("main").close().has_value());
  // The window was closed before its page was ready, and its task must not run even if a late
  // report comes in.
  h.backend().report_page_ready("main");
  EXPECT_EQ(main_ready, 0);

  int later = 0;
  ASSERT_TRUE(h.app().post_to_main_after(std::chrono::seconds(3), [&] { ++later; }).has_value());
  // Draining runs queued work but does not move time on, so the delayed task stays put.
  h.backend().drain();
  EXPECT_EQ(later, 0);
  // Answers how many delayed tasks came due, here the single one; it has run once the queue is
  // drained again.
  EXPECT_EQ(h.backend().pass_delays(), 1u);
  h.backend().drain();
  EXPECT_EQ(later, 1);
}

TEST_F(AppTest, AssetRequestsOfBothSchemesAreServed) {
  root.write("data/models/kestu9/model.glb", "glb");
  // Lies in the same data directory as the model but is refused with 403 below, so being inside
  // that directory is not enough to be served.
  root.write("data/app_settings.json", "{}");
  EXPECT_EQ(kestu::testing::asset_body(h.backend().request(
                "asset", (root.path() / "data/models/kestu9/model.glb").string())),
            "glb");
  // An open-ended range from byte 1: of the three bytes "glb" the last two come back, with status
  // 206 for partial content.
  const auto ranged = h.backend().request(
      "asset", (root.path() / "data/models/kestu9/model.glb").string(), "bytes=1-");
  EXPECT_EQ(ranged.status, 206);
  EXPECT_EQ(kestu::testing::asset_body(ranged), "lb");
  EXPECT_EQ(h.backend().request("asset", (root.path() / "data/app_settings.json").string()).status,
            403);
  // No page is embedded in this app: the app scheme has nothing to serve.
  EXPECT_EQ(h.backend().request("kestu", "/main").status, 404);
  // A scheme the app does not serve gets an ordinary 404 answer and not an error.
  EXPECT_EQ(h.backend().request("ftp", "/x").status, 404);
}

TEST(AppRun, ExitEndsTheLoopWithItsCodeAndReopenReachesTheRunEventHandler) {
  ScratchDir root;
  // Left unstarted, so that run() creates the windows itself.
  HeadlessApp h{{.app_data_dir = root.path(), .resource_dir = root.path(), .start = false}};
  int reopened = 0;
  h.app().set_run_event_handler([&](shell::App&, shell::RunEvent event) {
    if (event == shell::RunEvent::reopen) ++reopened;
  });
  // Posted before the loop exists and run once it turns. By then "main" has been created, so the
  // exit command has a window to come from.
  h.backend().post_to_main([&] {
    h.backend().reopen();
    (void)h.backend().invoke("main", R"({"cmd":"exit_app"})");
  });
  // Returns only because the posted task asked for the exit; the value is the exit code.
  EXPECT_EQ(h.app().run(), 0);
  EXPECT_EQ(reopened, 1);
  // Leaving the loop does not close the windows.
  EXPECT_EQ(h.app().window_labels(), (std::vector<std::string>{"pet", "main"}));
}

TEST(AppRun, ASetupFailureEndsTheApplicationWith101) {
  ScratchDir root;
  // Replaces the app's setup with one that fails at once.
  HeadlessApp h{{.app_data_dir = root.path(),
                 .resource_dir = root.path(),
                 .start = false,
                 .setup = [](shell::App&) -> kestu::Status { return kestu::fail("no tray"); }}};
  ::testing::internal::CaptureStderr();
  // The failure does not escape from run() but becomes its exit code.
  EXPECT_EQ(h.app().run(), 101);
  // The whole captured text is compared, so nothing else may be written to standard error on this
  // path.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Failed to setup app: no tray\n");
}

}  // namespace
