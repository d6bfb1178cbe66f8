#pragma once
// Where the updater keeps its files: the per-user application-support folder and the siblings of the install
// directory (the download's working folder, the staged release and its manifest, the previous release).

#include <filesystem>
#include <string_view>
#include <system_error>

namespace update {

// The writer's data folder (keldo_bridge::data_folder).
std::filesystem::path support_dir();

// The sibling of `root` named by its own name, then `suffix`, then ".noindex":
// "/opt/keldo-writer" and ".new" give "/opt/keldo-writer.new.noindex".
std::filesystem::path beside(const std::filesystem::path& root, std::string_view suffix);

// Writes `text` whole to `target` followed by `temporary_suffix`, flushed to the disk, and renames that over
// `target`, so that a crash leaves either the old file or the new one. The error is the system's; a temporary
// file that could not be renamed stays.
std::error_code replace_file(const std::filesystem::path& target, std::string_view text,
                             std::string_view temporary_suffix = ".tmp");

}  // namespace update
