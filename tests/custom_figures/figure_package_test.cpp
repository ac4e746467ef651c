/*
 * Takes the package file through its whole life: a committed figure is exported to a ZIP archive,
 * the archive's bytes are examined, and packages, exported or built entry by entry, are imported
 * through the commands a page uses. An import only stages: it leaves its files under .staging and
 * answers an operation id, with which a second command commits them as a new figure. Refused
 * packages must leave nothing staged, so the refusal cases look at the error text and at the
 * staging folder too. Each test has its own temporary application, whose data folder and event
 * list the checks read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "commands/custom_figures/metadata_commands.h"
#include "commands/custom_figures/package_archive.h"
#include "commands/custom_figures/package_checks.h"
#include "common/file_io.h"
#include "common/json_text.h"
#include "common/sha256.h"
#include "custom_figures/command_calls.h"
#include "support/glb_builder.h"
#include "support/zip_builder.h"

namespace kestu::commands {
namespace {

namespace fs = std::filesystem;
using kestu::testing::call_command;
using kestu::testing::CommandAnswer;
using kestu::testing::RawZipEntry;
using kestu::testing::zip_entry;
using nlohmann::json;
using ::testing::ElementsAre;

// Only the eight-byte signature is real PNG data, so what is tested with it rests on the first
// bytes and not on a decoded picture.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";

// Takes the ordered type because plain json sorts its keys, which would hide the order they have
// in the file.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) out.push_back(key);
  return out;
}

class FigurePackage : public ::testing::Test {
 protected:
  fs::path store() const { return app_.data_dir() / "custom-models"; }
  fs::path staging() const { return store() / ".staging"; }
  // A missing staging folder counts as zero, since directory_iterator would throw on it.
  std::size_t staged_count() const {
    if (!fs::exists(staging())) return 0;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(staging()), fs::directory_iterator()));
  }

  // A committed figure made through the page's commands.
  std::string make_figure(const std::optional<std::vector<uint8_t>>& thumbnail = std::nullopt) {
    // Each call writes the same Knight.glb again, so several figures of one test share a source
    // name but get ids of their own.
    const fs::path source = app_.root() / "Knight.glb";
    fs::create_directories(app_.root());
    kestu::testing::GlbBuilder().json(kestu::testing::minimal_gltf()).bin("data").write(source);
    const auto staged = call_command(app_, "import_custom_model", {{"sourcePath", source}});
    const auto committed =
        call_command(app_, "save_custom_figure_metadata",
                     {{"operationId", staged.json()["operationId"]},
                      {"name", "Knight"},
                      {"description", "A brave one"},
                      {"displayConfig", {{"display_scale", 1.25}, {"base_radius", 0.5}}}});
    const std::string id = committed.json()["id"];
    if (thumbnail) {
      // Hands the bytes straight to the function instead of sending them through the dispatcher as
      // JSON. A failure marks the test but the id is still answered.
      EXPECT_TRUE(save_custom_figure_thumbnail(app_, id, *thumbnail).has_value());
    }
    return id;
  }
  CommandAnswer export_to(const std::string& id, const fs::path& destination) {
    return call_command(app_, "export_custom_figure_package",
                        {{"id", id}, {"destinationPath", destination.string()}});
  }
  CommandAnswer import_package(const fs::path& path) {
    return call_command(app_, "import_custom_figure_package", {{"packagePath", path.string()}});
  }
  // A missing entry marks the test as failed and gives an empty text, so the caller can go on. The
  // limit of 1 << 30 is 1 GiB, far above what an entry read in these tests holds.
  std::string entry_text(const std::string& zip, std::string_view name) {
    auto archive = open_zip_bytes(zip.data(), zip.size()).value();
    const auto entries = list_package_entries(archive.get()).value();
    for (const auto& entry : entries) {
      if (entry.name == name)
        return read_package_entry(archive.get(), entry.index, 1 << 30).value();
    }
    ADD_FAILURE() << "no entry " << name;
    return {};
  }

  kestu::testing::TempApp app_;
};

TEST_F(FigurePackage, ExportWritesTheFormat) {
  const std::string id = make_figure(std::vector<uint8_t>(kPng.begin(), kPng.end()));
  // Making the figure may already have sent events, so the count is compared with this one and not
  // with zero.
  const std::size_t events_before = app_.events.size();
  const fs::path destination = app_.root() / "Knight.kestufigure";
  const CommandAnswer answer = export_to(id, destination);
  ASSERT_TRUE(answer.ok) << answer.err.value_or("");
  // The answer is the path of the written package as a JSON string.
  EXPECT_EQ(answer.json(), destination.string());
  EXPECT_EQ(app_.events.size(), events_before) << "an export changes no figure";

  const std::string zip = read_file(destination).value();
  const auto directory = kestu::testing::read_central_directory(zip);
  // Must stop the test on a wrong count, because the loop below uses the same index for both
  // lists.
  ASSERT_EQ(directory.size(), 4u);
  // The number is the ZIP compression method: 8 is deflate and 0 is stored. The model goes in
  // uncompressed, the other entries deflated, and the manifest comes first.
  const std::vector<std::pair<std::string, int>> expected = {
      {"manifest.json", 8}, {"model.glb", 0}, {"thumbnail.png", 8}, {"provenance.json", 8}};
  for (std::size_t i = 0; i < directory.size(); ++i) {
    EXPECT_EQ(directory[i].name, expected[i].first);
    EXPECT_EQ(directory[i].method, expected[i].second) << directory[i].name;
    EXPECT_EQ(directory[i].dos_time, 0) << "00:00:00";
    // A DOS date packs the years since 1980, the month and the day: 0x21 is 0 << 9 | 1 << 5 | 1,
    // the first day of 1980 and the earliest the format can hold. With the fixed time, the entry
    // headers do not depend on when the export ran.
    EXPECT_EQ(directory[i].dos_date, 0x21) << "1980-01-01";
    // Host 3 is Unix, which makes the upper 16 bits of the attributes a file mode; 0100644 is a
    // regular file that its owner may write and others may read.
    EXPECT_EQ(directory[i].host, 3);
    EXPECT_EQ(directory[i].external_attributes >> 16, 0100644u);
  }

  const std::string model = read_file(store() / id / "model.glb").value();
  EXPECT_EQ(entry_text(zip, "model.glb"), model);
  EXPECT_EQ(entry_text(zip, "thumbnail.png"), kPng);
  const auto manifest = nlohmann::ordered_json::parse(entry_text(zip, "manifest.json"));
  // Printing the parsed manifest with an indent of two must give back the same text, which pins
  // the spacing and rules out a final newline.
  EXPECT_EQ(entry_text(zip, "manifest.json"), manifest.dump(2));
  EXPECT_THAT(keys_of(manifest),
              ElementsAre("package_schema_version", "name", "description", "model", "thumbnail",
                          "reference", "provenance", "model_sha256", "recommended_display_config"));
  EXPECT_EQ(manifest["package_schema_version"], 1);
  EXPECT_EQ(manifest["name"], "Knight");
  EXPECT_EQ(manifest["description"], "A brave one");
  EXPECT_EQ(manifest["model"], "model.glb");
  EXPECT_EQ(manifest["thumbnail"], "thumbnail.png");
  EXPECT_TRUE(manifest["reference"].is_null());
  EXPECT_EQ(manifest["provenance"], "provenance.json");
  EXPECT_EQ(manifest["model_sha256"], sha256_hex(model));
  // make_figure gives display_scale first; the package must hold the keys sorted.
  EXPECT_THAT(keys_of(manifest["recommended_display_config"]),
              ElementsAre("base_radius", "display_scale"));

  const auto provenance = nlohmann::ordered_json::parse(entry_text(zip, "provenance.json"));
  // These keys are in alphabetical order, unlike the manifest's. exported_at is checked for its
  // presence alone, since its value changes with each run.
  EXPECT_THAT(keys_of(provenance),
              ElementsAre("exported_at", "exported_by", "model_sha256", "schema_version",
                          "source_file_name", "verified_facts"));
  EXPECT_EQ(provenance["exported_by"], "Vellicor");
  EXPECT_EQ(provenance["model_sha256"], sha256_hex(model));
  EXPECT_EQ(provenance["schema_version"], 1);
  EXPECT_EQ(provenance["source_file_name"], "Knight.glb");
  // Two plain strings in braces make a JSON array of two here, not a key with its value.
  EXPECT_EQ(provenance["verified_facts"],
            json({"glTF 2.0 structure checked", "model SHA-256 computed during export"}));

  std::vector<std::string> left;
  // Lists the whole folder instead of looking for one name, so a leftover under whatever temporary
  // name would be seen.
  for (const auto& entry : fs::directory_iterator(app_.root())) {
    left.push_back(entry.path().filename());
  }
  EXPECT_THAT(left, ::testing::UnorderedElementsAre("Knight.glb", "Knight.kestufigure", "data"))
      << "no temporary file stays beside the destination";
}

TEST_F(FigurePackage, OnlyAPngThumbnailIsPackaged) {
  // These bytes begin as a JPEG does, which the store takes as a thumbnail but the package leaves
  // out. The result must then look like that of a figure with no thumbnail at all.
  const std::string with_jpeg = make_figure(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0x00});
  const std::string without = make_figure();
  for (const std::string& id : {with_jpeg, without}) {
    // The upper-case ending shows that export does not mind the letter case of the extension.
    const fs::path destination = app_.root() / (id + ".KESTUFIGURE");
    ASSERT_TRUE(export_to(id, destination).ok);
    const std::string zip = read_file(destination).value();
    std::vector<std::string> names;
    for (const auto& entry : kestu::testing::read_central_directory(zip)) {
      names.push_back(entry.name);
    }
    EXPECT_THAT(names, ElementsAre("manifest.json", "model.glb", "provenance.json"));
    EXPECT_TRUE(json::parse(entry_text(zip, "manifest.json"))["thumbnail"].is_null());
  }
}

TEST_F(FigurePackage, ExportRefusals) {
  const std::string id = make_figure();
  EXPECT_EQ(export_to("figure-1", app_.root() / "a.kestufigure").err,
            "Custom figure ID must start with user-");
  // std::filesystem sees .kestufigure alone as a name that starts with a dot and has no extension,
  // and the last one has the extension .tmp.
  for (const char* name : {"a.zip", "a", ".kestufigure", "a.kestufigure.tmp"}) {
    EXPECT_EQ(export_to(id, app_.root() / name).err, "Export destination must end in .kestufigure")
        << name;
    EXPECT_FALSE(fs::exists(app_.root() / name));
  }
  // Export does not create missing parent folders; the system's own error comes through.
  EXPECT_EQ(export_to(id, app_.root() / "no" / "such" / "a.kestufigure").err,
            "No such file or directory (os error 2)");
  // A well-formed id with no figure behind it passes the id check and fails when the store is
  // read.
  EXPECT_EQ(
      export_to("user-9b2f8a4e-0c1d-4e5f-8a9b-0c1d2e3f4a5b", app_.root() / "a.kestufigure").err,
      "No such file or directory (os error 2)");

  // The digest is the model's own, whatever the record says.
  const fs::path record = store() / id / "figure.json";
  // Plain json sorts the keys when it writes the record back, which the record's reader allows.
  // The digest is now 64 zeros, so a package that copied it from the record would be found out.
  auto tampered = json::parse(read_file(record).value());
  tampered["sha256"] = std::string(64, '0');
  ASSERT_TRUE(write_file_atomic(record, tampered.dump()));
  ASSERT_TRUE(export_to(id, app_.root() / "b.kestufigure").ok);
  EXPECT_EQ(json::parse(entry_text(read_file(app_.root() / "b.kestufigure").value(),
                                   "manifest.json"))["model_sha256"],
            sha256_hex(read_file(store() / id / "model.glb").value()));

  // The record is still there, so the export gets past it and fails at the model. Even then no
  // file may appear at the destination.
  fs::remove(store() / id / "model.glb");
  EXPECT_EQ(export_to(id, app_.root() / "c.kestufigure").err,
            "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(app_.root() / "c.kestufigure"));
}

TEST_F(FigurePackage, AnExportedPackageImportsAgain) {
  const std::string id = make_figure(std::vector<uint8_t>(kPng.begin(), kPng.end()));
  const fs::path package = app_.root() / "Shared Knight.kestufigure";
  ASSERT_TRUE(export_to(id, package).ok);
  // Exporting and making the figure are over; from here on the import and the commit are counted.
  const std::size_t events_before = app_.events.size();

  const CommandAnswer imported = import_package(package);
  ASSERT_TRUE(imported.ok) << imported.err.value_or("");
  const auto result = imported.json();
  EXPECT_EQ(result["sourceFileName"], "Shared Knight.kestufigure");
  EXPECT_EQ(result["suggestedName"], "Knight");
  EXPECT_EQ(result["suggestedDescription"], "A brave one");
  EXPECT_EQ(result["suggestedDisplayConfig"],
            json({{"base_radius", 0.5}, {"display_scale", 1.25}}));
  EXPECT_EQ(result["sha256"], sha256_hex(read_file(store() / id / "model.glb").value()));
  EXPECT_EQ(result["inspection"]["classification"], "ready");
  // An import proposes an id of its own, so bringing back an exported figure makes a second one
  // and does not replace the first.
  EXPECT_NE(result["proposedId"], id);
  EXPECT_EQ(app_.events.size(), events_before) << "staging a package emits nothing";

  const std::string operation = result["operationId"];
  const auto prepared = json::parse(read_file(staging() / operation / "prepared.json").value());
  // The thumbnail's name is kept with the staged files. The commit below is given no thumbnail
  // argument, yet its answer must name this file.
  EXPECT_EQ(prepared["packageThumbnailFile"], "thumbnail.png");
  const CommandAnswer committed = call_command(app_, "save_custom_figure_metadata",
                                               {{"operationId", operation},
                                                {"name", "Knight (shared)"},
                                                {"description", ""},
                                                {"displayConfig", json::object()}});
  ASSERT_TRUE(committed.ok) << committed.err.value_or("");
  const std::string new_id = committed.json()["id"];
  EXPECT_EQ(committed.json()["thumbnailFile"], "thumbnail.png");
  // The package's manifest and provenance move into the figure's folder too, beside the record
  // that the commit writes.
  for (const char* name :
       {"figure.json", "model.glb", "manifest.json", "provenance.json", "thumbnail.png"}) {
    EXPECT_TRUE(fs::exists(store() / new_id / name)) << name;
  }
  // The commit sends one event, and the staging before it sent none.
  EXPECT_EQ(app_.events.size(), events_before + 1);
}

// A well-formed package built entry by entry, so each case can break one thing.
struct PackageParts {
  json manifest;
  // good_parts takes the manifest's digest from this model, so a case that puts in another model
  // must set the digest again to get past that check.
  std::string model = kestu::testing::minimal_glb();
  // Come after the manifest and the model. A case that needs a special model or manifest turns off
  // the regular one and adds its own here; leaving both on would make a duplicate.
  std::vector<RawZipEntry> extra;
  bool with_manifest = true;
  bool with_model = true;
  std::string before_manifest;  // bytes around the manifest's JSON
  std::string after_manifest;
};

// The manifest names no file but the model, so two entries make a complete package and each
// optional file has to be added by the case that wants it.
PackageParts good_parts() {
  PackageParts parts;
  parts.manifest = {{"package_schema_version", 1},
                    {"name", "Imported"},
                    {"description", "From elsewhere"},
                    {"model", "model.glb"},
                    {"thumbnail", nullptr},
                    {"reference", nullptr},
                    {"provenance", nullptr},
                    {"model_sha256", sha256_hex(parts.model)},
                    {"recommended_display_config", json::object()}};
  return parts;
}

// Builds the list in a fixed order, manifest, model, extras, leaving out what the case turned off.
// Nothing is checked, so broken sets come through as they are.
std::vector<RawZipEntry> entries_of(const PackageParts& parts) {
  std::vector<RawZipEntry> entries;
  if (parts.with_manifest)
    entries.push_back(
        zip_entry("manifest.json",
                  parts.before_manifest + parts.manifest.dump() + parts.after_manifest, true));
  if (parts.with_model) entries.push_back(zip_entry("model.glb", parts.model));
  entries.insert(entries.end(), parts.extra.begin(), parts.extra.end());
  return entries;
}

// Changes the stated size and leaves the data alone, so a limit of hundreds of MiB can be tested
// with a few bytes.
RawZipEntry declared(RawZipEntry entry, std::uint64_t size) {
  entry.size = size;
  return entry;
}

TEST_F(FigurePackage, BadPackagesAreRefusedWithNothingStaged) {
  struct Case {
    std::string label;
    // A function and not a list, so an archive's entries are made when its case runs and the large
    // ones are not all held at once.
    std::function<std::vector<RawZipEntry>()> entries;
    std::string error;
  };
  const std::uint64_t MiB = 1024 * 1024;
  // Turns an edit of a good package into a case. The inner function holds its own copy of the
  // edit, because it runs after this call has returned, and it starts from fresh parts each time,
  // so one case cannot affect another.
  auto with = [](std::function<void(PackageParts&)> edit) {
    return [edit] {
      PackageParts parts = good_parts();
      edit(parts);
      return entries_of(parts);
    };
  };
  // Each case states the whole error text, which also shows the order of the checks: where a
  // package breaks two limits, the text tells which one is judged first.
  const std::vector<Case> cases = {
      {"no entries", [] { return std::vector<RawZipEntry>{}; },
       "Package entry count is outside the allowed range"},
      {"six entries", with([](PackageParts& p) {
         // Four extras with the manifest and the model make six, one more than the five names a
         // package may hold. The count is judged before the names, which are not allowed ones
         // either.
         for (int i = 0; i < 4; ++i) p.extra.push_back(zip_entry("x" + std::to_string(i), "x"));
       }),
       "Package entry count is outside the allowed range"},
      {"folder part",
       with([](PackageParts& p) { p.extra.push_back(zip_entry("x/model.glb", "")); }),
       "Package entry is not allowed: x/model.glb"},
      {"parent folder",
       with([](PackageParts& p) { p.extra.push_back(zip_entry("../provenance.json", "{}")); }),
       "Package entry is not allowed: ../provenance.json"},
      {"letter case", with([](PackageParts& p) { p.extra.push_back(zip_entry("Model.glb", "")); }),
       "Package entry is not allowed: Model.glb"},
      {"name that is no text", with([](PackageParts& p) {
         // The byte FF never occurs in UTF-8, so the error shows U+FFFD in its place, the bytes EF
         // BF BD. The literal is in two pieces because the hex escape would otherwise take in the
         // d and the e that follow.
         p.extra.push_back(
             zip_entry("mo\xff"
                       "del.glb",
                       ""));
       }),
       "Package entry is not allowed: mo\xEF\xBF\xBD"
       "del.glb"},
      {"duplicate", with([](PackageParts& p) { p.extra.push_back(zip_entry("model.glb", "x")); }),
       "Package contains a duplicate entry: model.glb"},
      {"symbolic link", with([](PackageParts& p) {
         // The name is an allowed one, so the link alone is at fault. 0120777 is the Unix mode of
         // a symbolic link, and the shift puts it in the upper half of the attributes, where the
         // mode belongs.
         RawZipEntry link = zip_entry("reference.png", "/etc/passwd");
         link.external_attributes = 0120777u << 16;
         p.extra.push_back(link);
       }),
       "Package links are not allowed"},
      {"221 MiB in total", with([](PackageParts& p) {
         // 221 MiB is over the model's own limit of 200 MiB as well; the error shows that the
         // total is judged first.
         p.with_model = false;
         p.extra.push_back(declared(zip_entry("model.glb", p.model), 221 * MiB));
       }),
       "Package exceeds the 220 MiB expanded-size limit"},
      {"210 MiB model", with([](PackageParts& p) {
         // 210 MiB and a small manifest stay below the total of 220 MiB, so this case gets as far
         // as the model's limit.
         p.with_model = false;
         p.extra.push_back(declared(zip_entry("model.glb", p.model), 210 * MiB));
       }),
       "Packaged model exceeds the 200 MiB model limit"},
      {"JSON over 1 MiB", with([](PackageParts& p) {
         // One byte over the limit by its stated size, although the data is two characters long:
         // the refusal rests on the statement.
         p.extra.push_back(declared(zip_entry("provenance.json", "{}"), MiB + 1));
       }),
       "provenance.json exceeds the 1 MiB JSON limit"},
      {"image over 5 MiB", with([](PackageParts& p) {
         // The data would pass as a PNG, so the stated size is the one fault.
         p.extra.push_back(declared(zip_entry("reference.png", kPng), 5 * MiB + 1));
       }),
       "reference.png exceeds the 5 MiB image limit"},
      {"no model", with([](PackageParts& p) { p.with_model = false; }),
       "Package must contain manifest.json and model.glb"},
      // A manifest is one JSON value: a zero byte does not end it, and a byte-order mark
      // does not begin it.
      {"manifest with a zero byte and more",
       with([](PackageParts& p) { p.after_manifest = std::string("\0 this is not JSON", 19); }),
       "parse error at line 1, column " + std::to_string(good_parts().manifest.dump().size() + 1) +
           ": syntax error while parsing value - invalid literal; last read: "
           "'\"thumbnail\":null}<U+0000>'; "
           "expected end of input"},
      {"manifest ending in a zero byte",
       with([](PackageParts& p) { p.after_manifest = std::string("\n\0", 2); }),
       "parse error at line 2, column 1: syntax error while parsing value - invalid literal; "
       "last read: '\"thumbnail\":null}<U+000A><U+0000>'; expected end of input"},
      {"manifest after a byte-order mark",
       with([](PackageParts& p) { p.before_manifest = "\xEF\xBB\xBF"; }),
       std::string(kByteOrderMarkFault)},
      {"false declared size", with([](PackageParts& p) {
         // The stated 100 bytes pass the check of the directory, but the data expands to 2 MiB.
         // The reader must count what it really unpacks and stop at its limit.
         p.with_manifest = false;
         std::string big = p.manifest.dump();
         // Spaces after a JSON value are valid, so the padded manifest would parse; its size alone
         // is wrong.
         big.resize(2 * MiB, ' ');
         p.extra.push_back(declared(zip_entry("manifest.json", big, true), 100));
       }),
       "Package entry exceeds its expanded-size limit"},
      {"schema version 2", with([](PackageParts& p) { p.manifest["package_schema_version"] = 2; }),
       "Unsupported package schema version 2"},
      {"no display configuration",
       with([](PackageParts& p) { p.manifest.erase("recommended_display_config"); }),
       "Display configuration must be a JSON object"},
      {"empty name", with([](PackageParts& p) { p.manifest["name"] = " "; }), "Name is required"},
      {"other model name", with([](PackageParts& p) { p.manifest["model"] = "other.glb"; }),
       "Package manifest contains an unsupported file mapping"},
      {"missing thumbnail",
       with([](PackageParts& p) { p.manifest["thumbnail"] = "thumbnail.png"; }),
       "Package manifest references missing thumbnail.png"},
      {"63-digit digest", with([](PackageParts& p) {
         // Drops the first digit and keeps 63 correct ones, so a comparison that accepted a
         // partial match would be caught.
         p.manifest["model_sha256"] = p.manifest["model_sha256"].get<std::string>().substr(1);
       }),
       "Packaged model failed SHA-256 validation"},
      {"wrong digest",
       with([](PackageParts& p) { p.manifest["model_sha256"] = std::string(64, 'a'); }),
       "Packaged model failed SHA-256 validation"},
      {"named thumbnail that is no PNG", with([](PackageParts& p) {
         // The data begins as a GIF does. The refusal depends on the manifest naming the file: the
         // same bytes are accepted unnamed in PathChecksAndAcceptedVariants.
         p.extra.push_back(zip_entry("thumbnail.png", "GIF89a...."));
         p.manifest["thumbnail"] = "thumbnail.png";
       }),
       "Packaged thumbnail.png is not a PNG image"},
      // The version is an unsigned 32-bit number: the reader refuses what is none before the
      // validation compares it with 1.
      {"largest 32-bit schema version",
       with([](PackageParts& p) { p.manifest["package_schema_version"] = 4294967295u; }),
       "Unsupported package schema version 4294967295"},
      {"schema version beyond 32 bits",
       with([](PackageParts& p) { p.manifest["package_schema_version"] = 4294967296u; }),
       "invalid value: integer `4294967296`, expected u32 at `package_schema_version`"},
      {"schema version 2^32 + 1",
       with([](PackageParts& p) { p.manifest["package_schema_version"] = 4294967297u; }),
       "invalid value: integer `4294967297`, expected u32 at `package_schema_version`"},
      {"negative schema version",
       with([](PackageParts& p) { p.manifest["package_schema_version"] = -1; }),
       "invalid value: integer `-1`, expected u32 at `package_schema_version`"},
      {"schema version as text",
       with([](PackageParts& p) { p.manifest["package_schema_version"] = "1"; }),
       "invalid type: string \"1\", expected u32 at `package_schema_version`"},
      {"fractional schema version",
       with([](PackageParts& p) { p.manifest["package_schema_version"] = 1.0; }),
       "invalid type: floating point `1.0`, expected u32 at `package_schema_version`"},
      {"null schema version",
       with([](PackageParts& p) { p.manifest["package_schema_version"] = nullptr; }),
       "invalid type: null, expected u32 at `package_schema_version`"},
      {"encrypted manifest", with([](PackageParts& p) {
         p.with_manifest = false;
         RawZipEntry manifest = zip_entry("manifest.json", p.manifest.dump(), true);
         // Bit 0 of a ZIP entry's flags marks it as encrypted. The data stays plain, so the flag
         // alone must bring the refusal.
         manifest.flags = 1;
         p.extra.push_back(manifest);
       }),
       "Encrypted package entries are not supported"},
      {"encrypted model", with([](PackageParts& p) {
         p.with_model = false;
         RawZipEntry model = zip_entry("model.glb", p.model);
         model.flags = 1;
         p.extra.push_back(model);
       }),
       "Encrypted package entries are not supported"},
      {"unsupported model", with([](PackageParts& p) {
         json document = kestu::testing::minimal_gltf();
         document["extensionsRequired"] = {"KHR_draco_mesh_compression"};
         p.model = kestu::testing::GlbBuilder().json(document).bytes();
         // Without a new digest the case would end at the SHA-256 check and never reach the
         // inspection of the model.
         p.manifest["model_sha256"] = sha256_hex(p.model);
       }),
       "Packaged GLB is not importable: Unsupported required extensions: "
       "KHR_draco_mesh_compression"},
      {"bomb", with([](PackageParts& p) {
         p.with_model = false;
         RawZipEntry bomb;
         bomb.name = "model.glb";
         bomb.method = 8;
         // 300 MiB of zeros deflate to a small fraction of that, and the entry states 1024 bytes.
         // Both the archive and its stated sizes look small, so the limit has to hold while the
         // data is being unpacked.
         bomb.data = kestu::testing::deflate_zeros(300 * MiB);
         bomb.size = 1024;
         p.extra.push_back(bomb);
       }),
       "Package entry exceeds its expanded-size limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path path = app_.root() / "bad.kestufigure";
    // Each case writes over the archive of the one before, so one path serves them all.
    kestu::testing::write_zip(path, c.entries());
    EXPECT_EQ(import_package(path).err, c.error);
    EXPECT_EQ(staged_count(), 0u);
  }
  std::string manifest = good_parts().manifest.dump();
  // The json type cannot hold a key twice, so the second name is put into the text, at position 1,
  // right after the opening brace.
  manifest.insert(1, R"("name":"twice",)");
  PackageParts parts = good_parts();
  // Turned off so that the edited text is the one manifest in the archive; otherwise the duplicate
  // entry would be refused first.
  parts.with_manifest = false;
  parts.extra.push_back(zip_entry("manifest.json", manifest));
  kestu::testing::write_zip(app_.root() / "dup.kestufigure", entries_of(parts));
  EXPECT_EQ(import_package(app_.root() / "dup.kestufigure").err, "duplicate key `name`");
  // Covers the whole test: none of the refused imports may have sent an event.
  EXPECT_TRUE(app_.events.empty());
}

TEST_F(FigurePackage, PathChecksAndAcceptedVariants) {
  // The folder has the right extension, so it passes the name check and must be refused for not
  // being a regular file.
  fs::create_directories(app_.root() / "folder.kestufigure");
  EXPECT_EQ(import_package(app_.root() / "x.zip").err, "Select a .kestufigure file");
  EXPECT_EQ(import_package(app_.root() / "folder.kestufigure").err,
            "Package is missing or exceeds the 230 MiB package limit");
  EXPECT_EQ(import_package(app_.root() / "none.kestufigure").err,
            "No such file or directory (os error 2)");
  { std::ofstream(app_.root() / "text.kestufigure") << "not a zip archive at all"; }
  EXPECT_EQ(import_package(app_.root() / "text.kestufigure").err, "Not a zip archive");

  // Upper-case digest and extension, an unnamed thumbnail, a "link" mode from another host.
  PackageParts parts = good_parts();
  std::string digest = parts.manifest["model_sha256"];
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  parts.manifest["model_sha256"] = digest;
  // good_parts sets the key to null; here it is absent altogether, which must count as no
  // thumbnail too.
  parts.manifest.erase("thumbnail");
  // Not a PNG, and never shown: the manifest does not name it.
  parts.extra.push_back(zip_entry("thumbnail.png", "GIF89a....", true));
  RawZipEntry dos = zip_entry("provenance.json", "{}");
  // Host 0 is MS-DOS, whose attributes carry no Unix mode. The value that marked a link in the
  // test above therefore means none here, and the entry must be accepted.
  dos.host = 0;
  dos.external_attributes = 0120777u << 16;
  parts.extra.push_back(dos);
  parts.manifest["provenance"] = "provenance.json";
  kestu::testing::write_zip(app_.root() / "good.KESTUFIGURE", entries_of(parts));
  const CommandAnswer imported = import_package(app_.root() / "good.KESTUFIGURE");
  ASSERT_TRUE(imported.ok) << imported.err.value_or("");
  const std::string operation = imported.json()["operationId"];
  const auto committed = call_command(app_, "save_custom_figure_metadata",
                                      {{"operationId", operation},
                                       {"name", "x"},
                                       {"description", ""},
                                       {"displayConfig", json::object()}});
  ASSERT_TRUE(committed.ok) << committed.err.value_or("");
  // The unnamed file is kept in the figure's folder but the record does not refer to it, so it
  // never counts as the figure's thumbnail.
  EXPECT_TRUE(committed.json()["thumbnailFile"].is_null());
  EXPECT_TRUE(fs::exists(store() / committed.json()["id"].get<std::string>() / "thumbnail.png"));
}

// The archive with its end record claiming these entry counts and directory size.
std::string claiming(std::string zip, std::uint16_t entries, std::uint32_t directory_bytes) {
  // An end record without a comment is 22 bytes long, so this finds its start. The archive passed
  // in must have no comment.
  const std::size_t end = zip.size() - 22;
  for (std::size_t i = 0; i < 2; ++i) {
    // The count stands twice, at offset 8 for this disk and at offset 10 for the whole archive,
    // low byte first: 6 becomes 06 00 in both places.
    zip[end + 8 + 2 * i] = static_cast<char>(entries & 0xFF);
    zip[end + 9 + 2 * i] = static_cast<char>(entries >> 8);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    // The directory's size fills four bytes from offset 12, again low byte first.
    zip[end + 12 + i] = static_cast<char>((directory_bytes >> (8 * i)) & 0xFF);
  }
  return zip;
}

// The archive with a ZIP64 end record and its locator before the end record; the ZIP64 record
// claims these and points at the archive's real directory.
std::string claiming_zip64(std::string zip, std::uint64_t entries, std::uint64_t directory_bytes) {
  // Appends the lowest bytes of the value, low byte first, as ZIP stores numbers: put(records, 45,
  // 2) adds 2D 00.
  auto put = [](std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const std::size_t end = zip.size() - 22;
  // Reads the real directory's offset from the four bytes at offset 16 of the end record, starting
  // with the highest, so the ZIP64 record can repeat it.
  std::uint64_t directory_offset = 0;
  for (int i = 3; i >= 0; --i) {
    directory_offset = (directory_offset << 8) | static_cast<unsigned char>(zip[end + 16 + i]);
  }
  std::string records;
  // The signature of the ZIP64 end record. The whole record is 56 bytes, and the 44 below leaves
  // out this signature and the size field itself, 4 + 8 bytes.
  put(records, 0x06064b50, 4);
  put(records, 44, 8);  // the record's size after this field
  // Version 4.5 of the format, the one that brought ZIP64, once as the maker's version and once as
  // the version needed to read it.
  put(records, 45, 2);
  put(records, 45, 2);
  put(records, 0, 4);
  put(records, 0, 4);
  // As in the plain end record, the count is given for this disk and for the whole archive.
  put(records, entries, 8);
  put(records, entries, 8);
  put(records, directory_bytes, 8);
  put(records, directory_offset, 8);
  // The signature of the locator, 20 bytes that stand right before the end record and tell where
  // the ZIP64 record is.
  put(records, 0x07064b50, 4);
  put(records, 0, 4);
  put(records, end, 8);  // where the ZIP64 record starts
  put(records, 1, 4);
  // Put in front of the end record, so nothing before it moves and the directory's offset stays
  // true. The end record keeps its modest numbers; a reader that looked only there would miss the
  // claim.
  zip.insert(end, records);
  return zip;
}

// The end records are read before the ZIP reader sees the archive, which would load a directory
// of whatever size they claim.
TEST_F(FigurePackage, DirectoryClaimsAreBoundedBeforeTheArchiveIsRead) {
  const std::string good = kestu::testing::build_zip(entries_of(good_parts()));
  // The directory runs from its first header, marked PK 01 02, to the end record, so the 22 bytes
  // of that record and all that comes before the header are taken off.
  const std::size_t directory_bytes = good.size() - 22 - (good.find("PK\x01\x02"));
  // 46 is the size of a directory header without its name, so 65535 * 46 is the least that many
  // entries could fill. Count and size agree in those cases, and the refusal must be for the
  // amount. In the cases with two entries the size alone is beyond reason.
  const std::pair<const char*, std::string> refused[] = {
      {"six entries", claiming(good, 6, static_cast<std::uint32_t>(directory_bytes))},
      {"65,535 entries", claiming(good, 65535, 65535 * 46)},
      {"a directory larger than five entries can fill", claiming(good, 2, 1'000'000)},
      {"four million entries in a ZIP64 record", claiming_zip64(good, 4'000'000, 4'000'000 * 46)},
      {"a ZIP64 directory of 200 MB", claiming_zip64(good, 2, 200'000'000)},
  };
  const fs::path path = app_.root() / "claims.kestufigure";
  for (const auto& [label, bytes] : refused) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(write_file_atomic(path, bytes).has_value());
    EXPECT_EQ(import_package(path).err, "Package entry count is outside the allowed range");
    EXPECT_EQ(staged_count(), 0u);
  }

  // A true ZIP64 record, and a comment holding the end record's signature in a record no reader
  // takes (one of a split archive), are no claims beyond the bounds.
  std::string commented = good;
  // The comment is 22 bytes, as long as an end record, and starts with its signature. The 01 00
  // after that is a disk number of 1, and the FF bytes make its counts read 65535. A search from
  // the end of the file meets this first and must go on to the true record.
  const std::string comment = std::string("PK\x05\x06\x01\x00", 6) + std::string(16, '\xFF');
  // The last two bytes of the end record give the comment's length. 22 fits in the lower one, and
  // the upper stays zero.
  commented[commented.size() - 2] = static_cast<char>(comment.size());
  commented += comment;
  const std::pair<const char*, std::string> accepted[] = {
      {"ZIP64 record", claiming_zip64(good, 2, directory_bytes)},
      {"comment", commented},
  };
  for (const auto& [label, bytes] : accepted) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(write_file_atomic(path, bytes).has_value());
    const CommandAnswer answer = import_package(path);
    EXPECT_TRUE(answer.ok) << answer.err.value_or("");
  }
}

TEST(PackageDirectory, DeclaredSizesCannotOverflow) {
  // 100 plus the largest 64-bit number wraps round to 99, which would pass for a tiny package if
  // the sum were not guarded. The check must therefore report the overflow and not compare the
  // wrapped total with the limit.
  const std::vector<PackageEntry> entries = {
      {0, "manifest.json", 100, false},
      {1, "model.glb", std::numeric_limits<std::uint64_t>::max(), false},
  };
  EXPECT_EQ(check_package_directory(entries).error(), "Package expanded size overflowed");
}

}  // namespace
}  // namespace kestu::commands
