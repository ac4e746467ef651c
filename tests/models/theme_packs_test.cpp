/*
 * Tests the listing of theme packs, where each pack is a folder under theme-packs with its own
 * manifest.json. The tests write real folders into a TempApp, then compare the returned JSON array
 * with what the manifests held. An unusable manifest must drop only its own pack, while a failure
 * to read the theme-packs folder itself must fail the whole call. The result is expected in order
 * of name, so tests that index into the list depend on the names chosen for their packs.
 */
#include "commands/models/theme_packs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::get_theme_packs_dir;
using kestu::commands::list_installed_theme_packs;
using nlohmann::ordered_json;

fs::path packs_dir(const kestu::testing::TempApp& app) { return app.data_dir() / "theme-packs"; }

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Both values are pasted in without escaping, so they must not hold quotes or backslashes.
std::string manifest(const std::string& id, const std::string& name) {
  return R"({"id":")" + id + R"(","name":")" + name + R"(","version":"1.0.0"})";
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
std::vector<std::string> ids(const ordered_json& list) {
  std::vector<std::string> out;
  for (const auto& entry : list) out.push_back(entry["id"]);
  return out;
}

TEST(ThemePacks, FreshInstallationCreatesTheFolder) {
  kestu::testing::TempApp app;
  EXPECT_EQ(get_theme_packs_dir(app).value(), packs_dir(app).string());
  EXPECT_TRUE(fs::is_directory(packs_dir(app)));
  EXPECT_EQ(list_installed_theme_packs(app).value(), ordered_json::array());
}

TEST(ThemePacks, PlainFileInPlaceOfTheFolder) {
  kestu::testing::TempApp app;
  // The path exists, which is enough for get_theme_packs_dir to succeed; the wrong file type shows
  // only when the listing tries to read it.
  write(packs_dir(app), "not a folder");
  EXPECT_EQ(get_theme_packs_dir(app).value(), packs_dir(app).string());
  auto listed = list_installed_theme_packs(app);
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error(), "Not a directory (os error 20)");
}

TEST(ThemePacks, InvalidManifestsAreSkippedBesideValidOnes) {
  kestu::testing::TempApp app;
  const fs::path dir = packs_dir(app);
  // The full starter-pack shape, extra keys and all.
  write(dir / "starter/manifest.json",
        R"({"schema_version":1,"id":"starter","name":"Starter","version":"1.0.0",
            "description":"入门主题包","author":"Vellicor","pack_type":"bundle",
            "figures":[],"bases":[],"backdrops":[],"themes":[]})");
  // A manifest may also be an array of values by position: the fifth one comes back as "author"
  // below. It needs exactly six elements, since the arrays of five and seven further down are
  // skipped.
  write(dir / "array/manifest.json", R"(["array","Array","2",null,"someone",null])");
  write(dir / "nulls/manifest.json",
        R"({"id":"nulls","name":"Nulls","version":"1","description":null})");

  // Each case fails for one reason. "twice-named" repeats a key although both values are usable,
  // and "huge" is valid JSON followed by 1 MiB of spaces, which JSON permits, so only its size can
  // exclude it.
  const std::pair<const char*, std::string> skipped[] = {
      {"not-json", "{id: nope}"},
      {"no-version", R"({"id":"x","name":"X"})"},
      {"numeric-id", R"({"id":7,"name":"X","version":"1"})"},
      {"twice-named", R"({"id":"x","name":"X","version":"1","name":"Y"})"},
      {"bad-utf8", "{\"id\":\"x\",\"name\":\"\xFF\",\"version\":\"1\"}"},
      {"trailing", manifest("x", "X") + " {}"},
      {"wrong-optional", R"({"id":"x","name":"X","version":"1","author":5})"},
      {"short-array", R"(["x","X","1",null,null])"},
      {"long-array", R"(["x","X","1",null,null,null,null])"},
      {"scalar", R"("x")"},
      {"huge", manifest("x", "X") + std::string(1 << 20, ' ')},
  };
  for (const auto& [folder, text] : skipped) write(dir / folder / "manifest.json", text);
  fs::create_directories(dir / "no-manifest");
  fs::create_directories(dir / "folder-manifest/manifest.json");
  fs::create_directories(dir / "fifo");
  // Opening a FIFO for reading normally blocks until a writer appears, so a listing that opened
  // every manifest.json blindly would hang here instead of failing.
  ASSERT_EQ(::mkfifo((dir / "fifo/manifest.json").c_str(), 0600), 0);
  write(dir / "manifest.json", manifest("loose", "Loose"));  // a plain file in the folder itself
  // A link to a pack folder is listed under the link's own path.
  write(app.root() / "elsewhere/manifest.json", manifest("linked", "Linked"));
  fs::create_directory_symlink(app.root() / "elsewhere", dir / "link");

  const ordered_json listed = list_installed_theme_packs(app).value();
  EXPECT_EQ(ids(listed), (std::vector<std::string>{"array", "linked", "nulls", "starter"}));

  // Index 2 follows from the names Array, Linked, Nulls, Starter. Comparing dumps also fixes the
  // key order, and shows that absent optional keys are reported as null, just like the explicit
  // null description.
  const auto& nulls = listed[2];
  EXPECT_EQ(nulls.dump(), ordered_json({{"id", "nulls"},
                                        {"name", "Nulls"},
                                        {"version", "1"},
                                        {"description", nullptr},
                                        {"author", nullptr},
                                        {"pack_type", nullptr},
                                        {"path", (dir / "nulls").string()}})
                              .dump());
  EXPECT_EQ(listed[0]["author"], "someone");
  EXPECT_EQ(listed[1]["path"], (dir / "link").string());
  EXPECT_EQ(listed[3]["description"], "入门主题包");
  EXPECT_EQ(listed[3]["pack_type"], "bundle");
}

TEST(ThemePacks, SortedByNameBytesAndStableForEqualNames) {
  kestu::testing::TempApp app;
  const fs::path dir = packs_dir(app);
  write(dir / "p1/manifest.json", manifest("p1", "beta"));
  write(dir / "p2/manifest.json", manifest("p2", "alpha"));
  write(dir / "p3/manifest.json", manifest("p3", "Alpha"));
  write(dir / "p4/manifest.json", manifest("p4", "alphabet"));
  // Six equal names make it likely that an unstable sort would be noticed.
  for (int i = 0; i < 6; ++i) {
    write(dir / ("same" + std::to_string(i)) / "manifest.json",
          manifest("same" + std::to_string(i), "same"));
  }
  // Equal names keep the order in which the folder listing returns them.
  std::vector<std::string> same_in_listing_order;
  // The order of a directory_iterator is unspecified, so it is read at run time. Nothing may
  // change the folder between this loop and the listing.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const auto name = entry.path().filename().string();
    if (name.starts_with("same")) same_in_listing_order.push_back(name);
  }
  // Bytes are compared: "Alpha" comes first because 'A' (0x41) is below 'a' (0x61), "alpha"
  // precedes "alphabet" as its prefix, then comes "beta". The "same" packs follow.
  std::vector<std::string> expected = {"p3", "p2", "p4", "p1"};
  expected.insert(expected.end(), same_in_listing_order.begin(), same_in_listing_order.end());
  EXPECT_EQ(ids(list_installed_theme_packs(app).value()), expected);
}

}  // namespace
