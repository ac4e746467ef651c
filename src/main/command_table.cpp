// The application's commands. A command joins the table when its body exists: add one line with
// its name, body and arguments (in the order the call carries them); text that names a file or
// becomes part of a path is PathText, which refuses a NUL. Every other name is answered with
// "Command <name> not found".
#include "commands/custom_figures/import_commands.h"
#include "commands/custom_figures/inspect_source_command.h"
#include "commands/custom_figures/metadata_commands.h"
#include "commands/custom_figures/package_commands.h"
#include "commands/custom_figures/store_commands.h"
#include "commands/models/bundled_audio.h"
#include "commands/models/cached_models.h"
#include "commands/models/download_model_asset.h"
#include "commands/models/model_paths.h"
#include "commands/models/theme_packs.h"
#include "commands/window/settings_file.h"
#include "commands/window/show_pet_window.h"
#include "commands/window/window_position.h"
#include "main/command_entry.h"
#include "main/exit_app.h"
#include "main/main_window.h"

namespace kestu {

namespace {

using namespace dispatch;

// Each row ties the name a page sends to a body, with the argument kinds as template parameters,
// so their order must follow the body's parameters. The string is what gets matched, so renaming a
// function leaves the page's command unchanged. A plain kind such as Text or I32 refuses a call
// without its key, while OptionalBool<"hideMain"> turns a missing hideMain into false. Only
// download_model_asset is a task_command: it runs on the worker pool and takes a StopSignal that
// comes from the call, not from the page. The others run to completion on the main thread, so a
// slow body there holds up the windows.
constexpr CommandEntry kCommands[] = {
    main_command<&commands::exit_app>("exit_app"),
    main_command<&commands::show_pet_window, OptionalBool<"hideMain">>("show_pet_window"),
    main_command<&show_main_window>("show_main_window"),
    main_command<&commands::save_app_settings, Json<"settings">>("save_app_settings"),
    main_command<&commands::load_app_settings>("load_app_settings"),
    main_command<&commands::save_window_position, I32<"x">, I32<"y">>("save_window_position"),
    main_command<&commands::load_window_position>("load_window_position"),
    main_command<&commands::get_local_model_path, PathText<"petId">>("get_local_model_path"),
    main_command<&commands::get_bundled_model_path, PathText<"petId">>("get_bundled_model_path"),
    main_command<&commands::list_cached_models>("list_cached_models"),
    task_command<&commands::download_model_asset, PathText<"petId">, Text<"url">,
                 OptionalText<"version">, OptionalText<"expectedSha256">,
                 OptionalU64<"expectedBytes">, ChannelArg<"onProgress">, StopSignal>(
        "download_model_asset"),
    main_command<&commands::get_bundled_audio_path, PathText<"trackId">>("get_bundled_audio_path"),
    main_command<&commands::get_theme_packs_dir>("get_theme_packs_dir"),
    main_command<&commands::list_installed_theme_packs>("list_installed_theme_packs"),
    main_command<&commands::inspect_custom_model_source, PathText<"sourcePath">>(
        "inspect_custom_model_source"),
    main_command<&commands::import_custom_model, PathText<"sourcePath">>("import_custom_model"),
    main_command<&commands::cancel_custom_model_import, PathText<"operationId">>(
        "cancel_custom_model_import"),
    main_command<&commands::save_custom_figure_metadata, PathText<"operationId">, Text<"name">,
                 Text<"description">, Json<"displayConfig">>("save_custom_figure_metadata"),
    main_command<&commands::update_custom_figure_metadata, PathText<"id">, Text<"name">,
                 Text<"description">, Json<"displayConfig">>("update_custom_figure_metadata"),
    main_command<&commands::save_custom_figure_thumbnail, PathText<"id">, Bytes<"data">>(
        "save_custom_figure_thumbnail"),
    main_command<&commands::list_custom_figures>("list_custom_figures"),
    main_command<&commands::get_custom_model_path, PathText<"id">>("get_custom_model_path"),
    main_command<&commands::get_custom_thumbnail_path, PathText<"id">>("get_custom_thumbnail_path"),
    main_command<&commands::delete_custom_figure, PathText<"id">>("delete_custom_figure"),
    main_command<&commands::reveal_custom_figure, PathText<"id">>("reveal_custom_figure"),
    main_command<&commands::export_custom_figure_package, PathText<"id">,
                 PathText<"destinationPath">>("export_custom_figure_package"),
    main_command<&commands::import_custom_figure_package, PathText<"packagePath">>(
        "import_custom_figure_package"),
};

// Computed during compilation from kCommands, so it must stay below the table, and a new row needs
// no second edit here. Whatever index_by_length cannot evaluate as a constant expression stops the
// build instead of failing at run time.
constexpr NameIndex kIndex = index_by_length(kCommands);

}  // namespace

// The table and its index have internal linkage, so other source files reach a row through this
// function. The pointer refers to an element of a constant array that lives as long as the
// program, so callers may keep it and must not free it. A null result makes dispatch_command
// return false before any argument is read.
const CommandEntry* find_command(std::string_view name) { return kIndex.find(kCommands, name); }

}  // namespace kestu
