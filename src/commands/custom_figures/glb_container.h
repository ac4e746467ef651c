#pragma once
// The binary container of a GLB file: header and chunk walk.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/custom_figures/gltf_facts.h"
#include "common/result.h"

namespace kestu::commands {

struct GlbContainerScan {
  // What the checks read of the first JSON chunk; absent when the walk did not reach one or
  // the chunk is not valid JSON.
  std::optional<GltfFacts> facts;
};

// Checks the header and walks the chunks of an open file of `size` bytes, appending the
// faults it finds to `errors` (which may already hold the size-limit error, in which case
// no chunk is read). Fails only when the JSON chunk cannot be read.
Result<GlbContainerScan> scan_glb_container(int fd, std::uint64_t size,
                                            std::vector<std::string>& errors);

}  // namespace kestu::commands
