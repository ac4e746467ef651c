/*
 * Checks how a binary glTF model is judged, from its header and chunks through its JSON document
 * to its size, and how the result is written as JSON and read back. Tests build a model with
 * GlbBuilder, write it to a scratch folder and inspect the file. Many work by comparison: the same
 * JSON text is parsed whole and given to inspect_gltf_document, and the result of the windowed
 * file read must equal that one, counts included. Malformed text is compared in the same way with
 * the message of parse_json. The last test asks for an inspection through the command a page
 * calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>

#include "commands/custom_figures/glb_inspect.h"
#include "common/json_text.h"
#include "common/utf8.h"
#include "custom_figures/command_calls.h"
#include "support/glb_builder.h"
#include "support/scratch_dir.h"

namespace kestu::commands {
namespace {

using kestu::testing::GlbBuilder;
using kestu::testing::kGlbChunkBin;
using kestu::testing::kGlbChunkJson;
using kestu::testing::minimal_gltf;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class GlbInspection : public ::testing::Test {
 protected:
  // Writes the bytes to a file and inspects it by path. The unnamed stream closes at the end of
  // its statement, so the bytes are on disk before the read. Calls reuse one file name and
  // overwrite it. On an unexpected refusal the test is marked failed and an empty inspection is
  // returned, so the caller's checks can still run.
  CustomGlbInspection inspect_bytes(const std::string& bytes, const std::string& name = "m.glb") {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    auto result = inspect_custom_model_source_path(path);
    EXPECT_TRUE(result.has_value()) << result.error();
    return result.value_or(CustomGlbInspection{});
  }
  // For documents that can be held as a json value. Texts with repeated keys or faults must go
  // through inspect_bytes, since a json value cannot hold them.
  CustomGlbInspection inspect_document(const json& document) {
    return inspect_bytes(GlbBuilder().json(document).bytes());
  }

  kestu::testing::ScratchDir dir_;
};

// One container and its expected verdict. `prefix` is for messages that end in a description from
// a lower reader, of which only the fixed start is compared.
struct StructureCase {
  std::string label;
  std::string bytes;
  GlbClassification classification;
  std::vector<std::string> errors;  // exact list, or the one prefix when `prefix` is set
  bool prefix = false;
};

std::string valid_json_text() { return minimal_gltf().dump(); }

// Builds the table of containers, each departing from a good model in one respect where possible,
// so that its error can be traced to that respect.
std::vector<StructureCase> structure_cases() {
  const std::string json_text = valid_json_text();
  // The twelve header bytes and no chunk at all.
  std::string header_only = GlbBuilder().bytes();
  std::string wrong_magic = GlbBuilder().magic(0x12345678).json_text(json_text).bytes();
  std::string version_one = GlbBuilder().version(1).json_text(json_text).bytes();
  const std::string good = GlbBuilder().json_text(json_text).bytes();
  // The file keeps its size while the header claims one byte more; both numbers must appear in the
  // message.
  std::string long_declared = GlbBuilder()
                                  .json_text(json_text)
                                  .declared_length(static_cast<uint32_t>(good.size() + 1))
                                  .bytes();
  // Adds at least one stray letter and then fills to a multiple of four, so alignment is right and
  // the only fault is what follows the document.
  std::string garbage_padding = json_text + "x";
  while (garbage_padding.size() % 4 != 0) garbage_padding += "x";
  // The second condition forces at least one zero byte even when the text is already aligned: a
  // text of 100 bytes grows to 104, not to 100. Without it the case could hold no padding at all.
  std::string nul_padded = json_text;
  while (nul_padded.size() % 4 != 0 || nul_padded.size() == json_text.size()) nul_padded += '\0';

  // The first chunk starts at 12, right after the header. In the case beyond the end it holds 4
  // bytes but claims 8. The text file shows that header faults are collected, not cut off at the
  // first: its bytes 4 to 7, " is ", read as a little-endian number give version 544434464, and
  // bytes 8 to 11, "not ", give the length 544501614.
  return {
      {"eleven bytes",
       good.substr(0, 11),
       GlbClassification::invalid,
       {"GLB header is shorter than 12 bytes: "},
       true},
      {"header only", header_only, GlbClassification::invalid, {"GLB has no JSON chunk"}},
      {"wrong magic alone", wrong_magic, GlbClassification::invalid, {"Expected GLB magic glTF"}},
      {"version 1",
       version_one,
       GlbClassification::invalid,
       {"Expected glTF 2.0, received version 1"}},
      {"declared one byte more",
       long_declared,
       GlbClassification::invalid,
       {"GLB declared " + std::to_string(good.size() + 1) + " bytes but file has " +
        std::to_string(good.size())}},
      {"chunk of length 6",
       GlbBuilder().raw_chunk(kGlbChunkJson, "{}    ", 6).bytes(),
       GlbClassification::invalid,
       {"GLB chunk at 12 is not 4-byte aligned"}},
      {"chunk beyond the end",
       GlbBuilder().raw_chunk(kGlbChunkJson, "{}  ", 8).bytes(),
       GlbClassification::invalid,
       {"GLB chunk at 12 exceeds the declared file length"}},
      {"truncated chunk header",
       GlbBuilder().tail("JSON").bytes(),
       GlbClassification::invalid,
       {"GLB has a truncated chunk header"}},
      {"space padding",
       GlbBuilder().json_text(json_text, ' ').bytes(),
       GlbClassification::ready,
       {}},
      {"NUL padding",
       GlbBuilder().raw_chunk(kGlbChunkJson, nul_padded).bytes(),
       GlbClassification::ready,
       {}},
      {"other padding",
       GlbBuilder().raw_chunk(kGlbChunkJson, garbage_padding).bytes(),
       GlbClassification::invalid,
       {"GLB JSON chunk is invalid: "},
       true},
      {"bytes that are no text",
       GlbBuilder().json_text("[1, \xc5]").bytes(),
       GlbClassification::invalid,
       {"GLB JSON chunk is invalid: "},
       true},
      {"binary chunk first",
       GlbBuilder().bin("abcd").json_text(json_text).bytes(),
       GlbClassification::ready,
       {}},
      {"second JSON chunk ignored",
       GlbBuilder().json_text(json_text).json_text("not json").bytes(),
       GlbClassification::ready,
       {}},
      {"only a binary chunk",
       GlbBuilder().bin("abcd").bytes(),
       GlbClassification::invalid,
       {"GLB has no JSON chunk"}},
      {"text file named .glb",
       "this is not a model at all\n",
       GlbClassification::invalid,
       {"Expected GLB magic glTF", "Expected glTF 2.0, received version 544434464",
        "GLB declared 544501614 bytes but file has 27"}},
  };
}

TEST_F(GlbInspection, ContainerStructure) {
  for (const StructureCase& c : structure_cases()) {
    SCOPED_TRACE(c.label);
    const CustomGlbInspection result = inspect_bytes(c.bytes);
    EXPECT_EQ(result.classification, c.classification);
    // The size is that of the file itself, and is filled in for invalid files too, whatever length
    // their header declares.
    EXPECT_EQ(result.bytes, c.bytes.size());
    // Messages may quote bytes of the file, as in the case whose JSON holds a stray 0xC5, yet must
    // stay valid UTF-8 to be sent on as JSON.
    for (const std::string& error : result.errors) EXPECT_TRUE(kestu::is_valid_utf8(error));
    if (c.prefix) {
      ASSERT_EQ(result.errors.size(), 1u);
      EXPECT_THAT(result.errors[0], StartsWith(c.errors[0]));
    } else {
      EXPECT_EQ(result.errors, c.errors);
    }
    if (c.classification == GlbClassification::invalid && result.assetVersion == std::nullopt) {
      // Header-level results carry nothing from the JSON.
      EXPECT_FALSE(result.counts.has_value());
      EXPECT_THAT(result.requiredExtensions, IsEmpty());
    }
  }
}

TEST_F(GlbInspection, JsonChunkSizeLimitIsInclusive) {
  // A valid document padded with spaces to exactly 32 MiB, then 4 bytes more.
  std::string text = valid_json_text();
  // Trailing spaces are legal padding, so the text grows to the limit without changing what the
  // document says.
  text.resize(kGlbJsonChunkLimitBytes, ' ');
  EXPECT_EQ(inspect_bytes(GlbBuilder().raw_chunk(kGlbChunkJson, text).bytes()).classification,
            GlbClassification::ready);
  // Four bytes rather than one keep the chunk aligned, so its size is the only thing wrong with
  // it.
  text.append(4, ' ');
  const auto too_large = inspect_bytes(GlbBuilder().raw_chunk(kGlbChunkJson, text).bytes());
  EXPECT_THAT(too_large.errors, ElementsAre("GLB JSON chunk is too large"));
  // The refusal comes without counts, although the document at the front of the chunk is the same
  // one that was accepted above.
  EXPECT_FALSE(too_large.counts.has_value());
}

TEST_F(GlbInspection, DeepNestingIsAnErrorNotACrash) {
  // Four million open brackets fit well within the chunk limit. A reader that calls itself for
  // each level with no bound would run out of stack here.
  const std::string brackets(4 * 1024 * 1024, '[');
  const auto result = inspect_bytes(GlbBuilder().json_text(brackets).bytes());
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0], "GLB JSON chunk is invalid: recursion limit exceeded");

  // Nesting inside extras up to the limit is fine.
  json document = minimal_gltf();
  json deep = json::array();
  // Each round wraps the value in one more array: 120 rounds around an empty array make 121 nested
  // arrays, 122 levels with the document's own object.
  for (int i = 0; i < 120; ++i) deep = json::array({deep});
  document["extras"] = deep;
  EXPECT_EQ(inspect_document(document).classification, GlbClassification::ready);
}

TEST_F(GlbInspection, RepeatedKeysKeepTheLastValueAsTheWebViewDoes) {
  // JSON.parse in the web view keeps the last of repeated keys; the inspection must judge the
  // document the display will load.
  std::string text = valid_json_text();
  // Takes off the closing brace so that a second "meshes" can be appended after the real one; the
  // empty list then comes last and wins.
  text.pop_back();
  EXPECT_THAT(inspect_bytes(GlbBuilder().json_text(text + R"(,"meshes":[]})").bytes()).errors,
              ElementsAre("GLB contains no meshes"));
  // The reverse order: the opening brace is replaced and the empty list comes first, so the real
  // meshes win and the model is ready.
  std::string emptied = R"({"meshes":[],)" + valid_json_text().substr(1);
  EXPECT_EQ(inspect_bytes(GlbBuilder().json_text(emptied).bytes()).classification,
            GlbClassification::ready);
}

TEST_F(GlbInspection, ReadsTheChunkAsAFullParseWouldJudgeIt) {
  // The chunk is built only as far as the checks read it; every result must still be the one
  // the whole document gives, whatever kinds of values stand where the checks look.
  const std::vector<std::string> texts = {
      valid_json_text(),
      R"({"asset":{"version":"2.0","generator":"g","extras":{"a":[1]}},"scenes":[{"nodes":[0]},3],)"
      R"("nodes":[{"mesh":0},{"children":[[1]]}],"meshes":[{"primitives":[{"mode":5,)"
      R"("indices":1,"attributes":{"POSITION":0,"NORMAL":1}},{"attributes":{"POSITION":0}},)"
      R"({"mode":4.0,"indices":-1},{"attributes":[0]},7]},[1],{"primitives":{}}],)"
      R"("accessors":[{"count":9},{"count":7,"count":12},{"count":"3"},[1],{"count":{"x":1}}],)"
      R"("materials":[{}],"images":[{"uri":"a.png"},{"uri":{"x":1}},{"uri":"data:x"},[]],)"
      R"("textures":[1,2],"animations":[{"channels":[]}],"buffers":[{"uri":"b.bin"},{}],)"
      R"("extensionsRequired":["KHR_draco_mesh_compression",{"a":1},"KHR_materials_unlit"],)"
      R"("extensionsUsed":[1,"x",["y"]]})",
      R"({"asset":[{"version":"2.0"}],"scenes":{},"meshes":"m","accessors":3,)"
      R"("extensionsRequired":{"a":"b"},"buffers":[null],"images":{"uri":"x"}})",
      R"({"asset":{"version":"2.0"},"asset":{"generator":"only"},"scenes":[0],"meshes":[{}],)"
      R"("meshes":[{"primitives":[{"indices":0}]}],"accessors":[{"count":3}]})",
      // Every key the checks read, repeated: the last one counts, inside meshes, primitives,
      // attributes, accessors, images and buffers too.
      R"({"asset":{"version":"1.0","version":"2.0","generator":"a","generator":7},)"
      R"("scenes":[0,1],"scenes":[0],"meshes":[{"primitives":[{"indices":0}]},{}],)"
      R"("meshes":[{"primitives":[{"indices":0},{"indices":1}],"primitives":[{"indices":1,)"
      R"("mode":5,"indices":0,"mode":4}]},{"primitives":[{"attributes":{"POSITION":1},)"
      R"("attributes":{"NORMAL":0},"indices":"x"},{"attributes":{"POSITION":1},"indices":1,)"
      R"("indices":"1"}]},7,{"primitives":[{"mode":6,"indices":1}],"name":"m",)"
      R"("primitives":[{"mode":5,"indices":1}]},{"primitives":[{"indices":1}],"primitives":5},)"
      R"({"primitives":5,"primitives":[{"indices":1},{"indices":1}]}],)"
      R"("accessors":[{"count":3}],"accessors":[{"count":30},{"count":7,"count":9}],)"
      R"("images":[{"uri":"a.png"}],"images":[{"uri":"b.png","uri":"data:x"},)"
      R"({"uri":"data:y","uri":"c.png"}],"buffers":[{"uri":"x.bin"},{"uri":"y.bin"}],)"
      R"("buffers":[{}],"extensionsRequired":["KHR_draco_mesh_compression"],)"
      R"("extensionsRequired":["KHR_materials_unlit"],"extensionsUsed":["a"],)"
      R"("extensionsUsed":[],"nodes":[1,2,3],"nodes":{},"materials":[],"materials":[1],)"
      R"("textures":[[1]],"animations":[1],"animations":null})",
      R"([{"asset":{"version":"2.0"}}])",
      R"("text")",
  };
  // The texts differ in kind as well as content: objects where arrays belong, numbers where
  // objects belong, a root that is an array or a string. json::parse also keeps the last of
  // repeated keys, which makes its result a fair yardstick for them.
  for (const std::string& text : texts) {
    CustomGlbInspection expected;
    // The document does not know the size of its file, so it is set by hand; otherwise the
    // comparison of the whole result would fail on this field alone.
    expected.bytes = GlbBuilder().json_text(text).bytes().size();
    inspect_gltf_document(json::parse(text), expected);
    // Compares the complete results, so a difference in a list, a version or a message shows up as
    // well as one in the counts.
    EXPECT_EQ(inspect_bytes(GlbBuilder().json_text(text).bytes()), expected) << text;
  }
}

// A large, dense chunk (meshes before the accessors they refer to, as exporters write them),
// read in many windows; `between` stands between the meshes and the accessors.
std::string dense_chunk_text(const std::string& between = "") {
  // Accessor indices run from 0 to 1199 while only 1000 accessors are written, so some primitives
  // point at nothing. Modes go round 4, 5 and 6. With the accessors last, no triangle count can be
  // settled while the meshes are being read; the reader has to remember what each primitive refers
  // to.
  std::string text = R"({"asset":{"version":"2.0"},"scenes":[{}],"meshes":[)";
  for (int mesh = 0; mesh < 20000; ++mesh) {
    text += mesh == 0 ? R"({"primitives":[)" : R"(,{"primitives":[)";
    for (int p = 0; p < 10; ++p) {
      const std::string a = std::to_string((mesh * 7 + p) % 1200);
      text += (p == 0 ? R"({"mode":)" : R"(,{"mode":)") + std::to_string(4 + p % 3) +
              R"(,"attributes":{"POSITION":)" + a + R"(},"indices":)" + a + "}";
    }
    text += "]}";
  }
  // `between` goes in just ahead of a key, so a text that is not empty must bring its own trailing
  // comma.
  text += "]," + between + R"("accessors":[)";
  for (int a = 0; a < 1000; ++a) {
    text += (a == 0 ? R"({"count":)" : R"(,{"count":)") + std::to_string(a * 3 + 1) + "}";
  }
  return text + "]}";
}

// It counts as its whole document does.
TEST_F(GlbInspection, LargeDenseChunkCountsAsItsWholeDocument) {
  const std::string text = dense_chunk_text();
  const std::string bytes = GlbBuilder().json_text(text).bytes();
  CustomGlbInspection expected;
  expected.bytes = bytes.size();
  inspect_gltf_document(json::parse(text), expected);
  // The counts are optional, so this must hold before they are used below.
  ASSERT_TRUE(expected.counts);
  // A figure worked out by hand, 20000 meshes of 10 primitives, so the two readers cannot simply
  // agree on a wrong number.
  EXPECT_EQ(expected.counts->primitives, 200000u);
  EXPECT_GT(expected.counts->triangles, 0u);
  EXPECT_EQ(inspect_bytes(bytes), expected);
}

// A value the streamed read leaves to the whole-text reader, after most of the chunk has been
// reported: the result is still the whole document's, or the whole-text reader's fault.
TEST_F(GlbInspection, LargeChunkLeftToTheWholeTextReaderPartWay) {
  // The number is too small for a double, and the escape is a surrogate pair. They stand after the
  // meshes and before the accessors, so the change of reader happens when 200000 primitives have
  // already been reported.
  const std::string tiny = dense_chunk_text(R"("extras":{"tiny":[1e-400,"\ud83d\ude00"]},)");
  CustomGlbInspection expected;
  expected.bytes = GlbBuilder().json_text(tiny).bytes().size();
  inspect_gltf_document(json::parse(tiny), expected);
  ASSERT_TRUE(expected.counts);
  EXPECT_EQ(expected.counts->primitives, 200000u);
  // If the second reader added to what the first had tallied, rather than starting again, the
  // primitives would come out too high here.
  EXPECT_EQ(inspect_bytes(GlbBuilder().json_text(tiny).bytes()), expected);

  // Half a surrogate pair stands for no character, so the whole-text reader refuses it. What was
  // counted from the meshes before it must then be dropped, as the missing counts below show.
  const std::string lone = dense_chunk_text(R"("extras":"\ud800",)");
  const auto refused = inspect_bytes(GlbBuilder().json_text(lone).bytes());
  ASSERT_EQ(refused.errors.size(), 1u);
  EXPECT_EQ(refused.errors[0], "GLB JSON chunk is invalid: " + kestu::parse_json(lone).error());
  EXPECT_FALSE(refused.counts.has_value());
}

// After its document a JSON chunk holds padding (white space and zero bytes) to its end, and
// nothing else: a zero byte followed by anything else is a fault, wherever the windows in which
// the chunk is read cut it, and so is a byte-order mark before the document. The fault is the
// whole-text reader's, with counts and versions unknown.
TEST_F(GlbInspection, JsonChunkHoldsOneDocumentAndItsPaddingOnly) {
  // The cases are laid around multiples of this size. They still test the padding rule with
  // another window size, but would no longer fall on its edges.
  constexpr std::size_t kWindow = 64 * 1024;
  constexpr std::size_t kLimit = 32 * 1024 * 1024;
  const std::string document = valid_json_text();
  // The document, spaces up to `at`, `rest`, then spaces up to `size` (at least a multiple of 4).
  const auto chunk = [&](const std::string& head, std::size_t at, const std::string& rest,
                         std::size_t size = 0) {
    std::string text = head + document;
    // The larger of the two lengths is taken, so an `at` inside the document does not cut it: with
    // 0 the rest follows the document directly.
    text.resize(std::max(at, text.size()), ' ');
    text += rest;
    // Rounds up to a multiple of four, as a chunk must be: 101 becomes 104, while 104 stays. A
    // `size` of 32 MiB fills the chunk to its limit.
    text.resize(std::max(size, (text.size() + 3) / 4 * 4), ' ');
    return text;
  };
  json no_scenes = minimal_gltf();
  // Without scenes the model has a fault of its own. Behind a byte-order mark that one must not be
  // reported, since a text that cannot be read is not judged by its content.
  no_scenes.erase("scenes");
  const std::string bom = std::string(kestu::kByteOrderMark);
  struct Case {
    std::string label;
    std::string text;
    bool ready;
  };
  // At kWindow - 1 the zero byte is the last of the first window and the junk opens the second, so
  // the reader must remember across the edge that padding has begun. The junk strings are given
  // with their lengths because a plain literal would end at its first zero byte.
  const std::vector<Case> cases = {
      {"junk in the same window", chunk("", 0, std::string("\0garbage", 8)), false},
      {"junk after padding", chunk("", 0, std::string(" \0\0\t\0x", 6)), false},
      {"junk in the next window", chunk("", kWindow - 1, std::string("\0garbage", 8)), false},
      {"zero and junk in the next window", chunk("", kWindow, std::string("\0}", 2)), false},
      {"junk at the end of a 32 MiB chunk",
       chunk("", kLimit - 4, std::string("\0\0\0x", 4), kLimit), false},
      {"junk before zeros at the end of a 32 MiB chunk",
       chunk("", kLimit - 8, std::string("\0x\0\0\0\0\0\0", 8), kLimit), false},
      {"zero padding across windows",
       chunk("", kWindow - 2, std::string(kWindow, '\0') + " \0\n\r\t"), true},
      {"zero padding to the end of a 32 MiB chunk",
       chunk("", kLimit - 4, std::string(4, '\0'), kLimit), true},
      {"byte-order mark before a model", chunk(bom, 0, ""), false},
      {"byte-order mark before a document without scenes",
       [&] {
         std::string text = bom + no_scenes.dump();
         text.resize((text.size() + 3) / 4 * 4, ' ');
         return text;
       }(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto inspection = inspect_bytes(GlbBuilder().raw_chunk(kGlbChunkJson, c.text).bytes());
    if (c.ready) {
      EXPECT_EQ(inspection.classification, GlbClassification::ready);
      EXPECT_THAT(inspection.errors, IsEmpty());
      continue;
    }
    // The reference read gets the text without its trailing padding, as the inspection does. A
    // different end of text could change the described place or quote.
    std::string_view document_text = c.text;
    while (document_text.ends_with(' ') || document_text.ends_with('\0')) {
      document_text.remove_suffix(1);
    }
    // Refuses a leading byte-order mark, so that the two cases with one are faults for the
    // reference read as well.
    const auto fault = kestu::parse_json(document_text, {.refuse_byte_order_mark = true});
    // Makes sure the reference read really failed; there is no message to compare with otherwise.
    ASSERT_FALSE(fault);
    EXPECT_EQ(inspection.classification, GlbClassification::invalid);
    EXPECT_THAT(inspection.errors, ElementsAre("GLB JSON chunk is invalid: " + fault.error()));
    EXPECT_FALSE(inspection.counts.has_value());
    // The document in most of these chunks is sound and names its version, but a fault after it
    // voids that too.
    EXPECT_EQ(inspection.assetVersion, std::nullopt);
  }
}

// A fault near the end of a large document, laid over lines and read in windows, is described
// as a read of the whole text describes it: place, quote and all.
TEST_F(GlbInspection, AFaultAtTheEndOfALargeDocumentIsDescribedAsAWholeRead) {
  constexpr std::size_t kWindow = 64 * 1024;
  json document = minimal_gltf();
  // The extra accessors bring the text to over two million bytes, dozens of windows, so the place
  // of a late fault has to be carried across them.
  for (int i = 0; i < 40'000; ++i) {
    document["accessors"].push_back({{"bufferView", i}, {"count", 3}, {"type", "VEC3"}});
  }
  // An indent of one puts each value on a line of its own. In a single-line dump the line number
  // would be 1 wherever the fault is.
  const std::string sound = document.dump(1);
  // The last line's closing brace is the document's last byte.
  const std::size_t last = sound.size() - 1;
  // The inner search finds the newline before the closing brace, the outer one the newline before
  // that. Text inserted there lands at the end of the third line from the last.
  const std::size_t late_line = sound.rfind('\n', sound.rfind('\n', last) - 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"junk after the document", sound + "\n x"},
      {"junk for its closing brace", sound.substr(0, last) + "x"},
      {"a bad byte in its last string",
       [&] {
         std::string text = sound;
         // Turns the C of the last VEC3 into 0xFF, a byte that occurs nowhere in valid UTF-8. The
         // length stays the same, so nothing after it moves.
         text[text.rfind("VEC3") + 2] = '\xFF';
         return text;
       }()},
      {"a missing comma on a late line",
       sound.substr(0, late_line) + " 5" + sound.substr(late_line)},
      {"cut short", sound.substr(0, last - 3)},
      {"junk in the window after the document's",
       [&] {
         std::string text = sound;
         // Fills with spaces to one byte past the next window edge: a text of 100000 bytes grows
         // to 131073. The junk added after that lies in a window that holds nothing of the
         // document.
         text.resize((text.size() / kWindow + 1) * kWindow + 1, ' ');
         return text + "\n\"x";
       }()},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    std::string chunk = text;
    // Pads only the copy that goes into the file; `text` keeps its own end for the reference read.
    chunk.resize((chunk.size() + 3) / 4 * 4, ' ');
    const auto inspection = inspect_bytes(GlbBuilder().raw_chunk(kGlbChunkJson, chunk).bytes());
    // The chunk is read without its padding, which holds white space.
    const std::string_view document_text(text.data(), text.find_last_not_of(" \n") + 1);
    const auto whole = kestu::parse_json(document_text, {.refuse_byte_order_mark = true});
    ASSERT_FALSE(whole);
    EXPECT_THAT(inspection.errors, ElementsAre("GLB JSON chunk is invalid: " + whole.error()));
  }
}

// A fault after a long string is described by a short quote, the place in the whole text, and
// no more: the description reaches the user and the log.
TEST_F(GlbInspection, AFaultAfterALongStringIsDescribedBriefly) {
  // The stray bytes, and how far into them the fault is.
  const std::vector<std::pair<std::string, std::size_t>> strays = {
      {"\x01", 1}, {"\xFF", 1}, {"\"x", 2}};
  for (const auto& [stray, into] : strays) {
    json document = minimal_gltf();
    // Four million characters ahead of the fault: a message that quoted the string from its start
    // would be as long.
    document["asset"]["generator"] = std::string(4'000'000, 'g');
    std::string text = document.dump();
    // Four letters and a quote match only at the end of the run, and adding 4 gives the position
    // of the closing quote. The stray bytes go in just before it.
    const std::size_t end = text.find(std::string(4, 'g') + "\"") + 4;
    text.insert(end, stray);
    const auto inspection = inspect_bytes(GlbBuilder().json_text(text).bytes());
    ASSERT_EQ(inspection.errors.size(), 1u);
    EXPECT_EQ(inspection.errors[0],
              "GLB JSON chunk is invalid: " + kestu::parse_json(text).error());
    // The equality above would also hold if both messages were huge, so the length is bounded
    // separately.
    EXPECT_LT(inspection.errors[0].size(), 240u) << inspection.errors[0];
    // The dump is one line, so the column is the offset plus one. A stray at offset `end` is
    // column end + 1; in the last case the quote closes the string and the x after it is the
    // fault, at end + 2.
    EXPECT_THAT(inspection.errors[0],
                ::testing::HasSubstr(", column " + std::to_string(end + into) + ":"));
  }
}

// `edit` is applied to a fresh minimal model, so a case states only what it changes.
struct ContentCase {
  std::string label;
  std::function<void(json&)> edit;
  GlbClassification classification;
  std::vector<std::string> errors;
};

TEST_F(GlbInspection, ContentChecks) {
  // A container that reads well is judged by its content, and the errors come in a fixed order. An
  // unsupported extension outranks missing content: with both, the class is unsupported, though
  // missing meshes alone make the model invalid, and both errors are still listed.
  const std::vector<ContentCase> cases = {
      {"valid", [](json&) {}, GlbClassification::ready, {}},
      {"no scenes",
       [](json& d) { d.erase("scenes"); },
       GlbClassification::invalid,
       {"GLB contains no scenes"}},
      {"empty meshes",
       [](json& d) { d["meshes"] = json::array(); },
       GlbClassification::invalid,
       {"GLB contains no meshes"}},
      {"neither",
       [](json& d) { d.erase("scenes"), d["meshes"] = "x"; },
       GlbClassification::invalid,
       {"GLB contains no scenes", "GLB contains no meshes"}},
      {"asset 2.0.1",
       [](json& d) { d["asset"]["version"] = "2.0.1"; },
       GlbClassification::invalid,
       {"Expected asset.version 2.0, received 2.0.1"}},
      {"asset number",
       [](json& d) { d["asset"]["version"] = 2.0; },
       GlbClassification::invalid,
       {"Expected asset.version 2.0, received missing"}},
      {"not an object",
       [](json& d) { d = json::array({1}); },
       GlbClassification::invalid,
       {"Expected asset.version 2.0, received missing", "GLB contains no scenes",
        "GLB contains no meshes"}},
      {"draco required",
       [](json& d) { d["extensionsRequired"] = {"KHR_draco_mesh_compression"}; },
       GlbClassification::unsupported,
       {"Unsupported required extensions: KHR_draco_mesh_compression"}},
      {"draco and no meshes",
       [](json& d) {
         // The number among the names is passed over without an error of its own; the two names
         // around it are reported in their order.
         d["extensionsRequired"] = {"KHR_draco_mesh_compression", 7, "EXT_meshopt_compression"};
         d.erase("meshes");
       },
       GlbClassification::unsupported,
       {"GLB contains no meshes",
        "Unsupported required extensions: KHR_draco_mesh_compression, EXT_meshopt_compression"}},
      {"every supported one required",
       [](json& d) {
         d["extensionsRequired"] = json::array();
         // Walks the program's own list, so an extension added there is covered here without a
         // change.
         for (const std::string& name : supported_gltf_extensions()) {
           d["extensionsRequired"].push_back(name);
         }
       },
       GlbClassification::ready,
       {}},
      {"supported ones a byte short or long",
       [](json& d) {
         // Names must match in full: a beginning of a supported name is refused, and so is one
         // with a letter too many. The last name is supported and therefore absent from the
         // message.
         d["extensionsRequired"] = {"KHR_materials_io", "KHR_materials_iorr",
                                    "KHR_materials_emissive_strengthX", "KHR_texture_transform"};
       },
       GlbClassification::unsupported,
       {"Unsupported required extensions: KHR_materials_io, KHR_materials_iorr, "
        "KHR_materials_emissive_strengthX"}},
      {"external image",
       [](json& d) {
         d["images"] = {{{"uri", "tex.png"}}};
       },
       GlbClassification::unsupported,
       {"GLB relies on external buffers or images"}},
      {"data URIs and buffer views",
       [](json& d) {
         // Neither a data URI nor a buffer view needs another file.
         d["images"] = {{{"uri", "data:image/png;base64,AAAA"}}, {{"bufferView", 0}}};
       },
       GlbClassification::ready,
       {}},
  };
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.label);
    json document = minimal_gltf();
    c.edit(document);
    const CustomGlbInspection result = inspect_document(document);
    EXPECT_EQ(result.classification, c.classification);
    EXPECT_EQ(result.errors, c.errors);
    // Unlike faults in the container or the JSON text, faults of content leave the counts in
    // place, even when the root is an array.
    EXPECT_TRUE(result.counts.has_value());
  }
}

TEST_F(GlbInspection, ReportsListsVersionsAndCounts) {
  json document = minimal_gltf();
  // A number, not a string: the version is reported as absent rather than converted to text.
  document["asset"]["version"] = 2.0;
  // The draco name appears twice on purpose. The lists keep order and repeats, as the expectations
  // below show.
  document["extensionsRequired"] = {"KHR_draco_mesh_compression", "KHR_materials_unlit",
                                    "KHR_draco_mesh_compression"};
  document["extensionsUsed"] = {"KHR_materials_unlit", false};
  // Only entries with a URI are listed, so the second buffer leaves no trace. In the images,
  // "DATA:x" counts as external because the data: prefix is compared with its case.
  document["buffers"] = {{{"uri", "a.bin"}}, {{"byteLength", 4}}};
  document["images"] = {{{"uri", "tex.png"}}, {{"uri", "DATA:x"}}};
  document["materials"] = {json::object(), json::object()};
  const CustomGlbInspection result = inspect_document(document);
  EXPECT_EQ(result.assetVersion, std::nullopt);
  EXPECT_EQ(result.generator, "kestu test builder");
  EXPECT_THAT(result.requiredExtensions,
              ElementsAre("KHR_draco_mesh_compression", "KHR_materials_unlit",
                          "KHR_draco_mesh_compression"));
  EXPECT_THAT(result.usedExtensions, ElementsAre("KHR_materials_unlit"));
  EXPECT_THAT(result.unsupportedRequiredExtensions,
              ElementsAre("KHR_draco_mesh_compression", "KHR_draco_mesh_compression"));
  EXPECT_THAT(result.externalResources,
              ElementsAre("buffer:a.bin", "image:tex.png", "image:DATA:x"));
  // Two materials and two images come from the edits above; the values not touched here come from
  // the minimal model.
  EXPECT_EQ(result.counts, (GlbCounts{.scenes = 1,
                                      .nodes = 1,
                                      .meshes = 1,
                                      .primitives = 1,
                                      .accessors = 2,
                                      .materials = 2,
                                      .images = 2,
                                      .textures = 0,
                                      .animations = 0,
                                      .triangles = 12}));
}

TEST(TriangleEstimate, PrimitivesByModeAndSource) {
  // Counts by index: 36, 4, 1, 9, then a fraction-typed 36.0 and a negative one. The last two are
  // no unsigned integers and count as nothing.
  const json accessors = json::parse(R"([{"count": 36}, {"count": 4}, {"count": 1},
      {"count": 9}, {"count": 36.0}, {"count": -3}])");
  struct Case {
    std::string primitive;
    std::uint64_t triangles;
  };
  // Mode 4, also the default, takes three vertices a triangle: 36 give 12. Modes 5 and 6 take two
  // fewer than the count: 4 give 2, and 1 gives 0 instead of wrapping below zero. Without usable
  // indices POSITION is used, so accessor 3 gives 9 / 3 = 3. Index 99 lies past the list and
  // yields 0. The mode may be written 4.0, though a count may not.
  const std::vector<Case> cases = {
      {R"({"indices": 0})", 12},
      {R"({"indices": 1, "mode": 5})", 2},
      {R"({"indices": 1, "mode": 6})", 2},
      {R"({"indices": 2, "mode": 5})", 0},
      {R"({"indices": 0, "mode": 1})", 0},
      {R"({"indices": 0, "mode": 4.0})", 12},
      {R"({"attributes": {"POSITION": 3}})", 3},
      {R"({"indices": -1, "attributes": {"POSITION": 3}})", 3},
      {R"({"attributes": {}})", 0},
      {R"({"indices": 99})", 0},
      {R"({"indices": 4})", 0},
      {R"({"indices": 5})", 0},
      {R"(7)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.primitive);
    json document = {{"accessors", accessors},
                     {"meshes", {{{"primitives", {json::parse(c.primitive)}}}}}};
    const TriangleEstimate estimate = estimate_triangle_count(document);
    // An entry that is no object, like the 7, still counts as a primitive; it just adds no
    // triangles.
    EXPECT_EQ(estimate.primitives, 1u);
    EXPECT_EQ(estimate.triangles, c.triangles);
  }
}

TEST(TriangleEstimate, CountsEveryPrimitiveAndSaturates) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  // The first two drawable primitives give max - 2 each, so their sum passes the largest 64-bit
  // value and must stop there instead of wrapping to a small number. "junk" makes the third
  // primitive, and the mesh without a list adds none.
  json document = {{"accessors", {{{"count", max}}}},
                   {"meshes",
                    {{{"primitives", {{{"indices", 0}, {"mode", 5}}, "junk"}}},
                     {{"primitives", {{{"indices", 0}, {"mode", 6}}}}},
                     {{"name", "no primitives"}}}}};
  const TriangleEstimate estimate = estimate_triangle_count(document);
  EXPECT_EQ(estimate.primitives, 3u);
  EXPECT_EQ(estimate.triangles, max);
}

// The streamed read tallies primitives by the accessor they draw from: low indices in place,
// high ones one by one. Either way each primitive counts as the whole document counts it,
// a repeated "primitives" key drops what its mesh had added, and sums saturate.
TEST_F(GlbInspection, TrianglesCountAsTheWholeDocumentCountsThem) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  std::string accessors = R"("accessors":[{"count":)" + std::to_string(max) + "}";
  // The other accessors get counts from 3 to 52, varied so that a primitive tallied under a wrong
  // index is likely to change the total.
  for (int a = 1; a < 70000; ++a) accessors += R"(,{"count":)" + std::to_string(a % 50 + 3) + "}";
  accessors += "]";
  const auto primitive = [](int source, int mode) {
    return R"({"mode":)" + std::to_string(mode) + R"(,"indices":)" + std::to_string(source) + "}";
  };
  std::string meshes = R"("meshes":[)";
  for (int mesh = 0; mesh < 30; ++mesh) {
    if (mesh > 0) meshes += ",";
    std::string list;
    for (int p = 0; p < 40; ++p) {
      if (p > 0) list += ",";
      // Spreads the sources over the 70000 accessors, low and high alike: in mesh 0 the first
      // three are 0, 34729 and 69458.
      const int source = (mesh * 7919 + p * 104729) % 70000;
      // Mode 7 lies outside the modes glTF defines, so both readers have to treat it alike.
      list += primitive(source, 4 + (mesh + p) % 4);  // modes 4 to 7
    }
    // Every third mesh names its primitives twice: the first list no longer counts.
    meshes += mesh % 3 == 0 ? R"({"primitives":[)" + primitive(mesh + 1, 4) + "," +
                                  primitive(65600 + mesh, 5) + R"(],"primitives":[)" + list + "]}"
                            : R"({"primitives":[)" + list + "]}";
  }
  meshes += "]";
  const std::string asset = R"({"asset":{"version":"2.0"},"scenes":[{}],)";
  // The first two texts hold the same parts in both orders: with the meshes first, the accessor
  // counts are still unknown when a primitive is read. In the last text, two strips of max - 2
  // triangles each already exceed the range.
  const std::vector<std::string> texts = {
      asset + meshes + "," + accessors + "}",
      asset + accessors + "," + meshes + "}",
      // A repeated "meshes" key: only the last array counts.
      asset + R"("meshes":[{"primitives":[{"indices":1},{"indices":66000}]}],)" + meshes + "," +
          accessors + "}",
      // Many primitives on the accessor whose count is the largest: the sum saturates.
      asset + R"("meshes":[{"primitives":[)" + primitive(0, 5) + "," + primitive(0, 5) + "," +
          primitive(0, 4) + "]}]," + accessors + "}",
  };
  for (const std::string& text : texts) {
    CustomGlbInspection expected;
    expected.bytes = GlbBuilder().json_text(text).bytes().size();
    inspect_gltf_document(json::parse(text), expected);
    ASSERT_TRUE(expected.counts);
    // Two results of zero would be equal as well and show nothing.
    EXPECT_GT(expected.counts->triangles, 0u);
    EXPECT_EQ(inspect_bytes(GlbBuilder().json_text(text).bytes()), expected) << text.substr(0, 80);
  }
}

// Reads the kernel's count of bytes this process has taken in through read calls, cached data
// included. It only grows, so callers use the difference of two readings. The result is 0 if the
// file or the key is not there.
std::uint64_t bytes_read_by_process() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

TEST_F(GlbInspection, SizeThresholdsOnSparseFiles) {
  struct Case {
    std::uint64_t size;
    GlbClassification classification;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
  };
  const std::string recommended = "File is above the recommended 80 MiB range";
  const std::string confirm = "File is above 150 MiB and requires explicit confirmation";
  const std::string limit = "File exceeds the 209715200 byte import limit";
  // The limits are 80, 150 and 200 MiB, that is 83886080, 157286400 and 209715200 bytes, and each
  // is inclusive: a file of exactly that size stays in the lower class. The second size is 4 bytes
  // over, the next aligned one. The confirmation warning replaces the recommendation rather than
  // joining it, and past the import limit no warning is given.
  const std::vector<Case> cases = {
      {83'886'080, GlbClassification::ready, {}, {}},
      {83'886'084, GlbClassification::warning, {recommended}, {}},
      {100'000'000, GlbClassification::warning, {recommended}, {}},
      {157'286'400, GlbClassification::warning, {recommended}, {}},
      {180'000'000, GlbClassification::warning, {confirm}, {}},
      {209'715'200, GlbClassification::warning, {confirm}, {}},
      {210'000'000, GlbClassification::invalid, {}, {limit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const auto path = dir_ / "big.glb";
    kestu::testing::write_sparse_glb(path, c.size);
    // The reading of the counter adds a few bytes of its own to the difference, which the bound
    // below leaves ample room for.
    const std::uint64_t before = bytes_read_by_process();
    auto result = inspect_glb_file(path);
    const std::uint64_t read = bytes_read_by_process() - before;
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(result->bytes, c.size);
    EXPECT_EQ(result->classification, c.classification);
    EXPECT_EQ(result->warnings, c.warnings);
    EXPECT_EQ(result->errors, c.errors);
    // A file past the limit is refused without counts. The warnings do not stop the document from
    // being read.
    EXPECT_EQ(result->counts.has_value(), c.errors.empty());
    // Header, chunk headers and the JSON chunk only, never the binary chunk.
    EXPECT_LT(read, 256u * 1024u);
  }
}

TEST_F(GlbInspection, SizesBeyondFourGiBAreNotTruncated) {
  // Declared length 12 equals the file size modulo 2^32.
  const auto path = dir_ / "huge.glb";
  // The header's length field has only 32 bits. A size cut to 32 bits would be 12 here and agree
  // with the header, so the second error shows that the full size is compared.
  GlbBuilder().declared_length(12).write(path);
  // Grows the file without writing data, so the test needs hardly any disk space.
  ASSERT_EQ(::truncate(path.c_str(), (off_t{1} << 32) + 12), 0);
  auto result = inspect_glb_file(path);
  ASSERT_TRUE(result.has_value());
  EXPECT_THAT(result->errors, ElementsAre("File exceeds the 209715200 byte import limit",
                                          "GLB declared 12 bytes but file has 4294967308"));
}

TEST_F(GlbInspection, ManyEmptyChunksAreWalkedWithFewReads) {
  GlbBuilder builder;
  builder.json(minimal_gltf());
  // An empty chunk is just its eight-byte header, 1.6 million bytes for the lot. The walk has to
  // move on by the header even when the chunk's length is zero.
  for (int i = 0; i < 200'000; ++i) builder.raw_chunk(kGlbChunkBin, "");
  const auto path = dir_ / "chunks.glb";
  builder.write(path);
  auto result = inspect_glb_file(path);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->classification, GlbClassification::ready);
}

TEST_F(GlbInspection, SourceCheck) {
  // The ending is matched without regard to case.
  kestu::testing::GlbBuilder().json(minimal_gltf()).write(dir_ / "upper.GLB");
  EXPECT_TRUE(inspect_custom_model_source_path(dir_ / "upper.GLB").has_value());

  // The content is a good model under each name, so the name alone is refused. ".glb" is a hidden
  // file without an ending, and "model.gl\xff" is not valid UTF-8, which must give the same answer
  // and not a fault.
  for (const char* name : {"model.gltf", ".glb", "model", "model.gl\xff", "model.glb.txt"}) {
    SCOPED_TRACE(name);
    GlbBuilder().json(minimal_gltf()).write(dir_ / name);
    auto result = inspect_custom_model_source_path(dir_ / name);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "Select a .glb file");
  }

  // The name passes the check of the ending, so it is the kind of file that is refused.
  std::filesystem::create_directory(dir_ / "folder.glb");
  EXPECT_EQ(inspect_custom_model_source_path(dir_ / "folder.glb").error(),
            "Selected path is not a file");
  // An ordinary open for reading waits on a pipe until a writer comes. With none here, such an
  // open would hang the test instead of giving the answer.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.glb").c_str(), 0600), 0);
  EXPECT_EQ(inspect_custom_model_source_path(dir_ / "pipe.glb").error(),
            "Selected path is not a file");
  EXPECT_EQ(inspect_custom_model_source_path(dir_ / "missing.glb").error(),
            "No such file or directory (os error 2)");
  // A link is followed.
  std::filesystem::create_symlink(dir_ / "upper.GLB", dir_ / "link.glb");
  EXPECT_EQ(inspect_custom_model_source_path(dir_ / "link.glb")->classification,
            GlbClassification::ready);
}

TEST(GlbInspectionJson, AnswerFormHasTheFixedFieldOrder) {
  CustomGlbInspection inspection;
  inspection.classification = GlbClassification::warning;
  inspection.bytes = 9;
  inspection.generator = "g";
  inspection.counts = GlbCounts{.scenes = 1, .triangles = 7};
  inspection.warnings = {"w"};
  // Compares the text, not parsed values, because a parsed comparison would miss a change of
  // order. An unset version is written as null, not left out, and counts not set are written as 0.
  EXPECT_EQ(
      to_ordered_json(inspection).dump(),
      R"({"classification":"warning","bytes":9,"assetVersion":null,"generator":"g",)"
      R"("counts":{"scenes":1,"nodes":0,"meshes":0,"primitives":0,"accessors":0,"materials":0,)"
      R"("images":0,"textures":0,"animations":0,"triangles":7},"requiredExtensions":[],)"
      R"("usedExtensions":[],"unsupportedRequiredExtensions":[],"externalResources":[],)"
      R"("warnings":["w"],"errors":[]})");
  inspection.counts.reset();
  EXPECT_NE(to_ordered_json(inspection).dump().find(R"("counts":null)"), std::string::npos);
}

TEST(GlbInspectionJson, ReadsBackWhatItWrites) {
  CustomGlbInspection inspection;
  inspection.classification = GlbClassification::unsupported;
  inspection.bytes = 1234;
  inspection.assetVersion = "2.0";
  inspection.counts = GlbCounts{.meshes = 2, .triangles = 99};
  inspection.requiredExtensions = {"A", "B"};
  inspection.errors = {"e1", "e2"};
  // Passing through plain json sorts the keys by name, so reading back cannot depend on the order
  // in which they were written.
  const json file_form = json::parse(to_ordered_json(inspection).dump(2));
  EXPECT_EQ(deserialize_glb_inspection(file_form).value(), inspection);

  // Optional fields may be missing altogether, which reads the same as null, and a field the
  // reader does not know is ignored.
  json minimal = file_form;
  minimal.erase("assetVersion");
  minimal.erase("generator");
  minimal.erase("counts");
  minimal["unknown"] = 1;
  auto read = deserialize_glb_inspection(minimal);
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_FALSE(read->counts.has_value());
  EXPECT_FALSE(read->assetVersion.has_value());
}

TEST(GlbInspectionJson, ReadFaultsUseTheReadersDescriptions) {
  CustomGlbInspection inspection;
  // The counts must be present in the good form, since two cases edit inside them or replace them.
  inspection.counts = GlbCounts{};
  const json good = json::parse(to_ordered_json(inspection).dump());
  struct Case {
    std::function<void(json&)> edit;
    std::string error;
  };
  // Each edit makes one fault, and the text must match in full. An unknown class is answered with
  // the list of allowed ones, and a wrong type names both what was found and what was expected.
  const std::vector<Case> cases = {
      {[](json& j) { j["classification"] = "great"; },
       "unknown variant `great`, expected one of `ready`, `warning`, `unsupported`, `invalid`"},
      {[](json& j) { j.erase("errors"); }, "missing field `errors`"},
      {[](json& j) { j["counts"].erase("triangles"); }, "missing field `triangles`"},
      {[](json& j) { j["bytes"] = "9"; }, "invalid type: string \"9\", expected u64 at `bytes`"},
      {[](json& j) { j = "x"; }, "invalid type: string \"x\", expected struct CustomGlbInspection"},
      {[](json& j) { j["counts"] = json::array(); },
       "invalid type: sequence, expected struct GlbCounts"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so edits do not add up.
    json value = good;
    c.edit(value);
    auto read = deserialize_glb_inspection(value);
    ASSERT_FALSE(read.has_value()) << c.error;
    EXPECT_EQ(read.error(), c.error);
  }
}

}  // namespace
}  // namespace kestu::commands

namespace kestu::commands {
namespace {

TEST(InspectCommand, AnswersTheInspectionFromThePage) {
  kestu::testing::TempApp app;
  const auto path = app.root() / "figure.glb";
  kestu::testing::GlbBuilder().json(kestu::testing::minimal_gltf()).write(path);
  auto answer =
      kestu::testing::call_command(app, "inspect_custom_model_source", {{"sourcePath", path}});
  ASSERT_TRUE(answer.ok) << answer.err.value_or("");
  // Searching backwards from position 0 can match only at the start, so this tests how the answer
  // begins. The size that follows depends on the builder and is left open.
  EXPECT_EQ(answer.ok->rfind(R"({"classification":"ready","bytes":)", 0), 0u) << *answer.ok;
  EXPECT_EQ(answer.json()["counts"]["triangles"], 12);

  // This file was not created, so the answer also shows that the ending is checked before the file
  // is looked for.
  answer = kestu::testing::call_command(app, "inspect_custom_model_source",
                                        {{"sourcePath", (app.root() / "x.gltf").string()}});
  EXPECT_EQ(answer.err, "Select a .glb file");
  // Inspecting changes nothing in the store, so neither the success nor the refusal is announced.
  EXPECT_TRUE(app.events.empty());
}

}  // namespace
}  // namespace kestu::commands
