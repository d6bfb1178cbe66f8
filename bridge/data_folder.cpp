/*
 * Picks the data folder from environment variables, read afresh on each call, and moves the old
 * folder there. The move uses the same lookups as other callers, so it lands where they will look.
 */
#include "bridge/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace keldo_bridge {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

fs::path home() { return variable("HOME").value_or(fs::path()); }

}  // namespace

std::optional<fs::path> writer_home() { return variable("KELDO_WRITER_HOME"); }

fs::path data_folder() {
  if (std::optional<fs::path> own = writer_home()) return *own;
  // The base directory rules ignore a relative XDG_DATA_HOME.
  if (std::optional<fs::path> xdg = variable("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "keldo-writer";
  return home() / ".local/share/keldo-writer";
}

fs::path old_data_folder() { return home() / "Library/Application Support/Keldo Writer"; }

std::expected<bool, std::string> move_old_data_folder() {
  // Without HOME the old folder's path would be relative to the working directory, so nothing is
  // moved.
  if (writer_home() || !variable("HOME")) return false;
  const fs::path old = old_data_folder();
  const fs::path target = data_folder();
  std::error_code error;
  // Links are not followed: an old folder that is itself a link stays put, and even a dangling
  // link at the target counts as existing.
  if (!fs::is_directory(fs::symlink_status(old, error)) || fs::exists(fs::symlink_status(target, error))) {
    return false;
  }
  // The rename needs the target's parent to exist.
  fs::create_directories(target.parent_path(), error);
  if (error) return std::unexpected("Couldn't create " + target.parent_path().string() + ": " + error.message());
  fs::rename(old, target, error);
  if (error) {
    return std::unexpected("Couldn't move " + old.string() + " to " + target.string() + ": " + error.message());
  }
  return true;
}

}  // namespace keldo_bridge
