#pragma once
// Which running instances of the program share one app data folder. A second launch is
// normally handed to the running instance, but without a session bus it runs beside it, so
// start-up work that assumes it is the only instance (clearing what earlier runs left) must ask.
// Every instance holds a lock on "instance.lock" in the app data folder for its whole life:
// exclusively while it finds itself alone and clears up, shared from then on.
#include <filesystem>

#include "common/unique_fd.h"

namespace kestu {

inline constexpr const char* kInstanceLockFile = "instance.lock";

class AppDataLock {
 public:
  // Takes the lock of <data_dir>/"instance.lock" (the file is created when missing, the folder
  // must exist): exclusively when no other instance holds it, else shared, waiting out another
  // instance's exclusive hold, which lasts only for its start-up. When the file cannot be
  // opened or locked, nothing is held and the instance counts as not alone.
  static AppDataLock take(const std::filesystem::path& data_dir);

  AppDataLock() = default;

  // No other instance held the lock when this one took it, and it still holds it exclusively.
  bool alone() const { return alone_; }
  // Lets other instances start beside this one: an exclusive hold becomes shared.
  void share();

 private:
  UniqueFd fd_;
  bool alone_ = false;
};

}  // namespace kestu
