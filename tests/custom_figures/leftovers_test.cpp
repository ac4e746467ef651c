// What an import or an export killed part-way leaves behind, and what the next start and the
// next export make of it. The kill is real: a child process runs the command under a file-size
// limit, and the first write past it ends the process with SIGXFSZ.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "common/file_io.h"
#include "custom_figures/command_calls.h"
#include "main/headless_app.h"
#include "main/setup.h"
#include "support/child_process.h"
#include "support/file_system_faults.h"
#include "support/glb_builder.h"

namespace kestu::commands {
namespace {

namespace fs = std::filesystem;
using kestu::testing::call_command;
using kestu::testing::CommandAnswer;
using kestu::testing::FileSystemFaults;
using kestu::testing::limit_file_size;
using kestu::testing::names_in;
using kestu::testing::run_in_child;
using nlohmann::json;
using ::testing::UnorderedElementsAre;

constexpr std::uint64_t kModelBytes = 1024 * 1024;
constexpr std::uint64_t kFileSizeLimit = 256 * 1024;

bool killed_mid_write(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ; }

class Leftovers : public ::testing::Test {
 protected:
  fs::path store() const { return app_.data_dir() / "custom-models"; }
  fs::path staging() const { return store() / ".staging"; }

  // A GLB larger than the child's file-size limit.
  fs::path large_source() {
    const fs::path source = app_.root() / "Large.glb";
    kestu::testing::write_sparse_glb(source, kModelBytes);
    return source;
  }
  CommandAnswer import(const fs::path& source) {
    return call_command(app_, "import_custom_model", {{"sourcePath", source.string()}});
  }
  std::string committed_figure() {
    return kestu::testing::import_and_commit(app_, large_source(), "Large");
  }
  // An instance of the program on the test's app data folder, started as the program starts.
  kestu::HeadlessApp start_instance() {
    return kestu::HeadlessApp({.app_data_dir = app_.data_dir(), .setup = kestu::instance_setup()});
  }
  fs::path small_source() {
    const fs::path small = app_.root() / "Small.glb";
    kestu::testing::GlbBuilder().json(kestu::testing::minimal_gltf()).bin("bin!").write(small);
    return small;
  }
  CommandAnswer export_to(const std::string& id, const fs::path& destination) {
    return kestu::testing::export_package(app_, id, destination);
  }
  // Runs the export in a child that a write past the limit kills; `named` forces the temporary
  // file with a name, as on file systems without unnamed files.
  int export_killed(const std::string& id, const fs::path& destination, bool named) {
    return run_in_child([&] {
      FileSystemFaults faults;
      if (named) faults.refuse_unnamed_files();
      if (!limit_file_size(kFileSizeLimit)) return 2;
      (void)export_to(id, destination);
      return 3;
    });
  }

  kestu::testing::TempApp app_;
};

TEST_F(Leftovers, TheNextStartEmptiesTheStagingArea) {
  const fs::path small = small_source();
  const std::string figure = committed_figure();
  // Quitting with the import wizard open leaves a complete staged import...
  EXPECT_EQ(run_in_child([&] { return import(small).ok ? 0 : 1; }), 0);
  // ...and a crash while copying a half-written one.
  const fs::path large = large_source();
  const int status = run_in_child([&] {
    if (!limit_file_size(kFileSizeLimit)) return 2;
    (void)import(large);
    return 3;
  });
  EXPECT_TRUE(killed_mid_write(status)) << status;
  ASSERT_EQ(names_in(staging()).size(), 2u);
  // A link in the staging area is removed as a link: what it points to stays.
  const fs::path outside = app_.root() / "outside";
  fs::create_directories(outside / "kept");
  fs::create_symlink(outside, staging() / "link");

  kestu::HeadlessApp next = start_instance();
  ASSERT_TRUE(next.started()) << next.started().error();
  EXPECT_TRUE(fs::is_directory(staging()));
  EXPECT_THAT(names_in(staging()), ::testing::IsEmpty());
  EXPECT_TRUE(fs::is_directory(outside / "kept"));
  EXPECT_THAT(names_in(store()), UnorderedElementsAre(".staging", figure));
  EXPECT_TRUE(fs::is_regular_file(store() / figure / "model.glb"));
}

// Without a session bus a second launch runs beside the first on the same app data folder: it
// must leave the first one's staged imports (and its empty figure folders, which may be a commit
// under way) alone. The next start after both have ended clears up.
TEST_F(Leftovers, ASecondInstanceLeavesTheStoreOfTheFirstAlone) {
  const fs::path small = small_source();
  const std::string taken = "user-0b6f2c52-5f4e-4c1c-9d7e-3b8d2f1a6c90";
  std::string figure;
  {
    kestu::HeadlessApp first = start_instance();
    ASSERT_TRUE(first.started()) << first.started().error();
    const CommandAnswer staged =
        call_command(first.app(), "import_custom_model", {{"sourcePath", small.string()}});
    ASSERT_TRUE(staged.ok) << staged.err.value_or("");
    const std::string operation = staged.json()["operationId"];
    fs::create_directories(store() / taken);

    for (int second = 0; second < 2; ++second) {  // a third launch finds the same
      const int status = run_in_child([&] {
        kestu::HeadlessApp beside = start_instance();
        return beside.started() ? 0 : 1;
      });
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_THAT(names_in(staging()), UnorderedElementsAre(operation));
      EXPECT_TRUE(fs::is_directory(store() / taken));
    }
    const CommandAnswer committed = call_command(first.app(), "save_custom_figure_metadata",
                                                 {{"operationId", operation},
                                                  {"name", "Small"},
                                                  {"description", ""},
                                                  {"displayConfig", json::object()}});
    ASSERT_TRUE(committed.ok) << committed.err.value_or("");
    figure = committed.json()["id"];
    // A staged import left open when the first instance quits.
    ASSERT_TRUE(
        call_command(first.app(), "import_custom_model", {{"sourcePath", small.string()}}).ok);
  }
  kestu::HeadlessApp next = start_instance();
  ASSERT_TRUE(next.started()) << next.started().error();
  EXPECT_THAT(names_in(staging()), ::testing::IsEmpty());
  EXPECT_THAT(names_in(store()), UnorderedElementsAre(".staging", figure));
}

// A commit stopped after taking the figure's folder and before moving the import into it leaves
// that folder empty; the next start removes it and nothing else.
TEST_F(Leftovers, TheNextStartRemovesFigureFoldersACommitLeftEmpty) {
  const std::string figure = committed_figure();
  const std::string taken = "user-0b6f2c52-5f4e-4c1c-9d7e-3b8d2f1a6c90";
  fs::create_directories(store() / taken);
  fs::create_directories(store() / "notes");  // not a figure's name: the user's own
  const fs::path outside = app_.root() / "outside-empty";
  fs::create_directories(outside);
  const std::string linked = "user-5d1c9e7a-2b3f-4a6e-8c9d-0e1f2a3b4c5d";
  fs::create_directory_symlink(outside, store() / linked);

  kestu::HeadlessApp next = start_instance();
  ASSERT_TRUE(next.started()) << next.started().error();
  EXPECT_THAT(names_in(store()), UnorderedElementsAre(".staging", figure, "notes", linked));
  EXPECT_TRUE(fs::is_regular_file(store() / figure / "model.glb"));
  EXPECT_TRUE(fs::is_directory(outside));
}

// A commit stopped after moving the import into place and before removing its prepared.json
// leaves that file in the figure. The next start removes it there, and only there: not from a
// folder that is no figure's, not through a link, not from a folder without a record.
TEST_F(Leftovers, TheNextStartRemovesThePreparedImportACommitLeftInAFigure) {
  const std::string figure = committed_figure();
  const std::string prepared = "{\"operationId\":\"left by a stopped commit\"}";
  ASSERT_TRUE(write_file_atomic(store() / figure / "prepared.json", prepared));
  const std::string unrecorded = "user-0b6f2c52-5f4e-4c1c-9d7e-3b8d2f1a6c90";
  const fs::path outside = app_.root() / "outside";
  const std::string linked = "user-5d1c9e7a-2b3f-4a6e-8c9d-0e1f2a3b4c5d";
  for (const fs::path& folder : {store() / "notes", store() / unrecorded, outside}) {
    fs::create_directories(folder);
    ASSERT_TRUE(write_file_atomic(folder / "prepared.json", prepared));
  }
  ASSERT_TRUE(write_file_atomic(outside / "figure.json", "{}"));
  fs::create_directory_symlink(outside, store() / linked);

  kestu::HeadlessApp next = start_instance();
  ASSERT_TRUE(next.started()) << next.started().error();
  EXPECT_THAT(names_in(store() / figure), UnorderedElementsAre("figure.json", "model.glb"));
  const CommandAnswer listed = call_command(next.app(), "list_custom_figures", json::object());
  ASSERT_TRUE(listed.ok) << listed.err.value_or("");
  ASSERT_EQ(listed.json().size(), 1u);
  EXPECT_EQ(listed.json()[0]["id"], figure);
  for (const fs::path& folder : {store() / "notes", store() / unrecorded, outside}) {
    EXPECT_EQ(read_file(folder / "prepared.json").value(), prepared) << folder;
  }
}

TEST_F(Leftovers, AnExportKilledPartWayLeavesNothingTheNextExportDoesNotReplace) {
  const std::string id = committed_figure();
  const fs::path folder = app_.root() / "exports";
  fs::create_directories(folder);
  const fs::path destination = folder / "Large.kestufigure";
  ASSERT_TRUE(write_file_atomic(destination, "an older package"));

  // An unnamed temporary file dies with the process.
  EXPECT_TRUE(killed_mid_write(export_killed(id, destination, false)));
  EXPECT_THAT(names_in(folder), UnorderedElementsAre("Large.kestufigure"));
  EXPECT_EQ(read_file(destination).value(), "an older package");

  // A named one has a fixed name, which the next export to the destination replaces.
  for (const bool next_named : {false, true}) {
    SCOPED_TRACE(next_named ? "next export named" : "next export unnamed");
    EXPECT_TRUE(killed_mid_write(export_killed(id, destination, true)));
    EXPECT_THAT(names_in(folder),
                UnorderedElementsAre("Large.kestufigure", "Large.kestufigure.tmp"));
    EXPECT_EQ(read_file(destination).value(), "an older package");

    FileSystemFaults faults;
    if (next_named) faults.refuse_unnamed_files();
    const CommandAnswer exported = export_to(id, destination);
    ASSERT_TRUE(exported.ok) << exported.err.value_or("");
    EXPECT_THAT(names_in(folder), UnorderedElementsAre("Large.kestufigure"));
    EXPECT_GT(fs::file_size(destination), kModelBytes);
    ASSERT_TRUE(write_file_atomic(destination, "an older package"));
  }
}

TEST_F(Leftovers, AnUnprivilegedUserExportsThroughTheUnnamedFile) {
  const std::string id = committed_figure();
  const fs::path folder = app_.root() / "exports";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::all);
  const fs::path destination = folder / "Large.kestufigure";
  const int status = run_in_child([&] {
    // The superuser may link an unnamed file by its descriptor alone; a user goes through /proc.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
    return export_to(id, destination).ok ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_THAT(names_in(folder), UnorderedElementsAre("Large.kestufigure"));
  EXPECT_GT(fs::file_size(destination), kModelBytes);
}

}  // namespace
}  // namespace kestu::commands
