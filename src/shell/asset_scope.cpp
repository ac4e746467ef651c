#include "shell/asset_scope.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "common/file_io.h"
#include "common/unique_fd.h"
#include "shell/assets.h"

namespace shell {

namespace {

AssetResponse plain(int status, std::string text) {
  return AssetResponse{status, "text/plain", std::move(text), {}};
}

AssetResponse forbidden() { return plain(403, "Forbidden"); }

std::optional<std::string> canonical(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

bool in_scope(const std::vector<ScopePattern>& scope, const ScopeRoots& roots,
              const std::string& path) {
  for (const auto& entry : scope) {
    const auto& root = entry.base == ScopeBase::resources ? roots.resources : roots.app_data;
    if (!root || !entry.pattern.ends_with("/**")) continue;
    // The base is canonicalised, the folder below it is not: a link standing in for the folder
    // does not carry the scope elsewhere.
    const auto base = canonical(root->string());
    if (!base) continue;
    const std::string folder =
        *base + "/" + entry.pattern.substr(0, entry.pattern.size() - 3) + "/";
    if (path.starts_with(folder) && path.size() > folder.size()) return true;
  }
  return false;
}

}  // namespace

AssetResponse serve_scoped_file(const std::vector<ScopePattern>& scope, const ScopeRoots& roots,
                                std::string_view request_path) {
  auto decoded = percent_decode(request_path);
  if (!decoded) return plain(400, decoded.error());
  if (!decoded->starts_with('/')) return plain(400, "not an absolute path");
  const auto path = canonical(*decoded);
  if (!path) return errno == ENOENT || errno == ENOTDIR ? plain(404, "Not Found") : forbidden();
  if (!in_scope(scope, roots, *path)) return forbidden();

  // The checked path is opened without following a link, and what was opened is checked again,
  // so a file swapped in meanwhile is not served.
  kestu::UniqueFd file{
      ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY)};
  if (!file.valid()) return errno == ENOENT ? plain(404, "Not Found") : forbidden();
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return forbidden();
  const auto opened = canonical("/proc/self/fd/" + std::to_string(file.get()));
  if (!opened || *opened != *path) return forbidden();

  std::string body;
  body.resize(static_cast<size_t>(info.st_size));
  size_t filled = 0;
  while (filled < body.size()) {
    const ssize_t got = ::read(file.get(), body.data() + filled, body.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return plain(500, kestu::os_error_text(errno));
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  body.resize(filled);
  return AssetResponse{200, std::string(mime_type_for(*path)), std::move(body), {}};
}

}  // namespace shell
