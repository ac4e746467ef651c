// Faults of the file itself are answered in words that say what is wrong with it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "commands/custom_figures/glb_inspect.h"
#include "common/sha256.h"
#include "custom_figures/command_calls.h"
#include "support/glb_builder.h"
#include "support/zip_builder.h"

namespace kestu::commands {
namespace {

namespace fs = std::filesystem;
using kestu::testing::call_command;
using kestu::testing::GlbBuilder;
using kestu::testing::minimal_gltf;
using kestu::testing::RawZipEntry;
using kestu::testing::zip_entry;
using nlohmann::json;

class FileFaultTexts : public ::testing::Test {
 protected:
  kestu::testing::TempApp app_;
};

// A file that shrinks after its size was taken: the header and the size agree, and the JSON
// chunk ends early, in its first window or far into it, on both of the chunk's readers.
TEST_F(FileFaultTexts, AFileThatShrinksWhileItsChunkIsReadSaysSo) {
  json long_model = minimal_gltf();
  long_model["extras"] = std::string(300'000, 'x');
  const std::string whole_chunk = GlbBuilder().json(long_model).bytes();
  const std::string broken_chunk = GlbBuilder().json_text(long_model.dump() + "\x01").bytes();
  for (const std::string& whole : {whole_chunk, broken_chunk}) {
    for (const std::size_t kept : {std::size_t{40}, whole.size() / 2, whole.size() - 4}) {
      SCOPED_TRACE(kept);
      const fs::path path = app_.root() / "shrunk.glb";
      { std::ofstream(path, std::ios::binary) << whole.substr(0, kept); }
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      // The size measured before the file shrank.
      const auto inspection = inspect_glb_descriptor(fd, whole.size());
      ::close(fd);
      ASSERT_FALSE(inspection);
      EXPECT_EQ(inspection.error(),
                "The file changed while it was being read: its JSON chunk ended early");
    }
  }
}

// A package entry whose size reads 0xFFFFFFFF, the mark of a ZIP64 size, without ZIP64 data.
TEST_F(FileFaultTexts, APackageEntryWithAFalseZip64MarkSaysItsSizeIsInvalid) {
  const std::string model = kestu::testing::minimal_glb();
  const json manifest = {{"package_schema_version", 1},
                         {"name", "Imported"},
                         {"description", ""},
                         {"model", "model.glb"},
                         {"model_sha256", sha256_hex(model)},
                         {"recommended_display_config", json::object()}};
  RawZipEntry marked = zip_entry("model.glb", model);
  marked.size = 0xFFFFFFFF;
  const fs::path package = app_.root() / "marked.kestufigure";
  kestu::testing::write_zip(package, {zip_entry("manifest.json", manifest.dump()), marked});
  const auto answer =
      call_command(app_, "import_custom_figure_package", {{"packagePath", package.string()}});
  ASSERT_TRUE(answer.err);
  EXPECT_EQ(*answer.err,
            "Package entry has an invalid size: it declares ZIP64 data that it does not hold");
}

}  // namespace
}  // namespace kestu::commands
