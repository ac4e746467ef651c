// Export failures once the temporary package exists, and the import's package-size limit on a
// real file.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "common/file_io.h"
#include "custom_figures/command_calls.h"
#include "support/child_process.h"
#include "support/file_system_faults.h"
#include "support/glb_builder.h"

namespace kestu::commands {
namespace {

namespace fs = std::filesystem;
using kestu::testing::call_command;
using kestu::testing::CommandAnswer;
using kestu::testing::FileSystemFaults;
using kestu::testing::names_in;
using nlohmann::json;
using ::testing::UnorderedElementsAre;

constexpr const char* kLimitText = "Package is missing or exceeds the 230 MiB package limit";
constexpr std::uint64_t kPackageLimit = 241'172'480;

class PackageFailures : public ::testing::Test {
 protected:
  PackageFailures() { fs::create_directories(exports()); }
  fs::path store() const { return app_.data_dir() / "custom-models"; }
  fs::path exports() const { return app_.root() / "exports"; }

  std::string committed_figure(std::uint64_t model_bytes = 64 * 1024) {
    const fs::path source = app_.root() / "Knight.glb";
    kestu::testing::write_sparse_glb(source, model_bytes);
    return kestu::testing::import_and_commit(app_, source, "Knight");
  }
  CommandAnswer export_to(const std::string& id, const fs::path& destination) {
    return kestu::testing::export_package(app_, id, destination);
  }

  kestu::testing::TempApp app_;
};

// Both kinds of temporary file: unnamed (O_TMPFILE) and, where that is refused, named.
class ExportFailure : public PackageFailures, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) faults_.refuse_unnamed_files();
  }
  FileSystemFaults faults_;
};

TEST_P(ExportFailure, ARenameThatFailsRemovesTheTemporaryFile) {
  const std::string id = committed_figure();
  // A folder in the destination's place cannot be replaced by the package.
  const fs::path destination = exports() / "Knight.kestufigure";
  fs::create_directories(destination / "inside");
  EXPECT_EQ(export_to(id, destination).err, "Is a directory (os error 21)");
  EXPECT_THAT(names_in(exports()), UnorderedElementsAre("Knight.kestufigure"));
  EXPECT_TRUE(fs::is_directory(destination / "inside"));
}

TEST_P(ExportFailure, AWriteThatFailsRemovesTheTemporaryFile) {
  const std::string id = committed_figure(1024 * 1024);
  const fs::path destination = exports() / "Knight.kestufigure";
  ASSERT_TRUE(write_file_atomic(destination, "an older package"));
  // Past the file-size limit, with SIGXFSZ ignored, a write fails with EFBIG: a full disk.
  const int status = kestu::testing::run_in_child([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    if (!kestu::testing::limit_file_size(256 * 1024)) return 2;
    const CommandAnswer answer = export_to(id, destination);
    return answer.err && answer.err->find("File too large") != std::string::npos ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the ZIP writer's description of the failed write";
  EXPECT_THAT(names_in(exports()), UnorderedElementsAre("Knight.kestufigure"));
  EXPECT_EQ(read_file(destination).value(), "an older package");
}

// The model is rewritten after it was hashed for the manifest and before it is packaged: at the
// moment the temporary file is created.
fs::path g_changed_model;
int change_model_then_refuse(const char*, int, mode_t) {
  const int fd = ::open(g_changed_model.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    (void)!::pwrite(fd, "CHANGED!", 8, 100);
    ::close(fd);
  }
  ++FileSystemFaults::calls();
  errno = EOPNOTSUPP;
  return -1;
}

TEST_P(ExportFailure, AModelChangedDuringTheExportIsRefused) {
  const std::string id = committed_figure();
  const fs::path destination = exports() / "Knight.kestufigure";
  ASSERT_TRUE(write_file_atomic(destination, "an older package"));
  g_changed_model = store() / id / "model.glb";
  const std::string model = read_file(g_changed_model).value();
  // The named temporary file is what the changed model reaches either way; the unnamed case
  // rewrites the model the same way before the real unnamed file is opened.
  static FileSystemCalls real;
  real = file_system_calls();
  if (GetParam()) {
    file_system_calls().open_unnamed_file = change_model_then_refuse;
  } else {
    file_system_calls().open_unnamed_file = [](const char* folder, int flags, mode_t mode) {
      (void)change_model_then_refuse(folder, flags, mode);
      return real.open_unnamed_file(folder, flags, mode);
    };
  }
  EXPECT_EQ(export_to(id, destination).err, "Custom figure model changed during export");
  EXPECT_EQ(FileSystemFaults::calls(), 1);
  EXPECT_NE(read_file(g_changed_model).value(), model);
  EXPECT_THAT(names_in(exports()), UnorderedElementsAre("Knight.kestufigure"));
  EXPECT_EQ(read_file(destination).value(), "an older package");
}

INSTANTIATE_TEST_SUITE_P(TemporaryFile, ExportFailure, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Named" : "Unnamed";
                         });

TEST_F(PackageFailures, TheImportRefusesAFileAboveTheSizeLimit) {
  // Sparse files: their size is real, their bytes cost nothing.
  const auto sized = [&](const std::string& name, std::uint64_t size) {
    const fs::path path = app_.root() / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
    return path;
  };
  const auto import = [&](const fs::path& path) {
    return call_command(app_, "import_custom_figure_package", {{"packagePath", path.string()}});
  };
  const fs::path above = sized("above.kestufigure", kPackageLimit + 1);
  EXPECT_EQ(import(above).err, kLimitText);
  fs::create_symlink(above, app_.root() / "linked.kestufigure");
  EXPECT_EQ(import(app_.root() / "linked.kestufigure").err, kLimitText) << "links are followed";

  // At the limit the file gets as far as the ZIP reader, which finds no archive in it.
  const CommandAnswer at_limit = import(sized("at.kestufigure", kPackageLimit));
  ASSERT_TRUE(at_limit.err);
  EXPECT_NE(at_limit.err, kLimitText);
  EXPECT_FALSE(fs::exists(store() / ".staging")) << "refused before the store is touched";
}

}  // namespace
}  // namespace kestu::commands
