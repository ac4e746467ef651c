/*
 * Calls the store's command functions directly on a temporary app and checks their results. Tests
 * lay out figure folders with make_figure, spoil them where needed, and then list, locate, delete
 * or reveal them. Besides the returned value or error text they look at the disk and at what the
 * app recorded, namely its events and reveal requests. Several tests put links, foreign paths or
 * missing files in a figure's place to pin down what the commands refuse to follow.
 */
#include "commands/custom_figures/store_commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "commands/custom_figures/custom_figure_record.h"
#include "common/file_io.h"
#include "store_app.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::custom_figure_record_json;
using kestu::test::kFigureId;
using kestu::test::kOtherFigureId;
using kestu::test::make_figure;
using kestu::test::sample_record;
using kestu::test::StoreApp;

// StoreApp creates just the data directory, so the store and its staging area must both come from
// the listing itself.
TEST(ListCustomFigures, EmptyStoreAnswersAnEmptyListAndCreatesTheStagingArea) {
  StoreApp app;
  const auto list = kestu::commands::list_custom_figures(app);
  ASSERT_TRUE(list.has_value()) << list.error();
  EXPECT_EQ(list->dump(), "[]");
  EXPECT_TRUE(fs::is_directory(app.store() / ".staging"));
}

TEST(ListCustomFigures, NewestFirstEqualTimesInFolderOrderAndOnlyReadableFigures) {
  StoreApp app;
  const auto store = app.store();
  fs::create_directories(store / ".staging");
  // One millisecond before the next record but on the previous day: b must come first, although a
  // has the later time of day.
  const auto a = sample_record(kFigureId, "2025-01-01T23:59:59.999Z");
  const auto b = sample_record(kOtherFigureId, "2025-01-02T00:00:00.000Z");
  // The UUID after "user-" may stand in braces and upper case, or, as in the next record, in the
  // "urn:uuid:" form. Both records carry the same time to set up the tie resolved below.
  const auto c =
      sample_record("user-{9A1B2C3D-0000-4000-8000-00000000000C}", "2024-01-01T00:00:00.000Z");
  const auto d = sample_record("user-urn:uuid:9a1b2c3d-0000-4000-8000-00000000000d",
                               "2024-01-01T00:00:00.000Z");
  // listed under the id it holds, not its folder's name
  const auto e = sample_record("user-other", "2023-01-01T00:00:00.000Z");
  for (const auto& record : {a, b, c, d}) make_figure(store, record);
  // The folder name has its UUID without hyphens, which passes the check. The record's own
  // "user-other" would fail as a folder name, yet the figure is listed.
  make_figure(store, e, "user-9a1b2c3d00004000800000000000000e");

  // Skipped: the staging area, names that fail the id check, folders without one of the two
  // files, unreadable records, a link to a real figure and a plain file.
  make_figure(store / ".staging", sample_record("user-staged"),
              "0f8fad5b-d9cb-469f-a165-70867728950e");
  make_figure(store, sample_record("user-abc"));
  make_figure(store, sample_record("figure-1"));
  // From here on the folder names are well-formed IDs, so the name check cannot be what keeps
  // these entries out.
  const auto no_model =
      make_figure(store, sample_record("x"), "user-00000000-0000-4000-8000-000000000001");
  fs::remove(no_model / "model.glb");
  const auto no_record =
      make_figure(store, sample_record("x"), "user-00000000-0000-4000-8000-000000000002");
  fs::remove(no_record / "figure.json");
  const auto garbage =
      make_figure(store, sample_record("x"), "user-00000000-0000-4000-8000-000000000003");
  ASSERT_TRUE(kestu::write_file_atomic(garbage / "figure.json", "{\"schemaVersion\":").has_value());
  std::string text;
  // A record followed by a zero byte and more is no JSON: the reader does not stop at the zero.
  const auto zero_byte =
      make_figure(store, sample_record("x"), "user-00000000-0000-4000-8000-000000000007");
  text = kestu::read_file(zero_byte / "figure.json").value();
  ASSERT_TRUE(
      kestu::write_file_atomic(zero_byte / "figure.json", text + std::string("\0 not json", 10))
          .has_value());
  const auto no_config =
      make_figure(store, sample_record("x"), "user-00000000-0000-4000-8000-000000000004");
  text = kestu::read_file(no_config / "figure.json").value();
  text.replace(text.find("\"displayConfig\""), 16, "\"displayConfiguration\"");
  ASSERT_TRUE(kestu::write_file_atomic(no_config / "figure.json", text).has_value());
  // Following this link would list the first figure a second time.
  fs::create_directory_symlink(store / kFigureId,
                               store / "user-00000000-0000-4000-8000-000000000005");
  ASSERT_TRUE(kestu::write_file_atomic(store / "user-00000000-0000-4000-8000-000000000006", "x")
                  .has_value());

  // Equal times keep the order in which the directory listing returns the folders.
  std::vector<std::string> folder_order;
  // Read after the last change to the store, so the command should meet the folders in this same
  // order.
  for (const auto& entry : fs::directory_iterator(store))
    folder_order.push_back(entry.path().filename());
  const auto position = [&](const std::string& name) {
    return std::find(folder_order.begin(), folder_order.end(), name) - folder_order.begin();
  };
  // A smaller index means an earlier place in the listing. The order depends on the file system,
  // so the test works it out instead of fixing it.
  const bool c_first = position(c.id) < position(d.id);

  // The whole answer is compared as text: b, a, the tied pair, then e. An entry that should have
  // been skipped would therefore show up as a difference.
  std::string expected =
      "[" + custom_figure_record_json(b) + "," + custom_figure_record_json(a) + ",";
  expected += c_first ? custom_figure_record_json(c) + "," + custom_figure_record_json(d)
                      : custom_figure_record_json(d) + "," + custom_figure_record_json(c);
  expected += "," + custom_figure_record_json(e) + "]";
  const auto list = kestu::commands::list_custom_figures(app);
  ASSERT_TRUE(list.has_value()) << list.error();
  EXPECT_EQ(list->dump(), expected);
}

TEST(CustomFigurePaths, ModelPathIsNullUnlessTheModelIsThere) {
  StoreApp app;
  // Without a figure folder the answer is a null path and no error; only a malformed ID, as in the
  // last case, is an error.
  EXPECT_EQ(kestu::commands::get_custom_model_path(app, kFigureId).value(), std::nullopt);
  const auto folder = make_figure(app.store(), sample_record(kFigureId));
  EXPECT_EQ(kestu::commands::get_custom_model_path(app, kFigureId).value(),
            (folder / "model.glb").string());
  fs::remove(folder / "model.glb");
  EXPECT_EQ(kestu::commands::get_custom_model_path(app, kFigureId).value(), std::nullopt);
  EXPECT_EQ(kestu::commands::get_custom_model_path(app, "user-../x").error(),
            "Custom figure ID is malformed");
}

TEST(CustomFigurePaths, ThumbnailPathFollowsTheRecordWithinItsFolderOnly) {
  StoreApp app;
  // no folder: the record cannot be read (while the model path is simply null)
  EXPECT_EQ(kestu::commands::get_custom_thumbnail_path(app, kFigureId).error(),
            "No such file or directory (os error 2)");

  auto record = sample_record(kFigureId);
  const auto folder = make_figure(app.store(), record);
  EXPECT_EQ(kestu::commands::get_custom_thumbnail_path(app, kFigureId).value(), std::nullopt);

  ASSERT_TRUE(kestu::write_file_atomic(folder / "thumbnail.webp", "RIFF0000WEBP").has_value());
  // The path is given only when the record names the thumbnail and the file exists. The steps
  // before and after this one each take one of the two away.
  record.thumbnailFile = "thumbnail.webp";
  ASSERT_TRUE(kestu::commands::write_custom_figure_record(folder / "figure.json", record));
  EXPECT_EQ(kestu::commands::get_custom_thumbnail_path(app, kFigureId).value(),
            (folder / "thumbnail.webp").string());
  fs::remove(folder / "thumbnail.webp");
  EXPECT_EQ(kestu::commands::get_custom_thumbnail_path(app, kFigureId).value(), std::nullopt);

  // A record naming anything but the three thumbnail names is not followed, even to a file
  // that exists.
  ASSERT_TRUE(kestu::write_file_atomic(app.data_dir() / "secret.png", "x").has_value());
  // From the figure's folder, "../../secret.png" leads to the file just written in the data
  // directory. "model.glb" exists inside the folder itself, and "thumbnail.gif" differs from an
  // accepted name only in its extension.
  for (const char* name : {"../../secret.png", "model.glb", "/etc/hostname", "thumbnail.gif"}) {
    record.thumbnailFile = name;
    ASSERT_TRUE(kestu::commands::write_custom_figure_record(folder / "figure.json", record));
    EXPECT_EQ(kestu::commands::get_custom_thumbnail_path(app, kFigureId).value(), std::nullopt)
        << name;
  }
}

TEST(CustomFigurePaths, ALinkAtTheFiguresPlaceIsNotReadThrough) {
  StoreApp app;
  // The linked folder is a complete figure, so the link is the only thing that can make the call
  // fail.
  const auto elsewhere = make_figure(app.data_dir() / "elsewhere", sample_record(kFigureId));
  // The figure was built outside the store, so the store's folder must be made before a link can
  // be placed in it.
  fs::create_directories(app.store());
  fs::create_directory_symlink(elsewhere, app.store() / kFigureId);
  EXPECT_EQ(kestu::commands::get_custom_thumbnail_path(app, kFigureId).error(),
            "Not a directory (os error 20)");
}

TEST(DeleteCustomFigure, SecondDeleteAnswersNullWithoutAnEvent) {
  StoreApp app;
  make_figure(app.store(), sample_record(kFigureId));
  ASSERT_TRUE(kestu::commands::delete_custom_figure(app, kFigureId).has_value());
  EXPECT_FALSE(fs::exists(app.store() / kFigureId));
  ASSERT_EQ(app.events.size(), 1u);
  EXPECT_EQ(app.events[0].name, "custom-figures-changed");
  EXPECT_TRUE(app.events[0].payload.is_null());

  // Deleting a figure that is already gone succeeds, and the event count stays at one because the
  // list did not change.
  ASSERT_TRUE(kestu::commands::delete_custom_figure(app, kFigureId).has_value());
  EXPECT_EQ(app.events.size(), 1u);
  EXPECT_EQ(kestu::commands::delete_custom_figure(app, "figure-1").error(),
            "Custom figure ID must start with user-");
}

TEST(DeleteCustomFigure, ALinkAtTheFiguresPlaceIsRemovedAsALink) {
  StoreApp app;
  const auto elsewhere = make_figure(app.data_dir() / "elsewhere", sample_record(kFigureId));
  fs::create_directories(app.store());
  fs::create_directory_symlink(elsewhere, app.store() / kFigureId);
  ASSERT_TRUE(kestu::commands::delete_custom_figure(app, kFigureId).has_value());
  // symlink_status looks at the link itself. Plain exists follows it, and would miss a link left
  // behind with its target deleted.
  EXPECT_FALSE(fs::exists(fs::symlink_status(app.store() / kFigureId)));
  EXPECT_TRUE(fs::exists(elsewhere / "model.glb"));
  EXPECT_EQ(app.events.size(), 1u);
}

TEST(DeleteCustomFigure, APermissionFailureIsAnErrorNotNull) {
  StoreApp app;
  const auto folder = make_figure(app.store(), sample_record(kFigureId));
  // Read and search permission without write: removing a file needs write permission on the folder
  // that holds it, so the delete cannot empty this one.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // Returns a single bool because it may run in a forked child, whose failed expectations and
  // event list would not reach the parent. It covers the error text, the record still on disk and
  // the absence of an event.
  const auto run = [&] {
    const auto result = kestu::commands::delete_custom_figure(app, kFigureId);
    return !result.has_value() && result.error() == "Permission denied (os error 13)" &&
           fs::exists(folder / "figure.json") && app.events.empty();
  };
  bool ok = false;
  if (::geteuid() != 0) {
    ok = run();
  } else {
    // The superuser ignores permission bits: act as an unprivileged user in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first, since the process may no longer change it once it has given up the
      // superuser's ID. The child then leaves through _exit, which skips destructors and exit
      // handlers, so the parent's test run stays untouched.
      const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
      ::_exit(dropped && run() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so WIFEXITED is tested before the status is
    // read.
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Restored before the result is checked, because the folder's contents cannot be removed without
  // it.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(fs::exists(folder / "model.glb"));
}

TEST(RevealCustomFigure, ShowsTheModelOrSaysItIsMissing) {
  StoreApp app;
  const auto folder = make_figure(app.store(), sample_record(kFigureId));
  ASSERT_TRUE(kestu::commands::reveal_custom_figure(app, kFigureId).has_value());
  ASSERT_EQ(app.revealed.size(), 1u);
  EXPECT_EQ(app.revealed[0], folder / "model.glb");

  app.reveal_error = "Failed to execute child process";
  EXPECT_EQ(kestu::commands::reveal_custom_figure(app, kFigureId).error(),
            "Failed to execute child process");

  // The reveal error set above is still in place, so the different text shows that the model is
  // looked for before the app is asked to reveal it.
  fs::remove(folder / "model.glb");
  EXPECT_EQ(kestu::commands::reveal_custom_figure(app, kFigureId).error(),
            "Custom figure model is missing");
  // The refused reveal was recorded like the successful one, while the call for the missing model
  // never reached the app.
  EXPECT_EQ(app.revealed.size(), 2u);
  EXPECT_TRUE(app.events.empty());
}

}  // namespace
