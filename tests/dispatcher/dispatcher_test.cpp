/*
 * Checks how a command's JSON arguments become C++ parameters and how its result becomes the
 * answer text, mostly with small probe bodies in place of the real ones. A Call bundles a
 * temporary app, an invocation and a recording reply; dispatch_entry extracts the arguments, runs
 * the body and leaves the outcome in an Answer that the test still holds. Without task threads the
 * tests read that answer straight after dispatch. With them, the answer and the progress messages
 * wait until the test runs the work posted to the main thread. Exact names and exit_app are
 * checked against the real table through find_command and dispatch_command.
 */
#include "main/dispatcher.h"
#include "main/command_entry.h"
#include "shell/ipc.h"
#include "shell/task_threads.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "dispatcher/recording_reply.h"
#include "support/temp_app.h"

namespace kestu {

namespace {

using testing::Answer;
using testing::RecordingReply;
using testing::TempApp;
using namespace dispatch;

// Bodies with one argument of each kind; they answer what they received.
Result<nlohmann::json> probe_position(shell::AppHandle&, int32_t x, int32_t y) {
  // An array shows both values and their order, so swapped arguments would be noticed.
  return nlohmann::json::array({x, y});
}
Result<nlohmann::json> probe_text(shell::AppHandle&, const std::string& pet_id) {
  return nlohmann::json(pet_id);
}
// Returns the value whole, so an explicit null comes back as "null" and can be told from a missing
// key, which is an error.
Result<nlohmann::json> probe_json(shell::AppHandle&, nlohmann::json settings) { return settings; }
// A plain bool: a missing or null hideMain arrives as false.
Result<nlohmann::json> probe_flag(shell::AppHandle&, bool hide_main) {
  return nlohmann::json(hide_main);
}
// Answers the number of bytes received; [0,137,255] gives size 3.
Result<nlohmann::json> probe_bytes(shell::AppHandle&, std::string id, std::vector<uint8_t> data) {
  return nlohmann::json{{"id", id}, {"size", data.size()}};
}
// The pet id and the checksum are extracted but left unnamed, as the answer does not use them. A
// "-" marks an absent optional, so url "u" with no version and 7 bytes gives "u|-|7".
Result<std::string> probe_download(shell::AppHandle&, std::string, std::string url,
                                   std::optional<std::string> version, std::optional<std::string>,
                                   std::optional<uint64_t> bytes, shell::Channel progress) {
  // Sent before the return, so the message is posted ahead of the answer.
  progress.send({{"progress", 50}});
  return url + "|" + version.value_or("-") + "|" + (bytes ? std::to_string(*bytes) : "-");
}

// The probes borrow the names of real commands so that the expected error texts read as a page
// would see them. The argument kinds stand in the order of the body's parameters after the app
// handle, and each carries the JSON key it reads. Only the download probe is a task command.
constexpr CommandEntry kProbes[] = {
    main_command<&probe_position, I32<"x">, I32<"y">>("save_window_position"),
    main_command<&probe_text, Text<"petId">>("get_local_model_path"),
    main_command<&probe_json, Json<"settings">>("save_app_settings"),
    main_command<&probe_flag, OptionalBool<"hideMain">>("show_pet_window"),
    main_command<&probe_bytes, Text<"id">, Bytes<"data">>("save_custom_figure_thumbnail"),
    task_command<&probe_download, Text<"petId">, Text<"url">, OptionalText<"version">,
                 OptionalText<"expectedSha256">, OptionalU64<"expectedBytes">,
                 ChannelArg<"onProgress">>("download_model_asset"),
};

// The invocation keeps a pointer to app, so a Call has to stay where it was built until its
// command has been answered.
struct Call {
  TempApp app;
  shell::Invocation invocation;
  std::shared_ptr<Answer> answer = std::make_shared<Answer>();

  // The arguments are parsed as JSON, so a case must be valid JSON even where it is the wrong
  // shape, such as an array or null.
  Call(std::string command, const std::string& args_json, bool bytes = false) {
    invocation.app = &app;
    invocation.window_label = "main";
    invocation.command = std::move(command);
    invocation.args = nlohmann::json::parse(args_json);
    invocation.bytes_payload = bytes;
    // The reply shares the answer with the test, which can therefore read it after the reply
    // itself has been used up.
    invocation.reply = std::make_unique<RecordingReply>(answer);
  }
};

// Searches the probes alone, never the real table, so no real command body runs through it.
const CommandEntry& probe(std::string_view name) {
  for (const auto& entry : kProbes) {
    if (entry.name == name) return entry;
  }
  // A mistyped name ends the test with an exception, since there is no entry to return a reference
  // to.
  throw std::logic_error("no probe");
}

// Exactly one of ok and err is set. The test looks at ok first and builds a string from err when
// ok is null, so a case with neither would have no text to compare.
struct ArgCase {
  const char* command;
  const char* args;
  bool bytes_payload;
  const char* ok;   // answer, or nullptr
  const char* err;  // error text, or nullptr
};

class ArgumentExtraction : public ::testing::TestWithParam<ArgCase> {};

TEST_P(ArgumentExtraction, AnswersTheShellText) {
  const ArgCase& c = GetParam();
  Call call(c.command, c.args, c.bytes_payload);
  dispatch_entry(probe(c.command), call.invocation);
  // On a mismatch the recorded error is printed, which tells why a case that should succeed was
  // refused.
  if (c.ok != nullptr) {
    EXPECT_EQ(call.answer->ok, std::optional<std::string>(c.ok)) << call.answer->err.value_or("");
  } else {
    EXPECT_EQ(call.answer->err, std::optional<std::string>(c.err));
    EXPECT_FALSE(call.answer->ok.has_value());
  }
}

// Arguments are extracted from left to right and the first failure is the answer: with x null and
// y "bad" only x is named. Arguments that are not an object count as a missing key, and a bytes
// payload is an error even for an optional argument. The numbers sit on the edges: both i32 limits
// pass and one step beyond either is refused, 256 is one too many for a byte, and
// 18446744073709551615 is the largest u64. The channel number 99999999999 does not fit in 32 bits
// and gets the same text as a number that cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ArgumentExtraction,
    ::testing::Values(
        // text
        ArgCase{"get_local_model_path", R"({"petId":"kestu1","extra":1})", false, R"("kestu1")",
                nullptr},
        ArgCase{"get_local_model_path", "{}", false, nullptr,
                "invalid args `petId` for command `get_local_model_path`: command "
                "get_local_model_path missing required key petId"},
        ArgCase{"get_local_model_path", R"(["kestu1"])", false, nullptr,
                "invalid args `petId` for command `get_local_model_path`: command "
                "get_local_model_path missing required key petId"},
        ArgCase{"get_local_model_path", R"({"PetId":"kestu1"})", false, nullptr,
                "invalid args `petId` for command `get_local_model_path`: command "
                "get_local_model_path missing required key petId"},
        ArgCase{"get_local_model_path", R"({"petId":null})", false, nullptr,
                "invalid args `petId` for command `get_local_model_path`: invalid type: null, "
                "expected a string"},
        ArgCase{"get_local_model_path", R"({"petId":7})", false, nullptr,
                "invalid args `petId` for command `get_local_model_path`: invalid type: integer "
                "`7`, expected a string"},
        ArgCase{"get_local_model_path", "{}", true, nullptr,
                "invalid args `petId` for command `get_local_model_path`: command "
                "get_local_model_path expected a value for key petId but the IPC call used a "
                "bytes payload"},
        // signed 32-bit integers
        ArgCase{"save_window_position", R"({"x":-2147483648,"y":2147483647})", false,
                "[-2147483648,2147483647]", nullptr},
        ArgCase{"save_window_position", R"({"x":10.5,"y":1})", false, nullptr,
                "invalid args `x` for command `save_window_position`: invalid type: floating "
                "point `10.5`, expected i32"},
        ArgCase{"save_window_position", R"({"x":2147483648,"y":1})", false, nullptr,
                "invalid args `x` for command `save_window_position`: invalid value: integer "
                "`2147483648`, expected i32"},
        ArgCase{"save_window_position", R"({"x":-2147483649,"y":1})", false, nullptr,
                "invalid args `x` for command `save_window_position`: invalid value: integer "
                "`-2147483649`, expected i32"},
        ArgCase{"save_window_position", R"({"x":1,"y":"2"})", false, nullptr,
                "invalid args `y` for command `save_window_position`: invalid type: string "
                "\"2\", expected i32"},
        ArgCase{"save_window_position", R"({"x":null,"y":"bad"})", false, nullptr,
                "invalid args `x` for command `save_window_position`: invalid type: null, "
                "expected i32"},
        // JSON value: null is a value, absence is not
        ArgCase{"save_app_settings", R"({"settings":null})", false, "null", nullptr},
        ArgCase{"save_app_settings", R"({"settings":{"b":1,"a":[true]}})", false,
                R"({"a":[true],"b":1})", nullptr},
        ArgCase{"save_app_settings", "null", false, nullptr,
                "invalid args `settings` for command `save_app_settings`: command "
                "save_app_settings missing required key settings"},
        // optional boolean
        ArgCase{"show_pet_window", "{}", false, "false", nullptr},
        ArgCase{"show_pet_window", R"({"hideMain":null})", false, "false", nullptr},
        ArgCase{"show_pet_window", R"({"hideMain":true})", false, "true", nullptr},
        ArgCase{"show_pet_window", R"({"hideMain":"yes"})", false, nullptr,
                "invalid args `hideMain` for command `show_pet_window`: invalid type: string "
                "\"yes\", expected a boolean"},
        ArgCase{"show_pet_window", "{}", true, nullptr,
                "invalid args `hideMain` for command `show_pet_window`: command show_pet_window "
                "expected a value for key hideMain but the IPC call used a bytes payload"},
        // bytes
        ArgCase{"save_custom_figure_thumbnail", R"({"id":"a","data":[0,137,255]})", false,
                R"({"id":"a","size":3})", nullptr},
        ArgCase{"save_custom_figure_thumbnail", R"({"id":"a","data":[1,256]})", false, nullptr,
                "invalid args `data` for command `save_custom_figure_thumbnail`: invalid value: "
                "integer `256`, expected u8"},
        ArgCase{"save_custom_figure_thumbnail", R"({"id":"a","data":"iVBOR"})", false, nullptr,
                "invalid args `data` for command `save_custom_figure_thumbnail`: invalid type: "
                "string \"iVBOR\", expected a sequence"},
        ArgCase{"save_custom_figure_thumbnail", R"({"id":"a","data":null})", false, nullptr,
                "invalid args `data` for command `save_custom_figure_thumbnail`: invalid type: "
                "null, expected a sequence"},
        // optional unsigned 64-bit integer and the channel
        ArgCase{
            "download_model_asset",
            R"({"petId":"p","url":"u","expectedBytes":18446744073709551615,"onProgress":"__CHANNEL__:4"})",
            false, R"("u|-|18446744073709551615")", nullptr},
        ArgCase{"download_model_asset",
                R"({"petId":"p","url":"u","expectedBytes":-1,"onProgress":"__CHANNEL__:4"})", false,
                nullptr,
                "invalid args `expectedBytes` for command `download_model_asset`: invalid value: "
                "integer `-1`, expected u64"},
        ArgCase{"download_model_asset",
                R"({"petId":"p","url":"u","version":5,"onProgress":"__CHANNEL__:4"})", false,
                nullptr,
                "invalid args `version` for command `download_model_asset`: invalid type: "
                "integer `5`, expected a string"},
        ArgCase{"download_model_asset", R"({"petId":"p","url":"u"})", false, nullptr,
                "invalid args `onProgress` for command `download_model_asset`: command "
                "download_model_asset missing required key onProgress"},
        ArgCase{"download_model_asset", R"({"petId":"p","url":"u","onProgress":"__CHANNEL__:x"})",
                false, nullptr,
                "invalid channel value `__CHANNEL__:x`, expected a string in the `__CHANNEL__:ID` "
                "format"},
        ArgCase{"download_model_asset", R"({"petId":"p","url":"u","onProgress":"__CHANNEL__:"})",
                false, nullptr,
                "invalid channel value `__CHANNEL__:`, expected a string in the `__CHANNEL__:ID` "
                "format"},
        ArgCase{"download_model_asset",
                R"({"petId":"p","url":"u","onProgress":"__CHANNEL__:99999999999"})", false, nullptr,
                "invalid channel value `__CHANNEL__:99999999999`, expected a string in the "
                "`__CHANNEL__:ID` format"},
        ArgCase{"download_model_asset", R"({"petId":"p","url":"u","onProgress":4})", false, nullptr,
                "invalid args `onProgress` for command `download_model_asset`: invalid type: "
                "integer `4`, expected a string"}));

TEST(CommandTable, MatchesNamesExactly) {
  // Makes sure the real table has the name, or the near misses below would prove nothing.
  ASSERT_NE(find_command("exit_app"), nullptr);
  // Changes of case, spaces and a newline around the name, a name cut short, one with a letter too
  // many, the empty name and a command of the plugin form: each must miss.
  for (const char* name : {"Exit_app", "EXIT_APP", "exit_app ", " exit_app", "exit_ap", "",
                           "exit_app\n", "plugin:window|hide", "get_local_model_pathX"}) {
    EXPECT_EQ(find_command(name), nullptr) << name;
    Call call(name, "{}");
    // False means that the command was not taken, and the reply must then be untouched so that the
    // caller can still answer through it.
    EXPECT_FALSE(dispatch_command(call.invocation)) << name;
    EXPECT_FALSE(call.answer->ok || call.answer->err) << "an unknown name is the shell's to answer";
  }
  // Two spaces before "not": the first belongs to the name, which is repeated untrimmed.
  EXPECT_EQ(shell::command_not_found("exit_app "), "Command exit_app  not found");
}

TEST(CommandTable, ExitAppAsksTheLoopToEndWithZero) {
  Call call("exit_app", R"({"ignored":true})");
  // Uses the real entry, yet the test process goes on: the request to end is only recorded in the
  // temporary app as an exit code.
  ASSERT_TRUE(dispatch_command(call.invocation));
  EXPECT_EQ(call.answer->ok, std::optional<std::string>("null"));
  EXPECT_EQ(call.app.exit_code, std::optional<int>(0));
}

TEST(TaskCommands, RunOnTaskThreadsAndAnswerFromTheMainThread) {
  shell::TaskThreads tasks;
  Call call("download_model_asset",
            R"({"petId":"p","url":"https://x","version":"3","onProgress":"__CHANNEL__:12"})");
  // Setting this moves the body to another thread; the cases above leave it unset.
  call.invocation.tasks = &tasks;
  // Differs from the "main" that Call sets, so the check below proves that progress goes to the
  // calling window.
  call.invocation.window_label = "pet";
  const auto main_thread = std::this_thread::get_id();
  dispatch_entry(probe("download_model_asset"), call.invocation);
  // No race with the task: even if the body has already finished, its answer stays queued until
  // the posted work is run.
  EXPECT_FALSE(call.answer->ok.has_value() || call.answer->err.has_value());

  // The progress message and the answer are both posted to the main thread.
  ASSERT_TRUE(call.app.run_posted_until([&] { return call.answer->ok || call.answer->err; }));
  // The recorded thread is the one that delivered the answer, not the one that ran the body.
  EXPECT_EQ(call.answer->thread, main_thread);
  // Version "3" was given and expectedBytes was not, hence the "-" at the end.
  EXPECT_EQ(call.answer->ok, std::optional<std::string>(R"("https://x|3|-")"));
  // The wait ended with the answer, so the one progress message had been delivered by then.
  ASSERT_EQ(call.app.sent().size(), 1u);
  EXPECT_EQ(call.app.sent()[0].window, "pet");
  // The number after "__CHANNEL__:" in the argument.
  EXPECT_EQ(call.app.sent()[0].channel, 12u);
  EXPECT_EQ(call.app.sent()[0].message, nlohmann::json({{"progress", 50}}));
}

// The text is the one ArgumentExtraction expects without task threads; here it arrives only once
// the posted work is run.
TEST(TaskCommands, ExtractionFailuresAreAnsweredFromTheTaskToo) {
  shell::TaskThreads tasks;
  Call call("download_model_asset", R"({"petId":"p","url":"u","expectedBytes":-1})");
  call.invocation.tasks = &tasks;
  dispatch_entry(probe("download_model_asset"), call.invocation);
  // Waits for either outcome, so an unexpected success ends the wait and shows up in the
  // comparison below.
  ASSERT_TRUE(call.app.run_posted_until([&] { return call.answer->ok || call.answer->err; }));
  EXPECT_EQ(call.answer->err,
            std::optional<std::string>("invalid args `expectedBytes` for command "
                                       "`download_model_asset`: invalid value: integer `-1`, "
                                       "expected u64"));
}

// Records keep their field order, free-form values come out with sorted keys, and a text that
// is not UTF-8 is answered with the writer's own description.
struct Record {
  std::string id;
  std::string name;
};
// Name before id is neither the order of the struct nor that of the alphabet, so the expected text
// can only come from this function's order being kept.
nlohmann::ordered_json to_ordered_json(const Record& r) {
  nlohmann::ordered_json out;
  out["name"] = r.name;
  out["id"] = r.id;
  return out;
}
// The records are out of order as well: "b" must stay ahead of "a" in the answer.
Result<std::vector<Record>> list_records(shell::AppHandle&) {
  return std::vector<Record>{{"b", "B"}, {"a", "A"}};
}
// A success that holds no value, which is answered as null and not as an error.
Result<std::optional<std::string>> no_path(shell::AppHandle&) { return std::nullopt; }
// The byte 0xFF never occurs in valid UTF-8, so the body succeeds and the failure comes from
// writing its result as JSON.
Result<std::string> broken_text(shell::AppHandle&) { return std::string("\xff"); }
// The failure text must reach the page unchanged, with no prefix or quotes.
Status nothing(shell::AppHandle&) { return fail("it failed"); }

TEST(Answers, AreCompactJsonOrTheBodysText) {
  // Both fields are compared each time, so nullopt demands that this side was not answered at all.
  struct {
    CommandEntry entry;
    std::optional<std::string> ok;
    std::optional<std::string> err;
  } cases[] = {
      {main_command<&list_records>("list_records"),
       R"([{"name":"B","id":"b"},{"name":"A","id":"a"}])", std::nullopt},
      {main_command<&no_path>("no_path_"), "null", std::nullopt},
      {main_command<&nothing>("nothing_"), std::nullopt, "it failed"},
  };
  for (auto& c : cases) {
    Call call(std::string(c.entry.name), "{}");
    dispatch_entry(c.entry, call.invocation);
    EXPECT_EQ(call.answer->ok, c.ok) << c.entry.name;
    EXPECT_EQ(call.answer->err, c.err) << c.entry.name;
  }
  // Kept out of the table because only a part of the JSON library's message is compared, not its
  // whole wording.
  Call call("broken_text", "{}");
  dispatch_entry(main_command<&broken_text>("broken_text"), call.invocation);
  ASSERT_TRUE(call.answer->err.has_value());
  EXPECT_NE(call.answer->err->find("invalid UTF-8"), std::string::npos) << *call.answer->err;
}

}  // namespace

}  // namespace kestu
