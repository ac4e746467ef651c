#include "shell/asset_scope.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "common/unique_fd.h"
#include "shell/assets.h"
#include "shell/byte_range.h"

namespace shell {

namespace {

namespace fs = std::filesystem;

AssetResponse forbidden() { return plain_response(403, "Forbidden"); }

std::optional<std::string> canonical(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// Where a path leads: its longest existing head resolved (links followed), with the missing rest
// appended. `exists` when nothing was missing. Nothing when the head cannot be resolved for
// another reason than a missing entry (no permission, a loop of links).
struct Resolved {
  std::string path;
  bool exists = false;
};

std::optional<Resolved> resolve(fs::path path) {
  fs::path rest;
  for (;;) {
    if (auto real = canonical(path.string())) {
      if (rest.empty()) return Resolved{std::move(*real), true};
      return Resolved{(fs::path(*real) / rest).string(), false};
    }
    if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
    if (path == path.root_path()) return std::nullopt;
    rest = rest.empty() ? path.filename() : path.filename() / rest;
    path = path.parent_path();
  }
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

AssetResponse open_file(const std::string& path, std::optional<std::string_view> range) {
  // The checked path is opened without following a link, and what was opened is checked again,
  // so a file swapped in meanwhile is not served. O_NONBLOCK: opening a FIFO must not wait.
  kestu::UniqueFd file{
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY)};
  if (!file.valid()) return errno == ENOENT ? plain_response(404, "Not Found") : forbidden();
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return forbidden();
  const auto opened = canonical("/proc/self/fd/" + std::to_string(file.get()));
  if (!opened || *opened != path) return forbidden();

  const auto size = static_cast<std::uint64_t>(info.st_size);
  const RangeChoice choice = choose_range(range, size);
  if (choice.kind == RangeChoice::Kind::unsatisfiable) {
    AssetResponse refused = plain_response(416, "Range Not Satisfiable");
    refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
    return refused;
  }
  AssetResponse response;
  response.mime_type = mime_type_for(path);
  response.headers.emplace_back("Accept-Ranges", "bytes");
  response.headers.emplace_back("Content-Length", std::to_string(choice.length));
  if (choice.kind == RangeChoice::Kind::partial) {
    response.status = 206;
    response.headers.emplace_back("Content-Range",
                                  "bytes " + std::to_string(choice.first) + "-" +
                                      std::to_string(choice.first + choice.length - 1) + "/" +
                                      std::to_string(size));
  }
  response.file = FileSlice{std::move(file), choice.first, choice.length};
  return response;
}

}  // namespace

AssetResponse serve_scoped_file(const std::vector<ScopePattern>& scope, const ScopeRoots& roots,
                                std::string_view request_path,
                                std::optional<std::string_view> range) {
  auto decoded = percent_decode(request_path);
  if (!decoded) return plain_response(400, decoded.error());
  if (!decoded->starts_with('/')) return plain_response(400, "not an absolute path");
  // ".." is taken away by the text first, so it cannot walk out of a missing folder.
  fs::path lexical = fs::path(*decoded).lexically_normal();
  if (lexical.filename().empty()) lexical = lexical.parent_path();
  const auto resolved = resolve(lexical);
  if (!resolved || !in_scope(scope, roots, resolved->path)) return forbidden();
  if (!resolved->exists) return plain_response(404, "Not Found");
  return open_file(resolved->path, range);
}

}  // namespace shell
