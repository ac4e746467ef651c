#pragma once
// Which figure ids are being downloaded right now, so two tasks never write one folder.
#include <optional>
#include <string>

namespace kestu::commands {

// Held while a download of one id runs; releases the id when destroyed.
class DownloadClaim {
 public:
  // nullopt when a download of `pet_id` is already running.
  static std::optional<DownloadClaim> acquire(const std::string& pet_id);

  DownloadClaim(DownloadClaim&& other) noexcept;
  DownloadClaim& operator=(DownloadClaim&&) = delete;
  DownloadClaim(const DownloadClaim&) = delete;
  ~DownloadClaim();

 private:
  explicit DownloadClaim(std::string pet_id) : pet_id_(std::move(pet_id)) {}
  std::optional<std::string> pet_id_;
};

}  // namespace kestu::commands
