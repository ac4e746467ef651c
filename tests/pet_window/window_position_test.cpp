/*
 * Tests the reading and writing of window_position.json in the app data directory. Reading is
 * lenient about content but not about syntax: valid JSON of whatever shape gives a pair of
 * integers, broken JSON gives an error, and a missing file gives null. Writing must produce exact
 * bytes that read back as the same pair, and errors of the file system are passed on as their own
 * text.
 */
#include "commands/window/window_position.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/file_io.h"
#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::load_window_position;
using kestu::commands::save_window_position;
using kestu::testing::TempApp;

void put(const TempApp& app, const std::string& bytes) {
  fs::create_directories(app.data_dir());
  std::ofstream(app.data_dir() / "window_position.json", std::ios::binary) << bytes;
}

TEST(WindowPositionFile, ReadingRules) {
  struct Case {
    const char* text;
    const char* answer;
  };
  // Each coordinate is read on its own, and one that is missing or not an integer becomes 0.
  // Integers that fit 64 bits keep their low 32 bits, taken as signed: 4294967396 is 2^32 + 100
  // and gives 100, while 2147483648 is 0x80000000 and gives -2147483648.
  const Case cases[] = {
      {R"({"x":1040,"y":-12})", "[1040,-12]"},
      {R"({"x":10.5,"y":3})", "[0,3]"},
      {R"({"x":3.0,"y":1e2})", "[0,0]"},           // written as fractions: not integers
      {R"({"x":4294967396,"y":-5})", "[100,-5]"},  // 2^32 + 100
      {R"({"x":-2147483649,"y":2147483648})", "[2147483647,-2147483648]"},  // low 32 bits
      {R"({"x":9223372036854775808,"y":4})", "[0,4]"},   // unsigned, beyond the signed range
      {R"({"x":18446744073709551616,"y":4})", "[0,4]"},  // beyond 64 bits
      {R"({"y":7})", "[0,7]"},
      {R"({"x":"12","y":null,"z":5})", "[0,0]"},
      {"[]", "[0,0]"},
      {"[1,2]", "[0,0]"},
      {"\"text\"", "[0,0]"},
      {" \n{\"x\":1,\"y\":2}\n", "[1,2]"},
  };
  for (const Case& c : cases) {
    TempApp app;
    put(app, c.text);
    auto answer = load_window_position(app);
    ASSERT_TRUE(answer) << c.text << ": " << answer.error();
    EXPECT_EQ(answer->dump(), c.answer) << c.text;
  }
}

TEST(WindowPositionFile, TextThatIsNotJsonIsReportedWithTheReadersMessage) {
  // The explicit lengths keep the NUL bytes in the text: 13 characters plus one NUL make 14, and
  // seven more make 21. A reader that stopped at the NUL would accept both.
  for (const std::string& text :
       {std::string("not json"), std::string(), std::string(R"({"x":1,"y":2} trailing)"),
        std::string(R"({"x":1,)"), std::string("{\"x\":1,\"y\":2}\0", 14),
        std::string("{\"x\":1,\"y\":2}\0{\"x\":3}", 21)}) {
    TempApp app;
    put(app, text);
    auto answer = load_window_position(app);
    ASSERT_FALSE(answer) << text;
    EXPECT_TRUE(answer.error().starts_with("Invalid position file: ")) << answer.error();
    EXPECT_GT(answer.error().size(), std::string("Invalid position file: ").size());
  }
}

TEST(WindowPositionFile, MissingFileAnswersNullAndCreatesTheFolder) {
  TempApp app;
  auto answer = load_window_position(app);
  ASSERT_TRUE(answer) << answer.error();
  // Null sets "nothing saved yet" apart from a saved or defaulted [0,0].
  EXPECT_TRUE(answer->is_null());
  EXPECT_TRUE(fs::is_directory(app.data_dir()));
}

TEST(WindowPositionFile, ReadFailureIsTheFileSystemsText) {
  TempApp app;
  // A folder in the file's place exists but cannot be read, so this must be an error and not the
  // null of a missing file.
  fs::create_directories(app.data_dir() / "window_position.json");
  auto answer = load_window_position(app);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), kestu::os_error_text(EISDIR));
}

TEST(WindowPositionFile, SaveWritesExactCompactBytesThroughATemporaryFile) {
  TempApp app;
  ASSERT_TRUE(save_window_position(app, 1040, -12));
  const fs::path file = app.data_dir() / "window_position.json";
  EXPECT_EQ(kestu::read_file(file).value(), R"({"x":1040,"y":-12})");
  // The second save must replace the first file completely, and the int32 limits must come back
  // unchanged.
  ASSERT_TRUE(save_window_position(app, INT32_MIN, INT32_MAX));
  EXPECT_EQ(kestu::read_file(file).value(), R"({"x":-2147483648,"y":2147483647})");
  EXPECT_EQ(load_window_position(app)->dump(), "[-2147483648,2147483647]");
  // Nothing but the file itself is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(app.data_dir())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"window_position.json"});
}

TEST(WindowPositionFile, SaveReportsAFolderThatCannotBeWritten) {
  TempApp app;
  fs::create_directories(app.data_dir().parent_path());
  // The parent exists but the data directory is a plain file, so no file can be created beneath
  // it.
  std::ofstream(app.data_dir()) << "a file where the folder belongs";
  auto saved = save_window_position(app, 1, 2);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), kestu::os_error_text(ENOTDIR));
}

}  // namespace
