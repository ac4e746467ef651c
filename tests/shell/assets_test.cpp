/*
 * Checks how asset requests are answered from two sources: a table of Brotli-compressed files held
 * in memory, and files on disk admitted by scope patterns. Each source has a fixture that builds
 * its inputs and wraps the call in serve(), so a test passes a path and inspects the response.
 * Answers from the table are compared through the response's body string, while a disk file comes
 * back as an open descriptor with an offset and length, which is why those tests compare content
 * through asset_body(). Two plain tests pin the policy text and the MIME type lookup.
 */
#include "shell/assets.h"
#include "main/config.h"
#include "shell/asset_scope.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/asset_body.h"
#include "support/scratch_dir.h"

namespace {

using kestu::testing::asset_body;
using kestu::testing::ScratchDir;
namespace fs = std::filesystem;

std::vector<unsigned char> compress(const std::string& text) {
  // The size bound is for the worst case, so the encoder cannot run out of room on these short
  // texts.
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  size_t size = out.size();
  // size goes in as the buffer's capacity and comes back as the number of bytes written. EXPECT is
  // used because gtest's ASSERT macros return void and cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(BrotliEncoderCompress(
      BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, text.size(),
      reinterpret_cast<const uint8_t*>(text.data()), &size, out.data()));
  // Drops the unused tail, so that the table entry holds the Brotli stream and no padding after
  // it.
  out.resize(size);
  return out;
}

// Members are initialised in the order they are declared, so the compressed buffers must stay
// above the table that is built from them.
class AppAssets : public ::testing::Test {
 protected:
  const std::string page = "<!doctype html><div id=root></div>";
  const std::vector<unsigned char> page_z = compress(page);
  const std::vector<unsigned char> script_z = compress("export const x = 1;");
  const std::vector<unsigned char> catalogue_z = compress(R"({"figures":[]})");
  // Stands in for an entry that is found but does not decompress; the 500 case below depends on
  // it.
  const std::vector<unsigned char> corrupt = {1, 2, 3, 4};
  // Keys are absolute paths with a leading slash. "/" has no entry of its own, so serving it
  // relies on the mapping to /index.html.
  const std::vector<shell::EmbeddedAsset> table = {
      {"/index.html", page_z},
      {"/assets/index-DO8T12Ze.js", script_z},
      {"/models/manifest.json", catalogue_z},
      {"/broken.css", corrupt},
  };
  const std::string csp = kestu::config::content_security_policy();

  shell::AssetResponse serve(std::string_view path) {
    return shell::serve_app_asset(table, path, csp);
  }
};

// Of these paths just /index.html is in the table. The others, even /vellicor.svg with its file
// extension, get the page with status 200 and not a 404.
TEST_F(AppAssets, PagePathsAndMissingFilesAnswerThePageWithThePolicy) {
  for (const char* path : {"/", "/index.html", "/pet", "/main", "/vellicor.svg", "/main/"}) {
    const auto response = serve(path);
    EXPECT_EQ(response.status, 200) << path;
    EXPECT_EQ(response.body, page) << path;
    EXPECT_EQ(response.mime_type, "text/html") << path;
    // This has to be an ASSERT: the next lines index headers[0], which is undefined on an empty
    // vector.
    ASSERT_EQ(response.headers.size(), 1u) << path;
    EXPECT_EQ(response.headers[0].first, "Content-Security-Policy");
    EXPECT_EQ(response.headers[0].second, csp);
  }
}

TEST_F(AppAssets, AssetsAreDecompressedWithTheirTypes) {
  auto script = serve("/assets/index-DO8T12Ze.js");
  EXPECT_EQ(script.status, 200);
  EXPECT_EQ(script.body, "export const x = 1;");
  EXPECT_EQ(script.mime_type, "text/javascript");
  // The policy header goes with the page and is absent from a script.
  EXPECT_TRUE(script.headers.empty());
  // %2D is an encoded "-", so this matches the key only if the path is decoded before the lookup.
  // Without decoding, the page would come back in place of the script.
  EXPECT_EQ(serve("/assets/index%2DDO8T12Ze.js").body, "export const x = 1;");
  EXPECT_EQ(serve("/models/manifest.json").mime_type, "application/json");
  // A damaged entry is an error of its own and does not fall back to the page.
  EXPECT_EQ(serve("/broken.css").status, 500);
  // With an empty table the fallback page is missing too, which leaves 404.
  EXPECT_EQ(shell::serve_app_asset({}, "/", csp).status, 404);
}

// The whole string is compared, so a change in directive order, sources or spacing fails here. The
// page tests take the policy from the same function and would not notice.
TEST(ContentSecurityPolicy, NamesTheAssetOriginAndKeepsTheDirectiveOrder) {
  EXPECT_EQ(
      kestu::config::content_security_policy(),
      "default-src 'self'; img-src 'self' blob: asset: asset://localhost; media-src 'self' "
      "blob: asset: asset://localhost; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; "
      "worker-src 'self' blob:; style-src 'self' "
      "'unsafe-inline'; connect-src 'self' blob: https: http://127.0.0.1:* http://localhost:* "
      "https://127.0.0.1:* https://localhost:* ws://127.0.0.1:* ws://localhost:* asset: "
      "asset://localhost");
}

TEST(MimeTypes, ByExtension) {
  EXPECT_EQ(shell::mime_type_for("/a/model.glb"), "model/gltf-binary");
  // The extension is matched without regard to case.
  EXPECT_EQ(shell::mime_type_for("/a/track-01.MP3"), "audio/mpeg");
  EXPECT_EQ(shell::mime_type_for("/a/t.png"), "image/png");
  EXPECT_EQ(shell::mime_type_for("/a/t.svg"), "image/svg+xml");
  // The dot belongs to the folder name, so it must not be taken as the start of an extension.
  EXPECT_EQ(shell::mime_type_for("/a.b/noextension"), "application/octet-stream");
}

// The asset protocol's scope on a resources folder and an app data folder.
class AssetScope : public ::testing::Test {
 protected:
  // Must stay the first member: the paths below are built from it, and roots is built from them in
  // turn.
  ScratchDir root;
  fs::path resources = root.path() / "resources";
  fs::path data = root.path() / "data";
  std::vector<shell::ScopePattern> scope = kestu::config::asset_scope();
  shell::ScopeRoots roots{resources, data};

  // Lays out files on both sides of the scope before each test. The links and the pipe come last
  // because they sit in folders that the writes create, such as data/models/kestu9.
  void SetUp() override {
    root.write("resources/models/kestu1/model.glb", "glTF-shipped");
    root.write("resources/audio/bgm_candidates/track-01.mp3", "ID3");
    root.write("resources/icons/secret.png", "not in scope");
    root.write("data/app_settings.json", "{\"secret\":true}");
    root.write("data/models/kestu9/model.glb", "glTF-downloaded");
    root.write("data/models/my figure/model.glb", "glTF-spaced");
    root.write("data/custom-models/user-1/model.glb", "glTF-custom");
    root.write("data/custom-models/.staging/op-1/model.glb", "glTF-staged");
    root.write("outside/secret.txt", "outside");
    // The link's own path fits a pattern but its target does not, so a check on the requested name
    // alone would let the settings out.
    fs::create_symlink(data / "app_settings.json", data / "models/kestu9/settings.glb");
    fs::create_symlink(root.path() / "outside", data / "models/escape");
    // Crosses from one admitted folder into another, so it has to be served although it is a link.
    fs::create_symlink(data / "models/kestu9/model.glb", data / "custom-models/user-1/alias.glb");
    ::mkfifo((data / "models/kestu9/pipe.glb").c_str(), 0600);
  }

  shell::AssetResponse serve(const std::string& path) {
    return shell::serve_scoped_file(scope, roots, path);
  }
};

TEST_F(AssetScope, ServesFilesInsideTheFivePatterns) {
  struct Case {
    fs::path file;
    const char* body;
    const char* type;
  };
  const Case cases[] = {
      {resources / "models/kestu1/model.glb", "glTF-shipped", "model/gltf-binary"},
      {resources / "audio/bgm_candidates/track-01.mp3", "ID3", "audio/mpeg"},
      {data / "models/kestu9/model.glb", "glTF-downloaded", "model/gltf-binary"},
      {data / "custom-models/user-1/model.glb", "glTF-custom", "model/gltf-binary"},
      {data / "custom-models/.staging/op-1/model.glb", "glTF-staged", "model/gltf-binary"},
      // a link that stays inside the scope
      {data / "custom-models/user-1/alias.glb", "glTF-downloaded", "model/gltf-binary"},
  };
  for (const auto& c : cases) {
    const auto response = serve(c.file.string());
    EXPECT_EQ(response.status, 200) << c.file;
    EXPECT_EQ(asset_body(response), c.body) << c.file;
    EXPECT_EQ(response.mime_type, c.type) << c.file;
  }
  // %20 decodes to the space in "my figure", so disk paths are decoded as well.
  EXPECT_EQ(asset_body(serve((data / "models/my%20figure/model.glb").string())), "glTF-spaced");
}

// Existing and missing files outside the scope get the same 403, so the answer does not tell
// whether a path exists.
TEST_F(AssetScope, RefusesEverythingOutsideTheScopeAliveOrMissing) {
  const std::string refused[] = {
      (data / "app_settings.json").string(),
      (data / "missing.json").string(),
      (resources / "icons/secret.png").string(),
      (resources / "icons/missing.png").string(),
      (resources / "nothing/here/at/all.mp3").string(),
      (data / "models/../app_settings.json").string(),
      (data / "models/%2E%2E/app_settings.json").string(),
      (data / "models/../../outside/secret.txt").string(),
      (data / "models/../missing.json").string(),
      (data / "models/kestu9/settings.glb").string(),  // a link out of the scope
      (data / "models/escape/secret.txt").string(),    // a linked folder out of the scope
      (data / "models/escape/missing.txt").string(),   // ... to a file that does not exist
      (data / "models").string(),                      // the folder itself
      (data / "models/").string(),
      (data / "models/kestu9/pipe.glb").string(),  // not a regular file: never opened
      "/etc/passwd",
      "/etc/no-such-file",
      "/no/such/folder/file.glb",
      "/",
  };
  for (const auto& path : refused) {
    // A blocking open of the pipe for reading would wait for a writer that never comes, and the
    // test would hang here.
    const auto response = serve(path);
    EXPECT_EQ(response.status, 403) << path;
    EXPECT_EQ(response.body, "Forbidden") << path;
    EXPECT_FALSE(response.file) << path;
  }
  // Inside the scope a missing file is just missing.
  EXPECT_EQ(serve((data / "models/kestu9/missing.glb").string()).status, 404);
  // A missing parent folder inside the scope gives 404 just as a missing file does.
  EXPECT_EQ(serve((data / "models/no-such-figure/model.glb").string()).status, 404);
  // Malformed paths get 400 and not 403: a relative path here, then an invalid escape, then an
  // encoded NUL, which would cut the path short in C file calls.
  EXPECT_EQ(serve("relative/models/a.glb").status, 400);
  EXPECT_EQ(serve((data / "models/a%zz.glb").string()).status, 400);
  EXPECT_EQ(serve((data / "models/a%00.glb").string()).status, 400);
  // Without its base folder a pattern admits nothing.
  EXPECT_EQ(shell::serve_scoped_file(scope, {}, (data / "models/kestu9/model.glb").string()).status,
            403);
}

// If the scope followed the link when resolving its own folder, outside/ would become admitted,
// and these requests would give 200 and 404 in place of 403.
TEST_F(AssetScope, ALinkStandingInForAPatternFolderDoesNotMoveTheScope) {
  // The real folder has to go first, since a symlink cannot be created over an existing path.
  fs::remove_all(resources / "audio");
  fs::create_symlink(root.path() / "outside", resources / "audio");
  EXPECT_EQ(serve((resources / "audio/secret.txt").string()).status, 403);
  EXPECT_EQ(serve((resources / "audio/missing.txt").string()).status, 403);
}

// Returns the first value whose name matches exactly, case included. "(none)" for an absent header
// lets the table below expect absence with a plain string comparison.
std::string header(const shell::AssetResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return "(none)";
}

// A 16-byte track: "0123456789abcdef".
TEST_F(AssetScope, AnswersTheWholeFileOrTheOneRangeAsked) {
  const auto track = root.write("resources/audio/bgm_candidates/track-02.mp3", "0123456789abcdef");
  struct Case {
    std::optional<std::string> range;
    int status;
    const char* body;
    const char* content_range;
    const char* length;
  };
  // Positions are zero-based and the end is inclusive, so 4-7 is four bytes. A suffix counts from
  // the end: -3 starts at 16 - 3 = 13, and -99 is clamped to the start. An end before the start,
  // as in 7-3, makes the header ignored, while a start at 16 or beyond gives 416.
  const Case cases[] = {
      {std::nullopt, 200, "0123456789abcdef", "(none)", "16"},
      {"bytes=0-", 206, "0123456789abcdef", "bytes 0-15/16", "16"},
      {"bytes=4-7", 206, "4567", "bytes 4-7/16", "4"},
      {"bytes=10-", 206, "abcdef", "bytes 10-15/16", "6"},
      {"bytes=12-400", 206, "cdef", "bytes 12-15/16", "4"},  // the end is clamped
      {"bytes=-3", 206, "def", "bytes 13-15/16", "3"},
      {"bytes=-99", 206, "0123456789abcdef", "bytes 0-15/16", "16"},
      {"Bytes=15-15", 206, "f", "bytes 15-15/16", "1"},
      // Ignored headers: the whole file.
      {"bytes=0-1,4-5", 200, "0123456789abcdef", "(none)", "16"},
      {"items=0-1", 200, "0123456789abcdef", "(none)", "16"},
      {"bytes=7-3", 200, "0123456789abcdef", "(none)", "16"},
      {"bytes=x-3", 200, "0123456789abcdef", "(none)", "16"},
      {"bytes=", 200, "0123456789abcdef", "(none)", "16"},
      // Past the end.
      {"bytes=16-", 416, "Range Not Satisfiable", "bytes */16", "(none)"},
      {"bytes=400-500", 416, "Range Not Satisfiable", "bytes */16", "(none)"},
      {"bytes=99999999999999999999999-", 416, "Range Not Satisfiable", "bytes */16", "(none)"},
      {"bytes=-0", 416, "Range Not Satisfiable", "bytes */16", "(none)"},
  };
  for (const auto& c : cases) {
    const std::string label = c.range.value_or("(no range)");
    const auto response = shell::serve_scoped_file(scope, roots, track.string(), c.range);
    EXPECT_EQ(response.status, c.status) << label;
    EXPECT_EQ(asset_body(response), c.body) << label;
    EXPECT_EQ(header(response, "Content-Range"), c.content_range) << label;
    EXPECT_EQ(header(response, "Content-Length"), c.length) << label;
    // A 416 carries an error text and not the track, so the track's type is not expected of it.
    if (c.status != 416) {
      EXPECT_EQ(response.mime_type, "audio/mpeg") << label;
      EXPECT_EQ(header(response, "Accept-Ranges"), "bytes") << label;
    }
  }
  const auto empty = root.write("data/models/kestu9/empty.glb", "");
  EXPECT_EQ(shell::serve_scoped_file(scope, roots, empty.string()).status, 200);
  // Offset 0 already lies past the end of an empty file, so even "bytes=0-" cannot be satisfied.
  EXPECT_EQ(shell::serve_scoped_file(scope, roots, empty.string(), "bytes=0-").status, 416);
  // A range never opens the way past the scope.
  EXPECT_EQ(
      shell::serve_scoped_file(scope, roots, (data / "app_settings.json").string(), "bytes=0-")
          .status,
      403);
}

// A large file is answered open: nothing of it is read until the slice is.
TEST_F(AssetScope, AFileIsAnsweredOpenNotRead) {
  const auto big = data / "custom-models/user-2/model.glb";
  fs::create_directories(big.parent_path());
  {
    // The inner block destroys the stream, which flushes and closes the file before it is served.
    std::ofstream out(big, std::ios::binary);
    // Seeking to 67,108,863 and writing one byte gives a file of exactly 64 MiB without writing
    // the rest.
    out.seekp((64 << 20) - 1);
    out.put('!');
  }
  const auto response = serve(big.string());
  ASSERT_TRUE(response.file);
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(response.file->offset, 0u);
  EXPECT_EQ(response.file->length, 64u << 20);
  // Seeking by zero from the current position reports it without moving it. A plain read() through
  // this descriptor would have left it above 0.
  EXPECT_EQ(::lseek(response.file->fd.get(), 0, SEEK_CUR), 0);
}

}  // namespace
