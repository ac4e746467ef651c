// The store on file systems that refuse what a local disk allows: no RENAME_NOREPLACE, and a
// folder flush that fails once the change is already on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "common/file_io.h"
#include "custom_figures/command_calls.h"
#include "support/file_system_faults.h"
#include "support/glb_builder.h"

namespace kestu::commands {
namespace {

namespace fs = std::filesystem;
using kestu::testing::call_command;
using kestu::testing::CommandAnswer;
using kestu::testing::FileSystemFaults;
using nlohmann::json;

// Each test gets its own TempApp, and the helpers drive the import through the same commands a
// page would call. stage() must come first: its operation id is what commit() takes, and its
// proposed id names the folder the figure is expected in afterwards.
class StoreFileSystems : public ::testing::Test {
 protected:
  fs::path store() const { return app_.data_dir() / "custom-models"; }
  fs::path staging() const { return store() / ".staging"; }

  // A staged import: {operation id, proposed id}.
  std::pair<std::string, std::string> stage() {
    const fs::path source = app_.root() / "Figure.glb";
    kestu::testing::GlbBuilder().json(kestu::testing::minimal_gltf()).bin("bin!").write(source);
    const auto staged =
        call_command(app_, "import_custom_model", {{"sourcePath", source.string()}}).json();
    return {staged["operationId"], staged["proposedId"]};
  }
  // Hands back the whole answer and asserts nothing, because one test needs the refusal text while
  // others need the success.
  CommandAnswer commit(const std::string& operation_id) {
    return call_command(app_, "save_custom_figure_metadata",
                        {{"operationId", operation_id},
                         {"name", "Figure"},
                         {"description", ""},
                         {"displayConfig", json::object()}});
  }
  // Stages and commits in one go, then drops the events this caused, so a caller that counts
  // events sees just those of its own next command.
  std::string committed_figure() {
    const std::string id = commit(stage().first).json()["id"];
    app_.events.clear();
    return id;
  }

  kestu::testing::TempApp app_;
};

TEST_F(StoreFileSystems, WithoutRenameNoReplaceTheCommitTakesTheFolderAndRenamesOverIt) {
  FileSystemFaults faults;
  // Set before staging, so the count of 1 below covers the whole import: staging adds nothing to
  // it, and the commit does not try the refused rename a second time.
  faults.refuse_rename_noreplace();
  const auto [operation, id] = stage();
  const CommandAnswer committed = commit(operation);
  ASSERT_TRUE(committed.ok) << committed.err.value_or("");
  EXPECT_EQ(FileSystemFaults::calls(), 1);
  EXPECT_EQ(committed.json()["id"], id);
  EXPECT_TRUE(fs::is_regular_file(store() / id / "figure.json"));
  EXPECT_TRUE(fs::is_regular_file(store() / id / "model.glb"));
  // prepared.json belongs to the staged form of a figure. Since the folder itself is moved, the
  // commit has to drop that file or it would end up in the store.
  EXPECT_FALSE(fs::exists(store() / id / "prepared.json"));
  EXPECT_FALSE(fs::exists(staging() / operation));
  // Events were not cleared after stage(), so a single one also shows that staging announces
  // nothing.
  EXPECT_EQ(app_.events.size(), 1u);
  const auto listed =
      json::parse(call_command(app_, "list_custom_figures", json::object()).ok.value());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["id"], id);
}

TEST_F(StoreFileSystems, WithoutRenameNoReplaceATakenIdIsRefusedAndTheImportStaysCommittable) {
  FileSystemFaults faults;
  faults.refuse_rename_noreplace();
  const auto [operation, id] = stage();
  // A dangling link passes the existence check (a link counts by its target); only taking the
  // name finds it taken, and nothing may replace it.
  fs::create_symlink(app_.root() / "nowhere", store() / id);
  // Error 17 is EEXIST, passed through in the system's words.
  EXPECT_EQ(commit(operation).err, "File exists (os error 17)");
  EXPECT_TRUE(fs::is_symlink(store() / id));
  // Had the commit written through the link, its target would exist now.
  EXPECT_FALSE(fs::exists(app_.root() / "nowhere"));
  // The staged folder has to survive the refusal whole, as the retry below uses the same operation
  // id.
  EXPECT_TRUE(fs::exists(staging() / operation / "prepared.json"));
  EXPECT_TRUE(app_.events.empty());

  // Removes the link itself, not what it points to. The rename fault is still on, so the retry
  // succeeds by the fallback too.
  fs::remove(store() / id);
  const CommandAnswer retried = commit(operation);
  ASSERT_TRUE(retried.ok) << retried.err.value_or("");
  EXPECT_TRUE(fs::is_regular_file(store() / id / "model.glb"));
}

// Each command changes the store, then cannot flush the folder: the change stands, so it is
// answered as done and announced; the failure goes to standard error only.
TEST_F(StoreFileSystems, AFolderFlushFailureAfterTheChangeIsLoggedAndTheChangeAnswered) {
  // The eight-byte PNG signature followed by plain text: enough for the command to store it as
  // thumbnail.png.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";
  struct Case {
    const char* command;
    // Arguments and checks are functions of the id because each figure is created inside the loop,
    // after this table is built.
    std::function<json(const std::string& id)> args;
    std::function<void(const std::string& id, const CommandAnswer&)> check;
  };
  const std::vector<Case> cases = {
      {"update_custom_figure_metadata",
       [](const std::string& id) {
         return json{{"id", id},
                     {"name", "Renamed"},
                     {"description", "new"},
                     {"displayConfig", {{"display_scale", 2}}}};
       },
       [&](const std::string& id, const CommandAnswer& answer) {
         EXPECT_EQ(answer.json()["name"], "Renamed");
         EXPECT_EQ(json::parse(read_file(store() / id / "figure.json").value())["name"], "Renamed");
       }},
      {"save_custom_figure_thumbnail",
       [&](const std::string& id) {
         return json{{"id", id}, {"data", std::vector<uint8_t>(png.begin(), png.end())}};
       },
       [&](const std::string& id, const CommandAnswer& answer) {
         EXPECT_EQ(answer.json()["thumbnailFile"], "thumbnail.png");
         EXPECT_EQ(read_file(store() / id / "thumbnail.png").value(), png);
       }},
      {"delete_custom_figure",
       [](const std::string& id) {
         return json{{"id", id}};
       },
       [&](const std::string& id, const CommandAnswer& answer) {
         EXPECT_EQ(answer.ok, "null");
         EXPECT_FALSE(fs::exists(store() / id));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The figure is committed before the fault is set, so its own flushes succeed and only the
    // command under test meets the failure.
    const std::string id = committed_figure();
    FileSystemFaults faults;
    faults.fail_folder_flush();
    ::testing::internal::CaptureStderr();
    const CommandAnswer answer = call_command(app_, c.command, c.args(id));
    const std::string logged = ::testing::internal::GetCapturedStderr();
    // Checked after the capture has ended: a failed ASSERT leaves the test at once, and a capture
    // left running would swallow the output that follows.
    ASSERT_TRUE(answer.ok) << answer.err.value_or("");
    c.check(id, answer);
    // Guards against a pass in which the fault was not reached. The exact number of flushes is
    // left open, as it may differ between commands.
    EXPECT_GE(FileSystemFaults::calls(), 1);
    EXPECT_THAT(logged, ::testing::HasSubstr("Failed to flush folder "));
    EXPECT_THAT(logged, ::testing::HasSubstr("Input/output error (os error 5)"));
    ASSERT_EQ(app_.events.size(), 1u);
    EXPECT_EQ(app_.events[0].name, "custom-figures-changed");
  }

  // The commit writes figure.json and renames the staging folder, flushing after each.
  const auto [operation, id] = stage();
  // Drops whatever came before, so the last check counts the commit's event alone.
  app_.events.clear();
  FileSystemFaults faults;
  faults.fail_folder_flush();
  ::testing::internal::CaptureStderr();
  const CommandAnswer committed = commit(operation);
  (void)::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(committed.ok) << committed.err.value_or("");
  EXPECT_TRUE(fs::is_regular_file(store() / id / "figure.json"));
  EXPECT_FALSE(fs::exists(staging() / operation));
  EXPECT_EQ(app_.events.size(), 1u);
}

}  // namespace
}  // namespace kestu::commands
