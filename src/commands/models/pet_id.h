#pragma once
// The check every figure id passes before it names a folder.
#include <string_view>

#include "common/result.h"

namespace kestu::commands {

inline constexpr std::string_view kInvalidPetIdLength = "Invalid pet_id length";
inline constexpr std::string_view kInvalidPetIdFormat =
    "Invalid pet_id format: only alphanumeric, hyphens, and underscores allowed";

// 1 to 64 bytes of UTF-8, each character a letter or digit of any script, "-" or "_";
// an id that passes can never climb out of its folder or name a hidden entry.
Status validate_pet_id(std::string_view pet_id);

}  // namespace kestu::commands
