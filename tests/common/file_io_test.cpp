/*
 * Checks the file helpers against real files in a scratch directory, and the SHA-256 helper
 * against known digests. The hash of a file is also compared with the hash of the same text in
 * memory.
 */
#include "common/file_io.h"
#include "common/sha256.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(kestu::sha256_hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(kestu::sha256_hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(WriteFileAtomic, ReplacesContentAndLeavesNoTemporary) {
  const kestu::testing::ScratchDir scratch;
  const fs::path& dir = scratch.path();
  const auto target = dir / "a.json";
  ASSERT_TRUE(kestu::write_file_atomic(target, "one").has_value());
  // The second write meets an existing target, so it exercises replacement and not just creation.
  ASSERT_TRUE(kestu::write_file_atomic(target, "two").has_value());
  EXPECT_EQ(kestu::read_file(target).value(), "two");
  EXPECT_FALSE(fs::exists(dir / "a.json.tmp"));
  EXPECT_EQ(kestu::sha256_file(target).value(), kestu::sha256_hex("two"));
}

TEST(WriteFileAtomic, DoesNotFollowALinkPlantedAtTheTemporaryName) {
  const kestu::testing::ScratchDir scratch;
  const fs::path& dir = scratch.path();
  const auto outside = dir / "outside.txt";
  ASSERT_TRUE(kestu::write_file_atomic(outside, "keep").has_value());
  // The link sits at the name the writer uses for its temporary. A writer that followed it would
  // put "new" into outside.txt.
  fs::create_symlink(outside, dir / "b.json.tmp");
  ASSERT_TRUE(kestu::write_file_atomic(dir / "b.json", "new").has_value());
  EXPECT_EQ(kestu::read_file(outside).value(), "keep");
  EXPECT_EQ(kestu::read_file(dir / "b.json").value(), "new");
}

TEST(ReadFile, MissingFileGivesTheSystemText) {
  auto result = kestu::read_file("/nonexistent/kestu");
  ASSERT_FALSE(result.has_value());
  // 2 is ENOENT; the test fixes the exact wording, number included.
  EXPECT_EQ(result.error(), "No such file or directory (os error 2)");
}

}  // namespace
