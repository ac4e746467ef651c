#pragma once
// A minimal application handle for the store's command bodies: a temporary app data directory,
// and recorders for emitted events and revealed items.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/app_handle.h"

namespace kestu::test {

class StoreApp : public shell::AppHandle {
 public:
  StoreApp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestu-store-XXXXXX").string();
    data_dir_ = ::mkdtemp(pattern.data());
    // Traversable by others, so a test may act as an unprivileged user below it.
    ::chmod(data_dir_.c_str(), 0755);
  }
  ~StoreApp() override {
    std::error_code ignored;
    std::filesystem::remove_all(data_dir_, ignored);
  }
  StoreApp(const StoreApp&) = delete;
  StoreApp& operator=(const StoreApp&) = delete;

  const std::filesystem::path& data_dir() const { return data_dir_; }
  std::filesystem::path store() const { return data_dir_ / "custom-models"; }

  kestu::Result<std::filesystem::path> app_data_dir() const override { return data_dir_; }
  kestu::Result<std::filesystem::path> resource_dir() const override { return data_dir_; }
  shell::Window* window(std::string_view) override { return nullptr; }
  std::vector<std::string> window_labels() const override { return {"main", "pet"}; }
  kestu::Result<std::optional<shell::Monitor>> primary_monitor() const override {
    return std::optional<shell::Monitor>{};
  }
  kestu::Result<std::vector<shell::Monitor>> available_monitors() const override {
    return std::vector<shell::Monitor>{};
  }
  kestu::Status emit(std::string_view event, const nlohmann::json& payload) override {
    events.push_back({std::string(event), payload});
    if (emit_error) return kestu::fail(*emit_error);
    return {};
  }
  kestu::Status send_to_channel(std::string_view, uint32_t, const nlohmann::json&) override {
    return {};
  }
  void post_to_main(std::function<void()> task) override { task(); }
  void exit(int) override {}
  kestu::Status reveal_item(const std::filesystem::path& path) override {
    revealed.push_back(path);
    if (reveal_error) return kestu::fail(*reveal_error);
    return {};
  }

  struct Event {
    std::string name;
    nlohmann::json payload;
  };
  std::vector<Event> events;
  std::vector<std::filesystem::path> revealed;
  std::optional<std::string> emit_error;
  std::optional<std::string> reveal_error;

 private:
  std::filesystem::path data_dir_;
};

}  // namespace kestu::test
