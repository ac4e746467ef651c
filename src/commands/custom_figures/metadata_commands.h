/*
 * Declares two separate calls, one for a figure's texts and display settings, the other for its
 * image. Both find the figure by id and answer a record or an error, so the Result must be checked
 * before the record is used.
 */
#pragma once
// Commands that change an existing custom figure: its metadata and its thumbnail.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/custom_figures/custom_figure_record.h"
#include "common/result.h"
#include "shell/app_handle.h"

namespace kestu::commands {

// displayConfig arrives as parsed JSON, so turning text into JSON is the caller's part.
Result<CustomFigureRecord> update_custom_figure_metadata(shell::AppHandle& app,
                                                         const std::string& id,
                                                         const std::string& name,
                                                         const std::string& description,
                                                         const nlohmann::json& displayConfig);

Result<CustomFigureRecord> save_custom_figure_thumbnail(shell::AppHandle& app,
                                                        const std::string& id,
                                                        const std::vector<uint8_t>& data);

}  // namespace kestu::commands
