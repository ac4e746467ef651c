// The real table, reached as a page reaches it: through the App on the headless backend.
#include "main/headless_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "custom_figures/store_fixture.h"
#include "main/dispatcher_args.h"
#include "support/scratch_dir.h"

namespace {

using kestu::testing::ScratchDir;

// The app's data directory is a child of the scratch root that the fixture does not create, so a
// test can tell from its existence whether a command wrote anything.
class CommandTableTest : public ::testing::Test {
 protected:
  ScratchDir root;
  // Must follow root, from which both paths are built.
  kestu::HeadlessApp h{{.app_data_dir = root.path() / "data", .resource_dir = root.path() / "res"}};
};

TEST_F(CommandTableTest, ArgumentFailuresOfRealCommandsUseTheShellTexts) {
  // Whole messages instead of command and arguments, so that the first case can leave out "args"
  // altogether; that reads as a missing key, not as a broken message. 2147483648 is one above the
  // largest i32. A malformed channel has a text of its own, without the "invalid args" opening.
  const std::pair<nlohmann::json, const char*> cases[] = {
      {{{"cmd", "get_local_model_path"}},
       "invalid args `petId` for command `get_local_model_path`: command get_local_model_path "
       "missing required key petId"},
      {{{"cmd", "save_window_position"}, {"args", {{"x", 10.5}, {"y", 0}}}},
       "invalid args `x` for command `save_window_position`: invalid type: floating point "
       "`10.5`, expected i32"},
      {{{"cmd", "save_window_position"}, {"args", {{"x", 2147483648u}, {"y", 0}}}},
       "invalid args `x` for command `save_window_position`: invalid value: integer "
       "`2147483648`, expected i32"},
      {{{"cmd", "show_pet_window"}, {"args", {{"hideMain", "yes"}}}},
       "invalid args `hideMain` for command `show_pet_window`: invalid type: string \"yes\", "
       "expected a boolean"},
      {{{"cmd", "download_model_asset"},
        {"args",
         {{"petId", "kestu9"},
          {"url", "https://example.invalid/m.glb"},
          {"expectedBytes", -1},
          {"onProgress", "__CHANNEL__:1"}}}},
       "invalid args `expectedBytes` for command `download_model_asset`: invalid value: integer "
       "`-1`, expected u64"},
      {{{"cmd", "download_model_asset"},
        {"args", {{"petId", "kestu9"}, {"url", "https://x/m.glb"}, {"onProgress", "7"}}}},
       "invalid channel value `7`, expected a string in the `__CHANNEL__:ID` format"},
  };
  for (const auto& [message, text] : cases) {
    const auto answer = h.call_message("main", message.dump());
    EXPECT_EQ(answer.err, std::optional<std::string>(text)) << message.dump();
  }
  // A failed extraction runs no body: nothing was created.
  EXPECT_FALSE(std::filesystem::exists(root.path() / "data"));
}

TEST_F(CommandTableTest, ExtraKeysAreIgnoredAndNamesMatchExactly) {
  // The answer is null because nothing has been saved in this fresh directory.
  EXPECT_EQ(h.call("pet", "load_app_settings", {{"unused", 1}}).ok,
            std::optional<std::string>("null"));
  // Wrong case, a trailing space and hyphens: names are neither folded nor trimmed, and the error
  // repeats the name as it was sent, space included.
  for (const char* name : {"Load_app_settings", "load_app_settings ", "load-app-settings"}) {
    EXPECT_EQ(h.call("main", name).err, "Command " + std::string(name) + " not found");
  }
}

// Every argument that names a file or becomes part of a path is refused when it holds a NUL:
// the system would read the path only up to it, while the extension and id checks read on.
TEST_F(CommandTableTest, TextThatNamesAFileIsRefusedWhenItHoldsANul) {
  using nlohmann::json;
  using namespace std::string_literals;
  const auto data = root.path() / "data";
  // A figure that really exists under the id, so the cases below cannot fail merely because it is
  // missing.
  const auto figure = kestu::test::make_figure(data / "custom-models",
                                               kestu::test::sample_record(kestu::test::kFigureId));
  const std::string id = kestu::test::kFigureId;
  const std::string op = "0f8fad5b-d9cb-469f-a165-70867728950e";
  // With "\0.glb" appended the text ends in .glb, yet a system call would stop at the NUL and open
  // notes.txt.
  const std::string notes = root.write("notes.txt", "private notes, not a model").string();
  // The file an export to "run.sh\0.kestufigure" would create if the path were cut at the NUL; it
  // must not exist at the end.
  const std::string run_sh = (root.path() / "run.sh").string();
  // A JSON object, so the display configuration gives no other ground for refusal.
  const json display = {{"display_scale", 1}};

  // The key is the argument that holds the NUL and that the error must name. It is stored apart
  // from args because export_custom_figure_package appears twice, once for each of its two path
  // arguments.
  struct Case {
    const char* command;
    const char* key;
    json args;
  };
  // The s suffix is essential: a std::string literal keeps its full length, while a plain literal
  // would be cut at the NUL and the case would test nothing. For example "kestu1\0x"s has eight
  // characters, and id + "\0"s is one longer than the id. A new command that takes a file name or
  // an id used in a path belongs in this table.
  const Case cases[] = {
      {"get_local_model_path", "petId", {{"petId", "kestu1\0x"s}}},
      {"get_bundled_model_path", "petId", {{"petId", "kestu1\0x"s}}},
      {"download_model_asset",
       "petId",
       {{"petId", "kestu1\0x"s},
        {"url", "https://example.invalid/m.glb"},
        {"onProgress", "__CHANNEL__:1"}}},
      {"get_bundled_audio_path", "trackId", {{"trackId", "track-01.mp3\0x"s}}},
      {"inspect_custom_model_source", "sourcePath", {{"sourcePath", notes + "\0.glb"s}}},
      {"import_custom_model", "sourcePath", {{"sourcePath", notes + "\0.glb"s}}},
      {"cancel_custom_model_import", "operationId", {{"operationId", op + "\0"s}}},
      {"save_custom_figure_metadata",
       "operationId",
       {{"operationId", op + "\0"s},
        {"name", "N"},
        {"description", ""},
        {"displayConfig", display}}},
      {"update_custom_figure_metadata",
       "id",
       {{"id", id + "\0"s}, {"name", "N"}, {"description", ""}, {"displayConfig", display}}},
      {"save_custom_figure_thumbnail", "id", {{"id", id + "\0"s}, {"data", {255, 216, 255}}}},
      {"get_custom_model_path", "id", {{"id", id + "\0"s}}},
      {"get_custom_thumbnail_path", "id", {{"id", id + "\0"s}}},
      {"delete_custom_figure", "id", {{"id", id + "\0"s}}},
      {"reveal_custom_figure", "id", {{"id", id + "\0"s}}},
      {"export_custom_figure_package",
       "id",
       {{"id", id + "\0"s}, {"destinationPath", run_sh + ".kestufigure"}}},
      {"export_custom_figure_package",
       "destinationPath",
       {{"id", id}, {"destinationPath", run_sh + "\0.kestufigure"s}}},
      {"import_custom_figure_package", "packagePath", {{"packagePath", notes + "\0.kestufigure"s}}},
  };
  for (const Case& c : cases) {
    const auto answer = h.call("main", c.command, c.args);
    // The same text for every command, so the refusal does not depend on the checks that each
    // command makes for itself.
    EXPECT_EQ(answer.err,
              kestu::dispatch::invalid_args(
                  c.key, c.command, "text that names a file must not contain a NUL character"))
        << c.command;
    EXPECT_FALSE(answer.ok.has_value()) << c.command;
  }
  // Nothing was written, staged, changed or removed.
  EXPECT_FALSE(std::filesystem::exists(run_sh));
  // The bytes 255, 216, 255 open a JPEG, so a thumbnail that got through would appear under this
  // name.
  EXPECT_FALSE(std::filesystem::exists(figure / "thumbnail.jpg"));
  // Still there, so the delete did not act on the id as it reads up to the NUL.
  EXPECT_TRUE(std::filesystem::exists(figure / "model.glb"));
  EXPECT_FALSE(std::filesystem::exists(data / "models"));
  const auto staging = data / "custom-models" / ".staging";
  // Either state will do, but existence is tested first because is_empty throws on a missing path.
  EXPECT_TRUE(!std::filesystem::exists(staging) || std::filesystem::is_empty(staging));
  EXPECT_TRUE(h.backend().revealed_items().empty());
}

}  // namespace
