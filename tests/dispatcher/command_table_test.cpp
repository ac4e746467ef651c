// The real table, reached as a page reaches it: through the App on the headless backend.
#include "main/headless_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace {

using kestu::testing::ScratchDir;

class CommandTableTest : public ::testing::Test {
 protected:
  ScratchDir root;
  kestu::HeadlessApp h{{.app_data_dir = root.path() / "data", .resource_dir = root.path() / "res"}};
};

TEST_F(CommandTableTest, ArgumentFailuresOfRealCommandsUseTheShellTexts) {
  const std::pair<nlohmann::json, const char*> cases[] = {
      {{{"cmd", "get_local_model_path"}},
       "invalid args `petId` for command `get_local_model_path`: command get_local_model_path "
       "missing required key petId"},
      {{{"cmd", "save_window_position"}, {"args", {{"x", 10.5}, {"y", 0}}}},
       "invalid args `x` for command `save_window_position`: invalid type: floating point "
       "`10.5`, expected i32"},
      {{{"cmd", "save_window_position"}, {"args", {{"x", 2147483648u}, {"y", 0}}}},
       "invalid args `x` for command `save_window_position`: invalid value: integer "
       "`2147483648`, expected i32"},
      {{{"cmd", "show_pet_window"}, {"args", {{"hideMain", "yes"}}}},
       "invalid args `hideMain` for command `show_pet_window`: invalid type: string \"yes\", "
       "expected a boolean"},
      {{{"cmd", "download_model_asset"},
        {"args",
         {{"petId", "kestu9"},
          {"url", "https://example.invalid/m.glb"},
          {"expectedBytes", -1},
          {"onProgress", "__CHANNEL__:1"}}}},
       "invalid args `expectedBytes` for command `download_model_asset`: invalid value: integer "
       "`-1`, expected u64"},
      {{{"cmd", "download_model_asset"},
        {"args", {{"petId", "kestu9"}, {"url", "https://x/m.glb"}, {"onProgress", "7"}}}},
       "invalid channel value `7`, expected a string in the `__CHANNEL__:ID` format"},
  };
  for (const auto& [message, text] : cases) {
    const auto answer = h.call_message("main", message.dump());
    EXPECT_EQ(answer.err, std::optional<std::string>(text)) << message.dump();
  }
  // A failed extraction runs no body: nothing was created.
  EXPECT_FALSE(std::filesystem::exists(root.path() / "data"));
}

TEST_F(CommandTableTest, ExtraKeysAreIgnoredAndNamesMatchExactly) {
  EXPECT_EQ(h.call("pet", "load_app_settings", {{"unused", 1}}).ok,
            std::optional<std::string>("null"));
  for (const char* name : {"Load_app_settings", "load_app_settings ", "load-app-settings"}) {
    EXPECT_EQ(h.call("main", name).err, "Command " + std::string(name) + " not found");
  }
}

}  // namespace
