/*
 * Drives the import, commit and cancel commands against a temporary app and checks their answers,
 * the files they leave and the events they emit. An import copies a GLB into a folder of its own
 * under ".staging", named by the operation ID, next to a "prepared.json" that describes it. A
 * commit with that ID turns the staged import into a figure folder named by the proposed ID, while
 * a cancel removes it. Tests therefore import first and carry the two IDs from the answer into the
 * later calls. The last test runs the capped file copy by itself.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "commands/custom_figures/file_copy.h"
#include "common/file_io.h"
#include "common/sha256.h"
#include "custom_figures/command_calls.h"
#include "support/glb_builder.h"

namespace kestu::commands {
namespace {

namespace fs = std::filesystem;
using kestu::testing::call_command;
using kestu::testing::CommandAnswer;
using kestu::testing::GlbBuilder;
using kestu::testing::minimal_gltf;
using nlohmann::json;

// Fixes the version digit to 4 and the variant digit to 8, 9, a or b, and takes lower case only.
// It has no anchors, so it needs regex_match, which must match the whole string.
const std::regex kUuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

// GoogleTest builds a new fixture object for each test, so a test starts with its own app and
// event list. The helpers send commands by name with JSON arguments, and the tests then look at
// the same folders directly.
class StagedImport : public ::testing::Test {
 protected:
  fs::path store() const { return app_.data_dir() / "custom-models"; }
  fs::path staging() const { return store() / ".staging"; }

  // The name is used as given, so a test can pass a wrong extension or bytes that are not UTF-8.
  // The content is a small GLB around the given JSON document.
  fs::path write_source(const std::string& name, const json& document = minimal_gltf()) {
    const fs::path path = app_.root() / name;
    GlbBuilder().json(document).bin("bin!").write(path);
    return path;
  }
  CommandAnswer import(const fs::path& source) {
    return call_command(app_, "import_custom_model", {{"sourcePath", source.string()}});
  }
  // The defaults form a commit that is accepted, so a refusal test needs to spoil just one
  // argument.
  CommandAnswer commit(const std::string& operation_id, const std::string& name = "Figure",
                       const std::string& description = "", json display = json::object()) {
    return call_command(app_, "save_custom_figure_metadata",
                        {{"operationId", operation_id},
                         {"name", name},
                         {"description", description},
                         {"displayConfig", display}});
  }
  std::vector<std::string> staged_operations() const {
    std::vector<std::string> out;
    // directory_iterator throws on a missing folder; a staging area that was never made counts as
    // empty instead. The names come in directory order, so callers should compare the count or
    // sort first.
    if (!fs::exists(staging())) return out;
    for (const auto& entry : fs::directory_iterator(staging())) {
      out.push_back(entry.path().filename());
    }
    return out;
  }

  // Its event list grows over the whole test, so the counts checked below are totals and not the
  // events of the last call.
  kestu::testing::TempApp app_;
};

TEST_F(StagedImport, StagesACopyAndRecordsIt) {
  const fs::path source = write_source("Figure.GLB");
  const std::string source_bytes = read_file(source).value();
  const CommandAnswer answer = import(source);
  ASSERT_TRUE(answer.ok) << answer.err.value_or("");
  const auto result = answer.json();

  std::vector<std::string> keys;
  for (const auto& [key, value] : result.items()) keys.push_back(key);
  // ElementsAre compares the order as well, so this pins the sequence of the keys in the answer
  // and not just their presence.
  EXPECT_THAT(keys,
              ::testing::ElementsAre("operationId", "proposedId", "sourceFileName",
                                     "stagingModelPath", "sha256", "inspection", "suggestedName",
                                     "suggestedDescription", "suggestedDisplayConfig"));
  const std::string operation = result["operationId"];
  const std::string proposed = result["proposedId"];
  EXPECT_TRUE(std::regex_match(operation, kUuidV4)) << operation;
  // Has to stop the test on failure: substr(5) below skips the five characters of "user-" and
  // throws on a shorter string.
  ASSERT_TRUE(proposed.starts_with("user-"));
  EXPECT_TRUE(std::regex_match(proposed.substr(5), kUuidV4)) << proposed;
  EXPECT_EQ(result["sourceFileName"], "Figure.GLB");
  EXPECT_EQ(result["stagingModelPath"], (staging() / operation / "model.glb").string());
  EXPECT_EQ(result["sha256"], sha256_hex(source_bytes));
  EXPECT_EQ(result["inspection"]["classification"], "ready");
  EXPECT_EQ(result["inspection"]["bytes"], source_bytes.size());
  EXPECT_TRUE(result["suggestedName"].is_null());
  EXPECT_TRUE(result["suggestedDescription"].is_null());
  EXPECT_TRUE(result["suggestedDisplayConfig"].is_null());

  EXPECT_EQ(read_file(staging() / operation / "model.glb").value(), source_bytes);
  const std::string prepared = read_file(staging() / operation / "prepared.json").value();
  // Plain nlohmann::json sorts keys by name. The ordered type keeps the file's order, which both
  // the key check and the comparison with dump(2) depend on.
  const auto record = nlohmann::ordered_json::parse(prepared);
  keys.clear();
  for (const auto& [key, value] : record.items()) keys.push_back(key);
  EXPECT_THAT(
      keys, ::testing::ElementsAre("operationId", "proposedId", "sourceFileName", "bytes", "sha256",
                                   "importedAt", "inspection", "packageThumbnailFile"));
  EXPECT_EQ(prepared, record.dump(2));  // pretty, two spaces, no final line feed
  EXPECT_TRUE(record["packageThumbnailFile"].is_null());
  EXPECT_EQ(record["bytes"], source_bytes.size());
  EXPECT_EQ(record["inspection"], result["inspection"]);
  EXPECT_TRUE(std::regex_match(record["importedAt"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_TRUE(app_.events.empty()) << "staging is no change to the figure list";
}

TEST_F(StagedImport, RefusalsLeaveNothingBehind) {
  json draco = minimal_gltf();
  draco["extensionsRequired"] = {"KHR_draco_mesh_compression"};
  const fs::path big = app_.root() / "big.glb";
  // 284,800 bytes above the limit of 209,715,200 bytes, which is 200 MiB.
  kestu::testing::write_sparse_glb(big, 210'000'000);

  // This case goes first: the check after it needs a store that no earlier import could have
  // created.
  EXPECT_EQ(import(write_source("model.gltf")).err, "Select a .glb file");
  EXPECT_FALSE(fs::exists(store())) << "the extension check runs before anything is created";
  EXPECT_EQ(import(write_source("draco.glb", draco)).err,
            "The selected GLB cannot be imported: Unsupported required extensions: "
            "KHR_draco_mesh_compression");
  EXPECT_EQ(import(big).err,
            "The selected GLB cannot be imported: File exceeds the 209715200 byte import limit");
  EXPECT_EQ(import(app_.root() / "missing.glb").err, "No such file or directory (os error 2)");
  // A folder whose name ends in ".glb" gets past the extension check, so the refusal has to come
  // from the check of the file type.
  fs::create_directory(app_.root() / "folder.glb");
  EXPECT_EQ(import(app_.root() / "folder.glb").err, "Selected path is not a file");
  // One look at the end covers all the refusals above, since an operation folder left by one of
  // them would still be there.
  EXPECT_THAT(staged_operations(), ::testing::IsEmpty());
}

// Every name created in, or moved into, one folder from construction on, as the kernel reports
// it: a folder made and removed again within a call still shows.
class FolderWatch {
 public:
  // The folder must exist already, and changes made before the watch is added are not reported.
  // IN_NONBLOCK matters for names_added: with no events waiting, read fails instead of blocking,
  // and that ends its loop.
  explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // An inotify watch covers the direct entries of the folder and not what happens deeper, so
    // files written inside an operation's folder add no names.
    watching_ =
        fd_.valid() && ::inotify_add_watch(fd_.get(), folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0;
  }
  bool watching() const { return watching_; }
  // Reading takes the events out of the kernel's queue, so a call returns the names added since
  // the previous call.
  std::vector<std::string> names_added() {
    std::vector<std::string> names;
    // The events are read in place through a cast pointer, so the buffer needs their alignment. It
    // must also hold at least one whole event with the longest file name, or read fails.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(fd_.get(), buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // An event about the watched folder itself carries no name and has length 0.
        if (event->len > 0) names.emplace_back(event->name);
        // Events vary in size, and len counts the name with its zero padding. A 36 character UUID
        // padded to 48 bytes gives a step of 16 + 48 = 64.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return names;
  }

 private:
  UniqueFd fd_;
  bool watching_ = false;
};

// A source that its inspection refuses is refused before its operation's folder is made or a
// byte of it copied; the import that follows it stages as usual.
TEST_F(StagedImport, RefusedSourcesNeverReachTheStagingArea) {
  json draco = minimal_gltf();
  draco["extensionsRequired"] = {"KHR_draco_mesh_compression"};
  json no_meshes = minimal_gltf();
  no_meshes.erase("meshes");
  // The chunk holds four bytes but is given the length 64, which leads to the refusal for running
  // past the file's end.
  const std::string overrun_chunk =
      GlbBuilder().json(minimal_gltf()).raw_chunk(kestu::testing::kGlbChunkBin, "bin!", 64).bytes();
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // The errors are matched as parts of the message. The one for broken JSON stops at its colon, so
  // the parser's own wording after it is left open.
  const Case cases[] = {
      {"unsupported", GlbBuilder().json(draco).bin("bin!").bytes(),
       "Unsupported required extensions: KHR_draco_mesh_compression"},
      {"invalid content", GlbBuilder().json(no_meshes).bin("bin!").bytes(),
       "GLB contains no meshes"},
      {"invalid JSON chunk", GlbBuilder().json_text("{\"asset\":").bin("bin!").bytes(),
       "GLB JSON chunk is invalid: "},
      {"chunk past the end", overrun_chunk, "exceeds the declared file length"},
  };
  ASSERT_TRUE(call_command(app_, "list_custom_figures", json::object()).ok);  // makes .staging
  // Set up after the listing, because a folder that does not exist cannot be watched.
  FolderWatch watch(staging());
  ASSERT_TRUE(watch.watching());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path source = app_.root() / (std::string(c.name) + ".glb");
    ASSERT_TRUE(write_file_atomic(source, c.bytes));
    const CommandAnswer answer = import(source);
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(answer.err.has_value());
    EXPECT_THAT(*answer.err,
                ::testing::AllOf(::testing::StartsWith("The selected GLB cannot be imported: "),
                                 ::testing::HasSubstr(c.error)));
    // Checked inside the loop, as each call empties the queue; a stray folder is thus reported
    // under the case that made it.
    EXPECT_THAT(watch.names_added(), ::testing::IsEmpty());
  }
  // The counter-check for the loop: a watch that reported nothing at all would have passed every
  // case above. One name is expected, as the model and its record are written inside the
  // operation's folder.
  ASSERT_TRUE(import(write_source("fine.glb")).ok);
  EXPECT_THAT(watch.names_added(), ::testing::SizeIs(1)) << "the watch sees a staged import";
}

TEST_F(StagedImport, WarningsStageAndNamesFallBack) {
  const fs::path large = app_.root() / "large.glb";
  // 80 MiB is 83,886,080 bytes, so this file is four bytes above the recommended range and far
  // below the import limit.
  kestu::testing::write_sparse_glb(large, 83'886'084);
  const CommandAnswer warned = import(large);
  ASSERT_TRUE(warned.ok) << warned.err.value_or("");
  EXPECT_EQ(warned.json()["inspection"]["classification"], "warning");
  EXPECT_EQ(warned.json()["inspection"]["warnings"][0],
            "File is above the recommended 80 MiB range");

  // The byte 0xff never occurs in UTF-8, so this name cannot be given back as JSON text and
  // "model.glb" takes its place.
  const fs::path odd = write_source("fig\xff.glb");
  const CommandAnswer first = import(odd);
  // The same source is imported twice to show that the IDs are new for each import while the
  // digest depends on the bytes alone.
  const CommandAnswer second = import(odd);
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_EQ(first.json()["sourceFileName"], "model.glb");
  EXPECT_NE(first.json()["operationId"], second.json()["operationId"]);
  EXPECT_NE(first.json()["proposedId"], second.json()["proposedId"]);
  EXPECT_EQ(first.json()["sha256"], second.json()["sha256"]);
  // One operation from the large file and two from the odd name; an import does not replace an
  // earlier one.
  EXPECT_EQ(staged_operations().size(), 3u);
}

TEST_F(StagedImport, CommitMakesTheFigureAndEmitsOnce) {
  const auto staged = import(write_source("Dragon.glb")).json();
  const std::string operation = staged["operationId"];
  const std::string id = staged["proposedId"];
  // Surrounding spaces are cut from the name, and a description of spaces becomes an empty one. A
  // blank name, in contrast, is refused, as CommitRefusals shows.
  const CommandAnswer answer =
      commit(operation, "  Dragon  ", "   ", json{{"display_scale", 1.5}, {"a", {{"z", 1}}}});
  ASSERT_TRUE(answer.ok) << answer.err.value_or("");
  const auto record = answer.json();
  EXPECT_EQ(record["id"], id);
  EXPECT_EQ(record["name"], "Dragon");
  EXPECT_EQ(record["description"], "");
  EXPECT_EQ(record["sourceFileName"], "Dragon.glb");
  EXPECT_EQ(record["sha256"], staged["sha256"]);
  EXPECT_TRUE(record["thumbnailFile"].is_null());
  // Searches the raw answer, since parsing would hide its spacing and key order. The configuration
  // comes back compact and sorted by key, with "a" before "display_scale" although it was written
  // second.
  EXPECT_NE(answer.ok->find(R"("displayConfig":{"a":{"z":1},"display_scale":1.5})"),
            std::string::npos);

  EXPECT_TRUE(fs::exists(store() / id / "figure.json"));
  EXPECT_TRUE(fs::exists(store() / id / "model.glb"));
  EXPECT_FALSE(fs::exists(store() / id / "prepared.json"));
  EXPECT_FALSE(fs::exists(staging() / operation));
  const CommandAnswer listed = call_command(app_, "list_custom_figures", json::object());
  ASSERT_TRUE(listed.ok) << listed.err.value_or("");
  ASSERT_EQ(listed.json().size(), 1u);
  EXPECT_EQ(listed.json()[0]["id"], id);
  // The import, the commit and the listing have all run by now, so a count of one also shows that
  // importing and listing emit nothing.
  ASSERT_EQ(app_.events.size(), 1u);
  EXPECT_EQ(app_.events[0].name, "custom-figures-changed");
  EXPECT_TRUE(app_.events[0].payload.is_null());

  // The operation is used up; the figure stays as it is.
  EXPECT_EQ(commit(operation).err, "No such file or directory (os error 2)");
  EXPECT_EQ(read_file(store() / id / "figure.json")->find("Dragon") != std::string::npos, true);
  EXPECT_EQ(app_.events.size(), 1u);
}

// Runs the refusals against a single staged import, which works only because none of them uses it
// up. The cases go from bad arguments over altered metadata to a figure that already exists, and
// the final commit must still succeed.
TEST_F(StagedImport, CommitRefusals) {
  const auto staged = import(write_source("a.glb")).json();
  const std::string operation = staged["operationId"];
  const std::string id = staged["proposedId"];
  const fs::path prepared = staging() / operation / "prepared.json";

  EXPECT_EQ(commit("not-a-uuid").err, "Import operation ID is malformed");
  EXPECT_EQ(commit(operation, "   ").err, "Name is required");
  EXPECT_EQ(commit(operation, "ok", "a\tb").err,
            "Description contains unsupported control characters");
  EXPECT_EQ(commit(operation, "ok", "", json::array()).err,
            "Display configuration must be a JSON object");
  // A well-formed ID of no known operation passes the format check and fails only when its files
  // are looked up.
  EXPECT_EQ(commit("9b2f8a4e-0c1d-4e5f-8a9b-0c1d2e3f4a5b").err,
            "No such file or directory (os error 2)");
  // Upper case is accepted as a UUID, but the folder has the lower case name, so on a
  // case-sensitive file system nothing is found.
  std::string upper = operation;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(commit(upper).err, "No such file or directory (os error 2)");

  const std::string original = read_file(prepared).value();
  auto tampered = json::parse(original);
  tampered["operationId"] = "9b2f8a4e-0c1d-4e5f-8a9b-0c1d2e3f4a5b";
  ASSERT_TRUE(write_file_atomic(prepared, tampered.dump()));
  EXPECT_EQ(commit(operation).err, "Prepared import metadata does not match the operation");
  // substr(1) drops the opening brace, and the new text brings its own brace and an extra
  // "sha256". The key then occurs twice, which a plain json::parse would accept.
  ASSERT_TRUE(write_file_atomic(prepared, "{\"sha256\":\"a\"," + original.substr(1)));
  EXPECT_EQ(commit(operation).err, "duplicate key `sha256`");
  // The length 10 has to be given: built from the literal alone, the string would end at its
  // leading zero byte and be empty.
  ASSERT_TRUE(write_file_atomic(prepared, original + std::string("\0 not json", 10)));
  const std::string zero_byte = commit(operation).err.value_or("");
  // The record ends without a line feed, so the zero byte stands on its last line, right after the
  // closing brace in column 1. That line's number is the count of line feeds plus one.
  EXPECT_THAT(zero_byte,
              ::testing::StartsWith(
                  "parse error at line " +
                  std::to_string(std::count(original.begin(), original.end(), '\n') + 1) +
                  ", column 2: syntax error while parsing value - invalid literal; last read: "));
  EXPECT_THAT(zero_byte, ::testing::EndsWith("<U+0000>'; expected end of input"));
  // Starts again from the original, as the copy altered above still holds the wrong operation ID
  // and would be refused for that.
  tampered = json::parse(original);
  tampered["proposedId"] = "figure-1";
  ASSERT_TRUE(write_file_atomic(prepared, tampered.dump()));
  EXPECT_EQ(commit(operation).err, "Custom figure ID must start with user-");
  // The bad proposed ID is still in this copy, so the error shows that missing fields are reported
  // before the ID is checked.
  tampered.erase("importedAt");
  ASSERT_TRUE(write_file_atomic(prepared, tampered.dump()));
  EXPECT_EQ(commit(operation).err, "missing field `importedAt`");

  ASSERT_TRUE(write_file_atomic(prepared, original));
  fs::create_directories(store() / id);
  EXPECT_EQ(commit(operation).err, "A custom figure with this ID already exists");
  // fs::remove deletes a directory only if it is empty and throws otherwise, so this also shows
  // that the refused commit put nothing into it.
  fs::remove(store() / id);
  EXPECT_TRUE(app_.events.empty());
  EXPECT_TRUE(commit(operation).ok) << "every refusal left the import committable";
}

TEST_F(StagedImport, AFailedRenameLeavesTheImportCommittable) {
  const auto staged = import(write_source("a.glb")).json();
  const std::string operation = staged["operationId"];
  const std::string id = staged["proposedId"];
  // A dangling link at the figure's name passes the existence check (a link counts by its
  // target) but the rename must not replace it.
  fs::create_symlink(app_.root() / "nowhere", store() / id);
  const CommandAnswer failed = commit(operation);
  EXPECT_EQ(failed.err, "File exists (os error 17)");
  EXPECT_TRUE(fs::exists(staging() / operation / "prepared.json"));
  EXPECT_TRUE(app_.events.empty());

  // Removes the link itself, which frees the name for the second attempt.
  fs::remove(store() / id);
  const CommandAnswer retried = commit(operation);
  ASSERT_TRUE(retried.ok) << retried.err.value_or("");
  EXPECT_EQ(retried.json()["id"], id);
}

TEST_F(StagedImport, Cancel) {
  const std::string operation = import(write_source("a.glb")).json()["operationId"];
  auto cancel = [&](const std::string& id) {
    return call_command(app_, "cancel_custom_model_import", {{"operationId", id}});
  };
  EXPECT_EQ(cancel("nope").err, "Import operation ID is malformed");
  // Cancelling an operation that does not exist succeeds with null, unlike a commit with the same
  // ID, which fails.
  EXPECT_EQ(cancel("9b2f8a4e-0c1d-4e5f-8a9b-0c1d2e3f4a5b").ok, "null");
  EXPECT_EQ(cancel(operation).ok, "null");
  EXPECT_FALSE(fs::exists(staging() / operation));
  EXPECT_EQ(commit(operation).err, "No such file or directory (os error 2)");
  EXPECT_TRUE(app_.events.empty());
}

TEST(FileCopy, StopsAtTheCapWhateverTheSourceHolds) {
  // /dev/zero never ends: what a swapped or growing source would look like.
  UniqueFd zero(::open("/dev/zero", O_RDONLY | O_CLOEXEC));
  UniqueFd sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(zero.valid() && sink.valid());
  Sha256 digest;
  // The five extra bytes keep the cap from being a multiple of the piece size, so the last piece
  // has to be cut short.
  auto copied = copy_capped(zero.get(), sink.get(), 3 * kCopyPieceBytes + 5, digest);
  ASSERT_TRUE(copied.has_value()) << copied.error();
  EXPECT_EQ(*copied, 3 * kCopyPieceBytes + 5);
  // The source yields only zero bytes, so the expected digest can be computed separately. It
  // matches only if exactly the copied bytes were hashed.
  EXPECT_EQ(digest.hex_digest(), sha256_hex(std::string(3 * kCopyPieceBytes + 5, '\0')));
}

}  // namespace
}  // namespace kestu::commands
