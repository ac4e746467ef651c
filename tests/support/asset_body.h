#pragma once
// The bytes an asset response carries: its body, or the slice of the file it answers with.
#include <unistd.h>

#include <string>

#include "shell/backend.h"

namespace kestu::testing {

inline std::string asset_body(const shell::AssetResponse& response) {
  if (!response.file) return response.body;
  std::string out(response.file->length, '\0');
  const ssize_t got = ::pread(response.file->fd.get(), out.data(), out.size(),
                              static_cast<off_t>(response.file->offset));
  out.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return out;
}

}  // namespace kestu::testing
