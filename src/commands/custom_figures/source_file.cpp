/*
 * Opens a file by path and answers questions about its name. The open tests the file type by path
 * and again on the descriptor, then hands back that descriptor with the size; the two name
 * functions work on the text of the last component alone and touch no file.
 */
#include "commands/custom_figures/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/file_io.h"
#include "common/utf8.h"

namespace kestu::commands {

namespace {

constexpr const char* kNotAFile = "Selected path is not a file";

// The last component, ignoring trailing separators as a file name does.
std::string last_component(const std::filesystem::path& path) {
  // "/a/b.glb//" is cut to "/a/b.glb" and gives "b.glb"; a lone "/" gives an empty name.
  std::string text = path.native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const auto slash = text.rfind('/');
  std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  if (name == "." || name == ".." || name == "/") return {};
  return name;
}

}  // namespace

Result<OpenedFile> open_regular_file(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fail(os_error_text(errno));
  if (!S_ISREG(info.st_mode)) return fail(kNotAFile);
  // O_NONBLOCK: should a FIFO have been put in the file's place, the open must not wait
  // for a writer.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return fail(os_error_text(errno));
  // Refills info from the descriptor, so the size belongs to the file that was opened even if the
  // path now names another.
  if (::fstat(fd.get(), &info) != 0) return fail(os_error_text(errno));
  if (!S_ISREG(info.st_mode)) return fail(kNotAFile);
  return OpenedFile{std::move(fd), static_cast<std::uint64_t>(info.st_size)};
}

bool has_extension(const std::filesystem::path& path, std::string_view lower_ascii) {
  const std::string name = last_component(path);
  const auto dot = name.rfind('.');
  // ".glb" has its only dot at 0 and so no extension, while "a.tar.GLB" yields "GLB".
  if (dot == std::string::npos || dot == 0) return false;
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  if (!is_valid_utf8(extension) || extension.size() != lower_ascii.size()) return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    char c = extension[i];
    // Only the path's side is folded: an upper-case letter in lower_ascii would never match.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_ascii[i]) return false;
  }
  return true;
}

std::optional<std::string> utf8_file_name(const std::filesystem::path& path) {
  std::string name = last_component(path);
  if (name.empty() || !is_valid_utf8(name)) return std::nullopt;
  return name;
}

}  // namespace kestu::commands
