#pragma once
// Where the program keeps the writer's data on this computer: the models, the learned words, the update notes
// and the updated marker. Every reader and writer of that data asks here, so that one rule decides the folder.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace keldo_bridge {

// KELDO_WRITER_HOME when it is set and not empty: one folder that holds the settings and the data both (tests
// and a portable install use it).
std::optional<std::filesystem::path> writer_home();

// The writer's data folder: KELDO_WRITER_HOME when set, else "keldo-writer" in XDG_DATA_HOME when that is an
// absolute path, else "$HOME/.local/share/keldo-writer" (relative to the working directory when HOME is unset).
// Never created here.
std::filesystem::path data_folder();

// The folder that earlier builds used: "$HOME/Library/Application Support/Keldo Writer".
std::filesystem::path old_data_folder();

// Moves the old folder to the data folder once, by a rename: a model of several gigabytes is never copied. Does
// nothing when KELDO_WRITER_HOME is set, when there is no old folder, or when the data folder already exists.
// True when a folder was moved; the error says why the old folder stays where it is.
std::expected<bool, std::string> move_old_data_folder();

}  // namespace keldo_bridge
