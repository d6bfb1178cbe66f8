#pragma once
// The install directory the program runs from: the folder above the program's bin/, when its name begins with
// "keldo-writer" and it holds the desktop entry that `cmake --install` puts there. A program in a build tree has
// none: it is a build from source, which never checks for updates, swaps or relaunches.

#include <filesystem>
#include <optional>

namespace update::root {

// The install directory of the program at `program` (symbolic links resolved), or none.
std::optional<std::filesystem::path> find(const std::filesystem::path& program);

// This process's install directory, found once.
const std::optional<std::filesystem::path>& ROOT();

}  // namespace update::root
