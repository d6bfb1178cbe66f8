#pragma once
// The release notes' files in the application-support folder, and the images of their items: fetched in the
// background with curl (30 s and 16 MiB each at most), kept under the SHA-256 of their address, and handed to
// the notes only once they read as an image.

#include <filesystem>
#include <string_view>
#include <vector>

#include "src/update/changelog.h"

namespace update::notes {

// `name` in the writer's data folder.
std::filesystem::path path(std::string_view name);

// The cached file of the image at `url`: "update-notes-media/<sha256 of the address>".
std::filesystem::path media_path(std::string_view url);

// Downloads every image of `notes` that is not cached yet, one after another; failures are silent.
void fetch_media(const std::vector<Note>& notes);

// Runs `fetch_media` on `notes` on a thread of its own, not waited for, which may outlive `main`: it only fetches
// and moves files.
void fetch_media_in_background(const std::vector<Note>& notes);

// `notes` with each item's images replaced by the cached files that read as images, with their sizes; images
// without such a file are left out.
void use_cached_media(std::vector<Note>& notes);

}  // namespace update::notes
