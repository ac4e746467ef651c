/*
 * Runs the metadata update and the thumbnail save against a figure folder on disk and checks three
 * things after each call: the returned record or error, the files in the folder, and the change
 * events the app received. A successful save emits one event; a refused one emits none. Each test
 * builds its own app and figure, so no state passes between tests. Within a test the order of
 * saves matters, because files from earlier saves stay in the folder.
 */
#include "commands/custom_figures/metadata_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.h"
#include "store_app.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::CustomFigureRecord;
using kestu::commands::save_custom_figure_thumbnail;
using kestu::commands::update_custom_figure_metadata;
using kestu::test::kFigureId;
using kestu::test::make_figure;
using kestu::test::sample_record;
using kestu::test::StoreApp;

// Reads the record back from disk, so that tests can compare what was saved with what the command
// returned. An unreadable record makes `value()` throw, which fails the test.
CustomFigureRecord stored(const fs::path& folder) {
  return kestu::commands::read_custom_figure_record(folder / "figure.json").value();
}

// Only the signature is real; the rest is filler, so the result is no decodable image. Sizes under
// 8 get a cut signature: png(7) lacks its last byte.
std::vector<uint8_t> png(size_t size) {
  std::vector<uint8_t> bytes(size, 0x42);
  const uint8_t signature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  std::copy(std::begin(signature), std::begin(signature) + std::min<size_t>(size, 8),
            bytes.begin());
  return bytes;
}

// The literal's bytes, NULs included.
template <size_t N>
std::vector<uint8_t> bytes_of(const char (&text)[N]) {
  // N counts the literal's closing NUL, which is left out. Two pointers cannot convert to bytes,
  // so the braces select the vector's iterator-range constructor.
  return {text, text + N - 1};
}

TEST(UpdateCustomFigureMetadata, ReplacesTheEditableFieldsAndKeepsTheRest) {
  StoreApp app;
  auto before = sample_record(kFigureId, "2020-01-01T00:00:00.000Z");
  // Gives the field a value that the update could lose; the check below expects it unchanged.
  before.thumbnailFile = "thumbnail.png";
  const auto folder = make_figure(app.store(), before);

  // The keys are deliberately out of alphabetical order here, while the file text checked below
  // has them sorted.
  const auto config = nlohmann::json::parse(R"({"vertical_offset":0.2,"display_scale":1})");
  const auto updated =
      update_custom_figure_metadata(app, kFigureId, "\u3000 Renamed \n", "   ", config);
  ASSERT_TRUE(updated.has_value()) << updated.error();
  EXPECT_EQ(updated->name, "Renamed");
  EXPECT_EQ(updated->description, "");
  EXPECT_EQ(updated->displayConfig, config);
  EXPECT_NE(updated->updatedAt, before.updatedAt);
  // A timestamp such as 2020-01-01T00:00:00.000Z has 24 characters, so this holds the new one to
  // millisecond length.
  EXPECT_EQ(updated->updatedAt.size(), 24u);
  EXPECT_EQ(updated->importedAt, before.importedAt);
  EXPECT_EQ(updated->thumbnailFile, before.thumbnailFile);
  EXPECT_EQ(updated->sha256, before.sha256);
  EXPECT_EQ(updated->bytes, before.bytes);
  EXPECT_EQ(updated->sourceFileName, before.sourceFileName);
  EXPECT_EQ(kestu::commands::custom_figure_record_json(stored(folder)),
            kestu::commands::custom_figure_record_json(*updated));
  // Matches the raw text, since a parsed comparison would miss a change in indentation or key
  // order.
  EXPECT_NE(kestu::read_file(folder / "figure.json")
                ->find("  \"displayConfig\": {\n    \"display_scale\": 1,\n    "
                       "\"vertical_offset\": 0.2\n  },"),
            std::string::npos);
  EXPECT_EQ(app.events.size(), 1u);
}

TEST(UpdateCustomFigureMetadata, RefusesInCheckOrderAndChangesNothing) {
  StoreApp app;
  const auto folder = make_figure(app.store(), sample_record(kFigureId));
  const auto before = kestu::read_file(folder / "figure.json").value();
  const auto object = nlohmann::json::object();
  struct Case {
    std::string id, name, description;
    nlohmann::json config;
    std::string error;
  };
  // Most rows break more than one rule, so the expected error also shows which check runs first:
  // ID, name, description, configuration. The last row passes them all and fails only because its
  // folder does not exist.
  const Case cases[] = {
      {"user-abc", " ", "", object, "Custom figure ID is malformed"},
      {kFigureId, " ", "\t", nlohmann::json::array(), "Name is required"},
      {kFigureId, "n", "a\tb", nullptr, "Description contains unsupported control characters"},
      {kFigureId, "n", "", nullptr, "Display configuration must be a JSON object"},
      {"user-7c9e6679-7425-40de-944b-e07fc1f90ae7", "n", "", object,
       "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    const auto result = update_custom_figure_metadata(app, c.id, c.name, c.description, c.config);
    ASSERT_FALSE(result.has_value()) << c.error;
    EXPECT_EQ(result.error(), c.error);
  }
  // Comparing the whole file also proves that a refused update leaves the time stamp alone.
  EXPECT_EQ(kestu::read_file(folder / "figure.json").value(), before);
  EXPECT_FALSE(fs::exists(app.store() / "user-7c9e6679-7425-40de-944b-e07fc1f90ae7"));
  EXPECT_TRUE(app.events.empty());
}

TEST(UpdateCustomFigureMetadata, AnEmitFailureOnlyGoesToStandardError) {
  StoreApp app;
  make_figure(app.store(), sample_record(kFigureId));
  app.emit_error = "the window is gone";
  ::testing::internal::CaptureStderr();
  const auto result = update_custom_figure_metadata(app, kFigureId, "n", "", {{"a", 1}});
  // The match is exact, so nothing else may be written to standard error during the call. The
  // update still succeeds, because the failed event does not turn a saved record into an error.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to emit custom-figures-changed: the window is gone\n");
  EXPECT_TRUE(result.has_value());
}

TEST(SaveCustomFigureThumbnail, SizeAndTypeTable) {
  StoreApp app;
  const auto folder = make_figure(app.store(), sample_record(kFigureId));
  constexpr const char* kSize = "Thumbnail must be between 1 byte and 5 MiB";
  constexpr const char* kType = "Thumbnail must be PNG, JPEG, or WebP";
  struct Case {
    std::vector<uint8_t> data;
    const char* stored_as;  // or the error
    bool ok;
  };
  // The size limit is 5 * 1024 * 1024 = 5242880 bytes, which the last row meets exactly and the
  // second exceeds by one. The short rows probe the signatures: JPEG needs three bytes, so two are
  // refused, and the WebP row that ends in `WEB` is one byte short of the twelve that identify the
  // type.
  const Case cases[] = {
      {{}, kSize, false},
      {png(5'242'881), kSize, false},
      {{0xFF, 0xD8}, kType, false},
      {bytes_of("GIF89a\x01\x00\x01\x00"), kType, false},
      {png(7), kType, false},  // a signature cut short
      {bytes_of("RIFF\x04\x00\x00\x00WEB"), kType, false},
      {{0xFF, 0xD8, 0xFF}, "thumbnail.jpg", true},
      {bytes_of("RIFF\x04\x00\x00\x00WEBPVP8 "), "thumbnail.webp", true},
      {png(5'242'880), "thumbnail.png", true},
  };
  size_t saved = 0;
  for (const auto& c : cases) {
    const auto result = save_custom_figure_thumbnail(app, kFigureId, c.data);
    if (!c.ok) {
      ASSERT_FALSE(result.has_value()) << c.stored_as;
      EXPECT_EQ(result.error(), c.stored_as);
      continue;
    }
    ++saved;
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(result->thumbnailFile, c.stored_as);
    const auto on_disk = kestu::read_file(folder / c.stored_as).value();
    EXPECT_EQ(std::vector<uint8_t>(on_disk.begin(), on_disk.end()), c.data);
    EXPECT_EQ(stored(folder).thumbnailFile, c.stored_as);
  }
  // Only the three accepted rows may have emitted an event.
  EXPECT_EQ(app.events.size(), saved);
  // The images and records were written next to their final names, so a leftover temporary file
  // would show up in this folder.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

TEST(SaveCustomFigureThumbnail, OlderTypesStayAndTheSameTypeIsReplaced) {
  StoreApp app;
  const auto folder = make_figure(app.store(), sample_record(kFigureId));
  ASSERT_TRUE(save_custom_figure_thumbnail(app, kFigureId, png(10)).has_value());
  // A save of another type adds a second file. From here on, the record's `thumbnailFile` alone
  // tells which image is current.
  ASSERT_TRUE(save_custom_figure_thumbnail(app, kFigureId, {0xFF, 0xD8, 0xFF, 1}).has_value());
  EXPECT_TRUE(fs::exists(folder / "thumbnail.png"));
  EXPECT_EQ(stored(folder).thumbnailFile, "thumbnail.jpg");
  const auto second = save_custom_figure_thumbnail(app, kFigureId, png(20));
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->thumbnailFile, "thumbnail.png");
  // The size of 20 shows that the first PNG of 10 bytes was replaced, not kept.
  EXPECT_EQ(fs::file_size(folder / "thumbnail.png"), 20u);
  EXPECT_TRUE(fs::exists(folder / "thumbnail.jpg"));
}

TEST(SaveCustomFigureThumbnail, AMissingOrLinkedFolderGetsNothing) {
  StoreApp app;
  const auto missing = save_custom_figure_thumbnail(app, kFigureId, png(10));
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  // The save must not create the folder it misses, or a figure without a record would appear in
  // the store.
  EXPECT_FALSE(fs::exists(app.store() / kFigureId));

  const auto elsewhere = make_figure(app.data_dir() / "elsewhere", sample_record(kFigureId));
  // The link leads to a complete figure, so the refusal below can come only from the link itself.
  // Following it would let a save change files outside the store.
  fs::create_directory_symlink(elsewhere, app.store() / kFigureId);
  EXPECT_EQ(save_custom_figure_thumbnail(app, kFigureId, png(10)).error(),
            "Not a directory (os error 20)");
  EXPECT_EQ(
      update_custom_figure_metadata(app, kFigureId, "n", "", nlohmann::json::object()).error(),
      "Not a directory (os error 20)");
  EXPECT_FALSE(fs::exists(elsewhere / "thumbnail.png"));
  EXPECT_EQ(stored(elsewhere).name, sample_record(kFigureId).name);
  EXPECT_TRUE(app.events.empty());
}

TEST(SaveCustomFigureThumbnail, ABrokenRecordKeepsTheImageForTheNextSave) {
  StoreApp app;
  const auto folder = make_figure(app.store(), sample_record(kFigureId));
  // An empty array is valid JSON, so the failure comes from reading the record's structure, not
  // from parsing.
  ASSERT_TRUE(kestu::write_file_atomic(folder / "figure.json", "[]").has_value());
  const auto result = save_custom_figure_thumbnail(app, kFigureId, png(10));
  EXPECT_EQ(result.error(), "invalid type: sequence, expected struct CustomFigureRecord");
  // The image is written even though the record cannot be updated. The caller gets the error and
  // no event goes out, and a later PNG save replaces this file.
  EXPECT_TRUE(fs::exists(folder / "thumbnail.png"));
  EXPECT_TRUE(app.events.empty());
}

}  // namespace
