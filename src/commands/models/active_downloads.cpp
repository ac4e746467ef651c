#include "commands/models/active_downloads.h"

#include <mutex>
#include <set>

namespace kestu::commands {

namespace {

// The one piece of memory the download tasks share.
std::mutex g_mutex;
std::set<std::string> g_active;

}  // namespace

std::optional<DownloadClaim> DownloadClaim::acquire(const std::string& pet_id) {
  std::lock_guard lock(g_mutex);
  if (!g_active.insert(pet_id).second) return std::nullopt;
  return DownloadClaim(pet_id);
}

DownloadClaim::DownloadClaim(DownloadClaim&& other) noexcept : pet_id_(std::move(other.pet_id_)) {
  other.pet_id_.reset();
}

DownloadClaim::~DownloadClaim() {
  if (!pet_id_) return;
  std::lock_guard lock(g_mutex);
  g_active.erase(*pet_id_);
}

}  // namespace kestu::commands
