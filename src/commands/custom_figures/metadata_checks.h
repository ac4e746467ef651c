#pragma once
// Checks of the metadata every path into the store applies: name, description and display
// configuration (the commit of an import, a package manifest, a metadata update).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace kestu::commands {

inline constexpr std::string_view kNameLabel = "Name";
inline constexpr size_t kNameMaxCharacters = 80;
inline constexpr std::string_view kDescriptionLabel = "Description";
inline constexpr size_t kDescriptionMaxCharacters = 1000;
inline constexpr size_t kDisplayConfigMaxBytes = 16384;

// The value without Unicode white space (the White_Space property) at either end; this is what
// gets stored.
std::string_view trim_text_field(std::string_view value);

// Checks the trimmed value: present when required, at most max_characters Unicode scalar values,
// no control character other than line feed.
Status validate_text_field(std::string_view value, std::string_view label, size_t max_characters,
                           bool required);

// A JSON object whose compact form, keys sorted, takes at most 16384 bytes.
Status validate_display_config(const nlohmann::json& value);

// The three checks in their fixed order: name, description, display configuration.
Status validate_figure_metadata(std::string_view name, std::string_view description,
                                const nlohmann::json& display_config);

}  // namespace kestu::commands
