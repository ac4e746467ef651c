#pragma once
// A temporary app for the store's command bodies, with the store's folder at hand.
#include <filesystem>

#include "support/temp_app.h"

namespace kestu::test {

class StoreApp : public kestu::testing::TempApp {
 public:
  // The app data directory exists, as it does once the application has run.
  StoreApp() { std::filesystem::create_directories(data_dir()); }
  std::filesystem::path store() const { return data_dir() / "custom-models"; }
};

}  // namespace kestu::test
