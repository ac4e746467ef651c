/*
 * Pins the two text forms of a figure's record, one compact for answers and one indented for the
 * file on disk, and the rules by which the file is read back. Expected texts are compared whole,
 * so a change of field order, spacing or error wording fails here. Many of the parsing cases edit
 * a single valid text, while the file cases write into the data folder of a temporary application.
 * Together they show that what the writer makes the reader takes, and that the reader also takes
 * keys in other orders.
 */
#include "commands/custom_figures/custom_figure_record.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/custom_figures/store_json.h"
#include "common/file_io.h"
#include "store_app.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::CustomFigureRecord;
using kestu::commands::parse_custom_figure_record;

// Gathers what is easy to write wrongly: quotes and non-ASCII letters in the name, and a nested
// configuration with a list, a null and a fraction.
CustomFigureRecord nested_record() {
  auto record = kestu::test::sample_record(kestu::test::kFigureId, "2024-05-06T07:08:09.123Z");
  record.name = "骑士 \"K\"";
  // The keys are given with z before a and b before a. nlohmann::json keeps object keys sorted, so
  // the expected texts have a first at both levels.
  record.displayConfig = nlohmann::json::parse(R"({"z":{"b":1,"a":[true,null]},"a":0.5})");
  record.thumbnailFile = "thumbnail.png";
  return record;
}

TEST(CustomFigureRecord, AnswerFormIsCompactInFieldOrderWithSortedConfig) {
  // The record's own fields keep a fixed order while the keys inside displayConfig are sorted. The
  // Chinese letters stand as plain UTF-8, not as escapes.
  EXPECT_EQ(
      kestu::commands::custom_figure_record_json(nested_record()),
      R"({"schemaVersion":1,"id":"user-0f8fad5b-d9cb-469f-a165-70867728950e",)"
      R"("name":"骑士 \"K\"","description":"Green armour","sourceFileName":"knight.glb",)"
      R"("bytes":4,"sha256":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",)"
      R"("importedAt":"2024-05-06T07:08:09.123Z","updatedAt":"2024-05-06T07:08:09.123Z",)"
      R"("displayConfig":{"a":0.5,"z":{"a":[true,null],"b":1}},)"
      R"("thumbnailFile":"thumbnail.png"})");
}

TEST(CustomFigureRecord, FileFormIsPrettyWithoutFinalNewlineAndWrittenThroughJsonTmp) {
  kestu::test::StoreApp app;
  const auto path = app.data_dir() / "figure.json";
  auto record = nested_record();
  // With no thumbnail and an empty configuration, the file must still show both keys, as null and
  // as {}.
  record.thumbnailFile.reset();
  record.displayConfig = nlohmann::json::object();
  // A folder at the temporary name makes the write fail, proving which name is used, and the
  // previous record stays readable.
  ASSERT_TRUE(kestu::commands::write_custom_figure_record(path, record).has_value());
  fs::create_directory(app.data_dir() / "figure.json.tmp");
  // An entry inside makes the folder non-empty, so a plain remove cannot clear it out of the way
  // and let the write succeed.
  fs::create_directory(app.data_dir() / "figure.json.tmp" / "x");
  // A different name shows whether the failed write touched the file: reading must still give the
  // old name.
  auto changed = record;
  changed.name = "Changed";
  EXPECT_FALSE(kestu::commands::write_custom_figure_record(path, changed).has_value());
  ASSERT_EQ(kestu::commands::read_custom_figure_record(path)->name, record.name);
  fs::remove_all(app.data_dir() / "figure.json.tmp");

  // Once the folder is gone the same write succeeds, and its temporary file must not stay behind.
  ASSERT_TRUE(kestu::commands::write_custom_figure_record(path, record).has_value());
  EXPECT_FALSE(fs::exists(app.data_dir() / "figure.json.tmp"));
  EXPECT_EQ(kestu::read_file(path).value(),
            "{\n"
            "  \"schemaVersion\": 1,\n"
            "  \"id\": \"user-0f8fad5b-d9cb-469f-a165-70867728950e\",\n"
            "  \"name\": \"骑士 \\\"K\\\"\",\n"
            "  \"description\": \"Green armour\",\n"
            "  \"sourceFileName\": \"knight.glb\",\n"
            "  \"bytes\": 4,\n"
            "  \"sha256\": \"" +
                std::string(64, 'a') +
                "\",\n"
                "  \"importedAt\": \"2024-05-06T07:08:09.123Z\",\n"
                "  \"updatedAt\": \"2024-05-06T07:08:09.123Z\",\n"
                "  \"displayConfig\": {},\n"
                "  \"thumbnailFile\": null\n"
                "}");
  // The suffix is added to the whole file name; it does not take the place of .json.
  EXPECT_EQ(kestu::commands::store_json_temporary_path("/x/prepared.json"), "/x/prepared.json.tmp");
}

TEST(CustomFigureRecord, ReadsBackWhatItWrites) {
  kestu::test::StoreApp app;
  const auto path = app.data_dir() / "figure.json";
  const auto record = nested_record();
  ASSERT_TRUE(kestu::commands::write_custom_figure_record(path, record).has_value());
  const auto read = kestu::commands::read_custom_figure_record(path);
  // The error is streamed here because the comparison below dereferences the result, which needs a
  // value.
  ASSERT_TRUE(read.has_value()) << read.error();
  // Comparing the compact texts covers each field the answer form prints, the nested configuration
  // included.
  EXPECT_EQ(kestu::commands::custom_figure_record_json(*read),
            kestu::commands::custom_figure_record_json(record));
}

// A valid record in any key order, with an unknown key; each case edits it.
std::string record_text(const std::string& replace_from = {}, const std::string& replace_to = {}) {
  // bytes is 2^64 - 1 and schemaVersion is 2^32 - 1, the largest numbers their types hold, so a
  // reader that went through a signed or floating type would show it.
  std::string text =
      R"({"extra":[1],"thumbnailFile":"thumbnail.jpg","displayConfig":{"b":1,"a":2},)"
      R"("updatedAt":"u","importedAt":"i","sha256":"s","bytes":18446744073709551615,)"
      R"("sourceFileName":"f","description":"","name":"n","id":"not checked","schemaVersion":4294967295})";
  if (!replace_from.empty()) {
    const auto at = text.find(replace_from);
    // An edit that finds nothing is reported with its text, and replace then throws on npos, so no
    // case can pass on the unedited record. Just the first match is replaced.
    EXPECT_NE(at, std::string::npos) << replace_from;
    text.replace(at, replace_from.size(), replace_to);
  }
  return text;
}

TEST(CustomFigureRecord, ReaderAcceptsAnyOrderAndIgnoresUnknownKeys) {
  const auto record = parse_custom_figure_record(record_text());
  ASSERT_TRUE(record.has_value()) << record.error();
  EXPECT_EQ(record->schemaVersion, 4294967295u);
  EXPECT_EQ(record->bytes, 18446744073709551615u);
  EXPECT_EQ(record->id, "not checked");
  EXPECT_EQ(record->thumbnailFile, "thumbnail.jpg");
  EXPECT_EQ(record->displayConfig.dump(), R"({"a":2,"b":1})");

  // A missing thumbnailFile is no error, unlike a missing displayConfig or schemaVersion in the
  // next test; it reads as no thumbnail.
  const auto without_thumbnail =
      parse_custom_figure_record(record_text(R"("thumbnailFile":"thumbnail.jpg",)", ""));
  ASSERT_TRUE(without_thumbnail.has_value());
  EXPECT_FALSE(without_thumbnail->thumbnailFile.has_value());
  const auto null_config = parse_custom_figure_record(record_text(R"({"b":1,"a":2})", "null"));
  ASSERT_TRUE(null_config.has_value());  // the reader does not judge the configuration
}

TEST(CustomFigureRecord, ReaderRefusesMissingRepeatedAndMistypedKeys) {
  struct Case {
    std::string text;
    std::string error;
  };
  // 4294967296 is one more than 32 bits hold, and -1, 1.5 and the text "4" are no unsigned
  // integers. The reader must name the value it found and the key, and must not round, wrap or
  // convert.
  const Case cases[] = {
      {record_text(R"("displayConfig":{"b":1,"a":2},)", ""), "missing field `displayConfig`"},
      {record_text(R"(,"schemaVersion":4294967295)", ""), "missing field `schemaVersion`"},
      {record_text(R"("name":"n",)", R"("name":"n","name":"m",)"), "duplicate key `name`"},
      {record_text("4294967295", "4294967296"),
       "invalid value: integer `4294967296`, expected u32 at `schemaVersion`"},
      {record_text("18446744073709551615", "-1"),
       "invalid value: integer `-1`, expected u64 at `bytes`"},
      {record_text("18446744073709551615", "1.5"),
       "invalid type: floating point `1.5`, expected u64 at `bytes`"},
      {record_text("18446744073709551615", "\"4\""),
       "invalid type: string \"4\", expected u64 at `bytes`"},
      {record_text(R"("name":"n")", R"("name":null)"),
       "invalid type: null, expected a string at `name`"},
      {record_text(R"("thumbnailFile":"thumbnail.jpg")", R"("thumbnailFile":7)"),
       "invalid type: integer `7`, expected a string or null at `thumbnailFile`"},
      {"[]", "invalid type: sequence, expected struct CustomFigureRecord"},
      {"", ""},  // the reader's own syntax message; only its presence is checked
      {record_text() + "x", ""},
  };
  for (const auto& c : cases) {
    const auto result = parse_custom_figure_record(c.text);
    // Must stop the test on an accepted text, since error() may be asked only of a failed result.
    ASSERT_FALSE(result.has_value()) << c.text;
    if (!c.error.empty()) {
      EXPECT_EQ(result.error(), c.error);
    }
    EXPECT_FALSE(result.error().empty());
  }
}

TEST(CustomFigureRecord, ReaderDoesNotFollowALinkAtTheRecordsName) {
  kestu::test::StoreApp app;
  const auto outside = app.data_dir() / "outside.json";
  // The link's target is a valid record that the reader would accept, so the refusal can come only
  // from the link itself.
  ASSERT_TRUE(kestu::write_file_atomic(outside, record_text()).has_value());
  fs::create_symlink(outside, app.data_dir() / "figure.json");
  const auto result = kestu::commands::read_custom_figure_record(app.data_dir() / "figure.json");
  ASSERT_FALSE(result.has_value());
  // 40 is ELOOP on Linux, the error that open gives for a link when told not to follow it. A
  // missing file must stay distinct from that, as the next check shows.
  EXPECT_EQ(result.error(), "Too many levels of symbolic links (os error 40)");
  EXPECT_EQ(kestu::commands::read_custom_figure_record(app.data_dir() / "none.json").error(),
            "No such file or directory (os error 2)");
}

}  // namespace
