// The store's commands as the pages reach them: by name, with camelCase arguments, answered as
// compact JSON.
#include <gtest/gtest.h>

#include "common/json_byte_lists.h"
#include "main/dispatcher.h"
#include "shell/invocation.h"
#include "store_app.h"
#include "store_fixture.h"

namespace {

using kestu::test::kFigureId;
using kestu::test::StoreApp;

// Runs the table entry directly, with no reply object, so the result comes back as a value. The
// args text must be valid JSON because parse throws on anything else. Each call also checks that
// the command is marked to run on main.
kestu::Result<std::string> call(StoreApp& app, std::string_view command, const char* args) {
  shell::Invocation invocation;
  invocation.app = &app;
  invocation.window_label = "main";
  invocation.command = std::string(command);
  invocation.args = nlohmann::json::parse(args);
  const auto* entry = kestu::find_command(command);
  if (entry == nullptr) return kestu::fail("not in the table");
  EXPECT_EQ(entry->runs, kestu::Runs::main);
  return entry->run(invocation);
}

TEST(StoreCommandTable, CommandsAnswerCompactJson) {
  StoreApp app;
  const auto record = kestu::test::sample_record(kFigureId, "2025-01-01T00:00:00.000Z");
  const auto folder = kestu::test::make_figure(app.store(), record);
  const std::string id_args = std::string(R"({"id":")") + kFigureId + "\"}";

  // The one stored figure comes back as an array of one element, its record written exactly as
  // custom_figure_record_json writes it.
  EXPECT_EQ(call(app, "list_custom_figures", "{}").value(),
            "[" + kestu::commands::custom_figure_record_json(record) + "]");
  EXPECT_EQ(call(app, "get_custom_model_path", id_args.c_str()).value(),
            nlohmann::json((folder / "model.glb").string()).dump());
  // No thumbnail has been saved yet, and that is answered with a JSON null, not with an error.
  EXPECT_EQ(call(app, "get_custom_thumbnail_path", id_args.c_str()).value(), "null");

  // 255, 216, 255 are the bytes FF D8 FF that begin a JPEG, which is why the record names
  // thumbnail.jpg below.
  const std::string thumbnail =
      std::string(R"({"id":")") + kFigureId + R"(","data":[255,216,255]})";
  const auto saved = call(app, "save_custom_figure_thumbnail", thumbnail.c_str());
  ASSERT_TRUE(saved.has_value()) << saved.error();
  EXPECT_TRUE(saved->ends_with(R"(,"thumbnailFile":"thumbnail.jpg"})")) << *saved;

  // The name has a space on each side and the configuration has b before a. The answer must hold
  // the trimmed name and the sorted keys.
  const std::string update = std::string(R"({"id":")") + kFigureId +
                             R"(","name":" N ","description":"","displayConfig":{"b":1,"a":2}})";
  const auto updated = call(app, "update_custom_figure_metadata", update.c_str());
  ASSERT_TRUE(updated.has_value()) << updated.error();
  EXPECT_NE(updated->find(R"("name":"N",)"), std::string::npos);
  EXPECT_NE(updated->find(R"("displayConfig":{"a":2,"b":1},)"), std::string::npos);

  EXPECT_EQ(call(app, "reveal_custom_figure", id_args.c_str()).value(), "null");
  // Deleting is repeatable: the second call finds no figure and still succeeds, but it adds no
  // event, so the count below is three and not four.
  EXPECT_EQ(call(app, "delete_custom_figure", id_args.c_str()).value(), "null");
  EXPECT_EQ(call(app, "delete_custom_figure", id_args.c_str()).value(), "null");
  EXPECT_EQ(app.events.size(), 3u);  // thumbnail, update, the first delete
}

TEST(StoreCommandTable, ThumbnailBytesPackedByTheMessageReaderAreAccepted) {
  StoreApp app;
  const auto folder = kestu::test::make_figure(app.store(), kestu::test::sample_record(kFigureId));
  const auto message = kestu::parse_json_with_byte_lists(
      std::string(R"({"cmd":"save_custom_figure_thumbnail","args":{"id":")") + kFigureId +
      R"(","data":[255,216,255,0]}})");
  ASSERT_TRUE(message.has_value());
  // Makes sure the reader did pack the list; otherwise the rest would just repeat the plain array
  // case of the test above.
  ASSERT_TRUE((*message)["args"]["data"].is_binary());
  shell::Invocation invocation;
  invocation.app = &app;
  invocation.command = "save_custom_figure_thumbnail";
  invocation.args = (*message)["args"];
  const auto saved = kestu::find_command(invocation.command)->run(invocation);
  ASSERT_TRUE(saved.has_value()) << saved.error();
  // The explicit length of 4 keeps the last zero byte, which a plain C string would lose.
  EXPECT_EQ(kestu::read_file(folder / "thumbnail.jpg").value(), std::string("\xFF\xD8\xFF\0", 4));

  // A packed list where another kind is expected reads as the list it was sent as.
  invocation.command = "delete_custom_figure";
  // The list is read as the argument of a command that wants a string. The error must call it a
  // sequence and not reveal that it was held as packed bytes.
  invocation.args = kestu::parse_json_with_byte_lists(R"({"a":{"id":[1,2]}})").value()["a"];
  EXPECT_EQ(kestu::find_command(invocation.command)->run(invocation).error(),
            "invalid args `id` for command `delete_custom_figure`: invalid type: sequence, "
            "expected a string");
}

TEST(StoreCommandTable, ArgumentsAreCheckedBeforeTheBodyRuns) {
  StoreApp app;
  EXPECT_EQ(call(app, "delete_custom_figure", "{}").error(),
            "invalid args `id` for command `delete_custom_figure`: command delete_custom_figure "
            "missing required key id");
  // 256 is one more than a byte can hold, so the list must be refused and not cut down to 0.
  const std::string bad_byte = std::string(R"({"id":")") + kFigureId + R"(","data":[256]})";
  EXPECT_FALSE(call(app, "save_custom_figure_thumbnail", bad_byte.c_str()).has_value());
  // Has all the arguments of the update but displayConfig, which has no default.
  const std::string no_config =
      std::string(R"({"id":")") + kFigureId + R"(","name":"n","description":""})";
  EXPECT_FALSE(call(app, "update_custom_figure_metadata", no_config.c_str()).has_value());
  EXPECT_FALSE(std::filesystem::exists(app.store()));  // no body ran
}

}  // namespace
